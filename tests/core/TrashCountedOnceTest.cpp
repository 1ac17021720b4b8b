// SPDX-License-Identifier: GPL-3.0-or-later
// Every byte reaches the ledger once: what a clean moves into the Trash is counted then, and its
// Trash record says so; emptying the Trash later counts only what was not counted when it went in
// (what another program put there, or bytes a kept second name held back). Through the real
// engine, the records it writes and the real ledger.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/RemovalJournal.h"
#include "core/SafetyGuard.h"
#include "core/StatsTrackerService.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "platform/files/TrashContents.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/StoppedRemoval.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"

namespace {

// The blocks a file takes: what removing its last name frees.
qint64 blocksOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

struct TrashHome {
    testenv::ScratchDir scratch;
    QString home = scratch.makeDir("home/me");
    QString trash = scratch.makeDir("home/me/.local/share/Trash");
    platform::SettingsStore store{scratch / "settings.conf"};
    SafetyGuard guard{home, &store};
    TrashEngine engine{guard, trash};
    QTemporaryDir ledgerFolder;
    platform::SettingsStore ledgerStore{ledgerFolder.path() + "/Harborstead.conf"};
    StatsTrackerService ledger{ledgerStore};

    // Moves the file into the Trash through the engine and records the clean, as a tool does.
    qint64 trashAndRecord(const QString& path) {
        ScannedItem item(path, 0, false, std::nullopt, ScanCategoryID::largeFiles, SafetyLevel::caution, true);
        const CleanResult moved = engine.cleanItems({item}, DeletionMode::moveToTrash, true, false);
        ledger.recordCleanup("Large Files", moved.freedBytes, moved.deletedCount, "moved", "doc.fill");
        return moved.freedBytes;
    }
    QString journal() const { return ledgerFolder.path() + "/removals.journal"; }
    // The ledger as the next start reads it from its file.
    std::unique_ptr<StatsTrackerService> nextStart() {
        nextStore = std::make_unique<platform::SettingsStore>(ledgerStore.filePath());
        return std::make_unique<StatsTrackerService>(*nextStore);
    }
    std::unique_ptr<platform::SettingsStore> nextStore;
    // An entry another program put in the Trash: its record carries no count of ours.
    QString trashedElsewhere(const QString& name, qint64 bytes) {
        scratch.writeFile("home/me/.local/share/Trash/info/" + name + ".trashinfo", 0);
        QFile record(trash + "/info/" + name + ".trashinfo");
        if (record.open(QIODevice::WriteOnly)) record.write("[Trash Info]\nPath=/elsewhere/" + name.toUtf8() + "\n");
        return scratch.writeFile("home/me/.local/share/Trash/files/" + name, bytes);
    }
};

TEST(TrashCountedOnce, TheRecordOfAMovedEntrySaysWhatWasCounted) {
    TrashHome fx;
    const qint64 moved = fx.trashAndRecord(fx.scratch.writeFile("home/me/report.bin", 70'000));
    ASSERT_GT(moved, 0);
    QFile record(fx.trash + "/info/report.bin.trashinfo");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::countedBytesOfRecord(record.readAll()), moved);

    // What a record says, read by the key in its group only; a broken or foreign mark says nothing.
    const struct {
        const char* record;
        std::optional<qint64> counted;
    } cases[] = {
        {"[Trash Info]\nPath=/a\nDeletionDate=2026-01-01T10:00:00\nX-Harborstead-Counted=4096\n", 4096},
        {"[Trash Info]\r\nPath=/a\r\nX-Harborstead-Counted=0\r\n", 0},
        {"[Trash Info]\nPath=/a\n", std::nullopt},
        {"[Trash Info]\nX-Harborstead-Counted=-5\n", std::nullopt},
        {"[Trash Info]\nX-Harborstead-Counted=12kB\n", std::nullopt},
        {"[Other]\nX-Harborstead-Counted=4096\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::countedBytesOfRecord(c.record), c.counted) << c.record;
}

TEST(TrashCountedOnce, EmptyingTheTrashRecordsOnlyWhatWasNotCountedWhenItWentIn) {
    TrashHome fx;
    const qint64 moved = fx.trashAndRecord(fx.scratch.writeFile("home/me/report.bin", 70'000));
    const QString foreign = fx.trashedElsewhere("old.iso", 30'000);
    const qint64 foreignBytes = blocksOf(foreign);
    ASSERT_EQ(fx.ledger.totalStorageFreedBytes(), moved);

    const EmptiedTrash emptied = fx.engine.emptyTrashBin(yesToEmptyTrash());
    EXPECT_EQ(emptied.freedBytes, moved + foreignBytes);  // the notice says all that left the disk
    EXPECT_EQ(emptied.countedBeforeCount, 1);
    EXPECT_EQ(emptied.countedBeforeBytes, moved);
    fx.ledger.recordTrashEmptied(emptied);
    EXPECT_EQ(fx.ledger.totalStorageFreedBytes(), moved + foreignBytes);
    EXPECT_EQ(fx.ledger.totalItemsCleaned(), 2);
    EXPECT_EQ(fx.ledger.categoryBreakdown().value(StatsTrackerService::trashCategory), foreignBytes);

    // Emptying a Trash that holds only what this program moved there records nothing at all.
    const qint64 again = fx.trashAndRecord(fx.scratch.writeFile("home/me/second.bin", 20'000));
    fx.ledger.recordTrashEmptied(fx.engine.emptyTrashBin(yesToEmptyTrash()));
    EXPECT_EQ(fx.ledger.totalStorageFreedBytes(), moved + foreignBytes + again);
    EXPECT_EQ(fx.ledger.totalCleanupSessions(), 3);
}

// A file whose second name stayed outside counted nothing when it went into the Trash; once that
// name is gone, emptying frees its blocks, and they are recorded then.
TEST(TrashCountedOnce, BytesHeldBackByAnotherNameAreCountedWhenTheyAreFreed) {
    TrashHome fx;
    const QString file = fx.scratch.writeFile("home/me/video.mkv", 90'000);
    const QString other = fx.home + "/Downloads-video.mkv";
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    const qint64 blocks = blocksOf(file);
    EXPECT_EQ(fx.trashAndRecord(file), 0);
    ASSERT_TRUE(QFile::remove(other));

    const EmptiedTrash emptied = fx.engine.emptyTrashBin(yesToEmptyTrash());
    EXPECT_EQ(emptied.freedBytes, blocks);
    EXPECT_EQ(emptied.countedBeforeBytes, 0);
    fx.ledger.recordTrashEmptied(emptied);
    EXPECT_EQ(fx.ledger.totalStorageFreedBytes(), blocks);
    // The entry was counted as an item when it went in.
    EXPECT_EQ(fx.ledger.totalItemsCleaned(), 1);
}

// Runs `work` as a removal stopped at `stop` (with `record` putting its result in the ledger),
// then folds the journal as the next start does. Answers the next start's ledger.
std::unique_ptr<StatsTrackerService> runStoppedAndFold(TrashHome& fx, testenv::StopsAt stop,
                                                       const std::function<void()>& work,
                                                       const std::function<void(StatsTrackerService&)>& record) {
    testenv::runStopped(fx.journal(), stop, work, [&] { record(fx.ledger); });
    std::unique_ptr<StatsTrackerService> next = fx.nextStart();
    foldRemovalJournal(fx.journal(), *next, std::nullopt);
    return next;
}

// An emptying of the Trash writes what goes entry by entry into its removal's record: stopped at
// any point, the next start's ledger holds what left the disk once, and of the entries this
// program had moved there only what was not counted when they went in, as a finished emptying
// records it.
TEST(TrashCountedOnce, AnEmptyingCutShortIsFoldedAtTheNextStartOnce) {
    for (const testenv::StopPoint& c : testenv::kStopPoints) {
        SCOPED_TRACE(c.what);
        TrashHome fx;
        // Ours: a folder moved through the engine and counted then.
        for (int i = 0; i < 40; ++i) fx.scratch.writeFile(QString("home/me/project/f%1.o").arg(i), 5'000);
        const qint64 moved = fx.trashAndRecord(fx.home + "/project");
        ASSERT_GT(moved, 0);
        // Another program's: a folder of many files (more than one batch of the journal) and a file.
        fx.trashedElsewhere("old.iso", 30'000);
        for (int i = 0; i < 1500; ++i) fx.scratch.writeFile(QString("home/me/.local/share/Trash/files/photos/p%1").arg(i), 1);
        fx.trashedElsewhere("photos", 0);
        const qint64 foreignBytes = testenv::referenceAllocatedBytes(fx.trash + "/files") -
                                    testenv::referenceAllocatedBytes(fx.trash + "/files/project") -
                                    testenv::allocatedBytes(fx.trash + "/files");
        ASSERT_GT(foreignBytes, 30'000);
        ASSERT_EQ(fx.ledger.totalStorageFreedBytes(), moved);

        EmptiedTrash emptied;
        const auto next = runStoppedAndFold(
            fx, c.stop, [&] { emptied = fx.engine.emptyTrashBin(yesToEmptyTrash()); },
            [&](StatsTrackerService& ledger) { ledger.recordTrashEmptied(emptied); });
        ASSERT_EQ(emptied.removedCount, 3);
        ASSERT_EQ(QDir(fx.trash + "/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 0);
        EXPECT_EQ(next->totalStorageFreedBytes(), moved + foreignBytes);
        EXPECT_EQ(next->totalItemsCleaned(), 1 + 2);  // the folder when it went in, then the two others'
        EXPECT_EQ(next->totalCleanupSessions(), 2);
        EXPECT_FALSE(QFile::exists(fx.journal()));
        // A second start finds nothing more.
        const auto after = fx.nextStart();
        EXPECT_TRUE(foldRemovalJournal(fx.journal(), *after, std::nullopt).isEmpty());
        EXPECT_EQ(after->totalStorageFreedBytes(), moved + foreignBytes);
    }
}

// The same for a clean that removes the Trash's entries for good (the smart scan's Trash): the
// bytes counted when an entry went in are not folded again.
TEST(TrashCountedOnce, ACleanOfTrashEntriesCutShortFoldsOnlyWhatWasNotCounted) {
    for (const testenv::StopPoint& c : testenv::kStopPoints) {
        SCOPED_TRACE(c.what);
        TrashHome fx;
        for (int i = 0; i < 40; ++i) fx.scratch.writeFile(QString("home/me/project/f%1.o").arg(i), 5'000);
        const qint64 moved = fx.trashAndRecord(fx.home + "/project");
        const QString foreign = fx.trashedElsewhere("old.iso", 30'000);
        const qint64 foreignBytes = testenv::allocatedBytes(foreign);
        ASSERT_GT(moved, 0);

        CleanResult cleaned;
        const auto entry = [](const QString& path) {
            return ScannedItem(path, 0, QFileInfo(path).isDir(), std::nullopt, ScanCategoryID::trashBins, SafetyLevel::safe, true);
        };
        const auto next = runStoppedAndFold(
            fx, c.stop,
            [&] {
                cleaned = fx.engine.cleanItems({entry(fx.trash + "/files/project"), entry(foreign)},
                                               DeletionMode::permanentDelete, true, false);
            },
            [&](StatsTrackerService& ledger) {
                ledger.recordCleanup("Trash", cleaned.freedBytes, cleaned.deletedCount, "emptied", "trash.fill",
                                     {cleaned.countedBeforeBytes, cleaned.countedBeforeCount});
            });
        ASSERT_EQ(cleaned.deletedCount, 2);
        EXPECT_EQ(next->totalStorageFreedBytes(), moved + foreignBytes);
        EXPECT_EQ(next->totalItemsCleaned(), 1 + 1);
        EXPECT_FALSE(QFile::exists(fx.journal()));
    }
}

}  // namespace
