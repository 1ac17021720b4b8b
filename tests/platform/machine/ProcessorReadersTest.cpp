// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/machine/FixtureTree.h"
#include "platform/machine/KernelFiles.h"
#include "platform/machine/Processors.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstring>
#include <optional>

using namespace platform::machine;

// The aggregate "cpu " row is not returned; only cpu0 and cpu1 are. Traced for cpu0 (user nice
// system idle iowait irq softirq steal): user 100 stands alone, system 50 + irq 2 + softirq 3 =
// 55, idle 2000 + iowait 20 = 2020, nice 10 and steal 7 are kept apart. For cpu1 the sums are 80 +
// 3 + 2 = 85 and 2000 + 20 = 2020.
TEST(ProcessorReaders, TicksArePerProcessorWithInterruptsAsSystemWaitAsIdleAndStealApart) {
    FixtureTree t;
    t.put("/proc/stat",
          "cpu  300 20 130 4000 40 5 5 0 0 0\n"
          "cpu0 100 10 50 2000 20 2 3 7 0 0\n"
          "cpu1 200 10 80 2000 20 3 2 0 0 0\n"
          "intr 12345 0 0\n"
          "ctxt 999\n");
    const auto ticks = readProcessorTicks(t.root());
    ASSERT_TRUE(ticks);
    ASSERT_EQ(ticks->size(), 2);
    EXPECT_EQ((*ticks)[0], (ProcessorTicks{100, 55, 2020, 10, 7}));
    EXPECT_EQ((*ticks)[1], (ProcessorTicks{200, 85, 2020, 10, 0}));

    // Sums beyond 64 bits give no reading rather than wrapped ticks.
    for (const char* line : {"cpu0 1 1 18446744073709551615 1 1 1 0\n", "cpu0 1 1 1 18446744073709551615 1 0 0\n"}) {
        // The first line puts the largest 64-bit value in system, so adding irq 1 carries past 64
        // bits. The second puts it in idle, so adding iowait 1 does the same.
        t.put("/proc/stat", line);
        EXPECT_FALSE(readProcessorTicks(t.root())) << line;
    }
}

TEST(ProcessorReaders, MissingOrEmptyStatisticsGiveNothing) {
    FixtureTree t;
    // With no /proc/stat at all, the reader gives nothing.
    EXPECT_FALSE(readProcessorTicks(t.root()));
    // A table whose only cpu row is the aggregate lists no processor, so it also gives nothing.
    // Without their files, load and uptime give nothing and the brand is the empty string.
    t.put("/proc/stat", "cpu  1 2 3 4\nintr 0\n");
    EXPECT_FALSE(readProcessorTicks(t.root()));
    EXPECT_FALSE(readLoadAverages(t.root()));
    EXPECT_FALSE(readUptimeSeconds(t.root()));
    EXPECT_EQ(readProcessorBrand(t.root()), "");
}

TEST(ProcessorReaders, LoadUptimeAndBrand) {
    FixtureTree t;
    t.put("/proc/loadavg", "1.86 0.95 0.48 2/179 11041\n");
    t.put("/proc/uptime", "90000.29 8268.19\n");
    t.put("/proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) Processor  \n\n"
                           "processor\t: 1\nmodel name\t: Other\n");
    const auto load = readLoadAverages(t.root());
    ASSERT_TRUE(load);
    EXPECT_DOUBLE_EQ(load->one, 1.86);
    EXPECT_DOUBLE_EQ(load->fifteen, 0.48);
    EXPECT_DOUBLE_EQ(readUptimeSeconds(t.root()).value_or(-1), 90000.29);
    // Only the first "model name" is taken, with its trailing spaces cut, so the second
    // processor's "Other" never shows.
    EXPECT_EQ(readProcessorBrand(t.root()), "Intel(R) Xeon(R) Processor");
    t.put("/proc/loadavg", "garbage\n");
    EXPECT_FALSE(readLoadAverages(t.root()));
}

