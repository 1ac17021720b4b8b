// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "monitoring/processes/AnomalyDetectionService.h"
#include "style/Formatters.h"
#include "support/AppRecords.h"

namespace {

// Because it is qint64, products such as 1500 * MiB are computed in 64 bits.
constexpr qint64 MiB = 1024 * 1024;

// Builds one application record whose bundle id is "bundle." followed by the name, which the
// bundleId checks rely on.
AggregatedAppProcessInfo app(qint32 pid, const QString& name, qint64 memory, double cpu = 0, double watts = 0) {
    AggregatedAppProcessInfo a = testenv::runningApp(pid, name, memory, cpu);
    a.bundleId = QString("bundle.") + name;
    a.powerWatts = watts;
    return a;
}

// Feeds one application's series through a fresh detector; the alerts of the last call.
QList<SystemAnomaly> feed(AnomalyDetectionService& detector, const QString& name, const QList<qint64>& memory,
                          const QList<double>& cpu, double watts = 0) {
    QList<SystemAnomaly> last;
    // Runs as many samples as the longer series. A shorter memory series repeats its last value,
    // and a shorter CPU series pads with 0. For example, memory {100} with five CPU values gives
    // five samples of 100 bytes each.
    const qsizetype n = std::max(memory.size(), cpu.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The pid is always 812, so every alert id begins "812_". Each call adds one sample to
        // that process's window in the detector.
        last = detector.analyzeProcesses({app(812, name, memory.value(i, memory.isEmpty() ? 0 : memory.last()),
                                              cpu.value(i, 0), watts)},
                                         SystemMetrics{});
    }
    return last;
}

// As the table shows, at least six samples are needed. Growth from first to last above 350 MiB
// (367001600 bytes) gives a warning, and above 1 GiB gives critical. A fall of more than 5 %
// between samples stops the alert; a fall of exactly 5 %, as in 1000 to 950 MiB, does not.
TEST(AnomalyDetection, MemoryGrowthRule) {
    struct Case {
        const char* what;
        QList<qint64> memory;
        bool fires;
        AnomalySeverity severity;
    };
    // Grows from 1000 to 1500 MiB, which is 500 MiB or 524288000 bytes, the amount checked in the
    // texts below.
    const QList<qint64> steady = {1000 * MiB, 1100 * MiB, 1200 * MiB, 1300 * MiB, 1400 * MiB, 1500 * MiB};
    const Case cases[] = {
        {"500 MiB of steady growth", steady, true, AnomalySeverity::warning},
        {"a fall of more than 5 %", {1000 * MiB, 1100 * MiB, 1200 * MiB, 1300 * MiB, 1200 * MiB, 1500 * MiB}, false, {}},
        {"a fall of exactly 5 %", {1000 * MiB, 1000 * MiB, 950 * MiB, 1100 * MiB, 1200 * MiB, 1500 * MiB}, true,
         AnomalySeverity::warning},
        {"exactly 350 MiB", {0, 0, 0, 0, 0, 367001600}, false, {}},
        {"one byte more", {0, 0, 0, 0, 0, 367001601}, true, AnomalySeverity::warning},
        {"exactly 1 GiB is a warning", {0, 0, 0, 0, 0, 1073741824}, true, AnomalySeverity::warning},
        {"more than 1 GiB is critical", {0, 0, 0, 0, 0, 1073741825}, true, AnomalySeverity::critical},
        {"five samples are too few", {1000 * MiB, 1100 * MiB, 1200 * MiB, 1300 * MiB, 1900 * MiB}, false, {}},
        {"shrinking memory", {2000 * MiB, 1990 * MiB, 1980 * MiB, 1970 * MiB, 1960 * MiB, 1950 * MiB}, false, {}},
    };
    for (const Case& c : cases) {
        // A fresh detector for each case, so no window carries over from the case before.
        AnomalyDetectionService detector;
        const auto alerts = feed(detector, "Browser", c.memory, {});
        ASSERT_EQ(alerts.size(), c.fires ? 1 : 0) << c.what;
        if (!c.fires) continue;
        EXPECT_EQ(alerts[0].type, AnomalyType::memoryLeak) << c.what;
        EXPECT_EQ(alerts[0].severity, c.severity) << c.what;
    }

    // The id joins the pid and the type's raw value, here 812 and "Memory Leak", as the RawValues
    // test confirms.
    AnomalyDetectionService detector;
    const auto alerts = feed(detector, "Browser", steady, {});
    ASSERT_EQ(alerts.size(), 1);
    // Formatting through the same Formatters call keeps the expected text tied to whatever unit
    // and rounding it chooses.
    const QString amount = Formatters::formatBytes(524288000);
    EXPECT_EQ(alerts[0].id, "812_Memory Leak");
    EXPECT_EQ(alerts[0].title, "Browser is growing in RAM");
    EXPECT_EQ(alerts[0].description, "Memory footprint expanded by " + amount + " in the background.");
    EXPECT_EQ(alerts[0].metricValue, "+" + amount);
    EXPECT_EQ(alerts[0].appName, "Browser");
    EXPECT_EQ(alerts[0].bundleId, "bundle.Browser");
    EXPECT_EQ(alerts[0].pid, 812);
    EXPECT_TRUE(alerts[0].detectedAt.isValid());
}

// Four samples at or above 25 % fire the alert, and above 50 % is critical. The reported figure is
// the mean of the whole window: {10, 30, 30, 30, 30} gives 130 / 5 = 26.0 %. This program's own
// name is exempt whatever its case.
TEST(AnomalyDetection, ProcessorRule) {
    struct Case {
        const char* what;
        QString name;
        QList<double> cpu;
        bool fires;
        AnomalySeverity severity;
        const char* metric;
    };
    const Case cases[] = {
        {"four busy samples", "Build", {10, 30, 30, 30, 30}, true, AnomalySeverity::warning, "26.0% CPU"},
        {"heavy load is critical", "Build", {80, 80, 80, 80}, true, AnomalySeverity::critical, "80.0% CPU"},
        {"exactly 50 is a warning", "Build", {50, 50, 50, 50}, true, AnomalySeverity::warning, "50.0% CPU"},
        {"only three busy samples", "Build", {30, 30, 30, 20}, false, {}, ""},
        {"25 counts as busy", "Build", {25, 25, 25, 25}, true, AnomalySeverity::warning, "25.0% CPU"},
        {"three samples are too few", "Build", {90, 90, 90}, false, {}, ""},
        {"this program is exempt", "Harborstead", {90, 90, 90, 90}, false, {}, ""},
        {"whatever its case", "HARBORSTEAD", {90, 90, 90, 90}, false, {}, ""},
    };
    for (const Case& c : cases) {
        AnomalyDetectionService detector;
        // Memory is held flat at 100 bytes so the growth rule stays quiet and only the CPU series
        // varies.
        const auto alerts = feed(detector, c.name, {100}, c.cpu);
        ASSERT_EQ(alerts.size(), c.fires ? 1 : 0) << c.what;
        if (!c.fires) continue;
        EXPECT_EQ(alerts[0].type, AnomalyType::highCpu) << c.what;
        EXPECT_EQ(alerts[0].severity, c.severity) << c.what;
        EXPECT_EQ(alerts[0].metricValue, c.metric) << c.what;
    }
    AnomalyDetectionService detector;
    const auto alerts = feed(detector, "Build", {100}, {10, 30, 30, 30, 30});
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].id, "812_Runaway CPU");
    EXPECT_EQ(alerts[0].title, "Build has high sustained CPU");
    EXPECT_EQ(alerts[0].description,
              "Sustained high load at 26.0% total CPU capacity. Quitting can cool your computer and reduce fan noise.");
}

