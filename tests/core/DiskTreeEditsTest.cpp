// SPDX-License-Identifier: GPL-3.0-or-later
// The compact tree of every entry: each entry's bytes, device and inode as walked, removals that
// lower every folder above at once, and a new walk grafted in place keeping what is still there.

#include <gtest/gtest.h>

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/DiskTree.h"
#include "support/DotHome.h"
#include "support/TestEnvironment.h"

namespace {

qint64 blocks(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// The tree finds the entry at `path` and holds its exact bytes, device and inode as the disk has them.
void expectHeldAsOnDisk(const DiskTree& tree, const QByteArray& path) {
    SCOPED_TRACE(path.toStdString());
    const DiskTree::Index i = tree.find(path);
    ASSERT_NE(i, DiskTree::kNone);
    EXPECT_EQ(tree.path(i), path);
    struct stat st {};
    ASSERT_EQ(::lstat(path.constData(), &st), 0);
    EXPECT_EQ(tree.device(i), quint64(st.st_dev));
    EXPECT_EQ(tree.inode(i), quint64(st.st_ino));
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
    for (const QByteArray& path : {QFile::encodeName(dir / "a/b/c/d/e/deep.bin"), QFile::encodeName(dir / "a/b/c"), odd})
        expectHeldAsOnDisk(*tree, path);
    // The two files and the seven folders' own blocks, the root's included.
    EXPECT_EQ(tree->size(DiskTree::kRoot), testenv::referenceAllocatedBytes(dir.path()));
    EXPECT_GT(tree->size(DiskTree::kRoot), blocks(dir / "a/b/c/d/e/deep.bin") + blocks(dir / "a/top.bin"));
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
    // What stays of them is their own blocks (the file is still on the disk, gone from the tree only).
    for (const char* folder : {"a/b/c/d/e", "a/b/c/d", "a/b/c"})
        EXPECT_EQ(tree->size(tree->find(QFile::encodeName(dir / folder))),
                  testenv::referenceAllocatedBytes(dir / folder) - deepBytes)
            << folder;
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
    EXPECT_EQ(tree->size(DiskTree::kRoot), testenv::referenceAllocatedBytes(dir.path()));
    // A folder the tree never held is made on the way.
    dir.writeFile("x/y/z.bin", 4'000);
    const auto later = DiskTree::walk(QFile::encodeName(dir / "x/y"));
    ASSERT_TRUE(later);
    ASSERT_NE(tree->graft(QFile::encodeName(dir / "x/y"), *later), DiskTree::kNone);
    // Its own blocks are read as it is made; what was walked below it counts too.
    EXPECT_EQ(tree->size(tree->find(QFile::encodeName(dir / "x"))), testenv::referenceAllocatedBytes(dir / "x"));
    EXPECT_EQ(tree->graft("/elsewhere", *later), DiskTree::kNone);
}

// A folder made since the walk whose name is not UTF-8 is measured by its own bytes when a walk
// below it is grafted: its own blocks count, and no folder of a look-alike text name stands in.
TEST(DiskTreeEntries, AFolderMadeSinceTheWalkIsMeasuredByItsExactName) {
    testenv::ScratchDir dir;
    dir.writeFile("a/top.bin", 5'000);
    auto tree = DiskTree::walk(QFile::encodeName(dir.path()));
    ASSERT_TRUE(tree);
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray made = root + "/caf\xe9";
    // The name its text form would be written back as, a larger folder of its own.
    const QByteArray lookalike = root + "/caf\xef\xbf\xbd";
    ASSERT_EQ(::mkdir(made.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((made + "/y").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(lookalike.constData(), 0755), 0);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(::mkdir((lookalike + "/a-rather-long-folder-name-" + QByteArray::number(i)).constData(), 0755), 0);
    const int fd = ::open((made + "/y/z.bin").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, QByteArray(6'000, 'z').constData(), 6'000), 6'000);
    ::close(fd);
    const qint64 ownBlocks = testenv::referenceWalk(made).folderBlocks;
    ASSERT_GT(ownBlocks, 0);
    ASSERT_NE(testenv::referenceWalk(lookalike).folderBlocks, ownBlocks);

    const auto fresh = DiskTree::walk(made + "/y");
    ASSERT_TRUE(fresh);
    ASSERT_NE(tree->graft(made + "/y", *fresh), DiskTree::kNone);
    const DiskTree::Index folder = tree->find(made);
    ASSERT_NE(folder, DiskTree::kNone);
    const testenv::ReferenceWalk reference = testenv::referenceWalk(made);
    EXPECT_EQ(tree->size(folder), reference.folderBlocks + reference.bytes);
    EXPECT_EQ(tree->size(DiskTree::kRoot), testenv::referenceAllocatedBytes(dir.path()) -
                                               testenv::referenceAllocatedBytes(QFile::decodeName(lookalike)));
}

// A tree wide enough that its files are filled in by several threads at once: every file is held
// once, under its own folder, with its own bytes and inode, and every folder's total is du's.
TEST(DiskTreeEntries, AWideTreeFilledSideBySideHoldsEveryFileOnceUnderItsFolder) {
    testenv::ScratchDir dir;
    constexpr int kFolders = 90;
    constexpr int kFilesEach = 1000;  // 90,000 files: more than one thread's share
    for (int f = 0; f < kFolders; ++f) {
        const QByteArray folder = QFile::encodeName(dir / QString("f%1").arg(f));
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        for (int i = 0; i < kFilesEach; ++i) {
            QFile file(QFile::decodeName(folder) + QString("/n%1").arg(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (i % 7 == 0) file.write(QByteArray(1 + i, 'w'));  // some hold a block, most none
        }
    }
    // One file with a second name in another folder is counted at one of them only.
    ASSERT_EQ(::link(QFile::encodeName(dir / "f3/n0").constData(), QFile::encodeName(dir / "f80/second").constData()), 0);

    const auto tree = DiskTree::walk(QFile::encodeName(dir.path()));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->size(DiskTree::kRoot), testenv::referenceAllocatedBytes(dir.path()));
    qint64 held = 0;
    for (int f = 0; f < kFolders; ++f) {
        const QByteArray folder = QFile::encodeName(dir / QString("f%1").arg(f));
        const DiskTree::Index i = tree->find(folder);
        ASSERT_NE(i, DiskTree::kNone);
        EXPECT_EQ(tree->childCount(i), kFilesEach + (f == 80 ? 1 : 0)) << folder.toStdString();
        for (const DiskTree::Index c : tree->children(i)) EXPECT_EQ(tree->parent(c), i);
        held += tree->size(i);
    }
    EXPECT_EQ(held + blocks(dir.path()), tree->size(DiskTree::kRoot));  // the folders and the root's own blocks
    for (const char* name : {"f0/n0", "f45/n999", "f89/n500", "f80/second"}) {
        const QByteArray path = QFile::encodeName(dir / name);
        expectHeldAsOnDisk(*tree, path);
        EXPECT_TRUE(tree->isRegularFile(tree->find(path))) << name;
    }
    // The linked file counts once: at one name its blocks, at the other nothing.
    const qint64 first = tree->size(tree->find(QFile::encodeName(dir / "f3/n0")));
    const qint64 second = tree->size(tree->find(QFile::encodeName(dir / "f80/second")));
    EXPECT_EQ(first + second, blocks(dir / "f3/n0"));
    EXPECT_TRUE(first == 0 || second == 0);
}
