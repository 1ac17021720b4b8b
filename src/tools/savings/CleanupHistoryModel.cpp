// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/CleanupHistoryModel.h"

CleanupHistoryModel::CleanupHistoryModel(QObject* parent) : QAbstractListModel(parent) {}

int CleanupHistoryModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_events.size());
}

QVariant CleanupHistoryModel::data(const QModelIndex& index, int role) const {
    // An index past the stored events gets an empty variant instead of reading out of range.
    if (!index.isValid() || index.row() >= m_events.size()) return {};
    const CleanupEvent& event = m_events[index.row()];
    switch (role) {
        // The display role falls through to the category, so a plain view shows the same title as
        // the delegate.
        case Qt::DisplayRole:
        case CategoryRole: return event.category;
        case NotesRole: return event.notes;
        case BytesRole: return event.bytesFreed;
        case IconRole: return event.toolIcon;
        case TimestampRole: return event.timestamp;
        // The tooltip is the category alone when there are no notes, otherwise the category and
        // notes on two lines.
        case Qt::ToolTipRole: return event.notes.isEmpty() ? event.category : event.category + "\n" + event.notes;
        default: return {};
    }
}

void CleanupHistoryModel::setEvents(const QList<CleanupEvent>& events) {
    // The lists compare equal by CleanupEvent's own equality, so the rows stay; each shown field
    // is then compared, and only a difference replaces the list and repaints every row.
    if (events == m_events) {
        // Same ids: the rows stay, their texts may still have changed.
        const bool same = std::equal(events.begin(), events.end(), m_events.begin(), [](const auto& a, const auto& b) {
            return a.category == b.category && a.notes == b.notes && a.bytesFreed == b.bytesFreed &&
                   a.toolIcon == b.toolIcon && a.timestamp == b.timestamp;
        });
        if (!same) {
            m_events = events;
            if (!m_events.isEmpty()) emit dataChanged(index(0), index(int(m_events.size()) - 1));
        }
        return;
    }
    // Where does the old first event stand in the new list? Everything before it is new.
    const qsizetype added = m_events.isEmpty() ? -1 : events.indexOf(m_events.first());
    bool prefixMatches = added > 0;
    if (prefixMatches) {
        // e.g. 5 old rows, new list of 3 new events followed by the first 4 old ones: added 3,
        // kept 4, the 4 pairs match, old row 4 is removed, then 3 rows are inserted at the top.
        const qsizetype kept = std::min(events.size() - added, m_events.size());
        for (qsizetype i = 0; i < kept && prefixMatches; ++i) prefixMatches = events[added + i] == m_events[i];
        if (prefixMatches) {
            // The removal is announced while m_events still holds the old rows, so the view drops
            // the tail before any insertion shifts the rows.
            if (kept < m_events.size()) {
                beginRemoveRows({}, int(kept), int(m_events.size()) - 1);
                m_events.resize(kept);
                endRemoveRows();
            }
            // Assigning the whole list inside the insert bracket makes the row count kept + added,
            // exactly what was announced.
            beginInsertRows({}, 0, int(added) - 1);
            m_events = events;
            endInsertRows();
            return;
        }
    }
    // A reorder, a gap, or a list with nothing new in front cannot be told as inserts and removes,
    // so the view starts over.
    beginResetModel();
    m_events = events;
    endResetModel();
}
