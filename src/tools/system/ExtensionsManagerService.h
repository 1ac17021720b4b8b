// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists the add-ons installed into the plug-in folders (the other system's preference panes,
// preview and search plug-ins, internet plug-ins and launch agents, and this desktop's shell
// extensions and widgets, thumbnailers, file-manager add-ons, the user's own file-manager scripts
// and browser plug-ins) with their sizes. Only
// reads the file system; which entries may be removed is the `canRemove` flag set here, by the
// removal's own admission, with the reason for what it keeps.

#include <QList>
#include <limits>
#include <QString>
#include <functional>
#include <optional>

#include "core/CleanResult.h"
#include "core/SizeScanner.h"
#include "platform/Locations.h"

#include "tools/system/ExtensionItem.h"

class TrashEngine;

class ExtensionsManagerService {
public:
    // One plug-in folder of the table: relative to the home folder, or absolute.
    struct Folder {
        QString place;
        ExtensionKind kind;
    };

    // Sizes an entry named by its exact bytes and, from the same walk, names the credential it
    // holds (the removal's own walk refuses a folder holding one); a bare byte count judges nothing.
    using SizeFunction = std::function<SizeScanner::RemovalMeasure(const QByteArray& nativePath, int maxItems)>;

    static ExtensionsManagerService& shared();
    // `folders` replaces the standard table (tests); relative places lie in the home folder, those
    // under ".local/share" in `baseFolders`' data folder (the layout below `home` when not given).
    ExtensionsManagerService(QString home, SizeFunction size, QList<Folder> folders = {},
                             std::optional<platform::BaseFolders> baseFolders = std::nullopt);

    // Why the removal would keep an entry of the user's folders (the deletion engine's own
    // admission, TrashEngine::refusalOf with the user's override), or none: it may go. Asked once
    // per scan for the rule of that scan (one snapshot of the guard).
    using Refusal = std::function<CleanItemReason(const QString& path)>;
    using RefusalSource = std::function<Refusal()>;
    // Without a source, every entry of the user's folders is offered (fixtures of the listing).
    void setRefusal(RefusalSource source) { m_refusal = std::move(source); }
    // The removal's own admission by `engine` (the one the screen removes with).
    static RefusalSource removalBy(TrashEngine& engine);

    // The folders scanned, in scan order, as absolute paths.
    QList<Folder> folders() const;

    // Blocks; call on a worker. Sorted by name (case-sensitive, stable).
    QList<ExtensionItem> scanExtensions() const;
    // The removable ones of `items` measured again as they are now, as the scan measures them:
    // their size, and whether the removal now keeps one (a folder that came to hold a key) and why.
    // Blocks; call on a worker.
    QList<ExtensionItem> measureAgain(QList<ExtensionItem> items) const;

    // Every entry of an add-on is measured: a size cut at some count would be shown as whole.
    static constexpr int kSizeItemLimit = std::numeric_limits<int>::max();  // not a cut: no entry is left out

private:
    // Sizes a removable entry of the user's folders and judges it by the removal's admission.
    void measure(ExtensionItem& item, bool roundTrips, const Refusal& refusal) const;

    QString m_home;
    platform::BaseFolders m_baseFolders;
    SizeFunction m_size;
    QList<Folder> m_table;
    RefusalSource m_refusal;
};
