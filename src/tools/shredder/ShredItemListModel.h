// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shredder's list as a model: one row per chosen item, updated in place as items come and go.

#include <QAbstractListModel>
#include <QList>

#include "tools/shredder/ShredItem.h"

class ShredItemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, PathRole, SizeTextRole, IsDirectoryRole };

    explicit ShredItemListModel(QObject* parent = nullptr);
    // Removes rows that are gone and appends new ones, so the rows that stay keep their place;
    // a row that stays shows the item as given now (its size measured again).
    void setItems(const QList<ShredItem>& items);
    void setShowsRemoveButtons(bool shows);
    bool showsRemoveButtons() const { return m_showsRemove; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ShredItem> m_items;
    bool m_showsRemove = true;
};
