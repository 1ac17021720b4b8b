// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marks a real file or folder with attribute flags (chattr's immutable, append-only) for the life
// of the object, and takes them off again, so that a scratch folder can be removed. Needs the
// right to mark files (root, as CI runs) and a file system that keeps the flags: `isSet()` says
// whether it took, and a test skips where it did not.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testenv {

class AttributeMark {
public:
    AttributeMark(const QString& path, int flags) : AttributeMark(QFile::encodeName(path), flags) {}
    // The same for a path given by its exact bytes (a name that is not UTF-8 included).
    AttributeMark(const QByteArray& nativePath, int flags) : m_path(nativePath) {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        int current = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &current) == 0) {
            const int marked = current | flags;
            m_set = ::ioctl(fd, FS_IOC_SETFLAGS, &marked) == 0;
            m_previous = current;
        }
        ::close(fd);
    }
    ~AttributeMark() {
        if (!m_set) return;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        ::ioctl(fd, FS_IOC_SETFLAGS, &m_previous);
        ::close(fd);
    }
    AttributeMark(const AttributeMark&) = delete;
    AttributeMark& operator=(const AttributeMark&) = delete;
    bool isSet() const { return m_set; }

private:
    QByteArray m_path;
    int m_previous = 0;
    bool m_set = false;
};

}  // namespace testenv
