// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shown large files as a list model for a list view, with each file's desktop icon looked up
// once. Ticks that leave the list's order alone repaint rows instead of resetting the view.

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QList>

#include "core/ScannedItem.h"

class LargeFilesListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setItems(const QList<ScannedItem>& items);
    const ScannedItem& itemAt(int row) const { return m_items[row]; }
    QIcon iconAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ScannedItem> m_items;
    mutable QHash<QString, QIcon> m_icons;
};
