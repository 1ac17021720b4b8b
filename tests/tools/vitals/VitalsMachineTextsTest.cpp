// SPDX-License-Identifier: GPL-3.0-or-later
// What the vitals say about two machines as Linux describes them: a server-like desktop with eight
// identical cores, no sensor, no graphics card, no swap and a disk that reserves blocks for root,
// and a hybrid laptop with sensors, a graphics card and swap in use.

#include <gtest/gtest.h>

#include <cerrno>

#include "support/TestEnvironment.h"

#include "core/PathText.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsTabContent.h"

using namespace vitals_content;

namespace {

// Starts from the placeholder and overrides every field these tests read. Resetting the
// temperature leaves no reading, so the header and thermal card must say Unknown rather than a
// number. Eight performance cores with hasCoreKinds false stand for one kind of core.
SystemMetrics plainMachine() {
    SystemMetrics m = SystemMetrics::placeholder();
    m.chipModel = "AMD EPYC 7763 64-Core Processor";
    m.coreCount = 8;
    m.performanceCores = 8;
    m.efficiencyCores = 0;
    m.hasCoreKinds = false;
    m.temperatureCelsius.reset();
    m.thermalState = "Unknown";
    m.hasGraphicsDevice = false;
    m.gpuName = "None";
    m.swapBytes = 0;
    m.swapTotalBytes = 0;
    // Decimal units are expected throughout: 1,910,000,000 used of 23,000,000,000 reads "1.91 GB
    // of 23 GB".
    m.totalRamBytes = 23'000'000'000ull;
    m.usedRamBytes = 1'910'000'000ull;
    m.freeRamBytes = 19'000'000'000ull;
    // 100 GB with 5 GB reserved for root: df's share is 60 / (60 + 35), not 60 / 100 or 65 / 100.
    m.totalDiskBytes = 100'000'000'000;
    m.usedDiskBytes = 60'000'000'000;
    m.freeDiskBytes = 35'000'000'000;
    // The root volume repeats the disk's totals, so volumePercent sees the same 60 GB used and 35
    // GB free as the disk hero.
    MountedDiskVolumeInfo root;
    root.id = "/";
    root.name = "System Disk";
    root.totalBytes = m.totalDiskBytes;
    root.freeBytes = m.freeDiskBytes;
    root.used = m.usedDiskBytes;
    root.fileSystemType = "ext4";
    root.isInternal = true;
    // A small network mount with no file system type set; its kind text comes from isNetwork
    // alone.
    MountedDiskVolumeInfo share;
    share.id = "/mnt/nas";
    share.name = "nas";
    share.totalBytes = 1000;
    share.freeBytes = 500;
    share.used = 500;
    share.isNetwork = true;
    m.mountedVolumes = {root, share};
    return m;
}

// Built on plainMachine, so memory, disk and volumes stay the same and only cores, sensor,
// graphics and swap differ; 12 cores split as 4 performance plus 8 efficiency.
SystemMetrics hybridLaptop() {
    SystemMetrics m = plainMachine();
    m.chipModel = "13th Gen Intel(R) Core(TM) i7-1360P";
    m.coreCount = 12;
    m.performanceCores = 4;
    m.efficiencyCores = 8;
    m.hasCoreKinds = true;
    // The header rounds 51.6 to "52 °C".
    m.temperatureCelsius = 51.6;
    m.thermalState = "Nominal (Cool)";
    m.hasGraphicsDevice = true;
    m.gpuName = "Intel Iris Xe Graphics";
    // 512,000,000 of 2,000,000,000 swap bytes reads "512 MB of 2 GB" on the memory hero.
    m.swapBytes = 512'000'000ull;
    m.swapTotalBytes = 2'000'000'000ull;
    return m;
}

}  // namespace

