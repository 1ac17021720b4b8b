// SPDX-License-Identifier: GPL-3.0-or-later
// One home of many small folders, sized by every screen that sizes a tree: the disk lens, the
// developer cleaner (its rows and its header), the smart scan's system junk and Large Files all
// give du's figure, since a folder's own blocks go with it and each is counted once.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>

#include "app/SmartScanWiring.h"
#include "core/SafetyGuard.h"
#include "core/SizeScanner.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"
#include "tools/files/LargeFileSearch.h"

namespace {

DiskNode::Ptr child(const DiskNode::Ptr& node, const QString& name) {
    for (const auto& c : node ? node->children : std::vector<DiskNode::Ptr>{})
        if (c->name == name) return c;
    return nullptr;
}

// A node's size, none when the node is missing (so a missing row fails, never crashes).
std::optional<qint64> sizeOf(const DiskNode::Ptr& node) { return node ? std::optional<qint64>(node->size) : std::nullopt; }

std::optional<qint64> sizeListed(const QList<ScannedItem>& items, const QString& path) {
    for (const ScannedItem& item : items)
        if (item.path == path) return item.size;
    return std::nullopt;
}

// Many folders of empty files (all their bytes are the folders' own blocks) in a developer cache
// and in an application's cache, and a large file in Downloads.
struct ManyFoldersHome {
    QString home = testenv::home();
    QStringList made{".cache/pip", ".cache/someapp", "Downloads"};
    ManyFoldersHome() {
        // 200 folders of the application's cache hold 800 KB of their own blocks and nothing else:
        // above the smart scan's threshold of 512 KB only when they are counted.
        for (int f = 0; f < 200; ++f)
            for (int i = 0; i < 20; ++i) {
                if (f < 120) write(QString(".cache/pip/http/%1/%2/e%3").arg(f % 12).arg(f).arg(i), 0);
                write(QString(".cache/someapp/shards/%1/e%2").arg(f).arg(i), 0);
            }
        write(".cache/pip/wheels/one.whl", 600'000);
        write("Downloads/disc.iso", 3'000'000);
    }
    ~ManyFoldersHome() {
        for (const QString& place : made) QDir(at(place)).removeRecursively();
    }
    QString at(const QString& relative) const { return home + "/" + relative; }
    void write(const QString& relative, qint64 bytes) {
        QDir().mkpath(QFileInfo(at(relative)).path());
        QFile file(at(relative));
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(bytes, 'b'));
    }
};

}  // namespace

TEST(SizesAgreeAcrossScreens, EveryScreenThatSizesATreeGivesDusFigure) {
    ManyFoldersHome fx;
    const qint64 pip = testenv::duBytes(fx.at(".cache/pip"));
    const qint64 someapp = testenv::duBytes(fx.at(".cache/someapp"));
    const qint64 downloads = testenv::duBytes(fx.at("Downloads"));
    const qint64 disc = testenv::allocatedBytes(fx.at("Downloads/disc.iso"));
    if (testenv::referenceWalk(QFile::encodeName(fx.at(".cache/someapp"))).folderBlocks == 0)
        GTEST_SKIP() << "this file system gives folders no blocks of their own";
    ASSERT_EQ(testenv::referenceWalk(QFile::encodeName(fx.at(".cache/someapp"))).bytes, 0);  // files alone: "Zero KB"

    // The disk lens.
    const auto lens = SizeScanner::shared().buildDiskTreeNow(fx.home, 2);
    EXPECT_EQ(sizeOf(child(child(lens, ".cache"), "pip")), pip);
    EXPECT_EQ(sizeOf(child(child(lens, ".cache"), "someapp")), someapp);
    EXPECT_EQ(sizeOf(child(lens, "Downloads")), downloads);
    EXPECT_EQ(sizeOf(child(child(lens, "Downloads"), "disc.iso")), disc);

    // The developer cleaner: its row and its header.
    DeveloperCleanerViewModel developer(DeveloperCleanerViewModel::Dependencies::standard());
    developer.loadFullScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !developer.isLoading(); }, 30000));
    QList<ScannedItem> rows;
    for (const auto& group : developer.toolchainGroups()) rows << group.items;
    EXPECT_EQ(sizeListed(rows, fx.at(".cache/pip")), pip);
    qint64 rowsByDu = 0;
    for (const ScannedItem& row : rows) rowsByDu += testenv::duBytes(row.path);
    EXPECT_EQ(developer.totalDevCacheSize(), rowsByDu);

    // The smart scan's system junk.
    const QList<ScannedItem> junk = smartscan::scanSystemJunk(smartscan::standardJunkScanContext());
    EXPECT_EQ(sizeListed(junk, fx.at(".cache/someapp")), someapp);

    // Large Files sizes files: the file's blocks, as the lens shows that file.
    LargeFileSearchLimits limits;
    limits.minimumBytes = 1'000'000;
    limits.maximumItems = 100;
    limits.entryBudget = 1'000'000;
    const LargeFilesFound large = searchLargeFiles({fx.home}, limits, SafetyGuard::shared());
    EXPECT_EQ(sizeListed(large.items, fx.at("Downloads/disc.iso")), disc);
}
