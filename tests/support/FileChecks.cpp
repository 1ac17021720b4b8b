// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testenv {
namespace {

// While either flag is set, unlinking an entry fails with EPERM, so both are cleared before a
// removal is retried.
constexpr int kLockingFlags = FS_IMMUTABLE_FL | FS_APPEND_FL;

// Changes the attribute flags of an open file: `set` turned on, `clear` turned off.
bool changeFlags(int fd, int set, int clear) {
    // The set ioctl is skipped when nothing would change, so an entry that is already unlocked
    // counts as done.
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return false;
    const int wanted = (flags | set) & ~clear;
    return wanted == flags || ::ioctl(fd, FS_IOC_SETFLAGS, &wanted) == 0;
}

// O_NOFOLLOW makes opening a link fail rather than unlock its target. O_NONBLOCK keeps opening a
// FIFO from hanging.
bool unlockAt(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = changeFlags(fd, 0, kLockingFlags);
    ::close(fd);
    return ok;
}

// A mount point below the folder: told by statx, or by another device where statx cannot tell.
bool isMountRoot(int folder, const char* name) {
    // The mount-root attribute is trusted only when the mask says the file system reports it.
    // AT_NO_AUTOMOUNT keeps the check from triggering an automount.
    struct statx sx {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &sx) != 0) return false;
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    struct stat inside {}, here {};
    return ::fstatat(folder, name, &inside, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(folder, &here) == 0 &&
           inside.st_dev != here.st_dev;
}

// The listing runs on a dup, so closedir releases the copy and not the caller's descriptor, which
// is still needed for unlinking. Names are gathered first and removed only after the listing is
// closed.
std::vector<std::string> namesIn(int folder) {
    std::vector<std::string> names;
    const int copy = ::dup(folder);
    if (copy < 0) return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Declared ahead because emptyFolder and removeEntryAt call each other.
void removeEntryAt(int folder, const char* name);

// The owner gets rwx so the folder can be listed and its entries unlinked. Failures are ignored
// because each entry's own removal handles its errors.
void emptyFolder(int folder) {
    (void)changeFlags(folder, 0, kLockingFlags);  // a locked folder keeps its entries
    (void)::fchmod(folder, S_IRWXU);
    for (const std::string& name : namesIn(folder)) removeEntryAt(folder, name.c_str());
}

// A folder is emptied through a descriptor before it is removed. A mount root is left in place
// along with its contents. On EPERM the entry is unlocked and the unlink is retried once; any
// other error leaves the entry where it is.
void removeEntryAt(int folder, const char* name) {
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    const bool isFolder = S_ISDIR(st.st_mode);
    if (isFolder) {
        if (isMountRoot(folder, name)) return;  // another file system's content is not ours
        const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0) {
            emptyFolder(inner);
            ::close(inner);
        }
    }
    const int how = isFolder ? AT_REMOVEDIR : 0;
    if (::unlinkat(folder, name, how) == 0) return;
    if (errno == EPERM && unlockAt(folder, name)) (void)::unlinkat(folder, name, how);
}

}  // namespace

// lstat counts a dangling link as existing.
bool existsAt(const QByteArray& nativePath) {
    struct stat st {};
    return ::lstat(nativePath.constData(), &st) == 0;
}

bool existsAt(const QString& path) { return existsAt(QFile::encodeName(path)); }

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// When the write fails or comes up short, a gtest failure is recorded but the path is still
// returned, so the caller carries on.
QString put(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    if (!written) ADD_FAILURE() << "could not write " << path.toStdString();
    return path;
}

// For example, 8 blocks give 4096. -1 marks a failed lstat, which sets it apart from an empty
// file's 0.
qint64 allocatedBytes(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = changeFlags(fd, on ? FS_IMMUTABLE_FL : 0, on ? 0 : FS_IMMUTABLE_FL);
    ::close(fd);
    return ok;
}

bool isImmutable(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    const bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return ok && (flags & FS_IMMUTABLE_FL);
}

// The path is split at its last slash: "/tmp/x" gives parent "/tmp" and name "x", while "/x" gives
// parent "/". The result says whether the entry is gone afterwards, so a path that never existed
// yields true.
bool removeTree(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int slash = native.lastIndexOf('/');
    if (native.isEmpty() || slash < 0) return false;
    const QByteArray parent = slash == 0 ? QByteArray("/") : native.left(slash);
    const QByteArray name = native.mid(slash + 1);
    const int folder = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return !existsAt(native);
    removeEntryAt(folder, name.constData());
    ::close(folder);
    return !existsAt(native);
}

// EXPECT rather than ASSERT is used because the function returns a value. On failure st stays
// zeroed and the identity is {0,0}.
platform::EntryIdentity identityOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

}  // namespace testenv
