// SPDX-License-Identifier: GPL-3.0-or-later
// The vitals view model: its loop (one pass at a time, results only on the main thread), the
// history requests (late answers dropped), the filter, and the quit, stop, purge and dismiss
// actions with what they tell the user.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPromise>
#include <QTest>
#include <QThread>
#include <QtConcurrent>
#include <atomic>
#include <mutex>
#include <thread>

#include "core/StatsTrackerService.h"
#include "core/WorkerPool.h"
#include "monitoring/history/MetricsHistoryService.h"
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "support/AppRecords.h"
#include "support/NoticeRecorder.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/vitals/VitalsViewModel.h"

namespace {

// Builds a running app entry through the test environment and stamps it with a start-tick value;
// the quit tests check that this exact value reaches `quitProcess`, so 0 means "no start time
// given".
AggregatedAppProcessInfo app(qint32 pid, const QString& name, qint64 memory, double cpu = 0, quint64 ticks = 0) {
    AggregatedAppProcessInfo a = testenv::runningApp(pid, name, memory, cpu);
    a.startTicks = ticks;
    return a;
}

// Builds a warning-level anomaly for a pid; the dismiss tests expect its id to be the pid and the
// type's display name joined by an underscore, e.g. "66_Memory Leak".
SystemAnomaly anomaly(qint32 pid, AnomalyType type) {
    return SystemAnomaly("App", std::nullopt, pid, type, "t", "d", AnomalySeverity::warning, "1");
}

// Everything the view model tells or asks the outside world, recorded.
struct Fake : testenv::NoticeRecorder {
    // One recorded call to `quitProcess`: which pid, whether it was forced, and the start ticks
    // the view model passed to guard against a reused pid.
    struct Quit {
        qint32 pid;
        bool force;
        quint64 ticks;
    };
    // A recorded history fetch, kept unanswered so a test can answer the requests in any order and
    // check that late answers are dropped.
    struct HistoryRequest {
        HistoryTimeRange range;
        // A `QPointer` becomes null when the view model's context object is destroyed, so `answer`
        // can skip a completion whose receiver is gone.
        QPointer<QObject> context;
        MetricsHistoryService::Completion done;
    };

    // Guards `next`, `quits` and `forgotten`, which the sampling pass and the quit actions touch
    // from worker threads while the test reads them from the main thread.
    std::mutex lock;
    // The result every pass hands back, copied under the lock; tests fill it before constructing
    // the view model.
    VitalsPassResult next;
    // Atomic because passes run on pool threads while the main thread polls the count.
    std::atomic<int> passes{0};
    // Set once if any pass runs on the application thread, which the creation test forbids.
    std::atomic<bool> passOnMainThread{false};
    std::atomic<bool> holdPass{false};  // a pass waits while this is set
    QList<Quit> quits;  // appended on a worker; read once what followed it has reached the main thread
    bool quitSucceeds = true;
    // What `holdsPort` answers for every pid and port; clearing it makes the view model treat the
    // listener as already gone.
    std::atomic<bool> portHeld{true};
    std::atomic<bool> ignoresTerm{false};  // a server that does not stop when asked
    // What `stillRuns` reports; `quitProcess` clears it, and the stop tests reset it before the
    // next stop.
    std::atomic<bool> serverRuns{true};
    // Pids whose listener entries were forgotten after a stop, and pids whose rows were withdrawn
    // from the lists.
    QList<qint32> forgotten, withdrawn;
    QList<std::pair<QString, ServerStop>> stopsEnded;
    QList<HistoryRequest> history;
    QStringList dismissed;
    // Counts `refreshMetrics` calls, which the quit, port and purge actions each make once after
    // finishing.
    int metricsRefreshes = 0;
    // How many bytes the next purge reports having held; 0 drives the "nothing was purged" case.
    qint64 purgeBytes = 0;

