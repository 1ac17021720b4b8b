#include <gtest/gtest.h>

#include "platform/machine/DiskActivity.h"
#include "platform/machine/FixtureTree.h"
#include "platform/machine/Memory.h"
#include "platform/machine/Network.h"

using namespace platform::machine;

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
    EXPECT_EQ(m->wired, 300u * 1024);
    EXPECT_EQ(m->compressed, 400u * 1024);
    EXPECT_EQ(m->purgeable, 600u * 1024);
    EXPECT_EQ(m->fileBacked, 4900u * 1024);
}

TEST(MemoryReader, MissingFileOrTotalGivesNothing) {
    FixtureTree t;
    EXPECT_FALSE(readMemory(t.root()));
    t.put("/proc/meminfo", "MemFree: 10 kB\n");
    EXPECT_FALSE(readMemory(t.root()));
    t.put("/proc/meminfo", "MemTotal: 10 kB\n");
    ASSERT_TRUE(readMemory(t.root()));
    EXPECT_FALSE(readMemory(t.root())->hasAvailable);
}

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

    t.remove("/proc/diskstats");
    EXPECT_FALSE(readDiskTotals(t.root()));
}

TEST(NetworkReader, CountsInterfacesThatAreUpAndNotLoopback) {
    FixtureTree t;
    t.put("/proc/net/dev",
          "Inter-|   Receive                                                |  Transmit\n"
          " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n"
          "    lo:    3267      29    0    0    0     0          0         0     3267      29    0    0    0     0       0          0\n"
          "  eth0: 66262024    1377    0    0    0     0          0         0    62339     729    0    0    0     0       0          0\n"
          " wlan0: 6000000000  10    0    0    0     0          0         0    5000000000 10    0    0    0     0       0          0\n"
          "  ifb0:     999       9    0    0    0     0          0         0      999       9    0    0    0     0       0          0\n"
          "  gone:     999       9    0    0    0     0          0         0      999       9    0    0    0     0       0          0\n");
    t.put("/sys/class/net/lo/flags", "0x9\n");
    t.put("/sys/class/net/eth0/flags", "0x1003\n");
    t.put("/sys/class/net/wlan0/flags", "0x1003\n");
    t.put("/sys/class/net/ifb0/flags", "0x82\n");  // down
    const auto totals = readNetworkTotals(t.root());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->receivedBytes, 66262024LL + 6000000000LL);  // counters past 32 bits stay whole
    EXPECT_EQ(totals->sentBytes, 62339LL + 5000000000LL);

    t.remove("/proc/net/dev");
    EXPECT_FALSE(readNetworkTotals(t.root()));
}

TEST(MachineReaders, ThisMachineReportsMemoryDisksAndNetwork) {
    const auto m = readMemory();
    ASSERT_TRUE(m);
    EXPECT_GT(m->total, 0u);
    EXPECT_LE(m->available, m->total);
    EXPECT_TRUE(readDiskTotals());
    EXPECT_TRUE(readNetworkTotals());
}
