// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the file system lets this user remove an entry, asked before an act is offered: the
// folder holding it must be writable and searchable, a sticky folder keeps a file for its owner,
// a read-only file system keeps everything, and a folder is emptied only where it can be written.

#include <QString>

namespace platform {

enum class RemovalPermission {
    allowed,
    folderNotWritable,   // the folder holding the entry cannot be changed by this user
    keptForItsOwner,     // a sticky folder (like /tmp) lets only the owner remove the entry
    readOnlyFileSystem,  // the entry lies on a file system mounted read-only
    contentsNotWritable, // the entry is a folder this user cannot empty
};

// What the file system says of removing the entry at the absolute `path` (not followed when it
// is a link), by this process's effective user.
RemovalPermission removalPermission(const QString& path);

}  // namespace platform
