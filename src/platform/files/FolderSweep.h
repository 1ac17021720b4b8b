#pragma once
// Walks a folder tree without following links and removes what the caller's rules let go: links
// whose target no longer exists (checked again just before the unlink, which happens only while
// lstat still shows the same link and its target is still missing) and folders left empty
// (rmdir, so a folder that gained an entry meanwhile simply stays). Every step is taken relative
// to an open parent folder; the walk never enters another mount and never removes its root.

#include <QString>
#include <functional>

namespace platform {

struct FolderSweepRules {
    // Whether to consider (and, for a folder, enter) this entry at all; hidden entries are never
    // considered.
    std::function<bool(const QString& path)> consider;
    // Asked just before each removal.
    std::function<bool(const QString& path)> mayRemove;
};

struct FolderSweepCounts {
    int folders = 0;  // empty folders removed
    int links = 0;    // broken links removed
};

// Sweeps below the folder `root` (which must not itself be a link). A missing root, unreadable
// folders and failed removals are skipped, never reported.
FolderSweepCounts sweepEmptyFoldersAndBrokenLinks(const QString& root, const FolderSweepRules& rules);

}  // namespace platform
