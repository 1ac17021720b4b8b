// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/machine/DiskActivity.h"
#include "platform/machine/FixtureTree.h"
#include "platform/machine/Memory.h"
#include "platform/machine/Network.h"

using namespace platform::machine;

// The fixture gives meminfo figures in kB and the reader gives bytes, so every expected value is
// the kB figure × 1024, and a figure's byte value can overflow even when its kB value fits.
TEST(MemoryReader, SplitsTheKernelReportIntoKinds) {
    FixtureTree t;
    t.put("/proc/meminfo",
          "MemTotal:       16000 kB\nMemFree:         2000 kB\nMemAvailable:    9000 kB\nBuffers:  100 kB\n"
          "Cached:  5000 kB\nActive(anon):   3000 kB\nInactive(anon):  1000 kB\nActive(file):   2500 kB\n"
          "Inactive(file):  2400 kB\nUnevictable:  10 kB\nSReclaimable:  600 kB\nSUnreclaim:   200 kB\n"
          "KernelStack:  30 kB\nPageTables:  60 kB\nZswap:  400 kB\nHugePages_Total:       0\n");
    const auto m = readMemory(t.root());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->total, 16000u * 1024);
    EXPECT_EQ(m->available, 9000u * 1024);
    EXPECT_TRUE(m->hasAvailable);
    EXPECT_EQ(m->free, 2000u * 1024);
    EXPECT_EQ(m->active, 3000u * 1024);
    EXPECT_EQ(m->inactive, 1000u * 1024);
    // The expected 300 kB is Unevictable 10 + SUnreclaim 200 + KernelStack 30 + PageTables 60, so
    // wired is checked as the sum of these four lines.
    EXPECT_EQ(m->wired, 300u * 1024);
    EXPECT_EQ(m->compressed, 400u * 1024);
    EXPECT_EQ(m->purgeable, 600u * 1024);
    // fileBacked is Active(file) 2500 + Inactive(file) 2400 = 4900 kB, while active and inactive
    // take only the anon lines.
    EXPECT_EQ(m->fileBacked, 4900u * 1024);
    EXPECT_EQ(m->swapTotal, 0u);  // no swap lines: no swap
    EXPECT_EQ(m->swapUsed(), 0u);
}

// swapUsed() is SwapTotal − SwapFree, for example 2097148 − 1048572 = 1048576 kB, and it is
// clamped to 0 when free exceeds total rather than wrapping the unsigned result.
TEST(MemoryReader, SwapInUseIsTotalLessFree) {
    struct Case {
        const char* lines;
        quint64 total, used;
    };
    const Case cases[] = {
        {"SwapTotal: 2097148 kB\nSwapFree: 1048572 kB\n", 2097148u * 1024, 1048576u * 1024},
        {"SwapTotal: 0 kB\nSwapFree: 0 kB\n", 0, 0},                    // a machine without swap
        {"SwapTotal: 8000 kB\nSwapFree: 8000 kB\n", 8000u * 1024, 0},   // configured, unused
        {"SwapTotal: 100 kB\nSwapFree: 200 kB\n", 100u * 1024, 0},      // inconsistent: never negative
    };
    for (const Case& c : cases) {
        FixtureTree t;
        // Each case starts with a MemTotal line because a report without one gives no reading, as
        // the test further down shows.
        t.put("/proc/meminfo", QByteArray("MemTotal: 16000 kB\nMemAvailable: 9000 kB\n") + c.lines);
        const auto m = readMemory(t.root());
        ASSERT_TRUE(m) << c.lines;
        EXPECT_EQ(m->swapTotal, c.total) << c.lines;
        EXPECT_EQ(m->swapUsed(), c.used) << c.lines;
    }
}

// 18014398509481983 kB is 2^54 − 1, and × 1024 it is the largest byte count that fits in 64
// unsigned bits. Any single overflow rejects the whole reading: a total one past that, two file
// figures that each fit but whose sum does not, or a swap figure beyond 64 bits next to a wired
// sum that overflows.
TEST(MemoryReader, FiguresWhoseBytesDoNotFitGiveNoReading) {
    for (const char* report : {"MemTotal: 18014398509481984 kB\n",
                               "MemTotal: 16000 kB\nActive(file): 18014398509481983 kB\nInactive(file): 18014398509481983 kB\n",
                               "MemTotal: 16000 kB\nSwapTotal: 99999999999999999999 kB\nUnevictable: 18014398509481983 kB\nSUnreclaim: 1 kB\n"}) {
        FixtureTree t;
        t.put("/proc/meminfo", report);
        EXPECT_FALSE(readMemory(t.root())) << report;
    }
    FixtureTree t;
    t.put("/proc/meminfo", "MemTotal: 18014398509481983 kB\n");  // the largest that fits
    ASSERT_TRUE(readMemory(t.root()));
    EXPECT_EQ(readMemory(t.root())->total, 18014398509481983ull * 1024);
}

