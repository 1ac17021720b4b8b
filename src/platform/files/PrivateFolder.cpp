// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/PrivateFolder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

// The checks run in order and the first failure is the reason; no reason means private. 077 covers
// every group and other bit, so mode 0750 fails and 0700 passes.
std::optional<QString> whyNotPrivateFolder(const QString& path, uid_t user) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(st.st_mode)) return QStringLiteral("a link");
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("not a folder");
    if (st.st_uid != user) return QStringLiteral("owned by another user");
    if ((st.st_mode & 077) != 0) return QStringLiteral("open to other users");
    return std::nullopt;
}

std::optional<QString> privateFolderWithin(const QString& within, const QString& name, QString* why) {
    const uid_t user = ::geteuid();
    // `within` itself is used whenever it already passes, and `name` is never made then.
    if (!whyNotPrivateFolder(within, user)) return within;
    const QString inside = within + u'/' + name;
    // A folder another user made there first stays theirs: it is judged as found, not taken over.
    ::mkdir(QFile::encodeName(inside).constData(), 0700);
    if (const auto reason = whyNotPrivateFolder(inside, user)) {
        if (why) *why = *reason;
        return std::nullopt;
    }
    return inside;
}

}  // namespace platform::files
