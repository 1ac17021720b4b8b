// SPDX-License-Identifier: GPL-3.0-or-later
// Reading files for hashing: only regular files are opened, never through a link at the last
// component, and the open file is checked against the identity a walk recorded; the byte
// comparison of two files. Also the mount root test.

#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/ContentReader.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/PathResolution.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

using namespace platform::files;

TEST(ContentReader, OpensOnlyRegularFilesAndNeverThroughALink) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("data.bin", 5000);
    const QString link = dir / "link.bin";
    ASSERT_EQ(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    const QString fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_TRUE(ContentReader(file).isOpen());
    EXPECT_FALSE(ContentReader(link).isOpen());
    EXPECT_FALSE(ContentReader(fifo).isOpen());  // and does not hang waiting for a writer
    EXPECT_FALSE(ContentReader(dir.path()).isOpen());
    EXPECT_FALSE(ContentReader(dir / "missing").isOpen());
}

TEST(ContentReader, ChecksIdentityAndReadsInOrderOrAtAnOffset) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("data.bin", 5000, 'a');
    const auto info = entryInfo(file);
    ASSERT_TRUE(info.has_value());
    ContentReader reader(file);
    EXPECT_TRUE(reader.isSameFile(info->device, info->inode, 5000));
    EXPECT_FALSE(reader.isSameFile(info->device, info->inode, 4999));
    EXPECT_FALSE(reader.isSameFile(info->device, info->inode + 1, 5000));
    char buffer[4096];
    EXPECT_EQ(reader.read(buffer, sizeof buffer), 4096);
    EXPECT_EQ(reader.read(buffer, sizeof buffer), 904);
    EXPECT_EQ(reader.read(buffer, sizeof buffer), 0);
    EXPECT_EQ(reader.readAt(buffer, 100, 4950), 50);
    EXPECT_EQ(buffer[0], 'a');
}

TEST(MountPoint, TellsMountRootsFromOrdinaryFolders) {
    testenv::ScratchDir dir;
    EXPECT_TRUE(platform::isMountPoint("/"));
    EXPECT_FALSE(platform::isMountPoint(dir.path()));
    EXPECT_FALSE(platform::isMountPoint(dir / "missing"));
    if (QFile::exists("/proc/self")) {
        EXPECT_TRUE(platform::isMountPoint("/proc"));
    }
}

// Two files are the same only when every byte and the length agree: a change in the last byte of
// a long file, a file that is a prefix of the other, a link or a missing file is not the same.
TEST(ContentReader, HoldSameBytesComparesEveryByteAndTheLength) {
    testenv::ScratchDir dir;
    const qint64 length = 3 * (1 << 20) + 17;  // past several read chunks
    const QString a = dir.writeFile("a.bin", length, 'q');
    const QString b = dir.writeFile("b.bin", length, 'q');
    const QString lastByte = dir.writeFile("last.bin", length, 'q');
    {
        QFile f(lastByte);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(length - 1));
        ASSERT_EQ(f.write("r", 1), 1);
    }
    const QString shorter = dir.writeFile("short.bin", length - 1, 'q');
    const QString link = dir / "link.bin";
    ASSERT_EQ(::symlink(QFile::encodeName(a).constData(), QFile::encodeName(link).constData()), 0);
    const QString empty1 = dir.writeFile("e1", 0);
    const QString empty2 = dir.writeFile("e2", 0);

    const struct {
        QString first, second;
        bool same;
    } cases[] = {{a, b, true},          {b, a, true},           {a, lastByte, false}, {a, shorter, false},
                 {shorter, a, false},   {a, link, false},       {a, dir / "missing", false},
                 {a, dir.path(), false}, {empty1, empty2, true}};
    for (const auto& c : cases)
        EXPECT_EQ(holdSameBytes(c.first, c.second), c.same) << c.first.toStdString() << " / " << c.second.toStdString();
}
