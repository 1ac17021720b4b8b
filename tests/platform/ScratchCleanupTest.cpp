// SPDX-License-Identifier: GPL-3.0-or-later
// The test scratch folders go with whatever a test left in them: names that are not UTF-8 (which
// Qt's own removal cannot name), immutable files, folders without permissions, links to the
// outside (which stays).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace {

bool writeNative(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, "x", 1) == 1;
    ::close(fd);
    return ok;
}

TEST(ScratchCleanup, AScratchFolderGoesWithEverythingATestLeftInIt) {
    testenv::ScratchDir outside;
    const QString kept = outside.writeFile("kept.txt", 10);
    QString path;
    bool locked = false;
    {
        testenv::ScratchDir scratch;
        path = scratch.path();
        const QByteArray folder = QFile::encodeName(scratch.makeDir("deep/er"));
        ASSERT_TRUE(writeNative(folder + "/bad\xff.bin"));
        ASSERT_TRUE(writeNative(folder + "/bad\xef\xbf\xbd.bin"));
        const QString stuck = scratch.writeFile("deep/stuck.bin", 10);
        locked = testenv::setImmutable(stuck, true);
        ASSERT_EQ(locked, testenv::isImmutable(stuck));
        ASSERT_TRUE(QFile::link(outside.path(), scratch / "deep/outside"));
        scratch.writeFile("closed/inner.txt", 10);
        ASSERT_EQ(::chmod(QFile::encodeName(scratch / "closed").constData(), 0), 0);
    }
    EXPECT_FALSE(testenv::existsAt(path)) << (locked ? "with an immutable file" : "");
    EXPECT_EQ(testenv::contents(kept), QByteArray(10, 'x'));  // never followed through the link
}

}  // namespace
