// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ContentReader.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::files {

ContentReader::ContentReader(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes a link at the last component fail the open, and O_NONBLOCK keeps the open
    // of a FIFO from waiting for a writer; the type check below then rejects such files.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    m_fd = ::open(native.constData(), flags | O_NOATIME);
    // O_NOATIME is allowed only on files the caller owns.
    if (m_fd < 0 && errno == EPERM) m_fd = ::open(native.constData(), flags);
    if (m_fd < 0) return;
    struct stat st {};
    // Anything other than a regular file is closed again here, so isOpen() reports false for
    // folders, FIFOs and devices.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

ContentReader::ContentReader(const QByteArray& path, const WalkedPlace& place)
    : m_fd(openWalkedFile(path, place)) {}

ContentReader::~ContentReader() {
    if (m_fd >= 0) ::close(m_fd);
}

// Compares the open descriptor's own identity, so a file renamed or replaced at the path after the
// walk no longer matches. The time is in milliseconds: 12 s and 345678901 ns give 12345.
bool ContentReader::isSameFile(dev_t device, ino_t inode, qint64 length, qint64* modifiedMs) const {
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return false;
    if (st.st_dev != device || st.st_ino != inode || qint64(st.st_size) != length) return false;
    if (modifiedMs) *modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

void ContentReader::adviseSequential() const {
    if (m_fd >= 0) (void)::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

// Only interruptions are retried; any other error returns -1 without any partial count.
qint64 ContentReader::read(char* buffer, qint64 capacity) {
    if (m_fd < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size_t(capacity));
        if (n >= 0) return qint64(n);
        if (errno != EINTR) return -1;
    }
}

// A failure after some bytes have arrived still returns -1, and the bytes already read are
// discarded.
qint64 ContentReader::readFull(char* buffer, qint64 capacity) {
    qint64 filled = 0;
    while (filled < capacity) {
        const qint64 n = read(buffer + filled, capacity - filled);
        if (n < 0) return -1;
        if (n == 0) break;
        filled += n;
    }
    return filled;
}

// pread leaves the descriptor's position alone, so read() calls can be mixed with this one.
qint64 ContentReader::readAt(char* buffer, qint64 capacity, qint64 offset) {
    if (m_fd < 0) return -1;
    for (;;) {
        const ssize_t n = ::pread(m_fd, buffer, size_t(capacity), off_t(offset));
        if (n >= 0) return qint64(n);
        if (errno != EINTR) return -1;
    }
}

namespace {

// Each side is filled with readFull, so short reads cannot misalign the chunks. Unequal counts
// mean unequal lengths, and both reaching 0 together means equal ends; a 2.5 MiB pair compares 1
// MiB, 1 MiB and 0.5 MiB, then stops at 0.
bool readSideBySide(ContentReader& a, ContentReader& b) {
    if (!a.isOpen() || !b.isOpen()) return false;
    a.adviseSequential();
    b.adviseSequential();
    constexpr size_t kChunk = size_t(1) << 20;
    constexpr qint64 chunk = qint64(kChunk);
    std::vector<char> left(kChunk);
    std::vector<char> right(kChunk);
    for (;;) {
        const qint64 na = a.readFull(left.data(), chunk);
        const qint64 nb = b.readFull(right.data(), chunk);
        if (na < 0 || nb < 0 || na != nb) return false;
        if (na == 0) return true;
        if (std::memcmp(left.data(), right.data(), size_t(na)) != 0) return false;
    }
}

}  // namespace

// Both readers close their files when this returns, whatever the answer.
bool holdSameBytes(const QString& first, const QString& second) {
    ContentReader a(first);
    ContentReader b(second);
    return readSideBySide(a, b);
}

// Each path is reopened from its walked place, so a file replaced since the walk fails to open and
// the answer is false.
bool holdSameBytes(const QByteArray& first, const WalkedPlace& firstPlace, const QByteArray& second,
                   const WalkedPlace& secondPlace) {
    ContentReader a(first, firstPlace);
    ContentReader b(second, secondPlace);
    return readSideBySide(a, b);
}

}  // namespace platform::files
