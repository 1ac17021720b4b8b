#include "platform/files/FileRemoval.h"

#include <QFile>
#include <QStringList>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/PathResolution.h"

namespace platform {
namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes everything inside the open folder `fd` (which this function closes), staying on `device`.
bool removeContents(int fd, dev_t device) {
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Names are gathered first so removing entries cannot disturb the listing.
    std::vector<QByteArray> names;
    while (dirent* entry = ::readdir(dir)) {
        if (!isDotOrDotDot(entry->d_name)) names.emplace_back(entry->d_name);
    }
    bool ok = true;
    const int folderFd = ::dirfd(dir);
    for (const QByteArray& name : names) {
        struct stat st {};
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (st.st_dev != device) {
                ok = false;  // a mount point inside the tree: never emptied through us
                continue;
            }
            const int child = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                ok = false;
                continue;
            }
            struct stat opened {};
            if (::fstat(child, &opened) != 0 || opened.st_dev != device || opened.st_ino != st.st_ino) {
                ::close(child);
                ok = false;
                continue;
            }
            if (!removeContents(child, device)) ok = false;
            if (::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT) ok = false;
        } else if (::unlinkat(folderFd, name.constData(), 0) != 0 && errno != ENOENT) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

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
    *name = QFile::encodeName(last);
    return true;
}

int openFolderWithoutLinks(const QString& path, bool pathOnly) {
    if (!path.startsWith('/')) return -1;
    const int mode = (pathOnly ? O_PATH : O_RDONLY) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open("/", mode);
    if (fd < 0) return -1;
    for (const QString& component : path.split('/', Qt::SkipEmptyParts)) {
        if (component == "." || component == "..") {
            ::close(fd);
            return -1;
        }
        const int next = ::openat(fd, QFile::encodeName(component).constData(), mode);
        ::close(fd);
        if (next < 0) return -1;
        fd = next;
    }
    return fd;
}

bool removeEntryAt(int folderFd, const QByteArray& name) {
    if (name.isEmpty() || name.contains('/') || isDotOrDotDot(name.constData())) return false;
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(folderFd, name.constData(), 0) == 0;

    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0 || st.st_dev != folder.st_dev) return false;  // a mount point
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
        ::close(fd);
        return false;
    }
    const bool contentsGone = removeContents(fd, st.st_dev);
    const bool removed = ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0;
    return contentsGone && removed;
}

bool removePath(const QString& path) {
    QString parent;
    QByteArray name;
    if (!splitResolvedParent(path, &parent, &name)) return false;
    const int parentFd = openFolderWithoutLinks(parent, true);
    if (parentFd < 0) return false;
    const bool ok = removeEntryAt(parentFd, name);
    ::close(parentFd);
    return ok;
}

void clearImmutableFlag(const QString& path) {
    QString parent;
    QByteArray name;
    if (!splitResolvedParent(path, &parent, &name)) return;
    const int parentFd = openFolderWithoutLinks(parent, true);
    if (parentFd < 0) return;
    struct stat st {};
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd);
        }
    }
    ::close(parentFd);
}

}  // namespace platform
