// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The duplicate groups as one flat list for a list view: each group gives a head row followed by
// one row per copy. Ticks that leave the shape of the list alone repaint rows instead of
// resetting the view, so the scroll position stays.

#include <QAbstractListModel>
#include <QList>

#include "tools/files/DuplicateGroup.h"

class DuplicateListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        int group = 0;
        int file = -1;  // -1: the group's head row
    };

    using QAbstractListModel::QAbstractListModel;

    void setGroups(const QList<DuplicateGroup>& groups);
    const QList<DuplicateGroup>& groups() const { return m_groups; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    Row rowAt(int row) const { return m_rows.value(row); }
    const DuplicateGroup& groupAt(int row) const { return m_groups[m_rows[row].group]; }
    // The copy of a file row; nullptr for a head row.
    const ScannedItem* fileAt(int row) const;
    bool isLastFileOfGroup(int row) const;
    bool isFirstGroup(int row) const { return m_rows.value(row).group == 0; }

private:
    QList<DuplicateGroup> m_groups;
    QList<Row> m_rows;
};
