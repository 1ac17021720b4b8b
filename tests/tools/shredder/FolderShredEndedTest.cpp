// SPDX-License-Identifier: GPL-3.0-or-later
// A folder shred run as its screen runs it, in a process of its own, ended midway: by the session's
// SIGTERM (which runs the program's quit, as Ctrl+Q does) the walk stops at its next entry and the
// ledger holds what went, to the byte; by kill -9 the next start's fold holds what went, less at
// most one batch of the record of removals.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "core/KilledRemoval.h"

namespace {

// A folder of many small files in a home of the helper's own.
QString folderOfSmallFiles(const testenv::EngineHome& fx) {
    const QString folder = fx.dir("shred/big2");
    removals::fillWithSmallFiles(folder, 3000, 4096);
    return folder;
}

TEST(FolderShredEnded, TheSessionsSigtermStopsItAtItsNextEntryAndTheLedgerHoldsWhatWent) {
    testenv::EngineHome fx;
    const QString folder = folderOfSmallFiles(fx);
    const qint64 before = testenv::referenceAllocatedBytes(folder);
    const QString settings = fx.scratch / "shred.conf";
    QProcess run;
    removals::startUntilRecorded(run, fx, HARBORSTEAD_FOLDER_SHRED, {fx.home, settings, folder});
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << "the program ended as its quit ends it";

    const qint64 left = testenv::referenceAllocatedBytes(folder);
    ASSERT_GT(left, 0) << "the walk stopped inside the folder";
    const qint64 gone = before - left;
    ASSERT_GT(gone, 0);
    // The next start: the ledger the quit saved holds what went, and the journal nothing more.
    platform::SettingsStore store(settings);
    StatsTrackerService ledger(store);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), gone);
    const InterruptedCleans found = foldRemovalJournal(removals::helpersJournal(fx), ledger);
    EXPECT_TRUE(found.isEmpty()) << found.bytes;
    EXPECT_EQ(ledger.totalStorageFreedBytes(), gone);
}

TEST(FolderShredEnded, AKillMidwayIsFoldedWithWhatWentWithinOneBatch) {
    testenv::EngineHome fx;
    const QString folder = folderOfSmallFiles(fx);
    removals::expectKilledRunFoldedOnce(fx, folder, HARBORSTEAD_FOLDER_SHRED, {fx.home, fx.scratch / "shred.conf", folder});
}

}  // namespace
