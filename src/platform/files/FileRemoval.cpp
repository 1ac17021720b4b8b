// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FileRemoval.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/NameText.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/WaitingFolder.h"

namespace platform {
namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What removing a folder's contents did.
struct Tally {
    qint64 bytes = 0;
    qint64 entries = 0;
    bool left = false;       // something could not be removed
    bool mountBelow = false; // a mount point was found and left alone
    int error = 0;           // the system's error for the first thing that stayed, where known

    // The first entry kept by its own mark, by its path below the removed entry.
    files::RemovalMark marked = files::RemovalMark::none;
    QByteArray markedPath;
    bool markedIsFolder = false;
    // The path below the removed entry of the folder being emptied ("" at its top).
    QByteArray below;

    // Something stayed, for the system's error `cause` (0: none known).
    void stayed(int cause) {
        left = true;
        if (error == 0) error = cause;
    }
    // The entry `name` of `folderFd` stayed for `cause`: when the system refused (EPERM) and the
    // entry carries a mark, the mark is why, and the walk says so.
    void stayedAt(int folderFd, const QByteArray& name, int cause, bool folder) {
        stayed(cause);
        if (cause != EPERM || marked != files::RemovalMark::none) return;
        marked = removalMarkAt(folderFd, name);
        if (marked != files::RemovalMark::none) {
            markedPath = below.isEmpty() ? name : below + '/' + name;
            markedIsFolder = folder;
            return;
        }
        // A marked folder lets nothing in it go: the folder is why.
        if (below.isEmpty()) return;
        marked = removalMarkAt(folderFd, {});
        markedPath = below;
        markedIsFolder = true;
    }
};

// Sets the mode of the folder `name` of `parentFd` that `st` describes, never through a link: the
// folder is pinned with O_PATH, checked to be that folder, and changed through its descriptor.
bool setFolderModeAt(int parentFd, const char* name, const struct stat& st, mode_t mode) {
    const int fd = ::openat(parentFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat pinned {};
    bool changed = false;
    if (::fstat(fd, &pinned) == 0 && pinned.st_dev == st.st_dev && pinned.st_ino == st.st_ino) {
        // An O_PATH descriptor cannot be given to fchmod; its /proc name reaches the same folder.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        changed = ::chmod(self.constData(), mode) == 0;
    }
    ::close(fd);
    return changed;
}

// Gives a folder of the user's own that its owner may not list, enter or change its owner's full
// access, when asked to; answers the mode it had when it was changed.
std::optional<mode_t> openUpOwnFolder(int parentFd, const char* name, const struct stat& st,
                                      OwnReadOnlyFolders readOnly) {
    if (readOnly != OwnReadOnlyFolders::makeWritable || st.st_uid != ::geteuid()) return std::nullopt;
    if ((st.st_mode & S_IRWXU) == S_IRWXU) return std::nullopt;
    const mode_t former = st.st_mode & 07777;
    if (!setFolderModeAt(parentFd, name, st, former | S_IRWXU)) return std::nullopt;
    return former;
}

// Removes everything inside the open folder `folder`. While a sub-folder is emptied the folder
// stays open only with a descriptor of the budget; refused, it is closed and taken back as ".." of
// the sub-folder, checked to be the same folder, so a deep tree never holds the descriptors the
// process needs. `folder` is closed on return only where it could not be taken back.
void removeContents(OwnedFd& folderOwned, HardLinkLedger& ledger, Tally& tally, OwnReadOnlyFolders readOnly,
                    RemovalProgress* progress) {
    // Names are gathered first, through a descriptor of their own, so removing entries cannot
    // disturb the listing.
    DIR* dir = ::fdopendir(::openat(folderOwned.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) {
        tally.stayed(errno);
        return;
    }
    std::vector<QByteArray> names;
    while (dirent* entry = ::readdir(dir)) {
        if (!isDotOrDotDot(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    struct stat folder {};
    if (::fstat(folderOwned.get(), &folder) != 0) {
        tally.stayed(errno);
        return;
    }
    for (const QByteArray& name : names) {
        const int folderFd = folderOwned.get();
        // The program is quitting: the rest stays, and what went is reported.
        if (files::walksEnd()) {
            tally.left = true;
            break;
        }
        struct stat st {};
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) tally.stayed(errno);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (isMountRootAt(folderFd, name.constData(), st, folder)) {
                tally.left = tally.mountBelow = true;  // never emptied through us
                continue;
            }
            const std::optional<mode_t> former = openUpOwnFolder(folderFd, name.constData(), st, readOnly);
            const auto giveModeBack = [&] {
                if (former) setFolderModeAt(folderOwned.get(), name.constData(), st, *former);
            };
            OwnedFd child(::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!child.isOpen()) {
                const int cause = errno;
                giveModeBack();
                tally.stayed(cause);
                continue;
            }
            struct stat opened {};
            if (::fstat(child.get(), &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
                tally.left = true;
                continue;
            }
            {
                files::WaitingFolder waiting(folderOwned, folder.st_dev, folder.st_ino);
                const QByteArray above = tally.below;
                tally.below = above.isEmpty() ? name : above + '/' + name;
                removeContents(child, ledger, tally, readOnly, progress);
                tally.below = above;
                if (!waiting.takeBack(child.get())) {
                    // The folder moved while its sub-folder was emptied: nothing more is reached through it.
                    tally.left = true;
                    return;
                }
            }
            if (::unlinkat(folderOwned.get(), name.constData(), AT_REMOVEDIR) == 0) {
                const qint64 bytes = ledger.nameTaken(opened);  // its own blocks, as it was reached
                tally.bytes += bytes;
                ++tally.entries;
                if (progress) progress->took(bytes);
            } else if (errno != ENOENT) {
                const int cause = errno;
                giveModeBack();
                // A folder left because something in it stayed says why that stayed.
                if (cause == ENOTEMPTY || cause == EEXIST) tally.stayed(0);
                else tally.stayedAt(folderOwned.get(), name, cause, true);
            }
        } else if (::unlinkat(folderFd, name.constData(), 0) == 0) {
            const qint64 bytes = ledger.nameTaken(st);
            tally.bytes += bytes;
            ++tally.entries;
            if (progress) progress->took(bytes);
        } else if (errno != ENOENT) {
            tally.stayedAt(folderFd, name, errno, false);
        }
    }
}

}  // namespace

bool RemovalReport::isRefusal() const {
    switch (outcome) {
        case RemovalOutcome::throughLink:
        case RemovalOutcome::mountPoint:
        case RemovalOutcome::invalidPath:
        case RemovalOutcome::changed: return true;
        case RemovalOutcome::holdsMount: return removedEntries == 0;
        default: return false;
    }
}

RemovalOutcome outcomeOfReachFailure(ReachFailure failure) {
    switch (failure) {
        case ReachFailure::none: return RemovalOutcome::removed;
        case ReachFailure::invalidPath: return RemovalOutcome::invalidPath;
        case ReachFailure::throughLink: return RemovalOutcome::throughLink;
        case ReachFailure::throughMount: return RemovalOutcome::mountPoint;
        case ReachFailure::missing: return RemovalOutcome::alreadyGone;
        case ReachFailure::changed: return RemovalOutcome::changed;
        case ReachFailure::other: return RemovalOutcome::failed;
    }
    return RemovalOutcome::failed;
}

RemovalReport removeEntryAt(int folderFd, const QByteArray& name, HardLinkLedger& ledger,
                            OwnReadOnlyFolders readOnly, RemovalProgress* progress) {
    RemovalReport report;
    if (name.isEmpty() || name.contains('/') || isDotOrDotDot(name.constData())) {
        report.outcome = RemovalOutcome::invalidPath;
        return report;
    }
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        report.outcome = errno == ENOENT ? RemovalOutcome::alreadyGone : RemovalOutcome::failed;
        return report;
    }
    if (!S_ISDIR(st.st_mode)) {
        // The file's own marks go first: the user chose the file, and they keep it from everyone.
        const ClearedMarks marks = clearRemovalMarksAt(folderFd, name, st);
        if (marks.stillMarked) {
            report.outcome = RemovalOutcome::markedImmutable;
            report.error = EPERM;
            return report;
        }
        if (::unlinkat(folderFd, name.constData(), 0) == 0) {
            report.outcome = RemovalOutcome::removed;
            report.freedBytes = ledger.nameTaken(st);
            report.removedEntries = 1;
            if (progress) progress->took(report.freedBytes);
        } else {
            report.error = errno;
            report.outcome = errno == ENOENT ? RemovalOutcome::alreadyGone : RemovalOutcome::failed;
            if (marks.previous) restoreFlagsAt(folderFd, name, *marks.previous);
        }
        return report;
    }

    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0) return report;
    if (isMountRootAt(folderFd, name.constData(), st, folder)) {
        report.outcome = RemovalOutcome::mountPoint;
        return report;
    }
    // The folder's own marks go first (an immutable folder lets nothing in it go); those of what
    // it holds stay theirs. A folder that cannot be unmarked is left whole, not emptied in part.
    const ClearedMarks marks = clearRemovalMarksAt(folderFd, name, st);
    if (marks.stillMarked) {
        report.outcome = RemovalOutcome::markedImmutable;
        report.error = EPERM;
        return report;
    }
    const auto giveMarksBack = [&] {
        if (marks.previous) restoreFlagsAt(folderFd, name, *marks.previous);
    };
    const std::optional<mode_t> former = openUpOwnFolder(folderFd, name.constData(), st, readOnly);
    const auto giveModeBack = [&] {
        if (former) setFolderModeAt(folderFd, name.constData(), st, *former);
    };
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        report.error = errno;
        giveModeBack();
        giveMarksBack();
        return report;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
        ::close(fd);
        giveMarksBack();
        report.outcome = RemovalOutcome::throughLink;
        return report;
    }
    Tally tally;
    {
        OwnedFd emptied(fd);
        removeContents(emptied, ledger, tally, readOnly, progress);
    }
    const bool folderGone = ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0;
    if (folderGone) {
        const qint64 bytes = ledger.nameTaken(opened);  // its own blocks, as it was reached
        tally.bytes += bytes;
        ++tally.entries;
        if (progress) progress->took(bytes);
    } else {
        const int cause = errno;
        if (cause != ENOTEMPTY && cause != EEXIST) tally.stayed(cause);
        giveModeBack();
        giveMarksBack();
    }
    report.error = tally.error;
    report.markedInside = tally.marked;
    report.markedPath = tally.markedPath;
    report.markedIsFolder = tally.markedIsFolder;
    report.freedBytes = tally.bytes;
    report.removedEntries = tally.entries;
    if (folderGone && !tally.left) report.outcome = RemovalOutcome::removed;
    else if (tally.mountBelow) report.outcome = RemovalOutcome::holdsMount;
    else report.outcome = tally.entries > 0 ? RemovalOutcome::partlyRemoved : RemovalOutcome::failed;
    return report;
}

RemovalReport removeItem(const QByteArray& path, const QByteArray& trustedRoot, HardLinkLedger& ledger,
                         OwnReadOnlyFolders readOnly, RemovalProgress* progress) {
    ReachedParent reached = reachParent(path, trustedRoot);
    if (reached.failure != ReachFailure::none) {
        RemovalReport report;
        report.outcome = outcomeOfReachFailure(reached.failure);
        return report;
    }
    return removeEntryAt(reached.folder.get(), reached.name, ledger, readOnly, progress);
}

RemovalReport removeReachedItem(const QByteArray& path, const QByteArray& root,
                                const std::optional<EntryIdentity>& expected, HardLinkLedger& ledger,
                                OwnReadOnlyFolders readOnly, RemovalProgress* progress) {
    ReachedParent reached = reachWalked(root, path, expected);
    if (reached.failure != ReachFailure::none) {
        RemovalReport report;
        report.outcome = outcomeOfReachFailure(reached.failure);
        return report;
    }
    return removeEntryAt(reached.folder.get(), reached.name, ledger, readOnly, progress);
}

bool removeEntryAt(int folderFd, const QByteArray& name) {
    HardLinkLedger ledger;
    return removeEntryAt(folderFd, name, ledger).isRemoved();
}

bool removePath(const QString& path) {
    HardLinkLedger ledger;
    QByteArray bytes = QFile::encodeName(path);
    while (bytes.size() > 1 && bytes.endsWith('/')) bytes.chop(1);
    return removeItem(bytes, "/", ledger).isRemoved();
}

bool splitResolvedParent(const QString& path, QString* parent, QByteArray* name) {
    if (!path.startsWith('/')) return false;
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
    if (trimmed == "/") return false;
    const qsizetype slash = trimmed.lastIndexOf('/');
    const QString last = trimmed.mid(slash + 1);
    if (last.isEmpty() || last == "." || last == "..") return false;
    const QString resolved = resolvedPath(slash == 0 ? QStringLiteral("/") : trimmed.left(slash));
    if (resolved.isEmpty()) return false;
    *parent = resolved;
    *name = names::exactBytes(last);  // a name that is not UTF-8 kept by names::exactText
    return true;
}

int openFolderWithoutLinks(const QString& path, bool pathOnly) {
    const QByteArray bytes = QFile::encodeName(path);
    if (!bytes.startsWith('/')) return -1;
    return reachFolder(bytes, "/", !pathOnly).release();
}

static_assert(FS_IMMUTABLE_FL == 0x00000010, "the header's default mask is FS_IMMUTABLE_FL");

static_assert(kRemovalMarks == (FS_IMMUTABLE_FL | FS_APPEND_FL), "the header's removal marks");

files::RemovalMark removalMarkAt(int folderFd, const QByteArray& name) {
    struct statx sx {};
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC | (name.isEmpty() ? AT_EMPTY_PATH : 0);
    if (::statx(folderFd, name.isEmpty() ? "" : name.constData(), flags, 0, &sx) != 0)
        return files::RemovalMark::none;
    return files::removalMarkOf(sx.stx_attributes_mask, sx.stx_attributes);
}

ClearedMarks clearRemovalMarksAt(int folderFd, const QByteArray& name, const struct stat& seen) {
    ClearedMarks cleared;
    if (!S_ISREG(seen.st_mode) && !S_ISDIR(seen.st_mode)) return cleared;
    const OwnedFd fd(::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) return cleared;  // flags it may have are met by the removal itself
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) return cleared;
    int flags = 0;
    if (::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0 || !(flags & kRemovalMarks)) return cleared;
    const int unmarked = flags & ~kRemovalMarks;
    if (::ioctl(fd.get(), FS_IOC_SETFLAGS, &unmarked) == 0) cleared.previous = flags;
    else cleared.stillMarked = true;
    return cleared;
}

std::optional<int> clearImmutableFlagAt(int folderFd, const QByteArray& name, int mask) {
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::nullopt;
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<int> previous;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & mask)) {
        const int cleared = flags & ~mask;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &cleared) == 0) previous = flags;
    }
    ::close(fd);
    return previous;
}

void restoreFlagsAt(int folderFd, const QByteArray& name, int flags) {
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
}

}  // namespace platform