    // Builds an environment whose every hook records into this object, so each test sees exactly
    // what the view model asked of the outside world.
    VitalsViewModel::Environment env() {
        VitalsViewModel::Environment e;
        // Counts the pass, notes whether it ran on the main thread, blocks while `holdPass` is
        // set, then returns a copy of `next`.
        e.samplingPass = [this] {
            ++passes;
            // Compares the running thread with the application's thread; any pass on the main
            // thread would freeze the UI, and the creation test asserts none does.
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) passOnMainThread = true;
            while (holdPass) QThread::msleep(2);
            // Taken only after the hold loop, so a held pass never blocks the test thread that
            // writes `next`.
            std::lock_guard g(lock);
            return next;
        };
        // Records each fetch instead of answering it; the history tests answer by index with
        // `answer`.
        e.fetchHistory = [this](HistoryTimeRange range, int maxPoints, QObject* context,
                                MetricsHistoryService::Completion done) {
            // Every history request is expected to ask for at most 50 points.
            EXPECT_EQ(maxPoints, 50);
            history.append({range, context, std::move(done)});
        };
        // Records the quit, then answers Sent or Refused according to `quitSucceeds`; the consent
        // argument is accepted but not checked here.
        e.quitProcess = [this](qint32 pid, bool force, quint64 ticks, const platform::Consent&) {
            std::lock_guard g(lock);
            quits.append({pid, force, ticks});
            // With `ignoresTerm` set, a plain quit leaves `serverRuns` true, so only a forced quit
            // ends the fake server; this is how the "still running" path is reached.
            if (force || !ignoresTerm) serverRuns = false;
            return quitSucceeds ? platform::processes::SignalOutcome::Sent : platform::processes::SignalOutcome::Refused;
        };
        e.holdsPort = [this](qint32, qint64) { return portHeld.load(); };
        // Derives a start time of pid × 10, so pid 4242 gives 42420 and pid 777 gives 7770; the
        // stop tests use these numbers to check which process was signalled.
        e.processStart = [](qint32 pid) { return std::optional<quint64>(quint64(pid) * 10); };
        e.stillRuns = [this](qint32, quint64) { return serverRuns.load(); };
        e.forgetListeners = [this](qint32 pid) {
            std::lock_guard g(lock);
            forgotten.append(pid);
        };
        e.withdrawListeners = [this](qint32 pid) { withdrawn.append(pid); };
        // A 200 ms grace polled every 20 ms gives the stop about ten checks before it is called
        // still running.
        e.stopGraceMs = 200;
        e.stopPollMs = 20;
        // Copies `purgeBytes` before starting the worker so the task does not read the fake; the
        // 30 ms sleep keeps the purge running long enough for a second call to arrive during it.
        e.purgeRAM = [this] {
            const qint64 bytes = purgeBytes;
            // Runs on the shared worker pool, returning a future the view model waits on.
            return QtConcurrent::run(&workerPool(), [bytes] {
                QThread::msleep(30);
                return bytes;
            });
        };
        e.dismissAnomaly = [this](const QString& id) { dismissed.append(id); };
        // Toasts and sounds go to the `NoticeRecorder` base, so tests read them from `toasts` and
        // `sounds`.
        e.services.showToast = toastSink();
        e.services.refreshMetrics = [this] { ++metricsRefreshes; };
        e.services.playSound = soundSink();
        e.intervalMs = 60'000;  // ticks are driven by hand
        // Short follow-up delays so the refresh after a quit or stop comes within the tests'
        // waits.
        e.quitFollowUpMs = 30;
        e.stopFollowUpMs = 40;
        return e;
    }
    // Whether that request was made; the test asserts it.
    [[nodiscard]] bool answer(int request, QList<MetricDataPoint> points) {
        // An index past the recorded requests returns false, so the test's assertion fails rather
        // than indexing out of range.
        if (request >= history.size()) return false;
        // Only calls the completion while its context object is alive, mirroring a service that
        // drops answers for destroyed receivers.
        if (history[request].context) history[request].done(points);
        return true;
    }
};

// Only the id is set; tests use it to tell which answer was shown.
MetricDataPoint point(qint64 id) {
    MetricDataPoint p;
    p.id = id;
    return p;
}

// Spins the event loop for up to 5 s until no pass is in flight, so the pass's result handed back
// to the main thread can be delivered; returns false on timeout so callers can assert.
bool waitIdle(VitalsViewModel& vm) {
    return QTest::qWaitFor([&] { return !vm.isRefreshInFlight(); }, 5000);
}

TEST(VitalsViewModel, CreationSamplesAtOnceOffTheMainThreadAndPublishes) {
    Fake fake;
    fake.next.apps = {app(10, "Editor", 500)};
    fake.next.anomalies = {anomaly(10, AnomalyType::highCpu)};
    fake.next.memoryTypeSlices = {DonutSliceItem{"app", "App", "1 GB", 0.5, "0A84FF", {}}};
    VitalsViewModel vm(fake.env());
    // Construction starts a pass at once, yet nothing is published until it returns.
    EXPECT_TRUE(vm.isRefreshInFlight());
    EXPECT_TRUE(vm.aggregatedApps().isEmpty()) << "nothing is assigned before the pass hands back";
    ASSERT_TRUE(waitIdle(vm));
    EXPECT_EQ(fake.passes, 1);
    // The pass must have run on a worker, not on the application thread.
    EXPECT_FALSE(fake.passOnMainThread);
    EXPECT_EQ(vm.aggregatedApps().size(), 1);
    EXPECT_EQ(vm.activeAnomalies().size(), 1);
    EXPECT_EQ(vm.memoryTypeSlices().size(), 1);
    // The default range is live, which the test expects to make no history request.
    EXPECT_TRUE(fake.history.isEmpty()) << "the live range loads no history";
}

TEST(VitalsViewModel, TimerTicksKeepSamplingAndABusyPassDropsRequests) {
    Fake fake;
    auto env = fake.env();
    env.intervalMs = 20;
    // Set before construction so the very first pass blocks on its worker.
    fake.holdPass = true;
    VitalsViewModel vm(env);
    // At a 20 ms interval about seven ticks fall in this wait, all while the first pass is
    // blocked.
    QTest::qWait(150);  // several ticks while the first pass is held
    for (int i = 0; i < 5; ++i) vm.refresh();
    // One pass in total shows that neither the ticks nor the five manual refreshes were queued
    // behind the held pass.
    EXPECT_EQ(fake.passes, 1) << "ticks and refreshes during a pass are dropped, not queued";
    fake.holdPass = false;
    // Once released, at least two more passes must follow from the timer alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.passes >= 3; }, 5000)) << "the timer keeps sampling";
}

