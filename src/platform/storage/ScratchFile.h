// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private scratch file for measuring a disk: created exclusively (never through a symbolic
// link, readable by its owner only), read and written past the page cache where the file system
// allows it, and always removed when the object goes away.

#include <QString>
#include <cstddef>
#include <memory>

namespace platform::storage {

// A buffer aligned for direct transfers (to the page size).
class AlignedBuffer {
public:
    explicit AlignedBuffer(std::size_t size);
    ~AlignedBuffer();
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    char* data() { return m_data; }
    std::size_t size() const { return m_size; }
    bool isValid() const { return m_data != nullptr; }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};

// Whether a file system magic number (statfs f_type) names one kept in memory.
bool isMemoryFileSystem(long fileSystemMagic);

class ScratchFile {
public:
    // Creates the file at `path`; nothing when it exists already, is a link, or cannot be made,
    // with the system's error in `error` where one is asked for.
    static std::unique_ptr<ScratchFile> create(const QString& path, int* error = nullptr);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Whether transfers bypass the page cache (direct I/O); false on file systems without it and
    // on file systems kept in memory, where no device lies behind the cache.
    bool bypassesCache() const { return m_direct && !m_inMemory; }
    // Whether the file lives on a file system kept in memory (tmpfs, ramfs): what it measures
    // there is memory, not a disk.
    bool inMemory() const { return m_inMemory; }

    // One transfer at the current position; the count moved, or -1 on an error.
    qint64 write(const char* data, qint64 size);
    qint64 read(char* data, qint64 size);

    // Forces the written data onto the device.
    bool flushToDevice();
    // Back to the start; without direct I/O also drops the file's cached pages so that reading
    // goes to the device as far as the file system allows.
    bool rewind();

    // Closes and removes the file now (the destructor does it otherwise).
    void closeAndRemove();

    const QString& path() const { return m_path; }

private:
    ScratchFile(int fd, QString path, bool direct, bool inMemory)
        : m_fd(fd), m_path(std::move(path)), m_direct(direct), m_inMemory(inMemory) {}
    int m_fd = -1;
    QString m_path;
    bool m_direct = false;
    bool m_inMemory = false;
};

}  // namespace platform::storage
