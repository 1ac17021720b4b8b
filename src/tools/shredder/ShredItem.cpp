// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredItem.h"

#include <QHash>
#include <QPair>

#include "style/Formatters.h"

// The space the item takes on disk, the measure the run reports as overwritten: a 26-byte file
// takes a whole block, and the row says which measure it shows.
QString ShredItem::formattedSize() const { return Formatters::formatBytes(size) + QStringLiteral(" on disk"); }

qint64 filesNamedElsewhere(const QList<ShredItem>& items) {
    // A file listed under several items counts each of its names there once.
    QHash<QPair<quint64, quint64>, ShredLinkedFile> files;
    for (const ShredItem& item : items)
        for (const ShredLinkedFile& file : item.linkedFiles) {
            ShredLinkedFile& seen = files[{file.device, file.inode}];
            seen.links = file.links;
            seen.namesMet += file.namesMet;
        }
    qint64 elsewhere = 0;
    for (const ShredLinkedFile& file : std::as_const(files))
        if (file.namesMet < file.links) ++elsewhere;
    return elsewhere;
}