TEST(VitalsViewModel, FilterMatchesTheUntrimmedNameIgnoringCaseAndKeepsEngineOrderForTies) {
    Fake fake;
    // Two entries of 300 and two of 100: the expected unfiltered order 2, 4, 1, 3 puts the larger
    // ones first and keeps the listed order between equal sizes.
    fake.next.apps = {app(1, "Google Chrome", 100), app(2, "Terminal", 300), app(3, "Chromium", 100),
                      app(4, "Files", 300)};
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    struct Case {
        QString query;
        QList<qint32> pids;
    } cases[] = {
        {"", {2, 4, 1, 3}},
        {"  \t ", {2, 4, 1, 3}},
        {" chrome", {1}},
        {"chrome ", {}},
        {"CHROME", {1}},
        {"chrom", {1, 3}},
        {"\n", {}},
    };
    for (const Case& c : cases) {
        vm.setSearchQuery(c.query);
        QList<qint32> pids;
        // Collects the ids in the order the filtered list gives them, so both membership and order
        // are compared.
        for (const auto& a : vm.filteredAggregatedApps()) pids.append(a.id);
        // The query is printed on failure to name the failing case.
        EXPECT_EQ(pids, c.pids) << c.query.toStdString();
    }
}

TEST(VitalsViewModel, OnlyTheLatestHistoryRequestIsShown) {
    Fake fake;
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    // Two ranges chosen back to back make requests 0 and 1.
    vm.setHistoryRange(HistoryTimeRange::hours24);
    vm.setHistoryRange(HistoryTimeRange::days7);
    ASSERT_EQ(fake.history.size(), 2);
    ASSERT_TRUE(fake.answer(1, {point(7)}));
    // Request 0 is answered after request 1; only the newest request's answer may be shown.
    ASSERT_TRUE(fake.answer(0, {point(24)}));  // late answer to the earlier request
    ASSERT_EQ(vm.historicalDataPoints().size(), 1);
    EXPECT_EQ(vm.historicalDataPoints().first().id, 7);

    // Choosing the same range again makes the earlier answer for that range stale too.
    vm.setHistoryRange(HistoryTimeRange::days7);
    // Requests 2 and 3 are for the same range; answering 3 then 2 must still leave 3's points, so
    // staleness goes by request, not by range.
    vm.setHistoryRange(HistoryTimeRange::days7);
    ASSERT_TRUE(fake.answer(3, {point(3)}));
    ASSERT_TRUE(fake.answer(2, {point(2)}));
    EXPECT_EQ(vm.historicalDataPoints().first().id, 3);

    // Switching to live clears the points at once and makes no fifth request.
    vm.setHistoryRange(HistoryTimeRange::live);
    EXPECT_TRUE(vm.historicalDataPoints().isEmpty()) << "live empties the points at once";
    EXPECT_EQ(fake.history.size(), 4) << "live loads nothing";
    // One pop sound for each of the five range changes, live included.
    EXPECT_EQ(fake.sounds.count(Theme::SoundName::pop), 5);
}

TEST(VitalsViewModel, AnEmptyStoredRangeIsAskedAgainOnEveryPassAndOldReloadsAreDropped) {
    Fake fake;
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    vm.setHistoryRange(HistoryTimeRange::hours12);
    // An empty answer for the stored 12-hour range.
    ASSERT_TRUE(fake.answer(0, {}));
    // Because the range came back empty, the next pass asks for it again, making request 1.
    vm.refresh();
    ASSERT_TRUE(waitIdle(vm));
    ASSERT_EQ(fake.history.size(), 2);
    EXPECT_EQ(fake.history[1].range, HistoryTimeRange::hours12);
    vm.setHistoryRange(HistoryTimeRange::days30);
    // That reload for 12 hours arrives after 30 days was chosen and must be dropped.
    ASSERT_TRUE(fake.answer(1, {point(12)}));  // the reload for 12h arrives after 30d was chosen
    EXPECT_TRUE(vm.historicalDataPoints().isEmpty());
    // Request 2 is the 30-day fetch, and its answer is shown.
    ASSERT_TRUE(fake.answer(2, {point(30)}));
    EXPECT_EQ(vm.historicalDataPoints().first().id, 30);
}