// The three steps are an empty tree, a report without MemTotal, and a report with MemTotal alone.
// The last one gives a reading, but hasAvailable is false, so a missing MemAvailable line is told
// apart from a zero.
TEST(MemoryReader, MissingFileOrTotalGivesNothing) {
    FixtureTree t;
    EXPECT_FALSE(readMemory(t.root()));
    t.put("/proc/meminfo", "MemFree: 10 kB\n");
    EXPECT_FALSE(readMemory(t.root()));
    t.put("/proc/meminfo", "MemTotal: 10 kB\n");
    ASSERT_TRUE(readMemory(t.root()));
    EXPECT_FALSE(readMemory(t.root())->hasAvailable);
}

// A name is counted only when /sys/block/<name>/device exists. loop0 and dm-0 have a /sys/block
// entry without device, and the partition nvme0n1p1 has none at all, so its sectors are not
// counted twice. The sixth field is sectors read (2000, 4) and the tenth is sectors written (1000,
// 8), and each sector is 512 bytes.
TEST(DiskActivityReader, CountsWholePhysicalDisksOnly) {
    FixtureTree t;
    t.put("/proc/diskstats",
          "   7       0 loop0 50 0 800 0 0 0 0 0 0 0 0\n"
          " 259       0 nvme0n1 100 0 2000 0 50 0 1000 0 0 0 0\n"
          " 259       1 nvme0n1p1 100 0 2000 0 50 0 1000 0 0 0 0\n"
          "   8       0 sda 10 0 4 0 5 0 8 0 0 0 0\n"
          " 253       0 dm-0 100 0 2000 0 50 0 1000 0 0 0 0\n");
    for (const char* disk : {"nvme0n1", "sda"}) t.mkdir(QString("/sys/block/") + disk + "/device");
    for (const char* virt : {"loop0", "dm-0"}) t.mkdir(QString("/sys/block/") + virt);
    const auto totals = readDiskTotals(t.root());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->readBytes, (2000 + 4) * 512);
    EXPECT_EQ(totals->writtenBytes, (1000 + 8) * 512);

    // A disk plugged in later is counted from the next reading on.
    t.put("/proc/diskstats",
          " 259       0 nvme0n1 100 0 2000 0 50 0 1000 0 0 0 0\n"
          "   8       0 sda 10 0 4 0 5 0 8 0 0 0 0\n"
          "   8      16 sdb 1 0 30 0 1 0 70 0 0 0 0\n");
    // Each call reads the files again, so sdb is counted as soon as both its diskstats line and
    // its device directory are there.
    t.mkdir("/sys/block/sdb/device");
    const auto later = readDiskTotals(t.root());
    ASSERT_TRUE(later);
    EXPECT_EQ(later->readBytes, (2000 + 4 + 30) * 512);
    EXPECT_EQ(later->writtenBytes, (1000 + 8 + 70) * 512);

    // Without /proc/diskstats there is no reading at all, rather than zero totals.
    t.remove("/proc/diskstats");
    EXPECT_FALSE(readDiskTotals(t.root()));
}

// 2^54 − 1 sectors × 512 is 2^63 − 512, the largest that fits in qint64. One more sector, on the
// same disk or on a second disk, reaches 2^63 and gives no reading.
TEST(DiskActivityReader, SectorCountsWhoseBytesDoNotFitGiveNoReading) {
    struct Case {
        const char* sectorsRead;
        const char* secondDiskSectors;
        std::optional<qint64> readBytes;
    };
    const Case cases[] = {
        {"18014398509481983", "0", 18014398509481983LL * 512},  // the largest that fits
        {"18014398509481984", "0", std::nullopt},               // × 512 beyond 63 bits
        {"18446744073709551615", "0", std::nullopt},            // beyond 63 bits already
        {"18014398509481983", "1", std::nullopt},               // the sum beyond 63 bits
    };
    for (const Case& c : cases) {
        FixtureTree t;
        t.put("/proc/diskstats", QByteArray("   8       0 sda 10 0 ") + c.sectorsRead + " 0 5 0 8 0 0 0 0\n" +
                                     "   8      16 sdb 10 0 " + c.secondDiskSectors + " 0 5 0 8 0 0 0 0\n");
        for (const char* disk : {"sda", "sdb"}) t.mkdir(QString("/sys/block/") + disk + "/device");
        const auto totals = readDiskTotals(t.root());
        // Both sides are turned into optionals, so a case that expects nothing passes only when
        // the reader gives nothing.
        EXPECT_EQ(totals ? std::optional<qint64>(totals->readBytes) : std::nullopt, c.readBytes) << c.sectorsRead;
    }
}

// Counter lines as /proc/net/dev writes them: received bytes first, sent bytes ninth.
static QByteArray netDevLine(const char* name, qint64 received, qint64 sent) {
    return QByteArray("  ") + name + ": " + QByteArray::number(received) + " 10 0 0 0 0 0 0 " + QByteArray::number(sent) +
           " 10 0 0 0 0 0 0\n";
}

