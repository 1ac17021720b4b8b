// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the file system lets this user remove an entry, asked before an act is offered: the
// folder holding it must be writable and searchable, a sticky folder keeps a file for its owner,
// a read-only file system keeps everything, a folder is emptied only where it can be written, and
// an entry marked immutable or append-only (or held in a folder so marked) stays for everyone.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

enum class RemovalPermission {
    allowed,
    folderNotWritable,   // the folder holding the entry cannot be changed by this user
    keptForItsOwner,     // a sticky folder (like /tmp) lets only the owner remove the entry
    readOnlyFileSystem,  // the entry lies on a file system mounted read-only
    contentsNotWritable, // the entry is a folder this user cannot empty
    entryImmutable,      // the entry itself is marked immutable (chattr +i)
    entryAppendOnly,     // the entry itself is marked append-only (chattr +a)
    folderImmutable,     // the folder holding it is marked immutable
    folderAppendOnly,    // the folder holding it is marked append-only: entries may come, never go
};

// What the file system says of removing the entry at the absolute `path` (not followed when it
// is a link), by this process's effective user.
RemovalPermission removalPermission(const QString& path);
// The same for a path given by its exact bytes (a name that is not UTF-8 included).
RemovalPermission removalPermissionAt(const QByteArray& nativePath);

// What the attribute flags of the entry and of the folder holding it (as fileAttributeFlags reads
// them; nothing where none could be read) say of removing or renaming it; allowed when they keep
// nothing.
RemovalPermission removalPermissionByAttributes(std::optional<unsigned> entryFlags, std::optional<unsigned> folderFlags);

}  // namespace platform
