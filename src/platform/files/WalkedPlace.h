// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reaches a path a walk produced again, later (to read it, to show it, to remove it): from the
// walked root one component at a time without following a link or crossing a mount, and checked
// to be the very entry the walk saw (device and inode). An entry that changed since is reported
// as changed, never read or acted on through its new form.

#include <QByteArray>
#include <QDateTime>
#include <optional>
#include <sys/types.h>

#include "platform/files/TrustedPath.h"

namespace platform {

// Which entry a walk saw at a place: its device and inode.
struct EntryIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const EntryIdentity&) const = default;
};

// Where a walk found an entry: the folder it walked (resolved once, as the user picked it) and
// the entry's identity there.
struct WalkedPlace {
    QByteArray root;
    EntryIdentity identity;

    bool operator==(const WalkedPlace&) const = default;
};

// Opens the folder holding the absolute, normalised `path` (exact bytes, strictly below `root`)
// from `root` itself: `root` is opened as it is named (its own links are the user's layout), each
// component below it is reached without following a link and without crossing a mount
// (`openat2` with RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_BENEATH, or the trusted
// descent on kernels without it), whatever the root is. When `expected` is given, the entry
// itself (not followed) must be that file or folder: another one at the place, a link or a mount
// in its stead, is ReachFailure::changed.
ReachedParent reachWalked(const QByteArray& root, const QByteArray& path,
                          const std::optional<EntryIdentity>& expected = std::nullopt);

// The same for a place a walk recorded.
inline ReachedParent reachWalked(const QByteArray& path, const WalkedPlace& place) {
    return reachWalked(place.root, path, place.identity);
}

// The folder the walk saw at `path` (below `root`, or `root` itself), opened (O_PATH) as above and
// checked to be that very folder (`identity`); not open when it cannot be reached as that folder.
OwnedFd openWalkedFolder(const QByteArray& root, const QByteArray& path, const EntryIdentity& identity);

// The length of the regular file `name` in the open folder `folderFd` when it is still the file of
// `inode` (a link in its place is not followed); none otherwise.
std::optional<qint64> walkedFileLengthAt(int folderFd, const QByteArray& name, quint64 inode);

// What the entry the walk saw at `path` is now, reached as above; none when it cannot be reached
// or is not that entry any more.
struct EntryNow {
    bool isRegularFile = false;
    bool isDirectory = false;
    qint64 allocatedSize = 0;
    qint64 logicalSize = 0;
    quint64 links = 1;  // its names (hard links)
    std::optional<QDateTime> modified;
    // For a symbolic link, the text it holds (where it leads, as the link names it); none otherwise.
    std::optional<QByteArray> linkText;
};
std::optional<EntryNow> walkedEntryNow(const QByteArray& path, const WalkedPlace& place,
                                       ReachFailure* failure = nullptr);

// Opens the regular file the walk saw at `path` for reading, reached as above, without following
// a link, blocking on a FIFO or changing its access time where that is allowed; checked once open
// to be the walked file. -1 when it is not (`failure` says why).
int openWalkedFile(const QByteArray& path, const WalkedPlace& place, ReachFailure* failure = nullptr);

}  // namespace platform
