// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/SystemJunkTargets.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "core/PathText.h"
#include "platform/Locations.h"
#include "platform/files/TrashContents.h"
#include "platform/files/TreeWalk.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/NestedPaths.h"
#include "tools/smartscan/KeptFoldersAbove.h"
#include "tools/smartscan/SmartScanTexts.h"

namespace smartscan {

const QList<SystemJunkTarget>& systemJunkTargets() {
    using K = PlaceKind;
    static const QList<SystemJunkTarget> table{
        // The cache home, less the thumbnails that have a target of their own and a running
        // keyring's folder (its sockets).
        {"Library/Caches", 524'288, "User Application Cache", {{".cache", K::folderEntries, {"thumbnails", "keyring-*"}}}},
        // Shared caches belong to root on Linux (/var/cache): nothing of the user's.
        {"/Library/Caches", 524'288, "System Shared Cache", {}},
        // Only the log files themselves: the rest of ~/.local/state is application state and history.
        {"Library/Logs", 10'240, "Application Logs", {{".cache", K::logFiles, {}}, {".local/state", K::logFiles, {}}}},
        // The crash handler's reports; the user may remove the ones that are theirs.
        {"Library/Logs/DiagnosticReports", 10'240, "Crash Reports & Diagnostic Dumps", {{"/var/crash", K::ownEntries, {}}}},
        {"/Library/Logs/DiagnosticReports", 10'240, "System Crash Logs", {}},
        {"Library/Application Support/MobileSync/Backup", 52'428'800, "iOS/iPadOS Device Backup", {}},
        {"Library/Containers/com.apple.mail/Data/Library/Mail Downloads", 102'400, "Mail Attachments Cache", {}},
        {"Library/QuickLook", 102'400, "Preview Thumbnails", {{".cache/thumbnails", K::folderEntries, {}}}},
    };
    return table;
}

QString resolvePlace(const JunkScanContext& context, const QString& place) {
    if (place.startsWith('/')) {
        QString root = context.systemRoot;
        while (root.endsWith('/')) root.chop(1);
        return root + place;
    }
    return (context.baseFolders ? *context.baseFolders : platform::BaseFolders::under(context.home)).place(place);
}

namespace {

bool existsAt(const QString& path) { return platform::files::entryInfo(path).has_value(); }

bool excludedName(const QString& name, const QStringList& excluded) {
    return std::any_of(excluded.begin(), excluded.end(), [&](const QString& pattern) {
        return pattern.endsWith('*') ? name.startsWith(pattern.chopped(1)) : name == pattern;
    });
}

QList<ScannedItem> scanPlace(const JunkScanContext& context, const JunkPlace& place, qint64 minimumBytes,
                             catalogue::RefusedPlaces& refused, KeptFoldersAbove& kept,
                             catalogue::KeptWholePlaces& unlisted) {
    const QString folder = resolvePlace(context, place.path);
    if (!existsAt(folder)) return {};
    // The clean's own admission, asked of every entry offered: what it would refuse (an entry
    // reached through a link on the way, one holding a mount, one on the ignore list) is never
    // listed, and the home's own reasons for it are kept to be said.
    const auto admitted = [&](const QString& path) { return !context.admits || refused.admits(context.admits, path); };
    if (place.kind == PlaceKind::logFiles) {
        QList<ScannedItem> logs =
            scanLogFiles(folder, minimumBytes, [&](const QString& path) { return admitted(path); }, &unlisted);
        // A log inside a folder kept whole for what it holds stays with it.
        logs.erase(std::remove_if(logs.begin(), logs.end(),
                                  [&](const ScannedItem& item) {
                                      return overlapsAny(item.path, context.placesListedElsewhere) ||
                                             kept.isKeptAbove(item.path);
                                  }),
                   logs.end());
        return logs;
    }

    std::optional<HeldCredential> unread;
    QList<ScannedItem> items =
        context.scanDirectory(folder, ScanCategoryID::systemJunk, minimumBytes, kEntriesPerJunkFolder, &unread);
    if (unread) unlisted.add(folder, *unread);
    const auto leftToOthers = [&](const QString& name, const QString& path) {
        if (excludedName(name, place.excludedNames)) return true;
        if (overlapsAny(path, context.placesListedElsewhere)) return true;
        if (place.kind != PlaceKind::ownEntries) return false;
        const QFileInfo info(path);
        return info.isSymLink() || info.ownerId() != context.owner;
    };
    kept.learn(items);
    // An entry of a folder that is itself kept whole (the thumbnails' entries in a cache folder
    // that holds a key) stays with it.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const ScannedItem& item) {
                                   return leftToOthers(item.name, item.path) || !admitted(item.path) ||
                                          kept.isKeptAbove(item.path);
                               }),
                items.end());
    // The listing leaves out what the guard keeps before anything is measured; of those, the ones
    // this home's own setup keeps (the ignore list) are named too, asked of the same admission.
    if (context.admits) {
        QSet<QString> listed;
        for (const ScannedItem& item : items) listed.insert(item.path);
        for (const QString& name : catalogue::listNames(folder, /*includeHidden=*/true, nullptr)) {
            const QString path = folder + u'/' + name;
            if (!listed.contains(path) && !leftToOthers(name, path)) admitted(path);
        }
    }
    return items;
}

}  // namespace

bool overlapsAny(const QString& path, const QStringList& places) {
    return std::any_of(places.begin(), places.end(), [&](const QString& place) {
        return NestedPaths::isSameOrInside(path, place) || NestedPaths::isSameOrInside(place, path);
    });
}

QList<ScannedItem> scanLogFiles(const QString& folder, qint64 minimumBytes, const catalogue::Admission& admits,
                                catalogue::KeptWholePlaces* unlisted) {
    using namespace platform::files;
    QList<ScannedItem> items;
    // Every entry is read (hidden ones too): a log past any budget would go unlisted unsaid.
    const OrderedWalkResult walked = walkInOrder(PathText::exactBytes(folder), OrderedWalkOptions{}, [&](const DirectoryEntry& entry) {
        // A project's logs are the developer's own output, not junk.
        if (entry.info && entry.info->isDirectory() && platform::files::entryInfo(entry.path + "/.git"))
            return WalkStep::SkipChildren;
        if (!entry.info || !entry.info->isRegularFile() || !entry.name.endsWith(".log")) return WalkStep::Continue;
        if (entry.info->allocatedSize < minimumBytes || !admits(entry.path)) return WalkStep::Continue;
        ScannedItem item(entry.path, entry.info->allocatedSize, false, entry.info->modified,
                         ScanCategoryID::systemJunk, SafetyLevel::safe, true);
        // A log marked immutable or append-only (a logger's own) that this user may not unmark
        // cannot go: listed, never ticked, saying why.
        if (const std::optional<HeldCredential> kept = HeldCredential::ownRemovalMark(entry.info->mark, false)) {
            item.heldCredential = kept->reason();
            item.safetyLevel = SafetyLevel::danger;
            item.isSelected = false;
        }
        items << item;
        return WalkStep::Continue;
    });
    // A folder whose listing could not be made is said, never taken for one holding no logs.
    if (unlisted) {
        if (!walked.rootReadable) unlisted->addUnlisted(folder);
        for (const QByteArray& path : walked.unentered) unlisted->addUnlisted(PathText::exactText(path));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
    return items;
}

QList<ScannedItem> scanSystemJunk(const JunkScanContext& context, QStringList* leftOut) {
    QList<ScannedItem> all;
    catalogue::RefusedPlaces refused;
    catalogue::KeptWholePlaces unlisted;
    const auto placesOf = [](const SystemJunkTarget& target) {
        QList<JunkPlace> places{{target.macPlace, PlaceKind::folderEntries, {}}};
        return places + target.linuxPlaces;
    };
    // Every place's entries are what its target takes whole: what is offered below one of them
    // on its own asks whether that entry is kept.
    QStringList folders;
    for (const SystemJunkTarget& target : systemJunkTargets())
        for (const JunkPlace& place : placesOf(target)) folders << resolvePlace(context, place.path);
    KeptFoldersAbove kept(folders, removalJudge());
    for (const SystemJunkTarget& target : systemJunkTargets()) {
        for (const JunkPlace& place : placesOf(target)) {
            for (ScannedItem& item : scanPlace(context, place, target.minimumBytes, refused, kept, unlisted)) {
                // A folder holding a credential is shown with why it stays, never as junk.
                item.detailNote = item.heldCredential ? SmartScanTexts::keptWhole(*item.heldCredential) : target.label;
                all << item;
            }
        }
    }
    if (leftOut) *leftOut = refused.notes(context.home) + unlisted.notes(context.home);
    return all;
}

QList<ScannedItem> scanTrashFolders(const QList<platform::TrashFolder>& trashes, const JunkScanContext& context,
                                    QStringList* leftOut) {
    QList<ScannedItem> all;
    // What is held back is recorded with why, never dropped unsaid.
    catalogue::RefusedPlaces refused;
    for (const platform::TrashFolder& trash : trashes) {
        const platform::TrashContents contents = platform::readTrash(trash.path, trash.volumeTop, true);
        // A volume's own Trash ($top/.Trash/$uid, $top/.Trash-$uid), not the user's: its rows say which.
        const std::optional<QString> onVolume =
            !trash.volumeTop.isEmpty() && platform::trashDirectoriesOnMount(trash.volumeTop).contains(trash.path)
                ? std::optional(QStringLiteral("In the Trash of the volume at ") + PathText::inSentence(trash.volumeTop))
                : std::nullopt;
        for (const platform::TrashEntry& entry : contents.entries) {
            const QString path = PathText::exactText(entry.nativePath);
            if (context.admits && !refused.admits(context.admits, path)) continue;
            ScannedItem item(path, entry.allocatedBytes, entry.isFolder,
                             entry.modifiedMs > 0 ? std::optional(QDateTime::fromMSecsSinceEpoch(entry.modifiedMs))
                                                  : std::nullopt,
                             ScanCategoryID::trashBins, SafetyLevel::safe, false);
            // Named as it was before it was thrown away, drawn with its exact bytes.
            const QByteArray& named = entry.originalPath.isEmpty() ? entry.internalName : entry.originalPath;
            item.name = PathText::visibleName(named.mid(named.lastIndexOf('/') + 1));
            item.nativePath = entry.nativePath;
            if (entry.freeableBytes < entry.allocatedBytes) item.freeableBytes = entry.freeableBytes;
            item.detailNote = onVolume;
            all << item;
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
    if (leftOut) *leftOut = refused.notes(context.home);
    return all;
}

}  // namespace smartscan
