// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "monitoring/SystemMetrics.h"
#include "platform/machine/Processors.h"

// The placeholder holds fixed texts and a core count taken from the machine. Every other figure is
// zero, every list is empty and every optional or flag is unset.
TEST(SystemMetrics, PlaceholderHoldsNeutralValuesAndItsFixedTexts) {
    const SystemMetrics m = SystemMetrics::placeholder();
    EXPECT_EQ(m.loadAverage, "N/A");
    EXPECT_EQ(m.gpuName, "GPU");
    EXPECT_EQ(m.powerSource, "AC Power");
    EXPECT_EQ(m.batteryTimeRemaining, "Estimate unavailable");
    for (const QString& text : {m.thermalState, m.chipModel, m.uptimeString, m.sipStatus, m.fileVaultStatus})
        EXPECT_EQ(text, "Unknown");
    // The expected count is read from the machine when the test runs, so the same call is compared
    // rather than a fixed number.
    EXPECT_EQ(m.coreCount, platform::machine::activeProcessorCount());
    EXPECT_EQ(m.performanceCores, m.coreCount);  // one kind of core until a sample says otherwise
    EXPECT_FALSE(m.hasCoreKinds);
    EXPECT_EQ(m.diskName, "System Disk");
    EXPECT_GE(m.coreCount, 1);

    // Signed figures, unsigned RAM figures and doubles are checked in separate loops, because each
    // initializer list needs a single element type.
    for (qint64 v : {m.totalDiskBytes, m.freeDiskBytes, m.usedDiskBytes, m.diskReadSpeedBps, m.diskWriteSpeedBps,
                     m.diskBytesWrittenToday, m.downloadSpeedBps, m.uploadSpeedBps, m.totalNetworkInBytes,
                     m.totalNetworkOutBytes, m.networkBytesToday, m.networkBytes7Days,
                     m.efficiencyCores, m.realTrashBytes, m.trashItemsCount, m.installedAppsBytes})
        EXPECT_EQ(v, 0);
    for (quint64 v : {m.totalRamBytes, m.usedRamBytes, m.freeRamBytes, m.purgeableRamBytes, m.kernelRamBytes,
                      m.appRamBytes, m.compressedRamBytes, m.cachedRamBytes, m.swapBytes, m.gpuMemoryBytes})
        EXPECT_EQ(v, 0u);
    for (double v : {m.memoryPressurePercent, m.cpuUsagePercent, m.cpuUserPercent, m.cpuSystemPercent,
                     m.cpuAverageTodayPercent, m.gpuUsagePercent, m.gpuAveragePercent, m.gpuPeakPercent,
                     m.batteryTempCelsius, m.batteryWattsDrawing})
        EXPECT_EQ(v, 0.0);
    for (const auto* list : {&m.cpuHistory, &m.ramHistory, &m.gpuHistory, &m.networkHistory, &m.diskHistory,
                             &m.batteryHistory})
        EXPECT_TRUE(list->isEmpty());
    EXPECT_TRUE(m.mountedVolumes.isEmpty());
    EXPECT_TRUE(m.listeningPorts.isEmpty());
    EXPECT_TRUE(m.devProjects.isEmpty());
    EXPECT_TRUE(m.bluetoothPeripherals.isEmpty());
    // These are tested by conversion to bool, so every one of them must be empty or false in the
    // placeholder.
    EXPECT_FALSE(m.batteryPercent || m.batteryCycleCount || m.batteryHealthPercent || m.batteryCondition);
    EXPECT_FALSE(m.gpuUsageAvailable || m.isCharging || m.isMacBook);
}

