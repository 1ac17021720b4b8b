// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints the rows of a cleaner screen's list (a card per item or group, a plain line per child)
// and turns clicks on a row's check box, chevron, button or reveal arrow into calls; long paths and
// notes are elided in the middle, with the whole text in the row's tooltip.

#include <QRect>
#include <QStyledItemDelegate>
#include <functional>

#include "tools/cleaners/CleanerRowModel.h"

class CleanerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Where each piece of a row lies inside the row's rectangle (empty when the row has none).
    struct Geometry {
        QRect card;
        QRect chevron;
        QRect checkBox;
        QRect icon;
        QRect text;
        QRect size;
        QRect action;
        QRect reveal;
        QRect note;  // the note line: a group's why-safe line, an item's why it is kept
    };
    static Geometry layout(const CleanerRow& row, const QRect& rect);
    static int rowHeight(const CleanerRow& row);

    std::function<void(const QString& id)> onToggle;
    std::function<void(const QString& id)> onExpand;
    std::function<void(const QString& id)> onAction;
    std::function<void(const QString& id)> onReveal;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};
