// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures the Trash: the user's own Trash and the user's Trash folders on every other mounted
// volume, in allocated bytes and in entries directly inside their files/ folders.

#include <QList>
#include <QString>
#include <QStringList>

namespace TrashScan {

struct TrashTotals {
    qint64 bytes = 0;
    qint64 count = 0;
    qint64 freeableBytes = 0;  // what emptying frees: a file counts once its last name goes
    qint64 otherVolumesCount = 0;  // of count, the entries in the Trash folders of other volumes
    qint64 keptCount = 0;          // of count, the entries an emptying would leave (TrashContents::keptCount)
    // An entry by the name the user gave it and its allocated bytes.
    struct Entry {
        QString name;
        qint64 bytes = 0;
        bool operator==(const Entry&) const = default;
    };
    QList<Entry> largest{};  // the largest entries, largest first, when asked for
    bool operator==(const TrashTotals&) const = default;
};

// Allocated bytes at a location, as the tree walk counts them: a file's or a link's own blocks, or
// everything below a folder with no link followed, other volumes left out and a file with several
// names counted once. 0 when nothing is there.
qint64 calculatePathSize(const QString& path);

// Sums the files/ folder of each Trash folder (the folders holding files/ and info/); a Trash that
// cannot be read adds nothing. The user's own Trash is the first of them (empty when it is refused);
// what the others hold is also counted apart. With `named`, the `named` largest entries of them all
// are kept too.
TrashTotals measureTrashFolders(const QStringList& trashFolders, int named = 0);

// The Trash folders the deletion engine moves items into and empties: the user's Trash first (an
// empty place when it leads somewhere that is no Trash),
// then those of the other mounted volumes that exist (each once).
QStringList userTrashFolders();

}  // namespace TrashScan
