#pragma once
// Reads folders the way the size scanner needs them: entries described without following links
// (lstat), listings in name order without hidden entries, deep walks in that same order, and a
// fast total of the space a folder's files occupy.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::files {

enum class EntryKind { Directory, RegularFile, SymbolicLink, Other };

// What the file system says about one entry itself (a link describes the link, not its target).
struct EntryInfo {
    EntryKind kind = EntryKind::Other;
    qint64 allocatedSize = 0;  // blocks actually allocated (st_blocks x 512)
    qint64 logicalSize = 0;    // length in bytes (st_size)
    std::optional<QDateTime> modified;
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t linkCount = 1;

    bool isDirectory() const { return kind == EntryKind::Directory; }
    bool isRegularFile() const { return kind == EntryKind::RegularFile; }
};

// The entry at `path` itself; none when it cannot be read (missing, no permission).
std::optional<EntryInfo> entryInfo(const QString& path);

// Names starting with a dot are hidden.
bool isHiddenName(const QString& name);

// A folder that is delivered as one item rather than entered: an application bundle ("X.app").
bool isPackageName(const QString& name);
// The same test on a name's bytes, before any text is made of them.
bool isPackageNameBytes(const std::string& name);

// Kernel and device trees that hold no files of the user's and are never walked:
// /proc, /sys and /dev.
bool isVirtualSystemFolder(const QString& path);

struct DirectoryEntry {
    QString name;
    QString path;
    QByteArray nativePath;  // the path's exact bytes (a name that is not UTF-8 does not survive `path`)
    std::optional<EntryInfo> info;  // none when the entry could not be read
};

// The direct entries of a folder, hidden ones left out, sorted by name (byte order). None when
// the folder cannot be listed (missing, not a folder, a link, no permission, a virtual system folder).
std::optional<std::vector<DirectoryEntry>> listDirectory(const QString& path);

enum class WalkStep {
    Continue,      // go on, entering this entry when it is a folder
    SkipChildren,  // go on, but do not enter this folder
    Stop,          // end the walk
};

// Visits everything below `root` depth first, each folder's entries in name order and each folder
// before its contents, hidden entries left out. Links are never followed; virtual system folders
// and other volumes' mount points are delivered but not entered; folders that cannot be listed are
// delivered and not entered.
// Returns false when `root` itself cannot be listed.
bool walk(const QString& root, const std::function<WalkStep(const DirectoryEntry&)>& visit);
// The same walk with hidden entries delivered (and entered) like any other.
bool walkWithHidden(const QString& root, const std::function<WalkStep(const DirectoryEntry&)>& visit);

struct AllocatedTotal {
    qint64 bytes = 0;    // allocated size of the regular files taken, each hard-linked file once
    qint64 entries = 0;  // entries taken (folders, files, links, unreadable entries alike)
};

// Space used by the entries that are not folders below `root` (files, links), counting the first `maxEntries` entries in the
// order `walk` delivers them, hidden entries included (they take space like any other). Folders
// are opened relative to their parent, so trees deeper than PATH_MAX are measured whole. Large budgets are walked on several
// threads when the whole tree fits in the budget (the order then does not change the total).
// None when `root` cannot be listed.
std::optional<AllocatedTotal> allocatedSizeBelow(const QString& root, qint64 maxEntries);

// Allocated bytes of the entry at `nativePath` (exact bytes): a file or link itself, or a folder's
// regular files as allocatedSizeBelow counts them. 0 when nothing can be read.
qint64 allocatedSizeOf(const QByteArray& nativePath, qint64 maxEntries);

}  // namespace platform::files