TEST(VitalsViewModel, QuitSignalsTheListedProcessAndSaysWhatHappened) {
    Fake fake;
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    // Remembered so the test can see that the quit is followed by a fresh pass.
    const int passesBefore = fake.passes;
    // Force is requested and the entry was listed with start ticks 777.
    vm.quitApp(app(42, "Safari", 10, 0, 777), true, yesTo(platform::IrreversibleAct::signalProcess));
    // The toast arrives asynchronously because the signal is sent off the main thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.toasts.size() == 1; }, 3000)) << "signalled off the main thread";
    ASSERT_EQ(fake.quits.size(), 1);
    EXPECT_EQ(fake.quits[0].pid, 42);
    EXPECT_TRUE(fake.quits[0].force);
    EXPECT_EQ(fake.quits[0].ticks, 777u) << "the listed start time guards against a reused id";
    ASSERT_EQ(fake.toasts.size(), 1);
    EXPECT_EQ(fake.toasts[0].title, "Force Terminated");
    EXPECT_EQ(fake.toasts[0].message, "Closed Safari to reclaim resources.");
    EXPECT_TRUE(fake.toasts[0].success);
    // After the quit the metrics are refreshed once and another pass runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.metricsRefreshes == 1 && fake.passes > passesBefore; }, 3000));

    fake.quitSucceeds = false;  // the id now belongs to another program, or the process is gone
    vm.quitApp(app(43, "Mail", 10), false, yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.toasts.size() == 2; }, 3000));
    EXPECT_FALSE(fake.toasts[1].success) << "a refused signal is never reported as closed";
    // A refused signal must not use the success title.
    EXPECT_NE(fake.toasts[1].title, "App Closed");
}

TEST(VitalsViewModel, TheQuitToastSaysWhatWasAskedOfHowManyOrWhyNothingWas) {
    using platform::processes::SignalOutcome;
    // Three child processes whose last field is the start ticks 500, 510 and 520, which the quit
    // block below expects per child.
    AggregatedAppProcessInfo grouped = app(50, "Cc1plus", 10);
    grouped.childProcesses = {{50, "cc1plus", 1, 0, 500}, {51, "cc1plus", 1, 0, 510}, {52, "cc1plus", 1, 0, 520}};
    const AggregatedAppProcessInfo single = app(70, "Bash", 10);
    // Outcome lists in the same order as the children: all sent, one vanished, and one refused
    // plus one vanished.
    const QList<SignalOutcome> all(3, SignalOutcome::Sent);
    const QList<SignalOutcome> oneGone{SignalOutcome::Sent, SignalOutcome::Sent, SignalOutcome::Vanished};
    const QList<SignalOutcome> oneRefused{SignalOutcome::Sent, SignalOutcome::Refused, SignalOutcome::Vanished};
    struct Case {
        AggregatedAppProcessInfo app;
        bool force;
        QList<SignalOutcome> outcomes;
        const char* message;
        bool success;
    };
    for (const Case& c : {
             // The table's expectations: counts use only Sent outcomes, a group that partly
             // vanished still counts as success, any refusal makes it a failure, and all vanished
             // names the app alone.
             Case{grouped, false, all, "Asked Cc1plus's 3 processes to quit.", true},
             Case{grouped, true, all, "Forced Cc1plus's 3 processes to end.", true},
             Case{grouped, false, oneGone,
                  "Asked 2 of Cc1plus's 3 processes to quit; the others were not signalled: they had already quit.", true},
             Case{grouped, false, oneRefused,
                  "Asked 1 of Cc1plus's 3 processes to quit; the others were not signalled: they changed since they were "
                  "listed, or are protected.",
                  false},
             Case{grouped, false, QList<SignalOutcome>(3, SignalOutcome::Vanished),
                  "Cc1plus was not signalled: it has already quit.", false},
             Case{single, false, {SignalOutcome::Sent}, "Closed Bash to reclaim resources.", true},
             Case{single, false, {SignalOutcome::NotPermitted}, "Bash was not signalled: it belongs to another user.", false},
             Case{single, false, {SignalOutcome::Vanished}, "Bash was not signalled: it has already quit.", false},
         }) {
        // `quitToast` is called directly, without a view model, since it only turns an entry and
        // its outcomes into text.
        const auto said = VitalsViewModel::quitToast(c.app, c.force, c.outcomes);
        EXPECT_EQ(said.message, c.message);
        EXPECT_EQ(said.success, c.success) << c.message;
    }
    // Group quits do not use the single-app title.
    EXPECT_NE(VitalsViewModel::quitToast(grouped, false, all).title, "App Closed");

    // Quitting the entry signals each process it counts, each at the start time it was listed with.
    {
        Fake fake;
        VitalsViewModel vm(fake.env());
        ASSERT_TRUE(waitIdle(vm));
        // The entry's own ticks are set, but the expectations below use each child's ticks, not
        // this one.
        grouped.startTicks = 500;
        vm.quitApp(grouped, false, yesTo(platform::IrreversibleAct::signalProcess));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.toasts.size() == 1; }, 3000));
        // One signal per child, in child order, each with its own start time.
        ASSERT_EQ(fake.quits.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(fake.quits[i].pid, 50 + i);
            EXPECT_EQ(fake.quits[i].ticks, 500u + 10u * quint64(i));
            EXPECT_FALSE(fake.quits[i].force);
        }
        EXPECT_EQ(fake.toasts[0].message, "Asked Cc1plus's 3 processes to quit.");
    }

    // An entry of another user's is never signalled, whatever asked.
    Fake fake;
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    // An entry flagged as another user's.
    AggregatedAppProcessInfo roots = app(80, "Bash", 10);
    roots.belongsToAnotherUser = true;
    vm.quitApp(roots, false, yesTo(platform::IrreversibleAct::signalProcess));
    // No signal is sent at all, even with the user's consent given.
    EXPECT_TRUE(fake.quits.isEmpty());
    ASSERT_EQ(fake.toasts.size(), 1);
    EXPECT_EQ(fake.toasts[0].message, "Bash was not signalled: it belongs to another user.");
}

