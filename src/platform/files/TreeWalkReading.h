// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few pieces both tree walks (the parallel one and the ordered one) read folders with: batches
// of names by getdents64, the statx fields and flags, and the mount-root test. Only the walk's own
// sources include it.

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/files/EntryFacts.h"

namespace platform::files::walking {

// Only what the sizes, the lengths, the kinds, the dates and the hard-link test use.
constexpr unsigned kStatxFields = STATX_TYPE | STATX_BLOCKS | STATX_NLINK | STATX_INO | STATX_MTIME | STATX_SIZE;
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
constexpr size_t kDirentBatch = 256 * 1024;  // bytes of folder entries read per system call
// More than the largest entry a batch can hold (a 255-byte name): a batch shorter than the buffer
// by this much ended because the folder did, where the file system fills every batch it can.
constexpr size_t kLargestDirent = 512;
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Whether the file system fills each batch of folder entries until the buffer or the folder ends
// (the local ones do; network and FUSE ones may hand a folder over in several short batches).
inline bool fillsEveryBatch(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case TMPFS_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case XFS_SUPER_MAGIC: return true;
        default: return false;
    }
}


inline EntryKind kindOf(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFDIR: return EntryKind::Directory;
        case S_IFREG: return EntryKind::RegularFile;
        case S_IFLNK: return EntryKind::SymbolicLink;
        default: return EntryKind::Other;
    }
}

inline RemovalMark removalMarkOf(const struct statx& sx) {
    return platform::files::removalMarkOf(sx.stx_attributes_mask, sx.stx_attributes);
}

inline qint64 millis(const struct statx_timestamp& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

inline bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether a described folder is the root of another volume: the kernel says so where it can
// (bind mounts of the same file system included), else its device differs from its parent's.
inline bool isMountRoot(const struct statx& sx, dev_t parentDevice) {
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return makedev(sx.stx_dev_major, sx.stx_dev_minor) != parentDevice;
}

// Reads the names of an open folder in large batches; calls `each(name, d_type)` for every entry
// but "." and "..". False when the folder could not be read to its end. Where the file system
// fills every batch (`fillsBatches`), a short batch is the last one, and the call that would only
// say so is saved.
template <typename Each>
bool readNames(int fd, bool fillsBatches, Each&& each) {
    // One batch buffer per thread for all its walks: made once and never cleared, since the
    // kernel writes what it returns (a fresh, zeroed buffer per walk costs page faults).
    thread_local const std::unique_ptr<char[]> batch(new char[kDirentBatch]);
    char* const buffer = batch.get();
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer, kDirentBatch);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += d->d_reclen;
            if (!isDotOrDotDot(d->d_name)) each(d->d_name, d->d_type);
        }
        if (fillsBatches && size_t(n) + kLargestDirent <= kDirentBatch) return true;
    }
}

}  // namespace platform::files::walking
