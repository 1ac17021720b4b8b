// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TrashEngine.h"

#include <cerrno>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/CoreLinks.h"
#include "core/RemovalAnnouncer.h"
#include "core/RemovalJournal.h"
#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "core/SizeScanner.h"
#include "core/holdings/HeldCredential.h"
#include "platform/Locations.h"
#include "platform/files/FileRemoval.h"
#include "platform/files/FreedesktopTrash.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/TrustedPath.h"
#include "platform/files/WalkedPlace.h"
#include "platform/files/PathResolution.h"
#include "platform/shred/ChosenPath.h"

namespace {

// Deleting is bound by the file system, not the processor: a few workers keep it busy.
constexpr int kMaxWorkers = 8;  // not a cut: how many items go at once

struct Candidate {
    const ScannedItem* item;
    QByteArray where;           // the exact, lexically normalised path: what removing it touches
    QString judged;             // the path as given: the guard judges its normalised form and,
                                // where "." or ".." make them differ, the form the kernel reaches
    QList<const ScannedItem*> covered;  // selected items inside this folder, removed with it
};

bool liesInside(const QByteArray& path, const QByteArray& folder) {
    if (folder == "/") return path != "/";
    return path.startsWith(folder + "/");
}

bool existsAt(const QByteArray& path) { return platform::entryExists(path); }

// The folder an item is reached from when no walk found it: the home folder (or "/" outside it),
// or, when the item lies on a volume mounted there (~/.cache on tmpfs, a second disk at ~/data,
// /tmp on tmpfs), that mount's own root. The user's layout above the item is trusted; below that
// root nothing is a link or a mount.
QByteArray trustedRootOf(const QByteArray& where, const QByteArray& home, const SafetyContext& context) {
    const QByteArray base = liesInside(where, home) ? home : QByteArray("/");
    QByteArray root = base;
    if (!context.mountPoints) return root;
    for (const QString& point : *context.mountPoints) {
        const QByteArray mount = PathText::exactBytes(point);
        if (mount.size() > root.size() && liesInside(where, mount) && liesInside(mount, base)) root = mount;
    }
    return root;
}

// Drops every item that is the same as, or lies inside, another kept item; the outer one stays
// and carries the dropped paths so its outcome can be reported for them too.
QList<Candidate> reduceToOutermost(QList<Candidate> candidates) {
    QList<Candidate> kept;
    for (Candidate& candidate : candidates) {
        auto outer = std::find_if(kept.begin(), kept.end(), [&](const Candidate& k) {
            return k.where == candidate.where || liesInside(candidate.where, k.where);
        });
        if (outer != kept.end()) {
            outer->covered << candidate.item;
            continue;
        }
        // A folder that arrives after its own contents absorbs them.
        for (qsizetype i = kept.size() - 1; i >= 0; --i) {
            if (liesInside(kept[i].where, candidate.where)) {
                candidate.covered << kept[i].item << kept[i].covered;
                kept.removeAt(i);
            }
        }
        kept << candidate;
    }
    return kept;
}

// A name that went through a lossy conversion carries U+FFFD; without its exact bytes it could
// name a different file, so it is never acted on.
bool mayNameAnotherFile(const ScannedItem& item) {
    return item.nativePath.isEmpty() && item.path.contains(QChar::ReplacementCharacter);
}

CleanItemReason reasonOf(const platform::RemovalReport& report) {
    using platform::RemovalOutcome;
    switch (report.outcome) {
        case RemovalOutcome::removed:
        case RemovalOutcome::alreadyGone: return CleanItemReason::none;
        case RemovalOutcome::partlyRemoved: return CleanItemReason::partlyRemoved;
        case RemovalOutcome::failed:
            // A full disk (or quota) is said as such: the user can make room and try again.
            return report.error == ENOSPC || report.error == EDQUOT ? CleanItemReason::noRoomInTrash
                                                                    : CleanItemReason::error;
        case RemovalOutcome::throughLink: return CleanItemReason::throughLink;
        case RemovalOutcome::mountPoint: return CleanItemReason::mountPoint;
        case RemovalOutcome::holdsMount: return CleanItemReason::holdsMount;
        case RemovalOutcome::invalidPath: return CleanItemReason::invalidPath;
        case RemovalOutcome::changed: return CleanItemReason::changedSinceScan;
        case RemovalOutcome::markedImmutable: return CleanItemReason::markedImmutable;
        case RemovalOutcome::trashUnwritable:
            return report.error == ENOSPC || report.error == EDQUOT ? CleanItemReason::noRoomInTrash
                                                                    : CleanItemReason::trashNotWritable;
    }
    return CleanItemReason::error;
}

CleanItemStatus statusOf(const platform::RemovalReport& report) {
    if (report.outcome == platform::RemovalOutcome::removed) return CleanItemStatus::removed;
    if (report.outcome == platform::RemovalOutcome::alreadyGone) return CleanItemStatus::alreadyGone;
    return report.isRefusal() ? CleanItemStatus::refused : CleanItemStatus::failed;
}

// What the walk found keeping part of the entry: an entry inside marked immutable or append-only,
// which no removal takes off ("holds a file marked immutable: stuck/locked.bin"); empty otherwise.
QString markedInsideOf(const platform::RemovalReport& report) {
    if (report.markedInside == platform::files::RemovalMark::none) return {};
    return HeldCredential::removalMark(report.markedInside, report.markedIsFolder, report.markedPath).reason();
}

// The engine's answer for one entry from the removal's report.
void takeReport(CleanItemResult& item, const platform::RemovalReport& report) {
    item.status = statusOf(report);
    item.reason = reasonOf(report);
    if (item.status == CleanItemStatus::failed) item.error = report.error;
    item.freedBytes = report.freedBytes;
    // The walk's own cause is said over the system's bare EPERM.
    if (const QString marked = markedInsideOf(report); !marked.isEmpty() && item.status == CleanItemStatus::failed) {
        item.reason = CleanItemReason::markedImmutable;
        item.heldCredential = marked;
    }
}

// The record (info/NAME.trashinfo) of a Trash entry (files/NAME), by exact bytes; empty when the
// path is no Trash entry.
QByteArray recordOf(const QByteArray& entry) {
    const qsizetype slash = entry.lastIndexOf('/');
    if (slash <= 0 || !entry.left(slash).endsWith("/files")) return {};
    return entry.left(slash - qsizetype(qstrlen("files"))) + "info/" + entry.mid(slash + 1) + ".trashinfo";
}

// The Trash entries that went and those of their records that went with them.
QList<QByteArray> withRecordsGone(const QList<QByteArray>& entries) {
    QList<QByteArray> gone = entries;
    for (const QByteArray& entry : entries) {
        const QByteArray record = recordOf(entry);
        if (!record.isEmpty() && !existsAt(record)) gone << record;
    }
    return gone;
}

// Empties one Trash and announces the entries that are no longer there and their records, by
// their exact bytes. What goes is written down entry by entry in the record of the removal this
// call is part of (which ends once the ledger holds its result), so an emptying cut short is still
// recorded, and only what was not counted when it went into the Trash.
EmptiedTrash emptyAnnouncing(const QString& trash, const QString& trustedRoot) {
    const platform::TrashEmptyReport report =
        platform::emptyTrashReporting(trash, trustedRoot, RemovalJournal::Clean::current());
    RemovalAnnouncer::shared().announce(withRecordsGone(report.removedEntryPaths));
    if (report.removedEntries > 0) RemovalAnnouncer::shared().announceTrashChanged();
    // A Trash that is not there is nothing to do; one that is there but could not be opened (a
    // link in its way, no permission) is never reported as emptied.
    EmptiedTrash emptied{report.freedBytes, report.removedEntries, report.failures, report.unopened ? 1 : 0,
                         report.unrecordedEntryPaths};
    emptied.countedBeforeCount = report.countedEntries;
    emptied.countedBeforeBytes = report.countedBytes;
    for (const platform::TrashEmptyReport::Stayed& entry : report.stayed) {
        CleanItemResult item{PathText::exactText(entry.path)};
        takeReport(item, entry.removal);
        emptied.stayed << item;
    }
    return emptied;
}

// The files/ folders of the Trash folders the engine uses, as given and with links resolved: an
// entry directly inside one is a Trash entry.
QSet<QByteArray> trashFilesFolders(const QList<platform::TrashFolder>& trashes) {
    QSet<QByteArray> folders;
    for (const platform::TrashFolder& trash : trashes) {
        folders.insert(platform::lexicallyNormalisedBytes(PathText::exactBytes(trash.path + "/files")));
        const QString resolved = platform::resolvedPath(trash.path);
        if (!resolved.isEmpty()) folders.insert(PathText::exactBytes(resolved + "/files"));
    }
    return folders;
}

// An entry directly inside the files/ folder of one of the Trash folders, or of a folder the
// freedesktop names make a volume's Trash ("$top/.Trash-$uid", "$top/.Trash/$uid"), as the guard
// admits its entries as the Trash's.
bool isTrashEntry(const QByteArray& where, const QSet<QByteArray>& filesFolders) {
    const qsizetype slash = where.lastIndexOf('/');
    if (slash <= 0) return false;
    const QByteArray folder = where.left(slash);
    if (filesFolders.contains(folder)) return true;
    if (!folder.endsWith("/files")) return false;
    const QByteArray trash = folder.chopped(qsizetype(qstrlen("/files")));
    for (const QString& name : platform::trashDirectoriesOnMount("/"))
        if (trash.endsWith(PathText::exactBytes(name))) return true;
    return false;
}

// Adds one item's outcome to the totals and lists.
void record(CleanResult& result, const CleanItemResult& item) {
    result.itemResults << item;
    switch (item.status) {
        case CleanItemStatus::removed: ++result.deletedCount; break;
        case CleanItemStatus::removedWithFolder: break;
        case CleanItemStatus::alreadyGone: result.alreadyGoneItems << item.path; break;
        case CleanItemStatus::failed: result.failedItems << item.path; break;
        case CleanItemStatus::refused: result.refusedItems << item.path; break;
    }
    result.freedBytes += item.freedBytes;
    if (item.countedBefore) {
        ++result.countedBeforeCount;
        result.countedBeforeBytes += item.countedBeforeBytes;
    }
}

}  // namespace

