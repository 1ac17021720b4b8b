// SPDX-License-Identifier: GPL-3.0-or-later
// The ordered walk, one folder's listing and the totals asked by path: the same reading as the
// parallel walk (getdents64 batches, one statx per entry relative to its open parent, no link
// followed, no other volume entered), for the callers that need an order, a skipped branch or one
// figure.

#include "platform/files/TreeWalk.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "platform/DescriptorBudget.h"
#include "platform/files/TreeWalkReading.h"
#include "platform/files/TrustedPath.h"

namespace platform::files {

using namespace walking;

namespace {


bool isVirtualSystemPath(const std::string& path) { return path == "/proc" || path == "/sys" || path == "/dev"; }

std::string trimmed(const QByteArray& bytes) {
    std::string p = bytes.toStdString();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string childPath(const std::string& parent, const std::string& name) {
    if (!parent.empty() && parent.back() == '/') return parent + name;
    return parent + "/" + name;
}

struct RawEntry {
    std::string name;
    bool readable = false;
    bool mountRoot = false;
    struct statx sx {};
    bool isDirectory() const { return readable && (sx.stx_mode & S_IFMT) == S_IFDIR; }
};

// The device of the open folder `fd`, for telling mount points among its entries.
std::optional<dev_t> deviceOf(int fd) {
    struct statx self {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE, &self) != 0) return std::nullopt;
    return makedev(self.stx_dev_major, self.stx_dev_minor);
}

// The entry `name` of the open folder `fd` on `device`, described relative to it.
RawEntry describe(int fd, std::string name, dev_t device) {
    RawEntry e;
    e.name = std::move(name);
    e.readable = ::statx(fd, e.name.c_str(), kStatxFlags, kStatxFields, &e.sx) == 0;
    if (e.isDirectory()) e.mountRoot = isMountRoot(e.sx, device);
    return e;
}

// The names of the open folder `fd`, in name order. Only names are kept: each entry is described
// when its turn comes, so a folder of half a million entries holds their names and no more.
bool readNamesAt(int fd, std::vector<std::string>& out, bool withHidden) {
    const bool ok = readNames(fd, fillsEveryBatch(fd), [&](const char* name, unsigned char) {
        if (!withHidden && name[0] == '.') return;
        out.emplace_back(name);
    });
    std::sort(out.begin(), out.end());
    return ok;
}

EntryInfo infoOf(const struct statx& sx) {
    EntryInfo info;
    info.kind = kindOf(sx.stx_mode);
    info.allocatedSize = qint64(sx.stx_blocks) * 512;
    info.logicalSize = qint64(sx.stx_size);
    info.modified = QDateTime::fromMSecsSinceEpoch(millis(sx.stx_mtime), Qt::UTC);  // local only when shown
    info.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    info.inode = ino_t(sx.stx_ino);
    info.linkCount = nlink_t(sx.stx_nlink);
    info.mark = removalMarkOf(sx);
    return info;
}

DirectoryEntry makeEntry(const std::string& path, const RawEntry& raw, int depth) {
    DirectoryEntry e;
    e.name = QFile::decodeName(QByteArray::fromStdString(raw.name));
    e.nativePath = QByteArray::fromStdString(path);
    e.path = QFile::decodeName(e.nativePath);
    if (raw.readable) e.info = infoOf(raw.sx);
    e.mountPoint = raw.mountRoot;
    e.depth = depth;
    return e;
}

// The identity of the open folder `fd`: its device and inode.
std::optional<std::pair<dev_t, ino_t>> identityOf(int fd) {
    struct statx self {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &self) != 0) return std::nullopt;
    return std::make_pair(makedev(self.stx_dev_major, self.stx_dev_minor), ino_t(self.stx_ino));
}

}  // namespace

