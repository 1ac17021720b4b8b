// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SizeScanner.h"
#include "platform/files/TreeWalk.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"

namespace {

const SizeScanner& scanner() { return SizeScanner::shared(); }

DiskNode::Ptr child(const DiskNode::Ptr& node, const QString& name) {
    for (const auto& c : node->children) {
        if (c->name == name) return c;
    }
    return nullptr;
}

QStringList childNames(const DiskNode::Ptr& node) {
    QStringList names;
    for (const auto& c : node->children) names << c->name;
    return names;
}

// Whether all `count` files were made; the test asserts it.
[[nodiscard]] bool makeEmptyFiles(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile f(folder + QString("/f%1").arg(i, 4, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly)) return false;
    }
    return true;
}

TEST(DiskTree, DepthZeroIsTheRootAlone) {
    testenv::ScratchDir dir;
    dir.writeFile("a", 1000);
    const auto root = scanner().buildDiskTreeNow(dir.path(), 0);
    EXPECT_TRUE(root->isDirectory);
    EXPECT_TRUE(root->children.empty());
    EXPECT_EQ(root->size, 0);
    EXPECT_EQ(root->depth, 0);
    EXPECT_FALSE(root->dateModified());
    EXPECT_EQ(root->startAngle, 0);
    EXPECT_EQ(root->endAngle, 360);
}

