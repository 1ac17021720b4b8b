// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's first bytes asked of the disk ahead of their read, so that a walk reading many small
// files keeps several reads in flight instead of waiting for each in turn.

#include <QByteArray>
#include <optional>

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
    // thread that opens many files never waits while the disk takes each request.
    static std::optional<HeadAhead> open(int folderFd, const QByteArray& name, HeadFailure* failure = nullptr);

    // Asks the disk for the first `bytes` bytes and returns before they arrive.
    void askFor(qint64 bytes) const;

    HeadAhead(HeadAhead&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    HeadAhead& operator=(HeadAhead&& other) noexcept;
    HeadAhead(const HeadAhead&) = delete;
    HeadAhead& operator=(const HeadAhead&) = delete;
    ~HeadAhead();

    // At most the first `bytes` bytes of the file (any number of times, each from its start).
    std::optional<QByteArray> read(qint64 bytes, HeadFailure* failure = nullptr) const;
    // At most `bytes` bytes from `offset` on: a page of a store, wherever it lies.
    std::optional<QByteArray> readAt(qint64 offset, qint64 bytes, HeadFailure* failure = nullptr) const;

private:
    explicit HeadAhead(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace platform::files
