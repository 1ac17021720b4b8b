// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>

#include "core/SizeScanner.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "support/WalkFixture.h"

namespace {

using testenv::allocatedBytes;

const SizeScanner& scanner() { return SizeScanner::shared(); }

TEST(CalculateSize, MissingFoldersMeasureZeroEmptyOnesTheirOwnBlocksAndHiddenEntriesCount) {
    testenv::ScratchDir dir;
    dir.makeDir("empty");
    const QString dotFile = dir.writeFile("hidden-only/.cache", 40'000);
    const QString packed = dir.writeFile("hidden-only/.git/objects/pack", 40'000);
    EXPECT_EQ(scanner().calculateSize(dir / "missing", 100), 0);
    // A folder's own blocks go with it, as du counts them.
    EXPECT_EQ(scanner().calculateSize(dir / "empty", 100), allocatedBytes(dir / "empty"));
    EXPECT_EQ(scanner().calculateSize(dir / "hidden-only", 100),
              allocatedBytes(dir / "hidden-only") + allocatedBytes(dir / "hidden-only/.git") +
                  allocatedBytes(dir / "hidden-only/.git/objects") + allocatedBytes(dotFile) + allocatedBytes(packed));
}

TEST(CalculateSize, AFileIsItsAllocatedSizeWhateverTheBudget) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("data.bin", 123'456);
    ASSERT_GT(allocatedBytes(file), 0);
    for (qint64 budget : {0, 1, 10000}) EXPECT_EQ(scanner().calculateSize(file, budget), allocatedBytes(file)) << budget;

    // A sparse file takes far less than its length: sizes are allocated sizes.
    const QString sparse = dir / "sparse.img";
    QFile f(sparse);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(50'000'000));
    f.close();
    EXPECT_EQ(scanner().calculateSize(sparse, 10), allocatedBytes(sparse));
    EXPECT_LT(scanner().calculateSize(sparse, 10), 50'000'000);
}

// Entries in walk order: a(file) b(folder) b/x(file) b/y(file) c(file); "." is the folder measured,
// whose own blocks count with its first entry.
struct BudgetCase {
    qint64 budget;
    QStringList counted;
};

class CalculateSizeBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(CalculateSizeBudget, CountsTheFirstEntriesInNameOrderDepthFirst) {
    testenv::ScratchDir dir;
    // Created out of name order, with sizes so that every subset sums differently.
    dir.writeFile("c", 80'000);
    dir.writeFile("b/y", 40'000);
    dir.writeFile("a", 10'000);
    dir.writeFile("b/x", 20'000);
    qint64 expected = 0;
    for (const QString& rel : GetParam().counted) expected += allocatedBytes(dir / rel);
    EXPECT_EQ(scanner().calculateSize(dir.path(), GetParam().budget), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CalculateSizeBudget,
                         ::testing::Values(BudgetCase{0, {}}, BudgetCase{1, {".", "a"}}, BudgetCase{2, {".", "a", "b"}},
                                           BudgetCase{3, {".", "a", "b", "b/x"}},
                                           BudgetCase{4, {".", "a", "b", "b/x", "b/y"}},
                                           BudgetCase{5, {".", "a", "b", "b/x", "b/y", "c"}},
                                           BudgetCase{1'000'000, {".", "a", "b", "b/x", "b/y", "c"}}));

TEST(CalculateSize, LinksAreMeasuredAsLinksAndNeverFollowed) {
    testenv::LinksOutTree fx;
    ASSERT_TRUE(fx.ready);
    for (qint64 budget : {100, 1'000'000}) {
        EXPECT_EQ(scanner().calculateSize(fx.tree, budget), allocatedBytes(fx.tree) + allocatedBytes(fx.ownFile) +
                                                                allocatedBytes(fx.tree + "/to-file") +
                                                                allocatedBytes(fx.tree + "/to-folder"))
            << budget;
    }
    // A link given directly is the link itself, not the folder it points at.
    EXPECT_EQ(scanner().calculateSize(fx.rootLink, 1000), allocatedBytes(fx.rootLink));
    EXPECT_LT(scanner().calculateSize(fx.rootLink, 1000), 500'000);
}

TEST(CalculateSize, AHardLinkedFileCountsOncePerWalk) {
    testenv::HardLinkedTree fx;
    ASSERT_TRUE(fx.ready);
    for (qint64 budget : {100, 1'000'000}) EXPECT_EQ(scanner().calculateSize(fx.root, budget), fx.totalBytes()) << budget;
    // Each walk counts it on its own: the folder holding only the second name still measures it.
    EXPECT_EQ(scanner().calculateSize(fx.dir / "b", 100),
              allocatedBytes(fx.dir / "b") + allocatedBytes(fx.original) + allocatedBytes(fx.other));
}

TEST(CalculateSize, VirtualSystemFoldersMeasureZero) {
    EXPECT_EQ(scanner().calculateSize("/proc", 1000), 0);
    EXPECT_EQ(scanner().calculateSize("/sys", 1'000'000), 0);
}

TEST(CalculateSize, AnUnreadableFolderAddsNothingAndTheRestIsCounted) {
    testenv::LockedFolderTree fx;
    ASSERT_TRUE(fx.ready);
    const qint64 expected = fx.readableBytes();
    EXPECT_TRUE(testenv::runUnprivileged([&] {
        return scanner().calculateSize(fx.root, 100) == expected && scanner().calculateSize(fx.root, 1'000'000) == expected &&
               scanner().calculateSize(fx.locked, 100) == 0;
    }));
}

}  // namespace
