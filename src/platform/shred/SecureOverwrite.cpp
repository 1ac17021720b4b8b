// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shred/SecureOverwrite.h"

#include "platform/files/FileRemoval.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/TrustedPath.h"
#include "platform/files/WaitingFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QList>
#include <QUuid>
#include <sys/sysmacros.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>


namespace platform {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
// A failure with nothing but the system's answer, as a sentence of its own.
QString systemAnswer(int error) { return QStringLiteral("The system answered: %1.").arg(errorText(error)); }

QString reachFailureText(ReachFailure failure) {
    switch (failure) {
        case ReachFailure::throughLink: return QStringLiteral("It is reached through a symbolic link.");
        case ReachFailure::throughMount: return QStringLiteral("It is reached through another mounted file system.");
        case ReachFailure::missing: return QStringLiteral("A folder on its way does not exist.");
        case ReachFailure::invalidPath: return QStringLiteral("It is not a path that can be shredded.");
        default: return QStringLiteral("Its folder could not be opened.");
    }
}

// Whether the entry is the root of a mounted file system (bind mounts included).
bool isMountRoot(int folderFd, const QByteArray& name) {
    struct stat entry {};
    struct stat folder {};
    if (::fstatat(folderFd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(folderFd, &folder) != 0)
        return false;
    return isMountRootAt(folderFd, name.constData(), entry, folder);
}


struct AlignedBuffer {
    explicit AlignedBuffer(std::size_t size) : size(size) {
        void* memory = nullptr;
        if (::posix_memalign(&memory, 4096, size) == 0) data.reset(static_cast<unsigned char*>(memory));
    }
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char, Free> data;
    std::size_t size;
};

bool fillRandom(unsigned char* buffer, std::size_t length) {
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = ::getrandom(buffer + filled, length - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += std::size_t(got);
    }
    return true;
}

bool writeFully(int fd, const unsigned char* data, std::size_t length, off_t offset, int* error) {
    std::size_t written = 0;
    while (written < length) {
        const ssize_t n = ::pwrite(fd, data + written, length - written, offset + off_t(written));
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = EIO;
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

}  // namespace

std::vector<DataRange> allocatedRanges(int fd, qint64 size) {
    std::vector<DataRange> ranges;
    off_t at = 0;
    while (at < size) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // only a hole from here to the end
            // The file system cannot tell holes apart: the whole length counts as written.
            ranges.assign(1, DataRange{0, size});
            return ranges;
        }
        if (data >= size) break;
        off_t hole = ::lseek(fd, data, SEEK_HOLE);
        if (hole < 0 || hole > size) hole = off_t(size);
        ranges.push_back(DataRange{qint64(data), qint64(hole) - qint64(data)});
        at = hole;
    }
    return ranges;
}

namespace {

// Gives back the space a failed pass may have taken in what were holes before it began.
void punchHolesOutside(int fd, const std::vector<DataRange>& kept, qint64 size) {
    qint64 at = 0;
    auto punch = [fd](qint64 from, qint64 to) {
        if (to > from) (void)::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(from), off_t(to - from));
    };
    for (const DataRange& range : kept) {
        punch(at, range.offset);
        at = range.offset + range.length;
    }
    punch(at, size);
}

}  // namespace

bool overwriteOpenFile(int fd, qint64 size, const ShredRequest& request, QString* why) {
    // Only the blocks the file really holds carry its data: holes read as zeros, hold nothing to
    // destroy, and writing them would fill the disk with a file larger than the space it had.
    const std::vector<DataRange> ranges = allocatedRanges(fd, size);
    struct stat before {};
    const bool measured = ::fstat(fd, &before) == 0;
    auto giveBackSpace = [&] {
        struct stat after {};
        if (measured && ::fstat(fd, &after) == 0 && after.st_blocks > before.st_blocks)
            punchHolesOutside(fd, ranges, size);
    };
    qint64 largest = 1;
    for (const DataRange& range : ranges) largest = std::max(largest, range.length);
    const qint64 chunk = std::max<qint64>(4096, (request.chunkBytes + 4095) / 4096 * 4096);
    AlignedBuffer buffer(std::size_t(std::min(chunk, largest)));
    if (!buffer.data) {
        *why = QStringLiteral("Not enough memory for the overwrite buffer.");
        return false;
    }
    for (const OverwritePass& pass : request.passes) {
        if (!pass.random) std::memset(buffer.data.get(), pass.value, buffer.size);
        for (const DataRange& range : ranges) {
            const qint64 end = range.offset + range.length;
            for (qint64 offset = range.offset; offset < end;) {
                const std::size_t length = std::size_t(std::min<qint64>(qint64(buffer.size), end - offset));
                if (pass.random && !fillRandom(buffer.data.get(), length)) {
                    *why = QStringLiteral("The system's secure random source failed; the random pass stopped.");
                    return false;
                }
                int error = 0;
                if (!writeFully(fd, buffer.data.get(), length, off_t(offset), &error)) {
                    giveBackSpace();
                    *why = error == ENOSPC ? QStringLiteral("The disk is full; the overwrite stopped.")
                                           : QStringLiteral("Writing failed: %1").arg(errorText(error));
                    return false;
                }
                offset += qint64(length);
            }
        }
        if (::fdatasync(fd) != 0 && errno != EINVAL) {
            const int error = errno;
            giveBackSpace();
            *why = QStringLiteral("The overwrite could not be forced to the disk: %1").arg(errorText(error));
            return false;
        }
    }
    return true;
}

