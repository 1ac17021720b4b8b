// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's removal and Trash moves on real trees: a folder on the way swapped for a link,
// bind mounts the st_dev test cannot see, trees deeper than PATH_MAX, hidden entries in totals,
// and Trash names for very long file names.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/TreeWalk.h"
#include "platform/files/FileRemoval.h"
#include "platform/files/FreedesktopTrash.h"
#include "platform/files/PathResolution.h"
#include "support/FileChecks.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"

namespace files = platform::files;

namespace {

// The same removal in both of its forms: for good, and into a Trash.
enum class Mode { remove, trash };
// Each call gets a fresh HardLinkLedger, so no hard-link bookkeeping carries from one call to the
// next; paths go to the platform as bytes from QFile::encodeName, and the Trash folder is passed
// only in trash mode.
platform::RemovalReport act(Mode mode, const QString& path, const QString& root, const QString& trash) {
    platform::HardLinkLedger ledger;
    const QByteArray bytes = QFile::encodeName(path);
    return mode == Mode::remove ? platform::removeItem(bytes, QFile::encodeName(root), ledger)
                                : platform::moveItemToTrash(bytes, QFile::encodeName(root), trash, ledger);
}

class TrustedRemoval : public ::testing::TestWithParam<Mode> {
protected:
    // Declared before mounts, so mounts is destroyed first, while the scratch tree still exists.
    testenv::ScratchDir scratch;
    testenv::ScratchMounts mounts;
    QString trash() const { return scratch / "home/.local/share/Trash"; }
};

TEST_P(TrustedRemoval, AFolderOnTheWaySwappedForALinkIsRefused) {
    const QString home = scratch.makeDir("home");
    const QString precious = scratch.writeFile("home/Documents/proj/cache/keep.txt", 10);
    scratch.makeDir("home/go/pkg");
    // mod now leads into Documents/proj, so the path below reaches Documents/proj/cache through a
    // folder that is a link; both modes must refuse and leave keep.txt where it is.
    ASSERT_TRUE(QFile::link(home + "/Documents/proj", home + "/go/pkg/mod"));
    const platform::RemovalReport report = act(GetParam(), home + "/go/pkg/mod/cache", home, trash());
    EXPECT_EQ(report.outcome, platform::RemovalOutcome::throughLink);
    EXPECT_TRUE(report.isRefusal());
    EXPECT_TRUE(testenv::existsAt(precious));
    EXPECT_FALSE(testenv::existsAt(trash() + "/files/cache"));
    // The home folder itself may be reached through a link: that is where the user's files are.
    ASSERT_TRUE(QFile::link(home, scratch / "home-link"));
    const QString cacheFile = scratch.writeFile("home/.cache/pip/x.bin", 10);
    // Here the root itself is the link and nothing below it is one, so the file is removed or
    // trashed.
    EXPECT_TRUE(act(GetParam(), scratch / "home-link/.cache/pip/x.bin", scratch / "home-link", trash()).isRemoved());
    EXPECT_FALSE(testenv::existsAt(cacheFile));
}

TEST_P(TrustedRemoval, BindMountsAreMountPointsAndAreNeverEntered) {
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    const QString home = scratch.makeDir("home");
    const QString precious = scratch.writeFile("home/Documents/precious/p.txt", 10);
    const QString target = scratch.makeDir("home/.cache/pip/bound");
    ASSERT_TRUE(mounts.bind(home + "/Documents/precious", target));
    // The bind target sits on the same file system as its parent, yet it must still count as a
    // mount point.
    EXPECT_TRUE(platform::isMountPoint(target));
    EXPECT_FALSE(platform::isMountPoint(home + "/.cache/pip"));

    // The mount point itself and a file inside it are refused as mountPoint; their parent is
    // refused as holdsMount, since removing it would reach into the mount.
    EXPECT_EQ(act(GetParam(), target, home, trash()).outcome, platform::RemovalOutcome::mountPoint);
    EXPECT_EQ(act(GetParam(), target + "/p.txt", home, trash()).outcome, platform::RemovalOutcome::mountPoint);
    const platform::RemovalReport outer = act(GetParam(), home + "/.cache/pip", home, trash());
    EXPECT_EQ(outer.outcome, platform::RemovalOutcome::holdsMount);
    EXPECT_TRUE(testenv::existsAt(precious));
}

TEST_P(TrustedRemoval, TreesDeeperThanPathMaxAreRemovedWhole) {
    const QString home = scratch.makeDir("home");
    const QString top = scratch.makeDir("home/.cache/pip/deep");
    // 24 levels of 200-byte names: about 4.8 KB of path, past PATH_MAX (4096).
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const QByteArray name(200, 'd');
    for (int level = 0; level < 24; ++level) {
        ASSERT_EQ(::mkdirat(fd, name.constData(), 0755), 0);
        // f.bin is written at each level before descending, top included, so there are 24 files;
        // the last folder made stays empty.
        const int file = ::openat(fd, "f.bin", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, QByteArray(2048, 'x').constData(), 2048), 2048);
        ::close(file);
        // The parent descriptor is closed before the check so it is not left open; fd then names
        // the folder one level down.
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    ::close(fd);
    // Every f.bin holds the same 2048 bytes, so the top one's allocated size is taken for all 24.
    const qint64 perFile = testenv::allocatedBytes(top + "/f.bin");
    ASSERT_GT(perFile, 0);
    // The files and the 25 folders' own blocks, read level by level: what goes with the tree.
    qint64 whole = 24 * perFile;
    // Descends by the same name until openat fails below the deepest, empty folder; st_blocks
    // counts 512-byte units, so 8 blocks add 4096 bytes.
    for (int at = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY); at >= 0;) {
        struct stat level {};
        if (::fstat(at, &level) == 0) whole += qint64(level.st_blocks) * 512;
        const int next = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(at);
        at = next;
    }
    // The total must come out the same with a small and a large budget.
    for (qint64 budget : {qint64(1000), qint64(1'000'000)}) {
        const auto total = files::allocatedTotalOf(QFile::encodeName(top), budget);
        ASSERT_TRUE(total);
        EXPECT_EQ(total->bytes, whole) << budget;
    }
    const platform::RemovalReport report = act(GetParam(), top, home, trash());
    EXPECT_TRUE(report.isRemoved());
    EXPECT_FALSE(testenv::existsAt(top));
    if (GetParam() == Mode::remove) {
        EXPECT_EQ(report.freedBytes, whole);
    } else {
        EXPECT_EQ(report.freedBytes, whole);  // moved, counted the same way
        // Path-based clean-up could not remove the deep tree: empty the Trash descriptor by descriptor.
        EXPECT_EQ(platform::emptyTrashReporting(trash(), "/").freedBytes, whole);
    }
}

