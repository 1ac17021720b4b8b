// SPDX-License-Identifier: GPL-3.0-or-later
// The figures, labels, badges and chart series of the vitals tabs, case by case.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "tools/vitals/ChartGeometry.h"
#include "monitoring/history/MetricsHistoryService.h"
#include "support/TestEnvironment.h"
#include "tools/vitals/VitalsSamplingPass.h"
#include "tools/vitals/VitalsTabContent.h"

using namespace vitals_content;

namespace {

// Builds one stored history row from a CPU figure, disk read and write rates and battery watts.
// Its download is always 2048 B/s, which the Network tab's stored series reads back as 2 kB/s.
MetricDataPoint stored(double cpu, qint64 readBps = 0, qint64 writeBps = 0, double watts = 0) {
    MetricDataPoint p;
    p.cpuPercent = cpu;
    p.diskReadBps = readBps;
    p.diskWriteBps = writeBps;
    p.batteryWatts = watts;
    p.downloadBps = 2048;
    return p;
}

TEST(VitalsFigures, IntegerFiguresTruncateAndDownloadSwitchesStrictlyAbove1024kB) {
    EXPECT_EQ(integerFigure(99.6), "99");
    EXPECT_EQ(integerFigure(12.99), "12");
    // A NaN reading has no figure and reads as "0" rather than "nan".
    EXPECT_EQ(integerFigure(std::nan("")), "0");
    struct Case {
        qint64 bps;
        QString value, unit;
    } cases[] = {
        {1'048'576, "1024", "kB/s"}, {1'049'600, "1.0", "MB/s"}, {0, "0", "kB/s"}, {1'740, "2", "kB/s"}, {-5, "0", "kB/s"},
    };
    // The switch to MB/s is strictly above 1024 kB/s: 1,048,576 B/s is exactly 1024 kB/s and stays
    // in kB. 1,049,600 (1025 × 1024) shows as "1.0 MB/s". 1,740 B/s is about 1.7 kB/s and shows as
    // "2", so the kB figure rounds where integerFigure truncates. A negative rate reads as "0".
    for (const Case& c : cases) {
        const auto [value, unit] = downloadFigure(c.bps);
        EXPECT_EQ(value, c.value) << c.bps;
        EXPECT_EQ(unit, c.unit) << c.bps;
    }
    // A card's large figure and unit are the formatter's decimal text split at its blank.
    struct Size {
        quint64 bytes;
        QString value, unit;
    } sizes[] = {{1'910'000'000ull, "1.91", "GB"}, {17'179'869'184ull, "17.18", "GB"}, {0, "Zero", "KB"},
                 {1, "1", "byte"}, {23'000'000'000ull, "23", "GB"}, {7'340'000ull, "7.3", "MB"}};
    // Sizes use decimal units: 16 GiB (17,179,869,184 bytes) reads as 17.18 GB, and trailing zeros
    // are dropped, so 23,000,000,000 gives "23" and 7,340,000 gives "7.3". Zero and one byte use
    // the formatter's words, "Zero KB" and "1 byte".
    for (const Size& c : sizes) {
        const auto [value, unit] = sizeFigure(c.bytes);
        EXPECT_EQ(value, c.value) << c.bytes;
        EXPECT_EQ(unit, c.unit) << c.bytes;
    }
}

TEST(VitalsCpuTab, LabelSeriesAndNoticeFollowTheRange) {
    SystemMetrics m;
    m.cpuUsagePercent = 99.6;
    m.cpuAverageTodayPercent = 12.99;
    m.loadAverage = "weird";
    m.cpuHistory = {1, 2};
    const QList<MetricDataPoint> none;
    const QList<MetricDataPoint> points{stored(40), stored(50)};

    // The 12.99 % daily average appears as "12%", truncated like the large figure. The load
    // average string passes through unchanged, even when it is not numeric.
    auto hero = cpuHero(m, HistoryTimeRange::live, points);
    EXPECT_EQ(hero.label, "Current CPU Usage");
    EXPECT_EQ(hero.largeValue, "99");
    EXPECT_EQ(hero.sub1Val, "12%");
    EXPECT_EQ(hero.sub2Val, "weird");
    EXPECT_EQ(hero.history, (QList<double>{1, 2})) << "live draws the ring even when points exist";

    // A stored range draws the rows' cpuPercent values (40 and 50), not the live ring.
    hero = cpuHero(m, HistoryTimeRange::hours24, points);
    EXPECT_EQ(hero.label, "CPU Usage (24h)");
    EXPECT_EQ(hero.history, (QList<double>{40, 50}));
    EXPECT_FALSE(hero.showsNotice);

    // A stored range with no rows falls back to the live ring. The notice appears only when both
    // are empty, and never on the live range.
    hero = cpuHero(m, HistoryTimeRange::days7, none);
    EXPECT_EQ(hero.history, (QList<double>{1, 2})) << "no stored points: the live ring";
    EXPECT_FALSE(hero.showsNotice);
    m.cpuHistory.clear();
    EXPECT_TRUE(cpuHero(m, HistoryTimeRange::days7, none).showsNotice);
    EXPECT_FALSE(cpuHero(m, HistoryTimeRange::live, none).showsNotice);

    const auto stats = cpuStats(m);
    ASSERT_EQ(stats.size(), 3);
    EXPECT_TRUE(stats[2].tags.isEmpty()) << "one kind of core: no performance/efficiency split";
}

TEST(VitalsMemoryTab, BadgeThresholdsLabelAndProportions) {
    struct Case {
        double pressure;
        QString badge;
    } cases[] = {{85, "Moderate memory use"}, {65, "Memory use is normal"}, {85.1, "High memory use"}, {65.01, "Moderate memory use"}};
    // Thresholds are strict: exactly 85 % is still moderate and exactly 65 % is still normal.
    // Anything just above either threshold moves up one step.
    for (const Case& c : cases) EXPECT_EQ(memoryBadge(c.pressure), c.badge) << c.pressure;

    SystemMetrics m;
    m.totalRamBytes = 17'179'869'184ull;
    m.usedRamBytes = 10'737'418'240ull;
    m.appRamBytes = m.totalRamBytes / 4;
    // 10 GiB used of 16 GiB shows as 10.74 of 17.18 decimal GB. The first stat's progress is app
    // memory over total, here a quarter.
    auto hero = memoryHero(m, HistoryTimeRange::live, {});
    EXPECT_EQ(hero.label, "Memory In Use of 17.18 GB");
    EXPECT_EQ(hero.largeValue, "10.74");
    EXPECT_EQ(hero.unit, "GB");
    EXPECT_DOUBLE_EQ(*memoryStats(m)[0].progress, 0.25);
    // The kernel's own names for what the figures are: its unswappable memory and zswap's pool.
    QStringList titles;
    for (const auto& stat : memoryStats(m)) titles << stat.title;
    EXPECT_EQ(titles, (QStringList{"Open Apps", "Kernel Memory", "Zswap"}));

    // A stored row's share is used / total × 100 with a zero total replaced by 1, so 3 bytes used
    // over a total of 0 plots as 300.
    MetricDataPoint p;
    p.ramUsedBytes = 3;
    p.ramTotalBytes = 0;
    hero = memoryHero(m, HistoryTimeRange::hours12, {p});
    EXPECT_EQ(hero.label, "RAM Usage (12h)");
    EXPECT_EQ(hero.history, (QList<double>{300})) << "a zero total divides by 1";

    // The same guard applies to the Open Apps bar: 5 bytes over a zero total gives a progress of
    // 5.0, which is not clamped to 1.
    m.totalRamBytes = 0;
    m.appRamBytes = 5;
    EXPECT_DOUBLE_EQ(*memoryStats(m)[0].progress, 5.0);
    EXPECT_EQ(memoryHero(m, HistoryTimeRange::live, {}).label, "Memory In Use of Zero KB");
}

TEST(VitalsNetworkTab, ChartTopIsTheLargerOf100AndThePeak) {
    SystemMetrics m;
    m.uploadSpeedBps = 1'048'576;
    m.networkBytesToday = 5'000'000;
    // Cases are an empty history, a peak of 40 and a peak of 250. The first two keep the floor of
    // 100; only 250 raises the top.
    for (const auto& [history, top] : QList<std::pair<QList<double>, double>>{{{}, 100}, {{10, 40}, 100}, {{10, 250}, 250}}) {
        m.networkHistory = history;
        EXPECT_EQ(networkHero(m, HistoryTimeRange::live, {}).maxVal, top);
    }
    // The upload stat shows 1,048,576 B/s as "1.0 MB/s", while downloadFigure keeps that same rate
    // at "1024 kB/s".
    EXPECT_EQ(networkStats(m)[0].mainVal, "1.0 MB/s");
    EXPECT_EQ(networkStats(m)[1].mainVal, networkHero(m, HistoryTimeRange::live, {}).sub1Val);
    EXPECT_EQ(networkHero(m, HistoryTimeRange::days7, {stored(0)}).history, (QList<double>{2})) << "kB/s";
    EXPECT_EQ(networkHero(m, HistoryTimeRange::days7, {}).label, "Network Download (7d)");
}

TEST(VitalsDiskTab, StoredAndLiveSeriesShareTheKilobyteUnit) {
    SystemMetrics m;
    m.diskHistory = {3000, 10};
    // With no mounted volume the label's total is "Zero KB". The live scale follows the ring's
    // peak of 3000.
    auto hero = diskHero(m, HistoryTimeRange::live, {});
    EXPECT_EQ(hero.label, "Free Storage of Zero KB");
    EXPECT_EQ(hero.maxVal, 3000);
    // A stored row's activity is read plus write over 1024: 3,145,728 + 1,048,576 = 4,194,304 B/s,
    // which is 4096 kB/s. The stored scale also follows the peak.
    hero = diskHero(m, HistoryTimeRange::days7, {stored(0, 3'145'728, 1'048'576)});
    EXPECT_EQ(hero.label, "Disk Activity (7d)");
    EXPECT_EQ(hero.history, (QList<double>{4096})) << "4 MiB/s is 4096 kB/s, the live ring's unit";
    EXPECT_EQ(hero.maxVal, 4096);
    // With no history at all the disk chart's scale falls back to 50.
    EXPECT_EQ(diskHero(SystemMetrics{}, HistoryTimeRange::live, {}).maxVal, 50);
}

TEST(VitalsDiskTab, DriveCountsAndVolumeRows) {
    struct Count {
        qsizetype n;
        QString text;
    } counts[] = {{0, "1 Drive"}, {1, "1 Drive"}, {2, "2 Drives"}, {5, "5 Drives"}};
    for (const Count& c : counts) EXPECT_EQ(driveCountText(c.n), c.text);

    struct Volume {
        qint64 total, free;
        int percent;
        bool red;
        double fill;
    } volumes[] = {
        {0, 0, 0, false, 4}, {100, 200, 0, false, 4}, {1000, 96, 91, true, 90.4}, {100, 10, 90, false, 90}, {100, 5, 95, true, 95},
    };
    // Used is total − free, clamped at 0, so free space above the total reads as 0 %. 904 of 1000
    // used is 90.4 %: the bar keeps 90.4 while the percentage shows 91, and red starts only above
    // 90 %, so exactly 90 is not red. Empty or zero-sized volumes still get a bar width of 4.
    for (const Volume& v : volumes) {
        MountedDiskVolumeInfo info;
        info.totalBytes = v.total;
        info.freeBytes = v.free;
        info.used = std::max<qint64>(0, v.total - v.free);  // no blocks reserved for root here
        EXPECT_EQ(volumePercent(info), v.percent) << v.total << "/" << v.free;
        EXPECT_EQ(volumeIsNearlyFull(info), v.red) << v.total << "/" << v.free;
        EXPECT_NEAR(volumeFillWidth(info), v.fill, 1e-9) << v.total << "/" << v.free;
    }

    SystemMetrics m;
    for (const char* name : {"Data", "Backup", "Stick"}) {
        MountedDiskVolumeInfo v;
        v.name = name;
        m.mountedVolumes.append(v);
    }
    EXPECT_EQ(diskStats(m)[2].tags, (QStringList{"Data", "Backup", "Stick"})) << "the card draws the first two";
}

TEST(VitalsGpuTab, NamesAndUnavailableTelemetry) {
    SystemMetrics m;
    m.chipModel = "Ryzen 7";
    // The chip model never stands in for the graphics name.
    EXPECT_EQ(gpuDisplayName(m), "None") << "the processor is not a graphics device";
    m.gpuName = "Radeon 780M";
    EXPECT_EQ(gpuDisplayName(m), "None") << "a name without a device is not shown";
    m.hasGraphicsDevice = true;
    EXPECT_EQ(gpuDisplayName(m), "Radeon 780M");
    m.gpuUsagePercent = 37.4;
    // Usage is set but gpuUsageAvailable is false. The hero shows "N/A" and the telemetry badge
    // instead of 37, and memory is also "N/A".
    auto hero = gpuHero(m, HistoryTimeRange::live, {});
    EXPECT_EQ(hero.largeValue, "N/A") << "no reading, no figure";
    EXPECT_EQ(hero.badge, "Telemetry unavailable");
    EXPECT_EQ(hero.sub1Val, "N/A");
    m.gpuUsageAvailable = true;
    m.gpuMemoryBytes = 8'000'000'000ull;
    // Once available, 37.4 % truncates to "37" and 8,000,000,000 bytes reads as decimal "8 GB". A
    // stored range keeps a fixed percent scale of 100 even with no rows.
    hero = gpuHero(m, HistoryTimeRange::live, {});
    EXPECT_EQ(hero.largeValue, "37");
    EXPECT_EQ(hero.sub1Val, "8 GB");
    EXPECT_EQ(gpuHero(m, HistoryTimeRange::hours12, {}).maxVal, 100);
}

// Stored rows of a machine without a graphics reading hold none: the chart draws no flat 0 % line,
// it shows its notice; rows that were measured are drawn, a measured 0 % included.
TEST(VitalsGpuTab, StoredRowsWithoutAReadingDrawNothing) {
    SystemMetrics m;
    // Twenty-one rows with ids but no gpuPercent set stand for stored samples that never had a
    // reading. The series is built only from rows whose value is present.
    QList<MetricDataPoint> rows(21);
    for (qsizetype i = 0; i < rows.size(); ++i) rows[i].id = i + 1;
    const auto none = gpuHero(m, HistoryTimeRange::hours12, rows);
    EXPECT_TRUE(none.history.isEmpty()) << none.history.size() << " points";
    EXPECT_TRUE(none.showsNotice);
    // A value of 0.0 is kept as a point, so a missing reading and a measured zero differ. Points
    // keep row order: rows 3 and 7 give {0, 42}.
    rows[3].gpuPercent = 0.0;
    rows[7].gpuPercent = 42.0;
    EXPECT_EQ(gpuHero(m, HistoryTimeRange::hours12, rows).history, (QList<double>{0.0, 42.0}));
}

// Samples of a machine on mains power (no battery), and of one whose battery gives no draw, go
// through the real history store: the Power tab's stored ranges show their notice, never a flat
// 0 W line; a battery's reading is drawn.
TEST(VitalsBatteryTab, StoredSamplesWithoutAPowerReadingDrawTheNotice) {
    SystemMetrics mains;
    mains.powerSource = "AC Power";
    SystemMetrics silentBattery;
    silentBattery.isMacBook = true;
    silentBattery.batteryPercent = 70;
    SystemMetrics drawing = silentBattery;
    drawing.batteryWattsDrawing = 8.5;
    const struct Case {
        const char* name;
        SystemMetrics machine;
        QList<double> drawn;
    } cases[] = {{"mains", mains, {}}, {"battery without a reading", silentBattery, {}}, {"battery drawing", drawing, {8.5}}};
    // Each case gets its own scratch store, so the fetch returns exactly the one sample that
    // recordSample wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchDir dir;
        MetricsHistoryService store(dir / "history.sqlite");
        recordSample(store, c.machine, topAppFigures({}));
        QList<MetricDataPoint> rows;
        bool fetched = false;
        // The fetch answers through its callback, not on return, so the loop below waits on the
        // flag before reading rows.
        store.fetchHistory(HistoryTimeRange::days7, 50, nullptr, [&](const QList<MetricDataPoint>& r) {
            rows = r;
            fetched = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fetched; }, 5000));
        ASSERT_EQ(rows.size(), 1) << "the sample is stored";
        const HeroCardContent hero = batteryHero(c.machine, HistoryTimeRange::days7, rows);
        EXPECT_EQ(hero.history, c.drawn);
        EXPECT_EQ(hero.showsNotice, c.drawn.isEmpty());
    }
}

TEST(VitalsBatteryTab, BatteryAndMainsLayouts) {
    SystemMetrics m;
    m.isMacBook = true;
    m.batteryPercent = 84;
    m.batteryCycleCount = 212;
    m.batteryWattsDrawing = 12.34;
    m.batteryTempCelsius = 31.6;
    m.batteryHealthPercent = 92;
    // A battery of 84 % shows as the large figure, and the cycle count fills the second
    // sub-figure.
    auto hero = batteryHero(m, HistoryTimeRange::live, {});
    EXPECT_EQ(hero.label, "Running on Battery");
    EXPECT_EQ(hero.largeValue, "84");
    EXPECT_EQ(hero.badge, "Battery Power");
    EXPECT_EQ(hero.sub2Val, "212 Cycles");
    auto stats = batteryStats(m);
    // Watts show one decimal (12.34 → "12.3 W"). Temperature rounds to whole degrees (31.6 →
    // "32°C"). Health 92 % gives a progress of 0.92.
    EXPECT_EQ(stats[0].mainVal, "12.3 W");
    EXPECT_EQ(stats[1].mainVal, "92%");
    EXPECT_DOUBLE_EQ(*stats[1].progress, 0.92);
    EXPECT_EQ(stats[2].mainVal, "32\u00B0C");
    m.isCharging = true;
    m.batteryCycleCount.reset();
    m.batteryWattsDrawing = 0;
    m.batteryTempCelsius = 0;
    m.batteryHealthPercent.reset();
    // When charging, the label and badge change. Without a cycle count the second sub-figure reads
    // "Healthy".
    hero = batteryHero(m, HistoryTimeRange::live, {});
    EXPECT_EQ(hero.label, "Battery Charging");
    EXPECT_EQ(hero.badge, "\u26A1 Charging");
    EXPECT_EQ(hero.sub2Val, "Healthy");
    // Zero watts, zero degrees and a missing health each read "N/A" rather than 0. The missing
    // health also gives an empty bar.
    stats = batteryStats(m);
    EXPECT_EQ(stats[0].mainVal, "N/A");
    EXPECT_EQ(stats[1].mainVal, "N/A");
    EXPECT_DOUBLE_EQ(*stats[1].progress, 0);
    EXPECT_EQ(stats[2].mainVal, "N/A");

    // Stored rows hold watts: they get a watt scale, never the percent one.
    hero = batteryHero(m, HistoryTimeRange::days7, {stored(0, 0, 0, 14), stored(0, 0, 0, 30)});
    // The scale follows the peak of 30 W, not the 100 used for percentages.
    EXPECT_EQ(hero.history, (QList<double>{14, 30}));
    EXPECT_EQ(hero.maxVal, 30);

    for (SystemMetrics mains : {SystemMetrics{}, [] {
             SystemMetrics p;
             p.isMacBook = true;  // a portable without a readable level
             return p;
         }()}) {
        // Both a machine with no battery and a portable whose level is unset get the mains layout.
        // That layout has a unitless large figure, a fixed scale of 50 and two stats instead of
        // three.
        mains.powerSource = "AC Power";
        mains.thermalState = "Nominal";
        hero = batteryHero(mains, HistoryTimeRange::live, {});
        EXPECT_EQ(hero.label, "Power Source: AC Power");
        EXPECT_EQ(hero.largeValue, "AC Power");
        EXPECT_EQ(hero.unit, "");
        EXPECT_EQ(hero.badge, "Power source");
        EXPECT_EQ(hero.sub2Val, "Nominal");
        EXPECT_EQ(hero.maxVal, 50);
        EXPECT_EQ(batteryStats(mains).size(), 2);
    }
    // Low means below 20: 20 is not low and 19 is.
    EXPECT_FALSE(accessoryChargeIsLow(20));
    EXPECT_TRUE(accessoryChargeIsLow(19));
    EXPECT_TRUE(accessoryChargeIsLow(0));
}

TEST(VitalsProjectsTab, CountsAndPortsNameOnlyRealServers) {
    // Server c shares a's process name but is counted as idle, so the process name alone does not
    // decide serverIsWorking.
    const DevProjectServerInfo a("web", "/w", 3000, 11, "Node", "", true);
    const DevProjectServerInfo b("api", "/a", 5173, 12, "python3", "", true);
    const DevProjectServerInfo c("docs", "/d", 8080, 4242, "Node", "", true);
    struct Case {
        QList<DevProjectServerInfo> servers;
        QString count, ports;
    } cases[] = {
        {{}, "No dev servers are running", "No development server holds a listening port."},
        // The working server (port 3000) is listed among the ports but not counted with the idle ones.
        {{a}, "No idle dev servers are running", "Listening on port :3000. Stopping idle servers reclaims memory."},
        {{b}, "1 idle dev server is running", "Listening on port :5173. Stopping idle servers reclaims memory."},
        {{a, b, c}, "2 idle dev servers are running", "Listening on ports :3000, :5173, :8080. Stopping idle servers reclaims memory."},
    };
    // The count line leaves out the servers serverIsWorking accepts. The ports line lists every
    // server in the given order, switching to "ports" and a ", :" separator for more than one.
    for (const Case& k : cases) {
        EXPECT_EQ(serverCountLine(k.servers), k.count) << k.servers.size();
        EXPECT_EQ(serverPortsLine(k.servers), k.ports);
    }
    EXPECT_TRUE(serverIsWorking(a));
    EXPECT_FALSE(serverIsWorking(b));
    // The process name is lowercased and joined to the pid with a middle dot.
    EXPECT_EQ(serverProcessLine(c), "node \u00B7 PID 4242");
}

TEST(VitalsInsightsTab, CountsByKindAndTheFlatSeries) {
    auto a = [](AnomalyType t, qint32 pid) {
        return SystemAnomaly("X", std::nullopt, pid, t, "t", "d", AnomalySeverity::warning, "m");
    };
    // The first argument is shown only as the "37 Active" sub-figure. An empty assessment is green
    // with zero issues, a plural unit, a flat series of 20 zeros and a scale of 5.
    auto hero = insightsHero(37, {});
    EXPECT_EQ(hero.tint, "34C759");
    EXPECT_EQ(hero.unit, "Issues");
    EXPECT_EQ(hero.badge, "\u2713 All Systems Healthy");
    EXPECT_EQ(hero.sub1Val, "37 Active");
    EXPECT_EQ(hero.history, QList<double>(20, 0));
    EXPECT_EQ(hero.maxVal, 5);
    EXPECT_EQ(insightsStats({}, {})[3].mainVal, "Normal");

    // One issue turns the hero orange with a singular unit. The scale stays 5 for one issue and
    // becomes 6 for four.
    hero = insightsHero(3, {{"1 process anomaly"}, 1});
    EXPECT_EQ(hero.tint, "FF9500");
    EXPECT_EQ(hero.unit, "Issue");
    EXPECT_EQ(hero.maxVal, 5);
    const QList<SystemAnomaly> four{a(AnomalyType::memoryLeak, 1), a(AnomalyType::highCpu, 2),
                                    a(AnomalyType::diskThrash, 3), a(AnomalyType::batteryDrain, 4)};
    EXPECT_EQ(insightsHero(3, {{"4 process anomalies"}, 4}).maxVal, 6);
    // Four anomalies, one of each type, fill the kind counts. The status card reads "Review"
    // because the assessment holds issues.
    const auto stats = insightsStats(four, {{"4 process anomalies"}, 4});
    EXPECT_EQ(stats[0].mainVal, "1");
    EXPECT_EQ(stats[1].mainVal, "1");
    EXPECT_EQ(stats[2].mainVal, "N/A");
    EXPECT_EQ(stats[3].mainVal, "Review");
}

// One health rule for every status: the hero's count, tint and badge and the "System Status" card
// all read the one assessment (the companion's hero and the header's badge read the same), never
// the anomalies alone. At 99.8 % CPU with no anomaly the badge once named the load while the card
// beside it said "Normal"; with an anomaly the badge was green on an orange hero.
TEST(VitalsInsightsTab, EveryStatusReadsTheOneHealthRule) {
    const SystemAnomaly leak("X", std::nullopt, 1, AnomalyType::memoryLeak, "t", "d", AnomalySeverity::warning, "m");
    SystemMetrics calm;
    SystemMetrics busy;
    busy.cpuUsagePercent = 99.8;
    struct Case {
        const char* what;
        SystemMetrics metrics;
        QList<SystemAnomaly> anomalies;
        QString badge;
        QString count;
    } cases[] = {
        {"calm", calm, {}, "\u2713 All Systems Healthy", "0"},
        {"busy processors, no anomaly", busy, {}, "\u26A0 CPU load 99.8%", "1"},
        {"an anomaly", calm, {leak}, "\u26A0 1 process anomaly", "1"},
        {"busy and two anomalies", busy, {leak, leak}, "\u26A0 CPU load 99.8% \u00B7 2 process anomalies", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The assessment counts 99.8 % CPU as an issue with its own reason, and each anomaly as
        // another. With both present, the badge joins the reasons with a middle dot, giving a
        // count of 3.
        const auto health = system_health::assess(c.metrics, c.anomalies, 0);
        const bool healthy = c.count == "0";
        // The 3 passed here reaches only the Active sub-figure; the count, tint and badge come
        // from the assessment alone.
        const auto hero = insightsHero(3, health);
        EXPECT_EQ(hero.badge, c.badge);
        EXPECT_EQ(hero.largeValue, c.count);
        EXPECT_EQ(hero.tint, healthy ? "34C759" : "FF9500");
        EXPECT_EQ(hero.badgeTint, hero.tint) << "a warning is never drawn in green";
        EXPECT_EQ(insightsStats(c.anomalies, health)[3].mainVal, healthy ? "Normal" : "Review");
    }
}

TEST(VitalsOverview, SixCardsInOrderWithTheirFigures) {
    SystemMetrics m;
    m.cpuUsagePercent = 37.9;
    m.gpuUsagePercent = 37.6;
    m.gpuUsageAvailable = true;
    m.usedRamBytes = quint64(9.3 * 1073741824.0);
    m.totalRamBytes = 16ull * 1073741824ull;
    m.downloadSpeedBps = 1'049'600;
    // The Power card keeps the sixth place and reads "AC" with its bolt symbol when nothing
    // reports a battery.
    const auto cards = overviewCards(m);
    ASSERT_EQ(cards.size(), 6);
    QList<SubsystemTab> tabs;
    for (const auto& c : cards) tabs.append(c.tab);
    EXPECT_EQ(tabs, (QList<SubsystemTab>{SubsystemTab::cpu, SubsystemTab::memory, SubsystemTab::gpu, SubsystemTab::disk,
                                         SubsystemTab::network, SubsystemTab::battery}));
    // CPU 37.9 truncates to "37", while GPU 37.6 rounds to "38". 9.3 GiB is about 9.99 decimal GB
    // of 17.18. 1,049,600 B/s gives "1.0 MB/s", as downloadFigure does.
    EXPECT_EQ(cards[0].figure, "37");
    EXPECT_EQ(cards[1].figure, "9.99");
    EXPECT_EQ(cards[1].unit, "GB of 17.18 GB");
    EXPECT_EQ(cards[2].figure, "38");
    EXPECT_EQ(cards[4].figure, "1.0");
    EXPECT_EQ(cards[4].unit, "MB/s");
    EXPECT_EQ(cards[5].title, "Power");
    EXPECT_EQ(cards[5].figure, "AC");
    EXPECT_EQ(cards[5].symbol, "bolt.fill");
    m.gpuUsageAvailable = false;
    EXPECT_EQ(overviewCards(m)[2].figure, "N/A") << "no utilisation reading is never shown as 0 %";
}

// A steady 9 % of memory in use draws low bars, not a full strip: shares are drawn against
// 100 %, rates against their own peak.
TEST(VitalsOverview, ShareCardsDrawTheirBarsAgainstTheWhole) {
    SystemMetrics m;
    m.usedRamBytes = 2'220'000'000;
    m.totalRamBytes = 25'270'000'000;
    // 2.22 GB of 25.27 GB is about 8.8 %. Against a full scale of 100 a 22-high bar gets about
    // 1.9, below the 3.3 limit checked; CPU at 3 % gets about 0.7.
    const double share = double(m.usedRamBytes) / double(m.totalRamBytes) * 100.0;
    m.ramHistory = {share, share, share};
    m.cpuHistory = {3, 3};
    m.networkHistory = {40, 80};
    const auto cards = overviewCards(m);
    constexpr double kHeight = 22;
    for (const int memoryOrCpu : {0, 1}) {
        const auto bars = chart_geometry::sparklineBars(cards[memoryOrCpu].history, 100, kHeight, cards[memoryOrCpu].fullScale);
        ASSERT_FALSE(bars.isEmpty());
        for (const auto& bar : bars) EXPECT_LT(bar.rect.height(), kHeight * 0.15) << cards[memoryOrCpu].title.toStdString();
    }
    // Network {40, 80} is scaled to its own peak, so 80 fills 22 and 40 gets 11.
    const auto network = chart_geometry::sparklineBars(cards[4].history, 100, kHeight, cards[4].fullScale);
    EXPECT_DOUBLE_EQ(network[1].rect.height(), kHeight) << "a rate fills the strip at its own peak";
    EXPECT_DOUBLE_EQ(network[0].rect.height(), kHeight / 2);
}

}  // namespace

// The range picker's tooltip says what the history does: a sample every gap the store keeps, from
// the program's start whatever is on screen (VitalsViewModel.HistoryGrowsWithNoVitalsScreenShown
// holds the program to it), kept as long as the store keeps rows.
TEST(VitalsFigures, TheHistoryTooltipSaysWhenSamplesAreRecordedAndHowLongTheyAreKept) {
    // The tooltip's two figures are these constants: a 30-second gap, and 30 × 86400 seconds kept,
    // which it states as 30 days.
    EXPECT_EQ(MetricsHistoryService::kMinimumGapSeconds, 30);
    EXPECT_EQ(MetricsHistoryService::kRetentionSeconds, 30 * 86400);
    EXPECT_EQ(historyRangeTooltip(), "A sample is recorded every 30 seconds while Harborstead runs, whatever is on "
                                     "screen, and kept for 30 days");
}
