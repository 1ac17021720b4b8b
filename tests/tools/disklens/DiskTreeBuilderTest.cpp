// SPDX-License-Identifier: GPL-3.0-or-later
// The lens's first tree and the size scanner's total come from one walk: they agree with each
// other and with the reference walk, at every depth the lens loads.

#include <gtest/gtest.h>

#include <limits>

#include "DiskLensFixture.h"
#include "support/DotHome.h"
#include "tools/disklens/DiskTreeBuilder.h"

TEST(DiskTreeBuilder, TheLensTreeAndTheScannersTotalAreEqualAtEveryDepth) {
    testenv::DotHome fx;
    const qint64 reference = testenv::referenceAllocatedBytes(fx.home);
    const auto& scanner = SizeScanner::shared();
    EXPECT_EQ(scanner.measureWhole(fx.home).bytes, reference);
    EXPECT_EQ(scanner.calculateSize(fx.home, std::numeric_limits<qint64>::max()), reference);
    for (int depth : {1, 2, 3, 4}) {
        SCOPED_TRACE(depth);
        const auto tree = DiskTreeBuilder::build(fx.home, depth);
        EXPECT_EQ(tree->size, reference);
        EXPECT_DOUBLE_EQ(tree->startAngle, 0);
        EXPECT_DOUBLE_EQ(tree->endAngle, 360);
        ASSERT_FALSE(tree->children.empty());
        EXPECT_GE(tree->children.front()->size, tree->children.back()->size);
    }
    const auto missing = DiskTreeBuilder::build(fx.at("missing"), 3);
    EXPECT_TRUE(missing->children.empty());
    EXPECT_EQ(missing->size, 0);
}
