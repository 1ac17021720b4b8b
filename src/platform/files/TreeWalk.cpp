// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/TreeWalk.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <latch>
#include <memory>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>

#include "platform/DescriptorBudget.h"
#include "platform/DescriptorLimit.h"
#include "platform/files/HardLinkLedger.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalkReading.h"
#include "platform/files/TrustedPath.h"
#include <mutex>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::files {

std::string WalkedFolder::path() const {
    // Made once from the root down, without recursion: a tree may be deeper than any stack.
    std::vector<const WalkedFolder*> chain;
    for (const WalkedFolder* at = this; at; at = at->parent) chain.push_back(at);
    std::string out;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (at != chain.rbegin() && (out.empty() || out.back() != '/')) out += '/';
        out += (*at)->name;
    }
    return out;
}

WalkedTree::WalkedTree() = default;
WalkedTree::~WalkedTree() = default;

bool WalkedTree::countsName(const WalkedFolder* folder, const std::string& name, dev_t device, ino_t inode,
                            nlink_t links) const {
    if (links <= 1) return true;
    const auto it = m_linkedOwners.find({device, inode});
    if (it == m_linkedOwners.end()) return true;  // a name the walk did not meet: nothing else counted it
    return it->second.first == folder && it->second.second == name;
}

qint64 WalkedTree::freedBytes() const {
    qint64 freed = totalBytes();
    for (const LinkedFileNames& file : m_linkedFiles)
        freed += platform::bytesFreedByTaking(file.links, nlink_t(file.namesMet), file.bytes) - file.bytes;
    return freed;
}

using namespace walking;

namespace {

// The kernel can open a sub-folder by name and refuse, in the same call, to cross into another
// volume (and never trigger an automount): a folder is then entered with no separate statx.
std::atomic<bool> sameVolumeOpenWorks{true};
std::atomic<bool> everyWalkEnds{false};

// Opens the folder `name` of `parent` when it is on the parent's volume; -1 with errno EXDEV
// when it is the root of another, ENOSYS when this kernel cannot tell in the open itself.
int openFolderOnSameVolume(int parent, const char* name) {
    struct open_how how {};
    how.flags = kFolderOpenFlags;
    how.resolve = RESOLVE_NO_XDEV;
    const long fd = ::syscall(SYS_openat2, parent, name, &how, sizeof how);
    if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG)) {
        // An old kernel, or a sandbox that forbids the call: folders are described first instead.
        sameVolumeOpenWorks.store(false, std::memory_order_relaxed);
        errno = ENOSYS;
    }
    return int(fd);
}

// A file opened to be read as the bounded reader opens one: a link is not followed, and a FIFO or
// a device put in its place since the listing never makes the open wait.
constexpr int kFileReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// An open folder shared by the sub-folders still to be opened from it, kept past its own reading
// only with a descriptor of the budget.
struct OpenFolder {
    explicit OpenFolder(int fd) : fd(fd) {}
    int get() const { return fd.get(); }
    OwnedFd fd;
    KeptDescriptors kept;
};

bool isVirtualSystemName(const WalkedFolder* parent, const char* name) {
    // Only directly below "/": the kernel's own trees.
    return parent && !parent->parent && parent->name == "/" &&
           (std::strcmp(name, "proc") == 0 || std::strcmp(name, "sys") == 0 || std::strcmp(name, "dev") == 0);
}

// Threads that help a walk along; the caller always walks too, so a busy pool only slows a walk.
// Threads do not survive fork(): a forked child makes a pool of its own.
QThreadPool& helperPool() {
    static std::mutex mutex;
    static QThreadPool* pool = nullptr;
    static pid_t owner = 0;
    std::lock_guard lock(mutex);
    if (!pool || owner != ::getpid()) {
        pool = new QThreadPool;  // lives as long as the process
        // A low limit of open files walks with fewer threads: each reads with descriptors of its own.
        pool->setMaxThreadCount(
            std::clamp(std::min(QThread::idealThreadCount(), DescriptorBudget::shared().walkThreads()) - 1, 1, 31));
        pool->setExpiryTimeout(2000);
        owner = ::getpid();
    }
    return *pool;
}

