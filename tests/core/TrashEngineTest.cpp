// SPDX-License-Identifier: GPL-3.0-or-later
// The deletion engine on a fixture home: both modes, refusals, failed Trash moves, folders with
// their own contents selected, links to folders outside, dry runs and emptying the Trash.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <sys/stat.h>
#include <memory>

#include "support/TestConsent.h"
#include "core/CoreLinks.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "EngineHome.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace {

class TrashEngineTest : public ::testing::Test, protected testenv::EngineHome {};

TEST_F(TrashEngineTest, NothingSelectedGivesAnEmptyResultInTheGivenMode) {
    const QString cache = file("Library/Caches/app/a.bin");
    for (DeletionMode mode : DeletionModes::allCases()) {
        for (const QList<ScannedItem>& items : {QList<ScannedItem>{}, QList<ScannedItem>{item(cache, 10, false)}}) {
            const CleanResult r = engine->cleanItems(items, mode, false, false);
            EXPECT_EQ(r.freedBytes, 0);
            EXPECT_EQ(r.deletedCount, 0);
            EXPECT_TRUE(r.failedItems.isEmpty());
            EXPECT_TRUE(r.refusedItems.isEmpty());
            EXPECT_EQ(r.mode, mode);
            EXPECT_LT(r.duration, 1.0);
        }
    }
    EXPECT_TRUE(QFileInfo::exists(cache));
}

TEST_F(TrashEngineTest, BothModesRemoveAdmittedItemsAndReportRefusedOnes) {
    for (DeletionMode mode : DeletionModes::allCases()) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        const QString a = file("Library/Caches/app/a.bin", 300);
        file("Library/Caches/tool/inner/b.bin", 20);
        const QString folder = at("Library/Caches/tool");
        const QString keep = file("Library/Caches/keep.bin");
        const QString document = file("Downloads/report.pdf");
        const int trashBefore = trashCount();
        // The file, and the folder with its own blocks and its sub-folder's, as du counts them.
        const qint64 really = testenv::allocatedBytes(a) + testenv::allocatedBytes(folder) +
                              testenv::allocatedBytes(at("Library/Caches/tool/inner")) +
                              testenv::allocatedBytes(at("Library/Caches/tool/inner/b.bin"));

        const CleanResult r = engine->cleanItems(
            {item("/usr/lib/os-release", 5), item(a, 300), item(folder, 4000), item(keep, 10, false), item(document, 70)},
            mode, false, false);
        EXPECT_EQ(r.deletedCount, 2);
        EXPECT_EQ(r.freedBytes, really);  // what went, not the recorded 4300
        EXPECT_TRUE(r.failedItems.isEmpty());
        EXPECT_EQ(r.refusedItems, (QStringList{"/usr/lib/os-release", document}));
        EXPECT_FALSE(testenv::existsAt(a));
        EXPECT_FALSE(testenv::existsAt(folder));
        EXPECT_TRUE(testenv::existsAt(keep));
        EXPECT_TRUE(testenv::existsAt(document));
        EXPECT_EQ(trashCount() - trashBefore, mode == DeletionMode::moveToTrash ? 2 : 0);
    }
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/tool/inner/b.bin"));
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/a.bin.trashinfo"));
}

TEST_F(TrashEngineTest, ManyItemsOfTheSameNameAllReachTheTrashTogether) {
    QList<ScannedItem> items;
    for (int i = 0; i < 40; ++i) items << item(file(QString("Library/Caches/app%1/cache.db").arg(i), 1), 1);
    const CleanResult r = engine->cleanItems(items, DeletionMode::moveToTrash, false, false);
    EXPECT_EQ(r.deletedCount, 40);
    EXPECT_TRUE(r.failedItems.isEmpty());
    EXPECT_EQ(trashCount(), 40);
    EXPECT_EQ(QDir(trash + "/info").entryList(QDir::Files).size(), 40);
}

TEST_F(TrashEngineTest, AFailedTrashMoveIsAFailureNeverAPermanentDelete) {
    const QString a = file("Library/Caches/app/a.bin", 50);
    const QString b = file("Library/Caches/app/b.bin", 60);
    scratch.writeFile("home/me/.local/share/Trash/files", 1);  // the Trash cannot take anything

    const CleanResult r = engine->cleanItems({item(a, 50), item(b, 60)}, DeletionMode::moveToTrash, false, false);
    EXPECT_EQ(r.deletedCount, 0);
    EXPECT_EQ(r.freedBytes, 0);
    EXPECT_EQ(QSet<QString>(r.failedItems.begin(), r.failedItems.end()), (QSet<QString>{a, b}));
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_FALSE(r.isCompleteSuccess());

    EXPECT_FALSE(engine->trashItem(a, false));
    EXPECT_TRUE(QFileInfo::exists(a));
}

