// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's first bytes asked of the disk ahead of their read, so that a walk reading many small
// files keeps several reads in flight instead of waiting for each in turn.

#include <QByteArray>
#include <array>
#include <atomic>
#include <optional>
#include <sys/types.h>

namespace platform::files {

// Why a regular file's head was not read: whether its content is unknown, and why.
enum class HeadFailure {
    notAFile,      // gone, or no regular file now (a link, a FIFO, a device, a file of the kernel's)
    noPermission,  // the user may not read it
    noDescriptor,  // no file descriptor was left, in this process or the system
    readError,     // the disk or its file system failed the open or the read
};
// What a failed open or read's error number says of the file.
HeadFailure headFailureOf(int error);
// Why the entries of the folder at `path` (exact bytes, its last name not followed if a link)
// cannot all be read now: it cannot be opened, or its names can be read but not what they are (no
// search permission); none when they can.
std::optional<HeadFailure> folderOpenFailure(const QByteArray& path);

// At most the first `bytes` bytes of the open file `fd`, read from its start whatever its offset;
// none when reading fails (`failure`, when given, says why).
std::optional<QByteArray> readOpenFileHead(int fd, qint64 bytes, HeadFailure* failure = nullptr);
// At most `bytes` bytes of the open file `fd` from `offset` on (fewer where it ends first), whatever
// its offset; none when reading fails.
std::optional<QByteArray> readOpenFileRange(int fd, qint64 offset, qint64 bytes, HeadFailure* failure = nullptr);

// The file systems a run of opens has found to be no file system of the kernel's (/proc, /sys):
// a walk never crosses into another volume, so its files lie on one or a few file systems, each
// asked about once instead of once a file. Shared by the threads of one walk.
class FileSystemsSeen {
public:
    // Whether the open file `fd`, on the device `device` (its fstat's), lies on a file system of
    // the kernel's.
    bool kernelsOwn(int fd, dev_t device);

private:
    // Devices known to be ordinary, each one more than its number (0: an empty place).
    std::array<std::atomic<unsigned long long>, 4> m_ordinary{};
};

// A regular file opened as the bounded reader opens one (no final link followed, no FIFO or device,
// no file of the kernel's), its first bytes asked of the disk at once; read later, closed when
// dropped.
class HeadAhead {
public:
    // `name` in the open folder `folderFd`, its first `bytes` asked for; nothing when the reader
    // would not read it or could not open it (`failure`, when given, says why).
    static std::optional<HeadAhead> ask(int folderFd, const QByteArray& name, qint64 bytes,
                                        HeadFailure* failure = nullptr);
    // The same file opened only: its bytes are asked later (askFor), on another thread, so that the
    // thread that opens many files never waits while the disk takes each request. `seen`, when
    // given, remembers which file systems were already found not to be the kernel's.
    static std::optional<HeadAhead> open(int folderFd, const QByteArray& name, HeadFailure* failure = nullptr,
                                         FileSystemsSeen* seen = nullptr);

    // A regular file a walk opened as the bounded reader opens one and described (`logicalBytes`
    // long, on `device`), taken over: nothing, the file closed, where it lies on a file system of
    // the kernel's (`failure` then says it is no file to read).
    static std::optional<HeadAhead> adopt(int fd, qint64 logicalBytes, dev_t device, FileSystemsSeen& seen,
                                          HeadFailure* failure = nullptr);

    // Takes the first `bytes` bytes where the page cache holds them all, without waiting for the
    // disk: a warm file costs that one read, and every later read they cover is served from them.
    // True when they are in hand.
    bool takeFromCache(qint64 bytes);
    // Asks the disk for the first `bytes` bytes and returns before they arrive.
    void askFor(qint64 bytes) const;

    HeadAhead(HeadAhead&& other) noexcept
        : m_fd(other.m_fd), m_size(other.m_size), m_inHand(std::move(other.m_inHand)) {
        other.m_fd = -1;
    }
    HeadAhead& operator=(HeadAhead&& other) noexcept;
    HeadAhead(const HeadAhead&) = delete;
    HeadAhead& operator=(const HeadAhead&) = delete;
    ~HeadAhead();

    // At most the first `bytes` bytes of the file (any number of times, each from its start).
    std::optional<QByteArray> read(qint64 bytes, HeadFailure* failure = nullptr) const;
    // At most `bytes` bytes from `offset` on: a page of a store, wherever it lies.
    std::optional<QByteArray> readAt(qint64 offset, qint64 bytes, HeadFailure* failure = nullptr) const;

private:
    HeadAhead(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    int m_fd = -1;
    qint64 m_size = 0;    // its length when opened
    QByteArray m_inHand;  // its first bytes, taken from the page cache
};

}  // namespace platform::files
