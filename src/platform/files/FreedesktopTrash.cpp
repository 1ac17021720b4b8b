#include "platform/files/FreedesktopTrash.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/FileRemoval.h"
#include "platform/files/PathResolution.h"

namespace platform {
namespace {

// A folder of ours inside a Trash: created 0700 when missing, refused when it is a link or not a folder.
bool ensurePrivateFolder(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0) {
        // Another worker may create it at the same moment; what counts is what is there afterwards.
        if (errno != ENOENT) return false;
        if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) return false;
        if (::lstat(encoded.constData(), &st) != 0) return false;
    }
    return S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode);
}

bool ensureFolderTree(const QString& path) {
    // Parents of the home Trash (the data folder) may be missing on a fresh account.
    QString built;
    for (const QString& component : path.split('/', Qt::SkipEmptyParts)) {
        built += "/" + component;
        struct stat st {};
        if (::stat(QFile::encodeName(built).constData(), &st) == 0) continue;
        if (::mkdir(QFile::encodeName(built).constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

dev_t deviceOf(const QString& path, bool follow) {
    struct stat st {};
    const QByteArray encoded = QFile::encodeName(path);
    if ((follow ? ::stat(encoded.constData(), &st) : ::lstat(encoded.constData(), &st)) != 0) return dev_t(-1);
    return st.st_dev;
}

// The device the home Trash lives (or would live) on: its nearest existing folder.
dev_t homeTrashDevice(const QString& homeTrash) {
    QString probe = homeTrash;
    while (true) {
        const dev_t device = deviceOf(probe, true);
        if (device != dev_t(-1)) return device;
        if (probe == "/" || probe.isEmpty()) return dev_t(-1);
        const qsizetype slash = probe.lastIndexOf('/');
        probe = slash <= 0 ? QStringLiteral("/") : probe.left(slash);
    }
}

// The top folder of the mount that holds `folder` (a resolved path).
QString mountTop(const QString& folder, dev_t device) {
    QString current = folder;
    while (current != "/") {
        const qsizetype slash = current.lastIndexOf('/');
        const QString parent = slash <= 0 ? QStringLiteral("/") : current.left(slash);
        if (deviceOf(parent, true) != device) return current;
        current = parent;
    }
    return current;
}

// The Trash a mount offers the current user, created as the freedesktop rules allow; empty if none.
QString mountTrash(const QString& top) {
    const QString base = top == "/" ? QString() : top;
    const QString uid = QString::number(::getuid());
    struct stat shared {};
    const QString sharedTrash = base + "/.Trash";
    if (::lstat(QFile::encodeName(sharedTrash).constData(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX)) {
        const QString own = sharedTrash + "/" + uid;
        if (ensurePrivateFolder(own)) return own;
    }
    const QString own = base + "/.Trash-" + uid;
    if (ensurePrivateFolder(own)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(own).constData(), &st) == 0 && st.st_uid == ::getuid()) return own;
    }
    return {};
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool isSameOrInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + "/");
}

}  // namespace

QByteArray trashInfoRecord(const QString& originalPath, const QString& deletionDate) {
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(originalPath, "/") + "\nDeletionDate=" +
           deletionDate.toUtf8() + "\n";
}

bool moveToTrash(const QString& path, const QString& homeTrash) {
    QString parent;
    QByteArray name;
    if (!splitResolvedParent(path, &parent, &name)) return false;
    const QString original = (parent == "/" ? QString() : parent) + "/" + QFile::decodeName(name);
    const dev_t device = deviceOf(original, false);
    if (device == dev_t(-1)) return false;

    QString trash;
    QString recordedPath = original;
    if (homeTrashDevice(homeTrash) == device) {
        if (!ensureFolderTree(parentOf(homeTrash))) return false;
        if (!ensurePrivateFolder(homeTrash)) return false;
        trash = resolvedPath(homeTrash);
    } else {
        const QString top = mountTop(parent, device);
        trash = mountTrash(top);
        if (!trash.isEmpty() && top != "/") recordedPath = original.mid(top.size() + 1);
        else if (!trash.isEmpty()) recordedPath = original.mid(1);
    }
    if (trash.isEmpty()) return false;
    if (isSameOrInside(trash, original) || isSameOrInside(original, trash)) return false;
    if (!ensurePrivateFolder(trash + "/files") || !ensurePrivateFolder(trash + "/info")) return false;

    const int parentFd = openFolderWithoutLinks(parent, true);
    const int filesFd = openFolderWithoutLinks(trash + "/files", true);
    const int infoFd = openFolderWithoutLinks(trash + "/info", true);
    bool moved = false;
    if (parentFd >= 0 && filesFd >= 0 && infoFd >= 0) {
        const QByteArray record =
            trashInfoRecord(recordedPath, QDateTime::currentDateTime().toString("yyyy-MM-ddThh:mm:ss"));
        const QString stem = QFile::decodeName(name);
        for (int attempt = 1; attempt <= 1000 && !moved; ++attempt) {
            const QByteArray candidate = QFile::encodeName(attempt == 1 ? stem : stem + "." + QString::number(attempt));
            const QByteArray infoName = candidate + ".trashinfo";
            // Claiming the record first, exclusively, reserves the name against other trashers.
            const int infoFile =
                ::openat(infoFd, infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (infoFile < 0) {
                if (errno == EEXIST) continue;
                break;
            }
            const bool written = ::write(infoFile, record.constData(), size_t(record.size())) == record.size();
            ::close(infoFile);
            struct stat existing {};
            const bool taken = ::fstatat(filesFd, candidate.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
            if (written && !taken &&
                ::renameat2(parentFd, name.constData(), filesFd, candidate.constData(), RENAME_NOREPLACE) == 0) {
                moved = true;
                break;
            }
            ::unlinkat(infoFd, infoName.constData(), 0);
            if (!written || !taken) break;
        }
    }
    for (int fd : {parentFd, filesFd, infoFd}) {
        if (fd >= 0) ::close(fd);
    }
    return moved;
}

int emptyTrash(const QString& trash) {
    const QString real = resolvedPath(trash);
    if (real.isEmpty()) return 0;
    const int filesFd = openFolderWithoutLinks(real + "/files", false);
    if (filesFd < 0) return 0;
    const int infoFd = openFolderWithoutLinks(real + "/info", true);
    std::vector<QByteArray> names;
    if (DIR* dir = ::fdopendir(::dup(filesFd))) {
        while (dirent* entry = ::readdir(dir)) {
            const QByteArray entryName(entry->d_name);
            if (entryName != "." && entryName != "..") names.push_back(entryName);
        }
        ::closedir(dir);
    }
    int failures = 0;
    for (const QByteArray& entryName : names) {
        if (!removeEntryAt(filesFd, entryName)) {
            ++failures;
            continue;
        }
        if (infoFd >= 0) ::unlinkat(infoFd, (entryName + ".trashinfo").constData(), 0);
    }
    ::close(filesFd);
    if (infoFd >= 0) ::close(infoFd);
    return failures;
}

bool removeTrashRecordOf(const QString& filesEntry) {
    QString parent;
    QByteArray name;
    if (!splitResolvedParent(filesEntry, &parent, &name)) return false;
    if (!parent.endsWith("/files")) return false;
    struct stat st {};
    const QByteArray full = QFile::encodeName(parent) + "/" + name;
    if (::lstat(full.constData(), &st) == 0 || errno != ENOENT) return false;
    const int infoFd = openFolderWithoutLinks(parent.chopped(int(qstrlen("/files"))) + "/info", true);
    if (infoFd < 0) return false;
    const bool gone = ::unlinkat(infoFd, (name + ".trashinfo").constData(), 0) == 0 || errno == ENOENT;
    ::close(infoFd);
    return gone;
}

}  // namespace platform
