// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one walk that measures a folder tree: every folder below a root read once, on every core,
// each entry described relative to its open parent (no path length limit, no link
// followed), other volumes met on the way shown but never entered or counted, /proc, /sys and
// /dev never entered. It keeps a small record per folder (its total, its sub-folders) and, for the
// folders near the root that a caller wants to show, their other entries too. The size scanner's
// totals and the disk lens's tree both come from it, so they always agree.
// Each file is described by one statx relative to its open parent; a folder is opened by name
// in one call that also refuses to cross into another volume, so it costs no statx of its own.
// Every tool that reads a folder tree reads it here, with what it needs passed as options: the
// parallel walk (`walkTree`) for totals, searches by size and content and the sweep; the ordered
// walk (`walkInOrder`) where the order of the visit or a skipped branch matters; `readFolder` for
// one folder. An entry or time budget that runs out always says so.

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <climits>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "platform/files/EntryFacts.h"
#include "platform/files/HeadsAhead.h"

namespace platform {
class DescriptorBudget;
}

namespace platform::files {

// An entry of a walked folder that is not a folder walked in turn (a file, a link, a socket...).
struct WalkedFile {
    std::string name;
    EntryKind kind = EntryKind::Other;
    bool readable = true;     // false when the entry could not be described
    qint64 countedBytes = 0;  // the allocated bytes this name adds to the totals: a file with
                              // several names counts at one of them only
    qint64 modifiedMs = 0;    // modification time, milliseconds since the epoch
};

struct WalkedFolder {
    std::string name;  // its name in its parent folder; the root's is its whole path
    const WalkedFolder* parent = nullptr;
    int depth = 0;  // the root is 0
    // Modification time, milliseconds since the epoch, where `dated`: read for the root, other
    // volumes' roots and the folders at a depth below `keepFilesAboveDepth` (those a caller shows
    // with their entries); left unread deeper, where a caller reads it only for the few it shows.
    qint64 modifiedMs = 0;
    bool dated = false;
    qint64 totalBytes = 0;  // allocated bytes of it and all below, as du counts: its own blocks too, each file once, other volumes left out
    qint64 ownBytes = 0;    // the part of totalBytes held by its own blocks and its entries that are not folders
    qint64 entries = 0;     // entries below it (its own and its folders', at any depth)
    bool readable = false;  // its entries could be read
    bool mountPoint = false;     // the root of another volume: shown, neither entered nor counted
    bool virtualSystem = false;  // /proc, /sys or /dev: shown, never entered
    bool partial = false;        // something below could not be read: the total is a lower bound
    // Why its own entries could not all be read, as the failed open, listing or description said
    // it then (the first failure met): a cause that may be gone by the time anyone asks (the
    // descriptors ran out while the walk held many folders open). None where they were read, or
    // where the walk stopped before reading it.
    std::optional<HeadFailure> unreadBecause;
    std::vector<WalkedFolder*> folders;  // its sub-folders, in the order they were read
    std::vector<WalkedFile> files;       // its other entries, kept only for folders near the root
    dev_t device = 0;
    ino_t inode = 0;  // 0 where the walk did not open it
    RemovalMark mark = RemovalMark::none;  // its own mark, from the statx that describes it
    // What the walk's caller noted of the folder in `onFolder` (0 until then): its verdict on the
    // folder, read back as each entry of it is handed over.
    int note = 0;