// One sample is enough for the power rule. 12.5 W fires and 12.0 W does not, always at notice
// severity. The lowercase program name and WindowServer are exempt.
TEST(AnomalyDetection, PowerRule) {
    struct Case {
        QString name;
        double watts;
        bool fires;
    };
    const Case cases[] = {{"Game", 12.0, false}, {"Game", 12.5, true}, {"harborstead", 30, false},
                          {"WindowServer", 30, false}, {"Game", 0, false}};
    for (const Case& c : cases) {
        AnomalyDetectionService detector;
        const auto alerts = detector.analyzeProcesses({app(7, c.name, 100, 0, c.watts)}, SystemMetrics{});
        ASSERT_EQ(alerts.size(), c.fires ? 1 : 0) << c.name.toStdString() << " " << c.watts;
        if (!c.fires) continue;
        EXPECT_EQ(alerts[0].id, "7_High Power Draw");
        EXPECT_EQ(alerts[0].type, AnomalyType::batteryDrain);
        EXPECT_EQ(alerts[0].severity, AnomalySeverity::notice);
        EXPECT_EQ(alerts[0].title, "Game is drawing high power");
        EXPECT_EQ(alerts[0].description, "Consuming ~12.5 W of power, which accelerates battery drain.");
        EXPECT_EQ(alerts[0].metricValue, "12.5 W");
    }
}

