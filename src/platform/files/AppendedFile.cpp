// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/AppendedFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

AppendedFile::AppendedFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), kAppendFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        m_created = true;
    } else if (errno == EEXIST) {
        fd = ::open(native.constData(), kAppendFlags);
    }
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_created = false;
        return;
    }
    m_fd.reset(fd);
}

bool AppendedFile::append(const QByteArray& line) {
    if (!m_fd.isOpen()) return false;
    const QByteArray whole = '\n' + line;
    for (;;) {
        const ssize_t wrote = ::write(m_fd.get(), whole.constData(), size_t(whole.size()));
        if (wrote < 0 && errno == EINTR) continue;
        return wrote == ssize_t(whole.size());
    }
}

qint64 AppendedFile::size() const {
    struct stat st {};
    if (!m_fd.isOpen() || ::fstat(m_fd.get(), &st) != 0) return -1;
    return qint64(st.st_size);
}

bool removeOwnFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return ::unlink(native.constData()) == 0 || errno == ENOENT;
}

}  // namespace platform::files
