// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FreedesktopTrash.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/FileRemoval.h"
#include "platform/Locations.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TrashContents.h"
#include "platform/files/TrashFolders.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/TrustedPath.h"
#include "platform/files/WalkedPlace.h"
#include <algorithm>
#include <optional>

namespace platform {
namespace {

// A folder of ours inside a Trash: created 0700 when missing, refused when it is a link or not a folder.
bool ensurePrivateFolder(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0) {
        // Another worker may create it at the same moment; what counts is what is there afterwards.
        if (errno != ENOENT) return false;
        if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) return false;
        if (::lstat(encoded.constData(), &st) != 0) return false;
    }
    return S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode);
}

bool ensureFolderTree(const QString& path) {
    // Parents of the home Trash (the data folder) may be missing on a fresh account.
    QString built;
    for (const QString& component : path.split('/', Qt::SkipEmptyParts)) {
        built += "/" + component;
        struct stat st {};
        if (::stat(QFile::encodeName(built).constData(), &st) == 0) continue;
        if (::mkdir(QFile::encodeName(built).constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

dev_t deviceOf(const QString& path, bool follow) {
    struct stat st {};
    const QByteArray encoded = QFile::encodeName(path);
    if ((follow ? ::stat(encoded.constData(), &st) : ::lstat(encoded.constData(), &st)) != 0) return dev_t(-1);
    return st.st_dev;
}

// The device the home Trash lives (or would live) on: its nearest existing folder.
dev_t homeTrashDevice(const QString& homeTrash) {
    QString probe = homeTrash;
    while (true) {
        const dev_t device = deviceOf(probe, true);
        if (device != dev_t(-1)) return device;
        if (probe == "/" || probe.isEmpty()) return dev_t(-1);
        const qsizetype slash = probe.lastIndexOf('/');
        probe = slash <= 0 ? QStringLiteral("/") : probe.left(slash);
    }
}

// The top folder of the mount that holds `folder` (a resolved path).
QString mountTop(const QString& folder, dev_t device) {
    QString current = folder;
    while (current != "/") {
        const qsizetype slash = current.lastIndexOf('/');
        const QString parent = slash <= 0 ? QStringLiteral("/") : current.left(slash);
        if (deviceOf(parent, true) != device) return current;
        current = parent;
    }
    return current;
}

// The Trash a mount offers the current user, created as the freedesktop rules allow; empty if none.
// What it accepts is what the Trash listing accepts (TrashFolders), so what goes in is found again.
QString mountTrash(const QString& top) {
    const QStringList places = trashDirectoriesOnMount(top);  // $top/.Trash/$uid, $top/.Trash-$uid
    if (hasSharedTrash(top) && ensurePrivateFolder(places[0]) && isOwnTrashFolder(places[0])) return places[0];
    if (ensurePrivateFolder(places[1]) && isOwnTrashFolder(places[1])) return places[1];
    return {};
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

struct Measured {
    qint64 bytes = 0;         // allocated bytes that leave with the entry, through the ledger
    bool mountBelow = false;  // a mount point lies somewhere below it
};

bool holdsMountPoint(const files::WalkedFolder* folder) {
    std::vector<const files::WalkedFolder*> stack{folder};
    while (!stack.empty()) {
        const files::WalkedFolder* f = stack.back();
        stack.pop_back();
        for (const files::WalkedFolder* child : f->folders) {
            if (child->mountPoint) return true;
            stack.push_back(child);
        }
    }
    return false;
}

// Measures what moving the entry `name` of `folderFd` moves through the tree walk (no link
// followed, other volumes found and left out), each file with several names counted through
// `ledger`: only once all its names have been moved.
Measured measureMoved(int folderFd, const QByteArray& name, HardLinkLedger& ledger) {
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    if (!S_ISDIR(st.st_mode)) return {ledger.nameTaken(st), false};
    files::TreeWalkOptions options;
    options.rootParentFd = folderFd;
    const auto tree = files::walkTree(name, options);
    if (!tree) return {};
    Measured measured{tree->totalBytes(), holdsMountPoint(tree->root())};
    for (const files::LinkedFileNames& file : tree->linkedFiles()) {
        measured.bytes -= file.bytes;
        measured.bytes += ledger.namesTaken(file.device, file.inode, file.links, nlink_t(file.namesMet), file.bytes);
    }
    return measured;
}

// Whether the mount table names a mount point below the folder at `path` (as given, or with its
// parent folder resolved). An unreadable table counts as holding one: the move is then refused.
bool mountTableHasPointBelow(const QByteArray& path, const QString& parent, const QByteArray& name) {
    const std::optional<QSet<QString>> points = mountPointsFromTable();
    if (!points) return true;
    const QString resolvedParent = resolvedPath(parent);
    QStringList folders{QFile::decodeName(path)};
    if (!resolvedParent.isEmpty())
        folders << (resolvedParent == "/" ? QString() : resolvedParent) + "/" + QFile::decodeName(name);
    for (const QString& point : *points)
        for (const QString& folder : folders)
            if (point.startsWith(folder + "/")) return true;
    return false;
}

// Longest prefix of `name` of at most `limit` bytes that does not cut a UTF-8 character.
QByteArray utf8Prefix(const QByteArray& name, qsizetype limit) {
    if (name.size() <= limit) return name;
    qsizetype cut = limit;
    while (cut > 0 && (uchar(name[cut]) & 0xC0) == 0x80) --cut;
    return name.left(cut);
}

constexpr qsizetype kNameMax = 255;  // not a cut: the file system's name length
const QByteArray kInfoSuffix = ".trashinfo";

}  // namespace

QByteArray trashEntryName(const QByteArray& name, int attempt) {
    const QByteArray plain = attempt == 1 ? name : name + "." + QByteArray::number(attempt);
    if (plain.size() + kInfoSuffix.size() <= kNameMax) return plain;
    const QByteArray suffix = "~" + QByteArray::number(attempt);
    return utf8Prefix(name, kNameMax - kInfoSuffix.size() - suffix.size()) + suffix;
}

QByteArray trashInfoRecord(const QByteArray& originalPath, const QString& deletionDate) {
    return "[Trash Info]\nPath=" + originalPath.toPercentEncoding("/") + "\nDeletionDate=" + deletionDate.toUtf8() +
           "\n";
}

QByteArray trashInfoRecord(const QString& originalPath, const QString& deletionDate) {
    return trashInfoRecord(originalPath.toUtf8(), deletionDate);
}

namespace {

// Moves the entry whose folder has been reached into its Trash (see moveItemToTrash).
// Why the open folder `folderFd` lets no entry of it go, as the system's error: EROFS on a disk
// mounted read-only, EACCES when this user may not write to it, EPERM when it is marked immutable
// or append-only; 0 when it lets them go.
int folderKeepsEntries(int folderFd) {
    if (removalMarkAt(folderFd, {}) != files::RemovalMark::none) return EPERM;
    // The folder as its descriptor holds it; a disk mounted read-only answers EROFS, root too.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folderFd);
    if (::access(self.constData(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EROFS)) return errno;
    return 0;
}

RemovalReport moveReached(const QByteArray& path, const ReachedParent& reached, const QByteArray& trustedRoot,
                          const QString& homeTrash, HardLinkLedger& ledger) {
    RemovalReport report;
    if (reached.failure != ReachFailure::none) {
        report.outcome = outcomeOfReachFailure(reached.failure);
        return report;
    }
    const int parentFd = reached.folder.get();
    const QByteArray& name = reached.name;
    struct stat st {};
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        report.outcome = errno == ENOENT ? RemovalOutcome::alreadyGone : RemovalOutcome::failed;
        return report;
    }
    struct stat parentStat {};
    if (::fstat(parentFd, &parentStat) != 0) return report;
    if (S_ISDIR(st.st_mode) && isMountRootAt(parentFd, name.constData(), st, parentStat)) {
        report.outcome = RemovalOutcome::mountPoint;
        return report;
    }
    // Measured into a ledger of its own first, so a refused or failed move counts nothing.
    bool mountBelow = false;
    {
        HardLinkLedger probe;
        mountBelow = measureMoved(parentFd, name, probe).mountBelow;
    }
    const QString parent = QFile::decodeName(path.left(std::max<qsizetype>(1, path.lastIndexOf('/'))));
    // A mount below a folder this process cannot list is invisible to the walk above; the mount
    // table still names it.
    if (!mountBelow && S_ISDIR(st.st_mode)) mountBelow = mountTableHasPointBelow(path, parent, name);
    if (mountBelow) {
        report.outcome = RemovalOutcome::holdsMount;
        return report;
    }

    // What keeps the Trash of its disk from taking it is the Trash's, not the item's: said so.
    // errno is cleared before each step, so a step refused without a system error says none.
    auto trashRefuses = [&report](int error) {
        report.outcome = RemovalOutcome::trashUnwritable;
        report.error = error;
        return report;
    };
    QString trash;
    QByteArray recordedPath = path;
    if (homeTrashDevice(homeTrash) == st.st_dev) {
        errno = 0;
        if (!ensureFolderTree(parentOf(homeTrash))) return trashRefuses(errno);
        if (!ensurePrivateFolder(homeTrash)) return trashRefuses(errno);
        trash = homeTrash;
    } else {
        // The volume's top as the mount table names it, the table the Trash listing reads too.
        const QString resolvedParent = resolvedPath(parent);
        QString top = volumeTopOf(resolvedParent);
        if (top.isEmpty()) top = mountTop(resolvedParent, st.st_dev);
        trash = mountTrash(top);
        const QByteArray topBytes = QFile::encodeName(top);
        if (!trash.isEmpty() && top != "/" && path.startsWith(topBytes + "/")) recordedPath = path.mid(topBytes.size() + 1);
        else if (!trash.isEmpty()) recordedPath = path.mid(1);
    }
    // No Trash of this user's on its disk (none may be made, or the one there is another user's).
    if (trash.isEmpty()) return trashRefuses(0);
    const QByteArray trashBytes = lexicallyNormalisedBytes(QFile::encodeName(trash));
    auto sameOrInside = [](const QByteArray& a, const QByteArray& folder) {
        return a == folder || a.startsWith(folder + "/");
    };
    if (sameOrInside(trashBytes, path) || sameOrInside(path, trashBytes)) return report;
    errno = 0;
    if (!ensurePrivateFolder(trash + "/files") || !ensurePrivateFolder(trash + "/info")) return trashRefuses(errno);

    const QByteArray trashRoot = trustedRootFor(trashBytes, trustedRoot);
    errno = 0;
    const OwnedFd filesFd = reachFolder(trashBytes + "/files", trashRoot, false);
    const OwnedFd infoFd = reachFolder(trashBytes + "/info", trashRoot, false);
    if (!filesFd.isOpen() || !infoFd.isOpen()) return trashRefuses(errno);

    // The item's own marks keep it from being renamed: they go first, and stay off once it is in
    // the Trash, which must be able to empty it. One that cannot be taken off keeps it here. Those
    // of what it holds are not this move's to take off: an item holding a marked entry is kept
    // whole before it comes here (its caller's measure names the entry).
    const ClearedMarks marks = clearRemovalMarksAt(parentFd, name, st);
    if (marks.stillMarked) {
        report.outcome = RemovalOutcome::markedImmutable;
        report.error = EPERM;
        return report;
    }
    const std::optional<int>& savedFlags = marks.previous;
    bool moved = false;
    QByteArray movedAs;
    const QByteArray record =
        trashInfoRecord(recordedPath, QDateTime::currentDateTime().toString("yyyy-MM-ddThh:mm:ss"));
    for (int attempt = 1; attempt <= 1000 && !moved; ++attempt) {
        const QByteArray candidate = trashEntryName(name, attempt);
        const QByteArray infoName = candidate + kInfoSuffix;
        // Claiming the record first, exclusively, reserves the name against other trashers.
        const int infoFile =
            ::openat(infoFd.get(), infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (infoFile < 0) {
            if (errno == EEXIST) continue;
            // Its record cannot be written: the Trash does not take it.
            trashRefuses(errno);
            break;
        }
        errno = 0;
        const bool written = ::write(infoFile, record.constData(), size_t(record.size())) == record.size();
        // A short write is a full disk too.
        if (!written) report.error = errno ? errno : ENOSPC;
        ::close(infoFile);
        struct stat existing {};
        const bool taken = ::fstatat(filesFd.get(), candidate.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (written && !taken &&
            ::renameat2(parentFd, name.constData(), filesFd.get(), candidate.constData(), RENAME_NOREPLACE) == 0) {
            moved = true;
            movedAs = candidate;
            break;
        }
        if (written && !taken) report.error = errno;
        ::unlinkat(infoFd.get(), infoName.constData(), 0);
        if (!written || !taken) break;
    }
    if (!moved) {
        if (savedFlags) restoreFlagsAt(parentFd, name, *savedFlags);
        // The kernel tells a move across mounts (a bind mount of the same disk) before it looks at
        // the folders: when the item's own folder keeps it in place anyway, that is what decides.
        if (report.error == EXDEV) {
            if (const int kept = folderKeepsEntries(parentFd); kept != 0) report.error = kept;
        }
        return report;
    }
    report.outcome = RemovalOutcome::removed;
    report.removedEntries = 1;
    // Measured where it now is, through the clean's own ledger.
    report.freedBytes = measureMoved(filesFd.get(), movedAs, ledger).bytes;
    // The record says what was counted as moved, so emptying the Trash later counts only the rest.
    // Without the mark (a failed write) the entry is counted again when it is emptied: never lost.
    const int infoFile =
        ::openat(infoFd.get(), (movedAs + kInfoSuffix).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (infoFile >= 0) {
        // A torn mark reads as none, like a missing one.
        const QByteArray mark = countedBytesLine(report.freedBytes);
        [[maybe_unused]] const ssize_t written = ::write(infoFile, mark.constData(), size_t(mark.size()));
        ::close(infoFile);
    }
    return report;
}

}  // namespace

int trashKeepsEntries(const QString& trash) {
    for (const char* part : {"/files", "/info"}) {
        const OwnedFd folder(openFolderWithoutLinks(trash + QLatin1String(part), true));
        if (!folder.isOpen()) continue;  // none there: nothing to keep
        if (const int kept = folderKeepsEntries(folder.get()); kept != 0) return kept;
    }
    return 0;
}

RemovalReport moveItemToTrash(const QByteArray& path, const QByteArray& trustedRoot, const QString& homeTrash,
                              HardLinkLedger& ledger) {
    return moveReached(path, reachParent(path, trustedRoot), trustedRoot, homeTrash, ledger);
}

RemovalReport moveReachedItemToTrash(const QByteArray& path, const QByteArray& root,
                                     const std::optional<EntryIdentity>& expected,
                                     const QByteArray& trashTrustedRoot, const QString& homeTrash,
                                     HardLinkLedger& ledger) {
    return moveReached(path, reachWalked(root, path, expected), trashTrustedRoot, homeTrash, ledger);
}

bool moveToTrash(const QString& path, const QString& homeTrash) {
    HardLinkLedger ledger;
    QByteArray bytes = QFile::encodeName(path);
    while (bytes.size() > 1 && bytes.endsWith('/')) bytes.chop(1);
    return moveItemToTrash(bytes, "/", homeTrash, ledger).isRemoved();
}

TrashEmptyReport emptyTrashReporting(const QString& trash, const QString& trustedRoot, RemovalItemsProgress* items) {
    TrashEmptyReport report;
    const QByteArray trashBytes = lexicallyNormalisedBytes(QFile::encodeName(trash));
    if (!trashBytes.startsWith('/')) return report;
    const QByteArray root = trustedRootFor(trashBytes, QFile::encodeName(trustedRoot));
    const OwnedFd filesFd = reachFolder(trashBytes + "/files", root, true);
    if (!filesFd.isOpen()) {
        struct stat st {};
        report.unopened = ::stat((trashBytes + "/files").constData(), &st) == 0;
        return report;
    }
    const OwnedFd infoFd = reachFolder(trashBytes + "/info", root, false);
    report.opened = true;
    const auto entries = files::readFolderAt(filesFd.get());
    if (!entries) return report;
    HardLinkLedger ledger;
    for (const files::FolderEntry& entry : *entries) {
        const QByteArray entryName = QByteArray::fromStdString(entry.name);
        if (!hasTrashRecordAt(infoFd.get(), entryName)) {
            report.unrecordedEntryPaths << trashBytes + "/files/" + entryName;
            continue;
        }
        const std::optional<qint64> counted = countedBytesAt(infoFd.get(), entryName);
        const std::unique_ptr<RemovalProgress> progress = items ? items->item() : nullptr;
        if (progress && counted) progress->countedBefore(*counted);
        const RemovalReport removal =
            removeEntryAt(filesFd.get(), entryName, ledger, OwnReadOnlyFolders::makeWritable, progress.get());
        report.freedBytes += removal.freedBytes;
        if (!removal.isRemoved()) {
            if (removal.outcome != RemovalOutcome::alreadyGone) {
                ++report.failures;
                report.stayed << TrashEmptyReport::Stayed{trashBytes + "/files/" + entryName, removal};
            }
            continue;
        }
        ++report.removedEntries;
        if (counted) {
            ++report.countedEntries;
            report.countedBytes += std::min(*counted, removal.freedBytes);
        }
        report.removedEntryPaths << trashBytes + "/files/" + entryName;
        if (infoFd.isOpen()) ::unlinkat(infoFd.get(), (entryName + kInfoSuffix).constData(), 0);
    }
    return report;
}

RemovalReport removeTrashEntry(const QByteArray& path, const QByteArray& root, const std::optional<EntryIdentity>& expected,
                               HardLinkLedger& ledger, QByteArray* recordRemoved, RemovalProgress* progress) {
    RemovalReport report;
    const ReachedParent reached = reachWalked(root, path, expected);
    if (reached.failure != ReachFailure::none) {
        report.outcome = outcomeOfReachFailure(reached.failure);
        return report;
    }
    // The record lies in info/ beside files/, reached from files/ itself: ".." is never a link.
    const OwnedFd trashFd(::openat(reached.folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    const OwnedFd infoFd(trashFd.isOpen() ? ::openat(trashFd.get(), "info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                          : -1);
    struct stat st {};
    if (::fstatat(reached.folder.get(), reached.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        report.outcome = RemovalOutcome::alreadyGone;
        return report;
    }
    // Without its record the entry is not the Trash's (the record went after it was listed, or
    // another program put it there): it stays, as emptying the Trash leaves it.
    if (!hasTrashRecordAt(infoFd.get(), reached.name)) {
        report.outcome = RemovalOutcome::changed;
        return report;
    }
    const std::optional<qint64> counted = countedBytesAt(infoFd.get(), reached.name);
    if (progress && counted) progress->countedBefore(*counted);
    report = removeEntryAt(reached.folder.get(), reached.name, ledger, OwnReadOnlyFolders::makeWritable, progress);
    if (report.isRemoved() && counted) {
        report.countedBefore = true;
        report.countedBeforeBytes = std::min(*counted, report.freedBytes);
    }
    if (report.isRemoved() && ::unlinkat(infoFd.get(), (reached.name + kInfoSuffix).constData(), 0) == 0 &&
        recordRemoved)
        *recordRemoved = path.left(path.lastIndexOf('/') - qsizetype(qstrlen("files"))) + "info/" + reached.name +
                         kInfoSuffix;
    return report;
}

}  // namespace platform
