// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One set of files with identical content: the digest that names it, the size of one copy and the
// copies, oldest first; the first is the copy to keep.

#include <QList>
#include <QString>

#include "core/ScannedItem.h"

struct DuplicateGroup {
    QString id;  // XXH3 (128 bits) of the whole content, 32 lower-case hexadecimal digits
    qint64 size = 0;
    QList<ScannedItem> files;

    QString formattedSize() const;
    // Bytes the selected copies take: size x selected files.
    qint64 reclaimableBytes() const;

    bool operator==(const DuplicateGroup& other) const { return id == other.id; }
};

namespace DuplicateNotes {
inline const QString original = QStringLiteral("Original file (oldest)");
inline const QString copy = QStringLiteral("Duplicate copy");
}  // namespace DuplicateNotes
