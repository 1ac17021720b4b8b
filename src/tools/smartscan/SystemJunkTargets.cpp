// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/SystemJunkTargets.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/PathText.h"
#include "platform/Locations.h"
#include "platform/files/FreedesktopTrash.h"
#include "platform/files/TrashContents.h"
#include "platform/files/TreeWalk.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/CleanSentences.h"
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
    // What another catalogue lists is its to measure: never walked here as well. (An entry left to
    // another target of this scan is measured: what it holds decides what may go below it.)
    const auto listedElsewhere = [&](const QString& path) { return overlapsAny(path, context.placesListedElsewhere); };
    QList<ScannedItem> items = context.scanDirectory(folder, ScanCategoryID::systemJunk, minimumBytes,
                                                     kEntriesPerJunkFolder, &unread, listedElsewhere);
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
    // Every entry is read (hidden ones too): a log past any budget would go unlisted unsaid. Only
    // the logs are described: the folder's listing already says what every other entry is.
    struct Log {
        const WalkedFolder* folder;
        std::string name;
        qint64 bytes;
        qint64 modifiedMs;
        RemovalMark mark;
    };
    std::mutex lock;
    std::vector<Log> logs;
    std::set<const WalkedFolder*> projects;
    TreeWalkOptions options;
    // A project's logs are the developer's own output, not junk: a folder below the root holding
    // ".git" is one, and its repository is not read.
    options.leaveOut = [&](const WalkedFolder& parent, const char* name) {
        if (std::strcmp(name, ".git") != 0) return false;
        if (parent.parent) {
            const std::lock_guard held(lock);
            projects.insert(&parent);
        }
        return true;
    };
    const auto isLogName = [](const char* name) {
        const size_t length = std::strlen(name);
        return length >= 4 && std::memcmp(name + length - 4, ".log", 4) == 0;
    };
    options.describes = [&](const WalkedFolder&, const char* name) { return isLogName(name); };
    options.onEntry = [&](const WalkedEntry& entry) {
        if (entry.kind != EntryKind::RegularFile || !isLogName(entry.name) || entry.allocatedBytes < minimumBytes) return;
        const std::lock_guard held(lock);
        logs.push_back(Log{entry.folder, entry.name, entry.allocatedBytes, entry.modifiedMs, entry.mark});
    };
    const auto tree = walkTree(PathText::exactBytes(folder), options);
    if (!tree) {
        // A folder whose listing could not be made is said, never taken for one holding no logs.
        if (unlisted) unlisted->addUnlisted(folder);
        return {};
    }
    const auto inProject = [&](const WalkedFolder* at) {
        for (; at; at = at->parent)
            if (projects.count(at)) return true;
        return false;
    };
    std::sort(logs.begin(), logs.end(), [](const Log& a, const Log& b) {
        return a.folder != b.folder ? a.folder->path() < b.folder->path() : a.name < b.name;
    });
    QList<ScannedItem> items;
    for (const Log& log : logs) {
        if (inProject(log.folder)) continue;
        const QByteArray native = QByteArray::fromStdString(log.folder->path() + '/' + log.name);
        const QString path = PathText::exactText(native);
        if (!admits(path)) continue;
        ScannedItem item(path, log.bytes, false, QDateTime::fromMSecsSinceEpoch(log.modifiedMs, Qt::UTC),
                         ScanCategoryID::systemJunk, SafetyLevel::safe, true);
        item.nativePath = native;
        // A log marked immutable or append-only (a logger's own) that this user may not unmark
        // cannot go: listed, never ticked, saying why.
        if (const std::optional<HeldCredential> kept = HeldCredential::ownRemovalMark(log.mark, false)) {
            item.heldCredential = kept->reason();
            item.safetyLevel = SafetyLevel::danger;
            item.isSelected = false;
        }
        items << item;
    }
    // A folder below whose entries could not be read is said, never taken for one holding no logs.
    if (unlisted) {
        std::vector<std::string> unread;
        std::vector<const WalkedFolder*> stack{tree->root()};
        while (!stack.empty()) {
            const WalkedFolder* at = stack.back();
            stack.pop_back();
            if (projects.count(at)) continue;
            if (!at->readable && !at->mountPoint && !at->virtualSystem) unread.push_back(at->path());
            for (const WalkedFolder* child : at->folders) stack.push_back(child);
        }
        std::sort(unread.begin(), unread.end());
        for (const std::string& path : unread) unlisted->addUnlisted(PathText::exactText(QByteArray::fromStdString(path)));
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

std::optional<HeldCredential> trashEntryMark(const platform::TrashEntry& entry) {
    if (entry.mark == platform::files::RemovalMark::none) return std::nullopt;
    if (entry.markedPath.isEmpty()) return HeldCredential::ownRemovalMark(entry.mark, entry.isFolder);
    return HeldCredential::removalMark(entry.mark, entry.markedIsFolder, entry.markedPath);
}

QList<ScannedItem> scanTrashFolders(const QList<platform::TrashFolder>& trashes, const JunkScanContext& context,
                                    QStringList* leftOut) {
    QList<ScannedItem> all;
    // What is held back is recorded with why, never dropped unsaid.
    catalogue::RefusedPlaces refused;
    QStringList unemptied;
    for (const platform::TrashFolder& trash : trashes) {
        const platform::TrashContents contents = platform::readTrash(trash.path, trash.volumeTop, true);
        // A volume's own Trash ($top/.Trash/$uid, $top/.Trash-$uid), not the user's: its rows say which.
        const std::optional<QString> onVolume =
            !trash.volumeTop.isEmpty() && platform::trashDirectoriesOnMount(trash.volumeTop).contains(trash.path)
                ? std::optional(QStringLiteral("In the Trash of the volume at ") + PathText::inSentence(trash.volumeTop))
                : std::nullopt;
        // A Trash whose entries this user cannot take out is said at the listing, on its rows and
        // once in the card's note, never first after a failed clean.
        const int trashKeeps = contents.entries.empty() ? 0 : platform::trashKeepsEntries(trash.path);
        if (trashKeeps != 0)
            unemptied << PathText::visibleName(PathText::belowHome(trash.path, context.home)) + QStringLiteral(" (") +
                             trashEmptyingRefusal(trashKeeps) + u')';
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
            // What the emptying would refuse is listed kept, with why, and counted in no figure: an
            // entry holding a marked file (the emptying takes off only the entry's own mark, where
            // this user may), and every entry of a Trash this user cannot take entries out of.
            if (const std::optional<HeldCredential> marked = trashEntryMark(entry)) {
                item.heldCredential = marked->reason();
                item.detailNote = SmartScanTexts::keptWhole(*item.heldCredential);
            } else if (trashKeeps != 0) {
                item.keptBecause = trashEmptyingRefusal(trashKeeps);
                item.detailNote = QStringLiteral("Left in place: ") + *item.keptBecause;
            }
            if (item.isKept()) {
                item.safetyLevel = SafetyLevel::danger;
                item.isSelected = false;
            }
            all << item;
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
    if (leftOut) *leftOut = unemptied + refused.notes(context.home);
    return all;
}

}  // namespace smartscan
