// SPDX-License-Identifier: GPL-3.0-or-later
// The compact tree of every entry: each entry's bytes, device and inode as walked, removals that
// lower every folder above at once, and a new walk grafted in place keeping what is still there.

#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>

#include "core/DiskTree.h"
#include "support/TestEnvironment.h"

namespace {

qint64 blocks(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

}  // namespace

TEST(DiskTreeEntries, EveryEntryKeepsItsBytesDeviceAndInodeAtAnyDepth) {
    testenv::ScratchDir dir;
    dir.writeFile("a/b/c/d/e/deep.bin", 30'000);
    dir.writeFile("a/top.bin", 5'000);
    const QByteArray odd = QFile::encodeName(dir.path()) + "/a/caf\xe9";
    ASSERT_EQ(::mkdir(odd.constData(), 0755), 0);
    const auto tree = DiskTree::walk(QFile::encodeName(dir.path()));
    ASSERT_TRUE(tree);
    for (const QByteArray& path : {QFile::encodeName(dir / "a/b/c/d/e/deep.bin"), QFile::encodeName(dir / "a/b/c"), odd}) {
        SCOPED_TRACE(path.toStdString());
        const DiskTree::Index i = tree->find(path);
        ASSERT_NE(i, DiskTree::kNone);
        EXPECT_EQ(tree->path(i), path);
        struct stat st {};
        ASSERT_EQ(::lstat(path.constData(), &st), 0);
        EXPECT_EQ(tree->device(i), quint64(st.st_dev));
        EXPECT_EQ(tree->inode(i), quint64(st.st_ino));
    }
    EXPECT_EQ(tree->size(DiskTree::kRoot), blocks(dir / "a/b/c/d/e/deep.bin") + blocks(dir / "a/top.bin"));
}

TEST(DiskTreeEntries, ARemovalLowersEveryFolderAboveAndAGraftKeepsWhatIsStillThere) {
    testenv::ScratchDir dir;
    dir.writeFile("a/b/c/d/e/deep.bin", 30'000);
    dir.writeFile("a/b/keep.bin", 8'000);
    auto tree = DiskTree::walk(QFile::encodeName(dir.path()));
    ASSERT_TRUE(tree);
    const DiskTree::Index deep = tree->find(QFile::encodeName(dir / "a/b/c/d/e/deep.bin"));
    const DiskTree::Index b = tree->find(QFile::encodeName(dir / "a/b"));
    const DiskTree::Index keep = tree->find(QFile::encodeName(dir / "a/b/keep.bin"));
    ASSERT_NE(deep, DiskTree::kNone);
    const qint64 deepBytes = tree->size(deep);
    const qint64 rootBefore = tree->size(DiskTree::kRoot);
    EXPECT_EQ(tree->remove(deep), deepBytes);
    EXPECT_TRUE(tree->isGone(deep));
    EXPECT_EQ(tree->find(QFile::encodeName(dir / "a/b/c/d/e/deep.bin")), DiskTree::kNone);
    for (const char* folder : {"a/b/c/d/e", "a/b/c/d", "a/b/c"})
        EXPECT_EQ(tree->size(tree->find(QFile::encodeName(dir / folder))), 0) << folder;
    EXPECT_EQ(tree->size(DiskTree::kRoot), rootBefore - deepBytes);
    EXPECT_EQ(tree->remove(DiskTree::kRoot), 0);  // the root stays

    // A new walk of a/b: what is new comes, what is still there keeps its index.
    ASSERT_TRUE(QFile::remove(dir / "a/b/c/d/e/deep.bin"));
    dir.writeFile("a/b/new.bin", 12'000);
    const auto fresh = DiskTree::walk(QFile::encodeName(dir / "a/b"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(tree->graft(QFile::encodeName(dir / "a/b"), *fresh), b);
    EXPECT_EQ(tree->find(QFile::encodeName(dir / "a/b/keep.bin")), keep);
    EXPECT_NE(tree->find(QFile::encodeName(dir / "a/b/new.bin")), DiskTree::kNone);
    EXPECT_EQ(tree->size(DiskTree::kRoot), blocks(dir / "a/b/keep.bin") + blocks(dir / "a/b/new.bin"));
    // A folder the tree never held is made on the way.
    dir.writeFile("x/y/z.bin", 4'000);
    const auto later = DiskTree::walk(QFile::encodeName(dir / "x/y"));
    ASSERT_TRUE(later);
    ASSERT_NE(tree->graft(QFile::encodeName(dir / "x/y"), *later), DiskTree::kNone);
    EXPECT_EQ(tree->size(tree->find(QFile::encodeName(dir / "x"))), blocks(dir / "x/y/z.bin"));
    EXPECT_EQ(tree->graft("/elsewhere", *later), DiskTree::kNone);
}