TrashEngine& TrashEngine::shared() {
    static TrashEngine* instance = new TrashEngine(SafetyGuard::shared());
    return *instance;
}

TrashEngine::TrashEngine(SafetyGuard& guard, QString trashDirectory)
    : safetyGuard(guard), m_trashDirectory(std::move(trashDirectory)) {
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, kMaxWorkers));
}

TrashEngine::~TrashEngine() { m_pool.waitForDone(); }

QString TrashEngine::trashDirectory() const {
    return m_trashDirectory.isEmpty() ? platform::userTrashDirectory() : m_trashDirectory;
}

bool TrashEngine::isAdmitted(const QString& path, bool allowUserOverride) const {
    return isAdmitted(path, allowUserOverride, safetyGuard.snapshot());
}

bool TrashEngine::isAdmitted(const QString& path, bool allowUserOverride, const SafetyContext& context) const {
    if (allowUserOverride) return !safetyGuard.isProtectedSystemPath(path, context);
    return safetyGuard.isSafeToDelete(path, context, false);
}

CleanItemReason TrashEngine::refusalOf(const QString& path, bool allowUserOverride, const SafetyContext& context) const {
    const QByteArray exact = PathText::exactBytes(path);
    if (!exact.startsWith('/')) return CleanItemReason::invalidPath;
    // The way the removal will take, looked at without acting: a link or a mount on it is refused
    // there, so it is refused here with that reason.
    const QByteArray where = platform::lexicallyNormalisedBytes(exact);
    const QByteArray root = trustedRootOf(where, PathText::exactBytes(context.home), context);
    const auto wayRefusal = [&] {
        if (where == root) return CleanItemReason::notAdmitted;
        switch (platform::reachWalked(root, where).failure) {
            case platform::ReachFailure::throughLink: return CleanItemReason::throughLink;
            case platform::ReachFailure::throughMount: return CleanItemReason::mountPoint;
            case platform::ReachFailure::invalidPath: return CleanItemReason::invalidPath;
            default: return CleanItemReason::none;
        }
    };
    if (!isAdmitted(path, allowUserOverride, context)) {
        if (safetyGuard.isOnIgnoreList(path, context)) return CleanItemReason::onIgnoreList;
        // The guard judges a path where its links lead, where a cache row's place is no cache
        // (~/.gradle linked to ~/disks/gradle): the link on the way is then why, and the reason
        // the user can act on; the rules' own refusal only when the way is clear.
        const CleanItemReason way = wayRefusal();
        if (way != CleanItemReason::none) return way;
        // Every path is kept while a protected place's links are not all read: said as that bound.
        return SafetyGuard::refusedOnlyForUnreadLinks(
                   context, [&](const SafetyContext& read) { return isAdmitted(path, allowUserOverride, read); })
                   ? CleanItemReason::linksUnread
                   : CleanItemReason::notAdmitted;
    }
    return wayRefusal();
}

