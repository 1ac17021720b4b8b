#include "platform/files/DirectoryWalker.h"

#include "platform/files/TreeWalk.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <dirent.h>
#include <memory>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace platform::files {
namespace {

// One entry as read from the folder, before any Qt type is made: the walks stay in bytes so a
// name that is not valid UTF-8 is still measured.
struct RawEntry {
    std::string name;
    bool readable = false;
    bool mountRoot = false;  // a folder that is the root of another volume: never entered
    struct stat st {};

    bool isDirectory() const { return readable && S_ISDIR(st.st_mode); }
};

std::string trimmedRoot(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string childPath(const std::string& parent, const std::string& name) {
    if (!parent.empty() && parent.back() == '/') return parent + name;
    return parent + "/" + name;
}

bool isVirtualSystemPath(const std::string& path) { return path == "/proc" || path == "/sys" || path == "/dev"; }

// Whether the folder `name` in the open folder `fd` is the root of another volume: the kernel says
// so where it can (bind mounts of the same file system included), else its device differs.
bool isMountRootAt(int fd, const char* name, dev_t device, dev_t folderDevice) {
    struct statx sx {};
    if (::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE, &sx) == 0 &&
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return device != folderDevice;
}

// Reads the entries of the open folder `fd` (left open), each described with lstat relative to
// it, so no path length limit applies. Hidden entries are left out unless asked for.
bool readEntriesAt(int fd, std::vector<RawEntry>& out, bool sorted, bool withHidden) {
    const int own = ::dup(fd);
    if (own < 0) return false;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return false;
    }
    ::rewinddir(dir);
    struct stat self {};
    const dev_t folderDevice = ::fstat(fd, &self) == 0 ? self.st_dev : 0;
    while (const dirent* d = ::readdir(dir)) {
        if (d->d_name[0] == '.') {
            if (!withHidden) continue;
            if (d->d_name[1] == '\0' || (d->d_name[1] == '.' && d->d_name[2] == '\0')) continue;
        }
        RawEntry e;
        e.name = d->d_name;
        e.readable = ::fstatat(fd, d->d_name, &e.st, AT_SYMLINK_NOFOLLOW) == 0;
        if (e.readable && S_ISDIR(e.st.st_mode)) e.mountRoot = isMountRootAt(fd, d->d_name, e.st.st_dev, folderDevice);
        out.push_back(std::move(e));
    }
    ::closedir(dir);
    if (sorted) {
        std::sort(out.begin(), out.end(), [](const RawEntry& a, const RawEntry& b) { return a.name < b.name; });
    }
    return true;
}

// Opens a folder for listing without following a final link.
int openFolderAt(int parentFd, const char* name) {
    return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Reads the entries of the folder at `path`; the folder is opened without following a final
// link, so a link is never listed as if it were its target.
bool readEntries(const std::string& path, std::vector<RawEntry>& out, bool sorted, bool withHidden = false) {
    if (isVirtualSystemPath(path)) return false;
    const int fd = openFolderAt(AT_FDCWD, path.c_str());
    if (fd < 0) return false;
    const bool ok = readEntriesAt(fd, out, sorted, withHidden);
    ::close(fd);
    return ok;
}

// An open folder shared by the entries still to be read below it.
struct SharedFolder {
    explicit SharedFolder(int fd) : fd(fd) {}
    ~SharedFolder() {
        if (fd >= 0) ::close(fd);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    const int fd;
};

qint64 allocatedBytes(const struct stat& st) { return qint64(st.st_blocks) * 512; }

EntryInfo infoFromStat(const struct stat& st) {
    EntryInfo info;
    if (S_ISDIR(st.st_mode)) {
        info.kind = EntryKind::Directory;
    } else if (S_ISREG(st.st_mode)) {
        info.kind = EntryKind::RegularFile;
    } else if (S_ISLNK(st.st_mode)) {
        info.kind = EntryKind::SymbolicLink;
    }
    info.allocatedSize = allocatedBytes(st);
    info.logicalSize = qint64(st.st_size);
    info.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.linkCount = st.st_nlink;
    return info;
}

DirectoryEntry makeEntry(const std::string& path, const RawEntry& raw) {
    DirectoryEntry e;
    e.name = QFile::decodeName(QByteArray::fromStdString(raw.name));
    e.nativePath = QByteArray::fromStdString(path);
    e.path = QFile::decodeName(e.nativePath);
    if (raw.readable) e.info = infoFromStat(raw.st);
    return e;
}

// Depth-first walk in name order, each folder before its contents. Each folder is opened relative
// to its parent's descriptor (no path length limit); a folder's entries are read whole before any
// of them is entered, and only the folders on the current branch stay open.
template <typename Visit>
bool walkRaw(const std::string& root, bool withHidden, Visit&& visit) {
    struct Frame {
        std::string path;
        std::shared_ptr<SharedFolder> folder;
        std::vector<RawEntry> entries;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    {
        if (isVirtualSystemPath(root)) return false;
        const int fd = openFolderAt(AT_FDCWD, root.c_str());
        if (fd < 0) return false;
        Frame first{root, std::make_shared<SharedFolder>(fd), {}, 0};
        if (!readEntriesAt(fd, first.entries, true, withHidden)) return false;
        stack.push_back(std::move(first));
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.entries.size()) {
            stack.pop_back();
            continue;
        }
        const RawEntry& entry = top.entries[top.next++];
        std::string path = childPath(top.path, entry.name);
        const WalkStep step = visit(path, entry);
        if (step == WalkStep::Stop) return true;
        if (step == WalkStep::Continue && entry.isDirectory() && !entry.mountRoot && !isVirtualSystemPath(path)) {
            const int fd = openFolderAt(top.folder->fd, entry.name.c_str());
            if (fd < 0) continue;
            Frame child{std::move(path), std::make_shared<SharedFolder>(fd), {}, 0};
            // `top` may dangle after the push; it is not used again in this round.
            if (readEntriesAt(fd, child.entries, true, withHidden)) stack.push_back(std::move(child));
        }
    }
    return true;
}

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
    bool operator<(const FileId& o) const { return device != o.device ? device < o.device : inode < o.inode; }
};
struct FileIdHash {
    size_t operator()(const FileId& id) const noexcept { return std::hash<ino_t>()(id.inode) * 31u + size_t(id.device); }
};

std::optional<AllocatedTotal> sequentialTotal(const std::string& root, qint64 maxEntries) {
    AllocatedTotal total;
    std::unordered_set<FileId, FileIdHash> seenLinked;
    const bool ok = walkRaw(root, /*withHidden=*/true, [&](const std::string&, const RawEntry& e) {
        if (total.entries >= maxEntries) return WalkStep::Stop;
        ++total.entries;
        if (e.readable && !S_ISDIR(e.st.st_mode)) {
            if (e.st.st_nlink <= 1 || seenLinked.insert(FileId{e.st.st_dev, e.st.st_ino}).second) {
                total.bytes += allocatedBytes(e.st);
            }
        }
        return WalkStep::Continue;
    });
    if (!ok) return std::nullopt;
    return total;
}

// Below this budget an ordered walk is cheap enough and needs no threads.
constexpr qint64 kParallelBudget = 20000;

}  // namespace

std::optional<EntryInfo> entryInfo(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return infoFromStat(st);
}

bool isHiddenName(const QString& name) { return name.startsWith(QLatin1Char('.')); }

bool isPackageName(const QString& name) {
    return name.size() > 4 && name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

bool isPackageNameBytes(const std::string& name) {
    // ".app" is ASCII, so its bytes end the name in any encoding; more than four bytes means at
    // least one character before it, as the text test asks.
    return name.size() > 4 && ::strncasecmp(name.data() + name.size() - 4, ".app", 4) == 0;
}

bool isVirtualSystemFolder(const QString& path) {
    return isVirtualSystemPath(trimmedRoot(QFile::encodeName(path).toStdString()));
}

std::optional<std::vector<DirectoryEntry>> listDirectory(const QString& path) {
    const std::string root = trimmedRoot(QFile::encodeName(path).toStdString());
    std::vector<RawEntry> raw;
    if (root.empty() || !readEntries(root, raw, true)) return std::nullopt;
    std::vector<DirectoryEntry> out;
    out.reserve(raw.size());
    for (const RawEntry& e : raw) out.push_back(makeEntry(childPath(root, e.name), e));
    return out;
}

bool walk(const QString& root, const std::function<WalkStep(const DirectoryEntry&)>& visit) {
    const std::string start = trimmedRoot(QFile::encodeName(root).toStdString());
    if (start.empty()) return false;
    return walkRaw(start, /*withHidden=*/false,
                   [&](const std::string& path, const RawEntry& e) { return visit(makeEntry(path, e)); });
}

bool walkWithHidden(const QString& root, const std::function<WalkStep(const DirectoryEntry&)>& visit) {
    const std::string start = trimmedRoot(QFile::encodeName(root).toStdString());
    if (start.empty()) return false;
    return walkRaw(start, /*withHidden=*/true,
                   [&](const std::string& path, const RawEntry& e) { return visit(makeEntry(path, e)); });
}

namespace {
std::optional<AllocatedTotal> allocatedTotalBelow(const std::string& start, qint64 maxEntries) {
    if (start.empty()) return std::nullopt;
    if (maxEntries > kParallelBudget) {
        TreeWalkOptions options;
        options.maxEntries = maxEntries;
        const auto tree = walkTree(QByteArray::fromStdString(start), options);
        if (!tree) return std::nullopt;  // the root could not be listed
        if (!tree->stopped()) return AllocatedTotal{tree->totalBytes(), tree->entries()};
    }
    return sequentialTotal(start, std::max<qint64>(maxEntries, 0));
}
}  // namespace

std::optional<AllocatedTotal> allocatedSizeBelow(const QString& root, qint64 maxEntries) {
    return allocatedTotalBelow(trimmedRoot(QFile::encodeName(root).toStdString()), maxEntries);
}

qint64 allocatedSizeOf(const QByteArray& nativePath, qint64 maxEntries) {
    // lstat: a link is sized as the link itself, whatever it points at.
    const std::string path = trimmedRoot(nativePath.toStdString());
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) return allocatedBytes(st);
    const auto total = allocatedTotalBelow(path, maxEntries);
    return total ? total->bytes : 0;
}

}  // namespace platform::files
