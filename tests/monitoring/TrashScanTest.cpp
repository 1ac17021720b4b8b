#include <gtest/gtest.h>

#include <QFile>

#include "monitoring/sampling/TrashScan.h"
#include "platform/Locations.h"
#include "support/TestEnvironment.h"

using namespace TrashScan;

TEST(TrashScan, PathSizesCountFilesBelowFoldersAndFollowLinksToFilesOnly) {
    testenv::ScratchDir d;
    d.makeDir("empty");
    EXPECT_EQ(calculatePathSize(d / "empty"), 0);
    EXPECT_EQ(calculatePathSize(d / "missing"), 0);

    d.writeFile("tree/a.bin", 1000);
    d.writeFile("tree/sub/.hidden", 300);
    d.writeFile("tree/sub/deeper/b.bin", 50);
    d.writeFile("outside/big.bin", 7000);
    ASSERT_TRUE(QFile::link(d / "outside/big.bin", d / "tree/link-to-file"));
    ASSERT_TRUE(QFile::link(d / "outside", d / "tree/link-to-folder"));
    ASSERT_TRUE(QFile::link(d / "nowhere", d / "tree/dangling"));
    EXPECT_EQ(calculatePathSize(d / "tree"), 1000 + 300 + 50 + 7000);
    EXPECT_EQ(calculatePathSize(d / "tree/link-to-file"), 7000);
    EXPECT_EQ(calculatePathSize(d / "tree/dangling"), 0);
}

TEST(TrashScan, TotalsCountEntriesDirectlyInsideEachFolder) {
    testenv::ScratchDir d;
    d.writeFile("home-trash/report.pdf", 2000);
    d.writeFile("home-trash/old project/src/main.c", 500);
    d.writeFile("home-trash/old project/README", 100);
    d.writeFile("usb-trash/.hidden-item", 40);
    EXPECT_EQ(measureTrashFolders({d / "home-trash", d / "usb-trash", d / "missing-trash"}),
              (TrashTotals{2000 + 500 + 100 + 40, 3}));
    EXPECT_EQ(measureTrashFolders({}), (TrashTotals{}));
}

TEST(TrashScan, TheUsersTrashComesFirst) {
    const QStringList folders = userTrashFolders();
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(), platform::userTrashFilesDirectory());
    EXPECT_EQ(folders.size(), QSet<QString>(folders.begin(), folders.end()).size());
}
