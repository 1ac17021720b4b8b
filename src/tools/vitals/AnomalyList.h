// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Worth a Look" list of the vitals screen: the detected anomalies as a model painted by a
// delegate, each row with its application, the anomaly's title and figure, its description and
// three buttons (quit gracefully, force quit, dismiss). A refresh changes the rows in place; the
// list and anything under the pointer stay. The quit buttons are drawn only for a process that is
// not one the desktop session runs on.

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include "monitoring/processes/AnomalyDetectionService.h"
#include "tools/vitals/AppRowPainting.h"

class VitalsViewModel;

namespace anomaly_list {

class AnomalyModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // `quittable`: whether each anomaly's process may be offered quit.
    void setAnomalies(const QList<SystemAnomaly>& anomalies, const QSet<QString>& notQuittable);
    const SystemAnomaly& anomaly(int row) const { return m_rows[row]; }
    bool offersQuit(int row) const { return !m_notQuittable.contains(m_rows[row].id); }

private:
    QList<SystemAnomaly> m_rows;
    QSet<QString> m_notQuittable;
};

enum class Button { none, quit, forceQuit, dismiss };

struct RowGeometry {
    QRect icon, words, quit, forceQuit, dismiss;
};
RowGeometry rowGeometry(int width, bool offersQuit);

class AnomalyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static int rowHeight();
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setHovered(const QString& id, Button button) {
        m_hoveredId = id;
        m_hovered = button;
    }

private:
    QString m_hoveredId;
    Button m_hovered = Button::none;
    vitals_rows::AppIconCache m_icons;
};

class AnomalyListView : public QListView {
    Q_OBJECT
public:
    AnomalyListView(QPointer<VitalsViewModel> vm, QWidget* parent = nullptr);
    AnomalyModel* anomalies() const { return m_model; }
    void refresh();
    std::optional<std::pair<int, Button>> hit(const QPoint& viewportPoint) const;
    void press(int row, Button button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void fitHeight();
    QPointer<VitalsViewModel> m_vm;
    AnomalyModel* m_model;
    AnomalyDelegate* m_delegate;
};

}  // namespace anomaly_list
