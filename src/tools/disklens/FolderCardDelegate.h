// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints one card of the disk lens grid: the folder face (a folder with a tab) or the file face
// (a rounded tile), with its kind chip, stage toggle, icon tile, name, meta line and size, in the
// item's visual theme. Marks (selected, staged) come from the creator's functions.

#include <QStyledItemDelegate>
#include <functional>

#include "core/DiskNode.h"
#include "tools/disklens/InspectorRules.h"

class FolderCardDelegate : public QStyledItemDelegate {
public:
    static constexpr int kCardHeight = 108;

    std::function<bool(const QString& id)> isSelected;
    std::function<bool(const QString& id)> isStaged;
    int cardWidth = 195;

    explicit FolderCardDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // Where the stage toggle sits on a card drawn in `card`.
    static QRect stageToggleRect(const QRect& card);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Paints a card for a node in a rectangle, `seen` as its row read it (a link shows where it leads).
    static void paintCard(QPainter& p, const QRectF& rect, const DiskNode& node, const InspectorRules::Seen& seen,
                          bool selected, bool staged, bool hovered, bool dark);
};
