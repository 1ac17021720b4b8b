// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/EntryFacts.h"

#include <QFile>
#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/NameText.h"

namespace platform::files {

std::optional<EntryInfo> entryInfo(const QString& path) { return entryInfo(names::exactBytes(path)); }

std::optional<EntryInfo> entryInfo(const QByteArray& nativePath) {
    // One statx: the fields the entry is described by, and its removal mark with them.
    constexpr unsigned kFields = STATX_TYPE | STATX_BLOCKS | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_NLINK;
    struct statx sx {};
    if (nativePath.isEmpty() ||
        ::statx(AT_FDCWD, nativePath.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kFields, &sx) != 0)
        return std::nullopt;
    EntryInfo info;
    switch (sx.stx_mode & S_IFMT) {
        case S_IFDIR: info.kind = EntryKind::Directory; break;
        case S_IFREG: info.kind = EntryKind::RegularFile; break;
        case S_IFLNK: info.kind = EntryKind::SymbolicLink; break;
        default: break;
    }
    info.allocatedSize = qint64(sx.stx_blocks) * 512;
    info.logicalSize = qint64(sx.stx_size);
    // An instant as the kernel gives it: no local time is worked out (and no zone file read) until a
    // row shows it.
    info.modified = QDateTime::fromMSecsSinceEpoch(qint64(sx.stx_mtime.tv_sec) * 1000 + sx.stx_mtime.tv_nsec / 1000000, Qt::UTC);
    info.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    info.inode = ino_t(sx.stx_ino);
    info.linkCount = nlink_t(sx.stx_nlink);
    info.mark = removalMarkOf(sx.stx_attributes_mask, sx.stx_attributes);
    return info;
}

bool isHiddenName(const QString& name) { return name.startsWith(QLatin1Char('.')); }

bool hasBundleName(const char* name, size_t length) {
    // ".app" is ASCII, so its bytes end the name in any encoding; more than four bytes means at
    // least one character before it.
    return length > 4 && ::strncasecmp(name + length - 4, ".app", 4) == 0;
}

bool isApplicationBundle(const QByteArray& folderPath) {
    QByteArray path = folderPath;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    if (!hasBundleName(name.constData(), size_t(name.size()))) return false;
    // Neither the folder nor its Contents may be a link: the layout is the folder's own.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (::lstat((path + "/Contents").constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return ::lstat((path + "/Contents/Info.plist").constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isVirtualSystemFolder(const QString& path) {
    QByteArray p = QFile::encodeName(path);
    while (p.size() > 1 && p.endsWith('/')) p.chop(1);
    return p == "/proc" || p == "/sys" || p == "/dev";
}

}  // namespace platform::files