struct Task {
    // None for the root, which is opened by its path, and for a folder whose parent the budget let
    // no walk keep open: that folder is reached again from the root.
    std::shared_ptr<OpenFolder> parent;
    WalkedFolder* folder;
    bool described = true;  // false: known as a folder by its entry type only, not yet by statx
};

struct LinkedName {
    dev_t device;
    ino_t inode;
    qint64 bytes;
    WalkedFolder* folder;
    int fileIndex;  // in folder->files, or -1 where files are not kept
    std::string name;
    nlink_t links;
};

}  // namespace

// The shared state of one walk: a queue of folders per worker, from which idle workers steal.
struct TreeWalkState {
    struct Queue {
        std::mutex mutex;
        std::deque<Task> tasks;
    };
    struct Worker {
        Queue queue;
        std::deque<WalkedFolder>* arena = nullptr;
        std::vector<LinkedName> linked;
    };

    TreeWalkState(WalkedTree& tree, const TreeWalkOptions& options, int workerCount)
        : tree(tree), options(options), budget(options.budget ? *options.budget : DescriptorBudget::shared()),
          workers(size_t(workerCount)) {
        for (auto& w : workers) {
            tree.m_arenas.push_back(std::make_unique<std::deque<WalkedFolder>>());
            w.arena = tree.m_arenas.back().get();
        }
    }

    WalkedTree& tree;
    const TreeWalkOptions options;
    DescriptorBudget& budget;
    std::vector<Worker> workers;
    std::atomic<qint64> outstanding{0};  // folders queued or being read
    std::atomic<qint64> entries{0};
    std::atomic<bool> stop{false};
    std::atomic<int> sleeping{0};  // workers waiting for work
    std::mutex idleMutex;
    std::condition_variable idle;
    int helpersRunning = 0;  // under idleMutex
    bool fillsBatches = false;  // set from the root before any helper starts

    void push(int self, Task task) {
        outstanding.fetch_add(1, std::memory_order_relaxed);
        {
            std::lock_guard lock(workers[size_t(self)].queue.mutex);
            workers[size_t(self)].queue.tasks.push_back(std::move(task));
        }
        // Idle workers sleep rather than spin (on a busy machine spinning takes the time of the
        // workers that have folders to read); new work wakes one.
        if (sleeping.load(std::memory_order_relaxed) > 0) idle.notify_one();
    }

    bool take(int self, Task& out) {
        {
            Queue& own = workers[size_t(self)].queue;
            std::lock_guard lock(own.mutex);
            if (!own.tasks.empty()) {  // newest first: the walk goes deep and few folders stay open
                out = std::move(own.tasks.back());
                own.tasks.pop_back();
                return true;
            }
        }
        const size_t n = workers.size();
        for (size_t k = 1; k < n; ++k) {  // steal the oldest (largest, shallowest) work of another
            Queue& other = workers[(size_t(self) + k) % n].queue;
            std::lock_guard lock(other.mutex);
            if (!other.tasks.empty()) {
                out = std::move(other.tasks.front());
                other.tasks.pop_front();
                return true;
            }
        }
        return false;
    }

    void finishOne() {
        if (outstanding.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard lock(idleMutex);
            idle.notify_all();
        }
    }

