// SPDX-License-Identifier: GPL-3.0-or-later
// The scan runner and clean flow every tool's list is kept current with: the newest scan decides,
// a clean makes scans under way stale, work waiting for a current list runs once it is there.

#include <gtest/gtest.h>

#include <QObject>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <future>

#include "core/WorkerPool.h"
#include "toolkit/CleanFlow.h"
#include "toolkit/ScanRunner.h"

namespace {

// A scan that answers `value`, once `gate` opens.
auto gatedScan(std::shared_future<void> gate, int value) {
    return [gate, value] {
        gate.wait();
        return value;
    };
}

auto openScan(int value) {
    return [value] { return value; };
}

struct Tool {
    QObject owner;
    int loadingChanges = 0;
    int cleaningChanges = 0;
    QList<int> published;
    QStringList after;
    ScanRunner scans{&owner, [this] { ++loadingChanges; }};
    CleanFlow clean{&owner, scans, [this] { ++cleaningChanges; }, {}};

    auto publish() {
        return [this](int value) { published << value; };
    }
    ~Tool() { workerPool().waitForDone(); }
};

TEST(ScanRunner, TheNewestScanDecidesAndWorkWaitingForAListRunsOnceItIsCurrent) {
    Tool tool;
    std::promise<void> slow;
    tool.scans.run(gatedScan(slow.get_future().share(), 1), tool.publish(), [&] { tool.after << "first"; });
    tool.scans.run(openScan(2), tool.publish(), [&] { tool.after << "second"; });
    EXPECT_TRUE(tool.scans.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.published.isEmpty(); }, 5000));
    EXPECT_EQ(tool.published, QList<int>{2});
    // Both waited for a current list, and it is there.
    EXPECT_EQ(tool.after, (QStringList{"first", "second"}));
    EXPECT_TRUE(tool.scans.isRunning());  // the older scan still runs

    slow.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.scans.isRunning(); }, 5000));
    EXPECT_EQ(tool.published, QList<int>{2});  // the older result was dropped
    EXPECT_EQ(tool.after.size(), 2);
    EXPECT_EQ(tool.loadingChanges, 2);  // on once, off once
}

TEST(ScanRunner, ACleanMakesScansUnderWayStaleAndReplacesThemOnlyWhenOneRan) {
    Tool tool;
    int rescans = 0;
    tool.scans.replaceStale([&] { ++rescans; });
    EXPECT_EQ(rescans, 0);  // nothing ran: nothing to replace

    std::promise<void> slow;
    tool.scans.run(gatedScan(slow.get_future().share(), 1), tool.publish(), [&] { tool.after << "waiting"; });
    tool.scans.replaceStale([&] { ++rescans; });
    EXPECT_EQ(rescans, 1);
    slow.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.scans.isRunning(); }, 5000));
    EXPECT_TRUE(tool.published.isEmpty());
    EXPECT_TRUE(tool.after.isEmpty());  // still waits for a current list

    tool.scans.run(openScan(3), tool.publish());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.scans.isRunning(); }, 5000));
    EXPECT_EQ(tool.published, QList<int>{3});
    EXPECT_EQ(tool.after, QStringList{"waiting"});
}

TEST(ScanRunner, WhereTheLastToEndDecidesEveryScanPublishesAsItEnds) {
    QObject owner;
    QList<int> published;
    ScanRunner scans(&owner, {}, ScanRunner::Decides::lastToEnd);
    std::promise<void> slow;
    scans.run(gatedScan(slow.get_future().share(), 1), [&](int value) { published << value; });
    scans.run(openScan(2), [&](int value) { published << value; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return published.size() == 1; }, 5000));
    slow.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scans.isRunning(); }, 5000));
    EXPECT_EQ(published, (QList<int>{2, 1}));  // the older scan ended last and decides
    workerPool().waitForDone();
}

TEST(CleanFlow, OneCleanAtATimeAndScansUnderWayWhenItBeginsAreDropped) {
    Tool tool;
    std::promise<void> slowScan, slowClean;
    tool.scans.run(gatedScan(slowScan.get_future().share(), 1), tool.publish());

    QList<int> outcomes;
    bool cleaningWhenDone = true;
    auto done = [&](int outcome) {
        outcomes << outcome;
        cleaningWhenDone = tool.clean.isCleaning();
    };
    EXPECT_TRUE(tool.clean.start(gatedScan(slowClean.get_future().share(), 7), done));
    EXPECT_TRUE(tool.clean.isCleaning());
    EXPECT_FALSE(tool.clean.start(openScan(8), done));  // refused while one runs

    slowScan.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.scans.isRunning(); }, 5000));
    EXPECT_TRUE(tool.published.isEmpty());  // it began before the clean

    slowClean.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }, 5000));
    EXPECT_EQ(outcomes, QList<int>{7});
    EXPECT_FALSE(cleaningWhenDone);  // the flag is down when the outcome arrives
    EXPECT_EQ(tool.cleaningChanges, 2);
}

}  // namespace
