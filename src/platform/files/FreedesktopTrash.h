// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's Trash as freedesktop.org lays it out: each trashed item
// in `files/` with its record `info/<name>.trashinfo` (original path and deletion date). Items
// on the home file system go to the user's Trash; items on another mount go to that mount's
// `$top/.Trash/$uid` (only when `.Trash` is a sticky folder, not a link) or `$top/.Trash-$uid`.

#include <QList>
#include <QString>

#include "platform/files/FileRemoval.h"

namespace platform {

// Moves the item at the absolute `path` (a link at its end is moved as the link) into its Trash.
// `homeTrash` is the user's Trash folder (the one holding files/ and info/). True only when the
// item is in the Trash with its record; on any failure the item stays where it was and no record
// is left behind. Never deletes anything.
bool moveToTrash(const QString& path, const QString& homeTrash);

// Moves the item at the absolute, normalised `path` (exact bytes) into its Trash, reaching it from
// `trustedRoot` without following links (see reachParent). Refuses a mount point and a folder with
// a mount below it. An immutable or append-only item is moved with those marks taken off (they
// would keep the Trash from emptying it); when the move fails they are put back and the item
// stays, and an item whose marks this user may not take off is left untouched (markedImmutable). `freedBytes` is the space moved, each file counted when
// all its names are in the Trash (through `ledger`). Its record then carries those bytes
// (kCountedBytesKey), so that emptying the Trash later knows they were counted.
RemovalReport moveItemToTrash(const QByteArray& path, const QByteArray& trustedRoot, const QString& homeTrash,
                              HardLinkLedger& ledger);

// The same for the entry at `path` reached from `root` with reachWalked (no link followed and no
// mount crossed below `root`, whatever it is; when `expected` is given, only while the entry is
// the one the walk saw). The Trash folders are reached from `trashTrustedRoot` (the home folder).
RemovalReport moveReachedItemToTrash(const QByteArray& path, const QByteArray& root,
                                     const std::optional<EntryIdentity>& expected,
                                     const QByteArray& trashTrustedRoot, const QString& homeTrash,
                                     HardLinkLedger& ledger);

// The name an entry gets inside files/ on its `attempt`-th try (1, 2, ...): the name itself, then
// the name with ".N". A name too long for its ".trashinfo" record to fit in 255 bytes is shortened
// (never inside a UTF-8 character) and given a unique "~N" suffix; the record keeps the full path.
QByteArray trashEntryName(const QByteArray& name, int attempt);

// The record written for an item: "[Trash Info]", the percent-encoded original path and the
// local deletion time (yyyy-MM-ddThh:mm:ss), one per line.
QByteArray trashInfoRecord(const QString& originalPath, const QString& deletionDate);
QByteArray trashInfoRecord(const QByteArray& originalPath, const QString& deletionDate);

// Removes for good the Trash entry at the absolute, normalised `path` (exact bytes, directly inside
// a Trash's files/ folder) as emptying the Trash does: reached from `root` with reachWalked (only
// while it is the entry `expected` names, when given), and only while its record
// info/<name>.trashinfo is there beside it, judged at the act; the record goes with it and, when
// it went, `recordRemoved` gets its exact path; the record's mark of counted bytes is reported
// (countedBefore, countedBeforeBytes). An entry without its record is not the Trash's: it
// stays and the answer is RemovalOutcome::changed. `progress`, when given, hears of the mark
// before anything goes and of each entry as it goes.
RemovalReport removeTrashEntry(const QByteArray& path, const QByteArray& root, const std::optional<EntryIdentity>& expected,
                               HardLinkLedger& ledger, QByteArray* recordRemoved, RemovalProgress* progress = nullptr);

// Why the entries of `trash` (its files/ and info/ folders) cannot be taken out of it by this
// user, as the system's error: EROFS (a disk mounted read-only), EACCES (no write permission),
// EPERM (a folder marked immutable or append-only); 0 when they can, or when there is no such
// Trash to say anything of.
int trashKeepsEntries(const QString& trash);

struct TrashEmptyReport {
    bool opened = false;     // the Trash could be reached without passing through a link
    bool unopened = false;   // its files/ folder is there (links followed) but could not be opened so
    qint64 freedBytes = 0;   // allocated bytes that really went
    int removedEntries = 0;  // files/ entries removed
    int failures = 0;        // files/ entries that stayed (in whole or in part)
    // Of what went, the entries this program had moved there and the part of freedBytes it
    // counted as moved then (their records' marks): counted once already.
    int countedEntries = 0;
    qint64 countedBytes = 0;
    QList<QByteArray> removedEntryPaths;  // the entries removed, exact bytes
    QList<QByteArray> unrecordedEntryPaths;  // entries of files/ without a record: left alone
    // The entries that stayed (in whole or in part), exact bytes, each with what its removal met.
    struct Stayed {
        QByteArray path;
        RemovalReport removal;
    };
    QList<Stayed> stayed;
};

// Permanently removes every recorded entry of `trash`/files (one with its `info/<name>.trashinfo`)
// and, for each entry removed, its record in `trash`/info; an entry without a record is not the
// Trash's and stays, named in the report, reaching both from `trustedRoot` without following a link at any level (a linked
// or missing Trash is nothing to do), and reports what really went. Folders of the user's own
// inside an entry are made writable first (OwnReadOnlyFolders::makeWritable). `items`, when given,
// gives each entry a listener that hears of its record's mark before anything goes and of each
// entry of it as it goes, so what went is known even if the emptying never returns. Only the
// deletion engine calls it, with the user's yes.
TrashEmptyReport emptyTrashReporting(const QString& trash, const QString& trustedRoot,
                                     RemovalItemsProgress* items = nullptr);

}  // namespace platform
