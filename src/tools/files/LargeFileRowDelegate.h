// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints a large-files row (tick box, icon, name and path, date, size, reveal button) as a rounded
// card and turns clicks on the tick box and the reveal button into signals.

#include <QStyledItemDelegate>

class LargeFilesListModel;

class LargeFileRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LargeFileRowDelegate(LargeFilesListModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    QRectF cardRect(const QRect& row, int index) const;
    static QRectF tickRect(const QRectF& card);
    static QRectF revealRect(const QRectF& card);

signals:
    void tickClicked(const QString& id);
    void revealClicked(const QString& path);

private:
    LargeFilesListModel* m_model;
};
