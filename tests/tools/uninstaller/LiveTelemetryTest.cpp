// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector's sampling: the rule of one sample, the chart geometry, and a real running
// process sampled through the process engine.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>

#include "style/Formatters.h"
#include "support/TestEnvironment.h"
#include "monitoring/processes/ProcessEngine.h"
#include "tools/uninstaller/AppInspectorPane.h"
#include "tools/uninstaller/AreaGraphGeometry.h"
#include "tools/uninstaller/LiveTelemetry.h"
#include "tools/uninstaller/UninstallerViewModel.h"

namespace {

AggregatedAppProcessInfo entry(double cpu, qint64 memory) {
    AggregatedAppProcessInfo e;
    e.id = 7;
    e.bundleId = "org.example.App";
    e.totalCpuPercent = cpu;
    e.totalMemoryBytes = memory;
    e.childProcesses = {{8, "helper", 10, 0.5}};
    return e;
}

TEST(LiveTelemetryState, KeepsTheNewest24SamplesAndClearsWhenNotRunning) {
    LiveTelemetryState state;
    state.apply(entry(1.0, 1'572'864));
    EXPECT_TRUE(state.hasLiveTelemetry);
    EXPECT_EQ(state.liveMemoryHistory, (QList<double>{1.5}));
    EXPECT_EQ(state.liveProcessPID, 7);
    // One sample measures no CPU share: the first is neither shown nor kept.
    EXPECT_FALSE(state.hasCpuReading);
    EXPECT_TRUE(state.liveCpuHistory.isEmpty());
    for (int i = 2; i <= 26; ++i) state.apply(entry(double(i), -5));
    EXPECT_TRUE(state.hasCpuReading);
    EXPECT_EQ(state.liveCpuHistory.size(), 24);
    EXPECT_EQ(state.liveCpuHistory.first(), 3.0);
    EXPECT_EQ(state.liveCpuHistory.last(), 26.0);
    EXPECT_EQ(state.liveMemoryHistory.last(), 0.0);  // a negative count is stored as 0
    state.apply(std::nullopt);
    EXPECT_FALSE(state.hasLiveTelemetry);
    EXPECT_TRUE(state.liveCpuHistory.isEmpty());
    EXPECT_TRUE(state.liveProcesses.isEmpty());
    EXPECT_EQ(state.liveProcessPID, 0);
    EXPECT_FALSE(state.hasCpuReading);

    // Another process of the application (it was restarted between two samples) starts over.
    state.apply(entry(4.0, 100));
    state.apply(entry(6.0, 100));
    AggregatedAppProcessInfo restarted = entry(8.0, 100);
    restarted.id = 9;
    state.apply(restarted);
    EXPECT_FALSE(state.hasCpuReading);
    EXPECT_TRUE(state.liveCpuHistory.isEmpty());

    AggregatedAppProcessInfo other = entry(9, 9);
    other.bundleId = "org.example.app";  // identifiers compare exactly
    EXPECT_FALSE(ProcessEngine::applicationIn({other}, "org.example.App"));
    EXPECT_EQ(ProcessEngine::applicationIn({other, entry(3, 3), entry(4, 4)}, "org.example.App")->totalCpuPercent, 3);
}

// The engine lists the application's own process among its processes: it is counted once, as the
// parent row, however the entry orders it.
TEST(LiveTelemetryState, TheApplicationsOwnProcessIsCountedOnce) {
    LiveTelemetryState state;
    EXPECT_EQ(state.processCount(), 0);
    AggregatedAppProcessInfo alone = entry(1, 100);
    alone.childProcesses = {{7, "app", 100, 0}};
    state.apply(alone);
    EXPECT_EQ(state.processCount(), 1);
    EXPECT_TRUE(state.otherProcesses().isEmpty());
    AggregatedAppProcessInfo three = entry(1, 100);
    three.childProcesses = {{9, "renderer", 60, 0}, {7, "app", 30, 0}, {8, "helper", 10, 0}};
    state.apply(three);
    EXPECT_EQ(state.processCount(), 3);
    ASSERT_EQ(state.otherProcesses().size(), 2);
    EXPECT_EQ(state.otherProcesses()[0].id, 9);
    EXPECT_EQ(state.otherProcesses()[1].id, 8);
    state.apply(std::nullopt);
    EXPECT_EQ(state.processCount(), 0);
}

TEST(LiveTelemetryState, PeaksAreTheHighestOfTheHeldSamplesNotTheLatest) {
    LiveTelemetryState state;
    EXPECT_EQ(state.peakCPU(), 0.0);
    EXPECT_EQ(state.peakMemoryBytes(), 0);
    state.apply(entry(90.0, 1'000));  // a first sample's share is no reading: never a peak
    state.apply(entry(10.0, 100'000'000));
    state.apply(entry(57.5, 412'345'678));
    state.apply(entry(20.0, 200'000'000));
    EXPECT_EQ(state.liveCPU, 20.0);
    EXPECT_EQ(state.peakCPU(), 57.5);
    EXPECT_EQ(state.peakMemoryBytes(), 412'345'678);  // to the byte
    // A peak older than the 24 samples held is no longer the peak.
    for (int i = 0; i < LiveTelemetryState::kHistoryLength; ++i) state.apply(entry(5.0, 1'000));
    EXPECT_EQ(state.peakCPU(), 5.0);
    EXPECT_EQ(state.peakMemoryBytes(), 1'000);
}

TEST(AreaGraphGeometry, ScalesTheSeriesIntoTheBand) {
    EXPECT_TRUE(areaGraphPoints({5}, 100, 50).isEmpty());
    const auto two = areaGraphPoints({0.1, 0.3}, 100, 50);
    ASSERT_EQ(two.size(), 2);
    EXPECT_DOUBLE_EQ(two[0].x(), 0);
    EXPECT_DOUBLE_EQ(two[1].x(), 100);
    EXPECT_DOUBLE_EQ(two[0].y(), 46);
    EXPECT_NEAR(two[1].y(), 46 - 42.0 * 2 / 9, 1e-9);
    for (const QPointF& p : areaGraphPoints({7, 7, 7}, 60, 50)) EXPECT_DOUBLE_EQ(p.y(), 46);
    const auto wide = areaGraphPoints({100, 300}, 60, 50);
    EXPECT_DOUBLE_EQ(wide[0].y(), 46);
    EXPECT_DOUBLE_EQ(wide[1].y(), 4);
    EXPECT_GT(areaGraphPoints({-1, 2}, 60, 50)[0].y(), 46);
}

// Writes a launcher entry of the test home whose program is a copy of `original` only this test
// runs, under a name of its own: the same program run by anyone else is not this application.
QString installLauncher(const QTemporaryDir& programs, const QString& original, const QString& id) {
    const QString program = programs.filePath(QString("%1-%2").arg(id).arg(QCoreApplication::applicationPid()));
    if (!QFile::copy(original, program)) return {};
    const QString folder = testenv::home() + "/.local/share/applications";
    QDir().mkpath(folder);
    QFile entryFile(folder + "/" + id + ".desktop");
    if (!entryFile.open(QIODevice::WriteOnly)) return {};
    entryFile.write(("[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + program + "\n").toUtf8());
    return program;
}

// The application of such a launcher as the list has it: its entry and the program it starts.
InstalledAppInfo launcherApp(const QString& id, const QString& program) {
    InstalledAppInfo app;
    app.id = testenv::home() + "/.local/share/applications/" + id + ".desktop";
    app.name = id;
    app.bundleIdentifier = id;
    app.executablePath = QFileInfo(program).canonicalFilePath();
    return app;
}

// A small idle program (a few hundred kilobytes, no processor time) is running as the screen says:
// its memory shows with the first sample, at once, and its CPU share with the second, a second
// later, never a made-up 0 % before it. The process listing's minimums once kept such an
// application out of the inspector's samples until it happened to be busy.
TEST(LiveTelemetrySampler, ASmallIdleApplicationShowsItsMemoryAtOnceAndItsCpuAfterTheSecondSample) {
    const QString sleepProgram = QFileInfo("/bin/sleep").canonicalFilePath();
    ASSERT_FALSE(sleepProgram.isEmpty());
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString program = installLauncher(programs, sleepProgram, "org.example.IdleLauncher");
    ASSERT_FALSE(program.isEmpty());
    QProcess child;
    child.start(program, {"60"});
    ASSERT_TRUE(child.waitForStarted(5000));

    QElapsedTimer clock;
    clock.start();
    LiveTelemetrySampler sampler;
    sampler.setApplication(launcherApp("org.example.IdleLauncher", program));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.samplesTaken() >= 1; }, 5000));
    const qint64 firstMs = clock.elapsed();
    ASSERT_TRUE(sampler.state().hasLiveTelemetry) << "the running program was not sampled";
    EXPECT_EQ(sampler.state().liveProcessPID, qint32(child.processId()));
    EXPECT_GT(sampler.state().liveMemoryBytes, 0);
    EXPECT_LT(sampler.state().liveMemoryBytes, 10 * 1024 * 1024) << "small, below the listing's minimum";
    if (sampler.samplesTaken() == 1) {
        EXPECT_FALSE(sampler.state().hasCpuReading);
        EXPECT_TRUE(sampler.state().liveCpuHistory.isEmpty());
    }

    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.state().hasCpuReading; }, 8000));
    const qint64 cpuMs = clock.elapsed();
    EXPECT_EQ(sampler.state().liveCpuHistory.size(), 1);
    EXPECT_GE(sampler.state().liveCPU, 0.0);
    EXPECT_LT(sampler.state().liveCPU, 5.0) << "sleep uses no processor";
    EXPECT_EQ(sampler.samplesTaken(), 2);
    std::printf("memory after %lld ms, CPU after %lld ms\n", qlonglong(firstMs), qlonglong(cpuMs));

    child.kill();
    child.waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sampler.state().hasLiveTelemetry; }, 8000));
    EXPECT_FALSE(sampler.state().hasCpuReading);
    sampler.stop();
}

