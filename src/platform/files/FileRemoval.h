// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Removes files, links and whole folders without ever following a symbolic link: every step is
// taken relative to an open folder with O_NOFOLLOW, so a folder swapped for a link mid-way cannot
// redirect the removal, and the walk never enters a mount point (bind mounts included). Reports
// what really went: the space freed counts a file only when its last name goes.

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

#include "platform/files/EntryFacts.h"
#include "platform/files/HardLinkLedger.h"
#include "platform/files/RemovalProgress.h"
#include "platform/files/TrustedPath.h"
#include "platform/files/WalkedPlace.h"

namespace platform {

enum class RemovalOutcome {
    removed,        // nothing is left at the place
    alreadyGone,    // nothing was there when the removal began
    partlyRemoved,  // some of it went, some is still there
    failed,         // nothing went
    throughLink,    // the way to the place passes through a link: refused
    mountPoint,     // the place is a mount point (or the way to it crosses one): refused
    holdsMount,     // a mount point lies below the place: refused (Trash) or kept (permanent)
    invalidPath,    // relative, "/", or with "." / ".." components: refused
    changed,        // the entry is not the one a walk saw there (another file, a link, a mount): refused
    markedImmutable,// the entry is marked immutable or append-only and this user may not take the mark off
                    // (it needs CAP_LINUX_IMMUTABLE): left untouched
    trashUnwritable,// a move to the Trash, but the Trash of its disk could not be made or written to
                    // (another user's, no permission, a read-only disk; `error` says which): left in place
};

struct RemovalReport {
    RemovalOutcome outcome = RemovalOutcome::failed;
    qint64 freedBytes = 0;      // allocated bytes that went (moved, in the Trash's case)
    qint64 removedEntries = 0;  // files, links and folders that went
    // A Trash entry removed for good that this program had moved there: the part of freedBytes
    // it counted then (its record's mark), and whether there was such a mark.
    qint64 countedBeforeBytes = 0;
    bool countedBefore = false;
    // The system's error that kept the entry (or the first part of it that stayed) in place, where
    // one is known (ENOSPC: no room for the Trash's record of it; EACCES, EROFS...); 0 otherwise.
    int error = 0;
    // What the walk found keeping something inside in place, when that was an entry's own mark:
    // the first such entry, by its path below the removed one (empty: the entry itself), the mark
    // and whether it is a folder. The system's EPERM alone cannot tell this from other refusals.
    files::RemovalMark markedInside = files::RemovalMark::none;
    QByteArray markedPath;
    bool markedIsFolder = false;

    bool isRemoved() const { return outcome == RemovalOutcome::removed; }
    // True when nothing was done because the place may not be touched this way.
    bool isRefusal() const;
};

// What a removal does with a folder of the user's own whose mode keeps its owner from emptying it
// (a read-only unpacked archive or source tree).
enum class OwnReadOnlyFolders {
    leave,         // left as it is: its contents stay
    makeWritable,  // given its owner's full access first, as its owner's `rm -rf` would need; a
                   // folder that still stays afterwards gets its mode back
};

// The refusal a failure to reach a place's folder stands for.
RemovalOutcome outcomeOfReachFailure(ReachFailure failure);

// Removes the entry at the absolute `path` (exact bytes, lexically normalised), reached from
// `trustedRoot` (see reachParent): a link as the link, a file, or a folder with all its contents.
// Mount points below are left alone (the folder then stays, partly emptied). The entry's own
// immutable and append-only marks are taken off first (never those of what it holds): one that
// cannot be taken off leaves it untouched (markedImmutable), and one taken off from an entry that
// still stays afterwards is put back. `progress`, when given, hears of each entry as it goes.
RemovalReport removeItem(const QByteArray& path, const QByteArray& trustedRoot, HardLinkLedger& ledger,
                         OwnReadOnlyFolders readOnly = OwnReadOnlyFolders::leave, RemovalProgress* progress = nullptr);

// Removes the entry at `path` as above, reached from `root` with reachWalked: no link followed and
// no mount crossed below `root`, whatever it is, and, when `expected` is given, only while the
// entry is the one the walk saw there.
RemovalReport removeReachedItem(const QByteArray& path, const QByteArray& root,
                                const std::optional<EntryIdentity>& expected, HardLinkLedger& ledger,
                                OwnReadOnlyFolders readOnly = OwnReadOnlyFolders::leave,
                                RemovalProgress* progress = nullptr);

// Removes the entry `name` of the open folder `folderFd` as above.
RemovalReport removeEntryAt(int folderFd, const QByteArray& name, HardLinkLedger& ledger,
                            OwnReadOnlyFolders readOnly = OwnReadOnlyFolders::leave,
                            RemovalProgress* progress = nullptr);

// The same, reached from "/" with a ledger of its own; true when nothing is left at `path`.
bool removePath(const QString& path);
bool removeEntryAt(int folderFd, const QByteArray& name);

// Opens the folder at the absolute `path` walking from "/" one component at a time with
// O_NOFOLLOW; -1 when any component is missing, not a folder or a link. `pathOnly` opens it
// with O_PATH (enough for the *at calls, not for listing). The caller closes it.
int openFolderWithoutLinks(const QString& path, bool pathOnly);

// Splits an absolute path into its parent folder with links resolved and its own last component
// (kept as is). False for "/", relative paths, "." or ".." as last component, or a parent that
// does not exist.
bool splitResolvedParent(const QString& path, QString* parent, QByteArray* name);

// The attribute flags that keep an entry from being removed or renamed, by its owner or by root:
// immutable (FS_IMMUTABLE_FL) and append-only (FS_APPEND_FL).
inline constexpr int kRemovalMarks = 0x00000010 | 0x00000020;

// The removal mark of the entry `name` of `folderFd` itself (never a link's target; an empty name:
// the folder `folderFd` itself), as statx reports it; none when it cannot be described.
files::RemovalMark removalMarkAt(int folderFd, const QByteArray& name);

// What taking an entry's removal marks off did.
struct ClearedMarks {
    std::optional<int> previous;  // the attributes it had, when some were taken off (to put back)
    bool stillMarked = false;     // it is marked and the mark could not be taken off (no right to)
};
// Takes the removal marks off the regular file or folder `name` of `folderFd` itself (never a
// link's target, never what a folder holds), checked to be the entry `seen` describes.
ClearedMarks clearRemovalMarksAt(int folderFd, const QByteArray& name, const struct stat& seen);

// Clears the immutable attribute (and whatever else `mask` names, e.g. append-only) of the entry
// `name` of `folderFd` itself (never of a link's target, never of its contents) and answers the
// attributes it had, so they can be put back; none when nothing was changed.
std::optional<int> clearImmutableFlagAt(int folderFd, const QByteArray& name, int mask = 0x00000010);
// Puts back attributes taken by clearImmutableFlagAt (when the entry is still there).
void restoreFlagsAt(int folderFd, const QByteArray& name, int flags);

}  // namespace platform
