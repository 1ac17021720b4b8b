// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/LargeFilesListModel.h"

// When both lists hold the same ids in the same order, only the row contents change and a
// dataChanged repaints them, which keeps the view's scroll and current row. Any change in count or
// order resets the model. Two empty lists emit nothing.
void LargeFilesListModel::setItems(const QList<ScannedItem>& items) {
    bool sameOrder = items.size() == m_items.size();
    for (qsizetype i = 0; sameOrder && i < items.size(); ++i) sameOrder = items[i].id == m_items[i].id;
    if (sameOrder) {
        m_items = items;
        if (!m_items.isEmpty()) emit dataChanged(index(0), index(int(m_items.size()) - 1));
        return;
    }
    beginResetModel();
    m_items = items;
    endResetModel();
}

// Icons are cached by path in a mutable hash so a const paint pays the lookup once per path. The
// cache is never emptied, so paths that left the list keep their entries.
QIcon LargeFilesListModel::iconAt(int row) const {
    const ScannedItem& item = m_items[row];
    auto it = m_icons.find(item.path);
    if (it == m_icons.end()) it = m_icons.insert(item.path, item.icon());
    return *it;
}

int LargeFilesListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant LargeFilesListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size() || role != Qt::DisplayRole) return {};
    return m_items[index.row()].path;
}
