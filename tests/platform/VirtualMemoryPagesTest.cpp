/*
 * Checks how the kernel's memory table is read into byte totals and page counts, first from a
 * recorded table and then from the running machine. It also checks the helper that returns a
 * buffer of zeroed bytes.
 */
#include <gtest/gtest.h>

#include "platform/machine/VirtualMemoryPages.h"

namespace {

TEST(VirtualMemoryPages, MapsTheMemoryTableToPageCounts) {
    const QByteArray table =
        "MemTotal:       16000000 kB\n"
        "MemFree:         4000000 kB\n"
        "MemAvailable:    9000000 kB\n"
        "Cached:          3000000 kB\n"
        "Active(anon):    2000000 kB\n"
        "Inactive(anon):  1000000 kB\n"
        "Active(file):    1500000 kB\n"
        "Unevictable:       20000 kB\n"
        "SUnreclaim:       100000 kB\n"
        "KernelStack:       16000 kB\n"
        "PageTables:        64000 kB\n"
        "Zswap:            400000 kB\n"
        "HugePages_Total:       0\n";
    // With 4096-byte pages one page is 4 kB, so MemFree 4000000 kB gives 1000000 pages and
    // Active(anon) 2000000 kB gives 500000.
    const auto pages = platform::machine::parseMemoryTable(table, 4096);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->totalBytes, 16000000ull * 1024);
    EXPECT_EQ(pages->availableBytes, 9000000ull * 1024);
    EXPECT_EQ(pages->freePages, 1000000u);
    EXPECT_EQ(pages->activePages, 500000u);   // file pages are cache, not application memory
    EXPECT_EQ(pages->inactivePages, 250000u);
    // The wired figure matches Unevictable, SUnreclaim, KernelStack and PageTables summed: 20000 +
    // 100000 + 16000 + 64000 = 200000 kB, or 50000 pages.
    EXPECT_EQ(pages->wiredPages, 50000u);
    // Zswap's 400000 kB divided by 4 kB per page gives 100000 pages.
    EXPECT_EQ(pages->compressorPages, 100000u);

    // A table without MemTotal yields no result.
    EXPECT_FALSE(platform::machine::parseMemoryTable("MemFree: 12 kB\n", 4096));
    const auto bare = platform::machine::parseMemoryTable("MemTotal: 100 kB\nMemFree: 40 kB\n", 4096);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->availableBytes, 40u * 1024);  // old kernels without MemAvailable
    EXPECT_EQ(bare->compressorPages, 0u);
}

TEST(VirtualMemoryPages, ReadsTheRealTableAndZeroedBuffers) {
    const auto pages = platform::machine::readVirtualMemoryPages();
    ASSERT_TRUE(pages);
    EXPECT_GT(pages->totalBytes, 0u);
    EXPECT_GT(platform::machine::physicalMemoryBytes(), 0u);

    // A 1 MiB request must come back at exactly that length and be all zero bytes.
    const QByteArray zeros = platform::machine::readZeroedMemory(1 << 20);
    ASSERT_EQ(zeros.size(), 1 << 20);
    EXPECT_EQ(zeros.count('\0'), 1 << 20);
    EXPECT_TRUE(platform::machine::readZeroedMemory(0).isEmpty());
}

}  // namespace