namespace {

// Why the entry `name` of `folderFd` could not be changed or removed: its own mark where the system
// refused (EPERM) and it carries one, else what the system answered.
QString failureAt(int folderFd, const QByteArray& name, int error) {
    if (error == EPERM) {
        switch (removalMarkAt(folderFd, name)) {
            case files::RemovalMark::immutable:
                return QStringLiteral("It is marked immutable (chattr +i), which keeps it from being changed or removed.");
            case files::RemovalMark::appendOnly:
                return QStringLiteral("It is marked append-only (chattr +a), which keeps it from being overwritten or removed.");
            case files::RemovalMark::none: break;
        }
    }
    return systemAnswer(error);
}

ShredReport report(const QByteArray& path, ShredOutcome outcome, qint64 bytes = 0, const QString& reason = {}) {
    return ShredReport{path, outcome, bytes, reason, {}};
}

// Removes an entry without writing to it: for links, special files and files it must not overwrite.
ShredReport unlinkOnly(int folderFd, const QByteArray& name, const QByteArray& path, ShredOutcome outcome,
                       qint64 bytes, const QString& reason) {
    if (::unlinkat(folderFd, name.constData(), 0) == 0) return report(path, outcome, bytes, reason);
    if (errno == ENOENT) return report(path, ShredOutcome::alreadyGone);
    return report(path, ShredOutcome::failed, 0, failureAt(folderFd, name, errno));
}

// Removes a pipe, socket or device node: it holds no data of its own to overwrite.
ShredReport removeSpecial(int folderFd, const QByteArray& name, const QByteArray& path, const struct stat& seen) {
    return unlinkOnly(folderFd, name, path, ShredOutcome::specialRemoved, qint64(seen.st_blocks) * 512,
                      QStringLiteral("It is a special file (a pipe, socket or device), which holds no data to "
                                     "overwrite; it was removed."));
}

// The bytes a folder's or a link's own blocks take, which go with it.
qint64 ownBlocks(const struct stat& seen) { return qint64(seen.st_blocks) * 512; }

// Removes a name whose file has other names: the data stays with them, untouched.
ShredReport removeOtherName(int folderFd, const QByteArray& name, const QByteArray& path) {
    return unlinkOnly(folderFd, name, path, ShredOutcome::removedWithoutOverwrite, 0,
                      QStringLiteral("It has other names (hard links); this name was removed and the data "
                                     "stays with them."));
}

// A read-only file of the user's own is overwritten all the same, as `shred -f` does: its owner
// may give it write permission. The permission is changed on the very file that was looked at (its
// descriptor, never its name again) and it is opened for writing through that descriptor. Answers
// the mode it had, with `*writable` open, or nothing.
std::optional<mode_t> makeOwnFileWritable(int folderFd, const QByteArray& name, const struct stat& seen, OwnedFd* writable) {
    OwnedFd handle(::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (!handle.isOpen() || ::fstat(handle.get(), &now) != 0) return std::nullopt;
    if (!S_ISREG(now.st_mode) || now.st_dev != seen.st_dev || now.st_ino != seen.st_ino || now.st_uid != ::geteuid())
        return std::nullopt;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle.get());
    const mode_t mode = now.st_mode & 07777;
    if (::chmod(self.constData(), mode | S_IWUSR) != 0) return std::nullopt;
    writable->reset(::open(self.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!writable->isOpen()) {
        (void)::chmod(self.constData(), mode);
        return std::nullopt;
    }
    return mode;
}

ShredReport shredFile(int folderFd, const QByteArray& name, const QByteArray& path, const struct stat& seen,
                      const ShredRequest& request) {
    const qint64 allocated = qint64(seen.st_blocks) * 512;
    // A file with other names is never overwritten, so nothing of it is changed to make it
    // writable either (its mode, its flags): those names keep it as it was.
    if (seen.st_nlink > 1) return removeOtherName(folderFd, name, path);
    OwnedFd fd(::openat(folderFd, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen() && errno == EPERM) {
        (void)clearImmutableFlagAt(folderFd, name, FS_IMMUTABLE_FL | FS_APPEND_FL);
        fd.reset(::openat(folderFd, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }
    std::optional<mode_t> madeWritable;
    if (!fd.isOpen() && errno == EACCES) {
        const int openError = errno;
        madeWritable = makeOwnFileWritable(folderFd, name, seen, &fd);
        if (!fd.isOpen()) errno = openError;
    }
    if (!fd.isOpen()) {
        if (errno == ENOENT) return report(path, ShredOutcome::alreadyGone);
        if (errno == ELOOP)  // became a link since it was looked at
            return unlinkOnly(folderFd, name, path, ShredOutcome::linkRemoved, 0, {});
        return unlinkOnly(folderFd, name, path, ShredOutcome::removedWithoutOverwrite, allocated,
                          QStringLiteral("It could not be opened for writing, so it was removed without overwriting."));
    }
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0) return report(path, ShredOutcome::failed, 0, systemAnswer(errno));
    if (now.st_dev != seen.st_dev || now.st_ino != seen.st_ino)
        return report(path, ShredOutcome::failed, 0, QStringLiteral("It changed while it was being shredded."));
    if (!S_ISREG(now.st_mode)) {
        if (madeWritable) (void)::fchmod(fd.get(), *madeWritable);
        fd.reset();
        return removeSpecial(folderFd, name, path, now);
    }
    // Whatever is not overwritten gets back the mode it had.
    const auto restoreMode = [&] {
        if (madeWritable) (void)::fchmod(fd.get(), *madeWritable);
    };
    if (now.st_nlink > 1) {
        // Overwriting would destroy the data every other name of this file still shows.
        restoreMode();
        fd.reset();
        return removeOtherName(folderFd, name, path);
    }
    const qint64 size = qint64(now.st_size);
    // A random name in the same folder hides the original one before the entry goes.
    const QByteArray hidden = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    if (size > 0) {
        // Told before the first byte changes: a program stopped between here and the unlink leaves
        // the file overwritten, whole or in part, and its record can name it.
        if (request.removed)
            request.removed->overwriting(
                FileOverwrite{path, hidden, quint64(now.st_dev), quint64(now.st_ino), size});
        QString why;
        if (!overwriteOpenFile(fd.get(), size, request, &why)) {
            restoreMode();
            return report(path, ShredOutcome::failed, 0, why);
        }
        // Cut to nothing, so no length of the old contents is left; a file that cannot be cut is
        // reported, not passed off as shredded.
        if (::ftruncate(fd.get(), 0) != 0) {
            const int truncateError = errno;
            restoreMode();
            return report(path, ShredOutcome::failed, 0,
                          QStringLiteral("It was overwritten but could not be emptied: %1").arg(errorText(truncateError)));
        }
    }
    fd.reset();
    const char* gone = name.constData();
    if (::renameat2(folderFd, name.constData(), folderFd, hidden.constData(), RENAME_NOREPLACE) == 0)
        gone = hidden.constData();
    if (::unlinkat(folderFd, gone, 0) != 0)
        return report(path, ShredOutcome::failed, 0,
                      QStringLiteral("It was overwritten but could not be removed: %1").arg(errorText(errno)));
    return report(path, ShredOutcome::overwritten, allocated);
}

// One entry of a folder as the first pass of the walk saw it.
struct Entry {
    QByteArray name;
    struct stat info {};
    bool mountRoot = false;
    int preorder = 0;  // position in the walk's listing, a folder before its contents
    std::vector<Entry> children;
};

// Lists the open folder `folder` (the one `self` describes) and all below it. Going down, a folder
// waits for its sub-folder only with the budget's leave (files::WaitingFolder), so a deep folder
// never takes the descriptors the process needs; one that moved meanwhile is listed no further.
void collect(OwnedFd& folder, const struct stat& self, std::vector<Entry>* into, int* counter) {
    const int listFd = ::dup(folder.get());
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    std::vector<Entry> entries;
    while (dirent* d = ::readdir(dir)) {
        const QByteArray name(d->d_name);
        if (name == "." || name == "..") continue;
        Entry entry;
        entry.name = name;
        if (::fstatat(folder.get(), d->d_name, &entry.info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (Entry& entry : entries) {
        entry.preorder = (*counter)++;
        if (!S_ISDIR(entry.info.st_mode) || !folder.isOpen()) continue;
        entry.mountRoot = isMountRoot(folder.get(), entry.name);
        if (entry.mountRoot) continue;
        OwnedFd sub(::openat(folder.get(), entry.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!sub.isOpen()) continue;
        files::WaitingFolder waiting(folder, self.st_dev, self.st_ino);
        collect(sub, entry.info, &entry.children, counter);
        waiting.takeBack(sub.get());
    }
    *into = std::move(entries);
}

// Whether an outcome took the entry off the disk.
bool wentAway(ShredOutcome outcome) {
    switch (outcome) {
        case ShredOutcome::overwritten:
        case ShredOutcome::linkRemoved:
        case ShredOutcome::folderRemoved:
        case ShredOutcome::removedWithoutOverwrite:
        case ShredOutcome::otherNameRemoved:
        case ShredOutcome::specialRemoved: return true;
        case ShredOutcome::refused:
        case ShredOutcome::failed:
        case ShredOutcome::alreadyGone: return false;
    }
    return false;
}

// One item's shred: its reports so far, each entry told to the removal's record as it goes.
class ItemShred {
public:
    explicit ItemShred(const ShredRequest& request) : request(request) {}

    const ShredRequest& request;
    std::vector<ShredReport> reports;

    void add(ShredReport r) {
        if (request.removed && wentAway(r.outcome)) request.removed->took(r.bytes);
        reports.push_back(std::move(r));
    }
    // A regular file's report, `seen` as it was looked at just before: a name removed unwritten
    // because the file had other names waits for them; once one of them inside this item is the
    // last and is overwritten, the data those names showed is destroyed, and they say so. Both
    // carry the file, so a run of several items settles the names that wait across items alike.
    void addFile(ShredReport r, const struct stat& seen) {
        const ShredFileId file{quint64(seen.st_dev), quint64(seen.st_ino)};
        if (r.outcome == ShredOutcome::removedWithoutOverwrite && seen.st_nlink > 1) {
            r.file = file;
            m_namesAwaitingLast.removedUnwritten(file, reports.size());
        } else if (r.outcome == ShredOutcome::overwritten) {
            r.file = file;
            for (const std::size_t at : m_namesAwaitingLast.overwritten(file)) {
                reports[at].outcome = ShredOutcome::otherNameRemoved;
                reports[at].reason.clear();
            }
        }
        add(std::move(r));
    }
    // A folder emptied by the walk, removed now (`own`: its own blocks).
    void removeFolder(int parentFd, const QByteArray& name, const QByteArray& path, qint64 own) {
        if (::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0)
            add(report(path, ShredOutcome::folderRemoved, own));
        else if (files::walksEnd())
            add(report(path, ShredOutcome::failed, 0,
                       QStringLiteral("The program ended before the folder was shredded whole; the rest stays.")));
        else
            add(report(path, ShredOutcome::failed, 0, QStringLiteral("The folder could not be removed: %1").arg(errorText(errno))));
    }

private:
    // Names removed unwritten, by the file they named: where their reports are.
    NamesAwaitingLast<std::size_t> m_namesAwaitingLast;
};

// Shreds what `entries` lists of the open folder `folder` (the one `self` describes), the last
// listed first, so every folder's contents go before the folder. Going down, the folder waits as
// collect's does; one that moved meanwhile is reached no further, and what it still holds is said.
void process(OwnedFd& folder, const struct stat& self, const QByteArray& folderPath, std::vector<Entry>& entries,
             int total, ItemShred& shred) {
    const ShredRequest& request = shred.request;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // The program is ending: what went is reported, the rest stays.
        if (files::walksEnd()) return;
        Entry& entry = *it;
        const QByteArray path = folderPath + "/" + entry.name;
        if (!folder.isOpen()) {
            shred.add(report(path, ShredOutcome::failed, 0, QStringLiteral("The folder changed while it was being shredded.")));
            continue;
        }
        const int folderFd = folder.get();
        if (request.admit && !request.admit(path)) {
            shred.add(report(path, ShredOutcome::refused, 0, QStringLiteral("It is a protected location.")));
            continue;
        }
        if (entry.mountRoot) {
            shred.add(report(path, ShredOutcome::refused, 0,
                             QStringLiteral("It is a mount point; other file systems are never entered.")));
            continue;
        }
        struct stat now {};
        if (::fstatat(folderFd, entry.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
            shred.add(report(path, ShredOutcome::alreadyGone));
            continue;
        }
        if (S_ISLNK(now.st_mode)) {
            shred.add(unlinkOnly(folderFd, entry.name, path, ShredOutcome::linkRemoved, ownBlocks(now), {}));
        } else if (S_ISDIR(now.st_mode)) {
            OwnedFd sub(::openat(folderFd, entry.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat opened {};
            if (!sub.isOpen() || ::fstat(sub.get(), &opened) != 0 || opened.st_ino != entry.info.st_ino ||
                opened.st_dev != entry.info.st_dev) {
                shred.add(report(path, ShredOutcome::failed, 0, QStringLiteral("The folder changed while it was being shredded.")));
                continue;
            }
            qint64 own = ownBlocks(opened);
            {
                files::WaitingFolder waiting(folder, self.st_dev, self.st_ino);
                process(sub, opened, path, entry.children, total, shred);
                struct stat emptied {};
                if (sub.isOpen() && ::fstat(sub.get(), &emptied) == 0) own = ownBlocks(emptied);
                if (!waiting.takeBack(sub.get())) {
                    shred.add(report(path, ShredOutcome::failed, 0,
                                     QStringLiteral("The folder changed while it was being shredded.")));
                    continue;
                }
            }
            sub.reset();
            shred.removeFolder(folder.get(), entry.name, path, own);
        } else if (S_ISREG(now.st_mode)) {
            if (request.progress)
                request.progress(QString::fromLocal8Bit(entry.name), double(total - 1 - entry.preorder) / total);
            shred.addFile(shredFile(folderFd, entry.name, path, now, request), now);
        } else {
            shred.add(removeSpecial(folderFd, entry.name, path, now));
        }
    }
}

}  // namespace

std::vector<ShredReport> shredItem(const QByteArray& given, const ShredRequest& request) {
    ItemShred shred(request);
    const QByteArray path = given.startsWith('/') ? lexicallyNormalisedBytes(given) : QByteArray();
    if (path.isEmpty() || path == "/") {
        shred.add(report(given, ShredOutcome::refused, 0, QStringLiteral("It is not a path that can be shredded.")));
        return std::move(shred.reports);
    }
    if (request.admit && !request.admit(path)) {
        shred.add(report(path, ShredOutcome::refused, 0, QStringLiteral("It is a protected location.")));
        return std::move(shred.reports);
    }
    ReachedParent reached = reachParent(path, trustedRootFor(path, lexicallyNormalisedBytes(request.trustedRoot)));
    if (!reached.folder.isOpen()) {
        shred.add(report(path, ShredOutcome::refused, 0, reachFailureText(reached.failure)));
        return std::move(shred.reports);
    }
    OwnedFd parent(reached.folder.release());
    const QByteArray name = reached.name;
    struct stat info {};
    if (::fstatat(parent.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        shred.add(report(path, ShredOutcome::alreadyGone));
        return std::move(shred.reports);
    }
    if (S_ISLNK(info.st_mode)) {
        shred.add(unlinkOnly(parent.get(), name, path, ShredOutcome::linkRemoved, ownBlocks(info), {}));
    } else if (S_ISDIR(info.st_mode)) {
        if (isMountRoot(parent.get(), name)) {
            shred.add(report(path, ShredOutcome::refused, 0,
                             QStringLiteral("It is a mount point; other file systems are never entered.")));
            return std::move(shred.reports);
        }
        OwnedFd folder(::openat(parent.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.isOpen()) {
            shred.add(report(path, ShredOutcome::failed, 0, systemAnswer(errno)));
            return std::move(shred.reports);
        }
        std::vector<Entry> entries;
        int counter = 0;
        collect(folder, info, &entries, &counter);
        process(folder, info, path, entries, std::max(counter, 1), shred);
        struct stat emptied {};
        const qint64 own = folder.isOpen() && ::fstat(folder.get(), &emptied) == 0 ? ownBlocks(emptied) : ownBlocks(info);
        folder.reset();
        shred.removeFolder(parent.get(), name, path, own);
    } else if (S_ISREG(info.st_mode)) {
        if (request.progress) request.progress(QString::fromLocal8Bit(name), 0.5);
        shred.addFile(shredFile(parent.get(), name, path, info, request), info);
    } else {
        shred.add(removeSpecial(parent.get(), name, path, info));
    }
    return std::move(shred.reports);
}

}  // namespace platform
