// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/HeldFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/HeadsAhead.h"

namespace platform::files {
namespace {

// A regular file at `path` opened without following a final link or blocking, else -1.
int openUnwalked(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0')) return -1;
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path.constData(), flags | O_NOATIME);
    // O_NOATIME is allowed only on files the caller owns.
    if (fd < 0 && errno == EPERM) fd = ::open(path.constData(), flags);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::shared_ptr<HeldFile> HeldFile::open(const QByteArray& path, const std::optional<WalkedPlace>& place) {
    const int fd = place ? openWalkedFile(path, *place) : openUnwalked(path);
    if (fd < 0) return nullptr;
    return std::shared_ptr<HeldFile>(new HeldFile(fd));
}

HeldFile::~HeldFile() {
    if (m_fd >= 0) ::close(m_fd);
}

QString HeldFile::readablePath() const {
    // The kernel's link for an open descriptor opens the same file again, wherever its name is now.
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

std::optional<QByteArray> HeldFile::head(qint64 bytes) const { return readOpenFileHead(m_fd, bytes); }

std::optional<QDateTime> HeldFile::modified() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(qint64(st.st_mtim.tv_sec));
}

}  // namespace platform::files