TEST(VitalsMachineTexts, HeaderNamesCoresAndTemperatureAsTheMachineHasThem) {
    const QString plain = vitals_rules::headerSubtitle(plainMachine());
    EXPECT_TRUE(plain.contains("8 Cores \u00B7 Temperature: Unknown")) << plain.toStdString();
    // No "P /" fragment proves the P/E split is left out when there is one kind of core.
    EXPECT_FALSE(plain.contains("P /")) << plain.toStdString();
    const QString hybrid = vitals_rules::headerSubtitle(hybridLaptop());
    EXPECT_TRUE(hybrid.contains("12 Cores (4P / 8E) \u00B7 Temperature: 52 \u00B0C")) << hybrid.toStdString();

    // The third CPU stat card carries the core-kind tags: none without kinds, "4 Perf" and "8 Eff"
    // with them.
    EXPECT_TRUE(cpuStats(plainMachine())[2].tags.isEmpty());
    EXPECT_EQ(cpuStats(hybridLaptop())[2].tags, (QStringList{"4 Perf", "8 Eff"}));
}

TEST(VitalsMachineTexts, GraphicsIsNoneWithoutACardAndNeverTheProcessor) {
    struct Case {
        SystemMetrics m;
        QString device;
    } cases[] = {{plainMachine(), "None"}, {hybridLaptop(), "Intel Iris Xe Graphics"}};
    for (const Case& c : cases) {
        // The live range with an empty history argument; only the device texts are checked.
        const HeroCardContent hero = gpuHero(c.m, HistoryTimeRange::live, {});
        EXPECT_EQ(hero.label, "Graphics: " + c.device);
        EXPECT_EQ(hero.sub2Val, c.device);
        // The processor's model name must never be offered as the graphics device, even on a
        // machine without a card.
        EXPECT_NE(hero.sub2Val, c.m.chipModel);
        // The third GPU stat card shows the same device text as the hero.
        EXPECT_EQ(gpuStats(c.m)[2].mainVal, c.device);
    }
}

TEST(VitalsMachineTexts, MemoryAndSwapFiguresShareTheFormattersUnits) {
    const SystemMetrics plain = plainMachine();
    const HeroCardContent hero = memoryHero(plain, HistoryTimeRange::live, {});
    EXPECT_EQ(hero.largeValue + " " + hero.unit, "1.91 GB");
    // The label names the total RAM, not the free figure.
    EXPECT_EQ(hero.label, "Memory In Use of 23 GB");
    // With swapTotalBytes 0 the swap line reads "None" instead of "0 B of 0 B".
    EXPECT_EQ(hero.sub2Val, "None") << "a machine without swap";
    const QList<OverviewCardContent> cards = overviewCards(plain);
    // Overview card 1 is memory and must show the same figures as the memory tab.
    EXPECT_EQ(cards[1].figure + " " + cards[1].unit, "1.91 GB of 23 GB") << "the card agrees with the tab";
    EXPECT_EQ(memoryHero(hybridLaptop(), HistoryTimeRange::live, {}).sub2Val, "512 MB of 2 GB");
}

TEST(VitalsMachineTexts, NetworkTrafficIsSaidToBeThePhysicalInterfaces) {
    // The sampler counts interfaces with a device only, so no text claims every interface.
    const SystemMetrics plain = plainMachine();
    EXPECT_EQ(networkHero(plain, HistoryTimeRange::live, {}).sub2Val, "Physical interfaces");
    EXPECT_EQ(networkStats(plain)[1].subText, "Physical interfaces");
}

