// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/ExtensionItem.h"

#include "platform/FileIcons.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"

namespace ExtensionKinds {

// Each kind appears once; fromRawValue searches only this list, so a kind left out could never be
// read back from its title.
const QList<ExtensionKind>& allCases() {
    static const QList<ExtensionKind> cases = {ExtensionKind::preferencePanes, ExtensionKind::quickLook,
                                               ExtensionKind::spotlight,       ExtensionKind::internetPlugIns,
                                               ExtensionKind::launchAgents,    ExtensionKind::desktopShell,
                                               ExtensionKind::fileManager,     ExtensionKind::userScripts};
    return cases;
}

// Titles double as raw values, so each must stay distinct: fromRawValue takes the first kind whose
// title matches.
QString title(ExtensionKind kind) {
    switch (kind) {
    case ExtensionKind::preferencePanes: return "Settings Panels";
    case ExtensionKind::quickLook: return "Thumbnailers";
    case ExtensionKind::spotlight: return "Search Index Importers";
    case ExtensionKind::internetPlugIns: return "Internet Plug-Ins";
    case ExtensionKind::launchAgents: return "User Services";
    case ExtensionKind::desktopShell: return "Desktop Extensions";
    case ExtensionKind::fileManager: return "File Manager Add-ons";
    case ExtensionKind::userScripts: return "Your Scripts";
    }
    // Reached only for a value outside the enumerators; gives an empty title.
    return {};
}

// The match is exact, e.g. "Thumbnailers" gives quickLook while "thumbnailers" gives nullopt.
std::optional<ExtensionKind> fromRawValue(const QString& text) {
    for (ExtensionKind kind : allCases())
        if (title(kind) == text) return kind;
    return std::nullopt;
}

QString iconName(ExtensionKind kind) {
    switch (kind) {
    case ExtensionKind::preferencePanes: return "slider.horizontal.3"_sym;
    case ExtensionKind::quickLook: return "eye.circle.fill"_sym;
    case ExtensionKind::spotlight: return "magnifyingglass.circle.fill"_sym;
    case ExtensionKind::internetPlugIns: return "globe"_sym;
    case ExtensionKind::launchAgents: return "paperplane.fill"_sym;
    case ExtensionKind::desktopShell: return "puzzlepiece.extension"_sym;
    // File-manager add-ons and the user's scripts share the same folder symbol.
    case ExtensionKind::fileManager: return "folder.fill"_sym;
    case ExtensionKind::userScripts: return "folder.fill"_sym;
    }
    return {};
}

}  // namespace ExtensionKinds

QString ExtensionItem::formattedSize() const { return Formatters::formatBytes(size); }

QString ExtensionItem::viewOnlyNote() const {
    // An empty reason is read as the system's entry; the view shows this note only for entries
    // that cannot be removed.
    if (keptBecause.isEmpty()) return QStringLiteral("System-managed · view only");
    return QStringLiteral("Not removable: ") + keptBecause;
}

QIcon ExtensionItem::icon() const {
    // Prefers the exact bytes, since a name that is not UTF-8 may not survive the text path; the
    // text path serves items built without bytes.
    return nativePath.isEmpty() ? platform::iconForPath(path) : platform::iconForEntry(nativePath);
}
