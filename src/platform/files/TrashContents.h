// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a Trash holds, read through the one tree walk: each entry of its files/ folder with the
// allocated bytes below it (no link followed, a file with several names once, other volumes left
// out), and the original place its `.trashinfo` record names.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/files/EntryFacts.h"

namespace platform {

// The original path a `.trashinfo` record names, percent-decoded, exact bytes: absolute, or joined
// to `volumeTop` when the record gives it relative to the volume's top. None for a broken record:
// no "[Trash Info]" group, no Path key, an empty path, a malformed percent escape, a NUL byte,
// or "." / ".." components.
std::optional<QByteArray> originalPathOfRecord(const QByteArray& record, const QString& volumeTop);

struct TrashEntry {
    QByteArray nativePath;    // <trash>/files/<internal name>, exact bytes
    QByteArray internalName;  // its name inside files/
    QByteArray originalPath;  // from its record; empty when the record is missing or broken
    qint64 allocatedBytes = 0;
    // The part of allocatedBytes that emptying the Trash frees: a file whose other name lies
    // outside the Trash (a hard link kept in ~/Downloads) keeps its blocks when this name goes.
    qint64 freeableBytes = 0;
    bool isFolder = false;
    qint64 modifiedMs = 0;
    // An entry marked immutable or append-only (chattr) that the walk met in it, the first by
    // path: its path below this entry (empty: the entry itself), its mark and whether it is a
    // folder. Emptying takes off only the entry's own mark (where this user may): one below keeps
    // the entry in the Trash.
    files::RemovalMark mark = files::RemovalMark::none;
    QByteArray markedPath;
    bool markedIsFolder = false;

    // The name the user gave it: the last component of the original path, else the internal name.
    QString displayName() const;
};

// A Trash holds what it records: an entry of files/ counts only with its `info/<name>.trashinfo`
// record beside it (a regular file). What files/ holds without a record is not the Trash's: it is
// named, never counted, listed as an entry or emptied.
struct TrashContents {
    bool readable = false;  // files/ could be read
    qint64 bytes = 0;       // allocated bytes of the recorded entries
    qint64 freeableBytes = 0;  // of those, what emptying it frees (each file once its last name goes)
    qint64 count = 0;       // recorded entries directly inside files/
    bool partial = false;   // something below could not be read: the bytes are a lower bound
    // Of count, the entries an emptying by this user would leave: each holding an entry marked
    // immutable or append-only, or marked itself where this user may not take the mark off; every
    // entry where the Trash does not let this user take entries out (trashKeepsEntries).
    qint64 keptCount = 0;
    std::vector<TrashEntry> entries;  // filled only when asked for
    std::vector<QByteArray> unrecorded;  // names of the entries of files/ without a record
};

// The key this program adds to the record of an entry it moved into a Trash: the bytes it counted
// as moved there. Other programs pass over keys they do not know; the record keeps it with the entry.
inline constexpr char kCountedBytesKey[] = "X-Harborstead-Counted";
// The line that adds the mark to a record.
QByteArray countedBytesLine(qint64 bytes);
// The bytes a record says were counted when its entry went in; none when it carries no mark (the
// entry was put there by another program) or the mark is broken.
std::optional<qint64> countedBytesOfRecord(const QByteArray& record);
// The same for the record of the entry `name` in the info/ folder `infoFd`.
std::optional<qint64> countedBytesAt(int infoFd, const QByteArray& name);

// Whether the entry `name` of a Trash's files/ folder has its record in the info/ folder `infoFd`.
bool hasTrashRecordAt(int infoFd, const QByteArray& name);

// The names of the entries of `trash`/files that have no record, read from that one folder (no walk).
std::vector<QByteArray> unrecordedTrashEntries(const QString& trash);

// Reads the Trash folder `trash` (the one holding files/ and info/) on the volume whose top folder
// is `volumeTop`. With `listEntries` each recorded entry is described, with its record's original path.
TrashContents readTrash(const QString& trash, const QString& volumeTop, bool listEntries);

}  // namespace platform
