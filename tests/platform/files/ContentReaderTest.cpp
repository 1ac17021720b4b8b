// Reading files for hashing: only regular files are opened, never through a link at the last
// component, and the open file is checked against the identity a walk recorded. Also the mount
// root test and the SHA-256 wrapper.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/ContentReader.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/PathResolution.h"
#include "platform/files/Sha256.h"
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
    if (QFile::exists("/proc/self")) EXPECT_TRUE(platform::isMountPoint("/proc"));
}

// libcrypto is not loaded with the program (it would delay the first window) but with the first
// digest, and the digests then come from it (CTest runs each test in a process of its own).
TEST(Sha256, OpensLibcryptoWithTheFirstDigest) {
    const auto libcryptoMapped = [] { return testenv::contents("/proc/self/maps").contains("libcrypto.so"); };
    EXPECT_FALSE(libcryptoMapped());
    Sha256 sha;
    EXPECT_TRUE(libcryptoMapped());
}

TEST(Sha256, MatchesTheKnownDigestFedInPieces) {
    Sha256 sha;
    sha.update("ab", 2);
    sha.update("c", 1);
    EXPECT_EQ(Sha256::toHex(sha.finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    sha.reset();
    const QByteArray big(3'000'000, 'z');
    sha.update(big.constData(), size_t(big.size()));
    EXPECT_EQ(sha.finish(), QCryptographicHash::hash(big, QCryptographicHash::Sha256));
}
