// SPDX-License-Identifier: GPL-3.0-or-later
// A folder shred run as its screen runs it, in a process of its own, ended midway: by the session's
// SIGTERM (which runs the program's quit, as Ctrl+Q does) the walk stops at its next entry and the
// ledger holds what went, to the byte; by kill -9 the next start's fold holds what went, less at
// most one batch of the record of removals, and a file it was overwriting is named where it stands.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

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

// Runs the folder shred on `folder` and kills it (SIGKILL) once the record of removals names
// `large` as the file it overwrites, while the file is still there.
void killWhileOverwriting(const testenv::EngineHome& fx, const QString& folder, const QString& large) {
    const QString journal = removals::helpersJournal(fx);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", fx.scratch / "config");
    run.setProcessEnvironment(environment);
    run.start(HARBORSTEAD_FOLDER_SHRED, {fx.home, fx.scratch / "shred.conf", folder});
    ASSERT_TRUE(run.waitForStarted(10000));
    const QByteArray named = QFile::encodeName(large).toHex();
    const auto namesTheLargeFile = [&] {
        QFile file(journal);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(named);
    };
    QElapsedTimer waited;
    waited.start();
    while (!namesTheLargeFile() && run.state() != QProcess::NotRunning && waited.elapsed() < 60000) QThread::usleep(200);
    run.kill();
    ASSERT_TRUE(run.waitForFinished(10000));
    ASSERT_EQ(run.exitStatus(), QProcess::CrashExit) << "the shred ended before it could be killed";
    ASSERT_TRUE(testenv::existsAt(large)) << "the kill came after the overwrite: nothing to look at";
}

// Killed while it overwrites a large file, the shred leaves that file in place with its data gone
// in part: the next start's notice names it, where it stands, rather than counting it among what
// the shred had not reached.
TEST(FolderShredEnded, AKillMidOverwriteIsNamedByTheNextStart) {
    testenv::EngineHome fx;
    const QString folder = folderOfSmallFiles(fx);
    // Shredded first (the walk takes the last name first) and slowly: many small writes, each
    // pass forced to the disk.
    const QString large = fx.file("shred/big2/zz-large.bin", 96 << 20);
    ASSERT_NO_FATAL_FAILURE(killWhileOverwriting(fx, folder, large));

    removals::ScratchLedger ledger;
    const InterruptedCleans found = foldRemovalJournal(removals::helpersJournal(fx), *ledger.ledger);
    ASSERT_EQ(found.leftOverwritten.size(), 1);
    EXPECT_EQ(found.leftOverwritten[0].path, large);
    EXPECT_EQ(found.leftOverwritten[0].state, LeftOverwritten::State::maybePartly);
    const auto notice = noticeOf(found);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->message.contains(large + QChar(0x2069) + ": that file may be overwritten in part or whole"))
        << notice->message.toStdString();
}

// Killed while it overwrites a large file right after it removed a small one (well within one
// batch of the record): what went before the overwrite began is in the record, so the next start
// counts it and says so, never that the shred had removed nothing.
TEST(FolderShredEnded, AKillMidOverwriteCountsWhatWentBeforeIt) {
    testenv::EngineHome fx;
    const QString folder = fx.dir("shred/two");
    // The walk takes the last name first: the small file, then the large one.
    const QString small = fx.file("shred/two/zz-small.txt", 4096);
    const QString large = fx.file("shred/two/aa-large.bin", 96 << 20);
    ASSERT_NO_FATAL_FAILURE(killWhileOverwriting(fx, folder, large));
    ASSERT_FALSE(testenv::existsAt(small)) << "the small file was not shredded first";

    removals::ScratchLedger ledger;
    const InterruptedCleans found = foldRemovalJournal(removals::helpersJournal(fx), *ledger.ledger);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(found.entries, 1);
    EXPECT_EQ(ledger.ledger->totalStorageFreedBytes(), found.bytes);
    const auto notice = noticeOf(found);
    ASSERT_TRUE(notice);
    const std::string message = notice->message.toStdString();
    EXPECT_TRUE(notice->message.contains("It had removed at least 1 file or folder")) << message;
    EXPECT_TRUE(notice->message.contains(large + QChar(0x2069) + ": that file may be overwritten in part or whole"))
        << message;
    EXPECT_FALSE(notice->message.contains("removed anything")) << message;
}

}  // namespace
