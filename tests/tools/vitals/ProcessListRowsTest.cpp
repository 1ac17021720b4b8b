// SPDX-License-Identifier: GPL-3.0-or-later
// The process list's rows follow a pass in place: a pass announces exactly the rows whose drawing
// changed (its text, its bar against the list's scale, its helpers when expanded), even when the
// applications changed places, replaces the rows only when their number changed, and the list then
// repaints only the announced rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "support/AppRecords.h"
#include "tools/vitals/ProcessListSection.h"

namespace {

using process_list::AppListModel;

QList<AggregatedAppProcessInfo> threeApps() {
    QList<AggregatedAppProcessInfo> apps = {testenv::runningApp(100, "Firefox", 2'400'000'000, 12.5, 2),
                                            testenv::runningApp(200, "Code", 1'100'000'000, 31.0, 1),
                                            testenv::runningApp(300, "Terminal", 90'000'000, 0.4)};
    for (auto& app : apps) app.startTicks = 1000 + quint64(app.id);
    return apps;
}

// The rows a change announced, and whether it replaced them all.
struct Announced {
    QList<int> rows;
    bool reset = false;
};

Announced apply(AppListModel& model, const QList<AggregatedAppProcessInfo>& apps, const QSet<qint32>& expanded) {
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setApps(apps, expanded, false);
    Announced a;
    a.reset = !reset.isEmpty();
    for (const QList<QVariant>& signal : changed) {
        const int top = signal[0].value<QModelIndex>().row(), bottom = signal[1].value<QModelIndex>().row();
        for (int row = top; row <= bottom; ++row) a.rows.append(row);
    }
    return a;
}

TEST(ProcessListRows, APassAnnouncesOnlyTheRowsWhoseDrawingChanged) {
    struct Case {
        const char* what;
        std::function<void(QList<AggregatedAppProcessInfo>&, QSet<qint32>&)> change;
        QList<int> rows;
        bool reset;
    };
    const QList<Case> cases = {
        {"nothing new", [](auto&, auto&) {}, {}, false},
        {"one figure shown differently", [](auto& apps, auto&) { apps[1].totalMemoryBytes = 1'500'000'000; }, {1}, false},
        {"a few bytes, the same text and bar", [](auto& apps, auto&) { apps[1].totalMemoryBytes += 3; }, {}, false},
        {"a figure the memory column does not show", [](auto& apps, auto&) { apps[2].totalCpuPercent = 55; }, {}, false},
        // The first row sets the scale: its bar and every other bar follow it.
        {"the largest grows", [](auto& apps, auto&) { apps[0].totalMemoryBytes = 4'800'000'000; }, {0, 1, 2}, false},
        {"a row expanded", [](auto&, auto& expanded) { expanded.insert(200); }, {1}, false},
        {"a helper more", [](auto& apps, auto&) { apps[0].childProcesses.append(ChildProcessInfo()); }, {0}, false},
        {"a helper more, still one process", [](auto& apps, auto&) { apps[2].childProcesses.append(ChildProcessInfo()); },
         {},
         false},
        {"a new name under the same id", [](auto& apps, auto&) { apps[2].name = "Console"; }, {2}, false},
        {"another order", [](auto& apps, auto&) { apps.swapItemsAt(1, 2); }, {1, 2}, false},
        {"another application in a row", [](auto& apps, auto&) { apps[2] = testenv::runningApp(400, "Files", 90'000'000); },
         {2},
         false},
        {"an application more", [](auto& apps, auto&) { apps.append(testenv::runningApp(400, "Files", 10'000'000)); },
         {},
         true},
    };
    for (const Case& c : cases) {
        AppListModel model;
        const QList<AggregatedAppProcessInfo> before = threeApps();
        model.setApps(before, {}, false);
        QList<AggregatedAppProcessInfo> apps = before;
        QSet<qint32> expanded;
        c.change(apps, expanded);
        const Announced a = apply(model, apps, expanded);
        EXPECT_EQ(a.rows, c.rows) << c.what;
        EXPECT_EQ(a.reset, c.reset) << c.what;
        // Whatever was announced, the model holds the pass's figures.
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.app(row).totalMemoryBytes, apps[row].totalMemoryBytes) << c.what;
            EXPECT_EQ(model.isExpanded(row), expanded.contains(apps[row].id)) << c.what;
        }
    }
}

// Collects the parts of a widget that were painted.
class PaintedParts : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion region;
};

TEST(ProcessListRows, ARowWhoseFigureChangedIsTheOnlyPartOfTheListRepainted) {
    auto* model = new AppListModel;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new process_list::AppListView(model, new process_list::AppRowDelegate("0A84FF", &window), {}, {});
    model->setParent(list);
    layout->addWidget(list);
    layout->addStretch(1);
    window.resize(700, 400);
    QList<AggregatedAppProcessInfo> apps = threeApps();
    model->setApps(apps, {}, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    QTest::qWait(100);  // the first pictures and layouts are done

    PaintedParts painted;
    list->viewport()->installEventFilter(&painted);
    apps[1].totalMemoryBytes = 1'500'000'000;
    model->setApps(apps, {}, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.region.isEmpty(); }, 2000));
    QApplication::processEvents();
    const QRect row = list->visualRect(model->index(1));
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(painted.region.boundingRect(), row) << "repainted " << painted.region.boundingRect().height()
                                                  << " points of a list " << list->viewport()->height() << " tall";

    // Expanding a row moves the rows below it: the list is laid out again and grows.
    painted.region = QRegion();
    const int folded = list->height();
    model->setApps(apps, {100}, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->visualRect(model->index(1)).top() > row.top(); }, 2000));
    EXPECT_GT(list->height(), folded);
}

}  // namespace
