// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a folder tree through the tree walk (no link followed below the chosen folder, no other
// volume entered, hidden entries never considered) and removes what the caller's rules let go: links
// whose target no longer exists (checked again just before the unlink, which happens only while
// lstat still shows the same link and its target is still missing) and folders left empty
// (rmdir, so a folder that gained an entry meanwhile simply stays). Every removal is taken relative
// to an open parent folder; the sweep never enters another mount and never removes its root.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "platform/files/RemovalProgress.h"

namespace platform {

struct FolderSweepRules {
    // Whether to consider (and, for a folder, enter) this entry at all, by its name: it is asked
    // only about the entries of a folder it let through, so a rule that leaves a kind of folder
    // out is asked once per entry, whatever the depth (the root itself is the caller's to judge).
    // Hidden entries are never considered.
    std::function<bool(const QString& name)> consider;
    // The verdict on one entry as the user is shown it: a broken link, an empty folder, or a folder
    // that goes whole with the empty folders and broken links it holds (judged at its top, as a
    // removal judges a folder: a folder holding a place the rules keep is kept). Listing, asked of
    // each entry listed; removing, just before the first removal of each entry shown.
    std::function<bool(const QString& path)> mayRemove;
    // Listing, optional: of a folder `mayRemove` refused, whether it refuses too every entry below
    // it reached through names it does not read (`readsName` false for each from there on). Those
    // are refused without being asked, so a refused tree of any depth costs a verdict for each
    // entry reached through a name the rules read, not a verdict of a whole path per level.
    std::function<bool(const QString& path)> refusesUnreadBelow;
    std::function<bool(const QString& name)> readsName;
    // Removing: whether the entry, by its exact bytes, is one the user was shown (a folder shown
    // whole goes with what it holds). Not set: every entry counts as shown.
    std::function<bool(const QByteArray& nativePath)> wasListed;
    // Removes nothing: lists what a sweep would remove now (a folder that would be left empty once
    // the entries listed inside it went counts as empty).
    bool listOnly = false;
    // Where set, hears of each entry removed right after it went, as part of the item the user
    // was shown (a folder shown whole is one item): what went is known even if the sweep never
    // returns.
    RemovalItemsProgress* progress = nullptr;
};

// One entry the sweep removed (or, listing only, would remove): a broken link, an empty folder, or
// the top of a tree of empty folders and broken links that goes whole, with what it holds counted.
struct SweptEntry {
    QString path;           // below the chosen folder as the caller gave it (a name that is not
                            // UTF-8 does not survive it: judged by it, acted on by `nativePath`)
    bool isFolder = false;  // an empty folder (or one holding only what goes with it); else a broken link
    QByteArray nativePath;  // the same path's exact bytes; empty: `path` names it
    int foldersBelow = 0;   // the empty folders that go with it
    int linksBelow = 0;     // the broken links that go with it
    bool operator==(const SweptEntry&) const = default;
    // The exact bytes of its path.
    QByteArray exactPath() const;
    // The empty folders and broken links it stands for, itself included.
    int folders() const { return (isFolder ? 1 : 0) + foldersBelow; }
    int links() const { return (isFolder ? 0 : 1) + linksBelow; }
    int count() const { return 1 + foldersBelow + linksBelow; }
};

struct FolderSweepCounts {
    int folders = 0;  // empty folders removed, those inside a listed entry included
    int links = 0;    // broken links removed, those inside a listed entry included
    QList<SweptEntry> entries;  // each entry as the user is shown it, a folder's contents before the folder
    qint64 freedBytes = 0;      // their allocated bytes (a folder's own blocks, a link's)
};

// Sweeps below the folder `root`; the chosen folder's own links are resolved once (a linked
// Downloads is swept where it leads), and the paths handed to the rules are below `root` as given.
// A missing root, unreadable folders and failed removals are skipped; what went is listed.
FolderSweepCounts sweepEmptyFoldersAndBrokenLinks(const QString& root, const FolderSweepRules& rules);

}  // namespace platform
