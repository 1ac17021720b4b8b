// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/KeptLinkSearch.h"

#include <climits>
#include <ctime>
#include <string_view>

#include "platform/files/OwnedFd.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/TreeWalkReading.h"

namespace platform::files {

using namespace walking;

// What a search remembers of one folder: enough to know it unchanged, and what it holds that a
// search hands over or enters.
struct KeptLinkSearch::Folder {
    dev_t device = 0;
    ino_t inode = 0;
    struct statx_timestamp modified {};
    struct statx_timestamp changed {};
    // Its times were older than the file system's clock tick when it was read: a later change
    // gives it new times. A folder read within the tick of its last change is read again.
    bool settled = false;
    qint64 entries = 0;                   // its own entries
    std::vector<std::string> leadingOut;  // its links whose text may lead out of the root
    std::vector<std::string> staying;     // its other links
    std::map<std::string, std::unique_ptr<Folder>> folders;  // its sub-folders (none read yet: null)
};

namespace {

constexpr unsigned kFolderFields = STATX_TYPE | STATX_INO | STATX_MTIME | STATX_CTIME;
// File systems date changes by a clock that ticks at least this often (the coarsest common ones
// in whole seconds, FAT in two).
constexpr qint64 kClockTickNs = 2'000'000'000;

qint64 nanos(const struct statx_timestamp& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

bool sameTime(const struct statx_timestamp& a, const struct statx_timestamp& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether a link's text, read in a folder `depth` levels below the root (the root's own entries
// are at 0), may lead out of the root: an absolute text, a relative one climbing above the root,
// or one climbing after a named component (which may itself be a link leading anywhere).
bool mayLeadOut(std::string_view text, int depth) {
    if (text.empty()) return false;
    if (text.front() == '/') return true;
    int climbs = 0;
    bool named = false;
    while (!text.empty()) {
        const size_t slash = text.find('/');
        const std::string_view part = text.substr(0, slash);
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (named) return true;
            ++climbs;
        } else {
            named = true;
        }
    }
    return climbs > depth;
}

qint64 realTimeNs() {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

class Search {
public:
    Search(qint64 maxEntries, KeptLinks& out, const QByteArray& root)
        : m_maxEntries(maxEntries), m_out(out), m_path(root.toStdString()), m_startedNs(realTimeNs()) {}

    // Brings `kept` up to date with the open folder `fd`, `depth` levels below the root, and hands
    // over its links and those below it. False once the search is cut.
    bool visit(int fd, std::unique_ptr<KeptLinkSearch::Folder>& kept, int depth, dev_t parentDevice) {
        if (walksEnd()) return cut(LinksCutBy::ending);
        struct statx self {};
        if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kFolderFields, &self) != 0 ||
            (depth > 0 && isMountRoot(self, parentDevice))) {
            // Gone, unreadable, or another volume mounted here since: nothing of it is entered.
            kept.reset();
            return true;
        }
        const dev_t device = makedev(self.stx_dev_major, self.stx_dev_minor);
        const bool unchanged = kept && kept->settled && kept->device == device && kept->inode == ino_t(self.stx_ino) &&
                               sameTime(kept->modified, self.stx_mtime) && sameTime(kept->changed, self.stx_ctime);
        if (!unchanged) {
            if (!kept) kept = std::make_unique<KeptLinkSearch::Folder>();
            read(fd, *kept, depth, self);
        }
        KeptLinkSearch::Folder& folder = *kept;
        if (!handOver(folder, {})) return cut(LinksCutBy::entries);
        for (auto& [name, child] : folder.folders) {
            if (depth + 1 > KeptLinkSearch::kMaxDepth) return cut(LinksCutBy::depth);
            // A folder remembered with no sub-folders is known unchanged by one statx from here:
            // most folders of a tree are such, and none of them need opening then.
            if (child && child->folders.empty() && unchangedLeaf(fd, name, *child, device)) {
                if (!handOver(*child, name)) return cut(LinksCutBy::entries);
                continue;
            }
            const OwnedFd sub(::openat(fd, name.c_str(), kFolderOpenFlags));
            if (!sub.isOpen()) {
                child.reset();
                continue;
            }
            const size_t length = m_path.size();
            m_path.append(1, '/').append(name);
            const bool goOn = visit(sub.get(), child, depth + 1, device);
            m_path.resize(length);
            if (!goOn) return false;
        }
        return true;
    }

private:
    // Whether the sub-folder `name` of the open folder `fd` (on `device`) is as `kept` remembers it.
    static bool unchangedLeaf(int fd, const std::string& name, const KeptLinkSearch::Folder& kept, dev_t device) {
        struct statx sx {};
        if (!kept.settled || ::statx(fd, name.c_str(), kStatxFlags, kFolderFields, &sx) != 0) return false;
        return S_ISDIR(sx.stx_mode) && !isMountRoot(sx, device) && makedev(sx.stx_dev_major, sx.stx_dev_minor) == kept.device &&
               ino_t(sx.stx_ino) == kept.inode && sameTime(kept.modified, sx.stx_mtime) && sameTime(kept.changed, sx.stx_ctime);
    }

    // Counts the folder's entries and hands over its links (`below`: its name in the folder on
    // hand, empty for that folder itself). False past the entry bound.
    bool handOver(const KeptLinkSearch::Folder& folder, const std::string& below) {
        m_out.entries += folder.entries;
        if (m_out.entries > m_maxEntries) return false;
        const std::string prefix = below.empty() ? std::string{} : below + '/';
        for (const std::string& name : folder.leadingOut) m_out.leadingOut.push_back(pathOf(prefix + name));
        for (const std::string& name : folder.staying) m_out.staying.push_back(pathOf(prefix + name));
        return true;
    }

    bool cut(LinksCutBy by) {
        m_out.cut = true;
        m_out.cutBy = by;
        return false;
    }

    QByteArray pathOf(const std::string& name) const {
        return QByteArray::fromStdString(m_path) + '/' + QByteArray::fromStdString(name);
    }

    // Reads the folder afresh: its links and its sub-folders, whose own records are kept by name.
    void read(int fd, KeptLinkSearch::Folder& folder, int depth, const struct statx& self) {
        ++m_out.foldersRead;
        folder.device = makedev(self.stx_dev_major, self.stx_dev_minor);
        folder.inode = ino_t(self.stx_ino);
        folder.modified = self.stx_mtime;
        folder.changed = self.stx_ctime;
        const qint64 lastChange = std::max(nanos(self.stx_mtime), nanos(self.stx_ctime));
        folder.settled = m_startedNs - lastChange >= kClockTickNs;
        folder.entries = 0;
        folder.leadingOut.clear();
        folder.staying.clear();
        std::map<std::string, std::unique_ptr<KeptLinkSearch::Folder>> folders;
        // A descriptor of its own: reading moves the offset of the one the sub-folders open from.
        const OwnedFd own(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        char text[PATH_MAX + 1];
        const bool whole = own.isOpen() && readNames(own.get(), fillsEveryBatch(own.get()), [&](const char* name, unsigned char type) {
            ++folder.entries;
            if (type == DT_UNKNOWN) {
                struct statx sx {};
                if (::statx(fd, name, kStatxFlags, STATX_TYPE, &sx) != 0) return;
                type = S_ISDIR(sx.stx_mode) ? DT_DIR : S_ISLNK(sx.stx_mode) ? DT_LNK : DT_REG;
            }
            if (type == DT_DIR) {
                const auto known = folder.folders.find(name);
                folders[name] = known != folder.folders.end() ? std::move(known->second) : nullptr;
            } else if (type == DT_LNK) {
                const ssize_t length = ::readlinkat(fd, name, text, PATH_MAX);
                const bool out = length < 0 || mayLeadOut(std::string_view(text, size_t(length)), depth);
                (out ? folder.leadingOut : folder.staying).emplace_back(name);
            }
        });
        folder.folders = std::move(folders);
        // A folder read only in part is read again next time.
        if (!whole) folder.settled = false;
    }

    const qint64 m_maxEntries;
    KeptLinks& m_out;
    std::string m_path;
    const qint64 m_startedNs;
};

}  // namespace

KeptLinkSearch::KeptLinkSearch() = default;
KeptLinkSearch::~KeptLinkSearch() = default;

KeptLinks KeptLinkSearch::linksBelow(const QByteArray& root, qint64 maxEntries) {
    KeptLinks out;
    std::lock_guard lock(m_mutex);
    const OwnedFd fd(::open(root.constData(), kFolderOpenFlags));
    if (!fd.isOpen()) {
        m_roots.erase(root);
        return out;
    }
    out.readable = true;
    Search(maxEntries, out, root).visit(fd.get(), m_roots[root], 0, 0);
    return out;
}

}  // namespace platform::files
