// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints the duplicate finder's rows as group cards (a head row, then one row per copy with its
// tick box, path, note badge, date and reveal button) and turns clicks on the tick box and the
// reveal button into signals.

#include <QStyledItemDelegate>

class DuplicateListModel;

class DuplicateRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DuplicateRowDelegate(DuplicateListModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a file row's tick box and reveal button are, for a row whose card part is `card`.
    static QRectF tickRect(const QRectF& card);
    static QRectF revealRect(const QRectF& card);
    // The card part a row paints: the row less the list's insets and the gap between groups.
    QRectF cardRect(const QRect& row, int index) const;

signals:
    void tickClicked(const QString& groupId, const QString& fileId);
    void revealClicked(const QString& path);

private:
    DuplicateListModel* m_model;
};
