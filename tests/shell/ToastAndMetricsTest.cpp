#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

#include "ShellFakes.h"
#include "core/CoreLinks.h"

using namespace shelltest;

namespace {

TEST(AppStateToasts, ANewNoticeReplacesTheOldAndOnlyTheSameNoticeIsCleared) {
    Fixture fx;
    auto env = fx.environment();
    env.toastLifetimeMs = 1500;
    AppState state(env);

    QElapsedTimer sinceFirst;
    sinceFirst.start();
    state.showToast("Cleanup Complete", "first", true);
    const QUuid first = state.currentToast()->id;
    QTest::qWait(1000);
    state.showToast("Cleanup Complete", "second", false);  // same title, new notice
    ASSERT_NE(state.currentToast()->id, first);
    EXPECT_FALSE(state.currentToast()->isSuccess);

    // Just past the first notice's clearing (the second is due about 0.7 s later): the first
    // clearing must leave the second notice alone.
    QTest::qWait(int(qMax<qint64>(0, 1800 - sinceFirst.elapsed())));
    ASSERT_TRUE(state.currentToast().has_value());
    EXPECT_EQ(state.currentToast()->message, "second");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.currentToast().has_value(); }, 3000));
}

TEST(AppStateToasts, CoreToastsReachTheStateFromAnyThread) {
    Fixture fx;
    auto env = fx.environment();
    env.installCoreLinks = true;
    AppState state(env);
    QThread* worker = QThread::create([] { CoreLinks::showToast("Stats Reset", "All cleared.", true); });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.currentToast().has_value(); }, 5000));
    EXPECT_EQ(state.currentToast()->title, "Stats Reset");
    CoreLinks::setShowToast(nullptr);
}

TEST(AppStateMetrics, StartsWithThePlaceholderAndFetchesOffTheMainThreadOnce) {
    Fixture fx;
    auto env = fx.environment();
    QSemaphore release;
    std::atomic<int> fetches{0};
    std::atomic<bool> onMainThread{false};
    QThread* mainThread = QThread::currentThread();
    env.fetchMetrics = [&] {
        ++fetches;
        onMainThread = QThread::currentThread() == mainThread;
        release.acquire();
        SystemMetrics m = SystemMetrics::placeholder();
        m.totalDiskBytes = 500'000'000'000;
        return m;
    };
    AppState state(env);
    QSignalSpy spy(&state, &AppState::systemMetricsChanged);
    EXPECT_EQ(state.systemMetrics().totalDiskBytes, 0);
    EXPECT_TRUE(state.isMetricsRefreshInFlight());

    // Requests while the first fetch runs are dropped, not queued.
    state.refreshMetrics();
    state.refreshMetrics();
    QTest::qWait(50);
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 5000));
    EXPECT_EQ(fetches.load(), 1);
    EXPECT_FALSE(onMainThread.load());
    EXPECT_EQ(state.systemMetrics().totalDiskBytes, 500'000'000'000);
    EXPECT_FALSE(state.isMetricsRefreshInFlight());

    // Once idle, the next request fetches again.
    release.release();
    state.refreshMetrics();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 5000));
    EXPECT_EQ(fetches.load(), 2);
}

// The timer refreshes repeatedly: from construction, or (the application's own state) only once
// the window has started it, and nothing before.
TEST(AppStateMetrics, TheTimerRefreshesRepeatedlyFromConstructionOrOnceStarted) {
    for (const bool fromStart : {true, false}) {
        SCOPED_TRACE(fromStart ? "from construction" : "once started");
        Fixture fx;
        auto env = fx.environment();
        std::atomic<int> fetches{0};
        env.fetchMetrics = [&] {
            ++fetches;
            return SystemMetrics::placeholder();
        };
        env.metricsIntervalMs = 40;
        env.refreshMetricsFromStart = fromStart;
        AppState state(env);
        if (!fromStart) {
            EXPECT_FALSE(state.isMetricsRefreshInFlight());
            QTest::qWait(200);  // five intervals: neither a first fetch nor the timer
            EXPECT_EQ(fetches.load(), 0);
            state.startMetricsRefresh();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return fetches.load() >= 3; }, 5000));
    }
}

}  // namespace
