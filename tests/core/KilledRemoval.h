// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Removals ended midway in a process of their own (a helper program killed or sent the session's
// signal), and the scratch ledgers a next start reads: what the record of removals keeps of them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "EngineHome.h"
#include "core/RemovalJournal.h"
#include "core/StatsTrackerService.h"
#include "platform/SettingsStore.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace removals {

// A ledger over a settings file of its own, as a fresh start reads it.
struct ScratchLedger {
    testenv::ScratchDir dir;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<StatsTrackerService> ledger;
    ScratchLedger() { restart(); }
    void restart() {
        ledger.reset();
        store = std::make_unique<platform::SettingsStore>(dir / "Harborstead.conf");
        ledger = std::make_unique<StatsTrackerService>(*store);
    }
    QString journal() const { return dir / "removals.journal"; }
    void writeJournal(const QByteArray& text) const {
        QFile file(journal());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

// Whether the file at `path` holds a line of totals yet.
inline bool holdsTotals(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("\ntook ");
}

// Fills `folder` with `count` files of `bytes` bytes each, named f0, f1...
inline void fillWithSmallFiles(const QString& folder, int count, int bytes = 1) {
    const QByteArray content(bytes, 'x');
    for (int i = 0; i < count; ++i) {
        const int fd = ::open(QFile::encodeName(folder + QString("/f%1").arg(i)).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.constData(), size_t(bytes)), bytes);
        ::close(fd);
    }
}

// Where the helpers' record of removals lies: beside the settings of the scratch's config folder.
inline QString helpersJournal(const testenv::EngineHome& fx) { return fx.scratch / "config/Harborstead/removals.journal"; }

// Starts a helper program that removes as a screen's removal does, in a process of its own whose
// journal lies beside the scratch's settings, and waits until it has written its first totals.
inline void startUntilRecorded(QProcess& run, const testenv::EngineHome& fx, const QString& program,
                               const QStringList& arguments) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(helpersJournal(fx)).path()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", fx.scratch / "config");
    run.setProcessEnvironment(environment);
    run.start(program, arguments);
    ASSERT_TRUE(run.waitForStarted(10000));
    const QString journal = helpersJournal(fx);
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsTotals(journal) || run.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(holdsTotals(journal)) << "the removal wrote nothing of what went while it went";
}

// Runs the helper on `folder` (files f0, f1... of one size), kills it (SIGKILL) once it has written
// its first totals, and checks that the next start's fold records what left the disk, less at most
// one batch of entries, once.
inline void expectKilledRunFoldedOnce(const testenv::EngineHome& fx, const QString& folder, const QString& program,
                                      const QStringList& arguments) {
    const qint64 perFile = testenv::allocatedBytes(folder + "/f0");
    const qint64 before = testenv::referenceAllocatedBytes(folder);
    ASSERT_GT(perFile, 0);
    const QString journal = helpersJournal(fx);

    QProcess run;
    startUntilRecorded(run, fx, program, arguments);
    run.kill();
    ASSERT_TRUE(run.waitForFinished(10000));
    ASSERT_EQ(run.exitStatus(), QProcess::CrashExit) << "the removal ended before it could be killed";

    const qint64 left = QFile::exists(folder) ? testenv::referenceAllocatedBytes(folder) : 0;
    const qint64 gone = before - left;
    ASSERT_GT(left, 0);
    ASSERT_GT(gone, 0);

    ScratchLedger ledger;
    const InterruptedCleans found = foldRemovalJournal(journal, *ledger.ledger);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_LE(found.bytes, gone);
    EXPECT_GE(found.bytes, gone - RemovalJournal::kBatchEntries * perFile);
    EXPECT_EQ(ledger.ledger->totalStorageFreedBytes(), found.bytes);
    EXPECT_EQ(ledger.ledger->totalItemsCleaned(), 1);
    EXPECT_FALSE(QFile::exists(journal));
    // The next start finds nothing more.
    ledger.restart();
    EXPECT_TRUE(foldRemovalJournal(journal, *ledger.ledger).isEmpty());
    EXPECT_EQ(ledger.ledger->totalStorageFreedBytes(), found.bytes);
}

}  // namespace removals
