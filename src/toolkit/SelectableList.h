// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The selection rules every tool's list shares, over any row type with an `id`, an `isSelected`
// mark and a `path`: toggling one row, marking the rows a filter shows, counting, and dropping the
// rows a removal took away.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "core/RemovalAnnouncer.h"

namespace selection {

// Whether a row may be ticked: a row its act keeps (one that says `isKept()`) never is.
template <class Row>
bool tickable(const Row& row) {
    if constexpr (requires { row.isKept(); }) return !row.isKept();
    else return true;
}

// Whether Select All (and a category's toggle) ticks the row: one it may tick, unless what the row
// is must be picked knowingly, by hand (a row that says `leftForHandPick()`: a database, a disk
// image, a mailbox among large files).
template <class Row>
bool tickedByAll(const Row& row) {
    if constexpr (requires { row.leftForHandPick(); }) return tickable(row) && !row.leftForHandPick();
    else return tickable(row);
}

// Flips the mark of the row `id` (a kept row stays unticked); false when no row has it.
template <class Row>
bool toggle(QList<Row>& rows, const QString& id) {
    for (Row& row : rows) {
        if (row.id != id) continue;
        row.isSelected = !row.isSelected && tickable(row);
        return true;
    }
    return false;
}

// Marks the rows also found in `shown` that Select All ticks (a row picked by hand stays so), or
// clears them all; the others keep their mark. True when any changed.
template <class Row>
bool setShown(QList<Row>& rows, const QList<Row>& shown, bool select) {
    QSet<QString> ids;
    for (const Row& row : shown) ids.insert(row.id);
    bool any = false;
    for (Row& row : rows) {
        if (!ids.contains(row.id)) continue;
        const bool marked = select ? (tickedByAll(row) || (row.isSelected && tickable(row))) : false;
        if (row.isSelected == marked) continue;
        row.isSelected = marked;
        any = true;
    }
    return any;
}

template <class Row>
QList<Row> selected(const QList<Row>& rows) {
    QList<Row> marked;
    for (const Row& row : rows)
        if (row.isSelected) marked << row;
    return marked;
}

template <class Row>
int countSelected(const QList<Row>& rows) {
    return int(std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.isSelected; }));
}

// The rows that may be ticked (offered): a kept row is listed, never offered.
template <class Row>
QList<Row> offered(const QList<Row>& rows) {
    QList<Row> shown;
    for (const Row& row : rows)
        if (tickable(row)) shown << row;
    return shown;
}

// Whether Select All has a row to tick among `rows` (those a screen shows): the one rule of every
// list's select-all control and of the shell's Select All command. A list of kept rows alone has none.
template <class Row>
bool canSelectAny(const QList<Row>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const Row& row) { return tickedByAll(row); });
}

// Whether every row Select All ticks is marked, so that the control offers to clear them: judged
// over those rows alone, since a row it never ticks (a kept one, one left for a pick by hand)
// would otherwise keep it at "Select All" for good, pressed to no effect. Never for no such rows.
template <class Row>
bool allSelected(const QList<Row>& rows) {
    bool any = false;
    for (const Row& row : rows) {
        if (!tickedByAll(row)) continue;
        if (!row.isSelected) return false;
        any = true;
    }
    return any;
}

// Drops every row that is, or lies below, one of `paths` (texts, or exact bytes as announced);
// true when any went.
template <class Row, class Paths>
bool dropCovered(QList<Row>& rows, const Paths& paths) {
    return rows.removeIf([&](const Row& row) { return RemovalAnnouncer::isCovered(row.path, paths); }) > 0;
}

// Lowers each row that a clean emptied in part by the bytes that went from it, so every total
// made of the rows shows what is left; true when any changed.
template <class Row>
bool lowerByFreedInPart(QList<Row>& rows, const QHash<QString, qint64>& freedInPart) {
    bool lowered = false;
    for (Row& row : rows) {
        const auto it = freedInPart.constFind(row.path);
        if (it == freedInPart.constEnd()) continue;
        row.size = std::max<qint64>(row.size - it.value(), 0);
        lowered = true;
    }
    return lowered;
}

// Unticks each row a clean refused for good (CleanOutcome::refusedForGood): it stays listed, with
// its reason said, and leaves every total of what is ticked; true when any changed.
template <class Row>
bool untick(QList<Row>& rows, const QStringList& refused) {
    bool changed = false;
    for (Row& row : rows) {
        if (!row.isSelected || !refused.contains(row.path)) continue;
        row.isSelected = false;
        changed = true;
    }
    return changed;
}

}  // namespace selection