    void work(int self) {
        Task task;
        while (!stop.load(std::memory_order_relaxed) && !walksEnd()) {
            if (take(self, task)) {
                read(self, std::move(task));
                finishOne();
                continue;
            }
            if (outstanding.load(std::memory_order_acquire) == 0) break;
            std::unique_lock lock(idleMutex);
            sleeping.fetch_add(1, std::memory_order_relaxed);
            idle.wait_for(lock, std::chrono::milliseconds(1));
            sleeping.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    // Opens the folder of a task, or gives -1 with the folder marked as not entered (a mount point
    // found on the way is shown as one, anything else as unreadable).
    int openFolder(const Task& task) {
        WalkedFolder* folder = task.folder;
        if (!folder->parent) {
            const int fd = ::openat(options.rootParentFd >= 0 ? options.rootParentFd : AT_FDCWD, folder->name.c_str(),
                                    kFolderOpenFlags);
            if (fd >= 0) fillsBatches = fillsEveryBatch(fd);
            return fd;
        }
        OwnedFd reached;
        if (!task.parent) {
            reached = reachAgain(folder->parent);
            if (!reached.isOpen()) return -1;
        }
        const int parentFd = task.parent ? task.parent->get() : reached.get();
        const char* name = folder->name.c_str();
        if (!task.described) {
            bool otherVolume = false;
            if (sameVolumeOpenWorks.load(std::memory_order_relaxed)) {
                const int fd = openFolderOnSameVolume(parentFd, name);
                if (fd >= 0) {
                    // The folder's own blocks are freed with it, so they count in its total.
                    // Dates only where the caller shows the folder with its entries around it;
                    // a folder of the deepest kept level is dated when it is shown.
                    struct statx sx;
                    const bool dates = folder->depth < options.keepFilesAboveDepth;
                    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_BLOCKS | STATX_MTIME | STATX_INO,
                                &sx) == 0) {
                        folder->ownBytes += qint64(sx.stx_blocks) * 512;
                        folder->mark = removalMarkOf(sx);
                        folder->inode = ino_t(sx.stx_ino);  // also what reaching it again checks
                        if (dates) {
                            folder->modifiedMs = millis(sx.stx_mtime);
                            folder->dated = true;
                        }
                    } else {
                        folder->partial = true;
                        noteUnread(*folder, errno);
                    }
                    return fd;
                }
                if (errno != EXDEV && errno != ENOSYS) {
                    // A folder that cannot be opened (no permission) still holds its own blocks.
                    const int failure = errno;
                    struct statx sx;
                    if (::statx(parentFd, name, kStatxFlags, kStatxFields, &sx) == 0 &&
                        (sx.stx_mode & S_IFMT) == S_IFDIR && !isMountRoot(sx, folder->parent->device))
                        folder->ownBytes += qint64(sx.stx_blocks) * 512;
                    errno = failure;
                    return -1;
                }
                otherVolume = errno == EXDEV;
            }
            // Another volume (its date still shown), or a kernel that cannot tell in the open:
            // described by name.
            struct statx sx;
            const bool described = ::statx(parentFd, name, kStatxFlags, kStatxFields, &sx) == 0;
            if (!described || (sx.stx_mode & S_IFMT) != S_IFDIR) {
                if (described) errno = ENOTDIR;  // no folder now: nothing of it to read
                folder->mountPoint = otherVolume;
                return -1;
            }
            folder->modifiedMs = millis(sx.stx_mtime);
            folder->dated = true;
            folder->device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
            folder->inode = ino_t(sx.stx_ino);
            folder->mark = removalMarkOf(sx);
            if (otherVolume || isMountRoot(sx, folder->parent->device)) {
                folder->mountPoint = true;
                return -1;
            }
            folder->ownBytes += qint64(sx.stx_blocks) * 512;
        }
        return ::openat(parentFd, name, kFolderOpenFlags);
    }

    // The folder `target`, read before and let go, opened again from the root one name at a time
    // (no link followed, no other volume entered), each folder on the way checked to be the one
    // walked; closed, with errno set, when any is not (ESTALE) or cannot be opened.
    OwnedFd reachAgain(const WalkedFolder* target) const {
        std::vector<const WalkedFolder*> chain;
        for (const WalkedFolder* at = target; at; at = at->parent) chain.push_back(at);
        const WalkedFolder* root = chain.back();
        OwnedFd fd(::openat(options.rootParentFd >= 0 ? options.rootParentFd : AT_FDCWD, root->name.c_str(),
                            kFolderOpenFlags));
        for (auto at = chain.rbegin(); fd.isOpen(); ++at) {
            struct statx sx;
            if (::statx(fd.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &sx) != 0) return OwnedFd();
            if (makedev(sx.stx_dev_major, sx.stx_dev_minor) != (*at)->device || ino_t(sx.stx_ino) != (*at)->inode) {
                errno = ESTALE;
                return OwnedFd();
            }
            if (*at == target) return fd;
            const char* name = (*(at + 1))->name.c_str();
            const int next = sameVolumeOpenWorks.load(std::memory_order_relaxed) ? openFolderOnSameVolume(fd.get(), name)
                                                                                 : ::openat(fd.get(), name, kFolderOpenFlags);
            fd.reset(next);
        }
        return fd;
    }