OrderedWalkResult walkInOrder(const QByteArray& rootBytes, const OrderedWalkOptions& options,
                              const std::function<WalkStep(const DirectoryEntry&)>& visit) {
    OrderedWalkResult result;
    const std::string root = trimmed(rootBytes);
    if (root.empty() || isVirtualSystemPath(root)) return result;
    // A folder below the one being read stays open for it only with a descriptor of the budget;
    // refused, it is closed and opened again from the one being read ("..") when its turn comes
    // back, checked to be the same folder, so a deep tree never holds the descriptors the process
    // needs.
    struct Frame {
        std::string path;
        OwnedFd folder;
        dev_t device = 0;
        ino_t inode = 0;
        std::vector<std::string> names;
        size_t next = 0;
        int depth = 0;
        KeptDescriptors kept;
    };
    DescriptorBudget& budget = options.budget ? *options.budget : DescriptorBudget::shared();
    std::vector<Frame> stack;
    {
        OwnedFd fd(::open(root.c_str(), kFolderOpenFlags));
        if (!fd.isOpen()) return result;
        const auto identity = identityOf(fd.get());
        if (!identity) return result;
        Frame first{root, std::move(fd), identity->first, identity->second, {}, 0, 0, {}};
        if (!readNamesAt(first.folder.get(), first.names, options.withHidden)) return result;
        stack.push_back(std::move(first));
    }
    result.rootReadable = true;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.names.size()) {
            OwnedFd up;
            if (stack.size() > 1 && !stack[stack.size() - 2].folder.isOpen())
                up.reset(::openat(top.folder.get(), "..", kFolderOpenFlags));
            stack.pop_back();
            // A folder let go is taken back only where ".." is still that folder; one that moved
            // meanwhile is not read further, nor the folders let go below it.
            while (!stack.empty() && !stack.back().folder.isOpen()) {
                Frame& below = stack.back();
                const auto identity = up.isOpen() ? identityOf(up.get()) : std::nullopt;
                if (identity && identity->first == below.device && identity->second == below.inode) {
                    below.folder = std::move(up);
                    break;
                }
                up.reset();
                result.unentered << QByteArray::fromStdString(below.path);
                stack.pop_back();
            }
            if (!stack.empty()) stack.back().kept.giveBack();  // read again now, no longer kept for later
            continue;
        }
        if (result.visited >= options.maxEntries || walksEnd()) {
            result.cut = true;
            break;
        }
        const RawEntry entry = describe(top.folder.get(), std::move(top.names[top.next++]), top.device);
        ++result.visited;
        std::string path = childPath(top.path, entry.name);
        const int depth = top.depth + 1;
        const WalkStep step = visit(makeEntry(path, entry, depth));
        if (step == WalkStep::Stop) break;
        if (step != WalkStep::Continue || !entry.isDirectory() || entry.mountRoot || isVirtualSystemPath(path) ||
            depth >= options.maxDepth)
            continue;
        OwnedFd fd(::openat(top.folder.get(), entry.name.c_str(), kFolderOpenFlags));
        const auto identity = fd.isOpen() ? identityOf(fd.get()) : std::nullopt;
        Frame child{std::move(path), std::move(fd), identity ? identity->first : 0,
                    identity ? identity->second : 0, {}, 0, depth, {}};
        if (!identity || !readNamesAt(child.folder.get(), child.names, options.withHidden)) {
            result.unentered << QByteArray::fromStdString(child.path);
            continue;
        }
        // The folder being read waits for its sub-folder: kept open with the budget's leave, else
        // closed until the sub-folder was read (the root always stays open).
        if (stack.size() > 1) {
            top.kept = KeptDescriptors::take(budget);
            if (!top.kept.held()) top.folder.reset();
        }
        stack.push_back(std::move(child));
    }
    return result;
}

std::optional<std::vector<DirectoryEntry>> listFolder(const QString& path) {
    const std::string root = trimmed(QFile::encodeName(path));
    if (root.empty() || isVirtualSystemPath(root)) return std::nullopt;
    const OwnedFd fd(::open(root.c_str(), kFolderOpenFlags));
    const std::optional<dev_t> device = fd.get() < 0 ? std::nullopt : deviceOf(fd.get());
    std::vector<std::string> names;
    if (!device || !readNamesAt(fd.get(), names, true)) return std::nullopt;
    std::vector<DirectoryEntry> out;
    out.reserve(names.size());
    for (std::string& name : names) {
        const RawEntry e = describe(fd.get(), std::move(name), *device);
        out.push_back(makeEntry(childPath(root, e.name), e, 1));
    }
    return out;
}

bool visitFolder(const QString& path, const std::function<void(const DirectoryEntry&)>& visit) {
    const std::string root = trimmed(QFile::encodeName(path));
    if (root.empty() || isVirtualSystemPath(root)) return false;
    const OwnedFd fd(::open(root.c_str(), kFolderOpenFlags));
    const std::optional<dev_t> device = fd.get() < 0 ? std::nullopt : deviceOf(fd.get());
    if (!device) return false;
    return readNames(fd.get(), fillsEveryBatch(fd.get()), [&](const char* name, unsigned char) {
        if (walksEnd()) return;
        const RawEntry e = describe(fd.get(), name, *device);
        visit(makeEntry(childPath(root, e.name), e, 1));
    });
}

std::optional<AllocatedTotal> allocatedTotalOf(const QByteArray& nativePath, qint64 maxEntries, bool withHidden) {
    const std::string path = trimmed(nativePath);
    struct statx sx {};
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), kStatxFlags, kStatxFields, &sx) != 0) return std::nullopt;
    // A link is sized as the link itself, whatever it points at.
    if ((sx.stx_mode & S_IFMT) != S_IFDIR) return AllocatedTotal{qint64(sx.stx_blocks) * 512, 0, false};
    if (maxEntries <= 0) return AllocatedTotal{0, 0, true};
    TreeWalkOptions options;
    options.maxEntries = maxEntries;
    if (!withHidden) options.leaveOut = [](const WalkedFolder&, const char* name) { return name[0] == '.'; };
    const auto tree = walkTree(QByteArray::fromStdString(path), options);
    if (!tree) return std::nullopt;
    if (!tree->stopped()) return AllocatedTotal{tree->totalBytes(), tree->entries(), false};
    // The budget is smaller than the tree: the figure is that of the first entries in name order,
    // depth first, so the same budget always gives the same figure.
    AllocatedTotal total{qint64(sx.stx_blocks) * 512, 0, true};
    std::set<std::pair<dev_t, ino_t>> linked;
    OrderedWalkOptions ordered;
    ordered.withHidden = withHidden;
    ordered.maxEntries = maxEntries;
    walkInOrder(QByteArray::fromStdString(path), ordered, [&](const DirectoryEntry& e) {
        ++total.entries;
        // A folder's own blocks count as the parallel walk counts them; another volume's never.
        if (e.info && (e.info->isDirectory() ? !e.mountPoint
                                             : e.info->linkCount <= 1 || linked.insert({e.info->device, e.info->inode}).second))
            total.bytes += e.info->allocatedSize;
        return WalkStep::Continue;
    });
    return total;
}

qint64 allocatedSizeOf(const QByteArray& nativePath, qint64 maxEntries) {
    const auto total = allocatedTotalOf(nativePath, maxEntries);
    return total ? total->bytes : 0;
}

}  // namespace platform::files
