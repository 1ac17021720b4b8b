// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "monitoring/DiskBenchmarkService.h"
#include "platform/Locations.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"

namespace {

// Hidden and system entries are listed too, so no scratch file a run leaves behind can escape the
// check.
QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList({"vellomar_ssd_benchmark_*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// The cases fit the size divided by 4 with a floor of 8 blocks. For example, 256 gives 64, 100
// gives 25, 33 gives 8, and 31 would give 7 but is raised to 8. Zero and negative sizes also give
// 8.
TEST(DiskBenchmark, BlockCounts) {
    struct Case {
        int sizeMB, blocks;
    };
    for (const Case& c : {Case{256, 64}, Case{100, 25}, Case{33, 8}, Case{32, 8}, Case{31, 8}, Case{8, 8},
                          Case{0, 8}, Case{-4, 8}}) {
        EXPECT_EQ(DiskBenchmarkService::blockCount(c.sizeMB), c.blocks) << c.sizeMB;
    }
    // The name carries an uppercase UUID, and two calls give different names, so concurrent runs
    // do not share a file.
    const QString name = DiskBenchmarkService::scratchFileName();
    EXPECT_TRUE(QRegularExpression("^vellomar_ssd_benchmark_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.dat$")
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    EXPECT_NE(name, DiskBenchmarkService::scratchFileName());
}

TEST(DiskBenchmark, ReportsProgressInOrderAndLeavesNothingBehind) {
    testenv::ScratchDir dir;
    QStringList texts;
    QList<double> fractions;
    const auto result = DiskBenchmarkService::measure(
        8, [&](const QString& text, double fraction) {
            texts << text;
            fractions << fraction;
        },
        dir.path());
    EXPECT_GT(result.writeSpeedMBs, 0);
    EXPECT_GT(result.readSpeedMBs, 0);
    EXPECT_TRUE(result.timestamp.isValid());
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());

    // 8 blocks: the writing text, eight write reports, the reading text, eight read reports, done.
    ASSERT_EQ(texts.size(), 19);
    EXPECT_EQ(texts[0], QString::fromUtf8("Writing to disk\u2026"));
    EXPECT_EQ(texts[9], QString::fromUtf8("Reading from disk\u2026"));
    EXPECT_EQ(texts[18], "Complete");
    const QRegularExpression write("^Write: \\d+ MB/s$"), read("^Read: \\d+ MB/s$");
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(write.match(texts[i]).hasMatch()) << texts[i].toStdString();
        // Write reports run from 0.1 to 0.45 in steps of 0.05. Read reports start at 0.55 and rise
        // by 0.45 / 8: the eighth is 0.55 + 7 × 0.05625 = 0.94375.
        EXPECT_DOUBLE_EQ(fractions[i], (i - 1) / 8.0 * 0.4 + 0.1);
        EXPECT_TRUE(read.match(texts[9 + i]).hasMatch()) << texts[9 + i].toStdString();
        EXPECT_DOUBLE_EQ(fractions[9 + i], (i - 1) / 8.0 * 0.45 + 0.55);
    }
    EXPECT_DOUBLE_EQ(fractions[0], 0.1);
    EXPECT_DOUBLE_EQ(fractions[9], 0.55);
    EXPECT_DOUBLE_EQ(fractions[17], 0.94375);
    EXPECT_DOUBLE_EQ(fractions[18], 1.0);
    // Non-decreasing only: fractions[0] and fractions[1] are both 0.1.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
}

TEST(DiskBenchmark, WithoutAHandlerAndWithoutAUsableFolder) {
    testenv::ScratchDir dir;
    // An empty handler means no progress callback, and the run must still complete and clean up.
    const auto quiet = DiskBenchmarkService::measure(8, {}, dir.path());
    EXPECT_GT(quiet.writeSpeedMBs, 0);
    EXPECT_GT(quiet.readSpeedMBs, 0);
    EXPECT_TRUE(quiet.succeeded);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());

    // A regular file of 3 bytes stands where a folder is expected, next to a path that does not
    // exist.
    const QString file = dir.writeFile("plain-file", 3);
    for (const QString& folder : {dir / "missing", file}) {
        int reports = 0;
        const auto result = DiskBenchmarkService::measure(8, [&](const QString&, double) { ++reports; }, folder);
        EXPECT_EQ(result.writeSpeedMBs, 0);
        EXPECT_EQ(result.readSpeedMBs, 0);
        EXPECT_FALSE(result.succeeded) << "a run that could not start is a failure, not 0 MB/s";
        EXPECT_TRUE(result.timestamp.isValid());
        EXPECT_EQ(reports, 0);
    }
    // Failed runs create nothing, so the only entry left in the folder is the plain file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain-file"});
}

// A run checks the free space first: the file's size plus a margin, or nothing is written and the
// result says why; a disk that is nearly full is never filled to 0 bytes free.
TEST(DiskBenchmark, ANearlyFullDiskIsNeverWrittenToAndTheResultSaysWhy) {
    testenv::ScratchDir dir;
    // With 256 MB there are 64 blocks. The refusal text below shows this file size as 268.4 MB.
    const qint64 file = qint64(DiskBenchmarkService::blockCount(256)) * DiskBenchmarkService::kBlockBytes;
    EXPECT_EQ(DiskBenchmarkService::requiredFreeBytes(256), file + DiskBenchmarkService::kFreeSpaceMargin);
    struct Case {
        std::optional<qint64> free;
        bool runs;
    };
    // The cases are far too little space, one byte short of file plus margin, a free-space figure
    // that could not be read, and exactly enough.
    for (const Case& c : {Case{126'000'000, false}, Case{file + DiskBenchmarkService::kFreeSpaceMargin - 1, false},
                          Case{std::nullopt, false}, Case{file + DiskBenchmarkService::kFreeSpaceMargin, true}}) {
        // An unreadable free-space figure is labelled -1 in the trace.
        SCOPED_TRACE(c.free ? *c.free : -1);
        int reports = 0;
        QStringList asked;
        const auto result = DiskBenchmarkService::measure(
            256, [&](const QString&, double) { ++reports; }, dir.path(), [&](const QString& folder) {
                asked << folder;
                return c.free;
            });
        EXPECT_EQ(asked, QStringList{dir.path()});
        EXPECT_EQ(result.succeeded, c.runs);
        EXPECT_EQ(result.notRunReason.isEmpty(), c.runs);
        EXPECT_EQ(reports > 0, c.runs) << "nothing is written before the check";
        EXPECT_TRUE(leftovers(dir.path()).isEmpty());
    }
    // Sizes in the refusal are decimal megabytes, and the margin is stated as 1 GB.
    EXPECT_EQ(*DiskBenchmarkService::freeSpaceRefusal(256, 126'000'000),
              "The benchmark did not run: it writes a 268.4 MB test file and leaves at least 1 GB free, and the disk "
              "has only 126 MB free.");
    EXPECT_TRUE(DiskBenchmarkService::freeSpaceRefusal(256, std::nullopt)->contains("could not be read"));
}

TEST(DiskBenchmark, RunsOnAWorkerInTheHomeFolderNotTheTemporaryOne) {
    // /tmp is often a tmpfs: a scratch file there measures memory. The home folder is on the disk
    // the user's files live on.
    EXPECT_EQ(DiskBenchmarkService::scratchFolder(), platform::homeDirectory());
    // The shared service runs the benchmark on a worker and hands back a future; waiting on it
    // blocks this thread until the run ends.
    auto future = DiskBenchmarkService::shared().runBenchmark(8);
    future.waitForFinished();
    const BenchmarkResult result = future.result();
    EXPECT_GT(result.writeSpeedMBs, 0);
    EXPECT_EQ(result.folder, platform::homeDirectory());
    EXPECT_TRUE(leftovers(platform::homeDirectory()).isEmpty());
}

TEST(DiskBenchmark, SaysWhatTheFiguresMeasure) {
    BenchmarkResult direct;
    direct.bypassedCache = true;
    BenchmarkResult cached;
    BenchmarkResult memory;
    memory.inMemory = true;
    // Direct I/O that succeeded, direct I/O that was refused, and a scratch folder in memory each
    // give their own note.
    EXPECT_EQ(DiskBenchmarkService::cacheNote(direct), "Page cache bypassed (direct I/O)");
    EXPECT_EQ(DiskBenchmarkService::cacheNote(cached),
              "This file system refused direct I/O: the figures may include the page cache");
    EXPECT_TRUE(DiskBenchmarkService::cacheNote(memory).contains("memory, not a disk"));
    for (const QString& text : {DiskBenchmarkService::title(), DiskBenchmarkService::cacheNote(direct)})
        EXPECT_FALSE(text.contains("SSD") || text.contains("Uncached")) << text.toStdString();
}

TEST(DiskBenchmark, AScratchFolderInMemoryIsNamedSo) {
    testenv::ScratchDir dir;
    testenv::ScratchMounts mounts;
    // Mounting a tmpfs needs privileges the machine may lack, so the test is skipped with the
    // reason given.
    if (const auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    ASSERT_TRUE(mounts.tmpfs(dir.path()));
    // The scratch tmpfs holds 4 MB, less than a run writes: the run does not start, and still says
    // where it would have run.
    const BenchmarkResult result = DiskBenchmarkService::measure(8, {}, dir.path());
    // It holds less than a run needs: nothing was written, and the result says why.
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(result.notRunReason.contains("free")) << result.notRunReason.toStdString();
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
    // The folder is still recognised as in memory even though the run never started.
    EXPECT_TRUE(result.inMemory);
    EXPECT_FALSE(result.bypassedCache);  // direct I/O on tmpfs still only copies memory
    EXPECT_TRUE(DiskBenchmarkService::cacheNote(result).contains("memory, not a disk"));
}

}  // namespace