    // The regular file `name` of the open folder `fd` opened for reading and described by its own
    // statx into `sx`; -1 where it could not be (it is then described by name, which says why),
    // or is no regular file now.
    static int openedToRead(int fd, const char* name, struct statx& sx) {
        int opened = ::openat(fd, name, kFileReadFlags | O_NOATIME);
        if (opened < 0 && errno == EPERM) opened = ::openat(fd, name, kFileReadFlags);  // not its owner
        if (opened < 0) return -1;
        if (::statx(opened, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kStatxFields, &sx) != 0 ||
            (sx.stx_mode & S_IFMT) != S_IFREG) {
            ::close(opened);
            return -1;
        }
        return opened;
    }

    // Keeps why the folder's entries could not all be read, the first failure met.
    static void noteUnread(WalkedFolder& folder, int error) {
        if (!folder.unreadBecause) folder.unreadBecause = headFailureOf(error);
    }

    WalkedFolder& addFolder(Worker& me, WalkedFolder* parent, const char* name) {
        WalkedFolder& child = me.arena->emplace_back();
        child.name = name;
        child.parent = parent;
        child.depth = parent->depth + 1;
        child.device = parent->device;
        parent->folders.push_back(&child);
        return child;
    }

    void read(int self, Task task) {
        Worker& me = workers[size_t(self)];
        WalkedFolder* folder = task.folder;
        const int fd = openFolder(task);
        const int openError = errno;
        task.parent.reset();
        if (fd < 0) {
            folder->readable = false;
            if (!folder->mountPoint) {
                folder->partial = true;
                noteUnread(*folder, openError);
            }
            return;
        }
        auto open = std::make_shared<OpenFolder>(fd);
        if (options.onFolder) options.onFolder(*folder, fd);
        // Its sub-folders are opened from it while it stays open for them, which takes a
        // descriptor of the budget; refused, they are reached again from the root once this
        // folder is read and closed, so a deep tree never holds the descriptors the process needs.
        bool keepingAsked = false;
        std::vector<Task> reachedLater;
        const auto queue = [&](WalkedFolder* child, bool described) {
            if (!keepingAsked) {
                keepingAsked = true;
                open->kept = KeptDescriptors::take(budget);
            }
            if (open->kept.held()) push(self, Task{open, child, described});
            else reachedLater.push_back(Task{nullptr, child, described});
        };
        const bool keepFiles = folder->depth < options.keepFilesAboveDepth;
        qint64 count = 0;
        // Sub-folders past the depth asked for are shown, not read.
        const bool readsBelow = folder->depth < options.maxDepth;
        const bool complete = readNames(fd, fillsBatches, [&](const char* name, unsigned char type) {
            if (options.leaveOut && options.leaveOut(*folder, name)) return;
            ++count;
            if (type == DT_DIR && readsBelow && sameVolumeOpenWorks.load(std::memory_order_relaxed) &&
                !isVirtualSystemName(folder, name)) {
                // A folder is described when it is opened: by then the open says whether it is
                // the root of another volume.
                WalkedFolder& child = addFolder(me, folder, name);
                child.readable = true;  // until its own reading says otherwise
                queue(&child, false);
                return;
            }
            if (options.describes && type != DT_UNKNOWN && type != DT_DIR && !options.describes(*folder, name)) return;
            struct statx sx;  // filled by the call; left uninitialised on purpose (one per entry)
            const int opened = type == DT_REG && options.opensToRead && options.opensToRead(*folder, name)
                                   ? openedToRead(fd, name, sx)
                                   : -1;
            if (opened < 0 && ::statx(fd, name, kStatxFlags, kStatxFields, &sx) != 0) {
                // An entry gone since its name was read is not one left unread.
                if (errno == ENOENT) {
                    --count;
                    return;
                }
                folder->partial = true;
                noteUnread(*folder, errno);
                if (keepFiles) folder->files.push_back(WalkedFile{name, EntryKind::Other, false, 0, 0});
                return;
            }
            if ((sx.stx_mode & S_IFMT) == S_IFDIR) {
                WalkedFolder& child = addFolder(me, folder, name);
                child.modifiedMs = millis(sx.stx_mtime);
                child.dated = true;
                child.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
                child.inode = ino_t(sx.stx_ino);
                child.mark = removalMarkOf(sx);
                if (isMountRoot(sx, folder->device)) {
                    child.mountPoint = true;
                } else if (isVirtualSystemName(folder, name)) {
                    child.virtualSystem = true;
                } else {
                    child.ownBytes = qint64(sx.stx_blocks) * 512;  // described here, not when opened
                    if (readsBelow) {
                        child.readable = true;  // until its own reading says otherwise
                        queue(&child, true);
                    }
                }
                return;
            }
            const qint64 bytes = qint64(sx.stx_blocks) * 512;
            const bool linked = sx.stx_nlink > 1;
            if (!linked) folder->ownBytes += bytes;
            int index = -1;
            if (keepFiles) {
                index = int(folder->files.size());
                folder->files.push_back(WalkedFile{name, kindOf(sx.stx_mode), true, linked ? 0 : bytes, millis(sx.stx_mtime)});
            }
            if (linked) {
                me.linked.push_back(LinkedName{makedev(sx.stx_dev_major, sx.stx_dev_minor), ino_t(sx.stx_ino), bytes,
                                               folder, index, name, nlink_t(sx.stx_nlink)});
            }
            if (options.onEntry) {
                const WalkedEntry entry{folder, name, kindOf(sx.stx_mode), bytes, qint64(sx.stx_size),
                                        millis(sx.stx_mtime), makedev(sx.stx_dev_major, sx.stx_dev_minor),
                                        ino_t(sx.stx_ino), nlink_t(sx.stx_nlink), self, fd, removalMarkOf(sx), opened};
                options.onEntry(entry);
                if (entry.openFd >= 0) ::close(entry.openFd);
            } else if (opened >= 0) {
                ::close(opened);
            }
        });
        const int listError = errno;  // the failed listing's, when it failed: nothing runs after it
        open.reset();
        for (Task& later : reachedLater) push(self, std::move(later));
        folder->readable = complete;
        if (!complete) {
            folder->partial = true;
            noteUnread(*folder, listError);
        }
        folder->entries = count;
        if (entries.fetch_add(count, std::memory_order_relaxed) + count > options.maxEntries) stop.store(true);
        if (options.deadline && std::chrono::steady_clock::now() >= *options.deadline) stop.store(true);
    }

