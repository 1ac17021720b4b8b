// SPDX-License-Identifier: GPL-3.0-or-later
// The vitals pass: every memory figure of one refresh comes from one reading of the memory, and
// the applications' rows add up to no more than the whole their ring divides, on a recorded
// reading and on the machine's real process table.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "monitoring/processes/ProcessEngine.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "style/Formatters.h"
#include "support/MachineSampler.h"
#include "support/ShownFigures.h"
#include "tools/vitals/VitalsSamplingPass.h"
#include "tools/vitals/VitalsTabContent.h"

namespace {

using testenv::samplerOf;
using testenv::sliceValue;
using testenv::statValue;

[[nodiscard]] bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

// The memory changes while the pass lists the applications (as it does in the seconds a pass
// takes): the rings and the cards still show one reading, the one the sample took.
TEST(VitalsSamplingPass, OneReadingOfTheMemoryServesEveryMemoryFigure) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.filePath("proc")));
    ASSERT_TRUE(QDir().mkpath(root.filePath("home")));
    QFile recorded(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/monitoring/fixtures/meminfo-desktop.txt"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QByteArray before = recorded.readAll();
    QByteArray after = before;
    after.replace("MemFree:        20944592 kB", "MemFree:        19944592 kB")
        .replace("Inactive(anon):   978580 kB", "Inactive(anon):  1978580 kB")
        .replace("SUnreclaim:        42480 kB", "SUnreclaim:        52480 kB");
    ASSERT_NE(after, before);
    const QString meminfo = root.filePath("proc/meminfo");
    ASSERT_TRUE(write(meminfo, before));

    SystemMonitorService sampler(samplerOf(root.path(), root.filePath("home")));
    VitalsPassSources sources;
    int listings = 0;
    sources.applications = [&] {
        // Moments pass: by the time the list is made, the memory reads otherwise.
        ++listings;
        EXPECT_TRUE(write(meminfo, listings % 2 ? after : before));
        return QList<AggregatedAppProcessInfo>{};
    };
    sources.sample = [&] { return sampler.fetchMetrics(); };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const VitalsPassResult result = runVitalsSamplingPass(sources);
        ASSERT_TRUE(result.sample);
        const SystemMetrics& m = *result.sample;
        const auto cards = vitals_content::memoryStats(m);
        EXPECT_EQ(sliceValue(result.memoryTypeSlices, "app"), statValue(cards, "Open Apps"));
        EXPECT_EQ(sliceValue(result.memoryTypeSlices, "app"), Formatters::formatBytes(qint64(m.appRamBytes)));
        EXPECT_EQ(sliceValue(result.memoryTypeSlices, "wired"), statValue(cards, "Kernel Memory"));
        EXPECT_EQ(sliceValue(result.memoryTypeSlices, "free"), Formatters::formatBytes(qint64(m.freeRamBytes)));
        EXPECT_EQ(result.memoryAppWholeBytes, qint64(m.appRamBytes)) << "no application listed: the ring divides the split's figure";
        double shares = 0;
        for (const DonutSliceItem& slice : result.memoryTypeSlices) shares += slice.percentage;
        EXPECT_NEAR(shares, 1.0, 1e-9) << "the kinds of one reading make its total";
    }
}

// Processes sharing one block of memory, as a browser's or a server's forked helpers do: each
// shows it resident, but the machine holds it once. Through the real process engine on the real
// process table, their entry counts it once, and the application rows of the pass add up to no
// more than the programs' memory the sample read.
TEST(VitalsSamplingPass, ApplicationRowsAddUpToNoMoreThanTheWholeOnTheRealProcessTable) {
    constexpr size_t kBlock = size_t(256) << 20;
    constexpr int kHelpers = 64;  // by resident size alone: 16 GiB, more than most machines have
    void* block = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    std::memset(block, 0x5a, kBlock);
    QList<pid_t> helpers;
    for (int i = 0; i < kHelpers; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The helper only holds the block (copy-on-write, never written) until it is ended.
            for (;;) pause();
        }
        ASSERT_GT(pid, 0);
        helpers << pid;
    }
    struct Reap {
        QList<pid_t>& pids;
        void* block;
        ~Reap() {
            for (pid_t pid : pids) kill(pid, SIGKILL);
            for (pid_t pid : pids) waitpid(pid, nullptr, 0);
            munmap(block, kBlock);
        }
    } reap{helpers, block};

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    SystemMonitorService sampler(samplerOf(QStringLiteral("/"), home.path()));
    VitalsPassSources sources;
    sources.applications = [] { return ProcessEngine::shared().fetchAggregatedApps(); };
    sources.sample = [&] { return sampler.fetchMetrics(); };
    const VitalsPassResult result = runVitalsSamplingPass(sources);
    ASSERT_TRUE(result.sample);

    // The helpers' entry: the block counted once, not once per helper.
    qint64 helpersEntry = -1;
    for (const AggregatedAppProcessInfo& app : result.apps) {
        const bool theirs = std::any_of(app.childProcesses.begin(), app.childProcesses.end(),
                                        [&](const ChildProcessInfo& c) { return helpers.contains(c.id); });
        if (theirs) helpersEntry = app.totalMemoryBytes;
    }
    ASSERT_GE(helpersEntry, 0) << "the helpers are listed";
    EXPECT_GT(helpersEntry, qint64(kBlock) / 2);
    EXPECT_LT(helpersEntry, 2 * qint64(kBlock)) << Formatters::formatBytes(helpersEntry).toStdString();

    // The rows add up to no more than the whole the ring divides and its centre shows, and that
    // whole is no more than the machine holds, as an overflowing sum of the rows would be (the
    // helpers' block once per helper is 16 GiB; their entry is held to one block above). How close
    // it comes to the programs' memory the sample read is not this test's to say: the other
    // programs on the machine take and give back memory between the listing and the sample (the
    // sanitized suite's test programs, side by side, put 1.15 GB of rows over 808 MB read a moment
    // later).
    qint64 rows = 0;
    for (const AggregatedAppProcessInfo& app : result.apps.mid(0, 4)) rows += app.totalMemoryBytes;
    EXPECT_LE(rows, result.memoryAppWholeBytes);
    EXPECT_LE(result.memoryAppWholeBytes, qint64(result.sample->totalRamBytes))
        << "rows " << Formatters::formatBytes(rows).toStdString() << ", the machine's memory "
        << Formatters::formatBytes(qint64(result.sample->totalRamBytes)).toStdString();
    double shares = 0;
    for (const DonutSliceItem& slice : result.memoryAppSlices) shares += slice.percentage;
    EXPECT_LE(shares, 1.0 + 1e-9);
}
