// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/CleanerRowModel.h"

#include <QSet>
#include <QStringList>

// A flat list: a valid parent has no children, so only the root reports the rows.
int CleanerRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant CleanerRowModel::data(const QModelIndex& index, int role) const {
    // An index left over from before `setRows` shrank the list can point past the end; it reads as
    // no data.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const CleanerRow& row = m_rows[index.row()];
    switch (role) {
    case RowRole: return QVariant::fromValue(row);
    case Qt::DisplayRole: return row.title;
    case Qt::ToolTipRole: {
        // The whole of every elided line: the detail and, for an item, why it is kept.
        QStringList lines{row.title};
        if (!row.detail.isEmpty()) lines << row.detail;
        if (!row.note.isEmpty() && row.kind != CleanerRow::Kind::group) lines << row.note;
        return lines.join(u'\n');
    }
    case Qt::AccessibleTextRole: return row.title + " " + row.sizeText;
    default: return {};
    }
}

void CleanerRowModel::setRows(const QList<CleanerRow>& rows) {
    QSet<QString> kept;
    for (const CleanerRow& row : rows) kept.insert(row.id);
    // Removal runs from the end so that each removal leaves the indices of rows not yet visited
    // unchanged.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (kept.contains(m_rows[i].id)) continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    for (int i = 0; i < rows.size(); ++i) {
        int at = -1;
        // The search starts at `i` because rows before `i` already match `rows[0..i-1]`. For old
        // [a,b,c] and new [c,a], b is removed, c moves from 1 to 0, and a is then found in place
        // at 1.
        for (int j = i; j < m_rows.size(); ++j)
            if (m_rows[j].id == rows[i].id) {
                at = j;
                break;
            }
        if (at < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(i, rows[i]);
            endInsertRows();
            continue;
        }
        // `at` is never below `i`, so a row only moves up, to its place in `rows`.
        if (at != i) {
            beginMoveRows({}, at, at, {}, i);
            m_rows.move(at, i);
            endMoveRows();
        }
        // Only a row whose fields differ is replaced and repainted. An unchanged row sends no
        // `dataChanged`.
        if (!(m_rows[i] == rows[i])) {
            m_rows[i] = rows[i];
            emit dataChanged(index(i), index(i));
        }
    }
}
