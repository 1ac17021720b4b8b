// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "platform/storage/ScratchFile.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"

namespace {

using platform::storage::AlignedBuffer;
using platform::storage::ScratchFile;

// The scratch file is created owner-only, refuses any path that already exists or is a link, and
// is removed both when its object goes out of scope and on closeAndRemove.
TEST(ScratchFile, PrivateExclusiveAndAlwaysRemoved) {
    testenv::ScratchDir dir;
    const QString path = dir / "scratch.dat";
    {
        auto file = ScratchFile::create(path);
        ASSERT_TRUE(file);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        // One MiB (1 << 20 = 1048576 bytes), whose address must be a multiple of 4096.
        AlignedBuffer block(1 << 20);
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(reinterpret_cast<quintptr>(block.data()) % 4096, 0u);
        std::fill(block.data(), block.data() + block.size(), 'z');
        EXPECT_EQ(file->write(block.data(), 1 << 20), 1 << 20);
        EXPECT_TRUE(file->flushToDevice());
        EXPECT_TRUE(file->rewind());
        // The buffer is zeroed after rewinding, so reading 'z' at index 12345 proves the data came
        // back from the file.
        std::fill(block.data(), block.data() + block.size(), 0);
        EXPECT_EQ(file->read(block.data(), 1 << 20), 1 << 20);
        EXPECT_EQ(block.data()[12345], 'z');
        // A second scratch file on the same path is refused, the first one untouched.
        EXPECT_FALSE(ScratchFile::create(path));
        // The size still being 1 << 20 shows the refused create left the first file's contents
        // intact.
        EXPECT_EQ(QFileInfo(path).size(), 1 << 20);
    }
    // Leaving the scope destroyed the object, which removed the file.
    EXPECT_FALSE(QFileInfo::exists(path));

    // Never through a link: a planted link (even to a missing target) is not followed.
    const QString target = dir / "elsewhere.dat";
    // The link target does not exist, so a create that followed the link would make elsewhere.dat
    // appear.
    QFile::link(target, dir / "planted.dat");
    EXPECT_FALSE(ScratchFile::create(dir / "planted.dat"));
    EXPECT_FALSE(QFileInfo::exists(target));

    // An existing file is never truncated or removed.
    const QString existing = dir.writeFile("existing.dat", 10);
    EXPECT_FALSE(ScratchFile::create(existing));
    EXPECT_EQ(QFileInfo(existing).size(), 10);

    auto early = ScratchFile::create(dir / "early.dat");
    ASSERT_TRUE(early);
    early->closeAndRemove();
    EXPECT_FALSE(QFileInfo::exists(dir / "early.dat"));
    // After closeAndRemove, the object stays usable but writes fail with -1.
    EXPECT_EQ(early->write("x", 1), -1);
}

TEST(ScratchFile, KnowsWhenItLivesInMemory) {
    EXPECT_TRUE(platform::storage::isMemoryFileSystem(0x01021994));      // tmpfs
    EXPECT_TRUE(platform::storage::isMemoryFileSystem(long(0x858458f6)));  // ramfs
    EXPECT_FALSE(platform::storage::isMemoryFileSystem(0xEF53));         // ext2/3/4
    EXPECT_FALSE(platform::storage::isMemoryFileSystem(0x9123683E));     // btrfs

    testenv::ScratchDir dir;
    testenv::ScratchMounts mounts;
    // Mounting needs conditions the environment may lack, so the test is skipped with the reason
    // given.
    if (const auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    ASSERT_TRUE(mounts.tmpfs(dir.path()));
    auto file = ScratchFile::create(dir / "scratch.dat");
    ASSERT_TRUE(file);
    // The same file reports being in memory yet not bypassing the cache, so those two answers are
    // decided separately.
    EXPECT_TRUE(file->inMemory());
    EXPECT_FALSE(file->bypassesCache());  // whatever the kernel says about direct I/O on tmpfs
    file->closeAndRemove();
}

}  // namespace
