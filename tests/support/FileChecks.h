// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test asks of a file and how it lays one down: whether a name is there (a dangling link
// counts), what it holds, the blocks it takes, a file written with its folders, and the immutable
// attribute some tests set to make a removal fail.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "platform/files/WalkedPlace.h"

namespace testenv {

// True when something carries this name, looked at without following a link.
bool existsAt(const QByteArray& nativePath);
bool existsAt(const QString& path);
// The file's bytes; empty when it cannot be read.
QByteArray contents(const QString& path);
// Writes `content` (a byte by default: a file that is not empty) to `path`, making the folders on
// its way; a write that fails fails the test. The path.
QString put(const QString& path, const QByteArray& content = "x");
// The blocks the name's file occupies (st_blocks x 512): what removing its only name frees.
// -1 when nothing carries the name, so a missing file never passes for an empty one.
qint64 allocatedBytes(const QString& path);

// The device and inode of the entry itself (a link not followed), as a walk records them; a failed
// look fails the test.
platform::EntryIdentity identityOf(const QString& path);

// Sets or clears the immutable attribute; false where the file system or the process cannot.
bool setImmutable(const QString& path, bool on);
bool isImmutable(const QString& path);

// Removes a tree by its names' exact bytes (names that are not UTF-8 included), clearing the
// immutable and append-only attributes and opening folders' modes where they stand in the way;
// never through a link and never into a mount. True when nothing is left.
bool removeTree(const QString& path);

}  // namespace testenv