TEST(VitalsViewModel, AnomalyQuitOnlySignalsAListedProcessAndAlwaysDismisses) {
    Fake fake;
    // Pid 10 is listed with start ticks 99, which a quit from its anomaly must pass on.
    fake.next.apps = {app(10, "Editor", 500, 0, 99)};
    fake.next.anomalies = {anomaly(10, AnomalyType::highCpu), anomaly(66, AnomalyType::memoryLeak)};
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    // Pid 66 has an anomaly but no listed entry, so there is no start time to guard with.
    vm.quitAnomalyApp(vm.activeAnomalies()[1], true, yesTo(platform::IrreversibleAct::signalProcess));  // pid 66 is no longer listed
    EXPECT_TRUE(fake.quits.isEmpty());
    // It is not signalled but is still dismissed.
    EXPECT_EQ(fake.dismissed, QStringList{"66_Memory Leak"});
    // The anomaly for listed pid 10 is signalled, without force.
    vm.quitAnomalyApp(vm.activeAnomalies()[0], false, yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.toasts.size() == 1; }, 3000));
    ASSERT_EQ(fake.quits.size(), 1);
    EXPECT_EQ(fake.quits[0].ticks, 99u);
    // Quitting from an anomaly also removes that anomaly from the active list.
    EXPECT_TRUE(vm.activeAnomalies().isEmpty());
    EXPECT_EQ(fake.sounds.last(), Theme::SoundName::complete);
}

// A server (a database among them) is asked to stop with SIGTERM, only while it still holds its
// port; once it has ended its ports leave the lists at once and the stop is said.
TEST(VitalsViewModel, AServerIsAskedToStopAndItsRowGoesOnceItHasEnded) {
    Fake fake;
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    // Records each finished stop with the server's id and the outcome.
    QObject::connect(&vm, &VitalsFeed::serverStopEnded, [&](const DevProjectServerInfo& s, ServerStop outcome) {
        fake.stopsEnded.append({s.id, outcome});
    });
    // Pid 4242 on port 5173; the expected id "4242_5173" below is pid and port joined.
    const DevProjectServerInfo web("web", "/p/web", 5173, 4242, "node", "vite", true);
    vm.stopDevProject(web, false, yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.toasts.size() == 1; }, 3000));
    ASSERT_EQ(fake.quits.size(), 1);
    EXPECT_EQ(fake.quits[0].pid, 4242);
    EXPECT_FALSE(fake.quits[0].force) << "asked, never forced first";
    // 42420 is what `processStart` derives for pid 4242, so the signal targets the process found
    // holding the port.
    EXPECT_EQ(fake.quits[0].ticks, 42420u) << "the process that holds the port, by its start time";
    EXPECT_EQ(fake.toasts[0].title, "Dev Server Stopped");
    EXPECT_EQ(fake.toasts[0].message, "Freed port :5173 for project web.");
    // Once stopped, its row is withdrawn and its listener entries forgotten.
    EXPECT_EQ(fake.withdrawn, QList<qint32>{4242});
    EXPECT_EQ(fake.forgotten, QList<qint32>{4242});
    EXPECT_EQ(fake.stopsEnded, (QList<std::pair<QString, ServerStop>>{{"4242_5173", ServerStop::stopped}}));
    EXPECT_FALSE(vm.isStopping(web.id));

    // Now the port is no longer held while the process still runs.
    fake.portHeld = false;
    fake.serverRuns = true;
    vm.stopDevProject(web, false, yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.toasts.size() == 2; }, 3000));
    // Without a held port, no second signal is sent; the stop ends as notStopped and no row is
    // withdrawn.
    EXPECT_EQ(fake.quits.size(), 1) << "a pid that no longer holds the port is never signalled";
    EXPECT_FALSE(fake.toasts[1].success);
    EXPECT_EQ(fake.stopsEnded.last().second, ServerStop::notStopped);
    EXPECT_EQ(fake.withdrawn.size(), 1);
}

