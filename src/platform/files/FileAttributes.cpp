// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FileAttributes.h"

#include <QFile>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

bool mayTakeOffRemovalMarks() {
    // Asked of the kernel each time: a process may drop its rights (a test's child turning into
    // another user), and the answer costs one system call.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return ::geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_LINUX_IMMUTABLE)].effective & CAP_TO_MASK(CAP_LINUX_IMMUTABLE)) != 0;
}

}  // namespace platform