TEST(VitalsMachineTexts, DiskAndVolumesUseDfsShareAndTheRealKinds) {
    const SystemMetrics plain = plainMachine();
    const HeroCardContent hero = diskHero(plain, HistoryTimeRange::live, {});
    // The label uses the full 100 GB total, while the percentage below uses df's 95 GB base.
    EXPECT_EQ(hero.label, "Free Storage of 100 GB");
    EXPECT_EQ(hero.largeValue + " " + hero.unit, "35 GB Free");
    // Overview card 3 is storage; its unit is lower-case "free", unlike the hero's "Free".
    EXPECT_EQ(overviewCards(plain)[3].figure + " " + overviewCards(plain)[3].unit, "35 GB free");
    // 60 / (60 + 35) = 0.6316, which rounds up to 64, where 60 / 100 would give 60.
    EXPECT_EQ(volumePercent(plain.mountedVolumes[0]), 64) << "60 / 95 rounded up, as df prints it";
    // The chip names the file system as the kernel does, where it is known.
    EXPECT_EQ(volumeKindText(plain.mountedVolumes[0]), "Internal ext4");
    EXPECT_EQ(volumeKindText(plain.mountedVolumes[1]), "Network");
    // A copy of the network share turned into a local exfat stick; a volume that is neither
    // network nor internal is described as External.
    MountedDiskVolumeInfo stick = plain.mountedVolumes[1];
    stick.isNetwork = false;
    stick.fileSystemType = "exfat";
    EXPECT_EQ(volumeKindText(stick), "External exfat");
}

TEST(VitalsMachineTexts, ThermalCardGivesTheTemperatureNotAnInventedCooling) {
    for (const SystemMetrics& m : {plainMachine(), hybridLaptop()}) {
        // Neither machine has a battery, so exactly two cards come back and the second is the
        // thermal one.
        const QList<StatCardContent> stats = batteryStats(m);  // no battery: power and thermal cards
        ASSERT_EQ(stats.size(), 2);
        EXPECT_EQ(stats[1].subText, "Temperature: " + m.temperatureText());
    }
    // plainMachine's thermalState is "Unknown", and the card shows it as it stands.
    EXPECT_EQ(batteryStats(plainMachine())[1].mainVal, "Unknown");
}

TEST(VitalsMachineTexts, BenchmarkSaysWhetherItMeasuredTheDisk) {
    BenchmarkResult disk;
    disk.succeeded = true;
    disk.bypassedCache = true;
    // Each variant copies the successful disk run and changes one flag, so only that flag decides
    // which note is chosen.
    BenchmarkResult memory = disk;
    memory.inMemory = true;
    BenchmarkResult cached = disk;
    cached.bypassedCache = false;
    // Never marked as succeeded, so no cache note is given, only a failure text naming its folder.
    BenchmarkResult failed;
    failed.folder = "/home/ada";
    // A measured disk run gives the same note the benchmark service itself gives.
    EXPECT_EQ(vitals_rules::benchmarkCacheNote(disk), DiskBenchmarkService::cacheNote(disk));
    EXPECT_TRUE(vitals_rules::benchmarkCacheNote(memory)->contains("memory"));
    EXPECT_TRUE(vitals_rules::benchmarkCacheNote(cached)->contains("page cache"));
    EXPECT_FALSE(vitals_rules::benchmarkCacheNote(failed).has_value());
    EXPECT_FALSE(vitals_rules::benchmarkCacheNote(std::nullopt).has_value());
    // The folder is a name in the sentence: isolated, so a long one is shortened in its middle.
    EXPECT_EQ(vitals_rules::benchmarkFailure(failed),
              "Benchmark failed: the test file could not be written and read back in " + PathText::inSentence(QStringLiteral("/home/ada")));

    // A run that failed for real says what the system answered for the test file.
    testenv::ScratchDir dir;
    // A folder inside the scratch directory that does not exist, so the run fails with ENOENT on
    // the test file.
    const BenchmarkResult missing = DiskBenchmarkService::measure(8, {}, dir / "gone");
    EXPECT_FALSE(missing.succeeded);
    EXPECT_EQ(missing.error, ENOENT);
    // The system's error text follows a colon, its first letter lowered so it reads as part of the
    // sentence.
    EXPECT_EQ(vitals_rules::benchmarkFailure(missing),
              "Benchmark failed: the test file could not be written and read back in " +
                  PathText::inSentence(dir / "gone") + ": the system answered: " +
                  qt_error_string(ENOENT).replace(0, 1, qt_error_string(ENOENT).left(1).toLower()));
}