// One that is still running after the few seconds it is given is said to be, and forced only
// when the screen asks again with the user's yes: the process that was asked, at its start time.
TEST(VitalsViewModel, AServerThatDoesNotStopIsSaidToRunAndForcedOnlyWhenAskedAgain) {
    Fake fake;
    // A plain quit now leaves `serverRuns` true, so the stop must time out.
    fake.ignoresTerm = true;
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    QObject::connect(&vm, &VitalsFeed::serverStopEnded, [&](const DevProjectServerInfo& s, ServerStop outcome) {
        fake.stopsEnded.append({s.id, outcome});
    });
    const DevProjectServerInfo db("pg", "/p/pg", 5432, 777, "postgres", "postgres", true);
    // Times the stop to check it waited out the 200 ms grace.
    QElapsedTimer clock;
    clock.start();
    vm.stopDevProject(db, false, yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.stopsEnded.isEmpty(); }, 3000));
    EXPECT_GE(clock.elapsed(), 200) << "given its grace period";
    EXPECT_EQ(fake.stopsEnded[0].second, ServerStop::stillRunning);
    ASSERT_EQ(fake.quits.size(), 1);
    EXPECT_FALSE(fake.quits[0].force);
    ASSERT_EQ(fake.toasts.size(), 1);
    EXPECT_EQ(fake.toasts[0].title, "Server Still Running");
    // Nothing is withdrawn while the server still runs.
    EXPECT_TRUE(fake.withdrawn.isEmpty()) << "its row stays while it runs";

    fake.portHeld = false;  // shutting down: its listener closed, the process not yet gone
    // A forced stop signals even though the port is no longer held, because it targets the process
    // that was asked before.
    vm.stopDevProject(db, true, yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.stopsEnded.size() == 2; }, 3000));
    ASSERT_EQ(fake.quits.size(), 2);
    EXPECT_TRUE(fake.quits[1].force);
    // 7770 is the remembered start time from the first stop (pid 777 × 10), not a fresh lookup.
    EXPECT_EQ(fake.quits[1].ticks, 7770u) << "the process that did not stop, not whatever has its id now";
    EXPECT_EQ(fake.stopsEnded[1].second, ServerStop::stopped);
    EXPECT_EQ(fake.withdrawn, QList<qint32>{777});
}

TEST(VitalsViewModel, PurgeRunsOnceAtATimeSaysWhatItHeldAndRecordsNothing) {
    // The ledger is the real one in the test's own settings: a purge credits nothing to it, since
    // what it freed cannot be told apart from what other programs freed meanwhile.
    struct Case {
        // Bytes the fake purge reports, and the toast expected for it.
        qint64 bytes;
        QString title, message;
        bool success;
    } cases[] = {
        {294'000'000, "Memory Purged",
         "Held 294 MB for a moment so the system could drop inactive caches. What that freed cannot be told apart "
         "from what other programs freed, so no figure is counted.", true},
        {0, "Memory Purged", "No memory could be held, so nothing was purged.", true},
    };
    for (const Case& c : cases) {
        Fake fake;
        fake.purgeBytes = c.bytes;
        // The shared ledger is snapshotted before the purge so the test can check that nothing was
        // credited to it.
        const qint64 ramBefore = StatsTrackerService::shared().totalRAMFreedBytes();
        const qsizetype eventsBefore = StatsTrackerService::shared().recentEvents().size();
        VitalsViewModel vm(fake.env());
        ASSERT_TRUE(waitIdle(vm));
        qint64 finished = -1;
        QObject::connect(&vm, &VitalsViewModel::purgeFinished, [&](qint64 b) { finished = b; });
        vm.purgeMemory();
        // A second call while the first is still in its 30 ms worker sleep must be ignored.
        vm.purgeMemory();  // the menu command while the panel's purge runs
        EXPECT_TRUE(vm.isPurging());
        // No held figure exists until the purge finishes.
        EXPECT_FALSE(vm.lastPurgeHeldBytes().has_value());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isPurging(); }, 3000));
        EXPECT_EQ(finished, c.bytes);
        EXPECT_EQ(vm.lastPurgeHeldBytes(), c.bytes);
        EXPECT_EQ(StatsTrackerService::shared().totalRAMFreedBytes(), ramBefore);
        EXPECT_EQ(StatsTrackerService::shared().recentEvents().size(), eventsBefore);
        ASSERT_EQ(fake.toasts.size(), 1);
        EXPECT_EQ(fake.toasts[0].title, c.title);
        EXPECT_EQ(fake.toasts[0].message, c.message);
        // One metrics refresh and one toast for the two calls confirm only one purge ran.
        EXPECT_EQ(fake.metricsRefreshes, 1);
        // A hero sound when the purge starts and a complete sound when it ends.
        EXPECT_EQ(fake.sounds, (QList<Theme::SoundName>{Theme::SoundName::hero, Theme::SoundName::complete}));
    }
}

TEST(VitalsViewModel, DismissedAnomaliesLeaveAtOnceAndExpansionToggles) {
    Fake fake;
    fake.next.anomalies = {anomaly(1, AnomalyType::highCpu), anomaly(2, AnomalyType::diskThrash)};
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    // Dismissing drops the anomaly from the list at once, without waiting for a pass.
    vm.dismissAnomaly(vm.activeAnomalies()[0]);
    ASSERT_EQ(vm.activeAnomalies().size(), 1);
    EXPECT_EQ(vm.activeAnomalies()[0].pid, 2);
    // The dismiss hook receives the id built from pid 1 and the high-CPU type's name.
    EXPECT_EQ(fake.dismissed, QStringList{"1_Runaway CPU"});

    // Toggling a pid twice adds it and then removes it again; the pid need not be listed.
    vm.toggleAppExpansion(5);
    EXPECT_TRUE(vm.expandedAppPids().contains(5));
    vm.toggleAppExpansion(5);
    EXPECT_TRUE(vm.expandedAppPids().isEmpty());
}

