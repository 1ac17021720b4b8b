// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/RemovalPermission.h"

#include "platform/files/FileAttributes.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

RemovalPermission refusalOf(int error) {
    return error == EROFS ? RemovalPermission::readOnlyFileSystem : RemovalPermission::folderNotWritable;
}

}  // namespace

RemovalPermission removalPermissionByAttributes(std::optional<unsigned> entryFlags, std::optional<unsigned> folderFlags) {
    // Unlinking or renaming the entry changes the folder; either one marked keeps it, for root too.
    if (folderFlags && isImmutable(*folderFlags)) return RemovalPermission::folderImmutable;
    if (folderFlags && isAppendOnly(*folderFlags)) return RemovalPermission::folderAppendOnly;
    if (entryFlags && isImmutable(*entryFlags)) return RemovalPermission::entryImmutable;
    if (entryFlags && isAppendOnly(*entryFlags)) return RemovalPermission::entryAppendOnly;
    return RemovalPermission::allowed;
}

RemovalPermission removalPermission(const QString& path) {
    return removalPermissionAt(QFile::encodeName(QDir::cleanPath(path)));
}

RemovalPermission removalPermissionAt(const QByteArray& nativePath) {
    QByteArray entry = nativePath;
    while (entry.size() > 1 && entry.endsWith('/')) entry.chop(1);
    const qsizetype slash = entry.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : entry.left(slash);
    // The attributes first: an immutable folder also refuses writing, and would be called merely
    // not writable.
    if (const RemovalPermission marked =
            removalPermissionByAttributes(fileAttributeFlagsAt(entry), fileAttributeFlagsAt(folder));
        marked != RemovalPermission::allowed)
        return marked;
    // Removing or renaming an entry (into the Trash as well) changes the folder that holds it.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) return refusalOf(errno);
    struct stat folderInfo {}, entryInfo {};
    if (::stat(folder.constData(), &folderInfo) != 0 || ::lstat(entry.constData(), &entryInfo) != 0)
        return RemovalPermission::allowed;  // nothing there: nothing kept either
    const uid_t me = ::geteuid();
    if ((folderInfo.st_mode & S_ISVTX) && me != 0 && entryInfo.st_uid != me && folderInfo.st_uid != me)
        return RemovalPermission::keptForItsOwner;
    if (S_ISDIR(entryInfo.st_mode) && ::faccessat(AT_FDCWD, entry.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno == EROFS ? RemovalPermission::readOnlyFileSystem : RemovalPermission::contentsNotWritable;
    return RemovalPermission::allowed;
}

}  // namespace platform