TEST_F(TrashEngineTest, AFolderAndItsContentsAreRemovedAndCountedOnce) {
    const QString child = file("Library/Caches/app/sub/child.bin", 10);
    const QString folder = at("Library/Caches/app");
    const QString other = file("Library/Caches/other.bin", 5);
    const QList<ScannedItem> items{item(child, 10), item(folder, 100), item(other, 5), item(other, 5)};

    const CleanResult dry = engine->cleanItems(items, DeletionMode::permanentDelete, false, true);
    EXPECT_EQ(dry.deletedCount, 2);
    EXPECT_EQ(dry.freedBytes, 105);
    EXPECT_TRUE(QFileInfo::exists(child));
    EXPECT_TRUE(QFileInfo::exists(other));

    const qint64 really = testenv::allocatedBytes(folder) + testenv::allocatedBytes(at("Library/Caches/app/sub")) +
                          testenv::allocatedBytes(child) + testenv::allocatedBytes(other);
    const CleanResult real = engine->cleanItems(items, DeletionMode::permanentDelete, false, false);
    EXPECT_EQ(real.deletedCount, dry.deletedCount);
    EXPECT_EQ(real.freedBytes, really);
    EXPECT_TRUE(real.failedItems.isEmpty());
    EXPECT_FALSE(testenv::existsAt(folder));
    EXPECT_FALSE(testenv::existsAt(other));
}

TEST_F(TrashEngineTest, AFailedFolderAlsoReportsTheSelectedItemsInsideIt) {
    const QString child = file("Library/Caches/app/child.bin", 10);
    const QString folder = at("Library/Caches/app");
    scratch.writeFile("home/me/.local/share/Trash/files", 1);
    const CleanResult r =
        engine->cleanItems({item(folder, 100), item(child, 10)}, DeletionMode::moveToTrash, false, false);
    EXPECT_EQ(r.failedItems, (QStringList{folder, child}));
    EXPECT_EQ(r.deletedCount, 0);
}

TEST_F(TrashEngineTest, ALinkToAFolderOutsideGoesAndTheTargetStays) {
    const QString outside = scratch.writeFile("outside/precious.txt", 8);
    for (DeletionMode mode : DeletionModes::allCases()) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        // A cache folder holding a link out: removing the folder never reaches through the link.
        file("Library/Caches/app/real.bin", 4);
        ASSERT_TRUE(QFile::link(scratch / "outside", at("Library/Caches/app/out")));
        const CleanResult folder =
            engine->cleanItems({item(at("Library/Caches/app"), 4)}, mode, false, false);
        EXPECT_EQ(folder.deletedCount, 1);
        EXPECT_FALSE(testenv::existsAt(at("Library/Caches/app")));
        EXPECT_TRUE(QFileInfo::exists(outside));

        // The link itself as the item is judged at its own place (a cache), and only the link goes.
        QDir().mkpath(at("Library/Caches"));
        ASSERT_TRUE(QFile::link(scratch / "outside", at("Library/Caches/out-link")));
        const CleanResult picked = engine->cleanItems({item(at("Library/Caches/out-link"), 1)}, mode, false, false);
        EXPECT_EQ(picked.deletedCount, 1);
        EXPECT_FALSE(testenv::existsAt(at("Library/Caches/out-link")));
        EXPECT_TRUE(QFileInfo::exists(outside));
        EXPECT_EQ(QDir(scratch / "outside").entryList(QDir::Files), QStringList{"precious.txt"});
    }
}

TEST_F(TrashEngineTest, TheUsersOverrideOnlyKeepsTheProtectedLocations) {
    const QString document = file("Downloads/report.pdf", 70);
    const QString key = file(".ssh/id_ed25519", 70);
    scratch.makeDir("home/me/Library/Caches");
    ASSERT_TRUE(QFile::link(home + "/.ssh", at("Library/Caches/ssh-link")));
    const QString throughLink = at("Library/Caches/ssh-link/id_ed25519");
    const CleanResult r = engine->cleanItems(
        {item(document, 70), item("/usr/lib/os-release", 1), item(key, 1), item(throughLink, 1), item(home, 1),
         item(QFileInfo(home).path(), 1), item(at("Downloads/../.ssh/id_ed25519"), 1)},
        DeletionMode::permanentDelete, true, false);
    EXPECT_EQ(r.deletedCount, 1);
    EXPECT_EQ(r.freedBytes, testenv::allocatedBytes(key));  // the document's blocks (same size as the key's)
    EXPECT_EQ(r.refusedItems.size(), 6);
    EXPECT_FALSE(testenv::existsAt(document));
    EXPECT_TRUE(QFileInfo::exists(key));
}