    // Each file with several names counts once, at the name that comes first in path order (the
    // same name whichever thread met it first).
    void settleLinkedFiles() {
        std::vector<LinkedName> all;
        for (auto& w : workers) {
            all.insert(all.end(), std::make_move_iterator(w.linked.begin()), std::make_move_iterator(w.linked.end()));
            w.linked.clear();
        }
        std::sort(all.begin(), all.end(), [](const LinkedName& a, const LinkedName& b) {
            return a.device != b.device ? a.device < b.device : a.inode < b.inode;
        });
        for (size_t i = 0; i < all.size();) {
            size_t j = i + 1;
            while (j < all.size() && all[j].device == all[i].device && all[j].inode == all[i].inode) ++j;
            size_t chosen = i;
            if (j - i > 1) {
                std::string best = all[i].folder->path() + '/' + all[i].name;
                for (size_t k = i + 1; k < j; ++k) {
                    std::string candidate = all[k].folder->path() + '/' + all[k].name;
                    if (candidate < best) {
                        best = std::move(candidate);
                        chosen = k;
                    }
                }
            }
            LinkedName& owner = all[chosen];
            owner.folder->ownBytes += owner.bytes;
            if (owner.fileIndex >= 0) owner.folder->files[size_t(owner.fileIndex)].countedBytes = owner.bytes;
            tree.m_linkedOwners[{owner.device, owner.inode}] = {owner.folder, owner.name};
            tree.m_linkedFiles.push_back({owner.device, owner.inode, owner.links, int(j - i), owner.bytes});
            i = j;
        }
    }