TEST(ProcessorReaders, PerformanceLevelsComeFromHybridCoreLists) {
    struct Case {
        const char* list;
        std::optional<int> count;
    };
    // Ranges count both ends, so "0-3,8,10-11" is 4 + 1 + 2 = 7. Empty, reversed, non-numeric and
    // negative lists give nothing. "0-2147483646" reaches the int limit exactly, so one more
    // entry, by range or by list, gives nothing instead of a wrapped count.
    for (const Case& c : {Case{"0-15", 16}, Case{"0-3,8,10-11", 7}, Case{"5", 1}, Case{"", std::nullopt},
                          Case{"3-1", std::nullopt}, Case{"a-b", std::nullopt}, Case{"0-2147483647", std::nullopt},
                          Case{"0-2147483646", 2147483647}, Case{"0-2147483646,5", std::nullopt},
                          Case{"-5--1", std::nullopt}})
        EXPECT_EQ(countCpuList(c.list), c.count) << c.list;

    // A processor with one kind of core (this EPYC, any AMD, older Intel) registers a single
    // "cpu" event source and lists no kinds.
    FixtureTree t;
    t.put("/sys/devices/cpu/type", "4\n");
    t.put("/sys/devices/cpu/caps/max_precise", "0\n");
    EXPECT_FALSE(readPerformanceLevels(t.root()).performance);
    EXPECT_FALSE(readPerformanceLevels(t.root()).efficiency);
    // A hybrid Intel processor (12th generation and later): one source per kind.
    t.put("/sys/devices/cpu_core/cpus", "0-11\n");
    t.put("/sys/devices/cpu_atom/cpus", "12-19\n");
    EXPECT_EQ(readPerformanceLevels(t.root()).performance, 12);
    EXPECT_EQ(readPerformanceLevels(t.root()).efficiency, 8);
}

TEST(ProcessorReaders, ThisMachineAnswers) {
    EXPECT_GE(activeProcessorCount(), 1);
    // Without a root, the readers read the live machine, with one tick row per active processor.
    const auto ticks = readProcessorTicks();
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->size(), activeProcessorCount());
    EXPECT_TRUE(readUptimeSeconds());
}

namespace {

// The descriptors of this process that refer to `path`.
int descriptorsOn(const QString& path) {
    int count = 0;
    // Each entry is a symbolic link to what that descriptor has open, so counting the matching
    // targets counts the open descriptors.
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        if (QFile::symLinkTarget(fds.filePath(fd)) == path) ++count;
    return count;
}

}  // namespace

// The kernel's own files are kept open on the real machine and read again from their start, so
// a second reading opens nothing and still sees the kernel's current figures; below a fixture
// root the file is read afresh, so a changed fixture is seen.
TEST(KernelFiles, ProcFilesStayOpenOnTheMachineAndAreReadAfreshBelowAFixture) {
    const auto first = readProcFile("/", "/proc/uptime");
    ASSERT_TRUE(first);
    EXPECT_EQ(descriptorsOn("/proc/uptime"), 1);
    // Uptime keeps advancing while this waits up to 5000 ms. A later read can only differ if it
    // sees fresh figures rather than the first bytes again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readProcFile("/", "/proc/uptime") != first; }, 5000))
        << "the kept file shows the kernel's current figures";
    // There is still one descriptor after the repeated reads, so each reread reuses the kept one.
    EXPECT_EQ(descriptorsOn("/proc/uptime"), 1);
    EXPECT_TRUE(readProcFile("/", "/proc/stat").value_or(QByteArray()).startsWith("cpu "));
    // The first line of the uptime file holds two numbers, hence exactly one space, and its
    // newline is left out.
    EXPECT_EQ(readProcFirstLine("/", "/proc/uptime").value_or(QByteArray()).count(' '), 1);

    FixtureTree t;
    t.put("/proc/uptime", "100.00 50.00\n");
    EXPECT_EQ(readProcFirstLine(t.root(), "/proc/uptime"), QByteArray("100.00 50.00"));
    t.remove("/proc/uptime");
    t.put("/proc/uptime", "200.00 80.00\n");
    EXPECT_EQ(readProcFirstLine(t.root(), "/proc/uptime"), QByteArray("200.00 80.00"));
    // A file missing below the fixture gives nothing, not an empty array.
    EXPECT_EQ(readProcFile(t.root(), "/proc/missing"), std::nullopt);
}

TEST(KernelFiles, DecimalNumbersAreWholeTokensWithinSixtyFourBits) {
    struct Case {
        const char* text;
        std::optional<quint64> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"4096", 4096},
        {"18446744073709551615", ~quint64(0)},
        {"18446744073709551616", std::nullopt},  // one past the largest
        {"", std::nullopt},
        {"12kB", std::nullopt},
        {"-3", std::nullopt},
        {" 7", std::nullopt},
    };
    for (const Case& c : cases) {
        // The end pointer bounds the whole token, so the empty case passes begin equal to end. The
        // digits must fill the token exactly, so a unit suffix, a sign or a leading space fails.
        const char* end = c.text + std::strlen(c.text);
        EXPECT_EQ(parseDecimal(c.text, end), c.value) << c.text;
    }
}
