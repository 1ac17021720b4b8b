// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "monitoring/sampling/SamplingMath.h"

using namespace SamplingMath;

TEST(SamplingMath, RingsKeepTheLast44AndWindowsTheLast100) {
    QList<double> ring;
    for (int i = 1; i <= 45; ++i) appendSample(i, ring);
    ASSERT_EQ(ring.size(), 44);
    EXPECT_EQ(ring.first(), 2);
    EXPECT_EQ(ring.last(), 45);

    QList<double> window;
    double mean = 0;
    for (int i = 1; i <= 101; ++i) mean = appendToWindow(i, window, averageWindow);
    EXPECT_EQ(window.size(), 100);
    EXPECT_DOUBLE_EQ(mean, (2.0 + 101.0) / 2.0);
}

TEST(SamplingMath, ProcessorLoadBetweenReadings) {
    const TickSums before{100, 50, 850};
    // The first reading, and two readings with no tick between them, measure nothing: no load at
    // all rather than an idle machine.
    EXPECT_FALSE(cpuLoadBetween(std::nullopt, before));
    EXPECT_FALSE(cpuLoadBetween(before, before));
    const CpuLoad load = *cpuLoadBetween(before, TickSums{130, 60, 910});
    EXPECT_DOUBLE_EQ(load.user, 30.0);
    EXPECT_DOUBLE_EQ(load.system, 10.0);
    EXPECT_DOUBLE_EQ(load.total, 40.0);
    // A counter that went backwards (a processor taken offline) counts 0 for that counter.
    const CpuLoad reset = *cpuLoadBetween(before, TickSums{10, 60, 940});
    EXPECT_DOUBLE_EQ(reset.user, 0.0);
    EXPECT_DOUBLE_EQ(reset.system, 10.0);
    EXPECT_GE(reset.total, 0.0);
    EXPECT_LE(reset.total, 100.0);
}

TEST(SamplingMath, StolenTimeCountsInTheTotalAsTopCountsIt) {
    // A virtual machine whose host gave 30 of 100 ticks to other guests: 30 user ticks are 30 %
    // of the time, as top prints it, not 30 of the 70 ticks left (43 %).
    const TickSums before{100, 50, 800, 20};
    const CpuLoad load = *cpuLoadBetween(before, TickSums{130, 50, 840, 50});
    EXPECT_DOUBLE_EQ(load.user, 30.0);
    EXPECT_DOUBLE_EQ(load.system, 0.0);
    EXPECT_DOUBLE_EQ(load.total, 30.0);
    EXPECT_EQ(sumTicks({{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}}).steal, 55u);
}

TEST(SamplingMath, TickSumsAddNiceToUser) {
    const TickSums s = sumTicks({{1, 2, 3, 4}, {10, 20, 30, 40}});
    EXPECT_EQ(s, (TickSums{55, 22, 33}));
    const quint64 big = quint64(1) << 62;
    EXPECT_EQ(sumTicks({{big, 0, 0, big}}).user, big * 2);  // large counters do not overflow
}

TEST(SamplingMath, RatesNeverGoNegativeOrDivideBySmallIntervals) {
    struct Case {
        qint64 before, after;
        double elapsed;
        qint64 rate;
    };
    for (const Case& c : {Case{1000, 3000, 2.0, 1000}, Case{3000, 1000, 2.0, 0}, Case{0, 1000, 0.1, 2000},
                          Case{0, 1000, -4.0, 2000}, Case{5, 5, 1.0, 0}})
        EXPECT_EQ(ratePerSecond(c.before, c.after, c.elapsed), c.rate) << c.before << " " << c.after;
}

TEST(SamplingMath, GraphicsMedianOfTheLastThree) {
    QList<double> window;
    EXPECT_EQ(medianOfRecent(10, window), 10);
    EXPECT_EQ(medianOfRecent(90, window), 90);  // two values: the larger
    EXPECT_EQ(medianOfRecent(20, window), 20);
    EXPECT_EQ(medianOfRecent(150, window), 90);  // 90, 20, 100
    EXPECT_EQ(window.size(), 3);
}
