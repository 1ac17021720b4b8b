#include "platform/files/FolderSweep.h"

#include "platform/files/TrustedPath.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/FileRemoval.h"

namespace platform {
namespace {

struct Walk {
    const FolderSweepRules& rules;
    FolderSweepCounts counts;

    // Whether a link's target is missing: the target is looked up from the link's own folder,
    // following further links. Only a definite "nothing there" counts as broken.
    static bool isBrokenLink(int folderFd, const QByteArray& name) {
        char target[4096];
        const ssize_t length = ::readlinkat(folderFd, name.constData(), target, sizeof target - 1);
        if (length < 0) return false;
        target[length] = '\0';
        struct stat st {};
        if (::fstatat(folderFd, target, &st, 0) == 0) return false;
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
    }

    // Sweeps the open folder `fd` (closed here) whose path is `path`.
    void sweep(int fd, const QString& path) {
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        std::vector<QByteArray> names;
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);  // hidden, "." and ".."
        }
        const int folderFd = ::dirfd(dir);
        struct stat folder {};
        if (::fstat(folderFd, &folder) != 0) {
            ::closedir(dir);
            return;
        }
        for (const QByteArray& name : names) {
            const QString entryPath = path + '/' + QFile::decodeName(name);
            // A name that does not survive the round trip is never acted on through its text.
            if (QFile::encodeName(entryPath) != QFile::encodeName(path) + '/' + name) continue;
            if (rules.consider && !rules.consider(entryPath)) continue;
            struct stat st {};
            if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISLNK(st.st_mode)) {
                if (!isBrokenLink(folderFd, name)) continue;
                if (rules.mayRemove && !rules.mayRemove(entryPath)) continue;
                // Asked again just before the unlink, relative to the same folder: the entry is still
                // the same link, and its target has not appeared since it was judged.
                struct stat again {};
                if (::fstatat(folderFd, name.constData(), &again, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(again.st_mode) ||
                    again.st_ino != st.st_ino || again.st_dev != st.st_dev)
                    continue;
                if (!isBrokenLink(folderFd, name)) continue;
                if (::unlinkat(folderFd, name.constData(), 0) == 0) ++counts.links;
            } else if (S_ISDIR(st.st_mode)) {
                if (isMountRootAt(folderFd, name.constData(), st, folder)) continue;
                const int child = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0) continue;
                struct stat opened {};
                if (::fstat(child, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
                    ::close(child);
                    continue;
                }
                sweep(child, entryPath);
                if (rules.mayRemove && !rules.mayRemove(entryPath)) continue;
                // rmdir removes only an empty folder, so anything that appeared meanwhile keeps it.
                if (::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0) ++counts.folders;
            }
        }
        ::closedir(dir);
    }
};

}  // namespace

FolderSweepCounts sweepEmptyFoldersAndBrokenLinks(const QString& root, const FolderSweepRules& rules) {
    QString parent;
    QByteArray name;
    if (!splitResolvedParent(root, &parent, &name)) return {};
    const int parentFd = openFolderWithoutLinks(parent, true);
    if (parentFd < 0) return {};
    const int rootFd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parentFd);
    if (rootFd < 0) return {};
    struct stat st {};
    if (::fstat(rootFd, &st) != 0) {
        ::close(rootFd);
        return {};
    }
    Walk walk{rules, {}};
    QString rootPath = parent == "/" ? "/" + QFile::decodeName(name) : parent + "/" + QFile::decodeName(name);
    walk.sweep(rootFd, rootPath);
    return walk.counts;
}

}  // namespace platform
