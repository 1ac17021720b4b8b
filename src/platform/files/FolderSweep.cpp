// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FolderSweep.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"

namespace platform {
namespace {

using files::WalkedFolder;

// Whether a link's target is missing: the target is looked up from the link's own folder,
// following further links. Only a definite "nothing there" counts as broken.
bool isBrokenLink(int folderFd, const char* name) {
    char target[4096];
    const ssize_t length = ::readlinkat(folderFd, name, target, sizeof target - 1);
    if (length < 0) return false;
    target[length] = '\0';
    struct stat st {};
    if (::fstatat(folderFd, target, &st, 0) == 0) return false;
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
}

// Opens the sub-folder `name` of an open folder, never through a link and never into the root of
// another volume (one may have been mounted there since the walk).
int openSubfolder(int parentFd, const char* name) {
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &sx) != 0 ||
        ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The path of the entry being judged, as the caller knows it (below the folder it chose): its
// text, which the rules judge, and its exact bytes, which name it (a name that is not UTF-8 is
// carried whole). One of each serves the whole descent, grown by a name on the way down and cut
// back on the way up, so a tree of any depth costs its deepest path once, not a path per level.
struct PathBuffer {
    struct Mark {
        qsizetype text = 0;
        qsizetype bytes = 0;
    };
    QString text;
    QByteArray bytes;

    Mark mark() const { return {text.size(), bytes.size()}; }
    void push(const std::string& name) {
        const QByteArray nameBytes = QByteArray::fromStdString(name);
        text += QLatin1Char('/');
        text += QFile::decodeName(nameBytes);
        bytes += '/';
        bytes += nameBytes;
    }
    void cut(const Mark& mark) {
        text.truncate(mark.text);
        bytes.truncate(mark.bytes);
    }
};

// The folders the sweep holds open at once at most: the deepest ones. A folder further up whose
// descriptor was let go is opened again through ".." of its sub-folder when the sweep climbs back,
// and taken only if it is still the folder it was (device and inode).
constexpr size_t kOpenFolders = 256;

struct Sweep {
    const FolderSweepRules& rules;
    FolderSweepCounts counts;
    PathBuffer path;

    void note(bool folder, const struct stat& st) {
        ++(folder ? counts.folders : counts.links);
        const qint64 bytes = qint64(st.st_blocks) * 512;
        counts.freedBytes += bytes;
        if (!rules.listOnly && rules.progress) rules.progress->item()->took(bytes);
        counts.entries << SweptEntry{path.text, folder, path.bytes};
    }

    bool considers(const std::string& name) const {
        return !rules.consider || rules.consider(QFile::decodeName(QByteArray::fromStdString(name)));
    }
    bool mayRemove() const {
        if (rules.wasListed && !rules.wasListed(path.bytes)) return false;
        return !rules.mayRemove || rules.mayRemove(path.text);
    }

    // Removes (or, listing only, counts) the broken links of the folder at `path`; how many went.
    int removeBrokenLinks(const WalkedFolder& folder, int fd) {
        int gone = 0;
        for (const files::WalkedFile& file : folder.files) {
            if (file.kind != files::EntryKind::SymbolicLink) continue;
            const PathBuffer::Mark folderMark = path.mark();
            if (!considers(file.name)) continue;
            path.push(file.name);
            if (removeBrokenLink(fd, file.name.c_str())) ++gone;
            path.cut(folderMark);
        }
        return gone;
    }

    // The link `name` of the open folder, at `path`: removed (or counted) when it is broken.
    bool removeBrokenLink(int fd, const char* name) {
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return false;
        if (!isBrokenLink(fd, name)) return false;
        if (!mayRemove()) return false;
        // Asked again just before the unlink, relative to the same folder: the entry is still
        // the same link, and its target has not appeared since it was judged.
        struct stat again {};
        if (::fstatat(fd, name, &again, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(again.st_mode) ||
            again.st_ino != st.st_ino || again.st_dev != st.st_dev)
            return false;
        if (!isBrokenLink(fd, name)) return false;
        if (!rules.listOnly && ::unlinkat(fd, name, 0) != 0) return false;
        note(false, again);
        return true;
    }

    // Listing only: whether the folder would be empty once `gone` of its entries went.
    static bool wouldBeEmpty(int fd, int gone) {
        const auto entries = files::readFolderAt(fd);
        return entries && qsizetype(entries->size()) == gone;
    }

    struct Frame {
        const WalkedFolder* folder;
        int fd;  // -1 once let go (see kOpenFolders)
        dev_t device;
        ino_t inode;
        bool owned;                // the sweep opened it (the root's belongs to the caller)
        PathBuffer::Mark before;   // the path without this folder's name
        size_t next = 0;
        int gone = 0;  // its entries removed (or, listing only, that would be)
    };

    // Opens again, through ".." of its open sub-folder, a folder whose descriptor was let go;
    // false when what is there now is not that folder.
    static bool reopen(Frame& frame, int childFd) {
        const int fd = ::openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_dev != frame.device || st.st_ino != frame.inode) {
            if (fd >= 0) ::close(fd);
            return false;
        }
        frame.fd = fd;
        return true;
    }

