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

// A path as the caller knows it: its text and its exact bytes.
struct Place {
    QString text;
    QByteArray bytes;
};

struct Sweep {
    const FolderSweepRules& rules;
    FolderSweepCounts counts;

    void note(const Place& place, bool folder, const struct stat& st) {
        ++(folder ? counts.folders : counts.links);
        counts.freedBytes += qint64(st.st_blocks) * 512;
        counts.entries << SweptEntry{place.text, folder, place.bytes};
    }

    // The entry's path as the caller knows it (below the folder it chose): its text, which the
    // rules judge, and its exact bytes, which name it (a name that is not UTF-8 is carried whole).
    static Place placeOf(const Place& folder, const std::string& name) {
        const QByteArray bytes = QByteArray::fromStdString(name);
        return {folder.text + '/' + QFile::decodeName(bytes), folder.bytes + '/' + bytes};
    }

    bool considers(const Place& place) const { return !rules.consider || rules.consider(place.text); }
    bool mayRemove(const Place& place) const {
        if (rules.wasListed && !rules.wasListed(place.bytes)) return false;
        return !rules.mayRemove || rules.mayRemove(place.text);
    }

    // Removes (or, listing only, counts) the folder's broken links; how many went.
    int removeBrokenLinks(const WalkedFolder& folder, int fd, const Place& shown) {
        int gone = 0;
        for (const files::WalkedFile& file : folder.files) {
            if (file.kind != files::EntryKind::SymbolicLink) continue;
            const Place path = placeOf(shown, file.name);
            if (!considers(path)) continue;
            struct stat st {};
            const char* name = file.name.c_str();
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) continue;
            if (!isBrokenLink(fd, name)) continue;
            if (!mayRemove(path)) continue;
            // Asked again just before the unlink, relative to the same folder: the entry is still
            // the same link, and its target has not appeared since it was judged.
            struct stat again {};
            if (::fstatat(fd, name, &again, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(again.st_mode) ||
                again.st_ino != st.st_ino || again.st_dev != st.st_dev)
                continue;
            if (!isBrokenLink(fd, name)) continue;
            if (rules.listOnly || ::unlinkat(fd, name, 0) == 0) {
                note(path, false, again);
                ++gone;
            }
        }
        return gone;
    }

    // Listing only: whether the folder would be empty once `gone` of its entries went.
    static bool wouldBeEmpty(int fd, int gone) {
        const auto entries = files::readFolderAt(fd);
        return entries && qsizetype(entries->size()) == gone;
    }

    // Sweeps the walked tree from the leaves up: each folder's broken links, then its sub-folders,
    // then the folder itself if it is left empty. No recursion: trees may be deeper than any stack.
    void run(const files::WalkedTree& tree, int rootFd, const Place& rootShown) {
        struct Frame {
            const WalkedFolder* folder;
            int fd;
            Place shown;
            size_t next = 0;
            int gone = 0;  // its entries removed (or, listing only, that would be)
        };
        std::vector<Frame> stack;
        const int rootGone = removeBrokenLinks(*tree.root(), rootFd, rootShown);
        stack.push_back({tree.root(), rootFd, rootShown, 0, rootGone});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next < top.folder->folders.size()) {
                const WalkedFolder* child = top.folder->folders[top.next++];
                if (child->mountPoint || child->virtualSystem || !child->readable) continue;
                const Place path = placeOf(top.shown, child->name);
                if (!considers(path)) continue;
                const int fd = openSubfolder(top.fd, child->name.c_str());
                if (fd < 0) continue;
                const int gone = removeBrokenLinks(*child, fd, path);
                stack.push_back({child, fd, path, 0, gone});
                continue;
            }
            const Frame done = top;
            stack.pop_back();
            if (stack.empty()) break;  // the root itself is never removed
            const bool empty = !rules.listOnly || wouldBeEmpty(done.fd, done.gone);
            struct stat folderStat {};
            if (::fstat(done.fd, &folderStat) != 0) folderStat = {};
            ::close(done.fd);
            if (!empty) continue;
            if (!mayRemove(done.shown)) continue;
            // rmdir removes only an empty folder, so anything that appeared meanwhile keeps it.
            if (rules.listOnly || ::unlinkat(stack.back().fd, done.folder->name.c_str(), AT_REMOVEDIR) == 0) {
                note(done.shown, true, folderStat);
                ++stack.back().gone;
            }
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
    Sweep sweep{rules, {}};
    const QString shown = QDir::cleanPath(root);
    if (tree) sweep.run(*tree, rootFd, Place{shown, QFile::encodeName(shown)});
    ::close(rootFd);
    return sweep.counts;
}

}  // namespace platform