TEST_F(TrashEngineTest, TrashItemMovesOnlyAdmittedItems) {
    const QString cache = file("Library/Caches/app.log", 3);
    const QString document = file("Documents/thesis.pdf", 3);
    EXPECT_TRUE(engine->trashItem(cache, false));
    EXPECT_FALSE(testenv::existsAt(cache));
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/app.log"));
    EXPECT_FALSE(engine->trashItem(document, false));
    EXPECT_TRUE(QFileInfo::exists(document));
    EXPECT_TRUE(engine->trashItem(document, true));
    EXPECT_FALSE(testenv::existsAt(document));
}

TEST_F(TrashEngineTest, IgnoredItemsAreRefusedAtCleanTime) {
    const QString kept = file("Library/Caches/keep/a.bin", 3);
    store->setStringList(SafetyGuard::ignorePathsKey, {"~/Library/Caches/keep/"});
    const CleanResult r = engine->cleanItems({item(at("Library/Caches/keep"), 3), item(kept, 3)},
                                             DeletionMode::permanentDelete, false, false);
    EXPECT_EQ(r.refusedItems.size(), 2);
    EXPECT_EQ(r.deletedCount, 0);
    EXPECT_TRUE(QFileInfo::exists(kept));
    // Said as what keeps them: the ignore list, the user's own choice, not some rule of the guard.
    for (const CleanItemResult& item : r.itemResults) EXPECT_EQ(item.reason, CleanItemReason::onIgnoreList) << item.path.toStdString();
    const CleanResult credential = engine->cleanItems({item(file(".ssh/id_ed25519", 3), 3)}, DeletionMode::permanentDelete,
                                                      false, false);
    ASSERT_EQ(credential.itemResults.size(), 1);
    EXPECT_EQ(credential.itemResults[0].reason, CleanItemReason::notAdmitted);
}

TEST_F(TrashEngineTest, EmptyingTheTrashRemovesEntriesAndRecordsAndReportsWhatWent) {
    const QString outside = scratch.writeFile("outside/keep.txt", 2);
    const qint64 really = testenv::allocatedBytes(file(".local/share/Trash/files/a.txt")) +
                         testenv::allocatedBytes(file(".local/share/Trash/files/dir/b.txt")) +
                         testenv::allocatedBytes(trash + "/files/dir");
    file(".local/share/Trash/info/a.txt.trashinfo");
    file(".local/share/Trash/info/dir.trashinfo");
    ASSERT_TRUE(QFile::link(scratch / "outside", trash + "/files/link"));
    file(".local/share/Trash/info/link.trashinfo");  // a link thrown away is an entry like any other

    EXPECT_EQ(engine->emptyTrashBin(yesToEmptyTrash()), (EmptiedTrash{really, 3, 0}));
    EXPECT_TRUE(QDir(trash + "/files").isEmpty());
    EXPECT_TRUE(QDir(trash + "/info").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside));

    std::atomic<int> forced{0};
    CoreLinks::setCachedTrashSize([] { return qint64(123456); });
    CoreLinks::setForceTrashScan([&forced] { ++forced; });
    const qint64 last = testenv::allocatedBytes(file(".local/share/Trash/files/c.txt"));
    file(".local/share/Trash/info/c.txt.trashinfo");
    EXPECT_EQ(engine->emptyTrashBin(yesToEmptyTrash()), (EmptiedTrash{last, 1, 0}));  // what went, never an earlier measure
    EXPECT_EQ(forced.load(), 1);
    EXPECT_TRUE(QDir(trash + "/files").isEmpty());
    CoreLinks::setCachedTrashSize({});
    CoreLinks::setForceTrashScan({});
}

TEST(DeletionMode, RawValuesTitlesAndIcons) {
    EXPECT_EQ(DeletionModes::allCases(), (QList<DeletionMode>{DeletionMode::moveToTrash, DeletionMode::permanentDelete}));
    EXPECT_EQ(DeletionModes::rawValue(DeletionMode::moveToTrash), "Move to Trash (Safe & Reversible)");
    EXPECT_EQ(DeletionModes::rawValue(DeletionMode::permanentDelete), "Delete Permanently (Free Space Immediately)");
    EXPECT_EQ(DeletionModes::shortTitle(DeletionMode::moveToTrash), "Move to Trash");
    EXPECT_EQ(DeletionModes::shortTitle(DeletionMode::permanentDelete), "Delete Permanently");
    EXPECT_EQ(DeletionModes::iconName(DeletionMode::moveToTrash), "trash");
    EXPECT_EQ(DeletionModes::iconName(DeletionMode::permanentDelete), "bolt.slash.fill");
    for (DeletionMode mode : DeletionModes::allCases())
        EXPECT_EQ(DeletionModes::fromRawValue(DeletionModes::rawValue(mode)), mode);
    for (const char* raw : {"Move to Trash", "moveToTrash", "", "delete permanently (free space immediately)"})
        EXPECT_FALSE(DeletionModes::fromRawValue(raw).has_value()) << raw;
}

}  // namespace
