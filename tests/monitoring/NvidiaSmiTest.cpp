// SPDX-License-Identifier: GPL-3.0-or-later
// The NVIDIA tool's query output, as recorded from cards that report and cards that do not.

#include <gtest/gtest.h>

#include "monitoring/sampling/NvidiaSmi.h"

namespace {

TEST(NvidiaSmi, ParsesOneReadingPerReportingCard) {
    const QString recorded =
        "NVIDIA GeForce RTX 3060, 37, 12288\n"
        "NVIDIA RTX A2000 12GB, 0, 12282\n"
        "Tesla K80, [N/A], 11441\n"
        "Quadro, Weird Name, [Not Supported], [Not Supported]\n"
        "garbage\n";
    const auto readings = NvidiaSmi::parseCsv(recorded);
    ASSERT_EQ(readings.size(), 2);
    EXPECT_EQ(readings[0], (NvidiaSmi::Reading{"NVIDIA GeForce RTX 3060", 37, 12288ull * 1048576}));
    EXPECT_EQ(readings[1].name, "NVIDIA RTX A2000 12GB");
    EXPECT_EQ(readings[1].utilizationPercent, 0);
    EXPECT_TRUE(NvidiaSmi::parseCsv("").isEmpty());
    EXPECT_EQ(NvidiaSmi::parseCsv("Card, With, Commas, 5, 1024").first().name, "Card, With, Commas");
    EXPECT_TRUE(NvidiaSmi::parseCsv("Card, 140, 1024").isEmpty()) << "a utilisation above 100 % is not a reading";
    // Figures that read as numbers but are none, or a memory beyond a 64-bit byte count.
    for (const char* line : {"GPU,50,inf", "GPU,50,1e300", "GPU,nan,1024", "GPU,50,nan", "GPU,50,17592186044416"})
        EXPECT_TRUE(NvidiaSmi::parseCsv(line).isEmpty()) << line;
    EXPECT_EQ(NvidiaSmi::parseCsv("GPU,50,17592186044415").value(0).memoryTotalBytes, 17592186044415ull * 1048576);
}

}  // namespace
