/*
 * Checks the shared scanner's tree builder against scratch folders: depth limits, logical sizes
 * and folder estimates, size order, colour indexes, angle slices, listing caps, leaves for
 * packages and links, re-listing one node, and the future-returning build. Each test lays out its
 * own scratch folder, builds a tree from it with buildDiskTreeNow, populateChildren or
 * buildDiskTree, and then finds nodes by name through the two small helpers to compare their
 * fields.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "core/APFSScanner.h"
#include "support/TestEnvironment.h"

namespace {

// Every test uses the scanner's single shared instance rather than making its own.
const APFSScanner& scanner() { return APFSScanner::shared(); }

// Searches one level only and returns the first child with exactly this name, or null when none
// matches, so callers assert before dereferencing.
DiskNode::Ptr child(const DiskNode::Ptr& node, const QString& name) {
    for (const auto& c : node->children) {
        if (c->name == name) return c;
    }
    return nullptr;
}

// Keeps the node's own child order, which the tests compare against the expected size order.
QStringList childNames(const DiskNode::Ptr& node) {
    QStringList names;
    for (const auto& c : node->children) names << c->name;
    return names;
}

// Names are zero-padded to four digits, such as i = 7 giving "f0007", so name order matches number
// order for the cap checks; a failed open returns only from this helper.
void makeEmptyFiles(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile f(folder + QString("/f%1").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}

TEST(DiskTree, DepthZeroIsTheRootAlone) {
    testenv::ScratchDir dir;
    dir.writeFile("a", 1000);
    // At depth 0 nothing is listed, so the root counts no bytes yet still spans the full circle.
    const auto root = scanner().buildDiskTreeNow(dir.path(), 0);
    EXPECT_TRUE(root->isDirectory);
    EXPECT_TRUE(root->children.empty());
    EXPECT_EQ(root->size, 0);
    EXPECT_EQ(root->depth, 0);
    EXPECT_FALSE(root->dateModified);
    EXPECT_EQ(root->startAngle, 0);
    EXPECT_EQ(root->endAngle, 360);
}

TEST(DiskTree, DepthOneListsTheRootWithFolderEstimatesAndLogicalFileSizes) {
    testenv::ScratchDir dir;
    dir.writeFile("small.txt", 300);
    dir.writeFile("big.bin", 90'000);
    dir.writeFile("folder/inner.bin", 20'000);
    // This dot-named file is absent from the expected names and its 5,000,000 bytes are absent
    // from the root total, so it is neither listed nor counted.
    dir.writeFile(".hidden", 5'000'000);
    const auto root = scanner().buildDiskTreeNow(dir.path(), 1);

    EXPECT_EQ(childNames(root), (QStringList{"big.bin", "folder", "small.txt"}));  // by size
    const auto folder = child(root, "folder");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isDirectory);
    EXPECT_TRUE(folder->children.empty());
    // A folder at the depth limit is not listed; its size is the estimate calculateSize gives for
    // it.
    EXPECT_EQ(folder->size, scanner().calculateSize(dir / "folder", 400));
    EXPECT_EQ(child(root, "small.txt")->size, 300);  // the length, not the 4 KB block
    EXPECT_EQ(child(root, "big.bin")->size, 90'000);
    // For example, 90,000 + 300 plus the folder's estimate, with the hidden file's bytes left out.
    EXPECT_EQ(root->size, 90'000 + 300 + folder->size);
    for (const auto& c : root->children) {
        EXPECT_EQ(c->depth, 1);
        EXPECT_EQ(c->parent.lock(), root);
        EXPECT_TRUE(c->dateModified);
    }
}

TEST(DiskTree, DeeperTreesTotalListedChildrenAndKeepListingOrderInColorIndex) {
    testenv::ScratchDir dir;
    dir.writeFile("a/small", 100);
    dir.writeFile("b/deep/file", 7'000);
    dir.writeFile("b/medium", 2'000);
    dir.writeFile("c", 50'000);
    const auto root = scanner().buildDiskTreeNow(dir.path(), 3);

    // Listing order a, b, c gives colour indexes 0, 1, 2 whatever the size order.
    EXPECT_EQ(child(root, "a")->colorIndex, 0);
    EXPECT_EQ(child(root, "b")->colorIndex, 1);
    EXPECT_EQ(child(root, "c")->colorIndex, 2);
    EXPECT_EQ(childNames(root), (QStringList{"c", "b", "a"}));

    const auto b = child(root, "b");
    const auto deep = child(b, "deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->depth, 2);
    ASSERT_EQ(deep->children.size(), 1u);  // depth 2 folders are listed with maxDepth 3
    EXPECT_EQ(deep->children[0]->depth, 3);
    EXPECT_EQ(deep->size, 7'000);
    // A folder's size is the sum of what is listed below it: 7,000 from deep plus 2,000 from
    // medium.
    EXPECT_EQ(b->size, 7'000 + 2'000);
    EXPECT_EQ(root->size, 50'000 + 9'000 + 100);
}

TEST(DiskTree, AnglesPartitionTheParentInSizeOrder) {
    testenv::ScratchDir dir;
    dir.writeFile("big", 3'000);
    dir.writeFile("small", 1'000);
    dir.writeFile("empty", 0);
    dir.makeDir("void/nothing");
    const auto root = scanner().buildDiskTreeNow(dir.path(), 3);
    ASSERT_EQ(root->size, 4'000);
    const auto big = child(root, "big");
    const auto small = child(root, "small");
    // The root holds 4,000 bytes, so big takes 3,000 / 4,000 × 360 = 270 degrees from 0, and
    // small's 90 degrees run from 270 to 360.
    EXPECT_DOUBLE_EQ(big->startAngle, 0);
    EXPECT_DOUBLE_EQ(big->endAngle, 270);
    EXPECT_DOUBLE_EQ(small->startAngle, 270);
    EXPECT_DOUBLE_EQ(small->endAngle, 360);
    const auto empty = child(root, "empty");
    // A zero-byte file gets a slice of zero width.
    EXPECT_DOUBLE_EQ(empty->startAngle, empty->endAngle);
    // A folder of size 0 keeps its children at 0 and 0.
    const auto voidFolder = child(root, "void");
    ASSERT_EQ(voidFolder->children.size(), 1u);
    EXPECT_EQ(voidFolder->children[0]->startAngle, 0);
    EXPECT_EQ(voidFolder->children[0]->endAngle, 0);
}

TEST(DiskTree, ListingCapsTakeTheFirstEntriesByName) {
    testenv::ScratchDir dir;
    makeEmptyFiles(dir / "many", 1200);
    const auto root = scanner().buildDiskTreeNow(dir / "many", 1);
    // The build keeps 800 entries and the re-listing keeps 1,000, in both cases the first by name
    // rather than the largest.
    ASSERT_EQ(root->children.size(), 800u);
    for (const auto& c : root->children) EXPECT_LT(c->name, QString("f0800"));

    auto node = DiskNode::create(dir / "many", true, 0, 0);
    scanner().populateChildren(node, 1);
    ASSERT_EQ(node->children.size(), 1000u);
    for (const auto& c : node->children) EXPECT_LT(c->name, QString("f1000"));
}

TEST(DiskTree, PackagesAndLinksAreLeaves) {
    testenv::ScratchDir dir;
    dir.writeFile("Tool.app/Contents/big.bin", 400'000);
    testenv::ScratchDir outside;
    outside.writeFile("target/big.bin", 400'000);
    // The link points at a 400,000-byte folder outside the scanned tree.
    ASSERT_EQ(::symlink(QFile::encodeName(outside / "target").constData(), QFile::encodeName(dir / "link").constData()), 0);
    const auto root = scanner().buildDiskTreeNow(dir.path(), 3);

    const auto app = child(root, "Tool.app");
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->isDirectory);
    EXPECT_TRUE(app->children.empty());
    EXPECT_EQ(app->fileType(), DiskFileType::other);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir / "Tool.app").constData(), &st), 0);
    EXPECT_EQ(app->size, qint64(st.st_size));  // its own values, not its contents

    const auto link = child(root, "link");
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->isDirectory);
    // The link is sized as itself, not by the folder it points to.
    EXPECT_LT(link->size, 400'000);
}

TEST(DiskTree, PopulateChildrenReplacesKeepsOrIgnores) {
    testenv::ScratchDir dir;
    dir.writeFile("folder/one", 1'000);
    dir.writeFile("folder/sub/two", 2'000);
    const QString file = dir.writeFile("plain", 10);

    // A file node is left alone.
    auto fileNode = DiskNode::create(file, false, 10, 1);
    scanner().populateChildren(fileNode, 2);
    EXPECT_TRUE(fileNode->children.empty());

    // A folder gets a fresh, sorted listing; its own size and the angles stay as they were.
    auto folder = DiskNode::create(dir / "folder", true, 7, 1);
    auto stale = DiskNode::create(dir / "folder/gone", false, 99, 2);
    folder->children.push_back(stale);
    scanner().populateChildren(folder, 2);
    // The stale "gone" child is dropped, and sub (2,000) comes before one (1,000) by size.
    EXPECT_EQ(childNames(folder), (QStringList{"sub", "one"}));
    EXPECT_EQ(folder->size, 7);
    const auto sub = child(folder, "sub");
    EXPECT_EQ(sub->depth, 2);
    // Colour follows name order: "one" is 0, "sub" is 1.
    EXPECT_EQ(sub->colorIndex, 1);
    EXPECT_EQ(sub->parent.lock(), folder);
    ASSERT_EQ(sub->children.size(), 1u);  // depth 2 lists one level further
    EXPECT_EQ(sub->children[0]->depth, 3);
    EXPECT_EQ(sub->children[0]->startAngle, 0);
    EXPECT_EQ(sub->children[0]->endAngle, 0);
    // The total is summed from the fresh children, 1,000 + 2,000, not from the 7 given at
    // creation.
    EXPECT_EQ(folder->recalculateTotalSize(), 3'000);

    // A folder that can no longer be listed keeps the children it had.
    const auto before = folder->children;
    ASSERT_TRUE(QDir(dir / "folder").removeRecursively());
    scanner().populateChildren(folder, 1);
    EXPECT_EQ(folder->children, before);
}

TEST(DiskTree, AMissingOrFileRootHasNoChildren) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("plain", 5'000);
    // A path that does not exist and a plain file both give an empty directory node of size 0.
    for (const QString& root : {dir / "missing", file}) {
        const auto tree = scanner().buildDiskTreeNow(root, 3);
        EXPECT_TRUE(tree->isDirectory);
        EXPECT_TRUE(tree->children.empty());
        EXPECT_EQ(tree->size, 0);
    }
}

TEST(DiskTree, BuildsOnAWorker) {
    testenv::ScratchDir dir;
    dir.writeFile("a", 1'000);
    // Returns a future; the test blocks on it before reading the root.
    auto future = scanner().buildDiskTree(dir.path(), 2);
    future.waitForFinished();
    const auto root = future.result();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size, 1'000);
}

}  // namespace
