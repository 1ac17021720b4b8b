// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

#include "ShellFakes.h"
#include "core/CoreLinks.h"
#include "platform/DesktopNotifications.h"
#include "shell/state/ThresholdWarnings.h"

#include <QDBusArgument>
#include <QImage>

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
    state.showToast("Cleanup Complete", "second", true);  // same title, new notice
    ASSERT_NE(state.currentToast()->id, first);

    // Just past the first notice's clearing (the second is due about 0.7 s later): the first
    // clearing must leave the second notice alone.
    QTest::qWait(int(qMax<qint64>(0, 1800 - sinceFirst.elapsed())));
    ASSERT_TRUE(state.currentToast().has_value());
    EXPECT_EQ(state.currentToast()->message, "second");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.currentToast().has_value(); }, 3000));
}

// A failure or refusal is read before it goes: it outlasts the lifetime of a success, until the
// user dismisses it (or a newer notice takes its place), and the names in it are drawn as they are.
TEST(AppStateToasts, AFailureStaysUntilDismissedAndShowsItsNamesAsTheyAre) {
    Fixture fx;
    auto env = fx.environment();
    env.toastLifetimeMs = 300;
    AppState state(env);
    state.showToast("Not Added", QStringLiteral("~/.ssh/id_rsa\u202Etxt.exe was not added: it is a protected place."), false);
    ASSERT_TRUE(state.currentToast().has_value());
    EXPECT_EQ(state.currentToast()->message, QStringLiteral("~/.ssh/id_rsa\\u202Etxt.exe was not added: it is a protected place."));
    QTest::qWait(900);
    ASSERT_TRUE(state.currentToast().has_value()) << "the refusal went before it was seen";
    state.dismissToast();
    EXPECT_FALSE(state.currentToast().has_value());
    state.showToast("Stats Reset", "All cleared.", true);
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

// Free space wavering 300 MB around the threshold every refresh (a download, a cache trimmed) and a
// Trash hovering at its reminder once raised a warning at every dip: 6 desktop notifications in
// 100 s. A crossing warns once; only a figure back past the threshold by the margin (a tenth of it,
// at least 1 GB) warns again at the next crossing, and a disk of unknown size re-arms nothing.
TEST(ThresholdWarnings, AFigureWaveringAroundItsThresholdWarnsOnce) {
    struct Refresh {
        qint64 freeBytes;  // 0: the disk's size not known
        qint64 trashBytes;
        QStringList raised;
    };
    const QString low = "Low Free Space", trash = "Trash Is Getting Large";
    const QList<Refresh> recorded = {
        {15'200'000'000, 9'800'000'000, {}},
        {14'900'000'000, 10'100'000'000, {low, trash}},
        {15'200'000'000, 9'800'000'000, {}},
        {14'900'000'000, 10'100'000'000, {}},
        {15'200'000'000, 9'800'000'000, {}},
        {14'900'000'000, 10'100'000'000, {}},
        {16'400'000'000, 9'100'000'000, {}},  // back, but within the margin (1.5 GB; 1 GB)
        {14'900'000'000, 10'100'000'000, {}},
        {0, 0, {}},                           // unknown size, an empty Trash: the Trash re-arms
        {14'900'000'000, 10'100'000'000, {trash}},
        {16'500'000'000, 8'900'000'000, {}},  // clear of both margins
        {14'900'000'000, 10'100'000'000, {low, trash}},
    };
    ThresholdWarnings warnings;
    int raisedCount = 0;
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(i);
        SystemMetrics m = SystemMetrics::placeholder();
        m.totalDiskBytes = recorded[i].freeBytes > 0 ? 500'000'000'000 : 0;
        m.freeDiskBytes = recorded[i].freeBytes;
        m.usedDiskBytes = m.totalDiskBytes > 0 ? m.totalDiskBytes - recorded[i].freeBytes : 0;
        m.realTrashBytes = recorded[i].trashBytes;
        QStringList titles;
        for (const auto& w : warnings.update(m, 15, 10)) titles << w.title;
        EXPECT_EQ(titles, recorded[i].raised);
        raisedCount += int(titles.size());
    }
    EXPECT_EQ(raisedCount, 5);
    EXPECT_EQ(ThresholdWarnings::rearmMarginBytes(15), 1'500'000'000);
    EXPECT_EQ(ThresholdWarnings::rearmMarginBytes(3), 1'000'000'000);
}

// A recorded run of refreshes: free space falls below the threshold, stays there, comes back and
// falls again; the Trash grows past its reminder. Each crossing warns once, in the window and on the
// desktop; staying below, a threshold that is off and a disk of unknown size warn never.
TEST(AppStateMetrics, ARefreshThatCrossesAThresholdWarnsOncePerCrossing) {
    Fixture fx;
    auto env = fx.environment();
    struct Refresh {
        qint64 freeBytes;
        qint64 trashBytes;
    };
    const QList<Refresh> recorded = {
        {0, 0},                            // the disk's size not known yet
        {40'000'000'000, 2'000'000'000},   // fine
        {14'000'000'000, 2'000'000'000},   // crosses 15 GB: warns
        {12'000'000'000, 9'000'000'000},   // still below: nothing new
        {20'000'000'000, 11'000'000'000},  // back above; the Trash crosses 10 GB: warns
        {13'500'000'000, 12'000'000'000},  // below again: warns again; the Trash stays over
    };
    std::atomic<int> next{0};
    env.fetchMetrics = [&] {
        const Refresh r = recorded[std::min<int>(next++, int(recorded.size()) - 1)];
        SystemMetrics m = SystemMetrics::placeholder();
        m.diskName = "Home";
        m.totalDiskBytes = r.freeBytes > 0 ? 500'000'000'000 : 0;
        m.freeDiskBytes = r.freeBytes;
        m.usedDiskBytes = m.totalDiskBytes > 0 ? m.totalDiskBytes - r.freeBytes : 0;
        m.realTrashBytes = r.trashBytes;
        return m;
    };
    QList<QPair<QString, QString>> desktop;
    env.notifyDesktop = [&](const QString& title, const QString& message) { desktop.append({title, message}); };
    env.refreshMetricsFromStart = false;
    AppState state(env);
    state.setLowDiskWarningThresholdGB(15);
    state.setTrashReminderGB(10);
    QSignalSpy refreshed(&state, &AppState::systemMetricsChanged);
    QStringList toasts;
    QObject::connect(&state, &AppState::currentToastChanged, [&] {
        if (state.currentToast()) toasts << state.currentToast()->title + ": " + state.currentToast()->message;
    });
    for (int i = 0; i < recorded.size(); ++i) {
        state.refreshMetrics();
        ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == i + 1; }, 5000));
    }
    const QStringList expected = {
        "Low Free Space: Only 14 GB is free on Home, below your 15 GB threshold.",
        "Trash Is Getting Large: The Trash holds 11 GB, over your 10 GB reminder. Emptying it frees that space.",
        "Low Free Space: Only 13.5 GB is free on Home, below your 15 GB threshold.",
    };
    EXPECT_EQ(toasts, expected);
    ASSERT_EQ(desktop.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(desktop[i].first + ": " + desktop[i].second, expected[i]);
    EXPECT_FALSE(state.currentToast()->isSuccess);

    // Thresholds switched off warn about nothing, however low the space.
    desktop.clear();
    state.setLowDiskWarningThresholdGB(0);
    state.setTrashReminderGB(0);
    next = 2;
    state.refreshMetrics();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == recorded.size() + 1; }, 5000));
    state.refreshMetrics();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == recorded.size() + 2; }, 5000));
    EXPECT_TRUE(desktop.isEmpty());
}

