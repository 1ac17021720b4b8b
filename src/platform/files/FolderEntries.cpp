// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NameText.h"
#include "platform/files/FileRemoval.h"

namespace platform {
namespace {

// What failed and what the system answered, as a clause that follows the entry's name: "it cannot
// be rewritten: Permission denied".
QString describe(const QString& what, int code) { return what + ": " + QString::fromLocal8Bit(std::strerror(code)); }

// Opens the folder holding `path` without following links; -1 with *error set on failure.
int openParent(const QString& path, QByteArray* name, QString* error) {
    // splitResolvedParent resolves links in the parent's path but keeps the last component as
    // given, so a link named by `path` is handled as the link itself and never as its target.
    QString parent;
    if (!splitResolvedParent(path, &parent, name)) {
        if (error) *error = QStringLiteral("its folder cannot be found");
        return -1;
    }
    // The folder is opened with O_PATH, which is enough for the *at calls made through it but not
    // for listing; each caller closes the descriptor.
    const int fd = openFolderWithoutLinks(parent, true);
    // errno is read straight after the failed open, before anything else can change it.
    if (fd < 0 && error) *error = describe("its folder " + parent + " cannot be opened", errno);
    return fd;
}

// write may take only part of the buffer, so the loop goes on from where it stopped; a call cut
// short by a signal (EINTR) is retried, and any other error returns false with errno as the system
// left it. Empty contents write nothing and succeed.
bool writeAll(int fd, const QByteArray& contents) {
    qsizetype written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.constData() + written, size_t(contents.size() - written));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += n;
    }
    return true;
}

}  // namespace

bool renameInFolder(const QString& path, const QString& newName, QString* error) {
    QByteArray name;
    const int fd = openParent(path, &name, error);
    if (fd < 0) return false;
    const QByteArray target = names::exactBytes(newName);
    // A name holding '/' would point into another folder, so it is refused before renameat2 runs.
    // RENAME_NOREPLACE makes the kernel fail with EEXIST rather than replace an existing entry.
    const bool ok = !target.contains('/') &&
                    ::renameat2(fd, name.constData(), fd, target.constData(), RENAME_NOREPLACE) == 0;
    // errno is saved before close can change it; when the name held '/', no rename ran, so EINVAL
    // is reported in its place.
    const int code = errno;
    ::close(fd);
    if (!ok && error) {
        *error = code == EEXIST ? "\"" + newName + "\" already exists in its folder"
                                : describe(QStringLiteral("it cannot be renamed"), target.contains('/') ? EINVAL : code);
    }
    return ok;
}

bool createFileExclusively(const QString& path, const QByteArray& contents, QString* error) {
    QByteArray name;
    const int dirFd = openParent(path, &name, error);
    if (dirFd < 0) return false;
    // O_CREAT with O_EXCL fails with EEXIST whenever any entry is already there, a dangling link
    // included; O_NOFOLLOW keeps a link from being followed. The umask narrows 0644.
    const int fd = ::openat(dirFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const int code = errno;
    if (fd < 0) {
        ::close(dirFd);
        if (error) *error = code == EEXIST ? QStringLiteral("a file of its name already exists") : describe(QStringLiteral("it cannot be created"), code);
        return false;
    }
    const bool ok = writeAll(fd, contents);
    // The write error is saved before close can overwrite errno.
    const int writeError = errno;
    ::close(fd);
    if (!ok) {
        ::unlinkat(dirFd, name.constData(), 0);
        if (error) *error = describe(QStringLiteral("it cannot be written"), writeError);
    }
    ::close(dirFd);
    return ok;
}

namespace {

// The open parent folder of the regular file `path` (never a link), its name in `name` and its
// status in `st`; -1 (with the error) when it is not a regular file.
int openParentOfRegularFile(const QString& path, QByteArray* name, struct stat* st, QString* error) {
    const int dirFd = openParent(path, name, error);
    if (dirFd < 0) return -1;
    // AT_SYMLINK_NOFOLLOW reports a link as a link, so a missing entry, a link, a folder or any
    // other kind all get the same refusal.
    if (::fstatat(dirFd, name->constData(), st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st->st_mode)) {
        ::close(dirFd);
        if (error) *error = QStringLiteral("it is not a regular file");
        return -1;
    }
    return dirFd;
}

}  // namespace

bool replaceFileContents(const QString& path, const QByteArray& contents, QString* error) {
    QByteArray name;
    struct stat st {};
    const int dirFd = openParentOfRegularFile(path, &name, &st, error);
    if (dirFd < 0) return false;
    // The new copy is written in the same folder under a hidden name: a dot, the name and a fixed
    // suffix. Being on the same file system, it can be renamed over the original.
    const QByteArray temporary = "." + name + ".harborstead-new";
    ::unlinkat(dirFd, temporary.constData(), 0);
    const int fd = ::openat(dirFd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            st.st_mode & 07777);
    bool ok = fd >= 0 && writeAll(fd, contents);
    // The error of the call that failed: the new copy's creation, its writing or its renaming.
    int code = errno;
    if (fd >= 0) ::close(fd);
    if (ok) {
        // rename swaps the name over in one step, so a reader sees either the old contents or the
        // new ones. Other hard links to the old file keep the old contents.
        ok = ::renameat(dirFd, temporary.constData(), dirFd, name.constData()) == 0;
        code = errno;
    }
    if (!ok) {
        ::unlinkat(dirFd, temporary.constData(), 0);
        if (error) *error = describe(QStringLiteral("it cannot be rewritten"), code);
    }
    ::close(dirFd);
    return ok;
}

bool removeRegularFile(const QString& path, QString* error) {
    QByteArray name;
    struct stat st {};
    const int dirFd = openParentOfRegularFile(path, &name, &st, error);
    if (dirFd < 0) return false;
    // Flags 0 make unlinkat refuse a folder, in keeping with the regular-file check above.
    const bool ok = ::unlinkat(dirFd, name.constData(), 0) == 0;
    const int code = errno;
    ::close(dirFd);
    if (!ok && error) *error = describe(QStringLiteral("it cannot be removed"), code);
    return ok;
}

bool makeFolders(const QString& path, QString* error) {
    // cleanPath drops "." parts and doubled or trailing slashes, and it folds ".." where it can:
    // "/a/./b/" becomes "/a/b".
    const QByteArray bytes = names::exactBytes(QDir::cleanPath(path));
    if (!bytes.startsWith('/')) {
        if (error) *error = QStringLiteral("it is not an absolute path");
        return false;
    }
    // Each prefix that ends before a '/' is made in turn, and the pass with end -1 takes the whole
    // path. For example, "/a/b" makes "/a" and then "/a/b".
    for (qsizetype end = bytes.indexOf('/', 1); ; end = bytes.indexOf('/', end + 1)) {
        const QByteArray prefix = end < 0 ? bytes : bytes.left(end);
        struct stat st {};
        if (::mkdir(prefix.constData(), 0777) != 0) {
            const int code = errno;
            if (code != EEXIST) {
                if (error) *error = describe(QStringLiteral("it cannot be created"), code);
                return false;
            }
            // On EEXIST, stat follows links, so an existing link to a folder counts as a folder;
            // anything else stops the walk.
            if (::stat(prefix.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                if (error) *error = prefix == bytes ? QStringLiteral("it is a file, not a folder")
                                                    : describe(QStringLiteral("it cannot be created"), ENOTDIR);
                return false;
            }
        }
        if (end < 0) return true;
    }
}

}  // namespace platform
