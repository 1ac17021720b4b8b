// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "monitoring/sampling/TrashScan.h"
#include "platform/Locations.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

using namespace TrashScan;

namespace {

// A file of `logical` bytes holding data only in its first block.
QString sparseFile(const testenv::ScratchDir& d, const QString& relative, qint64 logical) {
    const QString path = d.writeFile(relative, 4096);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.resize(logical));
    return path;
}

}  // namespace

// Sizes are allocated bytes, as the tree walk counts them: no link is followed (a trashed link to
// /usr never walks /usr), a sparse file counts the blocks it holds, a hard-linked file once.
TEST(TrashScan, PathSizesCountAllocatedBytesFollowNoLinkAndCountAHardLinkedFileOnce) {
    testenv::ScratchDir d;
    d.makeDir("empty");
    EXPECT_EQ(calculatePathSize(d / "empty"), testenv::allocatedBytes(d / "empty"));  // its own blocks
    EXPECT_EQ(calculatePathSize(d / "missing"), 0);

    const QString a = d.writeFile("tree/a.bin", 1000);
    const QString hidden = d.writeFile("tree/sub/.hidden", 300);
    const QString deep = d.writeFile("tree/sub/deeper/b.bin", 50);
    const QString sparse = sparseFile(d, "tree/sparse.img", 64 * 1024 * 1024);
    const QString linked = d.writeFile("tree/one-name.bin", 20000);
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(d / "tree/sub/other-name.bin").constData()), 0);
    d.writeFile("outside/big.bin", 70000);
    ASSERT_TRUE(QFile::link(d / "outside/big.bin", d / "tree/link-to-file"));
    ASSERT_TRUE(QFile::link(d / "outside", d / "tree/link-to-folder"));
    ASSERT_TRUE(QFile::link(d / "nowhere", d / "tree/dangling"));

    qint64 links = 0;
    for (const char* link : {"tree/link-to-file", "tree/link-to-folder", "tree/dangling"})
        links += testenv::allocatedBytes(d / link);
    qint64 folders = 0;  // their own blocks go with them, as du counts them
    for (const char* folder : {"tree", "tree/sub", "tree/sub/deeper"}) folders += testenv::allocatedBytes(d / folder);
    const qint64 expected = testenv::allocatedBytes(a) + testenv::allocatedBytes(hidden) + testenv::allocatedBytes(deep) +
                            testenv::allocatedBytes(sparse) + testenv::allocatedBytes(linked) + links + folders;
    EXPECT_EQ(calculatePathSize(d / "tree"), expected);
    EXPECT_LT(calculatePathSize(d / "tree"), 64 * 1024 * 1024) << "the sparse file counts what it holds";
    EXPECT_EQ(calculatePathSize(d / "tree/link-to-file"), testenv::allocatedBytes(d / "tree/link-to-file"))
        << "a link is measured as itself, never as its target";
    EXPECT_EQ(calculatePathSize(d / "tree/link-to-folder"), testenv::allocatedBytes(d / "tree/link-to-folder"));
}

TEST(TrashScan, TotalsCountEntriesDirectlyInsideEachTrashFilesFolder) {
    testenv::ScratchDir d;
    const qint64 bytes = testenv::allocatedBytes(d.writeFile("home-trash/files/report.pdf", 2000)) +
                         testenv::allocatedBytes(d.writeFile("home-trash/files/old project/src/main.c", 500)) +
                         testenv::allocatedBytes(d.writeFile("home-trash/files/old project/README", 100)) +
                         testenv::allocatedBytes(d.writeFile("usb-trash/files/.hidden-item", 40)) +
                         testenv::allocatedBytes(d / "home-trash/files/old project") +
                         testenv::allocatedBytes(d / "home-trash/files/old project/src");
    // Records are not the Trash's contents, but an entry counts only with its record.
    for (const char* record : {"home-trash/info/report.pdf.trashinfo", "home-trash/info/old project.trashinfo",
                               "usb-trash/info/.hidden-item.trashinfo", "usb-trash/info/usr.trashinfo"})
        d.writeFile(record, 30);
    d.writeFile("usb-trash/files/stray.bin", 4000);  // no record: not counted
    ASSERT_TRUE(QFile::link("/usr", d / "usb-trash/files/usr"));
    EXPECT_EQ(measureTrashFolders({d / "home-trash", d / "usb-trash", d / "missing-trash"}),
              (TrashTotals{bytes + testenv::allocatedBytes(d / "usb-trash/files/usr"), 4,
                           bytes + testenv::allocatedBytes(d / "usb-trash/files/usr"), 2}))
        << "the entries of the other drive's Trash are counted apart too";
    EXPECT_EQ(measureTrashFolders({}), (TrashTotals{}));
    // Asked for, the largest entries of every Trash are named, by the names the user gave them.
    const qint64 project = testenv::allocatedBytes(d / "home-trash/files/old project") +
                           testenv::allocatedBytes(d / "home-trash/files/old project/src") +
                           testenv::allocatedBytes(d / "home-trash/files/old project/src/main.c") +
                           testenv::allocatedBytes(d / "home-trash/files/old project/README");
    const TrashTotals named = measureTrashFolders({d / "home-trash", d / "usb-trash"}, 1);
    EXPECT_EQ(named.largest, (QList<TrashTotals::Entry>{{QStringLiteral("old project"), project}}));
    EXPECT_EQ(measureTrashFolders({d / "home-trash", d / "usb-trash"}, 9).largest.size(), 4);
    // The user's own Trash is the first; one that is refused comes as an empty place, read as nothing.
    EXPECT_EQ(measureTrashFolders({QString(), d / "home-trash"}).otherVolumesCount, 2);
    EXPECT_EQ(measureTrashFolders({d / "home-trash"}).otherVolumesCount, 0);
}

TEST(TrashScan, TheUsersTrashComesFirst) {
    const QStringList folders = userTrashFolders();
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(), platform::userTrashDirectory());
    EXPECT_EQ(folders.size(), QSet<QString>(folders.begin(), folders.end()).size());
}
