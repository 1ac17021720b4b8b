// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/OutsideFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "platform/NameText.h"
#include "platform/files/HeadsAhead.h"

namespace platform::files {
namespace {

constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The kernel's own files look regular but are no one's data: some wait for an event when read.
bool onKernelFileSystem(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return true;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == PROC_SUPER_MAGIC || type == SYSFS_MAGIC || type == DEBUGFS_MAGIC || type == TRACEFS_MAGIC;
}

// Whether the open file's file system records no access times at all (mounted noatime).
bool recordsNoAccessTimes(int fd) {
    // statfs reports the mount's flags in f_flags, by the values mount(2) takes.
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && (static_cast<unsigned long>(fs.f_flags) & MS_NOATIME) != 0;
}

// Notes why a file was not read, for a caller that asked.
void noteFailure(HeadFailure* failure, HeadFailure why) {
    if (failure) *failure = why;
}

// A regular file opened at `name` below `folderFd` (AT_FDCWD for a path), else -1 (`failure`, when
// given, says why). Access times are left alone where the file system lets the caller; with
// `AccessTime::kept`, a file whose access time only its owner may leave alone (O_NOATIME is refused
// to others, and so is setting the time back) is not opened at all, since reading it would stamp
// it as read now.
int openRegular(int folderFd, const char* name, struct stat* st, AccessTime accessTime,
                HeadFailure* failure = nullptr, FileSystemsSeen* seen = nullptr) {
    int fd = ::openat(folderFd, name, kOpenFlags | O_NOATIME);
    if (fd < 0 && errno == EPERM) {
        fd = ::openat(folderFd, name, kOpenFlags);
        if (fd >= 0 && accessTime == AccessTime::kept && !recordsNoAccessTimes(fd)) {
            ::close(fd);
            noteFailure(failure, HeadFailure::noPermission);
            return -1;
        }
    }
    if (fd < 0) {
        noteFailure(failure, headFailureOf(errno));
        return -1;
    }
    if (::fstat(fd, st) != 0) {
        noteFailure(failure, headFailureOf(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st->st_mode) || (seen ? seen->kernelsOwn(fd, st->st_dev) : onKernelFileSystem(fd))) {
        noteFailure(failure, HeadFailure::notAFile);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the open file up to `most` bytes; `whole` asks for all of it, so one byte more than
// `most` makes the answer nothing. The buffer grows with what is really there (a file that
// claims a size is not trusted to hold it), never past the limit.
std::optional<QByteArray> readBounded(int fd, const struct stat& st, qint64 most, bool whole,
                                      HeadFailure* failure = nullptr) {
    const qint64 wanted = whole ? most + 1 : most;
    QByteArray bytes;
    bytes.resize(qsizetype(std::clamp<qint64>(qint64(st.st_size) + 1, 1, wanted)));
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= wanted) break;
            bytes.resize(qsizetype(std::min<qint64>(wanted, std::max<qint64>(filled * 2, 4096))));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            noteFailure(failure, headFailureOf(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        filled += got;
    }
    ::close(fd);
    if (whole && filled > most) return std::nullopt;
    bytes.truncate(qsizetype(filled));
    return bytes;
}

std::optional<QByteArray> readAt(int folderFd, const QByteArray& name, qint64 most, bool whole,
                                 AccessTime accessTime = AccessTime::keptWherePossible,
                                 HeadFailure* failure = nullptr) {
    if (name.isEmpty() || name.contains('\0') || most < 0) {
        noteFailure(failure, HeadFailure::notAFile);
        return std::nullopt;
    }
    struct stat st {};
    const int fd = openRegular(folderFd, name.constData(), &st, accessTime, failure);
    if (fd < 0) return std::nullopt;
    return readBounded(fd, st, most, whole, failure);
}

}  // namespace

qint64 outsideFileLimit(OutsideKind kind) {
    switch (kind) {
    // Real entries are a few kilobytes; one with every translation stays well below this.
    case OutsideKind::keyFile: return 1 << 20;  // not a cut: a larger file is not a real entry
    // Application Info.plists run to tens of kilobytes.
    case OutsideKind::propertyList: return 1 << 20;  // not a cut: a larger file is not a real list
    case OutsideKind::addOnMetadata: return 256 << 10;  // not a cut: a larger file is not real metadata
    case OutsideKind::trashRecord: return 64 << 10;  // not a cut: a record holds one path
    // dpkg's status of a full desktop is a few megabytes, its log grows by the month.
    case OutsideKind::packageRecords: return 64 << 20;  // not a cut: dpkg writes nothing larger
    case OutsideKind::font: return 16 << 20;  // not a cut: the icon font is under a megabyte
    // The ledger keeps 100 events and the lists are the user's few choices: tens of kilobytes.
    case OutsideKind::ownSettings: return 4 << 20;  // not a cut: this program never writes more
    // Totals every tenth of a second, some seventy bytes a line: about a day of removing.
    case OutsideKind::removalJournal: return 64 << 20;  // not a cut: its writer stops short of it
    // A whole desktop's font configuration is a few hundred kilobytes over some fifty files.
    case OutsideKind::fontConfiguration: return 4 << 20;  // not a cut: a larger file is not a real one
    // A profile is a few kilobytes; a tool's script sourced from it (nvm's) a few hundred.
    case OutsideKind::sessionSettings: return 1 << 20;  // not a cut: a larger file is not a real profile
    }
    return 0;
}

bool isAbsent(const QString& path) {
    struct stat st {};
    // A folder above it that is a file (ENOTDIR) holds nothing either.
    return ::lstat(names::exactBytes(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::optional<QByteArray> readOutsideFile(const QString& path, OutsideKind kind, FinalLink link) {
    // A path is reached by its exact bytes (names::exactText keeps those of a name that is not UTF-8).
    QByteArray named = names::exactBytes(path);
    if (link == FinalLink::resolved) {
        char real[PATH_MAX];
        if (!::realpath(named.constData(), real)) return std::nullopt;
        named = QByteArray(real);
    }
    return readAt(AT_FDCWD, named, outsideFileLimit(kind), true);
}

std::optional<QByteArray> readOutsideFileAt(int folderFd, const QByteArray& name, OutsideKind kind) {
    if (folderFd < 0) return std::nullopt;
    return readAt(folderFd, name, outsideFileLimit(kind), true);
}

std::optional<QByteArray> readOutsideFileHead(const QString& path, qint64 bytes, AccessTime accessTime) {
    return readAt(AT_FDCWD, names::exactBytes(path), bytes, false, accessTime);
}

std::optional<QByteArray> readOutsideFileHeadAt(int folderFd, const QByteArray& name, qint64 bytes,
                                                HeadFailure* failure) {
    if (folderFd < 0) {
        noteFailure(failure, HeadFailure::notAFile);
        return std::nullopt;
    }
    return readAt(folderFd, name, bytes, false, AccessTime::keptWherePossible, failure);
}

HeadFailure headFailureOf(int error) {
    switch (error) {
    // Gone since it was listed, or no regular file now: a link (never followed), a FIFO or a
    // device with nothing behind it.
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENXIO:
    case ENODEV: return HeadFailure::notAFile;
    case EACCES:
    case EPERM: return HeadFailure::noPermission;
    case EMFILE:
    case ENFILE: return HeadFailure::noDescriptor;
    default: return HeadFailure::readError;
    }
}

std::optional<HeadFailure> folderOpenFailure(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0')) return HeadFailure::notAFile;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return headFailureOf(errno == ENOTDIR ? ENOENT : errno);
    const bool searchable = ::faccessat(fd, ".", X_OK, 0) == 0;
    const int error = errno;
    ::close(fd);
    if (!searchable && (error == EACCES || error == EPERM)) return HeadFailure::noPermission;
    return std::nullopt;
}

std::optional<HeadAhead> HeadAhead::ask(int folderFd, const QByteArray& name, qint64 bytes, HeadFailure* failure) {
    if (bytes < 0) {
        noteFailure(failure, HeadFailure::notAFile);
        return std::nullopt;
    }
    std::optional<HeadAhead> file = open(folderFd, name, failure);
    if (file) file->askFor(bytes);
    return file;
}

bool FileSystemsSeen::kernelsOwn(int fd, dev_t device) {
    const unsigned long long known = static_cast<unsigned long long>(device) + 1;
    for (const std::atomic<unsigned long long>& place : m_ordinary)
        if (place.load(std::memory_order_relaxed) == known) return false;
    if (onKernelFileSystem(fd)) return true;
    // Remembered in the first empty place; once all are taken, further file systems are asked again.
    for (std::atomic<unsigned long long>& place : m_ordinary) {
        unsigned long long empty = 0;
        if (place.compare_exchange_strong(empty, known, std::memory_order_relaxed) || empty == known) break;
    }
    return false;
}

std::optional<HeadAhead> HeadAhead::open(int folderFd, const QByteArray& name, HeadFailure* failure,
                                         FileSystemsSeen* seen) {
    if (folderFd < 0 || name.isEmpty() || name.contains('\0')) {
        noteFailure(failure, HeadFailure::notAFile);
        return std::nullopt;
    }
    struct stat st {};
    const int fd = openRegular(folderFd, name.constData(), &st, AccessTime::keptWherePossible, failure, seen);
    if (fd < 0) return std::nullopt;
    return HeadAhead(fd, qint64(st.st_size));
}

std::optional<HeadAhead> HeadAhead::adopt(int fd, qint64 logicalBytes, dev_t device, FileSystemsSeen& seen,
                                          HeadFailure* failure) {
    if (fd < 0) {
        noteFailure(failure, HeadFailure::notAFile);
        return std::nullopt;
    }
    if (seen.kernelsOwn(fd, device)) {
        ::close(fd);
        noteFailure(failure, HeadFailure::notAFile);
        return std::nullopt;
    }
    return HeadAhead(fd, logicalBytes);
}

bool HeadAhead::takeFromCache(qint64 bytes) {
    const qint64 wanted = std::min(bytes, m_size);
    if (m_fd < 0 || wanted <= 0) return false;
    QByteArray head;
    head.resize(qsizetype(wanted));
    struct iovec into {head.data(), size_t(wanted)};
    // A file system that cannot read so, or a part not cached, gives less: it is read as any other.
    if (::preadv2(m_fd, &into, 1, 0, RWF_NOWAIT) != wanted) return false;
    m_inHand = std::move(head);
    return true;
}

// Starts the read and returns: the disk fetches it while the caller goes on. On a cold disk this
// call itself can wait (the kernel fills its request before returning), which is why a walk
// hands it to a reader of its own.
void HeadAhead::askFor(qint64 bytes) const {
    if (m_fd >= 0 && bytes > 0 && m_inHand.isEmpty()) ::posix_fadvise(m_fd, 0, off_t(bytes), POSIX_FADV_WILLNEED);
}

HeadAhead& HeadAhead::operator=(HeadAhead&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        m_size = other.m_size;
        m_inHand = std::move(other.m_inHand);
        other.m_fd = -1;
    }
    return *this;
}

HeadAhead::~HeadAhead() {
    if (m_fd >= 0) ::close(m_fd);
}

std::optional<QByteArray> readOpenFileHead(int fd, qint64 bytes, HeadFailure* failure) {
    return readOpenFileRange(fd, 0, bytes, failure);
}

std::optional<QByteArray> readOpenFileRange(int fd, qint64 offset, qint64 bytes, HeadFailure* failure) {
    if (fd < 0 || bytes < 0 || offset < 0) {
        noteFailure(failure, HeadFailure::notAFile);
        return std::nullopt;
    }
    QByteArray read;
    read.resize(qsizetype(bytes));
    qint64 filled = 0;
    while (filled < bytes) {
        const ssize_t got = ::pread(fd, read.data() + filled, size_t(bytes - filled), off_t(offset + filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            noteFailure(failure, headFailureOf(errno));
            return std::nullopt;
        }
        if (got == 0) break;
        filled += got;
    }
    read.truncate(qsizetype(filled));
    return read;
}

std::optional<QByteArray> HeadAhead::read(qint64 bytes, HeadFailure* failure) const {
    // What the page cache gave at once serves every read it covers: the file's first bytes as they
    // were when it was opened, all of it where it is no longer.
    if (!m_inHand.isEmpty() && (bytes <= m_inHand.size() || m_inHand.size() >= m_size))
        return bytes < m_inHand.size() ? m_inHand.left(qsizetype(bytes)) : m_inHand;
    return readOpenFileHead(m_fd, bytes, failure);
}

std::optional<QByteArray> HeadAhead::readAt(qint64 offset, qint64 bytes, HeadFailure* failure) const {
    return readOpenFileRange(m_fd, offset, bytes, failure);
}

}  // namespace platform::files
