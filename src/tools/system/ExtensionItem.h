// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of add-ons the extensions manager lists and the record of one add-on found in a
// plug-in folder.

#include <QIcon>
#include <QList>
#include <QString>
#include <optional>

enum class ExtensionKind {
    preferencePanes,
    quickLook,
    spotlight,
    internetPlugIns,
    launchAgents,
    desktopShell,  // the desktop's own add-ons: GNOME Shell extensions, Plasma widgets, KWin
                   // scripts, Cinnamon applets, desklets and extensions
    fileManager,   // file-manager extensions: Dolphin service menus, Nemo actions, Nautilus Python
    userScripts,   // the user's own file-manager scripts (Nautilus, Nemo): removed only when confirmed
};

namespace ExtensionKinds {
const QList<ExtensionKind>& allCases();
// The display title, also the raw value and identity.
QString title(ExtensionKind kind);
std::optional<ExtensionKind> fromRawValue(const QString& text);
QString iconName(ExtensionKind kind);
}  // namespace ExtensionKinds

struct ExtensionItem {
    QString id;    // the full path (percent-encoded where its bytes do not survive the text form)
    QString name;  // display name
    QString path;
    // The path's exact bytes (a name that is not UTF-8 does not survive `path`); what a removal acts on.
    QByteArray nativePath;
    ExtensionKind kind = ExtensionKind::preferencePanes;
    qint64 size = 0;
    // It lies in one of the user's own places (home or a base folder), not the system's, and the
    // removal's own admission lets it go.
    bool canRemove = false;
    // Why the removal would keep an entry of the user's own places (the words of keptBecause), or
    // empty: it may go, or it is the system's.
    QString keptBecause;
    bool isUsersOwnWork() const { return kind == ExtensionKind::userScripts; }
    bool isSelected = false;

    QString formattedSize() const;
    // The note under an entry that cannot be removed: why the removal keeps it, or that the system
    // manages it.
    QString viewOnlyNote() const;
    // The desktop's icon for the path; the generic folder icon once nothing is there.
    QIcon icon() const;
    bool operator==(const ExtensionItem&) const = default;
};
