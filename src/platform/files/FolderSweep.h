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
    // Asked just before each removal.
    std::function<bool(const QString& path)> mayRemove;
    // Asked with the entry's exact bytes just before each removal, where set: whether it is one
    // the user was shown.
    std::function<bool(const QByteArray& nativePath)> wasListed;
    // Removes nothing: lists what a sweep would remove now (a folder that would be left empty once
    // the entries listed inside it went counts as empty).
    bool listOnly = false;
    // Where set, hears of each entry removed, as an item of its own, right after it went: what
    // went is known even if the sweep never returns.
    RemovalItemsProgress* progress = nullptr;
};

// One entry the sweep removed (or, listing only, would remove).
struct SweptEntry {
    QString path;           // below the chosen folder as the caller gave it (a name that is not
                            // UTF-8 does not survive it: judged by it, acted on by `nativePath`)
    bool isFolder = false;  // an empty folder; else a broken link
    QByteArray nativePath;  // the same path's exact bytes; empty: `path` names it
    bool operator==(const SweptEntry&) const = default;
    // The exact bytes of its path.
    QByteArray exactPath() const;
};

struct FolderSweepCounts {
    int folders = 0;  // empty folders removed
    int links = 0;    // broken links removed
    QList<SweptEntry> entries;  // each of them, a folder's contents before the folder
    qint64 freedBytes = 0;      // their allocated bytes (a folder's own blocks, a link's)
};

// Sweeps below the folder `root`; the chosen folder's own links are resolved once (a linked
// Downloads is swept where it leads), and the paths handed to the rules are below `root` as given.
// A missing root, unreadable folders and failed removals are skipped; what went is listed.
FolderSweepCounts sweepEmptyFoldersAndBrokenLinks(const QString& root, const FolderSweepRules& rules);

}  // namespace platform
