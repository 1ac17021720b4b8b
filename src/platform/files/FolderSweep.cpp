// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FolderSweep.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/FolderTrail.h"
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

// An entry found to go (or, removing, gone) whose place in the list is not settled yet: a folder
// that goes too takes it in, counted; otherwise it is listed under its own path. Only its name is
// kept until then, so a chain of any depth costs one path, not a path per level.
struct Pending {
    std::string name;  // in the folder that holds it
    bool isFolder = false;
    int foldersBelow = 0;
    int linksBelow = 0;
    qint64 bytes = 0;  // its own and those of what goes with it
    const void* walked = nullptr;  // its record in the walk (listing: a refused folder's contents are judged from it)
};

// What goes with a folder that goes whole (listing only): its counts, for its contents to be
// judged one by one when the folder itself is refused.
struct Tally {
    int foldersBelow = 0;
    int linksBelow = 0;
    qint64 bytes = 0;
};

struct Sweep {
    Sweep(const FolderSweepRules& sweepRules, FolderTrail& folders) : rules(sweepRules), trail(folders) {}

    const FolderSweepRules& rules;
    // The folders the sweep stands in, open: every verdict it asks reaches its entry from there.
    FolderTrail& trail;
    FolderSweepCounts counts;
    PathBuffer path;
    std::vector<Pending> pending;
    std::unordered_map<const void*, Tally> tallies;  // listing: each whole folder's and broken link's
    // Removing: the depth of the frame of the shown folder the sweep is inside (its verdict asked),
    // and the item of the removal's record what goes in it is part of.
    size_t insideFrom = SIZE_MAX;
    std::unique_ptr<RemovalProgress> shownItem;

    bool inside() const { return insideFrom != SIZE_MAX; }
    bool considers(const std::string& name) const {
        return !rules.consider || rules.consider(QFile::decodeName(QByteArray::fromStdString(name)));
    }
    bool wasShown() const { return !rules.wasListed || rules.wasListed(path.bytes); }
    bool admitted() const { return rules.mayRemove && rules.mayRemove(path.text); }

    // Removing: an entry went, as part of the item it was shown in.
    void went(bool folder, qint64 bytes, RemovalProgress* item) {
        ++(folder ? counts.folders : counts.links);
        counts.freedBytes += bytes;
        if (item) item->took(bytes);
    }

    // The entry at `path`, as the user is shown it.
    void list(const Pending& entry) {
        if (rules.listOnly) {
            counts.folders += (entry.isFolder ? 1 : 0) + entry.foldersBelow;
            counts.links += (entry.isFolder ? 0 : 1) + entry.linksBelow;
            counts.freedBytes += entry.bytes;
        }
        counts.entries << SweptEntry{path.text, entry.isFolder, path.bytes, entry.foldersBelow, entry.linksBelow};
    }

    // Settles the entries found in the folder at `path` from `first` on, which does not go itself:
    // each is listed under its own path; listing, only where the verdict admits it, and a folder
    // refused whole is looked into for what the verdict admits of its contents.
    void settle(size_t first) {
        for (size_t i = first; i < pending.size(); ++i) {
            const Pending& entry = pending[i];
            const PathBuffer::Mark mark = path.mark();
            path.push(entry.name);
            if (!rules.listOnly || admitted()) list(entry);
            else if (entry.isFolder && entry.foldersBelow + entry.linksBelow > 0)
                settleContents(static_cast<const WalkedFolder*>(entry.walked));
            path.cut(mark);
        }
        pending.resize(first);
    }

