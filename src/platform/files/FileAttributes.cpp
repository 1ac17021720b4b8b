// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FileAttributes.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<unsigned> fileAttributeFlags(const QString& path) { return fileAttributeFlagsAt(QFile::encodeName(path)); }

std::optional<unsigned> fileAttributeFlagsAt(const QByteArray& name) {
    struct stat info {};
    // Only what a removal of files meets and what opens without side effects: a device or a FIFO
    // is never opened to ask.
    if (::lstat(name.constData(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) return std::nullopt;
    // Opened only to ask, never read: its access time stays.
    const int opened = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) return std::nullopt;
    int flags = 0;  // the kernel reads and writes an int, whatever the request's declared type
    const int asked = ::ioctl(opened, FS_IOC_GETFLAGS, &flags);
    ::close(opened);
    if (asked != 0) return std::nullopt;
    return unsigned(flags);
}

bool isImmutable(unsigned flags) { return flags & FS_IMMUTABLE_FL; }
bool isAppendOnly(unsigned flags) { return flags & FS_APPEND_FL; }

}  // namespace platform