// A warning says what is so now: Low Free Space goes once space was freed past the threshold (even
// within the margin that re-arms it), the Trash's once the Trash was emptied, and a threshold the
// user moves is judged at once against the figure shown, not at the next refresh.
TEST(AppStateMetrics, AWarningGoesOnceItsFigureIsBackAndFollowsItsThreshold) {
    Fixture fx;
    auto env = fx.environment();
    std::atomic<qint64> freeBytes{14'000'000'000}, trashBytes{0};
    env.fetchMetrics = [&] {
        SystemMetrics m = SystemMetrics::placeholder();
        m.totalDiskBytes = 500'000'000'000;
        m.freeDiskBytes = freeBytes;
        m.usedDiskBytes = m.totalDiskBytes - freeBytes;
        m.realTrashBytes = trashBytes;
        return m;
    };
    env.refreshMetricsFromStart = false;
    AppState state(env);
    state.setLowDiskWarningThresholdGB(15);
    state.setTrashReminderGB(10);
    QSignalSpy refreshed(&state, &AppState::systemMetricsChanged);
    const auto refresh = [&] {
        const qsizetype before = refreshed.count();
        state.refreshMetrics();
        return QTest::qWaitFor([&] { return refreshed.count() > before; }, 5000);
    };
    const auto shown = [&] { return state.currentToast() ? state.currentToast()->title : QString(); };

    ASSERT_TRUE(refresh());
    EXPECT_EQ(shown(), "Low Free Space");
    freeBytes = 15'400'000'000;  // space freed: above the threshold, within the margin
    ASSERT_TRUE(refresh());
    EXPECT_EQ(shown(), "") << "the warning stayed after space was freed";

    trashBytes = 11'000'000'000;
    ASSERT_TRUE(refresh());
    EXPECT_EQ(shown(), "Trash Is Getting Large");
    trashBytes = 0;  // emptied
    ASSERT_TRUE(refresh());
    EXPECT_EQ(shown(), "");

    // The user raises the threshold past the free space shown: warned now; lowers it: it goes.
    freeBytes = 40'000'000'000;
    ASSERT_TRUE(refresh());
    state.setLowDiskWarningThresholdGB(50);
    EXPECT_EQ(shown(), "Low Free Space");
    state.setLowDiskWarningThresholdGB(20);
    EXPECT_EQ(shown(), "");

    // A notice of something else is left alone when a figure is fine.
    state.showToast("Could Not Clean", "Something stayed.", false);
    ASSERT_TRUE(refresh());
    EXPECT_EQ(shown(), "Could Not Clean");
}

// The Notify call as it goes on the session bus: the freedesktop service, the application's name
// and icon (by name and by its pixels), the texts, no actions, the server's own timeout.
TEST(DesktopNotifications, TheNotifyCallCarriesTheApplicationsIcon) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QDBusMessage call = platform::notifyCall({"Low Free Space", "Only 14 GB is free.", "harborstead", icon, "harborstead"});
    EXPECT_EQ(call.service(), "org.freedesktop.Notifications");
    EXPECT_EQ(call.path(), "/org/freedesktop/Notifications");
    EXPECT_EQ(call.interface(), "org.freedesktop.Notifications");
    EXPECT_EQ(call.member(), "Notify");
    const QList<QVariant> args = call.arguments();
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), "Harborstead");
    EXPECT_EQ(args[1].toUInt(), 0u);
    EXPECT_EQ(args[2].toString(), "harborstead");
    EXPECT_EQ(args[3].toString(), "Low Free Space");
    EXPECT_EQ(args[4].toString(), "Only 14 GB is free.");
    EXPECT_TRUE(args[5].toStringList().isEmpty());
    const QVariantMap hints = args[6].toMap();
    EXPECT_EQ(hints.value("desktop-entry").toString(), "harborstead");
    ASSERT_TRUE(hints.contains("image-data"));
    const QDBusArgument image = hints.value("image-data").value<QDBusArgument>();
    EXPECT_EQ(image.currentSignature(), "(iiibiiay)");
    EXPECT_EQ(args[7].toInt(), -1);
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
