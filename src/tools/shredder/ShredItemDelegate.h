// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints one row of the shredder's list (icon, name, full path, size and the remove button) on
// its rounded surface, and turns a click on the remove button into a request.

#include <QStyledItemDelegate>

class ShredItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 52;  // 10 + name and path + 10, plus the 8-point gap
    static QRectF removeButtonRect(const QRect& rowRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void removeRequested(const QString& id);
};
