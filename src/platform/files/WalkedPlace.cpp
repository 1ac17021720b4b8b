// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/WalkedPlace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// Opens `relative` below `start` with the kernel's own refusal of links, mounts and escapes;
// none when the kernel has no openat2 (or it is filtered) or the way is longer than one path may
// be (PATH_MAX), so the caller descends by itself, one folder at a time.
std::optional<int> openBeneath(int start, const QByteArray& relative) {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, start, relative.constData(), &how, sizeof how);
    if (fd >= 0) return int(fd);
    if (errno == ENOSYS || errno == EPERM || errno == E2BIG || errno == ENAMETOOLONG) return std::nullopt;
    return -errno;
}

ReachFailure failureOfErrno(int error) {
    switch (error) {
        case ELOOP: return ReachFailure::throughLink;
        case EXDEV: return ReachFailure::throughMount;
        case ENOENT: return ReachFailure::missing;
        case ENOTDIR: return ReachFailure::changed;
        default: return ReachFailure::other;
    }
}

}  // namespace

ReachedParent reachWalked(const QByteArray& rootGiven, const QByteArray& path,
                          const std::optional<EntryIdentity>& expected) {
    ReachedParent reached;
    const QByteArray root = lexicallyNormalisedBytes(rootGiven);
    QList<QByteArray> components;
    if (!root.startsWith('/') || !path.startsWith('/') || path.contains('\0') || hasDotComponents(path) ||
        !componentsBelow(path, root, &components) || components.isEmpty()) {
        reached.failure = ReachFailure::invalidPath;
        return reached;
    }
    reached.name = components.takeLast();
    OwnedFd start(::open(root.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!start.isOpen()) {
        reached.failure = errno == ENOENT ? ReachFailure::missing : ReachFailure::other;
        return reached;
    }
    ReachFailure failure = ReachFailure::none;
    if (components.isEmpty()) {
        reached.folder = std::move(start);
    } else {
        const std::optional<int> opened = openBeneath(start.get(), components.join('/'));
        if (!opened) {
            reached.folder = descendWithoutLinksOrMounts(std::move(start), components, false, &failure);
        } else if (*opened >= 0) {
            reached.folder = OwnedFd(*opened);
        } else if (-*opened == ENOTDIR) {
            // Something on the way is no folder: a link (the user's own layout, its own reason) or
            // a file where a folder was (a change). The descent tells them apart.
            reached.folder = descendWithoutLinksOrMounts(std::move(start), components, false, &failure);
            if (failure == ReachFailure::other) failure = ReachFailure::changed;
        } else {
            failure = failureOfErrno(-*opened);
        }
    }
    if (failure == ReachFailure::none && expected) {
        struct stat st {};
        if (::fstatat(reached.folder.get(), reached.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            failure = errno == ENOENT ? ReachFailure::missing : ReachFailure::other;
        } else if (quint64(st.st_dev) != expected->device || quint64(st.st_ino) != expected->inode) {
            failure = ReachFailure::changed;
        } else if (S_ISDIR(st.st_mode)) {
            // The folder itself bound over its own place is a mount now, which the walk never saw.
            struct stat folder {};
            if (::fstat(reached.folder.get(), &folder) != 0 ||
                isMountRootAt(reached.folder.get(), reached.name.constData(), st, folder))
                failure = ReachFailure::changed;
        }
    }
    // The walk neither follows links nor enters mounts: one on the way now is a change since.
    if (expected && (failure == ReachFailure::throughLink || failure == ReachFailure::throughMount))
        failure = ReachFailure::changed;
    if (failure != ReachFailure::none) reached.folder = OwnedFd();
    reached.failure = failure;
    return reached;
}

OwnedFd openWalkedFolder(const QByteArray& root, const QByteArray& path, const EntryIdentity& identity) {
    OwnedFd opened;
    if (lexicallyNormalisedBytes(path) == lexicallyNormalisedBytes(root)) {
        opened.reset(::open(root.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    } else {
        const ReachedParent reached = reachWalked(root, path, identity);
        if (reached.failure != ReachFailure::none) return {};
        opened.reset(::openat(reached.folder.get(), reached.name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    // Another folder at the place now (swapped since it was reached) is not the one walked.
    struct stat st {};
    if (!opened.isOpen() || ::fstat(opened.get(), &st) != 0 || quint64(st.st_ino) != identity.inode ||
        (identity.device != 0 && quint64(st.st_dev) != identity.device))
        return {};
    return opened;
}

std::optional<qint64> walkedFileLengthAt(int folderFd, const QByteArray& name, quint64 inode) {
    struct stat st {};
    if (folderFd < 0 || ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        quint64(st.st_ino) != inode)
        return std::nullopt;
    return qint64(st.st_size);
}

std::optional<EntryNow> walkedEntryNow(const QByteArray& path, const WalkedPlace& place, ReachFailure* failure) {
    ReachFailure ignored = ReachFailure::none;
    ReachFailure& why = failure ? *failure : ignored;
    const ReachedParent reached = reachWalked(path, place);
    why = reached.failure;
    if (why != ReachFailure::none) return std::nullopt;
    struct stat st {};
    if (::fstatat(reached.folder.get(), reached.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        why = errno == ENOENT ? ReachFailure::missing : ReachFailure::other;
        return std::nullopt;
    }
    EntryNow now;
    now.isRegularFile = S_ISREG(st.st_mode);
    now.isDirectory = S_ISDIR(st.st_mode);
    now.allocatedSize = qint64(st.st_blocks) * 512;
    now.logicalSize = qint64(st.st_size);
    now.links = quint64(st.st_nlink);
    now.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
    if (S_ISLNK(st.st_mode)) {
        QByteArray text(PATH_MAX, '\0');
        const ssize_t length = ::readlinkat(reached.folder.get(), reached.name.constData(), text.data(), size_t(text.size()));
        if (length >= 0) now.linkText = text.left(length);
    }
    return now;
}

int openWalkedFile(const QByteArray& path, const WalkedPlace& place, ReachFailure* failure) {
    ReachFailure ignored = ReachFailure::none;
    ReachFailure& why = failure ? *failure : ignored;
    const ReachedParent reached = reachWalked(path, place);
    why = reached.failure;
    if (why != ReachFailure::none) return -1;
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    int fd = ::openat(reached.folder.get(), reached.name.constData(), flags | O_NOATIME);
    // O_NOATIME is allowed only on files the caller owns.
    if (fd < 0 && errno == EPERM) fd = ::openat(reached.folder.get(), reached.name.constData(), flags);
    if (fd < 0) {
        why = errno == ENOENT ? ReachFailure::missing : errno == ELOOP ? ReachFailure::changed : ReachFailure::other;
        return -1;
    }
    struct stat st {};
    // A file bound over the name since the check is not the walked file either.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || quint64(st.st_dev) != place.identity.device ||
        quint64(st.st_ino) != place.identity.inode) {
        ::close(fd);
        why = ReachFailure::changed;
        return -1;
    }
    return fd;
}

}  // namespace platform