    // The folder's path in bytes, from the root's path.
    std::string path() const;
};

// One entry that is not a folder, as the walk described it, handed to a caller as it is read.
struct WalkedEntry {
    const WalkedFolder* folder = nullptr;  // the folder it is in (its path: folder->path())
    const char* name = nullptr;
    EntryKind kind = EntryKind::Other;
    qint64 allocatedBytes = 0;
    qint64 logicalBytes = 0;
    qint64 modifiedMs = 0;
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 1;
    int worker = 0;  // which of the walk's threads calls: 0 .. treeWalkThreads() - 1
    // The folder, open while the entry is handed over: a caller that reads the entry opens it
    // relative to this, by its name, never by a path.
    int folderFd = -1;
    RemovalMark mark = RemovalMark::none;  // its own mark, from the statx that described it
    // The file itself, open for reading, where the walk opened it to describe it (`opensToRead`);
    // -1 otherwise. The walk closes it once the entry has been handed over, unless the caller took it.
    mutable int openFd = -1;
    int takeOpenFd() const {
        const int fd = openFd;
        openFd = -1;
        return fd;
    }
};

struct TreeWalkOptions {
    // The files of folders at a depth below this are kept (the root is depth 0; 0 keeps none).
    int keepFilesAboveDepth = 0;
    // The walk stops once it has read more entries than this; the tree is then `stopped`.
    qint64 maxEntries = std::numeric_limits<qint64>::max();
    // The walk stops at the first folder it finishes past this moment; the tree is then `stopped`.
    // None: no time bound.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Folders deeper than this are shown (with no entries) but not read; the root is depth 0.
    int maxDepth = INT_MAX;
    // Entries left out, a folder with everything below it: asked with the folder they are in and
    // their name. Asked on the walk's threads. None leaves nothing out.
    std::function<bool(const WalkedFolder& parent, const char* name)> leaveOut;
    // Called once for every folder the walk reads, on the walk's threads, with the folder open as
    // `fd`, before any of its entries is asked about or handed over; a folder's parent is called
    // first. A caller reads what it needs of the folder here, once (marks relative to `fd`), and
    // keeps its verdict in `folder.note`.
    std::function<void(WalkedFolder& folder, int fd)> onFolder;
    // Called for every entry that is not a folder, on the walk's threads, as soon as it is
    // described: a caller's search needs no names kept. Entries that could not be described are
    // not handed over (their folder is `partial`).
    std::function<void(const WalkedEntry& entry)> onEntry;
    // Which entries that are not folders are described (a statx each) and handed over, asked with
    // the folder and the name of each whose kind the folder's listing already gave: a search for
    // a few names describes only those. An entry left undescribed counts among its folder's
    // entries, not in its bytes. None describes every entry.
    std::function<bool(const WalkedFolder& folder, const char* name)> describes;
    // Which regular files (as the folder's listing names them) are opened and described by the
    // open file's own statx instead of by name: a caller that reads each one's first bytes gets it
    // handed over open (WalkedEntry::openFd), so a file it reads costs one description and one open.
    // Opened as the bounded reader opens a file: no link followed, never waiting on a FIFO or a
    // device, its access time left alone where the walk may. None opens nothing.
    std::function<bool(const WalkedFolder& folder, const char* name)> opensToRead;
    // When open, the root is the entry of this folder named by the walk's root (one name), opened
    // without following a link: a caller that reached the folder safely walks below it.
    int rootParentFd = -1;
    // Each folder's inode is read (one statx of the open folder): a caller that acts on the walked
    // folders later checks it is still the same folder.
    bool folderIdentities = false;
    // The descriptors the walk may keep open for later (folders whose sub-folders wait); none: the
    // process's own.
    DescriptorBudget* budget = nullptr;
};

// A file the walk met under several names: how many names it has, and how many the walk met.
struct LinkedFileNames {
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    int namesMet = 0;
    qint64 bytes = 0;  // its allocated bytes, counted once in the totals
};

// How many threads a walk may call `onEntry` from at most (for per-thread collections).
int treeWalkThreads();

// Starts now every thread that helps walks along and keeps them from then on. A thread's start
// takes descriptors of its own (its event loop's wake-up, which the toolkit aborts without), so a
// process about to use up its descriptors (a child that lowers its limit) starts them first, and
// its walks then never start one.
void startWalkHelpers();

class WalkedTree;
class WalkedTree;
std::shared_ptr<const WalkedTree> walkTree(const QByteArray& root, const TreeWalkOptions& options);

class WalkedTree {
public:
    WalkedTree();
    ~WalkedTree();
    WalkedTree(const WalkedTree&) = delete;
    WalkedTree& operator=(const WalkedTree&) = delete;

    const WalkedFolder* root() const { return m_root; }
    qint64 totalBytes() const { return m_root ? m_root->totalBytes : 0; }
    qint64 entries() const { return m_root ? m_root->entries : 0; }
    // Entries were left unread: unreadable folders, or the entry budget ran out.
    bool partial() const { return m_root && m_root->partial; }
    // The entry budget ran out before the walk ended: the totals are not those of the tree.
    bool stopped() const { return m_stopped; }

