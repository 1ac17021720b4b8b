#pragma once
// Measures the Trash: the user's own Trash and the user's Trash folders on other mounted volumes,
// in bytes and in entries directly inside them.

#include <QString>
#include <QStringList>

namespace TrashScan {

struct TrashTotals {
    qint64 bytes = 0;
    qint64 count = 0;
    bool operator==(const TrashTotals&) const = default;
};

// Logical bytes at a location: a file's size (through a symbolic link, the target's), or the sum
// of the files anywhere below a folder (links inside it count their target file; links to folders
// are not followed). 0 when nothing is there.
qint64 calculatePathSize(const QString& path);

// Sums the entries of each folder; a folder that cannot be listed adds nothing.
TrashTotals measureTrashFolders(const QStringList& folders);

// The folders holding trashed items: the user's Trash, then those on the other mounted volumes
// that exist (each once).
QStringList userTrashFolders(const QString& machineRoot = "/");

}  // namespace TrashScan