    // Sweeps the walked tree from the leaves up: each folder's broken links, then its sub-folders,
    // then the folder itself if it is left empty. No recursion: trees may be deeper than any stack.
    void run(const files::WalkedTree& tree, int rootFd, const QString& rootText) {
        std::vector<Frame> stack;
        path.text = rootText;
        path.bytes = QFile::encodeName(rootText);
        struct stat rootStat {};
        if (::fstat(rootFd, &rootStat) != 0) return;
        const int rootGone = removeBrokenLinks(*tree.root(), rootFd);
        stack.push_back({tree.root(), rootFd, rootStat.st_dev, rootStat.st_ino, false, path.mark(), 0, rootGone});
        const auto closeAll = [&stack] {
            for (Frame& frame : stack)
                if (frame.owned && frame.fd >= 0) ::close(frame.fd);
            stack.clear();
        };
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next < top.folder->folders.size()) {
                const WalkedFolder* child = top.folder->folders[top.next++];
                if (child->mountPoint || child->virtualSystem || !child->readable) continue;
                const PathBuffer::Mark before = path.mark();
                path.push(child->name);
                struct stat st {};
                const int fd = considers(child->name) ? openSubfolder(top.fd, child->name.c_str()) : -1;
                if (fd < 0 || ::fstat(fd, &st) != 0) {
                    if (fd >= 0) ::close(fd);
                    path.cut(before);
                    continue;
                }
                const int gone = removeBrokenLinks(*child, fd);
                stack.push_back({child, fd, st.st_dev, st.st_ino, true, before, 0, gone});
                // Only the deepest folders stay open: the descriptors of a deep tree would run out.
                if (stack.size() > kOpenFolders) {
                    Frame& far = stack[stack.size() - 1 - kOpenFolders];
                    if (far.owned && far.fd >= 0) {
                        ::close(far.fd);
                        far.fd = -1;
                    }
                }
                continue;
            }
            Frame done = top;
            stack.pop_back();
            if (stack.empty()) break;  // the root itself is never removed
            if (stack.back().fd < 0 && !reopen(stack.back(), done.fd)) {
                // The folder above changed since the sweep went down: nothing more is judged there.
                ::close(done.fd);
                closeAll();
                break;
            }
            const bool empty = !rules.listOnly || wouldBeEmpty(done.fd, done.gone);
            struct stat folderStat {};
            if (::fstat(done.fd, &folderStat) != 0) folderStat = {};
            ::close(done.fd);
            // rmdir removes only an empty folder, so anything that appeared meanwhile keeps it.
            if (empty && mayRemove() &&
                (rules.listOnly || ::unlinkat(stack.back().fd, done.folder->name.c_str(), AT_REMOVEDIR) == 0)) {
                note(true, folderStat);
                ++stack.back().gone;
            }
            path.cut(done.before);
        }
    }
};

}  // namespace

QByteArray SweptEntry::exactPath() const { return nativePath.isEmpty() ? QFile::encodeName(path) : nativePath; }

FolderSweepCounts sweepEmptyFoldersAndBrokenLinks(const QString& root, const FolderSweepRules& rules) {
    // The chosen folder is resolved once, as the user picked it (a Downloads that is a link to
    // another disk is swept where it leads); below it nothing is followed.
    const QString real = resolvedPath(root);
    if (real.isEmpty()) return {};
    const QByteArray realBytes = QFile::encodeName(real);
    const int rootFd = ::open(realBytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (rootFd < 0) return {};
    files::TreeWalkOptions options;
    options.keepFilesAboveDepth = INT_MAX;  // every folder's links are looked at
    options.leaveOut = [](const WalkedFolder&, const char* name) { return name[0] == '.'; };  // hidden: never swept
    const auto tree = files::walkTree(realBytes, options);
    Sweep sweep{rules, {}, {}};
    if (tree) sweep.run(*tree, rootFd, QDir::cleanPath(root));
    ::close(rootFd);
    return sweep.counts;
}

}  // namespace platform
