// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/TrustedPath.h"

#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

// Only absolute paths are changed. Empty and "." parts are dropped, ".." removes the last kept
// part and does nothing at the top, and the rest is joined behind one "/". For "/a/../../b/." the
// parts become [b], giving "/b"; "/.." and "//" both give "/".
QByteArray lexicallyNormalisedBytes(const QByteArray& path) {
    if (!path.startsWith('/')) return path;
    QList<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << part;
    }
    QByteArray joined = "/";
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += '/';
        joined += parts[i];
    }
    return joined;
}

// Trailing slashes are cut from `home` first. It counts only when absolute, not "/" itself, and
// the path lies strictly below it: home "/home/u/" with path "/home/u/x" gives "/home/u", while
// "/home/u" itself and "/home/u2/x" both give "/".
QByteArray trustedRootFor(const QByteArray& path, const QByteArray& home) {
    QByteArray root = home;
    while (root.size() > 1 && root.endsWith('/')) root.chop(1);
    if (root.size() > 1 && root.startsWith('/') && path.startsWith(root + "/")) return root;
    return "/";
}

// A different device from the folder settles it at once. On the same device, statx's mount-root
// attribute is used when the kernel reports it, else the entry's mount id is compared with the
// folder's own. A failing statx, or neither answer, counts as no mount.
bool isMountRootAt(int folderFd, const char* name, const struct stat& st, const struct stat& folder) {
    if (st.st_dev != folder.st_dev) return true;
    struct statx sx {};
    if (::statx(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_MNT_ID, &sx) == 0) {
        if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        // Kernels without the attribute still tell the mount by its id.
        struct statx parent {};
        if ((sx.stx_mask & STATX_MNT_ID) &&
            ::statx(folderFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &parent) == 0 && (parent.stx_mask & STATX_MNT_ID)) {
            return sx.stx_mnt_id != parent.stx_mnt_id;
        }
    }
    return false;
}

namespace {

// Walks from the root down the given components; each step refuses links (and mounts when asked).
OwnedFd descend(OwnedFd current, const QList<QByteArray>& components, bool refuseMounts, bool lastForListing,
                 ReachFailure* failure) {
    // Each step checks the entry with lstat before opening it, then compares the opened folder's
    // device and inode with that check. The first refusal sets *failure and returns an empty
    // descriptor; success leaves *failure untouched.
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QByteArray& component = components[i];
        struct stat folder {};
        struct stat st {};
        if (::fstat(current.get(), &folder) != 0) {
            *failure = ReachFailure::other;
            return {};
        }
        if (::fstatat(current.get(), component.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            *failure = errno == ENOENT ? ReachFailure::missing : ReachFailure::other;
            return {};
        }
        if (S_ISLNK(st.st_mode)) {
            *failure = ReachFailure::throughLink;
            return {};
        }
        if (!S_ISDIR(st.st_mode)) {
            *failure = ReachFailure::other;
            return {};
        }
        if (refuseMounts && isMountRootAt(current.get(), component.constData(), st, folder)) {
            *failure = ReachFailure::throughMount;
            return {};
        }
        const bool last = i == components.size() - 1;
        // Only the last component may be opened readable; the folders on the way need no more than
        // O_PATH to serve as the base of the next openat.
        const int mode = (last && lastForListing ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        const int next = ::openat(current.get(), component.constData(), mode);
        if (next < 0) {
            *failure = errno == ELOOP || errno == ENOTDIR ? ReachFailure::throughLink : ReachFailure::other;
            return {};
        }
        OwnedFd opened(next);
        struct stat check {};
        // The entry may have been swapped between the look and the open.
        if (::fstat(opened.get(), &check) != 0 || check.st_ino != st.st_ino || check.st_dev != st.st_dev) {
            *failure = ReachFailure::throughLink;
            return {};
        }
        current = std::move(opened);
    }
    return current;
}

OwnedFd openRoot(const QByteArray& root, bool forListing) {
    // No O_NOFOLLOW here, so links in the root's own path are followed; callers read errno right
    // after a failure.
    const int fd = ::open(root.constData(), (forListing ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
    return OwnedFd(fd);
}

}  // namespace

bool hasDotComponents(const QByteArray& path) {
    for (const QByteArray& part : path.split('/')) {
        if (part == "." || part == "..") return true;
    }
    return false;
}

// Parts are appended to `out` without clearing it, and empty parts from repeated slashes are
// skipped. With root "/home/u", path "/home/u" yields no parts, and "/home/uu" returns false
// because the match needs "/home/u/".
bool componentsBelow(const QByteArray& path, const QByteArray& root, QList<QByteArray>* out) {
    QByteArray rest;
    if (root == "/") {
        rest = path.mid(1);
    } else {
        if (path != root && !path.startsWith(root + "/")) return false;
        rest = path.mid(root.size() + 1);
    }
    for (const QByteArray& part : rest.split('/')) {
        if (!part.isEmpty()) *out << part;
    }
    return true;
}

OwnedFd descendWithoutLinksOrMounts(OwnedFd start, const QList<QByteArray>& components, bool lastForListing,
                                     ReachFailure* failure) {
    *failure = ReachFailure::none;
    return descend(std::move(start), components, true, lastForListing, failure);
}

ReachedParent reachParent(const QByteArray& path, const QByteArray& trustedRoot) {
    ReachedParent reached;
    // "/" is refused because it has no parent, and an embedded NUL would cut the name short at the
    // system call.
    if (!path.startsWith('/') || path == "/" || hasDotComponents(path) || path.contains('\0')) {
        reached.failure = ReachFailure::invalidPath;
        return reached;
    }
    const QByteArray root = trustedRootFor(path, trustedRoot);
    QList<QByteArray> components;
    if (!componentsBelow(path, root, &components) || components.isEmpty()) {
        reached.failure = ReachFailure::invalidPath;
        return reached;
    }
    // Path "/home/u/a/b" under root "/home/u" leaves name "b" and walks only into "a", refusing
    // mounts because the root is not "/".
    reached.name = components.takeLast();
    OwnedFd start = openRoot(root, false);
    if (!start.isOpen()) {
        reached.failure = errno == ENOENT ? ReachFailure::missing : ReachFailure::other;
        return reached;
    }
    ReachFailure failure = ReachFailure::none;
    reached.folder = components.isEmpty() ? std::move(start)
                                          : descend(std::move(start), components, root != "/", false, &failure);
    reached.failure = failure;
    return reached;
}

// Unlike reachParent, the path may be "/" or the root itself; the root is then returned as opened,
// readable only when `forListing`, which otherwise applies to the last component alone.
OwnedFd reachFolder(const QByteArray& path, const QByteArray& trustedRoot, bool forListing, ReachFailure* failure) {
    ReachFailure ignored = ReachFailure::none;
    ReachFailure& why = failure ? *failure : ignored;
    why = ReachFailure::none;
    if (!path.startsWith('/') || hasDotComponents(path) || path.contains('\0')) {
        why = ReachFailure::invalidPath;
        return {};
    }
    const QByteArray root = trustedRootFor(path, trustedRoot);
    QList<QByteArray> components;
    if (!componentsBelow(path, root, &components)) {
        why = ReachFailure::invalidPath;
        return {};
    }
    OwnedFd start = openRoot(root, forListing && components.isEmpty());
    if (!start.isOpen()) {
        why = errno == ENOENT ? ReachFailure::missing : ReachFailure::other;
        return {};
    }
    if (components.isEmpty()) return start;
    return descend(std::move(start), components, root != "/", forListing, &why);
}

}  // namespace platform