bool TrashEngine::trashItem(const QString& at, bool allowUserOverride) {
    ScannedItem item(at, 0, false, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
    const CleanResult result = TrashEngine::cleanItems({item}, DeletionMode::moveToTrash, allowUserOverride, false);
    return result.deletedCount == 1;
}

CleanResult TrashEngine::cleanItems(const QList<ScannedItem>& items, DeletionMode mode, bool allowUserOverride,
                                    bool dryRun) {
    QElapsedTimer clock;
    clock.start();
    CleanResult result;
    result.mode = mode;
    // The rules of this moment, read once: the ignore list may have changed since the scan.
    const SafetyContext context = safetyGuard.snapshot();
    const QByteArray trustedRoot = PathText::exactBytes(context.home);

    QList<Candidate> admitted;
    for (const ScannedItem& item : items) {
        if (!item.isSelected) continue;
        const QByteArray exact = item.exactPath();
        CleanItemReason refusal = CleanItemReason::none;
        const QByteArray where = platform::lexicallyNormalisedBytes(exact);
        const QString judged = PathText::exactText(exact);
        if (!exact.startsWith('/')) refusal = CleanItemReason::invalidPath;
        else if (mayNameAnotherFile(item)) refusal = CleanItemReason::nameNotExact;
        // A walked item is reached from its walk's root, whose own links are the user's choice.
        else if (item.walked) {
            if (!isAdmitted(judged, allowUserOverride, context))
                refusal = safetyGuard.isOnIgnoreList(judged, context) ? CleanItemReason::onIgnoreList
                                                                      : CleanItemReason::notAdmitted;
        } else {
            refusal = refusalOf(judged, allowUserOverride, context);
        }
        if (refusal != CleanItemReason::none) {
            record(result, {item.path, CleanItemStatus::refused, refusal, 0});
            continue;
        }
        admitted << Candidate{&item, where, judged, {}};
    }
    const QList<Candidate> kept = reduceToOutermost(admitted);

    if (dryRun) {
        for (const Candidate& candidate : kept) {
            record(result, {candidate.item->path, CleanItemStatus::removed, CleanItemReason::none, candidate.item->size});
            for (const ScannedItem* inner : candidate.covered)
                record(result, {inner->path, CleanItemStatus::removedWithFolder, CleanItemReason::none, 0});
        }
        result.duration = double(clock.nsecsElapsed()) / 1e9;
        return result;
    }

    QMutex tally;
    QSemaphore finished;
    QList<QByteArray> gone;  // what really left the disk, by exact bytes: what the screens are told
    bool trashChanged = false;  // something went into a Trash, or a Trash entry went: the screens measure it again
    platform::HardLinkLedger ledger;
    // The user's Trash where their layout places it: the one the listing sizes and emptying opens.
    // One that leads somewhere that is no Trash is never written to: nothing goes to the Trash then.
    const platform::TrashFolder userTrash = platform::homeTrashFolder(trashDirectory(), context.home);
    const QString trash = userTrash.path;
    const bool noUsableTrash = mode == DeletionMode::moveToTrash && userTrash.refusal != platform::TrashRefusal::none;
    // The second judgement reads the guard's context afresh (ignore list, mounts, folders), so a
    // change since the selection was judged counts.
    const SafetyContext atRemoval = safetyGuard.snapshot();
    // An entry of a Trash removed for good goes as emptying the Trash removes it.
    const QSet<QByteArray> trashFiles =
        mode == DeletionMode::permanentDelete ? trashFilesFolders(platform::trashFolders(trash, context.home))
                                              : QSet<QByteArray>{};
    // What goes is written down as it goes, so a clean cut short by a crash is still recorded: in
    // the record of the removal this call is part of (which ends once the ledger holds its result),
    // else in one of its own.
    std::optional<RemovalJournal::Clean> ownJournal;
    RemovalJournal::Clean* journal = RemovalJournal::Clean::current();
    if (!journal && !kept.isEmpty()) journal = &ownJournal.emplace(RemovalJournal::defaultPath());
    for (const Candidate& candidate : kept) {
        m_pool.start([&, candidate] {
            CleanItemResult outcome{candidate.item->path, CleanItemStatus::refused,
                                    safetyGuard.isOnIgnoreList(candidate.judged, atRemoval) ? CleanItemReason::onIgnoreList
                                                                                            : CleanItemReason::notAdmitted,
                                    0};
            bool touchesTrash = false;  // it goes into the Trash, or is a Trash entry
            // The program is quitting: items not begun stay where they are, and what went before
            // is reported, so the ledger hears of it.
            if (platform::files::walksEnd()) outcome = {candidate.item->path, CleanItemStatus::failed, CleanItemReason::none, 0};
            else if (noUsableTrash) outcome = {candidate.item->path, CleanItemStatus::failed, CleanItemReason::noUsableTrash, 0};
            // Judged again just before it goes (a link or mount may have been swapped in meanwhile;
            // the removal itself refuses any way through a link or into a mount).
            else if (isAdmitted(candidate.judged, allowUserOverride, atRemoval)) {
                // A walked item is reached from the folder the walk started at and only while it
                // is the entry the walk saw; any other from its trusted root.
                const std::optional<platform::WalkedPlace>& walked = candidate.item->walked;
                const QByteArray layoutRoot = trustedRootOf(candidate.where, trustedRoot, atRemoval);
                const QByteArray root = walked ? walked->root : layoutRoot;
                const std::optional<platform::EntryIdentity> identity =
                    walked ? std::optional(walked->identity) : std::nullopt;
                // A Trash entry goes by the Trash's own rule: only while its record is there,
                // and the record with it.
                const bool trashEntry = isTrashEntry(candidate.where, trashFiles);
                touchesTrash = mode == DeletionMode::moveToTrash || trashEntry;
                // A folder is judged again by what it holds now: a credential put there since the
                // scan, a file whose content this walk could not read (it may be one), a folder
                // mounted below it, or a file marked immutable or append-only (it would stick in the
                // Trash, or stop a removal half-way), keeps it whole where it is, in both modes: the
                // same verdict the measure that offered it gave. A file that is one stays too,
                // unless the user picked that very file by hand: a file a tool ticked for them (a
                // duplicate copy, a leftover) is not their pick, whatever the override. A Trash
                // entry was thrown away by the user.
                std::optional<HeldCredential> held =
                    trashEntry ? std::nullopt : SizeScanner::shared().measureForRemoval(candidate.where).holds;
                if (held && held->isTheEntryItself() && allowUserOverride && candidate.item->pickedByHand) held.reset();
                // The item's own mark is the removal's to meet: it takes it off where this user may,
                // and otherwise leaves the item untouched and says so.
                if (held && held->isTheEntryItself() && held->isRemovalMark()) held.reset();
                if (held) {
                    outcome.reason = held->isMountedFolder() ? CleanItemReason::holdsMount
                                     : held->isUserData()    ? CleanItemReason::holdsUserData
                                                             : CleanItemReason::holdsCredential;
                    outcome.heldCredential = held->reason();
                } else if (platform::files::walksEnd()) {
                    // The program quit while the folder was judged: it was not judged whole, so it stays.
                    outcome = {candidate.item->path, CleanItemStatus::failed, CleanItemReason::none, 0};
                } else {
                    QByteArray recordGone;
                    const std::unique_ptr<platform::RemovalProgress> progress = journal->item();
                    const platform::RemovalReport report =
                        mode == DeletionMode::moveToTrash
                            ? platform::moveReachedItemToTrash(candidate.where, root, identity, layoutRoot, trash, ledger)
                        : trashEntry ? platform::removeTrashEntry(candidate.where, root, identity, ledger, &recordGone,
                                                                  progress.get())
                                     : platform::removeReachedItem(candidate.where, root, identity, ledger,
                                                                   platform::OwnReadOnlyFolders::leave, progress.get());
                    // A move to the Trash goes in one step.
                    if (mode == DeletionMode::moveToTrash && report.removedEntries > 0) journal->tookWhole(report.freedBytes);
                    if (!recordGone.isEmpty()) {
                        QMutexLocker lock(&tally);
                        gone << recordGone;
                    }
                    takeReport(outcome, report);
                    outcome.countedBefore = report.countedBefore;
                    outcome.countedBeforeBytes = report.countedBeforeBytes;
                }
            }
            {
                QMutexLocker lock(&tally);
                record(result, outcome);
                if (outcome.status == CleanItemStatus::removed) gone << candidate.where;
                if (outcome.status == CleanItemStatus::removed && touchesTrash) trashChanged = true;
                for (const ScannedItem* inner : candidate.covered) {
                    switch (outcome.status) {
                        case CleanItemStatus::removed:
                            record(result, {inner->path, CleanItemStatus::removedWithFolder, CleanItemReason::none, 0});
                            break;
                        case CleanItemStatus::alreadyGone:
                            record(result, {inner->path, CleanItemStatus::alreadyGone, CleanItemReason::none, 0});
                            break;
                        default: {
                            // Inner items that went with the part that was removed are not left behind.
                            const QByteArray where = platform::lexicallyNormalisedBytes(inner->exactPath());
                            const bool left = existsAt(where);
                            record(result, {inner->path, left ? outcome.status : CleanItemStatus::removedWithFolder,
                                            left ? outcome.reason : CleanItemReason::none, 0});
                            if (!left) gone << where;
                            break;
                        }
                    }
                }
            }
            finished.release();
        });
    }
    finished.acquire(int(kept.size()));
    // Called outside a held removal, the result is the caller's to record now.
    if (ownJournal) ownJournal->recorded();
    ownJournal.reset();
    result.duration = double(clock.nsecsElapsed()) / 1e9;
    // Refused and failed items stay where they were; what went is told once, here.
    RemovalAnnouncer::shared().announce(gone);
    if (trashChanged) RemovalAnnouncer::shared().announceTrashChanged();
    return result;
}

CleanResult TrashEngine::removeChosen(const QList<ScannedItem>& items, const ChosenDeletion& how,
                                      bool allowUserOverride) {
    if (how.isConsented()) return cleanItems(items, how.mode(), allowUserOverride, /*dryRun=*/false);
    CleanResult refused;
    for (const ScannedItem& item : items) record(refused, {item.path, CleanItemStatus::refused,
                                                           CleanItemReason::notConfirmed, 0});
    return refused;
}

EmptiedTrash TrashEngine::emptyTrashBin(const platform::Consent& yes) {
    if (!yes.covers(platform::IrreversibleAct::emptyTrash)) return {};
    const QMutexLocker oneAtATime(&m_emptying);
    const platform::TrashFolder home = platform::homeTrashFolder(trashDirectory(), safetyGuard.homeDirectory());
    // A Trash that leads somewhere that is no Trash is not opened: nothing in it went.
    const EmptiedTrash emptied = home.refusal == platform::TrashRefusal::none
                                     ? emptyAnnouncing(home.path, home.trustedRoot)
                                     : EmptiedTrash{0, 0, 0, 1};
    CoreLinks::forceTrashScan();
    return emptied;
}

EmptiedTrash TrashEngine::emptyAllTrashBins(const platform::Consent& yes) {
    const QString home = safetyGuard.homeDirectory();
    EmptiedTrash emptied = emptyTrashFolders(platform::trashFolders(trashDirectory(), home), yes);
    // The user's Trash is left out of the set when it leads somewhere that is no Trash: said, not emptied.
    if (yes.covers(platform::IrreversibleAct::emptyTrash) &&
        platform::homeTrashFolder(trashDirectory(), home).refusal != platform::TrashRefusal::none)
        ++emptied.unopenedCount;
    return emptied;
}

EmptiedTrash TrashEngine::emptyTrashFolders(const QList<platform::TrashFolder>& trashes, const platform::Consent& yes) {
    if (!yes.covers(platform::IrreversibleAct::emptyTrash)) return {};
    const QMutexLocker oneAtATime(&m_emptying);
    EmptiedTrash emptied;
    // Each reached from its own trusted root; a missing or linked Trash is nothing to do.
    for (const platform::TrashFolder& trash : trashes) emptied += emptyAnnouncing(trash.path, trash.trustedRoot);
    CoreLinks::forceTrashScan();
    return emptied;
}
