// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/TreeRemovalPermission.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/TreeWalk.h"

namespace platform {

namespace {

// A folder is emptied only where its names can be read as well as changed.
bool folderReadable(const QByteArray& path) { return ::faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) == 0; }

}  // namespace

// Checks the entry's own permission first, then, for a real folder only, walks below it in order.
// The callback and the two checks after the walk all write through keptAt, so `found` ends holding
// one obstacle or none.
TreeRemovalObstacle treeRemovalObstacle(const QByteArray& nativePath, qint64 maxEntries) {
    TreeRemovalObstacle found;
    auto keptAt = [&](const QByteArray& path, TreeRemovalObstacle::Kind kind,
                      RemovalPermission permission = RemovalPermission::allowed) {
        found = TreeRemovalObstacle{kind, permission, path};
    };
    // When the entry itself stays, nothing below it matters, so the check ends here.
    if (const RemovalPermission own = removalPermissionAt(nativePath); own != RemovalPermission::allowed) {
        keptAt(nativePath, TreeRemovalObstacle::Kind::kept, own);
        return found;
    }
    struct stat info {};
    // A link or anything that is not a folder holds nothing below it, so its own allowed
    // permission is the whole answer.
    if (::lstat(nativePath.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return found;
    if (!folderReadable(nativePath)) {
        keptAt(nativePath, TreeRemovalObstacle::Kind::unreadable);
        return found;
    }
    files::OrderedWalkOptions options;
    options.maxEntries = maxEntries;
    const files::OrderedWalkResult walked =
        files::walkInOrder(nativePath, options, [&](const files::DirectoryEntry& entry) {
            // No info means the walk could not describe this entry, so what it holds is not known.
            if (!entry.info) {
                keptAt(entry.nativePath, TreeRemovalObstacle::Kind::unreadable);
            } else if (entry.mountPoint) {
                keptAt(entry.nativePath, TreeRemovalObstacle::Kind::mountedInside);
            } else if (const RemovalPermission permission = removalPermissionAt(entry.nativePath);
                       permission != RemovalPermission::allowed) {
                keptAt(entry.nativePath, TreeRemovalObstacle::Kind::kept, permission);
            } else if (entry.info->isDirectory() && !folderReadable(entry.nativePath)) {
                keptAt(entry.nativePath, TreeRemovalObstacle::Kind::unreadable);
            }
            // Stopping at the first obstacle keeps the first one met in walk order.
            return found ? files::WalkStep::Stop : files::WalkStep::Continue;
        });
    // These run only when the walk found nothing, so an obstacle met before the bound is reported
    // instead of tooManyEntries.
    if (!found && !walked.rootReadable) keptAt(nativePath, TreeRemovalObstacle::Kind::unreadable);
    if (!found && walked.cut) keptAt(nativePath, TreeRemovalObstacle::Kind::tooManyEntries);
    return found;
}

}  // namespace platform