    // Whether the walk counted the file (device, inode) under this name in this folder: a file with
    // several names counts at exactly one of them. A file with one name always counts.
    bool countsName(const WalkedFolder* folder, const std::string& name, dev_t device, ino_t inode,
                    nlink_t links) const;
    // Every file of the tree with several names.
    const std::vector<LinkedFileNames>& linkedFiles() const { return m_linkedFiles; }
    // What removing the whole tree frees: its total less the files that keep a name outside it
    // (every name met inside frees the file's blocks, as the removal's own count has it). Whole
    // only for a walk that was not stopped.
    qint64 freedBytes() const;

private:
    friend struct TreeWalkState;
    friend std::shared_ptr<const WalkedTree> walkTree(const QByteArray& root, const TreeWalkOptions& options);
    WalkedFolder* m_root = nullptr;
    bool m_stopped = false;
    std::vector<std::unique_ptr<std::deque<WalkedFolder>>> m_arenas;  // one per worker: stable addresses
    // Files with several names: where the walk counted each.
    std::map<std::pair<dev_t, ino_t>, std::pair<const WalkedFolder*, std::string>> m_linkedOwners;
    std::vector<LinkedFileNames> m_linkedFiles;
};

// Walks everything below `root` (exact bytes; a link or a missing folder gives none).
inline std::shared_ptr<const WalkedTree> walkTree(const QByteArray& root) { return walkTree(root, TreeWalkOptions{}); }

// The allocated bytes at `path` as the walk counts them: a file's or a link's own blocks, or a
// folder's own blocks with everything below it. 0 when nothing is there.
qint64 walkedBytesAt(const QByteArray& path);

// Whether walks open sub-folders with the kernel refusing other volumes in the open itself (true
// where the kernel can); false makes them describe each folder by statx before opening it, as on
// kernels that cannot. Gives the previous setting; for tests of both ways.
bool setOpenRefusesOtherVolumes(bool refuses);

enum class WalkStep {
    Continue,      // go on, entering this entry when it is a folder
    SkipChildren,  // go on, but do not enter this folder
    Stop,          // end the walk
};

// One entry met by the ordered walk.
struct DirectoryEntry {
    QString name;
    QString path;
    QByteArray nativePath;          // the path's exact bytes (a name that is not UTF-8 does not survive `path`)
    std::optional<EntryInfo> info;  // none when the entry could not be described
    bool mountPoint = false;        // a folder that is the root of another volume: never entered
    int depth = 1;                  // the root's own entries are at depth 1
};

struct OrderedWalkOptions {
    bool withHidden = true;  // hidden entries are visited (and entered) like any other
    int maxDepth = INT_MAX;  // folders at this depth are visited but not entered
    // The walk stops after visiting this many entries and says it was cut.
    qint64 maxEntries = std::numeric_limits<qint64>::max();
    // The descriptors the walk may keep open for later (the folders below the one it reads); none:
    // the process's own.
    DescriptorBudget* budget = nullptr;
};

struct OrderedWalkResult {
    bool rootReadable = false;
    bool cut = false;  // the entry budget ran out: entries were left unvisited
    qint64 visited = 0;
    // The folders the walk was to enter but could not open or list (their exact paths), in the
    // order met: what they hold was not visited.
    QList<QByteArray> unentered;
};

// Visits everything below `root` depth first, each folder's entries in name order (bytes) and each
// folder before its contents, on the calling thread. Links are never followed; other volumes'
// mount points, /proc, /sys, /dev and folders that cannot be read are visited but not entered.
// Each folder is opened relative to its parent, so depth is no limit.
OrderedWalkResult walkInOrder(const QByteArray& root, const OrderedWalkOptions& options,
                              const std::function<WalkStep(const DirectoryEntry&)>& visit);

// The direct entries of a folder as scan records need them (hidden ones included, name order).
// None when the folder cannot be listed (missing, not a folder, a link, a virtual system folder).
std::optional<std::vector<DirectoryEntry>> listFolder(const QString& path);
// The same entries, each handed to `visit` as it is read, in the order the file system gives them:
// nothing of the folder is kept meanwhile, so a folder of half a million entries costs what the
// caller keeps. Ends early once every walk is told to end. False when the folder cannot be listed.
bool visitFolder(const QString& path, const std::function<void(const DirectoryEntry&)>& visit);

struct AllocatedTotal {
    qint64 bytes = 0;    // allocated bytes of the folder and everything below it, each hard-linked file once
    qint64 entries = 0;  // entries read
    bool cut = false;    // the budget ran out: the bytes are a lower bound
};
// What the entry at `nativePath` occupies: a file or link itself, or everything below a folder
// read by the parallel walk (hidden entries included, other volumes left out), stopping once more
// than `maxEntries` entries were read. None when nothing can be read.
std::optional<AllocatedTotal> allocatedTotalOf(const QByteArray& nativePath,
                                               qint64 maxEntries = std::numeric_limits<qint64>::max(),
                                               bool withHidden = true);
// Its bytes alone; 0 when nothing can be read.
qint64 allocatedSizeOf(const QByteArray& nativePath, qint64 maxEntries = std::numeric_limits<qint64>::max());

// The entries of one folder described as the walk describes them (hidden ones included, name
// order): folders with their mount flag, files with their allocated size. None when the folder
// cannot be read (missing, a link, not a folder, a virtual system folder).
struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Other;
    bool readable = false;
    bool mountPoint = false;
    qint64 allocatedBytes = 0;
    qint64 modifiedMs = 0;
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 1;
};
std::optional<std::vector<FolderEntry>> readFolder(const QByteArray& path);
// The same for a folder already open (reached by the caller without links); the descriptor stays open.
std::optional<std::vector<FolderEntry>> readFolderAt(int folderFd);

// The modification time of a walked folder as it is now, milliseconds since the epoch: reached from
// the walk's root one folder at a time, never through a link (no path length limit). None when it
// is gone or a link now.
std::optional<qint64> modifiedMsecsOf(const WalkedFolder& folder);
// The same for the folder reached from `root` through the folder names `below`, in order.
std::optional<qint64> modifiedMsecsBelow(const QByteArray& root, const std::vector<std::string>& below);

// The type of the file system holding `path` ("ext4", "btrfs", "tmpfs") as a mountinfo text names
// it: the mount whose point is the longest one holding the path. Empty when none does.
QString fileSystemTypeIn(const QByteArray& mountinfo, const QString& path);
// The same from this process's /proc/self/mountinfo.
QString fileSystemTypeAt(const QString& path);

// Ends every walk running or started from now on, as the program quits: each stops at its next
// folder (or entry, for the ordered walk) and says it was cut; a removal stops at its next entry
// and reports what went.
void endEveryWalk();
bool walksEnd();
// Lets walks and removals run whole again (a test's next case after a quit it played).
void resumeWalks();

}  // namespace platform::files
