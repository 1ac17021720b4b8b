// SPDX-License-Identifier: GPL-3.0-or-later
// A folder the smart scan could not list is said, never taken for an empty one: its card names it
// with why and the header says what was held back, not that the computer is tidy. Through the
// application's own junk scan and listing, run by a user the folder is closed to.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/SmartScanWiring.h"
#include <QThreadPool>

#include "core/WorkerPool.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "tools/smartscan/SmartScanTexts.h"
#include "tools/smartscan/SmartScanViewModel.h"

namespace {

// Opens the folders from `path` up to the temporary folder to others, so "nobody" reaches `path`.
void openUpTo(const QString& path) {
    for (QString folder = path; folder.startsWith(QDir::tempPath() + "/"); folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// Runs the application's own smart scan of System Junk on `home` as a user the closed folders are
// closed to, then `check` on the finished scan; true when the scan finished and `check` held.
bool junkScanUnprivileged(const QString& home, const std::function<bool(const SmartScanViewModel&)>& check) {
    // Threads do not survive a fork: the shared pool is emptied first, so the child starts its own.
    workerPool().waitForDone();
    return testenv::runUnprivileged([&] {
        ::alarm(60);  // a child that hangs fails instead of stalling the run
        testenv::VariableOverride homeVariable("HOME", QFile::encodeName(home));
        SmartScanViewModel::Dependencies deps = smartscan::standardDependencies();
        const smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
        deps.scanSystemJunk = [context](QStringList* leftOut) { return smartscan::scanSystemJunk(context, leftOut); };
        deps.scanDeveloperCaches = {};
        deps.scanOrphanedLeftovers = {};
        deps.scanTrash = {};
        deps.trashNote = {};
        SmartScanViewModel vm(deps);
        vm.startSmartScan();
        return QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000) && check(vm);
    });
}

TEST(SmartScanUnlistedFolder, AFolderItCouldNotListIsSaidOnItsCardAndInTheHeader) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home");
    for (const auto& [file, bytes] : {std::pair{"home/.cache/app/blob.bin", 800'000}, {"home/.cache/thumbnails/normal/a.png", 200'000}})
        openUpTo(QFileInfo(scratch.writeFile(file, bytes)).path());
    // Closed to the scan's user: as root, the folder is root's and "nobody" runs the scan.
    const QString cache = scratch / "home/.cache";
    ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), 0), 0);
    const auto reopen = qScopeGuard([&] { ::chmod(QFile::encodeName(cache).constData(), 0755); });

    const bool said = junkScanUnprivileged(home, [](const SmartScanViewModel& vm) {
        const CategoryScanResult junk = vm.categoryResults().value(ScanCategoryID::systemJunk);
        const QString header =
            SmartScanTexts::headerSubtitle(vm.totalSelectedCleanableSize(), vm.totalScannedSize(), vm.heldBack());
        std::printf("note: %s\nheader: %s\n", qPrintable(junk.note), qPrintable(header));
        std::fflush(stdout);
        return junk.items.isEmpty() &&
               junk.note.contains("~/.cache is a folder that could not be read (no permission)") &&
               header == "Nothing offered to clean: the cards below say what was held back and why.";
    });
    EXPECT_TRUE(said);
}

// A log folder the scan's user cannot list, the log place itself or a folder below it, is said on
// the System Junk card with why, never taken for a folder holding no logs; the logs it could read
// are offered still.
TEST(SmartScanUnlistedFolder, ALogFolderItCouldNotListIsSaidOnTheJunkCard) {
    for (const QString& closedPlace : {QStringLiteral(".local/state"), QStringLiteral(".local/state/app")}) {
        SCOPED_TRACE(closedPlace.toStdString());
        testenv::ScratchDir scratch;
        const QString home = scratch.makeDir("home");
        for (const char* log : {"home/.local/state/app/secret/run.log", "home/.cache/tool/run.log"})
            openUpTo(QFileInfo(scratch.writeFile(log, 300'000)).path());
        const QString closed = scratch / ("home/" + closedPlace);
        ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
        const auto reopen = qScopeGuard([&] { ::chmod(QFile::encodeName(closed).constData(), 0755); });

        const bool said = junkScanUnprivileged(home, [&](const SmartScanViewModel& vm) {
            const CategoryScanResult junk = vm.categoryResults().value(ScanCategoryID::systemJunk);
            QStringList offered;
            for (const ScannedItem& item : junk.items) offered << item.path;
            std::printf("note: %s\noffered: %s\n", qPrintable(junk.note), qPrintable(offered.join("; ")));
            std::fflush(stdout);
            return offered == QStringList{home + "/.cache/tool/run.log"} &&
                   junk.note.contains("~/" + closedPlace + " is a folder that could not be read (no permission)");
        });
        EXPECT_TRUE(said);
    }
}

}  // namespace