// All four speed texts follow one rule. From 1048576 bytes per second the text is MB/s with one
// decimal, and below it is whole kB/s, so 1048575 rounds to "1024 kB/s". Negative speeds show as
// 0.
TEST(SystemMetrics, SpeedTextsFollowTheMegabyteThreshold) {
    struct Case {
        qint64 bps;
        const char* text;
    };
    for (const Case& c : {Case{1048576, "1.0 MB/s"}, Case{1048575, "1024 kB/s"}, Case{0, "0 kB/s"},
                          Case{-5000, "0 kB/s"}, Case{3 * 1048576 / 2, "1.5 MB/s"}}) {
        SystemMetrics m;
        m.downloadSpeedBps = m.uploadSpeedBps = m.diskReadSpeedBps = m.diskWriteSpeedBps = c.bps;
        EXPECT_EQ(m.formattedDownloadSpeed(), c.text) << c.bps;
        EXPECT_EQ(m.formattedUploadSpeed(), c.text);
        EXPECT_EQ(m.formattedDiskRead(), c.text);
        EXPECT_EQ(m.formattedDiskWrite(), c.text);
    }
}

// Without a total, both ratios are 0 rather than a division by zero. With 10 used and 30 free, the
// disk ratio is 10 ÷ (10 + 30) = 0.25, and RAM is 10 ÷ 20 = 0.5.
TEST(SystemMetrics, RatiosAreZeroWithoutCapacity) {
    SystemMetrics m;
    m.usedDiskBytes = 10;
    m.usedRamBytes = 10;
    EXPECT_EQ(m.diskUsedRatio(), 0.0);
    EXPECT_EQ(m.ramUsedRatio(), 0.0);
    m.totalDiskBytes = 40;
    m.freeDiskBytes = 30;
    m.totalRamBytes = 20;
    EXPECT_DOUBLE_EQ(m.diskUsedRatio(), 0.25);
    EXPECT_DOUBLE_EQ(m.ramUsedRatio(), 0.5);
    // A file system reserving blocks for root: the share is df's, used ÷ (used + available).
    m.totalDiskBytes = 100;
    m.usedDiskBytes = 60;
    m.freeDiskBytes = 20;
    EXPECT_DOUBLE_EQ(m.diskUsedRatio(), 0.75);
}

// The volume's usedPercent and the machine-wide diskUsedPercent are checked on the same figures so
// the two always agree. For the first case, 28114911232 ÷ (28114911232 + 74630369280) ≈ 27.36%,
// rounded up to 28. For 1 of 1000, 0.1% rounds up to 1.
TEST(SystemMetrics, UsedPercentIsWhatDfPrints) {
    // Figures of this machine's root file system as `df -B1 /` printed them, and small edges.
    struct Case {
        qint64 total, used, available;
        int percent;
    };
    const Case cases[] = {
        {270553174016, 28114911232, 74630369280, 28},  // df: 28% (27.36 rounded up), not 10% of the total
        {100, 50, 50, 50},                              // exact: no rounding
        {1000, 1, 999, 1},                              // anything used is at least 1%
        {100, 0, 100, 0},
        {100, 100, 0, 100},
        {0, 5, 5, 0},                                   // no capacity
    };
    for (const Case& c : cases) {
        MountedDiskVolumeInfo v;
        v.totalBytes = c.total;
        v.used = c.used;
        v.freeBytes = c.available;
        EXPECT_EQ(v.usedPercent(), c.percent) << c.used << "/" << c.available;
        SystemMetrics m;
        m.totalDiskBytes = c.total;
        m.usedDiskBytes = c.used;
        m.freeDiskBytes = c.available;
        EXPECT_EQ(m.diskUsedPercent(), c.percent) << c.used << "/" << c.available;
    }
}

