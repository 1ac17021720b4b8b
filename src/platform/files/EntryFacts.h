// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file system says about one entry itself (a link describes the link, not its target),
// and the few facts about names and places every reader of a folder tree shares.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform::files {

enum class EntryKind { Directory, RegularFile, SymbolicLink, Other };

// A mark (chattr's immutable or append-only) that keeps an entry from being removed or renamed, by
// its owner and by root alike, until someone allowed to (CAP_LINUX_IMMUTABLE) takes it off.
enum class RemovalMark : unsigned char { none, immutable, appendOnly };
// The mark the kernel reports in a statx's attributes (its stx_attributes_mask and stx_attributes),
// with every statx: no field asked for, no file opened.
inline RemovalMark removalMarkOf(quint64 attributesMask, quint64 attributes) {
    if (attributesMask & attributes & STATX_ATTR_IMMUTABLE) return RemovalMark::immutable;
    if (attributesMask & attributes & STATX_ATTR_APPEND) return RemovalMark::appendOnly;
    return RemovalMark::none;
}

struct EntryInfo {
    EntryKind kind = EntryKind::Other;
    qint64 allocatedSize = 0;  // blocks actually allocated (st_blocks x 512)
    qint64 logicalSize = 0;    // length in bytes (st_size)
    std::optional<QDateTime> modified;  // an instant, in UTC: made local only where a row shows it
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t linkCount = 1;
    RemovalMark mark = RemovalMark::none;  // its own mark (immutable, append-only)

    bool isDirectory() const { return kind == EntryKind::Directory; }
    bool isRegularFile() const { return kind == EntryKind::RegularFile; }
};

// The entry at `path` itself; none when it cannot be read (missing, no permission).
std::optional<EntryInfo> entryInfo(const QString& path);
// The same for the entry at the exact bytes `nativePath` (a name that is not UTF-8 included).
std::optional<EntryInfo> entryInfo(const QByteArray& nativePath);

// Names starting with a dot are hidden.
bool isHiddenName(const QString& name);

// An application bundle, delivered as one item rather than entered: a folder named "X.app" (any
// case) that has a bundle's own layout, Contents/Info.plist. Any other folder, whatever its name
// (a Flatpak's ~/.var/app/org.example.App, a project's web.app), is a folder like any other.
bool isApplicationBundle(const QByteArray& folderPath);
// Whether a name could be a bundle's at all ("X.app", any case): the cheap test before the layout's.
bool hasBundleName(const char* name, size_t length);

// Kernel and device trees that hold no files of the user's and are never walked:
// /proc, /sys and /dev.
bool isVirtualSystemFolder(const QString& path);

}  // namespace platform::files