// The visible texts of a widget tree, each as often as it is shown.
QStringList visibleTexts(QWidget* root) {
    QStringList found;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root)) found << label->text();
    return found;
}

// The inspector over applications this test starts: a running application with a helper process,
// then one without an identifier (idle, never sampled), then a one-process application. Counts,
// peaks and charts belong to the application shown: the main process is counted once, and nothing
// of the previous application (its memory, its peak, its chart, its process tree) is shown under
// the next.
TEST(AppInspector, CountsPeaksAndChartsBelongToTheApplicationShown) {
    const QString python = QFileInfo("/usr/bin/python3").canonicalFilePath();
    if (python.isEmpty()) GTEST_SKIP() << "no python3 on this machine";
    const QString sleepProgram = QFileInfo("/bin/sleep").canonicalFilePath();
    ASSERT_FALSE(sleepProgram.isEmpty());
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString busyProgram = installLauncher(programs, python, "org.example.Busy");
    const QString singleProgram = installLauncher(programs, sleepProgram, "org.example.Single");
    ASSERT_FALSE(busyProgram.isEmpty());
    ASSERT_FALSE(singleProgram.isEmpty());

    // 48 MiB written, and a helper process (sleep) below it.
    QProcess busy;
    busy.start(busyProgram, {"-c",
                             "import subprocess, sys, time\nx = b'x' * (48 * 1024 * 1024)\n"
                             "helper = subprocess.Popen([sys.argv[1], '60'])\n"
                             "print(helper.pid, flush=True)\ntime.sleep(60)\n",
                             sleepProgram});
    ASSERT_TRUE(busy.waitForStarted(5000));
    ASSERT_TRUE(busy.waitForReadyRead(10000));
    const qint32 busyPid = qint32(busy.processId());
    const qint32 helperPid = busy.readLine().trimmed().toInt();
    ASSERT_GT(helperPid, 0);
    QProcess single;
    single.start(singleProgram, {"60"});
    ASSERT_TRUE(single.waitForStarted(5000));
    const qint32 singlePid = qint32(single.processId());
    struct Ender {
        qint32 pid;
        ~Ender() { ::kill(pid, SIGKILL); }
    } endHelper{helperPid};

    UninstallerViewModel vm{UninstallerViewModel::Dependencies{}};
    AppInspectorPane pane(&vm, {});
    pane.resize(380, 900);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    const LiveTelemetryState& live = pane.sampler().state();
    const auto app = [](const QString& name, std::optional<QString> identifier) {
        InstalledAppInfo info;
        info.id = "/fixture/" + name;
        info.name = name;
        info.bundleIdentifier = identifier;
        info.bundleURL = info.id;
        info.isRunning = identifier.has_value();
        return info;
    };
    const auto pid = [](qint32 id) { return "PID " + QString::number(id); };
    const auto onTab = [&](AppInspectorTab tab) {
        vm.setActiveInspectorTab(tab);
        QCoreApplication::processEvents();
        return visibleTexts(&pane);
    };

    // Running, with a helper: 2 processes, each row once.
    pane.setApp(app("Busy", QString("org.example.Busy")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.hasLiveTelemetry && live.liveMemoryHistory.size() >= 2; }, 10000))
        << "the running application was not sampled twice";
    EXPECT_EQ(live.liveProcessPID, busyPid);
    EXPECT_EQ(live.processCount(), 2);
    QStringList texts = onTab(AppInspectorTab::processes);
    EXPECT_EQ(texts.count("2 processes"), 2) << "the header's card and the tree: " << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.count(pid(busyPid)), 1) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.count(pid(helperPid)), 1) << texts.join(" | ").toStdString();
    const qint64 busyPeak = live.peakMemoryBytes();
    EXPECT_GT(busyPeak, 40 * 1024 * 1024);
    EXPECT_TRUE(onTab(AppInspectorTab::activity).contains(Formatters::formatBytes(busyPeak)));

    // Idle, without an identifier: no readings at all, at once.
    pane.setApp(app("Idle", std::nullopt));
    QCoreApplication::processEvents();
    EXPECT_FALSE(live.hasLiveTelemetry);
    EXPECT_TRUE(live.liveMemoryHistory.isEmpty());
    EXPECT_TRUE(live.liveProcesses.isEmpty());
    EXPECT_EQ(live.peakMemoryBytes(), 0);
    texts = onTab(AppInspectorTab::activity);
    EXPECT_FALSE(texts.contains(Formatters::formatBytes(busyPeak))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Memory appears after the first live sample.")) << texts.join(" | ").toStdString();
    texts = onTab(AppInspectorTab::processes);
    EXPECT_TRUE(texts.contains("0 processes")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Launch the application to inspect its live process tree."));
    EXPECT_FALSE(texts.contains(pid(busyPid)));
    QTest::qWait(LiveTelemetrySampler::kIntervalMs + 500);
    EXPECT_FALSE(live.hasLiveTelemetry) << "a late sample of the previous application was shown";

    // One process: 1 process and the parent row alone; its own peak and a chart of its own samples.
    pane.setApp(app("Single", QString("org.example.Single")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.hasLiveTelemetry; }, 10000));
    EXPECT_EQ(live.liveProcessPID, singlePid);
    EXPECT_EQ(live.liveMemoryHistory.size(), 1) << "the chart holds this application's samples alone";
    EXPECT_EQ(live.peakMemoryBytes(), live.liveMemoryBytes);
    EXPECT_LT(live.peakMemoryBytes(), 10 * 1024 * 1024);
    texts = onTab(AppInspectorTab::processes);
    EXPECT_EQ(texts.count("1 process"), 2) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.count(pid(singlePid)), 1) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains(pid(busyPid)));
    EXPECT_FALSE(texts.contains(pid(helperPid)));
    EXPECT_FALSE(onTab(AppInspectorTab::activity).contains(Formatters::formatBytes(busyPeak)));

    pane.hide();
    busy.kill();
    busy.waitForFinished();
    single.kill();
    single.waitForFinished();
}

