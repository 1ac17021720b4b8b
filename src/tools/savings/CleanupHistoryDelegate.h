// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints one row of the cleanup history: the category's tile, the category and notes, the bytes
// freed and how long ago, with a short divider under every row but the last.

#include <QStyledItemDelegate>

class CleanupHistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 46;  // a 32-point tile with 7 points above and below

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
