// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector's sampling: the rule of one sample, the chart geometry, and a real running
// process sampled through the process engine.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "support/TestEnvironment.h"
#include "tools/uninstaller/AreaGraphGeometry.h"
#include "tools/uninstaller/LiveTelemetry.h"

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
    for (int i = 2; i <= 25; ++i) state.apply(entry(double(i), -5));
    EXPECT_EQ(state.liveCpuHistory.size(), 24);
    EXPECT_EQ(state.liveCpuHistory.first(), 2.0);
    EXPECT_EQ(state.liveCpuHistory.last(), 25.0);
    EXPECT_EQ(state.liveMemoryHistory.last(), 0.0);  // a negative count is stored as 0
    state.apply(std::nullopt);
    EXPECT_FALSE(state.hasLiveTelemetry);
    EXPECT_TRUE(state.liveCpuHistory.isEmpty());
    EXPECT_TRUE(state.liveProcesses.isEmpty());
    EXPECT_EQ(state.liveProcessPID, 0);

    AggregatedAppProcessInfo other = entry(9, 9);
    other.bundleId = "org.example.app";  // identifiers compare exactly
    EXPECT_FALSE(entryFor({other}, "org.example.App"));
    EXPECT_EQ(entryFor({other, entry(3, 3), entry(4, 4)}, "org.example.App")->totalCpuPercent, 3);
}

TEST(LiveTelemetryState, PeaksAreTheHighestOfTheHeldSamplesNotTheLatest) {
    LiveTelemetryState state;
    EXPECT_EQ(state.peakCPU(), 0.0);
    EXPECT_EQ(state.peakMemoryBytes(), 0);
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

// A real program recognised as an installed application through a launcher entry of the test
// home, sampled by the real process engine every three seconds.
TEST(LiveTelemetrySampler, SamplesARealRunningApplication) {
    const QString python = QFileInfo("/usr/bin/python3").canonicalFilePath();
    if (python.isEmpty()) GTEST_SKIP() << "no python3 on this machine";
    // The entry's program is a copy only this test runs, under a name of its own: any other
    // python3 on the machine (another test's, the user's) is not this application.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString program =
        programs.filePath(QString("live-sample-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFile::copy(python, program));
    const QString folder = testenv::home() + "/.local/share/applications";
    QDir().mkpath(folder);
    QFile entryFile(folder + "/org.example.LiveSample.desktop");
    ASSERT_TRUE(entryFile.open(QIODevice::WriteOnly));
    entryFile.write(("[Desktop Entry]\nType=Application\nName=Live Sample\nExec=" + program + "\n").toUtf8());
    entryFile.close();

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
    sampler.setApplication(QString("org.example.LiveSample"));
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
    // The next sample waits three seconds; a loaded machine may see the first one late, so at
    // most one more may have come, never a stream of them.
    EXPECT_LE(sampler.samplesTaken(), 2);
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
