// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lexical tests for locations listed inside other listed locations, so that totals and cleans
// count and delete each byte once.

#include <QList>
#include <QStringList>

namespace NestedPaths {

// True when `path` is `ancestor` or lies below it ("/a/b" is inside "/a", "/ab" is not).
bool isSameOrInside(const QString& path, const QString& ancestor);

// The positions of the paths that lie inside no other path of the list, in list order; of equal
// paths only the first is kept.
QList<int> outermost(const QStringList& paths);

// The bytes of rows (anything with a `path` and a `size`) with every byte once: a row inside
// another listed row adds nothing of its own.
template <class Row>
qint64 distinctBytes(const QList<Row>& rows) {
    QStringList paths;
    paths.reserve(rows.size());
    for (const Row& row : rows) paths << row.path;
    qint64 total = 0;
    for (int i : outermost(paths)) total += rows[i].size;
    return total;
}

}  // namespace NestedPaths
