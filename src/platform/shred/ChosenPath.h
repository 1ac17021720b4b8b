// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns what the user chose for shredding into the exact bytes the file system names it by, once,
// when it is chosen: a path shown as text is matched against the real names of its folders, the
// folders above the item are resolved (a link or a second disk on the way is the user's own
// layout), and the place the item is reached from at shredding time is decided.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

namespace platform {

// The exact bytes of a path given as text (a file panel's answer). A component whose bytes are not
// valid UTF-8 shows as text with replacement characters and does not encode back to its bytes:
// it is looked up among its folder's real names. None when no entry, or more than one, shows as
// that text (the text cannot say which file was meant).
std::optional<QByteArray> exactBytesOfShownPath(const QString& shown);

// The absolute path with the folders above its last component resolved (links, "." and ".."), the
// last component kept as it is (a link stays the link). Empty when the folder above does not
// exist or the path is not absolute.
QByteArray withResolvedParent(const QByteArray& path);

// Where a chosen item is reached from without following links: the home folder when the item lies
// in it with no mount point between, the deepest mount point inside home above the item when there
// is one (a second disk mounted in home is the user's layout), "/" outside home.
QByteArray reachRootFor(const QByteArray& path, const QByteArray& home, const QSet<QByteArray>& mountPoints);

// Whether anything (a link included, never followed) is at the exact bytes `path`.
bool entryExists(const QByteArray& path);

// Whether the entry at `path` is a folder (a link to one is not).
bool isFolderEntry(const QByteArray& path);

// The mount points of this process's mount table, as bytes.
QSet<QByteArray> mountPointBytes();

}  // namespace platform
