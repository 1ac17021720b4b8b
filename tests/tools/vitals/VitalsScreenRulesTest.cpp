// SPDX-License-Identifier: GPL-3.0-or-later
// The vitals screen's frame rules, the process list's figures, the chart geometry and the tabs.

#include <gtest/gtest.h>

#include "support/AppRecords.h"
#include "tools/vitals/ChartGeometry.h"
#include "tools/vitals/SubsystemTab.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "support/SentenceNames.h"

using namespace vitals_rules;

namespace {

// Nine tabs in a fixed order. rawValue and fromRawValue must round-trip for each, and matching is
// case-sensitive, so "cpu" finds nothing.
TEST(SubsystemTabs, OrderTitlesIconsAndAccents) {
    const auto all = subsystem_tabs::allCases();
    ASSERT_EQ(all.size(), 9);
    QStringList titles;
    for (SubsystemTab t : all) {
        titles.append(subsystem_tabs::rawValue(t));
        EXPECT_EQ(subsystem_tabs::fromRawValue(subsystem_tabs::rawValue(t)), t);
    }
    EXPECT_EQ(titles, (QStringList{"Overview", "CPU", "Memory", "Disk", "Network", "GPU", "Battery", "Projects", "Worth a Look"}));
    EXPECT_EQ(subsystem_tabs::fromRawValue("cpu"), std::nullopt);
    // The disk and insights tabs use the same accent colour.
    EXPECT_EQ(subsystem_tabs::accentColor(SubsystemTab::disk), subsystem_tabs::accentColor(SubsystemTab::insights));
    EXPECT_EQ(subsystem_tabs::iconName(SubsystemTab::insights), "bolt.shield.fill");
}

// Only chip, cores, thermal state and uptime are set. The subtitle joins chip, cores, temperature
// and uptime with middle dots, and the thermal state "Nominal" does not appear in it.
TEST(VitalsHeader, SubtitleStatusPillAndBadge) {
    SystemMetrics m;
    m.chipModel = "Ryzen 9";
    m.coreCount = 16;
    m.performanceCores = 16;
    m.thermalState = "Nominal";
    m.uptimeString = "3h 2m";
    EXPECT_EQ(headerSubtitle(m), "Ryzen 9 \u00B7 16 Cores \u00B7 Temperature: Unknown \u00B7 Uptime: 3h 2m")
        << "one kind of core and no sensor: no P/E split, no invented temperature";
    // The live range gives a green "LIVE" pill; a history range gives a blue pill with its short
    // label, such as "7d".
    EXPECT_EQ(statusPill(HistoryTimeRange::live).label, "LIVE");
    EXPECT_EQ(statusPill(HistoryTimeRange::live).colorHex, "34C759");
    EXPECT_EQ(statusPill(HistoryTimeRange::days7).label, "7d");
    EXPECT_EQ(statusPill(HistoryTimeRange::days7).colorHex, "007AFF");
    EXPECT_EQ(alertBadgeText(2), "2 Worth a Look");
}

// Each case is a tab, the selected tab, the anomaly count and whether a battery exists, against
// the expected title, icon, fill, text colour and fill opacity.
TEST(VitalsPills, TitlesAndColoursOfSelectedAlertingAndPlainPills) {
    struct Case {
        SubsystemTab tab, selected;
        qsizetype anomalies;
        bool battery;
        QString title, icon, fill, text;
        double opacity;
    } cases[] = {
        {SubsystemTab::insights, SubsystemTab::overview, 0, true, "Worth a Look", "bolt.shield.fill", "", "", 1},
        {SubsystemTab::insights, SubsystemTab::overview, 2, true, "Worth a Look (2)", "bolt.shield.fill", "FF9500", "FF9500", 0.15},
        {SubsystemTab::insights, SubsystemTab::insights, 2, true, "Worth a Look (2)", "bolt.shield.fill", "FF9500", "FFFFFF", 1},
        {SubsystemTab::battery, SubsystemTab::overview, 0, false, "Power", "bolt.fill", "", "", 1},
        {SubsystemTab::battery, SubsystemTab::overview, 0, true, "Battery", "battery.100percent", "", "", 1},
        {SubsystemTab::cpu, SubsystemTab::cpu, 3, true, "CPU", "cpu", "38BDF8", "FFFFFF", 1},
    };
    // An unselected insights pill with anomalies gets an orange tint at 0.15 opacity with orange
    // text. Once selected it is solid orange with white text. Without anomalies it has no colours.
    // The battery tab is titled Power when there is no battery. A selected CPU pill uses its own
    // accent and ignores the anomaly count of 3.
    for (const Case& c : cases) {
        const PillLook look = pillLook(c.tab, c.selected, c.anomalies, c.battery);
        EXPECT_EQ(look.title, c.title);
        EXPECT_EQ(look.icon, c.icon) << c.title.toStdString();
        EXPECT_EQ(look.fillHex, c.fill) << c.title.toStdString();
        EXPECT_EQ(look.textHex, c.text) << c.title.toStdString();
        EXPECT_DOUBLE_EQ(look.fillOpacity, c.opacity) << c.title.toStdString();
    }
}

// Gives every application id 0; only name, memory, CPU and child count matter to the figures
// checked here.
AggregatedAppProcessInfo app(const QString& name, qint64 memory, double cpu, int children = 0) {
    return testenv::runningApp(0, name, memory, cpu, children);
}

TEST(VitalsProcessList, CountsScalesFillsAndTheTopAppFilter) {
    struct Count {
        int n;
        QString text;
    } counts[] = {{0, "1 process"}, {1, "1 process"}, {2, "2 processes"}, {3, "3 processes"}};
    // Zero is still written "1 process"; plural only from 2.
    for (const Count& c : counts) EXPECT_EQ(processCountText(c.n), c.text);

    // An empty list gives scales of 1 byte and 100 percent, so fractions never divide by zero.
    EXPECT_EQ(listScales({}).maxRAM, 1);
    EXPECT_EQ(listScales({}).maxCPU, 100);
    const QList<AggregatedAppProcessInfo> apps{app("A", 1000, 0.2), app("B", 500, 30), app("C", 0, 0.5)};
    const Scales s = listScales(apps);
    EXPECT_EQ(s.maxRAM, 1000);
    EXPECT_EQ(s.maxCPU, 30);
    // B's 500 bytes against the 1000 maximum is 0.5; its 30% CPU against the 30 maximum is 1.0.
    EXPECT_DOUBLE_EQ(metricFraction(apps[1], false, s), 0.5);
    EXPECT_DOUBLE_EQ(metricFraction(apps[1], true, s), 1.0);
    // A fraction of 0.5 fills 60, and 0 still fills 4, so an empty bar stays visible.
    EXPECT_DOUBLE_EQ(metricFillWidth(0.5), 60);
    EXPECT_DOUBLE_EQ(metricFillWidth(0), 4);
    EXPECT_EQ(metricText(apps[1], true), "30.0%");
    EXPECT_EQ(percentText(12.34), "12.3%");
    EXPECT_TRUE(showsCpu("CPU %"));
    EXPECT_FALSE(showsCpu("RESOURCE USAGE"));
    // A list whose busiest app uses 0.2% still gets a CPU scale of at least 1.
    EXPECT_FALSE(listScales({app("idle", 5, 0.2)}).maxCPU < 1) << "the CPU scale is never below 1";

    // The filter compares names exactly: case and trailing spaces count, and no app matches
    // nothing.
    EXPECT_TRUE(topAppSelected(apps[0], "A"));
    EXPECT_FALSE(topAppSelected(apps[0], "a"));
    EXPECT_FALSE(topAppSelected(apps[0], "A "));
    EXPECT_FALSE(topAppSelected(std::nullopt, ""));
}

// The list is in its column's order, and while the pointer rests on it the rows keep their
// applications: one that has ended stays in its row, shown ended; those new come after, in the
// column's order.
TEST(VitalsProcessList, RowsFollowTheirColumnAndStayStillUnderThePointer) {
    // Mid and Tie share 2000 bytes and 3.0%, so their order shows how ties are broken: 3 stays
    // before 4 in both sorts.
    QList<AggregatedAppProcessInfo> apps{testenv::runningApp(1, "Idle", 4000, 0.2), testenv::runningApp(2, "Busy", 100, 9.8),
                                         testenv::runningApp(3, "Mid", 2000, 3.0), testenv::runningApp(4, "Tie", 2000, 3.0)};
    auto ids = [](const QList<AggregatedAppProcessInfo>& list) {
        QList<qint32> out;
        for (const auto& a : list) out << a.id;
        return out;
    };
    QList<AggregatedAppProcessInfo> byCpu = apps;
    sortForColumn(byCpu, true);
    EXPECT_EQ(ids(byCpu), (QList<qint32>{2, 3, 4, 1}));
    QList<AggregatedAppProcessInfo> byMemory = apps;
    sortForColumn(byMemory, false);
    EXPECT_EQ(ids(byMemory), (QList<qint32>{1, 3, 4, 2}));

    // Rows shown before carry made-up figures of 5000 bytes and 50%, so the test can tell kept
    // figures from refreshed ones.
    const auto shown = [&](const QList<qint32>& order) {
        QList<AggregatedAppProcessInfo> rows;
        for (qint32 id : order) rows << testenv::runningApp(id, "App " + QString::number(id), 5000, 50);
        return rows;
    };
    struct Case {
        QList<qint32> shownBefore;
        QList<qint32> rows;
        QSet<qint32> ended;
    } cases[] = {
        {{}, {2, 3, 4, 1}, {}},                 // nothing shown yet: the column's order
        {{1, 3, 4, 2}, {1, 3, 4, 2}, {}},       // every row keeps its application
        {{9, 1, 2}, {9, 1, 2, 3, 4}, {9}},      // one ended keeps its row, two new after the rest
    };
    // In the last case, id 9 is gone from byCpu yet keeps its first place with zeroed figures and
    // is marked ended. Ids 3 and 4 are new and follow 9, 1 and 2 in CPU order.
    for (const Case& c : cases) {
        const KeptRows kept = keptInPlace(byCpu, shown(c.shownBefore));
        EXPECT_EQ(ids(kept.rows), c.rows);
        EXPECT_EQ(kept.endedApps, c.ended);
        for (const AggregatedAppProcessInfo& row : kept.rows)
            if (c.ended.contains(row.id)) {
                EXPECT_EQ(row.name, "App " + QString::number(row.id)) << "the ended row keeps its name";
                EXPECT_EQ(row.totalMemoryBytes, 0);
                EXPECT_EQ(row.totalCpuPercent, 0);
            } else if (c.shownBefore.contains(row.id)) {
                // Ids 1 to 4 sit at index id − 1 in apps, so this finds each row's fresh figure.
                EXPECT_EQ(row.totalMemoryBytes, apps[row.id - 1].totalMemoryBytes) << "the new figures";
            }
    }
}

// An expanded row under the pointer keeps its lines: a process that ended stays shown ended, a new
// one waits, so the rows below it stay where they are.
TEST(VitalsProcessList, AnExpandedRowKeepsItsLinesUnderThePointer) {
    const auto child = [](qint32 id) {
        ChildProcessInfo c;
        c.id = id;
        c.name = "helper " + QString::number(id);
        c.memoryBytes = 1000;
        c.cpuPercent = 1;
        return c;
    };
    AggregatedAppProcessInfo before = testenv::runningApp(1, "Browser", 9000, 5);
    before.childProcesses = {child(11), child(12), child(13)};
    AggregatedAppProcessInfo now = before;
    // Same parent, different lines: 12 has ended, 14 is new, and the order has changed.
    now.childProcesses = {child(13), child(14), child(11)};  // 12 ended, 14 new
    struct Case {
        QSet<qint32> expanded;
        QList<qint32> lines;
        QSet<qint32> ended;
    } cases[] = {{{1}, {11, 12, 13}, {12}}, {{}, {13, 14, 11}, {}}};
    // With row 1 expanded, its lines keep the old order 11, 12, 13, 12 is marked ended, and 14 is
    // withheld. Collapsed, the new lines show in their new order and nothing is marked ended.
    for (const Case& c : cases) {
        const KeptRows kept = keptInPlace({now}, {before}, c.expanded);
        ASSERT_EQ(kept.rows.size(), 1);
        QList<qint32> lines;
        for (const ChildProcessInfo& line : kept.rows[0].childProcesses) lines << line.id;
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(kept.endedProcesses, c.ended);
    }
}

TEST(VitalsProcessList, AListCutToItsTopRowsSaysSo) {
    EXPECT_EQ(listHeading(0), "Application");
    // A list of exactly the row limit is not cut, so the heading stays plain.
    EXPECT_EQ(listHeading(kMaxRows), "Application");
    EXPECT_EQ(listHeading(40), "Top 14 of 40 Applications");
}

TEST(VitalsBenchmark, ButtonTextsAndAFailureIsNeverShownAsASpeed) {
    BenchmarkResult ok;
    ok.succeeded = true;
    // Speeds are shown rounded to whole MB/s: 2950.6 becomes 2951 and 1200.2 becomes 1200.
    ok.readSpeedMBs = 2950.6;
    ok.writeSpeedMBs = 1200.2;
    BenchmarkResult failed;  // could not create its scratch file
    // The arguments are: whether a run is in progress, its progress text, and the last result.
    // Progress text, when present, replaces the "Benchmarking" text.
    EXPECT_EQ(benchmarkButtonText(false, "", std::nullopt), "Run Real Disk Benchmark");
    EXPECT_EQ(benchmarkButtonText(false, "", ok), "Retest Speed");
    EXPECT_EQ(benchmarkButtonText(true, "", ok), "Benchmarking Disk\u2026");
    EXPECT_EQ(benchmarkButtonText(true, "Write: 812 MB/s", ok), "Write: 812 MB/s");
    ASSERT_TRUE(benchmarkSpeeds(ok).has_value());
    EXPECT_EQ(benchmarkSpeeds(ok)->first, "Read: 2951 MB/s");
    EXPECT_EQ(benchmarkSpeeds(ok)->second, "Write: 1200 MB/s");
    EXPECT_FALSE(benchmarkFailure(ok).has_value());
    EXPECT_FALSE(benchmarkSpeeds(failed).has_value()) << "no \"0 MB/s\" for a run that measured nothing";
    EXPECT_TRUE(benchmarkFailure(failed).has_value());
    // A run that did not start for want of free space says that, not "could not be written".
    BenchmarkResult notRun;
    // A reason for not running is shown word for word as the failure text.
    notRun.notRunReason = "The benchmark did not run: it writes a 268.4 MB test file and leaves at least 1 GB free, "
                          "and the disk has only 126 MB free.";
    EXPECT_EQ(benchmarkFailure(notRun), notRun.notRunReason);
}

TEST(VitalsQuitDialog, NamesTheApplication) {
    // Both texts name the application as testenv::named formats it.
    EXPECT_EQ(quitDialogTitle("Safari"), "Close " + testenv::named("Safari") + "?");
    EXPECT_TRUE(quitDialogMessage("Safari").startsWith("Are you sure you want to quit " + testenv::named("Safari") + "? Choose 'Quit Gracefully'"));
}

// Four values over a width of 200 sit a third apart: x = 0, 66.667, 133.3 and 200. Against a top
// of 100, 0 maps to y 94 and 100 to y 6, leaving 6 at each edge, so 50 lands at 50 and 150 is
// clamped to 6.
TEST(ChartGeometry, AreaChartPointsClampAndSpreadEdgeToEdge) {
    const auto pts = chart_geometry::normalizedPoints({0, 50, 100, 150}, 200, 100, 100);
    ASSERT_EQ(pts.size(), 4);
    EXPECT_DOUBLE_EQ(pts[0].x(), 0);
    EXPECT_DOUBLE_EQ(pts[0].y(), 94);
    EXPECT_NEAR(pts[1].x(), 66.667, 1e-3);
    EXPECT_DOUBLE_EQ(pts[1].y(), 50);
    EXPECT_DOUBLE_EQ(pts[2].y(), 6);
    EXPECT_DOUBLE_EQ(pts[3].x(), 200);
    EXPECT_DOUBLE_EQ(pts[3].y(), 6);
    EXPECT_TRUE(chart_geometry::normalizedPoints({}, 200, 100, 100).isEmpty());
    // A top of 0 is treated as 1. So -5 is clamped to the bottom at 94, 3 to the top at 6, and NaN
    // is drawn at the top.
    const auto low = chart_geometry::normalizedPoints({-5, 3, std::nan("")}, 100, 100, 0);  // top counts as 1
    EXPECT_DOUBLE_EQ(low[0].y(), 94);
    EXPECT_DOUBLE_EQ(low[1].y(), 6);
    EXPECT_DOUBLE_EQ(low[2].y(), 6) << "a value that is not a number is drawn at the top";
}

TEST(ChartGeometry, BarStripsDonutArcsAndProgressFills) {
    // Bar heights follow each value over the largest: 50 of 100 in a 22-high strip is 11. Opacity
    // runs from 0.45 to 0.95 by the same share.
    auto bars = chart_geometry::sparklineBars({50, 100}, 100, 22);
    ASSERT_EQ(bars.size(), 2);
    EXPECT_DOUBLE_EQ(bars[0].rect.height(), 11);
    EXPECT_DOUBLE_EQ(bars[1].rect.height(), 22);
    EXPECT_DOUBLE_EQ(bars[0].opacity, 0.45);
    EXPECT_DOUBLE_EQ(bars[1].opacity, 0.95);
    // All-zero values still draw bars 2 high; a single value takes the whole width of 100.
    bars = chart_geometry::sparklineBars({0, 0}, 100, 22);
    EXPECT_DOUBLE_EQ(bars[0].rect.height(), 2);
    bars = chart_geometry::sparklineBars({7}, 100, 22);
    EXPECT_DOUBLE_EQ(bars[0].rect.width(), 100);
    EXPECT_TRUE(chart_geometry::sparklineBars({}, 100, 22).isEmpty());

    // Arcs run one after another from 0. The 0.6 slice is cut at the full circle (0.7 to 1.0), and
    // slices after that get zero length.
    auto slice = [](double p) { return DonutSliceItem{"s", "S", "", p, "000000", {}}; };
    const auto arcs = chart_geometry::donutArcs({slice(0.7), slice(0.6), slice(0.2), slice(0)});
    ASSERT_EQ(arcs.size(), 4);
    EXPECT_DOUBLE_EQ(arcs[0].end, 0.7);
    EXPECT_DOUBLE_EQ(arcs[1].start, 0.7);
    EXPECT_DOUBLE_EQ(arcs[1].end, 1.0);
    EXPECT_DOUBLE_EQ(arcs[2].end - arcs[2].start, 0) << "past the full circle draws nothing";

    // The fill is clamped between 4 and the full width: 1.5 fills 200, while 0 and -1 fill 4.
    EXPECT_DOUBLE_EQ(chart_geometry::progressFillWidth(1.5, 200), 200);
    EXPECT_DOUBLE_EQ(chart_geometry::progressFillWidth(0, 200), 4);
    EXPECT_DOUBLE_EQ(chart_geometry::progressFillWidth(0.5, 200), 100);
    EXPECT_DOUBLE_EQ(chart_geometry::progressFillWidth(-1, 200), 4);
}

}  // namespace