TEST(VitalsViewModel, APassStillRunningWhenTheViewModelGoesIsHarmless) {
    Fake fake;
    fake.holdPass = true;
    // Held in a `unique_ptr` so the view model can be destroyed while its pass is still blocked.
    auto vm = std::make_unique<VitalsViewModel>(fake.env());
    // Releases the held pass from another thread after 50 ms, since the reset below blocks the
    // main thread.
    std::thread release([&] {
        QThread::msleep(50);
        fake.holdPass = false;
    });
    vm.reset();  // waits for the pass; its hand-off is dropped
    release.join();
    // Gives any queued hand-off a chance to be delivered to the destroyed view model.
    QTest::qWait(20);
    // Only the single pass ever ran.
    EXPECT_EQ(fake.passes, 1);
}

}  // namespace

namespace {

TEST(VitalsViewModel, FreeingAPortAsksOnlyTheProcessStillHoldingIt) {
    Fake fake;
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    // Port 8080 held by pid 777.
    const ListeningPortInfo port(8080, "python3", 777, "all interfaces");
    // With the port not held, freeing it signals nothing but still refreshes the metrics.
    fake.portHeld = false;
    vm.freePort(port, yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.metricsRefreshes == 1; }, 3000));
    EXPECT_TRUE(fake.quits.isEmpty());
    fake.portHeld = true;
    // Now held, the process is asked once to quit.
    vm.freePort(port, yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.metricsRefreshes == 2; }, 3000));
    ASSERT_EQ(fake.quits.size(), 1);
    EXPECT_EQ(fake.quits[0].pid, 777);
    EXPECT_FALSE(fake.quits[0].force) << "asked like a server, forced only after it did not stop";
    // Its row is withdrawn, as for a stopped server.
    EXPECT_EQ(fake.withdrawn, QList<qint32>{777});
    // Freeing a port shows no toast either way.
    EXPECT_TRUE(fake.toasts.isEmpty());
}

TEST(VitalsViewModel, SamplesFromTheStartWhateverIsOnScreen) {
    Fake fake;
    auto env = fake.env();
    // A short interval so three passes arrive quickly.
    env.intervalMs = 30;
    VitalsViewModel vm(env);
    // No screen shows the figures: the passes run anyway, for the history and the watcher.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.passes >= 3; }, 3000)) << "at once, then every interval";
    EXPECT_TRUE(vm.isSampling());
    QObject screen, companion;
    // Two holders taken and both released.
    vm.holdSampling(&screen);
    vm.holdSampling(&companion);
    vm.releaseSampling(&screen);
    vm.releaseSampling(&companion);
    // Releasing every holder leaves sampling on.
    EXPECT_TRUE(vm.isSampling()) << "letting go stops nothing";
    ASSERT_TRUE(waitIdle(vm));
    const int after = fake.passes;
    // Two more passes must still come after the releases.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.passes >= after + 2; }, 3000));
}

TEST(VitalsViewModel, AScreenShownBeforeTheFirstPassGetsItAtOnce) {
    Fake fake;
    auto env = fake.env();
    // An hour-long interval so no timer tick can cause a pass in this test.
    env.intervalMs = 3'600'000;
    env.firstPassDelayMs = 3'600'000;  // the first pass waits on the first picture
    VitalsViewModel vm(env);
    QTest::qWait(60);
    // No pass has run yet, because the first one is delayed.
    EXPECT_EQ(fake.passes, 0);
    QObject screen;
    // The first holder triggers the pass immediately instead of after the delay.
    vm.holdSampling(&screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.passes == 1; }, 3000));
    ASSERT_TRUE(waitIdle(vm));
    QObject companion;
    // A second holder after the first pass triggers nothing new.
    vm.holdSampling(&companion);
    QTest::qWait(60);
    EXPECT_EQ(fake.passes, 1) << "later screens take the background passes' figures";
}

// The history is recorded from launch: the real sampling pass, with no screen holding the view
// model, stores rows in the metrics history.
TEST(VitalsViewModel, HistoryGrowsWithNoVitalsScreenShown) {
    // Counts the stored 12-hour rows by waiting for the shared history service to finish its
    // writes, then fetching up to 100 000 points.
    auto countRows = [] {
        std::optional<qsizetype> rows;
        // The context lives on this stack frame, which stays alive through the wait below, so the
        // completion is delivered.
        QObject context;
        MetricsHistoryService::shared().waitUntilIdle();
        MetricsHistoryService::shared().fetchHistory(HistoryTimeRange::hours12, 100'000, &context,
                                                     [&](const QList<MetricDataPoint>& points) { rows = points.size(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows.has_value(); }, 5000));
        // Returns -1 if the fetch timed out, which the `ASSERT_GE` below catches for the first
        // count.
        return rows.value_or(-1);
    };
    const qsizetype before = countRows();
    ASSERT_GE(before, 0);
    QObject owner;
    // The real environment, so the real sampling pass writes to the history.
    auto env = VitalsViewModel::Environment::standard(&owner);
    // Empty services and no sample publisher, so this test touches no shell state and shows
    // nothing.
    env.services = ToolServices{};
    env.publishSample = {};
    VitalsViewModel vm(env);
    // Waits up to 15 s for at least one more stored row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countRows() > before; }, 15'000));
    EXPECT_TRUE(vm.isSampling());
}

