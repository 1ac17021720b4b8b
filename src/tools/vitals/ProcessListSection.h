// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-application process list of the vitals screen: a list card whose rows are a model
// painted by a delegate (metric bar, value, close button, expandable helper processes), the
// top-app card that filters it, and the application icon with its fallback. A refresh changes
// the model's rows in place; the list, its header and an open row menu stay. Rows write only the
// view model's search text and expanded rows; the close button asks the screen for its
// confirmation, and is never drawn for the processes the desktop session runs on.

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <optional>

#include "monitoring/ProcessRecords.h"
#include "tools/vitals/AppRowPainting.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/RunningAppRows.h"

class VitalsViewModel;
class QLabel;
class QPushButton;

namespace process_list {

using AskQuit = std::function<void(const AggregatedAppProcessInfo&)>;

// The rows of the list: the filtered applications in their column's order (at most the screen's
// row count), whether each is expanded, and the scales of their bars. While the pointer rests on
// the list, rows keep their applications and only their figures change; an application that ends
// keeps its row, shown ended with nothing offered, until the pointer leaves. A pass that keeps the number of rows changes them in
// place (other figures, or other applications in another order) and announces only the rows whose
// drawing changed; a row more or fewer replaces the rows.
class AppListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { AppRole = Qt::UserRole + 1, ExpandedRole };
    explicit AppListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // With `keepRows` (the pointer rests on the list) the applications shown stay in their rows.
    void setApps(const QList<AggregatedAppProcessInfo>& apps, const QSet<qint32>& expanded, bool cpu,
                 bool keepRows = false);
    const AggregatedAppProcessInfo& app(int row) const { return m_apps[row]; }
    bool isExpanded(int row) const { return m_expanded.contains(m_apps[row].id); }
    // The row's application has ended (kept in place under the pointer): drawn ended, offers nothing.
    bool isEnded(int row) const { return m_endedApps.contains(m_apps[row].id); }
    bool isEndedProcess(qint32 pid) const { return m_endedProcesses.contains(pid); }
    bool showsCpu() const { return m_cpu; }
    const vitals_rules::Scales& scales() const { return m_scales; }
    int resets() const { return m_resets; }  // how often the rows were replaced as a whole

private:
    QString rowLook(const AggregatedAppProcessInfo& app, bool expanded) const;

    QList<AggregatedAppProcessInfo> m_apps;
    QStringList m_looks;  // what each row shows, to announce only the rows that changed
    QSet<qint32> m_expanded;
    QSet<qint32> m_endedApps;
    QSet<qint32> m_endedProcesses;
    bool m_cpu = false;
    vitals_rules::Scales m_scales;
    int m_resets = 0;
};

// Where the delegate draws the pieces of a row of width `width` (the main line only).
struct RowGeometry {
    QRect icon, names, bar, value, close;
};
RowGeometry rowGeometry(int width, int mainHeight);
// Whether the row offers quit (the close button and the row menu).
using running_apps::offersQuit;

class AppRowDelegate : public QStyledItemDelegate {
public:
    AppRowDelegate(QString accentHex, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static int mainHeight();
    static int childHeight();
    void setHoveredClose(qint32 pid) { m_hoveredClose = pid; }

private:
    QString elided(const QFontMetrics& metrics, char font, const QString& text, int width) const;

    QString m_accent;
    qint32 m_hoveredClose = 0;
    mutable QHash<QString, QString> m_elided;  // shortened texts by font, room and text
    vitals_rows::AppIconCache m_icons;
};

// The list itself: as tall as its rows (the screen scrolls, not the list), a click on a row
// expands it, a click on its close button asks to quit, a right click on the close button offers
// the two quit ways in a menu owned by the list.
class AppListView : public QListView {
    Q_OBJECT
public:
    AppListView(AppListModel* model, AppRowDelegate* delegate, QPointer<VitalsViewModel> vm, AskQuit askQuit,
                QWidget* parent = nullptr);
    void fitHeight();
    // The row at a point of the viewport, and whether the point is on its close button.
    std::optional<std::pair<int, bool>> hit(const QPoint& viewportPoint) const;
    void openRowMenu(int row, const QPoint& globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

private:
    int rowHeight(int row) const;
    // The row's application as the latest sample holds it (a quit counts every process it has
    // now), or as the row shows it; none for a row whose application has ended.
    std::optional<AggregatedAppProcessInfo> liveApp(int row) const;

    AppListModel* m_model;
    AppRowDelegate* m_delegate;
    QPointer<VitalsViewModel> m_vm;
    AskQuit m_askQuit;
    QList<int> m_rowHeights;  // the rows' heights at the last fit
};

// The list card: header (column names, the active filter with "Show All"), divider, list.
class ProcessSection : public ToolWidgets::RoundedBox {
public:
    ProcessSection(VitalsViewModel& vm, const QString& accent, const QString& columnTitle, AskQuit askQuit,
                   QWidget* parent = nullptr);
    void refresh();
    AppListView* list() const { return m_list; }
    AppListModel* model() const { return m_model; }

private:
    QPointer<VitalsViewModel> m_vm;
    bool m_cpu;
    QLabel* m_heading;
    QLabel* m_filter;
    QPushButton* m_showAll;
    AppListModel* m_model;
    AppListView* m_list;
};

// The application's icon at `size`, or the fallback tile in `tint`.
using running_apps::appIcon;

// The top-app card: the application using the most, tapping it filters the list to it.
class TopAppCard : public ToolWidgets::TapArea {
public:
    TopAppCard(VitalsViewModel& vm, const QString& tintHex, QWidget* parent = nullptr);
    void setApp(const std::optional<AggregatedAppProcessInfo>& app, const QString& valueFormatted);

private:
    void tapped();
    QPointer<VitalsViewModel> m_vm;
    QString m_tint;
    std::optional<AggregatedAppProcessInfo> m_app;
    ToolWidgets::RoundedBox* m_box;
    QLabel *m_badgeIcon, *m_caption, *m_name, *m_value, *m_chevron, *m_icon;
    QWidget* m_reset;
    std::optional<bool> m_selected;
    std::optional<QString> m_iconId;
};

QWidget* topAppCard(VitalsViewModel& vm, const std::optional<AggregatedAppProcessInfo>& app,
                    const QString& valueFormatted, const QString& tint);
QWidget* section(VitalsViewModel& vm, const QString& accentColor, const QString& columnTitle, AskQuit askQuit);

}  // namespace process_list
