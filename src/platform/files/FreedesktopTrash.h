#pragma once
// The desktop's Trash as freedesktop.org lays it out: each trashed item
// in `files/` with its record `info/<name>.trashinfo` (original path and deletion date). Items
// on the home file system go to the user's Trash; items on another mount go to that mount's
// `$top/.Trash/$uid` (only when `.Trash` is a sticky folder, not a link) or `$top/.Trash-$uid`.

#include <QString>

namespace platform {

// Moves the item at the absolute `path` (a link at its end is moved as the link) into its Trash.
// `homeTrash` is the user's Trash folder (the one holding files/ and info/). True only when the
// item is in the Trash with its record; on any failure the item stays where it was and no record
// is left behind. Never deletes anything.
bool moveToTrash(const QString& path, const QString& homeTrash);

// The record written for an item: "[Trash Info]", the percent-encoded original path and the
// local deletion time (yyyy-MM-ddThh:mm:ss), one per line.
QByteArray trashInfoRecord(const QString& originalPath, const QString& deletionDate);

// Permanently removes every entry of `trash`/files (without following links) and, for each entry
// removed, its record in `trash`/info. Returns the number of entries that could not be removed;
// a Trash that does not exist or cannot be opened counts as nothing to do.
int emptyTrash(const QString& trash);

// Once the entry `filesEntry` (directly inside a Trash's `files/` folder) is gone, removes its
// record `info/<name>.trashinfo` without following links. True when no record is left; false while
// the entry still exists, when the path is not a Trash entry, or when the record cannot be removed.
bool removeTrashRecordOf(const QString& filesEntry);

}  // namespace platform
