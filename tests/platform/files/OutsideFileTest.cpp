// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader of files this program did not write: regular files only, no final link unless
// resolved on purpose, nothing that blocks, nothing past the kind's limit.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/OutsideFile.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"

namespace pf = platform::files;

namespace {

struct Place {
    testenv::ScratchDir dir;
    QString regular = dir / "entry.desktop";
    QString fifo = dir / "fifo.desktop";
    QString socket = dir / "socket.desktop";
    QString zero = dir / "zero.desktop";
    QString link = dir / "link.desktop";
    Place() {
        testenv::writeBytes(regular, "[Desktop Entry]\nName=Mine\n");
        testenv::makeFifo(fifo);
        testenv::makeSocket(socket);
        testenv::makeLinkToZero(zero);
        QFile::link(regular, link);
    }
    ~Place() { testenv::releaseFifoReaders(fifo); }
};

}  // namespace

TEST(OutsideFile, ReadsARegularFileAndNothingThatIsNotOne) {
    Place place;
    EXPECT_EQ(pf::readOutsideFile(place.regular, pf::OutsideKind::keyFile), "[Desktop Entry]\nName=Mine\n");
    struct Case {
        const char* what;
        QString path;
        pf::FinalLink link;
    };
    const Case refused[] = {
        {"a FIFO", place.fifo, pf::FinalLink::refused},
        {"a FIFO, links resolved", place.fifo, pf::FinalLink::resolved},
        {"a socket", place.socket, pf::FinalLink::resolved},
        {"a link to /dev/zero", place.zero, pf::FinalLink::refused},
        {"a link to /dev/zero, resolved", place.zero, pf::FinalLink::resolved},
        {"a link to a regular file", place.link, pf::FinalLink::refused},
        {"a missing file", place.dir / "missing.desktop", pf::FinalLink::resolved},
        {"a folder", place.dir.path(), pf::FinalLink::resolved},
        {"a file of the kernel's", QStringLiteral("/proc/self/status"), pf::FinalLink::resolved},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(pf::readOutsideFile(c.path, pf::OutsideKind::keyFile, c.link));
    }
    EXPECT_EQ(pf::readOutsideFile(place.link, pf::OutsideKind::keyFile, pf::FinalLink::resolved),
              "[Desktop Entry]\nName=Mine\n");
}

TEST(OutsideFile, AFileLongerThanItsKindAllowsIsNotReadAndAHeadIsCutAtItsLength) {
    testenv::ScratchDir dir;
    const qint64 limit = pf::outsideFileLimit(pf::OutsideKind::keyFile);
    ASSERT_TRUE(testenv::writeBytes(dir / "full.desktop", testenv::longLine(limit)));
    ASSERT_TRUE(testenv::writeBytes(dir / "over.desktop", testenv::longLine(limit + 1)));
    EXPECT_EQ(pf::readOutsideFile(dir / "full.desktop", pf::OutsideKind::keyFile)->size(), limit);
    EXPECT_FALSE(pf::readOutsideFile(dir / "over.desktop", pf::OutsideKind::keyFile));
    EXPECT_EQ(pf::readOutsideFileHead(dir / "over.desktop", 64), QByteArray(64, 'x'));
    ASSERT_TRUE(testenv::writeBytes(dir / "empty", ""));
    EXPECT_EQ(pf::readOutsideFile(dir / "empty", pf::OutsideKind::trashRecord), QByteArray(""));
    for (const auto kind : {pf::OutsideKind::keyFile, pf::OutsideKind::propertyList, pf::OutsideKind::addOnMetadata,
                            pf::OutsideKind::trashRecord, pf::OutsideKind::packageRecords, pf::OutsideKind::font})
        EXPECT_GT(pf::outsideFileLimit(kind), 0);
}

TEST(OutsideFile, ReadsByNameInAnOpenFolderTheSameWay) {
    Place place;
    const int folder = ::open(QFile::encodeName(place.dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(pf::readOutsideFileAt(folder, "entry.desktop", pf::OutsideKind::trashRecord), "[Desktop Entry]\nName=Mine\n");
    for (const char* name : {"fifo.desktop", "socket.desktop", "zero.desktop", "link.desktop", "missing", "../entry.desktop/x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(pf::readOutsideFileAt(folder, name, pf::OutsideKind::trashRecord));
    }
    ::close(folder);
    EXPECT_FALSE(pf::readOutsideFileAt(-1, "entry.desktop", pf::OutsideKind::trashRecord));
}

// A file another user owns: the kernel lets only its owner read it without stamping its access
// time (and only its owner set that time back). Read as such a user (the tests may run as root,
// who may do both), a head read that must keep the time reads nothing and moves nothing; the
// ordinary head read still reads it.
TEST(OutsideFile, AHeadReadThatMustKeepTheAccessTimeNeverStampsAnotherUsersFile) {
    testenv::ScratchDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString program = dir / "program";
    testenv::writeBytes(program, QByteArray(128, 'e'));
    ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Read before it was last written: a read on a relatime mount stamps it.
    const struct timespec times[2] = {{1'600'000'000, 0}, {1'700'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(program).constData(), times, 0), 0);
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user is made as root";

    EXPECT_TRUE(testenv::runUnprivileged([&] { return !pf::readOutsideFileHead(program, 64, pf::AccessTime::kept); }));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(program).constData(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, 1'600'000'000) << "the file reads as used now";

    EXPECT_TRUE(testenv::runUnprivileged([&] { return pf::readOutsideFileHead(program, 64) == QByteArray(64, 'e'); }));
}