// coreSummaryText shows the P/E split only when hasCoreKinds is set, and uses the singular "Core"
// for a count of 1.
TEST(SystemMetrics, CoreTemperatureAndEncryptionTexts) {
    SystemMetrics m;
    m.coreCount = 8;
    m.performanceCores = 8;
    EXPECT_EQ(m.coreSummaryText(), "8 Cores");  // one kind of core: no made-up split
    m.coreCount = 20;
    m.performanceCores = 12;
    m.efficiencyCores = 8;
    m.hasCoreKinds = true;
    EXPECT_EQ(m.coreSummaryText(), "20 Cores (12P / 8E)");
    m.coreCount = 1;
    m.hasCoreKinds = false;
    EXPECT_EQ(m.coreSummaryText(), "1 Core");

    // The text stays "Unknown" until a temperature is set. After that it is rounded to the nearest
    // degree, so 52.6 shows as 53 °C.
    EXPECT_EQ(m.temperatureText(), "Unknown");
    m.temperatureCelsius = 52.6;
    EXPECT_EQ(m.temperatureText(), QString::fromUtf8("53 \u00B0C"));

    struct Case {
        DiskEncryption encryption;
        const char* text;
    };
    // Each DiskEncryption value has its own text, and unknown reads differently from none.
    for (const Case& c : {Case{DiskEncryption::dmCrypt, "Disk encryption on (LUKS/dm-crypt)"},
                          Case{DiskEncryption::fscrypt, "Disk encryption on (fscrypt)"},
                          Case{DiskEncryption::none, "Disk encryption off"},
                          Case{DiskEncryption::unknown, "Encryption status unavailable"}})
        EXPECT_EQ(diskEncryptionText(c.encryption), c.text);
}

// The fields are given in order: path, name, total, free, two flags, used, and an empty list. A
// negative used figure clamps the bytes and the ratio to 0.
TEST(SystemMetrics, VolumeUsageNeverGoesNegative) {
    const MountedDiskVolumeInfo over{"/mnt/x", "X", 100, 150, false, true, -5, {}};
    EXPECT_EQ(over.usedBytes(), 0);
    EXPECT_EQ(over.usedRatio(), 0.0);
    // 200 in all, 50 available, 20 reserved for root: 130 used, not 150.
    const MountedDiskVolumeInfo normal{"/", "Root", 200, 50, true, false, 130, {}};
    EXPECT_EQ(normal.usedBytes(), 130);
    // The ratio is 130 ÷ (130 + 50) = 130 ÷ 180 ≈ 0.72, so the 20 reserved bytes stay out of the
    // denominator.
    EXPECT_DOUBLE_EQ(normal.usedRatio(), 130.0 / 180.0);  // df's Use%: 130 of the 180 not reserved
    const MountedDiskVolumeInfo empty{"/e", "E", 0, 0, true, false, 0, {}};
    EXPECT_EQ(empty.usedRatio(), 0.0);
}

// The id joins pid and port with an underscore, so pid 4120 on port 3000 gives "4120_3000". Two
// records with the same pid and port compare equal even when the process name and address differ.
TEST(SystemMetrics, PortAndServerRecordsFormTheirIdentity) {
    const ListeningPortInfo port(3000, "node", 4120, "localhost");
    EXPECT_EQ(port.id, "4120_3000");
    const DevProjectServerInfo server("Node.js Server", "/home/u", 3000, 4120, "node", "node: 3000", true);
    EXPECT_EQ(server.id, "4120_3000");
    EXPECT_EQ(server.command, "node: 3000");
    EXPECT_EQ(port, ListeningPortInfo(3000, "other", 4120, "all interfaces"));
}

// The type is matched regardless of case, so "TRACKPAD" and "Mouse" still find their icons. An
// empty or unlisted type such as "speaker" falls back to "headphones".
TEST(SystemMetrics, PeripheralIconFollowsTheTypeInAnyCase) {
    struct Case {
        const char* type;
        const char* icon;
    };
    for (const Case& c : {Case{"airpods", "airpodspro"}, Case{"headphones", "airpodspro"},
                          Case{"Mouse", "magicmouse"}, Case{"keyboard", "keyboard"},
                          Case{"TRACKPAD", "computermouse"}, Case{"", "headphones"}, Case{"speaker", "headphones"}}) {
        const BluetoothPeripheralInfo p{"X", "X", 50, c.type};
        EXPECT_EQ(p.iconName(), c.icon) << c.type;
    }
}