    // Totals from the leaves up (no recursion: trees may be deeper than any stack).
    void total(WalkedFolder* root) {
        std::vector<std::pair<WalkedFolder*, size_t>> stack{{root, 0}};
        while (!stack.empty()) {
            auto& [folder, next] = stack.back();
            if (next < folder->folders.size()) {
                WalkedFolder* child = folder->folders[next++];
                stack.push_back({child, 0});
                continue;
            }
            folder->totalBytes = folder->ownBytes;
            for (const WalkedFolder* child : folder->folders) {
                folder->totalBytes += child->totalBytes;
                folder->entries += child->entries;
                if (child->partial) folder->partial = true;
            }
            stack.pop_back();
        }
    }
};

std::shared_ptr<const WalkedTree> walkTree(const QByteArray& rootPath, const TreeWalkOptions& options) {
    std::string path = rootPath.toStdString();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || path == "/proc" || path == "/sys" || path == "/dev") return nullptr;
    struct statx sx {};
    if (options.rootParentFd >= 0 && path.find('/') != std::string::npos) return nullptr;
    if (::statx(options.rootParentFd >= 0 ? options.rootParentFd : AT_FDCWD, path.c_str(), kStatxFlags, kStatxFields,
                &sx) != 0 ||
        (sx.stx_mode & S_IFMT) != S_IFDIR)
        return nullptr;
    // So many folders may be open at once on a wide tree that the default limit of 1024
    // descriptors would cut it short.
    platform::raiseDescriptorLimit();

    auto tree = std::make_shared<WalkedTree>();
    const int workers = treeWalkThreads();
    auto state = std::make_shared<TreeWalkState>(*tree, options, workers);
    WalkedFolder& root = state->workers[0].arena->emplace_back();
    root.name = path;
    root.modifiedMs = millis(sx.stx_mtime);
    root.dated = true;
    root.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    root.inode = ino_t(sx.stx_ino);
    root.ownBytes = qint64(sx.stx_blocks) * 512;
    root.mark = removalMarkOf(sx);
    root.readable = true;
    tree->m_root = &root;

    // The root is read first on the calling thread; helpers join only when it holds folders.
    state->outstanding = 1;
    state->read(0, Task{nullptr, &root});
    state->finishOne();
    if (!root.readable) return nullptr;

    int started = 0;
    if (state->outstanding.load() > 0) {
        const int helpers = std::min<int>(workers - 1, int(state->outstanding.load()) * 4);
        for (int i = 1; i <= helpers; ++i) {
            {
                std::lock_guard lock(state->idleMutex);
                ++state->helpersRunning;
            }
            const bool ok = helperPool().tryStart([state, i] {
                state->work(i);
                std::lock_guard lock(state->idleMutex);
                --state->helpersRunning;
                state->idle.notify_all();
            });
            if (!ok) {
                std::lock_guard lock(state->idleMutex);
                --state->helpersRunning;
                break;
            }
            ++started;
        }
        state->work(0);
        std::unique_lock lock(state->idleMutex);
        state->idle.wait(lock, [&] { return state->helpersRunning == 0; });
    }
    // A stop leaves folders queued: what they held was not read.
    for (auto& w : state->workers) {
        for (Task& t : w.queue.tasks) {
            t.folder->readable = false;
            t.folder->partial = true;
        }
        w.queue.tasks.clear();
    }
    if (state->stop.load() || walksEnd()) {
        tree->m_stopped = true;
        root.partial = true;
    }
    state->settleLinkedFiles();
    state->total(&root);
    (void)started;
    return tree;
}

qint64 walkedBytesAt(const QByteArray& path) {
    struct statx sx {};
    if (::statx(AT_FDCWD, path.constData(), kStatxFlags, STATX_TYPE | STATX_BLOCKS, &sx) != 0) return 0;
    if ((sx.stx_mode & S_IFMT) != S_IFDIR) return qint64(sx.stx_blocks) * 512;
    const auto tree = walkTree(path);
    return tree ? tree->totalBytes() : 0;
}

int treeWalkThreads() { return std::max(1, helperPool().maxThreadCount() + 1); }

