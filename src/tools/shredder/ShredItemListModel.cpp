// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredItemListModel.h"

#include <QFile>

#include "core/PathText.h"
#include "platform/FileIcons.h"

namespace {
// Everything a row draws from; a row's identity (its id) is what `==` compares.
bool sameContent(const ShredItem& a, const ShredItem& b) {
    return a.path == b.path && a.nativePath == b.nativePath && a.name == b.name && a.size == b.size &&
           a.fileCount == b.fileCount && a.isDirectory == b.isDirectory;
}
}  // namespace

ShredItemListModel::ShredItemListModel(QObject* parent) : QAbstractListModel(parent) {}

int ShredItemListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant ShredItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) return {};
    const ShredItem& item = m_items[index.row()];
    switch (role) {
        case Qt::DisplayRole: return item.name;
        case Qt::ToolTipRole:
        case PathRole: return PathText::visibleName(item.nativePath.isEmpty() ? PathText::exactBytes(item.path) : item.nativePath);
        case IdRole: return item.id;
        case SizeTextRole: return item.formattedSize();
        case IsDirectoryRole: return item.isDirectory;
        case Qt::DecorationRole:
            return item.nativePath.isEmpty() ? platform::iconForPath(item.path) : platform::iconForEntry(item.nativePath);
        default: return {};
    }
}

void ShredItemListModel::setItems(const QList<ShredItem>& items) {
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        if (items.contains(m_items[row])) continue;
        beginRemoveRows({}, row, row);
        m_items.removeAt(row);
        endRemoveRows();
    }
    // A row that stays takes what was measured since it was listed, and says so to its view.
    for (int row = 0; row < int(m_items.size()); ++row) {
        const qsizetype at = items.indexOf(m_items[row]);
        if (at < 0 || sameContent(items[at], m_items[row])) continue;
        m_items[row] = items[at];
        emit dataChanged(index(row), index(row));
    }
    // The rows that stayed are in the same relative order; anything else is new and goes last.
    QList<ShredItem> added;
    for (const ShredItem& item : items)
        if (!m_items.contains(item)) added << item;
    if (!added.isEmpty()) {
        beginInsertRows({}, int(m_items.size()), int(m_items.size() + added.size()) - 1);
        m_items += added;
        endInsertRows();
    }
}

void ShredItemListModel::setShowsRemoveButtons(bool shows) {
    if (m_showsRemove == shows) return;
    m_showsRemove = shows;
    if (!m_items.isEmpty()) emit dataChanged(index(0), index(int(m_items.size()) - 1));
}
