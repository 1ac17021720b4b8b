// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One set of files with identical content: the digest that names it, the content length of one
// copy and the copies (each with the allocated bytes it takes), oldest first; the first is the
// copy to keep.

#include <QList>
#include <QString>

#include "core/ScannedItem.h"

struct DuplicateGroup {
    QString id;  // XXH3 (128 bits) of the whole content, 32 lower-case hexadecimal digits
    qint64 size = 0;
    QList<ScannedItem> files;

    // What removing the selected copies frees (each copy's freedBytes: a copy whose data keeps
    // another name frees nothing), the measure the clean's notice and record report.
    qint64 reclaimableBytes() const;

    bool operator==(const DuplicateGroup& other) const { return id == other.id; }
};

namespace DuplicateNotes {
inline const QString original = QStringLiteral("Original file (oldest)");
inline const QString copy = QStringLiteral("Duplicate copy");
}  // namespace DuplicateNotes