TEST(VitalsViewModel, ThePassSampleIsTheShellsSampleOneSamplePerCycle) {
    QTemporaryDir dir;
    // A throwaway settings file in a temporary directory, so the shell state does not touch real
    // settings.
    platform::SettingsStore store(dir.path() + "/Harborstead.conf");
    ToolRegistry registry;
    std::atomic<int> shellSamples{0};
    AppState::Environment shellEnv;
    shellEnv.settings = &store;
    shellEnv.registry = &registry;
    // Counts every sample the shell takes by itself, each returning a placeholder.
    shellEnv.fetchMetrics = [&shellSamples] {
        ++shellSamples;
        return SystemMetrics::placeholder();
    };
    shellEnv.playSound = [](Theme::SoundName) {};
    shellEnv.homeDirectory = [] { return testenv::home(); };
    // The shell's own refresh comes every 250 ms.
    shellEnv.metricsIntervalMs = 250;
    AppState state(shellEnv);
    // Lets the shell's first refresh finish before taking the baseline.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.isMetricsRefreshInFlight(); }, 3000));
    const int before = shellSamples;

    Fake fake;
    SystemMetrics sample = SystemMetrics::placeholder();
    // A marker that only the vitals pass's sample carries.
    sample.chipModel = "Sampled by the vitals pass";
    fake.next.sample = sample;
    auto env = fake.env();
    env.intervalMs = 100;
    // Each pass hands its sample to the shell's state.
    env.publishSample = [&state](const SystemMetrics& m) { state.publishMetrics(m); };
    VitalsViewModel vm(env);
    // The vitals pass comes every 100 ms: the shell's 250 ms refresh never needs to sample.
    QTest::qWait(1200);
    // At 100 ms, 1200 ms allows roughly twelve passes; six leaves room for slow machines.
    EXPECT_GE(fake.passes, 6);
    EXPECT_EQ(shellSamples, before) << "the shell showed the pass's samples instead of taking its own";
    // The shell shows the marked sample from the pass.
    EXPECT_EQ(state.systemMetrics().chipModel, "Sampled by the vitals pass");
}

TEST(VitalsViewModel, NeverSignalsTheSessionsOwnProcesses) {
    Fake fake;
    AggregatedAppProcessInfo shell = app(77, "gnome-shell", 900, 10, 4321);
    // Marked as one of the session's own processes.
    shell.isSessionProcess = true;
    fake.next.apps = {shell};
    fake.next.anomalies = {anomaly(77, AnomalyType::highCpu)};
    VitalsViewModel vm(fake.env());
    ASSERT_TRUE(waitIdle(vm));
    // A plain quit, a forced quit and a quit from its anomaly are all tried.
    vm.quitApp(shell, false, yesTo(platform::IrreversibleAct::signalProcess));
    vm.quitApp(shell, true, yesTo(platform::IrreversibleAct::signalProcess));
    vm.quitAnomalyApp(vm.activeAnomalies().first(), true, yesTo(platform::IrreversibleAct::signalProcess));
    // None of them may send a signal.
    EXPECT_TRUE(fake.quits.isEmpty());
    ASSERT_FALSE(fake.toasts.isEmpty());
    // The first refusal is reported with the "Not Closed" title and as a failure.
    EXPECT_EQ(fake.toasts.first().title, "Not Closed");
    EXPECT_FALSE(fake.toasts.first().success);
}

}  // namespace

// The shell's Ctrl+R, Ctrl+Return and "Purge RAM Turbo" on the vitals all purge memory, once at a time.
TEST(VitalsViewModel, TheShellsScanAndPrimaryCommandsPurgeMemory) {
    // Runs once through the scan command and once through the primary action.
    for (const bool primary : {false, true}) {
        Fake fake;
        fake.purgeBytes = 1'000;
        VitalsViewModel vm(fake.env());
        ASSERT_TRUE(waitIdle(vm));
        // Called through the base interface the shell uses.
        ToolViewModel& tool = vm;
        if (primary)
            tool.primaryAction(DeletionMode::permanentDelete);
        else
            tool.scanOrRefresh();
        // The purge is already running when the call returns.
        EXPECT_TRUE(vm.isPurging()) << primary;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isPurging(); }, 3000));
        EXPECT_EQ(vm.lastPurgeHeldBytes(), 1'000);
        EXPECT_EQ(fake.toasts.size(), 1);
    }
}
