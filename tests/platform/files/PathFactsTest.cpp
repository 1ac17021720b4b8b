// SPDX-License-Identifier: GPL-3.0-or-later
// An entry's facts with and without following links, and the disk bytes of a tree: each file once
// however many names it has, never through a link, hidden entries only when asked.

#include <gtest/gtest.h>

#include <QFile>
#include <unistd.h>

#include "platform/files/PathFacts.h"
#include "support/TestEnvironment.h"

namespace {

// Returns the entry's own allocated bytes, or -1 when entryFacts finds nothing, so a missing path
// can never pass for an empty one in the sums below.
qint64 allocated(const QString& path) {
    const auto facts = platform::entryFacts(path);
    return facts ? facts->allocatedBytes : -1;
}

}  // namespace

// entryFacts describes the entry itself, so a link is a link, while targetFacts describes what the
// link leads to; a dangling link still has facts of its own but none through it.
TEST(PathFacts, EntryIsDescribedItselfAndTargetThroughLinks) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("data.bin", 12'345);
    // The stamp carries 250 ms, so the equality check on modified also needs the time kept below
    // whole seconds.
    const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::link(file, dir / "link"));
    ASSERT_TRUE(QFile::link(dir / "gone", dir / "dangling"));
    dir.makeDir("folder");

    const auto own = platform::entryFacts(file);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->kind, platform::PathKind::file);
    EXPECT_EQ(own->size, 12'345);
    EXPECT_GT(own->allocatedBytes, 0);
    EXPECT_EQ(own->modified, stamp);

    const auto link = platform::entryFacts(dir / "link");
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->kind, platform::PathKind::link);
    // lstat reports a symbolic link's own size as the length of the path it holds, so it must
    // differ from the file's 12,345 bytes.
    EXPECT_NE(link->size, 12'345);
    const auto throughLink = platform::targetFacts(dir / "link");
    ASSERT_TRUE(throughLink.has_value());
    EXPECT_EQ(throughLink->kind, platform::PathKind::file);
    EXPECT_EQ(throughLink->size, 12'345);

    ASSERT_TRUE(platform::entryFacts(dir / "dangling").has_value());
    EXPECT_EQ(platform::entryFacts(dir / "dangling")->kind, platform::PathKind::link);
    EXPECT_FALSE(platform::targetFacts(dir / "dangling").has_value());
    EXPECT_FALSE(platform::entryFacts(dir / "missing").has_value());
    EXPECT_EQ(platform::entryFacts(dir / "folder")->kind, platform::PathKind::folder);
}

// The tree holds a link to a file outside, a link to a whole folder outside, a second hard-link
// name for b, and two hidden entries.
TEST(PathFacts, TreeBytesCountEachFileOnceAndNeverThroughALink) {
    testenv::ScratchDir outside;
    const QString big = outside.writeFile("big.bin", 400'000);
    testenv::ScratchDir dir;
    const QString a = dir.writeFile("tree/a.bin", 10'000);
    const QString b = dir.writeFile("tree/sub/b.bin", 20'000);
    ASSERT_TRUE(QFile::link(big, dir / "tree/sub/to-big"));
    ASSERT_TRUE(QFile::link(outside.path(), dir / "tree/to-outside"));
    // After this, b has two names inside the tree; the expected sums add b only once.
    ASSERT_EQ(::link(QFile::encodeName(b).constData(), QFile::encodeName(dir / "tree/b-again.bin").constData()), 0);
    const QString hidden = dir.writeFile("tree/.cache/c.bin", 30'000);
    const QString dotFile = dir.writeFile("tree/sub/.d.bin", 40'000);
    ASSERT_GT(allocated(b), 0);
    ASSERT_GT(allocated(hidden), 0);

    const QString tree = dir / "tree";
    // Folders count their own blocks, as du counts them.
    const qint64 visible = allocated(tree) + allocated(dir / "tree/sub") + allocated(a) + allocated(b);
    // Without hidden entries, the sum leaves out .cache, c.bin and .d.bin, and neither link adds
    // its target's 400,000 bytes or the outside folder.
    EXPECT_EQ(platform::allocatedTreeBytes(tree, 1'000, false), visible);
    EXPECT_EQ(platform::allocatedTreeBytes(tree, 1'000, true),
              visible + allocated(dir / "tree/.cache") + allocated(hidden) + allocated(dotFile));
    EXPECT_EQ(platform::allocatedTreeBytes(tree, 0, true), 0);  // no entry may be looked at
    // A plain file given as the root is its own whole tree.
    EXPECT_EQ(platform::allocatedTreeBytes(a, 1'000, false), allocated(a));
    // A link given as the root is measured as the link itself, not the folder it leads to.
    EXPECT_EQ(platform::allocatedTreeBytes(dir / "tree/to-outside", 1'000, true), allocated(dir / "tree/to-outside"));
    // A missing root yields 0, not the -1 that allocated() uses for a missing path.
    EXPECT_EQ(platform::allocatedTreeBytes(dir / "missing", 1'000, true), 0);
}