// Runs every TrustedRemoval test once per mode, named Permanent and Trash.
INSTANTIATE_TEST_SUITE_P(BothModes, TrustedRemoval, ::testing::Values(Mode::remove, Mode::trash),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param == Mode::remove ? "Permanent" : "Trash");
                         });

TEST(AllocatedTotals, HiddenEntriesAreSizedAtAnyDepth) {
    testenv::ScratchDir dir;
    const QString a = dir.writeFile("models/.blobs/sha256-1", 700'000);
    const QString b = dir.writeFile("models/.hidden-file", 800'000);
    const QString c = dir.writeFile("models/visible/.x", 64'000);
    const qint64 folders = testenv::allocatedBytes(dir / "models") + testenv::allocatedBytes(dir / "models/.blobs") +
                           testenv::allocatedBytes(dir / "models/visible");
    const qint64 expected = folders + testenv::allocatedBytes(a) + testenv::allocatedBytes(b) + testenv::allocatedBytes(c);
    // Budgets of 100 and 1,000,000 must give the same total, which includes the three folders' own
    // blocks and the three dot-named files.
    for (qint64 budget : {qint64(100), qint64(1'000'000)}) {
        const auto total = files::allocatedTotalOf(QFile::encodeName(dir / "models"), budget);
        ASSERT_TRUE(total);
        EXPECT_EQ(total->bytes, expected) << budget;
    }
}

TEST(TrashEntryNames, LongNamesAreShortenedWithAUniqueSuffixAndNeverCutACharacter) {
    const QByteArray shortName = "report.txt";
    EXPECT_EQ(platform::trashEntryName(shortName, 1), shortName);
    // Attempt 1 keeps the name as it is; a later attempt appends a dot and its number, as 2 gives
    // report.txt.2.
    EXPECT_EQ(platform::trashEntryName(shortName, 2), "report.txt.2");

    const QByteArray longName = QByteArray(243, 'a') + "\xc3\xa9\xc3\xa9";  // 247 bytes, ends in two "é"
    QSet<QByteArray> seen;
    for (int attempt = 1; attempt <= 12; ++attempt) {
        const QByteArray shortened = platform::trashEntryName(longName, attempt);
        // Each shortened name leaves at least 10 bytes under the 255-byte limit and keeps at least
        // the first 200 of the 243 'a's.
        EXPECT_LE(shortened.size() + 10, 255);
        EXPECT_TRUE(shortened.startsWith(QByteArray(200, 'a')));
        // A cut in the middle of a two-byte é would leave invalid UTF-8, which fromUtf8 turns into
        // replacement characters.
        EXPECT_FALSE(QString::fromUtf8(shortened).contains(QChar::ReplacementCharacter)) << shortened.constData();
        seen.insert(shortened);
    }
    // Twelve attempts must give twelve different names, so the suffix survives the shortening.
    EXPECT_EQ(seen.size(), 12);
}

}  // namespace
