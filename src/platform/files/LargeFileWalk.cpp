#include "platform/files/LargeFileWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <set>

#include "platform/files/DirectoryWalker.h"
#include "platform/files/TrustedPath.h"

namespace platform::files {

namespace {

struct Walk {
    qint64 minBytes = 0;
    qint64 budget = 0;
    std::set<std::pair<quint64, quint64>> seen;
    LargeFileWalkResult result;

    bool spent() {
        if (result.entriesSeen < budget) return false;
        result.stoppedAtBudget = true;
        return true;
    }

    // Lists the folder open at `fd`, takes its large files and walks its sub-folders one after
    // another, each opened relative to it; `fd` is closed when done.
    void folder(int fd, const QByteArray& path) {
        struct stat self {};
        if (::fstat(fd, &self) != 0) {
            ::close(fd);
            return;
        }
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            ++result.foldersUnreadable;
            return;
        }
        std::vector<QByteArray> subfolders;
        while (dirent* d = ::readdir(dir)) {
            const QByteArray name(d->d_name);
            if (name == "." || name == "..") continue;
            if (spent()) break;
            ++result.entriesSeen;
            struct stat st {};
            if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            const QByteArray childPath = (path == "/" ? QByteArray() : path) + '/' + name;
            if (S_ISDIR(st.st_mode)) {
                if (isMountRootAt(::dirfd(dir), d->d_name, st, self)) {
                    ++result.mountsSkipped;
                    continue;
                }
                subfolders.push_back(name);
                continue;
            }
            if (!S_ISREG(st.st_mode)) continue;
            const qint64 allocated = qint64(st.st_blocks) * 512;
            if (allocated < minBytes) continue;
            if (!seen.insert({quint64(st.st_dev), quint64(st.st_ino)}).second) continue;
            LargeFileHit hit;
            hit.nativePath = childPath;
            hit.path = QFile::decodeName(childPath);
            hit.allocatedSize = allocated;
            hit.logicalSize = qint64(st.st_size);
            hit.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
            result.files.push_back(std::move(hit));
        }
        std::sort(subfolders.begin(), subfolders.end());
        const int listFd = ::dirfd(dir);
        for (const QByteArray& name : subfolders) {
            if (result.stoppedAtBudget) break;
            const QByteArray childPath = (path == "/" ? QByteArray() : path) + '/' + name;
            if (isVirtualSystemFolder(QFile::decodeName(childPath))) continue;
            const int sub = ::openat(listFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                ++result.foldersUnreadable;
                continue;
            }
            folder(sub, childPath);
        }
        ::closedir(dir);
    }
};

}  // namespace

LargeFileWalkResult findLargeFiles(const QByteArray& root, qint64 minAllocatedBytes, qint64 entryBudget,
                                   std::vector<std::pair<quint64, quint64>>* seen) {
    Walk walk;
    walk.minBytes = minAllocatedBytes;
    walk.budget = entryBudget;
    if (seen) walk.seen.insert(seen->begin(), seen->end());
    const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return walk.result;
    walk.result.rootReadable = true;
    walk.folder(fd, root);
    if (seen) seen->assign(walk.seen.begin(), walk.seen.end());
    return walk.result;
}

}  // namespace platform::files
