// SPDX-License-Identifier: GPL-3.0-or-later
// A quit (the window's Quit, or the session's SIGTERM, which ends the program the same way) during
// a permanent clean: the engine stops at its next item, the clean's outcome is handled before the
// event loop ends, and the ledger records exactly what left the disk.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QTest>
#include <QThreadPool>

#include "core/EngineHome.h"
#include "core/StatsTrackerService.h"
#include "support/FileChecks.h"
#include "platform/files/TreeWalk.h"
#include "shell/QuitSequence.h"
#include "toolkit/CleanFlow.h"
#include "toolkit/ScanRunner.h"

namespace {

int filesLeftIn(const QString& folder) {
    return int(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size());
}

TEST(QuitDuringClean, TheCleanStopsAtItsNextEntryAndTheLedgerRecordsWhatWent) {
    testenv::EngineHome home;
    // A cache folder of many files, and single files after it.
    constexpr int kInFolder = 30000;
    constexpr int kSingles = 500;
    const QString big = home.dir("Library/Caches/big");
    for (int i = 0; i < kInFolder; ++i) home.file(QString("Library/Caches/big/f%1").arg(i), 1);
    const QString singles = home.dir("Library/Caches/singles");
    QList<ScannedItem> items{testenv::EngineHome::item(big)};
    for (int i = 0; i < kSingles; ++i)
        items << testenv::EngineHome::item(home.file(QString("Library/Caches/singles/f%1").arg(i), 1));
    const qint64 perFile = testenv::allocatedBytes(singles + "/f0");
    // A folder of 30,000 names holds blocks of its own, freed too when the clean reaches its end.
    const qint64 bigFolderItself = testenv::allocatedBytes(big);

    StatsTrackerService ledger(*home.store);
    QObject owner;
    ScanRunner scans{&owner, [] {}};
    CleanFlow clean{&owner, scans, {}, {}};
    bool recorded = false;
    bool loopEnded = false;
    QuitSequence quit([&] { loopEnded = true; }, std::chrono::milliseconds(5000));

    TrashEngine& engine = *home.engine;
    ASSERT_TRUE(clean.start([&engine, items] { return engine.cleanItems(items, DeletionMode::permanentDelete, false, false); },
                            [&](const CleanResult& result) {
                                ledger.recordCleanup("User Caches", result.freedBytes, result.deletedCount, "test", "x");
                                recorded = true;
                            }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return filesLeftIn(big) < kInFolder; }, 20000));
    // On a loaded machine the clean may have all but emptied the folder before the quit is asked;
    // only with enough left is stopping inside it the clean's doing rather than the timing's.
    const int leftWhenAsked = filesLeftIn(big);
    // Counting a folder of 30,000 entries is slow under a sanitizer on a loaded machine: the clean
    // may have ended by now, and then the loop has nothing to wait for.
    const bool stillCleaning = clean.isCleaning();
    quit.request();
    if (stillCleaning) {
        EXPECT_FALSE(loopEnded) << "the loop waits for the clean's outcome";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return loopEnded; }, 10000));
    platform::files::resumeWalks();

    EXPECT_TRUE(recorded) << "the outcome was handled before the loop ended";
    const int gone = kInFolder + kSingles - filesLeftIn(big) - filesLeftIn(singles);
    if (leftWhenAsked > 2000) {
        EXPECT_GT(filesLeftIn(big), 0) << "the clean stopped inside the folder";
    }
    const qint64 went = gone * perFile + (QFileInfo::exists(big) ? 0 : bigFolderItself);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), went) << gone << " files went";
    // A fresh process reads the same from the file.
    platform::SettingsStore reread(home.store->filePath());
    EXPECT_EQ(StatsTrackerService(reread).totalStorageFreedBytes(), went);
}

TEST(QuitDuringClean, WithoutACleanTheLoopEndsAtOnce) {
    bool loopEnded = false;
    QuitSequence quit([&] { loopEnded = true; });
    quit.request();
    platform::files::resumeWalks();
    EXPECT_TRUE(loopEnded);
}

}  // namespace
