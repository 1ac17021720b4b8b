// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one run of the deletion engine really did: bytes and items removed, the items that failed
// and the items the safety guard refused, with the time it took and the mode it ran in, and what
// happened to each selected item.

#include <QList>
#include <QStringList>

#include "core/DeletionMode.h"

// What happened to one selected item.
enum class CleanItemStatus {
    removed,            // it went (into the Trash, or for good)
    removedWithFolder,  // it lay inside another selected item that went
    alreadyGone,        // nothing was there any more when its turn came
    failed,             // admitted, but it (or part of it) is still there
    refused,            // the guard or the engine's own checks would not let it go; left in place
};

// Why an item was refused or failed.
enum class CleanItemReason {
    none,
    notAdmitted,        // the safety guard's rules keep it
    onIgnoreList,       // the user's ignore list keeps it (it lies on it or holds an entry of it)
    invalidPath,        // not an absolute path
    nameNotExact,       // its name was not kept in its exact bytes, so it cannot be named safely
    throughLink,        // the way to it passes through a symbolic link
    mountPoint,         // it is a mount point, or the way to it crosses one
    holdsMount,         // a mount point lies inside it: kept whole in every mode (`heldCredential`
                        // names it), or, mounted while it was being removed, all around it went
    partlyRemoved,      // some of it went (freed bytes counted), the rest stayed
    error,              // the file system refused (permissions, a busy or locked entry)
    notConfirmed,       // a permanent delete the user was not asked about, or did not agree to
    changedSinceScan,   // what is at its place now is not the entry the scan saw (another file,
                        // a link or a mount placed since): it is not what the user chose
    noUsableTrash,      // a move to the Trash, but the user's Trash leads somewhere that is no Trash
    holdsCredential,    // a folder that holds a credential (a private key, a .env file, a key store,
                        // a token file) or a file whose content could not be read, which may be
                        // one: never removed whole; `heldCredential` says which, and why
    noRoomInTrash,      // a move to the Trash, but its disk had no room left for the Trash's record
                        // of it (or for the move): the item stays where it was
    holdsUserData,      // a folder that holds the user's own data (mail, messages, calendars and
                        // contacts, files not yet uploaded, a profile, documents): never removed
                        // whole by a cleaner or a search; `heldCredential` says what, and where
    linksUnread,        // the links of a protected place could not all be read (a bound kept for
                        // cost was passed), so it might be where one leads: the rules keep every
                        // path then, this one for that alone (SafetyGuard::whyLinksUnread says which)
    markedImmutable,    // it is marked immutable or append-only (chattr) and this user may not take
                        // the mark off (root can): left untouched
    trashNotWritable,   // a move to the Trash, but the Trash of its disk could not be made or written
                        // to (it belongs to another user, no permission, a read-only disk: `error`
                        // says which, 0 when its disk offers no Trash of this user's): left in place
};

struct CleanItemResult {
    QString path;
    CleanItemStatus status = CleanItemStatus::failed;
    CleanItemReason reason = CleanItemReason::none;
    qint64 freedBytes = 0;  // what this item's removal really freed (dry run: its recorded size)
    // A Trash entry this program had moved there (and counted) before it went for good: the part of
    // freedBytes counted then.
    bool countedBefore = false;
    qint64 countedBeforeBytes = 0;
    // With `holdsCredential`, `holdsUserData` or `holdsMount`, for a folder kept whole: what it holds ("holds a
    // private key: server.pem", "holds a file that could not be read (no permission): token",
    // "holds a mounted folder: data").
    QString heldCredential{};
    // The system's error that kept a failed item in place, where one is known (EACCES, EROFS...).
    int error = 0;

    bool operator==(const CleanItemResult&) const = default;
};

struct CleanResult {
    qint64 freedBytes = 0;     // bytes actually freed: a file counts when its last name went (dry run:
                               // the recorded sizes of what would go)
    int deletedCount = 0;      // items actually removed (dry run: that would be)
    QStringList failedItems;   // admitted items that are still there, in the order their attempts ended
    double duration = 0;       // seconds from the start of the call to its end
    DeletionMode mode = DeletionMode::moveToTrash;
    QStringList refusedItems;  // selected items the guard would not let go: input order, then any
                               // refused by the final check just before removal
    QStringList alreadyGoneItems;     // selected items that had vanished before their turn
    QList<CleanItemResult> itemResults;  // one per selected item, in the order their outcomes were known
    // Of what went, the Trash entries this program had moved there itself and the part of freedBytes
    // counted when they went in: the ledger holds them already.
    int countedBeforeCount = 0;
    qint64 countedBeforeBytes = 0;

    // True when everything attempted was removed and nothing was refused.
    bool isCompleteSuccess() const { return failedItems.isEmpty() && refusedItems.isEmpty(); }
    // What happened to the selected item at `path` (the first result for it); none if it was not selected.
    const CleanItemResult* resultFor(const QString& path) const {
        for (const CleanItemResult& r : itemResults) {
            if (r.path == path) return &r;
        }
        return nullptr;
    }

    bool operator==(const CleanResult&) const = default;
};
