// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <unistd.h>

#include "FixtureHome.h"
#include "support/FileChecks.h"
#include "toolkit/CatalogueSupport.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"

namespace {

using cleanertest::FixtureHome;

QStringList ids(const QList<DeveloperCacheGroup>& groups) {
    QStringList out;
    for (const auto& g : groups) out << g.id;
    return out;
}
QStringList names(const QList<ScannedItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.name;
    return out;
}

TEST(DeveloperCleanerEngine, EmptyHomeGivesNoGroups) {
    FixtureHome fx;
    DeveloperCleanerEngine engine(fx.home(), fx.admission(), fx.measure());
    EXPECT_TRUE(engine.scanAllDeveloperCaches().isEmpty());
    EXPECT_EQ(fx.guardCalls(), 0);  // nothing existed, so nothing was judged
}

TEST(DeveloperCleanerEngine, ThresholdsAreStrictlyGreaterThan) {
    FixtureHome fx;
    fx.folder("Library/Developer/Xcode/DerivedData/AtLimit-abc", 102'400);
    fx.folder("Library/Developer/Xcode/DerivedData/Over-abc", 102'401);
    fx.folder(".cache/pip", 524'288);
    fx.folder(".cache/uv", 524'289);
    DeveloperCleanerEngine engine(fx.home(), fx.admission(), fx.measure());
    const auto groups = engine.scanAllDeveloperCaches();
    ASSERT_EQ(ids(groups), (QStringList{"xcode_derived_data", "python_caches"}));
    EXPECT_EQ(names(groups[0].items), QStringList{"Over-abc"});
    EXPECT_EQ(names(groups[1].items), QStringList{"uv"});
}

TEST(DeveloperCleanerEngine, GroupsKeepCatalogueOrderAndItemsSortStablyBySize) {
    FixtureHome fx;
    fx.folder("Library/Caches/Homebrew", 50'000'000);  // group 5, the largest
    fx.folder(".gradle/caches", 1'000'000);
    fx.folder(".cargo/registry/cache", 1'000'000);      // same size, earlier in the table
    fx.folder("Library/Caches/go-build", 3'000'000);
    fx.folder("Library/Developer/Xcode/iOS DeviceSupport", 600'000);  // group 2
    DeveloperCleanerEngine engine(fx.home(), fx.admission(), fx.measure());
    const auto groups = engine.scanAllDeveloperCaches();
    ASSERT_EQ(ids(groups), (QStringList{"xcode_simulators", "native_toolchain_caches"}));
    EXPECT_EQ(names(groups[1].items), (QStringList{"Homebrew", "go-build", "cache", "caches"}));
    EXPECT_EQ(groups[1].items[2].path, fx.path(".cargo/registry/cache"));
    EXPECT_EQ(groups[1].totalSize(), 55'000'000);
    EXPECT_EQ(groups[1].categoryType, DevTabCategory::packageManagers);
}

TEST(DeveloperCleanerEngine, ItemsCarryTheirRowAndTheGuardDecides) {
    FixtureHome fx;
    fx.file(".turbo", 2'000'000);  // a plain file where a folder is expected
    fx.folder(".pnpm-store", 2'000'000);
    fx.refuse(".pnpm-store");
    const QString derived = fx.folder("Library/Developer/Xcode/DerivedData/App-xyz", 900'000);
    fx.folder("Library/Developer/Xcode/DerivedData/Refused-xyz", 900'000);
    fx.refuse("Library/Developer/Xcode/DerivedData/Refused-xyz");
    fx.folder("Library/Developer/Xcode/DerivedData/.hidden", 900'000);
    DeveloperCleanerEngine engine(fx.home(), fx.admission(), fx.measure());
    const auto groups = engine.scanAllDeveloperCaches();
    ASSERT_EQ(ids(groups), (QStringList{"xcode_derived_data", "web_package_caches"}));

    ASSERT_EQ(groups[0].items.size(), 1);
    const ScannedItem& build = groups[0].items[0];
    EXPECT_EQ(build.path, derived);
    EXPECT_EQ(build.detailNote, QString("Xcode build cache & module index"));
    ASSERT_TRUE(build.dateModified.has_value());
    EXPECT_LE(qAbs(build.dateModified->secsTo(QDateTime::currentDateTime())), 60);

    ASSERT_EQ(groups[1].items.size(), 1);
    const ScannedItem& turbo = groups[1].items[0];
    EXPECT_EQ(turbo.path, fx.path(".turbo"));
    EXPECT_TRUE(turbo.isDirectory);
    EXPECT_FALSE(turbo.dateModified.has_value());
    EXPECT_EQ(turbo.detailNote, QString("Turborepo Global Build Cache"));
    EXPECT_EQ(turbo.category, ScanCategoryID::developerJunk);
    EXPECT_EQ(turbo.safetyLevel, SafetyLevel::safe);
    EXPECT_FALSE(turbo.isSelected);
}

TEST(DeveloperCleanerEngine, UnlistableDerivedDataLeavesOnlyThatGroupOut) {
    FixtureHome fx;
    fx.file("Library/Developer/Xcode/DerivedData", 5'000'000);  // exists, cannot be listed
    fx.folder(".yarn/cache", 700'000);
    DeveloperCleanerEngine engine(fx.home(), fx.admission(), fx.measure());
    EXPECT_EQ(ids(engine.scanAllDeveloperCaches()), QStringList{"web_package_caches"});
}

TEST(DeveloperCleanerEngine, ARowInsideAnotherListedRowIsFoldedIntoIt) {
    // Rows never overlap: ~/.npm holds ~/.npm/_cacache, so only ~/.npm is a row and the group's
    // total is the sum of its rows; across groups too (a Cursor cache inside a listed folder).
    FixtureHome fx;
    fx.folder(".npm", 3'000'000);
    fx.folder(".npm/_cacache", 2'000'000);
    fx.folder(".cache/pip", 1'000'000);
    DeveloperCleanerEngine engine(fx.home(), fx.admission(), fx.measure());
    const auto groups = engine.scanAllDeveloperCaches();
    ASSERT_EQ(groups.size(), 2);
    ASSERT_EQ(groups[0].items.size(), 1);
    EXPECT_EQ(groups[0].items[0].path, fx.path(".npm"));
    EXPECT_EQ(groups[0].totalSize(), 3'000'000);
    qint64 rows = 0;
    for (const auto& group : groups)
        for (const auto& item : group.items) rows += item.size;
    EXPECT_EQ(rows, 4'000'000);
    // Where the outer place is refused, the inner one is the row.
    fx.refuse(".npm");
    const auto refused = engine.scanAllDeveloperCaches();
    ASSERT_FALSE(refused.isEmpty());
    ASSERT_EQ(refused[0].items.size(), 1);
    EXPECT_EQ(refused[0].items[0].path, fx.path(".npm/_cacache"));
}

// The accurate size on real files: hidden entries count, links are not followed, hard links count
// once, and the walk stops at its entry limit.
TEST(DeveloperCleanerEngine, AccurateSizeMeasuresAllocatedBlocksWithoutFollowingLinks) {
    testenv::ScratchDir dir;
    const QString outside = dir.writeFile("outside/big.bin", 4 * 1024 * 1024);
    dir.writeFile("cache/a.bin", 64 * 1024);
    dir.writeFile("cache/.hidden/b.bin", 64 * 1024);
    ASSERT_TRUE(QFile::link(outside, dir / "cache/link-to-outside"));
    ASSERT_TRUE(QFile::link(dir / "outside", dir / "cache/link-to-folder"));
    ASSERT_EQ(::link(QFile::encodeName(dir / "cache/a.bin").constData(),
                     QFile::encodeName(dir / "cache/a-hardlink.bin").constData()), 0);

    const qint64 one = DeveloperCleanerEngine::calculateAccurateSize(dir / "cache/a.bin");
    EXPECT_GE(one, 64 * 1024);
    // A link is counted as the link itself: none when its target fits in the inode, one block when
    // the scratch folder's path is long enough to need one.
    const qint64 links = testenv::allocatedBytes(dir / "cache/link-to-outside") +
                         testenv::allocatedBytes(dir / "cache/link-to-folder");
    // The folders' own blocks count too, as du counts them.
    const qint64 folder = testenv::allocatedBytes(dir / "cache");
    EXPECT_EQ(DeveloperCleanerEngine::calculateAccurateSize(dir / "cache"),
              2 * one + links + folder + testenv::allocatedBytes(dir / "cache/.hidden"));
    EXPECT_EQ(catalogue::allocatedSize(dir / "cache", 1000, /*includeHidden=*/false), one + folder + links);
    EXPECT_LT(DeveloperCleanerEngine::calculateAccurateSize(dir / "cache/link-to-outside"), 4096 + 1);
    EXPECT_EQ(DeveloperCleanerEngine::calculateAccurateSize(dir / "missing"), 0);

    testenv::ScratchDir many;
    for (int i = 0; i < 10; ++i) many.writeFile(QString("f%1").arg(i), 4096);
    // The folder's own blocks, then the files the budget reaches.
    const qint64 own = testenv::allocatedBytes(many.path());
    const qint64 all = catalogue::allocatedSize(many.path(), 1000, true);
    EXPECT_EQ((catalogue::allocatedSize(many.path(), 4, true) - own) * 10, (all - own) * 4);
    EXPECT_EQ(catalogue::allocatedSize(many.path(), 0, true), 0);
}

}  // namespace
