// The parallel first tree is node for node the size scanner's tree.

#include <gtest/gtest.h>

#include "DiskLensFixture.h"
#include "tools/disklens/DiskTreeBuilder.h"

namespace {

void expectSameTree(const DiskNode::Ptr& ours, const DiskNode::Ptr& theirs) {
    ASSERT_TRUE(ours && theirs);
    SCOPED_TRACE(theirs->url.toStdString());
    EXPECT_EQ(ours->id, theirs->id);
    EXPECT_EQ(ours->isDirectory, theirs->isDirectory);
    EXPECT_EQ(ours->size, theirs->size);
    EXPECT_EQ(ours->depth, theirs->depth);
    EXPECT_EQ(ours->colorIndex, theirs->colorIndex);
    EXPECT_EQ(ours->dateModified.has_value(), theirs->dateModified.has_value());
    EXPECT_NEAR(ours->startAngle, theirs->startAngle, 1e-9);
    EXPECT_NEAR(ours->endAngle, theirs->endAngle, 1e-9);
    const auto parent = ours->parent.lock();
    const auto theirParent = theirs->parent.lock();
    EXPECT_EQ(parent ? parent->id : QString(), theirParent ? theirParent->id : QString());
    ASSERT_EQ(ours->children.size(), theirs->children.size());
    for (size_t i = 0; i < ours->children.size(); ++i) expectSameTree(ours->children[i], theirs->children[i]);
}

}  // namespace

TEST(DiskTreeBuilder, BuildsTheScannersTreeAtEveryDepth) {
    testenv::ScratchDir dir;
    dir.writeFile("t/a/b/c/d/deep.bin", 12000);
    dir.writeFile("t/a/b/one.txt", 300);
    dir.writeFile("t/a/two.pdf", 7000);
    dir.writeFile("t/z.bin", 5000);
    dir.makeDir("t/empty");
    dir.writeFile("t/Tool.app/Contents/x", 10);
    dir.writeFile("t/.hidden/file", 99999);
    for (int i = 0; i < 30; ++i) dir.writeFile(QString("t/many/f%1").arg(i), i * 100);
    for (int depth : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(depth);
        expectSameTree(DiskTreeBuilder::build(dir / "t", depth), APFSScanner::shared().buildDiskTreeNow(dir / "t", depth));
    }
    expectSameTree(DiskTreeBuilder::build(dir / "missing", 3), APFSScanner::shared().buildDiskTreeNow(dir / "missing", 3));
}