TEST(DiskTree, DepthOneListsEveryEntryWithWholeFolderSizesAndAllocatedFileSizes) {
    testenv::ScratchDir dir;
    dir.writeFile("small.txt", 300);
    dir.writeFile("big.bin", 90'000);
    dir.writeFile("folder/inner.bin", 20'000);
    dir.writeFile("folder/deeper/still/more.bin", 70'000);
    dir.writeFile(".hidden", 5'000'000);
    const auto root = scanner().buildDiskTreeNow(dir.path(), 1);

    EXPECT_EQ(childNames(root), (QStringList{".hidden", "folder", "big.bin", "small.txt"}));  // by size
    const auto folder = child(root, "folder");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isDirectory);
    EXPECT_TRUE(folder->children.empty());
    // Its files and its folders' own blocks, as du counts them.
    EXPECT_EQ(folder->size, testenv::referenceAllocatedBytes(dir / "folder"));
    EXPECT_GT(folder->size, testenv::allocatedBytes(dir / "folder/inner.bin") +
                                testenv::allocatedBytes(dir / "folder/deeper/still/more.bin"));
    EXPECT_EQ(child(root, "small.txt")->size, testenv::allocatedBytes(dir / "small.txt"));  // the blocks it takes
    EXPECT_EQ(child(root, "big.bin")->size, testenv::allocatedBytes(dir / "big.bin"));
    EXPECT_EQ(root->size, testenv::referenceAllocatedBytes(dir.path()));
    for (const auto& c : root->children) {
        EXPECT_EQ(c->depth, 1);
        EXPECT_EQ(c->parent.lock(), root);
        EXPECT_TRUE(c->dateModified());
    }
}

TEST(DiskTree, DeeperTreesTotalListedChildrenAndKeepListingOrderInColorIndex) {
    testenv::ScratchDir dir;
    dir.writeFile("a/small", 100);
    dir.writeFile("b/deep/file", 7'000);
    dir.writeFile("b/medium", 2'000);
    dir.writeFile("c", 50'000);
    const auto root = scanner().buildDiskTreeNow(dir.path(), 3);

    // Listing order a, b, c gives colour indexes 0, 1, 2 whatever the size order.
    EXPECT_EQ(child(root, "a")->colorIndex, 0);
    EXPECT_EQ(child(root, "b")->colorIndex, 1);
    EXPECT_EQ(child(root, "c")->colorIndex, 2);
    EXPECT_EQ(childNames(root), (QStringList{"c", "b", "a"}));

    const auto b = child(root, "b");
    const auto deep = child(b, "deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->depth, 2);
    ASSERT_EQ(deep->children.size(), 1u);  // depth 2 folders are listed with maxDepth 3
    EXPECT_EQ(deep->children[0]->depth, 3);
    EXPECT_EQ(deep->size, testenv::allocatedBytes(dir / "b/deep") + testenv::allocatedBytes(dir / "b/deep/file"));
    EXPECT_EQ(b->size, testenv::allocatedBytes(dir / "b") + deep->size + testenv::allocatedBytes(dir / "b/medium"));
    EXPECT_EQ(root->size, testenv::allocatedBytes(dir.path()) + testenv::allocatedBytes(dir / "c") + b->size +
                              child(root, "a")->size);
    EXPECT_EQ(root->size, testenv::referenceAllocatedBytes(dir.path()));
}

TEST(DiskTree, AnglesPartitionTheParentInSizeOrder) {
    testenv::ScratchDir dir;
    dir.writeFile("big", 3 * 4096);
    dir.writeFile("small", 4096);
    dir.writeFile("empty", 0);
    dir.makeDir("void/nothing");
    const auto root = scanner().buildDiskTreeNow(dir.path(), 3);
    // The files and the three folders' own blocks: each child's arc is its share of the whole, in
    // size order one after another, and the root's own blocks keep what is left of the circle.
    ASSERT_EQ(testenv::allocatedBytes(dir / "big") + testenv::allocatedBytes(dir / "small"), 4 * 4096);
    ASSERT_EQ(root->size, testenv::referenceAllocatedBytes(dir.path()));
    const double degreesPerByte = 360.0 / double(root->size);
    double cursor = 0;
    for (const auto& c : root->children) {
        SCOPED_TRACE(c->name.toStdString());
        EXPECT_DOUBLE_EQ(c->startAngle, cursor);
        EXPECT_DOUBLE_EQ(c->endAngle, cursor + double(c->size) * degreesPerByte);
        cursor = c->endAngle;
    }
    EXPECT_DOUBLE_EQ(360 - cursor, double(testenv::allocatedBytes(dir.path())) * degreesPerByte);
    EXPECT_EQ(childNames(root).first(), "big");
    const auto empty = child(root, "empty");
    EXPECT_DOUBLE_EQ(empty->startAngle, empty->endAngle);
    // A folder's children share its own arc.
    const auto voidFolder = child(root, "void");
    ASSERT_EQ(voidFolder->children.size(), 1u);
    EXPECT_DOUBLE_EQ(voidFolder->children[0]->startAngle, voidFolder->startAngle);
    EXPECT_LE(voidFolder->children[0]->endAngle, voidFolder->endAngle);
}

TEST(DiskTree, FoldersOfManyEntriesAreListedAndMeasuredWhole) {
    testenv::ScratchDir dir;
    ASSERT_TRUE(makeEmptyFiles(dir / "many", 1200));
    dir.writeFile("many/zz-last.bin", 40'000);
    // Every entry is counted and measured; the largest are made nodes, the last by name among them.
    const auto root = scanner().buildDiskTreeNow(dir / "many", 1);
    EXPECT_EQ(root->entryCount(), 1201);
    ASSERT_EQ(root->children.size(), DiskNode::kMostEntriesMade);
    EXPECT_EQ(root->children.front()->name, "zz-last.bin");
    // The file and the folder's own blocks, as du counts them.
    const qint64 whole = testenv::allocatedBytes(dir / "many") + testenv::allocatedBytes(dir / "many/zz-last.bin");
    EXPECT_EQ(root->size, whole);

    auto node = DiskNode::create(dir / "many", true, 0, 0);
    scanner().populateChildren(node, 1);
    EXPECT_EQ(node->entryCount(), 1201);
    ASSERT_EQ(node->children.size(), DiskNode::kMostEntriesMade);
    EXPECT_EQ(node->recalculateTotalSize(), whole);
}

TEST(DiskTree, PackagesAndLinksAreLeaves) {
    testenv::ScratchDir dir;
    dir.writeFile("Tool.app/Contents/big.bin", 400'000);
    dir.writeFile("Tool.app/Contents/Info.plist");  // a bundle's own layout
    testenv::ScratchDir outside;
    outside.writeFile("target/big.bin", 400'000);
    ASSERT_EQ(::symlink(QFile::encodeName(outside / "target").constData(), QFile::encodeName(dir / "link").constData()), 0);
    const auto root = scanner().buildDiskTreeNow(dir.path(), 3);

    const auto app = child(root, "Tool.app");
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->isDirectory);
    EXPECT_TRUE(app->children.empty());
    EXPECT_EQ(app->fileType(), DiskFileType::other);
    EXPECT_EQ(app->size, testenv::referenceAllocatedBytes(dir / "Tool.app"));  // delivered whole, never entered

    const auto link = child(root, "link");
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->isDirectory);
    EXPECT_LT(link->size, 400'000);
}

TEST(DiskTree, PopulateChildrenReplacesKeepsOrIgnores) {
    testenv::ScratchDir dir;
    dir.writeFile("folder/one", 1'000);
    dir.writeFile("folder/sub/two", 9'000);
    const QString file = dir.writeFile("plain", 10);

    // A file node is left alone.
    auto fileNode = DiskNode::create(file, false, 10, 1);
    scanner().populateChildren(fileNode, 2);
    EXPECT_TRUE(fileNode->children.empty());

    // A folder gets a fresh, sorted listing; its own size and the angles stay as they were.
    auto folder = DiskNode::create(dir / "folder", true, 7, 1);
    auto stale = DiskNode::create(dir / "folder/gone", false, 99, 2);
    folder->children.push_back(stale);
    scanner().populateChildren(folder, 2);
    EXPECT_EQ(childNames(folder), (QStringList{"sub", "one"}));
    EXPECT_EQ(folder->size, 7);
    const auto sub = child(folder, "sub");
    EXPECT_EQ(sub->depth, 2);
    EXPECT_EQ(sub->colorIndex, 1);
    EXPECT_EQ(sub->parent.lock(), folder);
    ASSERT_EQ(sub->children.size(), 1u);  // depth 2 lists one level further
    EXPECT_EQ(sub->children[0]->depth, 3);
    EXPECT_EQ(sub->children[0]->startAngle, 0);
    EXPECT_EQ(sub->children[0]->endAngle, 0);
    EXPECT_EQ(folder->recalculateTotalSize(), testenv::referenceAllocatedBytes(dir / "folder"));

    // A folder that can no longer be listed keeps the children it had.
    const auto before = folder->children;
    ASSERT_TRUE(QDir(dir / "folder").removeRecursively());
    scanner().populateChildren(folder, 1);
    EXPECT_EQ(folder->children, before);
}

TEST(DiskTree, AMissingOrFileRootHasNoChildren) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("plain", 5'000);
    for (const QString& root : {dir / "missing", file}) {
        const auto tree = scanner().buildDiskTreeNow(root, 3);
        EXPECT_TRUE(tree->isDirectory);
        EXPECT_TRUE(tree->children.empty());
        EXPECT_EQ(tree->size, 0);
    }
}

TEST(DiskTree, BuildsOnAWorker) {
    testenv::ScratchDir dir;
    dir.writeFile("a", 1'000);
    auto future = scanner().buildDiskTree(dir.path(), 2);
    future.waitForFinished();
    const auto root = future.result();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size, testenv::allocatedBytes(dir.path()) + testenv::allocatedBytes(dir / "a"));
}

// The lens's total of a Linux-shaped home is the reference allocated size (what `du -sxB1` counts),
// at the root and at every folder shown; dot-entries are listed.
TEST(DiskTree, TheTreeOfALinuxHomeTotalsWhatTheReferenceWalkFinds) {
    testenv::DotHome fx;
    const auto root = scanner().buildDiskTreeNow(fx.home, 3);
    EXPECT_EQ(root->size, testenv::referenceAllocatedBytes(fx.home));
    EXPECT_FALSE(root->isPartial);
    for (const char* name : {".cache", ".local", ".cargo", ".var", ".empty", "projects", "Downloads", "link-to-outside"})
        EXPECT_TRUE(child(root, name)) << name;
    EXPECT_EQ(child(root, ".local")->size, testenv::referenceAllocatedBytes(fx.at(".local")));
    EXPECT_EQ(child(child(root, ".local"), "share")->size, testenv::referenceAllocatedBytes(fx.at(".local/share")));
    // The measured whole: the scanner's total of the same place agrees.
    EXPECT_EQ(scanner().measureWhole(fx.home).bytes, root->size);
    EXPECT_EQ(scanner().calculateSize(fx.home, std::numeric_limits<qint64>::max()), root->size);
    // Every folder shown is its own blocks and the sum of what it lists.
    std::function<void(const DiskNode::Ptr&)> check = [&](const DiskNode::Ptr& node) {
        if (!node->isDirectory || node->children.empty()) return;
        qint64 sum = testenv::allocatedBytes(node->url);
        for (const auto& c : node->children) sum += c->size;
        EXPECT_EQ(node->size, sum) << node->url.toStdString();
        for (const auto& c : node->children) check(c);
    };
    check(root);
}

// A folder at the deepest loaded level keeps its size when it is opened, however many entries.
TEST(DiskTree, OpeningAFolderAtTheDeepestLevelKeepsItsSize) {
    testenv::DotHome fx;
    const auto root = scanner().buildDiskTreeNow(fx.home, 3);
    for (const QString& path : {fx.at(".cache/thumbnails/large"), fx.at("projects/repo/objects"), fx.at("projects/repo/.git")}) {
        SCOPED_TRACE(path.toStdString());
        DiskNode::Ptr node = root;
        for (const QString& part : path.mid(fx.home.size() + 1).split('/')) node = child(node, part);
        ASSERT_TRUE(node);
        ASSERT_TRUE(node->children.empty());
        const qint64 before = node->size;
        EXPECT_EQ(before, testenv::referenceAllocatedBytes(path));
        scanner().populateChildren(node, 2);
        EXPECT_FALSE(node->children.empty());
        EXPECT_EQ(node->recalculateTotalSize(), before);
    }
    // 2,000 entries at depth 3, all counted, the largest made nodes.
    const auto large = child(child(child(root, ".cache"), "thumbnails"), "large");
    EXPECT_EQ(large->entryCount(), 2000);
    EXPECT_EQ(large->children.size(), DiskNode::kMostEntriesMade);
}

// A second name of a file counted elsewhere in the walk adds nothing when its folder is opened.
TEST(DiskTree, OpeningAFolderCountsAFileWithSeveralNamesWhereTheWalkDid) {
    testenv::DotHome fx;
    const auto root = scanner().buildDiskTreeNow(fx.home, 1);
    const auto docs = child(root, "Documents");
    ASSERT_TRUE(docs);
    const qint64 before = docs->size;
    scanner().populateChildren(docs, 1);
    EXPECT_EQ(docs->recalculateTotalSize(), before);
    EXPECT_EQ(child(docs, "twin.bin")->size, 0);
    EXPECT_EQ(child(docs, "linked.bin")->size, 0);
}

TEST(DiskTree, AMountInsideIsItsOwnVolumeNeverSummed) {
    testenv::DotHome fx;
    const qint64 reference = testenv::referenceAllocatedBytes(fx.home);
    fx.scratch.makeDir("home/data");
    testenv::ScratchMounts mounts;
    if (auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    ASSERT_TRUE(mounts.tmpfs(fx.at("data")));
    QFile big(fx.at("data/big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(1'000'000, 'm'));
    big.close();
    const auto root = scanner().buildDiskTreeNow(fx.home, 3);
    EXPECT_EQ(root->size, reference);
    const auto data = child(root, "data");
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->isMountPoint);
    EXPECT_TRUE(data->isDirectory);
    EXPECT_EQ(data->size, 0);
    EXPECT_TRUE(data->children.empty());
    scanner().populateChildren(data, 2);
    EXPECT_TRUE(data->children.empty());  // never entered from the parent's tree
    EXPECT_GE(scanner().buildDiskTreeNow(fx.at("data"), 1)->size, 1'000'000);  // its own root
}

// Every folder shown carries its own date, in the first tree and in the folders opened below it.
TEST(DiskTree, FoldersCarryTheirDatesAtEveryDepthAndWhenOpened) {
    testenv::ScratchDir dir;
    dir.writeFile("a/b/c/d/e/leaf.bin", 100);
    const QStringList folders = {"a/b/c/d/e", "a/b/c/d", "a/b/c", "a/b", "a"};  // deepest first
    qint64 instant = 1700000000000;
    for (const QString& folder : folders) {
        const struct timespec times[2] = {{instant / 1000, 0}, {instant / 1000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir / folder).constData(), times, 0), 0);
        instant += 86'400'000;
    }
    auto expectDate = [&](const DiskNode::Ptr& node, const QString& folder) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(node && node->dateModified());
        const qint64 expected = 1700000000000 + 86'400'000 * qint64(folders.indexOf(folder));
        EXPECT_EQ(node->dateModified()->toMSecsSinceEpoch(), expected);
    };
    const auto root = scanner().buildDiskTreeNow(dir.path(), 2);
    const auto a = child(root, "a");
    expectDate(a, "a");
    const auto b = child(a, "b");
    expectDate(b, "a/b");
    ASSERT_TRUE(b->children.empty());
    scanner().populateChildren(b, 3);  // below what the first walk kept
    const auto c = child(b, "c");
    expectDate(c, "a/b/c");
    const auto d = child(c, "d");
    expectDate(d, "a/b/c/d");
    expectDate(child(d, "e"), "a/b/c/d/e");
}

// The deepest folders of a first tree are dated when shown: one moved away since the walk, or put
// back as a link to another folder, shows no date rather than another folder's or a made-up one,
// and keeps the size the walk gave.
TEST(DiskTree, AFolderGoneOrALinkNowBeforeItsDateIsShownShowsNoDate) {
    testenv::ScratchDir dir;
    dir.writeFile("kept/a.bin", 100);
    dir.writeFile("gone/b.bin", 30'000);
    dir.writeFile("linked/c.bin", 30'000);
    const auto root = scanner().buildDiskTreeNow(dir.path(), 1);
    const auto gone = child(root, "gone");
    const auto linked = child(root, "linked");
    ASSERT_TRUE(gone && linked);
    const qint64 size = gone->size;
    ASSERT_EQ(::rename(QFile::encodeName(dir / "gone").constData(), QFile::encodeName(dir / "elsewhere").constData()), 0);
    ASSERT_TRUE(QDir(dir / "linked").removeRecursively());
    ASSERT_TRUE(QFile::link(dir / "kept", dir / "linked"));
    for (const auto& node : {gone, linked}) {
        SCOPED_TRACE(node->name.toStdString());
        EXPECT_FALSE(node->dateModified());
        EXPECT_FALSE(node->modifiedMsecs());
    }
    EXPECT_EQ(gone->size, size);
    EXPECT_GT(size, 0);
    const auto kept = child(root, "kept");
    ASSERT_TRUE(kept && kept->dateModified());

    // A folder with another volume mounted over it since the walk is another folder now.
    testenv::ScratchMounts mounts;
    if (auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    dir.writeFile("covered/d.bin", 100);
    const auto again = scanner().buildDiskTreeNow(dir.path(), 1);
    const auto covered = child(again, "covered");
    ASSERT_TRUE(covered);
    ASSERT_TRUE(mounts.tmpfs(dir / "covered"));
    EXPECT_FALSE(covered->modifiedMsecs());
}

// Dates are the entries' modification instants, shown in the local zone's wall-clock time, also on
// both sides of a change to summer time and in a zone whose offset is not whole hours.
TEST(DiskTree, DatesAreTheLocalWallClockTimesOfTheModificationInstants) {
    const qint64 instants[] = {
        1711846799000,  // 2024-03-31 00:59:59 UTC: Berlin's last second of winter time
        1711846800000,  // 01:00:00 UTC: its first of summer time
        1711847220500,  // 01:07:00.5 UTC
        1704067200000,  // 2024-01-01 00:00 UTC
        1720000000123,
    };
    for (const char* zone : {"Europe/Berlin", "Asia/Kathmandu", "America/St_Johns"}) {
        SCOPED_TRACE(zone);
        testenv::VariableOverride tz("TZ", zone);
        testenv::ScratchDir dir;
        for (size_t i = 0; i < std::size(instants); ++i) {
            const QString file = dir.writeFile(QString("f%1").arg(i), 10);
            const struct timespec times[2] = {{instants[i] / 1000, (instants[i] % 1000) * 1000000},
                                              {instants[i] / 1000, (instants[i] % 1000) * 1000000}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
        const auto root = scanner().buildDiskTreeNow(dir.path(), 1);
        ASSERT_EQ(root->children.size(), std::size(instants));
        for (size_t i = 0; i < std::size(instants); ++i) {
            const auto node = child(root, QString("f%1").arg(i));
            ASSERT_TRUE(node && node->dateModified());
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(instants[i]);
            EXPECT_EQ(node->dateModified()->toMSecsSinceEpoch(), instants[i]) << i;
            EXPECT_EQ(node->dateModified()->date(), local.date()) << i;
            EXPECT_EQ(node->dateModified()->time(), local.time()) << i;
        }
    }
}

}  // namespace

TEST(DiskTree, OnlyAFolderWithABundlesLayoutIsAClosedLeafEveryOtherFolderOpens) {
    testenv::ScratchDir dir;
    dir.writeFile("Real.app/Contents/Info.plist", 100);
    dir.writeFile("org.example.App/files/data", 5000);  // a Flatpak's data folder
    dir.writeFile("web.app/index.html", 5000);          // a project's folder
    const DiskNode::Ptr root = SizeScanner::shared().buildDiskTreeNow(dir.path(), 2);
    ASSERT_TRUE(root);
    std::map<QString, DiskNode::Ptr> byName;
    for (const DiskNode::Ptr& child : root->children) byName[child->name] = child;
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_FALSE(byName["Real.app"]->isDirectory);
    EXPECT_TRUE(byName["Real.app"]->children.empty());
    for (const char* folder : {"org.example.App", "web.app"}) {
        EXPECT_TRUE(byName[folder]->isDirectory) << folder;
        EXPECT_EQ(byName[folder]->children.size(), 1u) << folder;
    }
}