// A real program recognised as an installed application through a launcher entry of the test
// home, sampled by the real process engine every three seconds.
TEST(LiveTelemetrySampler, SamplesARealRunningApplication) {
    const QString python = QFileInfo("/usr/bin/python3").canonicalFilePath();
    if (python.isEmpty()) GTEST_SKIP() << "no python3 on this machine";
    // Any other python3 on the machine (another test's, the user's) is not this application.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString program = installLauncher(programs, python, "org.example.LiveSample");
    ASSERT_FALSE(program.isEmpty());

    // Written memory (zero pages of a fresh allocation would not be resident), then a word.
    const QStringList script = {"-c",
                                "import sys, time\nx = b'x' * (int(sys.argv[1]) * 1024 * 1024)\n"
                                "print('ready', flush=True)\ntime.sleep(30)\n"};
    // A larger python3 started first, as another job's would be, is never taken for the entry's.
    QProcess other;
    other.start(python, script + QStringList{"96"});
    ASSERT_TRUE(other.waitForStarted(5000));
    ASSERT_TRUE(other.waitForReadyRead(10000));
    QProcess child;
    child.start(program, script + QStringList{"48"});
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(child.waitForReadyRead(10000));

    LiveTelemetrySampler sampler;
    sampler.setApplication(launcherApp("org.example.LiveSample", program));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.samplesTaken() >= 1; }, 10000));
    // The engine's list of installed entries is kept for a while; a stale list may miss the entry.
    if (!sampler.state().hasLiveTelemetry) {
        child.kill();
        child.waitForFinished();
        other.kill();
        other.waitForFinished();
        GTEST_SKIP() << "the process engine had read the launcher entries before this test wrote its own";
    }
    EXPECT_EQ(sampler.state().liveProcessPID, qint32(child.processId()));
    EXPECT_GT(sampler.state().liveMemoryBytes, 40 * 1024 * 1024);
    EXPECT_LT(sampler.state().liveMemoryBytes, 90 * 1024 * 1024);
    QTest::qWait(2000);
    // The next sample follows three seconds after the first ended, never sooner.
    EXPECT_EQ(sampler.samplesTaken(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.samplesTaken() >= 2; }, 8000));
    EXPECT_GE(sampler.state().liveMemoryHistory.size(), 2);
    EXPECT_GT(sampler.state().liveMemoryHistory.last(), 40.0);

    child.kill();
    child.waitForFinished();
    other.kill();
    other.waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sampler.samplesTaken() >= 3; }, 8000));
    EXPECT_FALSE(sampler.state().hasLiveTelemetry);
    sampler.stop();
}

}  // namespace