void startWalkHelpers() {
    QThreadPool& pool = helperPool();
    pool.setExpiryTimeout(-1);
    // Each waits until all are there, this caller too: no runnable finds another's thread idle, so
    // every thread starts.
    const int threads = pool.maxThreadCount();
    const auto allThere = std::make_shared<std::latch>(threads + 1);
    for (int i = 0; i < threads; ++i) pool.start([allThere] { allThere->arrive_and_wait(); });
    allThere->arrive_and_wait();
}

void endEveryWalk() { everyWalkEnds.store(true); }

bool walksEnd() { return everyWalkEnds.load(std::memory_order_relaxed); }

void resumeWalks() { everyWalkEnds.store(false); }

bool setOpenRefusesOtherVolumes(bool refuses) { return sameVolumeOpenWorks.exchange(refuses); }

namespace {

// The entries of the open folder `fd`, which the caller closes.
std::optional<std::vector<FolderEntry>> readOpenFolder(int fd) {
    struct statx self {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &self) != 0) return std::nullopt;
    const dev_t device = makedev(self.stx_dev_major, self.stx_dev_minor);
    std::vector<FolderEntry> out;
    const bool ok = readNames(fd, fillsEveryBatch(fd), [&](const char* name, unsigned char) {
        FolderEntry e;
        e.name = name;
        struct statx sx {};
        if (::statx(fd, name, kStatxFlags, kStatxFields, &sx) == 0) {
            e.readable = true;
            e.kind = kindOf(sx.stx_mode);
            e.allocatedBytes = qint64(sx.stx_blocks) * 512;
            e.modifiedMs = millis(sx.stx_mtime);
            e.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
            e.inode = ino_t(sx.stx_ino);
            e.links = nlink_t(sx.stx_nlink);
            e.mountPoint = e.kind == EntryKind::Directory && isMountRoot(sx, device);
        }
        out.push_back(std::move(e));
    });
    if (!ok) return std::nullopt;
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return out;
}

}  // namespace

std::optional<std::vector<FolderEntry>> readFolder(const QByteArray& nativePath) {
    std::string path = nativePath.toStdString();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || path == "/proc" || path == "/sys" || path == "/dev") return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    auto entries = readOpenFolder(fd);
    ::close(fd);
    return entries;
}

std::optional<std::vector<FolderEntry>> readFolderAt(int folderFd) {
    // A descriptor of its own: reading moves the folder's offset, which the caller may share.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    auto entries = readOpenFolder(fd);
    ::close(fd);
    return entries;
}

std::optional<qint64> modifiedMsecsOf(const WalkedFolder& folder) {
    std::vector<std::string> below;  // from the root's child down to the folder
    const WalkedFolder* root = &folder;
    for (; root->parent; root = root->parent) below.insert(below.begin(), root->name);
    return modifiedMsecsBelow(QByteArray::fromStdString(root->name), below);
}

std::optional<qint64> modifiedMsecsBelow(const QByteArray& root, const std::vector<std::string>& below) {
    constexpr int kStepFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(root.constData(), kStepFlags);
    for (auto it = below.begin(); fd >= 0 && it != below.end(); ++it) {
        const int next = ::openat(fd, it->c_str(), kStepFlags);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return std::nullopt;
    struct statx sx;
    const bool described = ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MTIME, &sx) == 0 &&
                           (sx.stx_mask & STATX_MTIME);
    ::close(fd);
    if (!described) return std::nullopt;
    return millis(sx.stx_mtime);
}

QString fileSystemTypeIn(const QByteArray& mountinfo, const QString& path) {
    QString best;
    qsizetype bestLength = -1;
    // The last of equal mount points wins: the kernel lists the mount on top last.
    for (const MountTableRow& row : parseMountTable(mountinfo)) {
        const bool holds =
            row.point == QLatin1String("/") || path == row.point || path.startsWith(row.point + QLatin1Char('/'));
        if (holds && !row.type.isEmpty() && row.point.size() >= bestLength) {
            bestLength = row.point.size();
            best = QString::fromUtf8(row.type);
        }
    }
    return best;
}

QString fileSystemTypeAt(const QString& path) {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return fileSystemTypeIn(file.readAll(), path);
}

}  // namespace platform::files
