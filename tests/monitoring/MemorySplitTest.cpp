// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "monitoring/processes/DonutSlices.h"
#include "monitoring/processes/MemoryPurge.h"
#include "monitoring/processes/RamUsageDetails.h"
#include "monitoring/processes/ProcessEngine.h"
#include "monitoring/sampling/SystemReaders.h"
#include "monitoring/SystemMetrics.h"
#include "platform/machine/Memory.h"
#include "platform/machine/MemoryPressure.h"
#include "style/Color.h"
#include "support/AppRecords.h"

namespace {

using SystemReaders::memorySplitOf;
using SystemReaders::ramFiguresFrom;
using SystemReaders::RamFigures;

constexpr qint64 MiB = 1024 * 1024;

TEST(RamUsageDetails, SplitFromTheMemoryReading) {
    platform::machine::MemoryReading pages;
    pages.free = 4096 * 100;
    pages.active = 4096 * 300;
    pages.inactive = 4096 * 200;
    pages.wired = 4096 * 50;
    pages.compressed = 4096 * 25;
    pages.fileBacked = 4096 * 900;  // page cache is never counted as used
    auto details = RAMUsageDetails::fromReading(4096 * 1000, pages);
    EXPECT_EQ(details.totalBytes, 4096 * 1000);
    EXPECT_EQ(details.freeBytes, 4096 * 100);
    EXPECT_EQ(details.appMemoryBytes, 4096 * 500);
    EXPECT_EQ(details.wiredBytes, 4096 * 50);
    EXPECT_EQ(details.compressedBytes, 4096 * 25);
    EXPECT_EQ(details.usedBytes, 4096 * 575);  // no MemAvailable (old kernels): the kinds' sum

    // With MemAvailable, used is total − available: the same definition as the sample's used
    // memory, so the screen's figures agree.
    pages.total = 4096 * 1000;
    pages.available = 4096 * 380;
    pages.hasAvailable = true;
    details = RAMUsageDetails::fromReading(4096 * 1000, pages);
    EXPECT_EQ(details.usedBytes, 4096 * 620);
    EXPECT_EQ(details.appMemoryBytes, 4096 * 500);  // the split stays as it is
    pages.hasAvailable = false;
    pages.total = 0;

    // Used above the physical total is reported as the total.
    const auto over = RAMUsageDetails::fromReading(4096 * 400, pages);
    EXPECT_EQ(over.usedBytes, 4096 * 400);
    EXPECT_DOUBLE_EQ(over.usedRatio(), 1.0);
    EXPECT_EQ(over.pressureLevel(), "High Pressure");
    EXPECT_EQ(over.pressureColor(), Color::appRed());

    // Without statistics: the total alone.
    const auto none = RAMUsageDetails::fromReading(8000, std::nullopt);
    EXPECT_EQ(none, (RAMUsageDetails{8000, 0, 0, 0, 0, 0}));
    EXPECT_EQ(none.pressureLevel(), "Normal");
}

TEST(RamUsageDetails, PressureLevels) {
    struct Case {
        qint64 total, used;
        const char* level;
        QColor color;
    };
    const Case cases[] = {
        {100, 86, "High Pressure", Color::appRed()},
        {100, 85, "Moderate Pressure", Color::appOrange()},  // exactly 0.85
        {100, 66, "Moderate Pressure", Color::appOrange()},
        {100, 65, "Normal", Color::hex(u"34C759")},          // exactly 0.65
        {100, 0, "Normal", Color::hex(u"34C759")},
        {0, 50, "Normal", Color::hex(u"34C759")},
    };
    for (const Case& c : cases) {
        RAMUsageDetails d;
        d.totalBytes = c.total;
        d.usedBytes = c.used;
        EXPECT_EQ(d.pressureLevel(), c.level) << c.total << "/" << c.used;
        EXPECT_EQ(d.pressureColor(), c.color) << c.total << "/" << c.used;
    }
    RAMUsageDetails empty;
    empty.usedBytes = 5;
    EXPECT_DOUBLE_EQ(empty.usedRatio(), 0.0);
}

AggregatedAppProcessInfo app(qint32 id, const QString& name, qint64 memory, double watts = 0) {
    AggregatedAppProcessInfo a = testenv::runningApp(id, name, memory);
    a.bundleId = "bundle." + name;
    a.powerWatts = watts;
    return a;
}

TEST(DonutSlices, MemoryKinds) {
    const RAMUsageDetails ram{1000000, 0, 100000, 400000, 150000, 50000, 150000, 50000};
    const auto slices = donut_slices::memoryTypeSlices(ram);
    struct Expected {
        const char *id, *label, *value, *color;
        double fraction;
    };
    const Expected expected[] = {
        {"app", "App", "400 KB", "0A84FF", 0.4},      {"wired", "Kernel", "200 KB", "FF6B4A", 0.2},
        {"comp", "Zswap", "50 KB", "34C759", 0.05}, {"cached", "Cached", "150 KB", "8E8E93", 0.15},
        {"free", "Free", "100 KB", "3A3A3C", 0.1},
    };
    ASSERT_EQ(slices.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(slices[i].id, expected[i].id);
        EXPECT_EQ(slices[i].label, expected[i].label);
        EXPECT_EQ(slices[i].valueFormatted, expected[i].value);
        EXPECT_EQ(slices[i].colorHex, expected[i].color);
        EXPECT_DOUBLE_EQ(slices[i].percentage, expected[i].fraction);
        EXPECT_FALSE(slices[i].iconBundleId);
    }
    // A total of 1 or less divides by 1.
    EXPECT_DOUBLE_EQ(donut_slices::memoryTypeSlices(RAMUsageDetails{1, 0, 7, 0, 0, 0})[4].percentage, 7.0);
}

std::optional<platform::machine::MemoryReading> recordedReading(const char* fixture) {
    QTemporaryDir root;
    if (!root.isValid() || !QDir().mkpath(root.filePath("proc"))) return std::nullopt;
    if (!QFile::copy(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/monitoring/fixtures/") + QString::fromLatin1(fixture),
                     root.filePath("proc/meminfo")))
        return std::nullopt;
    return platform::machine::readMemory(root.path());
}

// Memory by Type on recorded reports, through the figures the vitals sample carries: the kinds in
// use (App, Kernel, Zswap) add up to used memory, MemTotal − MemAvailable, and Cached and Free to
// the "Free & Reclaimable" figure beside the ring, so the ring and the cards tell one story. The
// cached kind is what the kernel counts as available beyond MemFree; what it holds and would not
// hand back is the kernel's. Once, the kinds were read from their own lines: a desktop's ring
// showed 1.92 GB in use under "2.34 GB used", and Cached and Free passed the free figure.
TEST(DonutSlices, MemoryKindsDivideUsedAndFreeOnRecordedReports) {
    constexpr qint64 KiB = 1024;
    struct Case {
        const char* fixture;
        qint64 totalKiB, usedKiB, appKiB, kernelKiB, cachedKiB, freeKiB;
    };
    const Case cases[] = {
        // A desktop at rest, one busy with a large page cache, and a server whose MemFree is small.
        {"meminfo-desktop.txt", 24682156, 24682156 - 23176148, 978792, 527216, 23176148 - 20944592, 20944592},
        {"meminfo-desktop-cached.txt", 24678164, 24678164 - 15966812, 6818028, 1893324, 15966812 - 13052416, 13052416},
        {"meminfo-server.txt", 65842364, 65842364 - 48912336, 15311892, 1618136, 48912336 - 1203448, 1203448},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto reading = recordedReading(c.fixture);
        ASSERT_TRUE(reading);
        ASSERT_TRUE(reading->hasAvailable);
        const RamFigures figures = ramFiguresFrom(reading, 1);
        SystemMetrics sample = SystemMetrics::placeholder();
        sample.totalRamBytes = figures.total;
        sample.usedRamBytes = figures.used;
        sample.freeRamBytes = figures.free;
        sample.purgeableRamBytes = figures.purgeable;
        sample.kernelRamBytes = figures.kernel;
        sample.appRamBytes = figures.apps;
        sample.compressedRamBytes = figures.compressed;
        sample.cachedRamBytes = figures.cached;
        const RAMUsageDetails ram = memorySplitOf(sample);

        const qint64 inUse = ram.appMemoryBytes + ram.kernelBytes() + ram.compressedBytes;
        const qint64 notInUse = ram.cachedBytes + ram.freeBytes;
        EXPECT_EQ(ram.totalBytes, c.totalKiB * KiB);
        EXPECT_EQ(inUse, c.usedKiB * KiB);
        EXPECT_EQ(inUse, qint64(sample.usedRamBytes));
        EXPECT_EQ(notInUse, qint64(sample.freeOrReclaimableRamBytes()));
        EXPECT_EQ(inUse + notInUse, c.totalKiB * KiB);
        EXPECT_EQ(ram.appMemoryBytes, c.appKiB * KiB);
        EXPECT_EQ(ram.kernelBytes(), c.kernelKiB * KiB);
        EXPECT_EQ(ram.cachedBytes, c.cachedKiB * KiB);
        EXPECT_EQ(ram.freeBytes, c.freeKiB * KiB);
        // The split read straight from the report is the same one.
        const RAMUsageDetails direct = RAMUsageDetails::fromReading(qint64(reading->total), reading);
        EXPECT_EQ(direct.appMemoryBytes + direct.kernelBytes() + direct.compressedBytes, inUse);
        EXPECT_EQ(direct.cachedBytes + direct.freeBytes, direct.freeOrReclaimableBytes());
        EXPECT_EQ(direct.cachedBytes, ram.cachedBytes);

        // The ring's shares: the kinds in use make the used share, and all make the whole.
        const auto slices = ProcessEngine::shared().fetchMemoryTypeSlices(ram);
        ASSERT_EQ(slices.size(), 5);
        EXPECT_NEAR(slices[0].percentage + slices[1].percentage + slices[2].percentage, ram.usedRatio(), 1e-12);
        EXPECT_NEAR(slices[0].percentage + slices[1].percentage + slices[2].percentage + slices[3].percentage +
                        slices[4].percentage,
                    1.0, 1e-12);
    }
}

// A reading whose kinds overrun what they divide (lines read a moment apart, MemFree above
// MemAvailable) leaves no negative kind and still adds up on both sides.
TEST(DonutSlices, MemoryKindsThatOverrunAreCutToWhatTheyDivide) {
    const auto reading = recordedReading("meminfo-desktop.txt");
    ASSERT_TRUE(reading);
    struct Case {
        const char* what;
        void (*bend)(platform::machine::MemoryReading&);
    };
    const Case cases[] = {
        {"free above available", [](platform::machine::MemoryReading& m) { m.free = m.total; }},
        {"programs above used", [](platform::machine::MemoryReading& m) { m.active = m.total; }},
        {"kernel above used", [](platform::machine::MemoryReading& m) { m.wired = m.total; }},
        {"nothing available", [](platform::machine::MemoryReading& m) { m.available = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::machine::MemoryReading bent = *reading;
        c.bend(bent);
        const RAMUsageDetails ram = RAMUsageDetails::fromReading(qint64(bent.total), bent);
        for (qint64 kind : {ram.appMemoryBytes, ram.wiredBytes, ram.otherKernelBytes, ram.compressedBytes,
                            ram.cachedBytes, ram.freeBytes})
            EXPECT_GE(kind, 0);
        EXPECT_EQ(ram.appMemoryBytes + ram.kernelBytes() + ram.compressedBytes, ram.usedBytes);
        EXPECT_EQ(ram.cachedBytes + ram.freeBytes, ram.freeOrReclaimableBytes());
        EXPECT_EQ(ram.usedBytes + ram.freeOrReclaimableBytes(), qint64(bent.total));
    }
}

TEST(DonutSlices, TopMemoryApplications) {
    struct Case {
        const char* what;
        QList<AggregatedAppProcessInfo> apps;
        qint64 totalUsed;
        QStringList ids;
        QList<double> fractions;
    };
    const QList<AggregatedAppProcessInfo> five = {app(1, "A", 400), app(2, "B", 300), app(3, "C", 200),
                                                  app(4, "D", 50), app(5, "E", 40)};
    const Case cases[] = {
        {"three apps and the rest", {app(1, "A", 400), app(2, "B", 300), app(3, "C", 200)}, 1000,
         {"mem_app_1", "mem_app_2", "mem_app_3", "mem_other"}, {0.4, 0.3, 0.2, 0.1}},
        {"nothing left over", {app(1, "A", 600), app(2, "B", 400)}, 1000, {"mem_app_1", "mem_app_2"}, {0.6, 0.4}},
        {"total of 0 divides by 1", {app(1, "A", 600)}, 0, {"mem_app_1"}, {600}},
        {"empty list", {}, 500, {"mem_other"}, {1.0}},
        {"five apps keep four", five, 1000, {"mem_app_1", "mem_app_2", "mem_app_3", "mem_app_4", "mem_other"},
         {0.4, 0.3, 0.2, 0.05, 0.05}},
    };
    for (const Case& c : cases) {
        const auto slices = donut_slices::topMemoryAppSlices(c.apps, c.totalUsed);
        QStringList ids;
        for (const auto& s : slices) ids << s.id;
        EXPECT_EQ(ids, c.ids) << c.what;
        for (int i = 0; i < std::min<int>(slices.size(), c.fractions.size()); ++i)
            EXPECT_DOUBLE_EQ(slices[i].percentage, c.fractions[i]) << c.what << " #" << i;
    }
    const auto slices = donut_slices::topMemoryAppSlices(five, 1000);
    EXPECT_EQ(slices[0].colorHex, "AF52DE");
    EXPECT_EQ(slices[3].colorHex, "5E35B1");
    EXPECT_EQ(slices[0].iconBundleId, "bundle.A");
    EXPECT_EQ(slices[0].label, "A");
    EXPECT_EQ(slices[0].valueFormatted, "400 bytes");
    EXPECT_EQ(slices[4].colorHex, "3A3A3C");
    EXPECT_EQ(slices[4].label, "Other");
    EXPECT_FALSE(slices[4].iconBundleId);
}

TEST(DonutSlices, TopPowerApplications) {
    EXPECT_TRUE(donut_slices::topPowerAppSlices({app(1, "A", 10), app(2, "B", 10)}).isEmpty());
    const auto slices = donut_slices::topPowerAppSlices(
        {app(5, "E", 0, 0.25), app(3, "C", 0, 1), app(1, "A", 0, 2), app(4, "D", 0, 0.5), app(2, "B", 0, 1.5),
         app(6, "Z", 0, 0)});
    ASSERT_EQ(slices.size(), 5);
    const char* ids[] = {"power_app_1", "power_app_2", "power_app_3", "power_app_4", "power_other"};
    const char* values[] = {"2.0 W", "1.5 W", "1.0 W", "500 mW", "250 mW"};
    const char* colors[] = {"34C759", "30B0C7", "28CD41", "32D74B", "3A3A3C"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(slices[i].id, ids[i]);
        EXPECT_EQ(slices[i].valueFormatted, values[i]);
        EXPECT_EQ(slices[i].colorHex, colors[i]);
    }
    EXPECT_DOUBLE_EQ(slices[0].percentage, 2 / 5.25);
    EXPECT_DOUBLE_EQ(slices[4].percentage, 0.25 / 5.25);
}

TEST(MemoryPurge, ReportsTheBytesItHeldNotWhatOthersFreed) {
    // The third read fails and holds nothing; the others stay held until all twelve are done, then
    // go together before the wait. The purge reads no free-memory figure at all: a compiler that
    // releases 294 MB meanwhile is not credited to it.
    QList<qint64> reads;
    QList<std::chrono::milliseconds> waits;
    int releasedBeforeWait = -1;
    int heldAtRelease = -1;
    int alive = 0;
    memory_purge::Steps steps;
    steps.readZeroed = [&](qint64 n) {
        reads.append(n);
        if (reads.size() == 3) return QByteArray();
        ++alive;
        return QByteArray(int(n), '\0');
    };
    steps.returnFreed = [&] {
        releasedBeforeWait = waits.size();
        heldAtRelease = alive;
    };
    steps.wait = [&](std::chrono::milliseconds ms) { waits.append(ms); };
    EXPECT_EQ(memory_purge::run(steps, 4096), 11 * 4096);
    EXPECT_EQ(reads.size(), 12);
    EXPECT_EQ(reads.first(), 4096);
    EXPECT_EQ(waits, (QList<std::chrono::milliseconds>{std::chrono::milliseconds(500)}));
    EXPECT_EQ(releasedBeforeWait, 0);
    EXPECT_EQ(heldAtRelease, 11);
    // Nothing held, nothing claimed.
    EXPECT_EQ(memory_purge::run(steps, 0), 0);
}

TEST(MemoryPurge, ItsWordsSayWhatItDidAndClaimNoFreedFigure) {
    const QString said = memory_purge::sentence(294'000'000);
    EXPECT_TRUE(said.startsWith("Held 294 MB for a moment")) << said.toStdString();
    EXPECT_FALSE(said.contains("Reclaimed")) << said.toStdString();
    EXPECT_FALSE(said.contains("Freed ")) << said.toStdString();
    EXPECT_FALSE(said.contains("process")) << said.toStdString();
    EXPECT_EQ(memory_purge::sentence(0), "No memory could be held, so nothing was purged.");
}

TEST(MemoryPurge, ReadsAreBounded) {
    struct Case {
        qint64 available, perRead;
    };
    const Case cases[] = {
        {0, 0}, {-5, 0}, {24 * MiB, MiB}, {1536 * MiB, 64 * MiB}, {64LL * 1024 * MiB, 64 * MiB},
    };
    for (const Case& c : cases) EXPECT_EQ(memory_purge::bytesPerRead(c.available), c.perRead) << c.available;
}

TEST(MemoryPurge, RealStepsHoldZeroFilledBuffersAndReportWhatTheyHeld) {
    int zeroFilled = 0;
    memory_purge::Steps steps;
    steps.readZeroed = [&](qint64 n) {
        QByteArray buffer = platform::machine::readZeroedMemory(n);
        if (buffer.size() == n && buffer.count('\0') == n) ++zeroFilled;
        return buffer;
    };
    steps.returnFreed = platform::machine::returnFreedMemory;
    steps.wait = [](std::chrono::milliseconds ms) { QThread::msleep(ms.count()); };
    EXPECT_EQ(memory_purge::run(steps, MiB), memory_purge::kReads * MiB);
    EXPECT_EQ(zeroFilled, memory_purge::kReads);
}

TEST(MemoryPurge, RealPurgeWaitsHalfASecondOffTheCallingThread) {
    QElapsedTimer timer;
    timer.start();
    auto future = ProcessEngine::shared().purgeRAM();
    // The call hands back at once; the work and its half-second wait run on a worker.
    EXPECT_FALSE(future.isFinished());
    future.waitForFinished();
    EXPECT_GE(timer.elapsed(), 500);
}

}  // namespace
