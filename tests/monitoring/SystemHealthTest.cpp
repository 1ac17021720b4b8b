// SPDX-License-Identifier: GPL-3.0-or-later
// The health rules the companion's overview and the vitals' watcher card share: a machine is
// healthy only when no anomaly and no threshold finds anything, and each finding is named.

#include <gtest/gtest.h>

#include "monitoring/SystemHealth.h"
#include "monitoring/sampling/SystemReaders.h"

namespace {

// These metrics fire no rule: 12.5% processor load, 40% memory pressure, nominal temperature and
// 280 GB free of 500 GB, well above the 15 GB threshold most cases pass. Each case starts from
// them and changes one thing.
SystemMetrics calm() {
    SystemMetrics m;
    m.cpuUsagePercent = 12.5;
    m.memoryPressurePercent = 40;
    // The thermal text comes from SystemReaders rather than a literal, so the cases follow
    // whatever wording that reader gives each level.
    m.thermalState = SystemReaders::thermalStateText(platform::machine::ThermalLevel::nominal);
    m.totalDiskBytes = 500'000'000'000;
    m.usedDiskBytes = 200'000'000'000;
    m.freeDiskBytes = 280'000'000'000;
    return m;
}

// The cases mark the edges. A load of 89.9% passes while 99.9% is named with one decimal. Fair
// temperature passes while serious is named. 3.2 GB free is flagged under a 15 GB threshold but
// not when the threshold is 0, and a zero disk size flags nothing. Findings come in the order
// load, free space, anomalies, and the anomaly count chooses "anomaly" or "anomalies".
TEST(SystemHealth, EachRuleThatFiresIsNamedAndOnlyACalmMachineIsHealthy) {
    using platform::machine::ThermalLevel;
    // A single warning-level memory-leak anomaly. findings counts entries, so listing it twice
    // reports two.
    const SystemAnomaly leak("Code", std::nullopt, 42, AnomalyType::memoryLeak, "t", "d", AnomalySeverity::warning, "m");
    struct Case {
        const char* name;
        std::function<void(SystemMetrics&)> change;
        QList<SystemAnomaly> anomalies;
        int lowDiskGB;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"calm", [](SystemMetrics&) {}, {}, 15, {}},
        {"busy processors", [](SystemMetrics& m) { m.cpuUsagePercent = 99.9; }, {}, 15, {"CPU load 99.9%"}},
        {"just below busy", [](SystemMetrics& m) { m.cpuUsagePercent = 89.9; }, {}, 15, {}},
        {"memory", [](SystemMetrics& m) { m.memoryPressurePercent = 91; }, {}, 15, {"High memory use"}},
        {"throttling",
         [](SystemMetrics& m) { m.thermalState = SystemReaders::thermalStateText(ThermalLevel::serious); }, {}, 15,
         {"Temperature: Elevated (Throttling)"}},
        {"warm is fine", [](SystemMetrics& m) { m.thermalState = SystemReaders::thermalStateText(ThermalLevel::fair); },
         {}, 15, {}},
        {"low free space", [](SystemMetrics& m) { m.freeDiskBytes = 3'200'000'000; }, {}, 15,
         {"Low free space: 3.2 GB free"}},
        {"threshold off", [](SystemMetrics& m) { m.freeDiskBytes = 3'200'000'000; }, {}, 0, {}},
        {"size unknown", [](SystemMetrics& m) { m.totalDiskBytes = 0; m.freeDiskBytes = 0; }, {}, 15, {}},
        {"an anomaly", [](SystemMetrics&) {}, {leak}, 15, {"1 process anomaly"}},
        {"several",
         [](SystemMetrics& m) {
             m.cpuUsagePercent = 95;
             m.freeDiskBytes = 1'000'000'000;
         },
         {leak, leak}, 30, {"CPU load 95.0%", "Low free space: 1 GB free", "2 process anomalies"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemMetrics m = calm();
        // change edits a fresh copy of calm() in each case, so no case carries its change into the
        // next.
        c.change(m);
        EXPECT_EQ(system_health::findings(m, c.anomalies, c.lowDiskGB), c.expected);
    }
}

// Thresholds are decimal gigabytes, so 15 means 15'000'000'000 bytes. Free space must be strictly
// below its threshold and trash strictly over its own, and a threshold of 0 turns either check off
// whatever the figure.
TEST(SystemHealth, ThresholdsInGigabytesAndZeroIsOff) {
    EXPECT_TRUE(system_health::isBelowFreeSpaceThreshold(14'999'999'999, 15));
    EXPECT_FALSE(system_health::isBelowFreeSpaceThreshold(15'000'000'000, 15));
    EXPECT_FALSE(system_health::isBelowFreeSpaceThreshold(0, 0));
    EXPECT_TRUE(system_health::isOverTrashThreshold(10'000'000'001, 10));
    EXPECT_FALSE(system_health::isOverTrashThreshold(10'000'000'000, 10));
    EXPECT_FALSE(system_health::isOverTrashThreshold(900'000'000'000, 0));
}

}  // namespace
