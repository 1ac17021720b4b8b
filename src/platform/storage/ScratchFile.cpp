// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/storage/ScratchFile.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform::storage {

AlignedBuffer::AlignedBuffer(std::size_t size) {
    constexpr std::size_t alignment = 4096;
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    void* memory = nullptr;
    if (rounded > 0 && ::posix_memalign(&memory, alignment, rounded) == 0) {
        m_data = static_cast<char*>(memory);
        m_size = size;
    }
}

AlignedBuffer::~AlignedBuffer() { std::free(m_data); }

bool isMemoryFileSystem(long magic) {
    constexpr long tmpfsMagic = 0x01021994;
    constexpr long ramfsMagic = long(0x858458f6);
    return magic == tmpfsMagic || magic == ramfsMagic;
}

std::unique_ptr<ScratchFile> ScratchFile::create(const QString& path, int* error) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = errno;
        return nullptr;
    }
    // Direct I/O is switched on after creation: a file system that refuses it (tmpfs, some
    // network and overlay file systems) still gets a plain file, and the caller is told.
    bool direct = false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0) direct = true;
    // Recent kernels accept direct I/O on tmpfs, where it still only copies memory.
    struct statfs fs {};
    const bool inMemory = ::fstatfs(fd, &fs) == 0 && isMemoryFileSystem(long(fs.f_type));
    return std::unique_ptr<ScratchFile>(new ScratchFile(fd, path, direct, inMemory));
}

ScratchFile::~ScratchFile() { closeAndRemove(); }

qint64 ScratchFile::write(const char* data, qint64 size) {
    if (m_fd < 0) return -1;
    ssize_t n;
    do { n = ::write(m_fd, data, size_t(size)); } while (n < 0 && errno == EINTR);
    return n;
}

qint64 ScratchFile::read(char* data, qint64 size) {
    if (m_fd < 0) return -1;
    ssize_t n;
    do { n = ::read(m_fd, data, size_t(size)); } while (n < 0 && errno == EINTR);
    return n;
}

bool ScratchFile::flushToDevice() { return m_fd >= 0 && ::fsync(m_fd) == 0; }

bool ScratchFile::rewind() {
    if (m_fd < 0) return false;
    if (!m_direct) ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    return ::lseek(m_fd, 0, SEEK_SET) == 0;
}

void ScratchFile::closeAndRemove() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(QFile::encodeName(m_path).constData());
}

}  // namespace platform::storage