    // Listing: the contents of the refused folder at `path`, all of which go with it, judged one
    // by one from the top down (a folder admitted is listed whole; a refused one is looked into).
    // The trail goes down with the judging, so each verdict starts from the folder it stands in.
    void settleContents(const WalkedFolder* refused) {
        struct Level {
            const WalkedFolder* folder;
            PathBuffer::Mark before;
            bool entered;        // the trail went into it (only below a folder it went into)
            bool refusesUnread;  // what is reached from it through unread names is refused unasked
            size_t next = 0;
        };
        // The trail goes in first: the verdict on what lies below starts from the folder it stands in.
        const bool enteredRefused = trail.enter(refused->name);
        std::vector<Level> levels{{refused, path.mark(), enteredRefused, refusesUnreadBelow()}};
        // Judges one entry of the folder at `path`; whether it is looked into (its path kept), and
        // then whether what is reached from it through unread names is refused too.
        const auto judge = [this](const void* walked, const std::string& name, bool folder, bool refusedUnasked,
                                  bool* refusesUnread) -> bool {
            const auto it = tallies.find(walked);
            if (it == tallies.end()) return false;
            path.push(name);
            const Pending entry{name, folder, it->second.foldersBelow, it->second.linksBelow, it->second.bytes, walked};
            const bool unasked = refusedUnasked && !readsName(name);
            if (!unasked && admitted()) {
                list(entry);
                return false;
            }
            if (!folder || entry.foldersBelow + entry.linksBelow == 0) return false;
            *refusesUnread = unasked || refusesUnreadBelow();
            return true;
        };
        const auto judgeFiles = [&](const Level& level) {
            for (const files::WalkedFile& file : level.folder->files) {
                const PathBuffer::Mark mark = path.mark();
                bool unused = false;
                (void)judge(&file, file.name, false, level.refusesUnread, &unused);
                path.cut(mark);
            }
        };
        judgeFiles(levels.back());
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.next == level.folder->folders.size()) {
                path.cut(level.before);
                if (level.entered) trail.leave();
                levels.pop_back();
                continue;
            }
            const WalkedFolder* child = level.folder->folders[level.next++];
            const PathBuffer::Mark mark = path.mark();
            bool refusesUnread = false;
            if (!judge(child, child->name, true, level.refusesUnread, &refusesUnread)) {
                path.cut(mark);
                continue;
            }
            const bool entered = level.entered && trail.enter(child->name);
            levels.push_back({child, mark, entered, refusesUnread});
            judgeFiles(levels.back());
        }
    }

    // Listing: whether what is reached from the refused folder at `path` through unread names is refused.
    bool refusesUnreadBelow() const { return rules.refusesUnreadBelow && rules.readsName && rules.refusesUnreadBelow(path.text); }
    bool readsName(const std::string& name) const {
        return rules.readsName(QFile::decodeName(QByteArray::fromStdString(name)));
    }

    // Finds (listing) or removes the broken links of the folder at `path`; how many.
    int removeBrokenLinks(const WalkedFolder& folder, int fd) {
        int gone = 0;
        for (const files::WalkedFile& file : folder.files) {
            if (file.kind != files::EntryKind::SymbolicLink) continue;
            const PathBuffer::Mark folderMark = path.mark();
            if (!considers(file.name)) continue;
            path.push(file.name);
            if (removeBrokenLink(fd, file)) ++gone;
            path.cut(folderMark);
        }
        return gone;
    }

    // The link of the open folder, at `path`: found (or removed) when it is broken.
    bool removeBrokenLink(int fd, const files::WalkedFile& file) {
        const char* name = file.name.c_str();
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return false;
        if (!isBrokenLink(fd, name)) return false;
        // Removing, a link shown on its own has its verdict asked now; one inside a folder shown
        // whole had it with the folder.
        std::unique_ptr<RemovalProgress> ownItem;
        if (!rules.listOnly && !inside()) {
            if (!wasShown() || !admitted()) return false;
            if (rules.progress) ownItem = rules.progress->item();
        }
        // Asked again just before the unlink, relative to the same folder: the entry is still
        // the same link, and its target has not appeared since it was judged.
        struct stat again {};
        if (::fstatat(fd, name, &again, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(again.st_mode) ||
            again.st_ino != st.st_ino || again.st_dev != st.st_dev)
            return false;
        if (!isBrokenLink(fd, name)) return false;
        const qint64 bytes = qint64(again.st_blocks) * 512;
        if (!rules.listOnly) {
            if (::unlinkat(fd, name, 0) != 0) return false;
            went(false, bytes, ownItem ? ownItem.get() : shownItem.get());
        } else {
            tallies[&file] = {0, 0, bytes};
        }
        pending.push_back({file.name, false, 0, 0, bytes, &file});
        return true;
    }

    // Listing only: whether the folder would be empty once `gone` of its entries went.
    static bool wouldBeEmpty(int fd, int gone) {
        const auto entries = files::readFolderAt(fd);
        return entries && qsizetype(entries->size()) == gone;
    }

    struct Frame {
        const WalkedFolder* folder;
        PathBuffer::Mark before;   // the path without this folder's name
        size_t next = 0;
        int gone = 0;             // its entries that go (or went)
        size_t firstPending = 0;  // where its entries begin among the pending ones
    };

    // Removing: the folder just entered at `path` (its frame `depth` of the descent) is one the user
    // was shown: its verdict is asked now, before anything in it goes, and holds for what it holds.
    void enter(size_t depth) {
        if (rules.listOnly || inside() || !wasShown() || !admitted()) return;
        insideFrom = depth;
        if (rules.progress) shownItem = rules.progress->item();
    }

    // The folder of `done` (at `path`), where the trail stands, its contents found: whether it would
    // go too (listing: would be left empty; removing: inside a folder shown and removed, where
    // rmdir takes only an empty one), and its own bytes.
    bool folderMayGo(const Frame& done, size_t depth, qint64* bytes) {
        const bool empty = rules.listOnly ? wouldBeEmpty(trail.fd(), done.gone) : insideFrom <= depth;
        struct stat folderStat {};
        if (::fstat(trail.fd(), &folderStat) != 0) folderStat = {};
        *bytes = qint64(folderStat.st_blocks) * 512;
        return empty;
    }

    // The folder of `done` went (or would): what was found in it goes with it, as one entry.
    void takeIn(const Frame& done, qint64 ownBytes) {
        Pending whole{done.folder->name, true, 0, 0, ownBytes, done.folder};
        for (size_t i = done.firstPending; i < pending.size(); ++i) {
            const Pending& entry = pending[i];
            whole.foldersBelow += (entry.isFolder ? 1 : 0) + entry.foldersBelow;
            whole.linksBelow += (entry.isFolder ? 0 : 1) + entry.linksBelow;
            whole.bytes += entry.bytes;
        }
        pending.resize(done.firstPending);
        if (rules.listOnly) tallies[done.folder] = {whole.foldersBelow, whole.linksBelow, whole.bytes};
        else went(true, ownBytes, shownItem.get());
        pending.push_back(std::move(whole));
    }

    // Sweeps the walked tree from the leaves up: each folder's broken links, then its sub-folders,
    // then the folder itself if it is left empty. No recursion: trees may be deeper than any stack.
    void run(const files::WalkedTree& tree, const QString& rootText) {
        std::vector<Frame> stack;
        path.text = rootText;
        path.bytes = QFile::encodeName(rootText);
        if (!trail.isOpen()) return;
        const int rootGone = removeBrokenLinks(*tree.root(), trail.fd());
        stack.push_back({tree.root(), path.mark(), 0, rootGone, 0});
        // Cut short: what was found is settled where it lies, deepest first.
        const auto settleAll = [this, &stack] {
            while (!stack.empty()) {
                settle(stack.back().firstPending);
                path.cut(stack.back().before);
                stack.pop_back();
            }
        };
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next < top.folder->folders.size()) {
                const WalkedFolder* child = top.folder->folders[top.next++];
                if (child->mountPoint || child->virtualSystem || !child->readable) continue;
                // Opened relative to the folder above, never through a link and never into the root of
                // another volume (one may have been mounted there since the walk).
                if (!considers(child->name) || !trail.enter(child->name)) continue;
                const PathBuffer::Mark before = path.mark();
                path.push(child->name);
                enter(stack.size());
                const size_t firstPending = pending.size();
                const int gone = removeBrokenLinks(*child, trail.fd());
                stack.push_back({child, before, 0, gone, firstPending});
                continue;
            }
            const size_t depth = stack.size() - 1;
            Frame done = top;
            stack.pop_back();
            if (stack.empty()) {  // the root itself is never removed
                settle(done.firstPending);
                break;
            }
            qint64 ownBytes = 0;
            const bool mayGo = folderMayGo(done, depth, &ownBytes);
            // What stays is settled where the trail stands in it: its verdicts start from there.
            if (!mayGo) settle(done.firstPending);
            if (!trail.leave()) {
                // The folder above changed since the sweep went down: nothing more is judged there.
                if (mayGo) settle(done.firstPending);
                path.cut(done.before);
                if (inside() && insideFrom >= depth) {
                    insideFrom = SIZE_MAX;
                    shownItem.reset();
                }
                settleAll();
                break;
            }
            const bool goes =
                mayGo && (rules.listOnly || ::unlinkat(trail.fd(), done.folder->name.c_str(), AT_REMOVEDIR) == 0);
            if (goes) {
                takeIn(done, ownBytes);
                ++stack.back().gone;
            } else if (mayGo) {
                settle(done.firstPending);
            }
            if (insideFrom == depth) {
                insideFrom = SIZE_MAX;
                shownItem.reset();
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
    FolderTrail trail(rootFd, realBytes, FolderTrail::Access::listing);
    ::close(rootFd);
    const FolderTrail::Offer offered(trail);
    Sweep sweep(rules, trail);
    if (tree) sweep.run(*tree, QDir::cleanPath(root));
    return sweep.counts;
}

}  // namespace platform