TEST(AnomalyDetection, DismissalsWindowsAndOrder) {
    AnomalyDetectionService detector;
    // The program's own entry can still raise the memory alert; its processor load cannot.
    const auto own = feed(detector, "Harborstead", {0, 0, 0, 0, 0, 400 * MiB}, {90, 90, 90, 90, 90, 90});
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].type, AnomalyType::memoryLeak);

    AnomalyDetectionService second;
    const QList<qint64> memory = {0, 0, 0, 0, 0, 400 * MiB};
    const QList<double> cpu = {90, 90, 90, 90, 90, 90};
    // At 20 W, with memory growth of 400 MiB and 90 % CPU, all three rules fire in one call.
    auto alerts = feed(second, "Tool", memory, cpu, 20);
    ASSERT_EQ(alerts.size(), 3);
    EXPECT_EQ(alerts[0].type, AnomalyType::memoryLeak);  // rules in their fixed order
    EXPECT_EQ(alerts[1].type, AnomalyType::highCpu);
    EXPECT_EQ(alerts[2].type, AnomalyType::batteryDrain);

    // A persisting condition is reported again with the same identity until dismissed.
    second.dismissAnomaly("812_Runaway CPU");
    alerts = second.analyzeProcesses({app(812, "Tool", 400 * MiB, 90, 20)}, SystemMetrics{});
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0].id, "812_Memory Leak");
    EXPECT_EQ(alerts[1].id, "812_High Power Draw");

    // A process missing from one list starts again with an empty window.
    EXPECT_TRUE(second.analyzeProcesses({}, SystemMetrics{}).isEmpty());
    // After the reset there is a single sample, too few for the memory and CPU rules, and at 0 W
    // the power rule stays quiet.
    alerts = second.analyzeProcesses({app(812, "Tool", 400 * MiB, 90, 0)}, SystemMetrics{});
    EXPECT_TRUE(alerts.isEmpty());

    // The window keeps 15 samples: early growth slides out of it.
    AnomalyDetectionService third;
    // At the sixth sample the window spans 0 to 400 MiB and would fire, but feed returns only the
    // last call. By the nineteenth sample the fifteen kept samples are all 400 MiB, so there is no
    // growth.
    QList<qint64> series = {0, 100 * MiB, 200 * MiB, 400 * MiB};
    for (int i = 0; i < 15; ++i) series.append(400 * MiB);
    EXPECT_TRUE(feed(third, "Slide", series, {}).isEmpty());
    // A twentieth equal sample still shows no growth inside the window.
    EXPECT_EQ(feed(third, "Slide", {400 * MiB}, {}).size(), 0);
}

// These raw values form the second half of every alert id checked above.
TEST(AnomalyDetection, RawValues) {
    EXPECT_EQ(rawValue(AnomalyType::memoryLeak), "Memory Leak");
    EXPECT_EQ(rawValue(AnomalyType::highCpu), "Runaway CPU");
    EXPECT_EQ(rawValue(AnomalyType::diskThrash), "Heavy Disk Writes");
    EXPECT_EQ(rawValue(AnomalyType::batteryDrain), "High Power Draw");
    EXPECT_EQ(rawValue(AnomalySeverity::critical), "critical");
}

}  // namespace