// Only interfaces that have a /sys/class/net/<name>/device directory and whose flags set the up
// bit 0x1 are counted. enp5s0's 0x1002 lacks that bit, and lo and the virtual interfaces have no
// device directory.
TEST(NetworkReader, CountsPhysicalInterfacesThatAreUpOnly) {
    // A desktop with Docker, a VPN and libvirt: the containers' and tunnels' traffic also crossed
    // eth0 or wlan0, so counting them would count it twice.
    FixtureTree t;
    QByteArray dev = "Inter-|   Receive                                                |  Transmit\n"
                     " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n";
    struct Interface {
        const char* name;
        const char* flags;
        bool device;
        qint64 received, sent;
    };
    const Interface interfaces[] = {
        {"lo", "0x9", false, 3267, 3267},
        {"eth0", "0x1003", true, 66262024, 62339},
        {"wlan0", "0x1003", true, 6000000000, 5000000000},  // counters past 32 bits stay whole
        {"enp5s0", "0x1002", true, 777, 777},                // cable unplugged: down
        {"docker0", "0x1003", false, 500000, 400000},
        {"veth1a2b3c", "0x1003", false, 500000, 400000},
        {"br-5f2e9a", "0x1003", false, 1000, 1000},
        {"virbr0", "0x1003", false, 1000, 1000},
        {"tun0", "0x1091", false, 90000, 80000},
        {"tap0", "0x1003", false, 90000, 80000},
        {"wg0", "0x91", false, 90000, 80000},
        {"ifb0", "0x82", false, 999, 999},
    };
    for (const Interface& i : interfaces) {
        dev += netDevLine(i.name, i.received, i.sent);
        t.put(QString("/sys/class/net/") + i.name + "/flags", QByteArray(i.flags) + "\n");
        if (i.device) t.mkdir(QString("/sys/class/net/") + i.name + "/device");
    }
    // An interface listed in /proc/net/dev with no sysfs entry is skipped rather than counted.
    dev += netDevLine("gone", 999, 999);  // listed but no longer in sysfs
    t.put("/proc/net/dev", dev);

    const auto totals = readNetworkTotals(t.root());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->receivedBytes, 66262024LL + 6000000000LL);
    EXPECT_EQ(totals->sentBytes, 62339LL + 5000000000LL);
    for (const Interface& i : interfaces)
        EXPECT_EQ(isPhysicalInterfaceUp(t.root(), i.name), QByteArray(i.name) == "eth0" || QByteArray(i.name) == "wlan0")
            << i.name;
    // A name that climbs out of /sys/class/net with ".." is refused even though it would lead back
    // to an up interface.
    EXPECT_FALSE(isPhysicalInterfaceUp(t.root(), "../net/eth0"));

    t.remove("/proc/net/dev");
    EXPECT_FALSE(readNetworkTotals(t.root()));
}

// 9223372036854775806 + 1 is exactly the qint64 maximum and fits. One more overflows the sum, and
// 2^64 − 1 or a 20-digit figure is already too large on its own.
TEST(NetworkReader, TotalsThatDoNotFitGiveNoReading) {
    struct Case {
        const char* first;
        const char* second;
        std::optional<qint64> received;
    };
    const Case cases[] = {
        {"9223372036854775806", "1", 9223372036854775807LL},
        {"9223372036854775807", "1", std::nullopt},
        {"18446744073709551615", "0", std::nullopt},
        {"99999999999999999999", "0", std::nullopt},
    };
    for (const Case& c : cases) {
        FixtureTree t;
        t.put("/proc/net/dev", QByteArray("  eth0: ") + c.first + " 1 0 0 0 0 0 0 5 1 0 0 0 0 0 0\n" +
                                   "  eth1: " + c.second + " 1 0 0 0 0 0 0 5 1 0 0 0 0 0 0\n");
        for (const char* name : {"eth0", "eth1"}) {
            t.put(QString("/sys/class/net/") + name + "/flags", "0x1003\n");
            t.mkdir(QString("/sys/class/net/") + name + "/device");
        }
        const auto totals = readNetworkTotals(t.root());
        EXPECT_EQ(totals ? std::optional<qint64>(totals->receivedBytes) : std::nullopt, c.received) << c.first;
    }
}

// This test reads the running machine's own files, so it only checks plausibility: a positive
// total, available not above total, and a disk and a network reading present.
TEST(MachineReaders, ThisMachineReportsMemoryDisksAndNetwork) {
    const auto m = readMemory();
    ASSERT_TRUE(m);
    EXPECT_GT(m->total, 0u);
    EXPECT_LE(m->available, m->total);
    EXPECT_TRUE(readDiskTotals());
    EXPECT_TRUE(readNetworkTotals());
}
