// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/EntryFacts.h"

#include <QFile>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "platform/NameText.h"

namespace platform::files {

std::optional<EntryInfo> entryInfo(const QString& path) { return entryInfo(names::exactBytes(path)); }

std::optional<EntryInfo> entryInfo(const QByteArray& nativePath) {
    struct stat st {};
    if (nativePath.isEmpty() || ::lstat(nativePath.constData(), &st) != 0) return std::nullopt;
    EntryInfo info;
    if (S_ISDIR(st.st_mode)) info.kind = EntryKind::Directory;
    else if (S_ISREG(st.st_mode)) info.kind = EntryKind::RegularFile;
    else if (S_ISLNK(st.st_mode)) info.kind = EntryKind::SymbolicLink;
    info.allocatedSize = qint64(st.st_blocks) * 512;
    info.logicalSize = qint64(st.st_size);
    info.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.linkCount = st.st_nlink;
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
