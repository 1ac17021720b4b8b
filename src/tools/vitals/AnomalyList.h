// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Worth a Look" list of the vitals screen: every issue the header counts, as a model painted
// by a delegate. First the findings about the machine as a whole (a busy processor, high memory
// use, heat, low free space), each a row of its own with nothing to press; then the detected
// anomalies, each row with its application, the anomaly's title and figure, its description and
// three buttons (quit gracefully, force quit, dismiss). A refresh changes the rows in place; the
// list and anything under the pointer stay: while the pointer rests on the list, a row whose issue
// has gone keeps its place, shown resolved with nothing to press, and new ones follow at the end,
// until the pointer leaves (a row the user dismissed goes at once). The quit buttons are drawn only for a process that is
// not one the desktop session runs on.

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>

#include "monitoring/ProcessRecords.h"
#include "monitoring/processes/AnomalyDetectionService.h"
#include "toolkit/IrreversibleGate.h"
#include "tools/vitals/AppRowPainting.h"

class VitalsViewModel;

namespace anomaly_list {

class AnomalyModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The rows: `machineFindings` first, then `anomalies`; `notQuittable`: the anomalies whose
    // process may not be offered quit.
    // With `keepRows` (the pointer rests on the list) the rows shown stay in their places: one
    // whose issue has gone stays, resolved, unless it is in `dismissed`; new ones follow.
    void setRows(const QStringList& machineFindings, const QList<SystemAnomaly>& anomalies,
                 const QSet<QString>& notQuittable, bool keepRows = false, const QSet<QString>& dismissed = {});
    const SystemAnomaly& anomaly(int row) const { return m_rows[row]; }
    // A finding about the machine: nothing to quit, nothing to dismiss (it leaves with its reading).
    bool isMachineFinding(int row) const { return m_rows[row].id.startsWith(QLatin1String("machine:")); }
    // The row's issue has gone while the pointer rested on the list: drawn resolved, nothing to press.
    bool isResolved(int row) const { return m_resolved.contains(m_rows[row].id); }
    bool offersQuit(int row) const {
        return !isMachineFinding(row) && !isResolved(row) && !m_notQuittable.contains(m_rows[row].id);
    }
    bool offersDismiss(int row) const { return !isMachineFinding(row) && !isResolved(row); }

private:
    QList<SystemAnomaly> m_rows;
    QSet<QString> m_notQuittable;
    QSet<QString> m_resolved;
};

enum class Button { none, quit, forceQuit, dismiss };

struct RowGeometry {
    QRect icon, words, quit, forceQuit, dismiss;
};
RowGeometry rowGeometry(int width, bool offersQuit, bool offersDismiss = true);

// The question a quit button of an anomaly's card asks, about its application's running entry
// (`app`, when the vitals list it) or the anomaly's name: Quit offers quitting gracefully first and
// forcing beside it; Force Quit offers forcing alone, and its words name no other button.
IrreversibleGate::Question quitQuestion(const SystemAnomaly& anomaly, const std::optional<AggregatedAppProcessInfo>& app,
                                        Button pressed);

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
    // Shows the machine's findings (system_health::findings without the anomalies) and the view
    // model's anomalies.
    void refresh(const QStringList& machineFindings);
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
    QSet<QString> m_dismissed;  // dismissed while the pointer rests on the list: their rows go
    AnomalyModel* m_model;
    AnomalyDelegate* m_delegate;
};

}  // namespace anomaly_list
