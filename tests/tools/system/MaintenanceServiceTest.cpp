// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance catalogue and each routine run against recorded tool output: the exact
// commands, the result texts, and failures that never read as success.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <linux/fs.h>
#include <future>
#include <thread>

#include "RecordedRunner.h"
#include "platform/Locations.h"
#include "style/Formatters.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "support/AttributeMark.h"
#include "support/SentenceNames.h"
#include "support/TestEnvironment.h"
#include "tools/system/MaintenanceService.h"

using systemtest::RecordedRunner;
using M = MaintenanceTaskID;

namespace {

// Each test builds its own Fixture, so the scratch home, the recorded commands and the captured
// thumbnail hand-overs never carry from one test into the next.
struct Fixture {
    testenv::ScratchDir home;
    RecordedRunner runner;
    // One entry per deleteThumbnails call, holding the paths of that batch in the order the
    // service passed them.
    QList<QStringList> thumbnailBatches;
    // Returned unchanged by every deleteThumbnails call, so a test sets freedBytes or refusedItems
    // before it runs the routine it checks.
    CleanResult thumbnailResult;
    // One entry per deleteThumbnails call, recorded in call order, so a routine that hands nothing
    // over adds nothing here.
    QList<DeletionMode> thumbnailModes;

    // Builds an environment rooted in the scratch home, with run and programExists taken from the
    // recorded runner, so a program counts as present only after install() and every command line
    // is recorded. The thumbnail lambda captures this, so the Fixture must outlive any service
    // built from it.
    MaintenanceService::Environment environment() {
        MaintenanceService::Environment env;
        env.home = home.path();
        env.sweepRoots = {home / "Downloads", home / "Documents"};
        env.thumbnailsFolder = home / ".cache/thumbnails";
        env.run = runner.runner();
        env.programExists = runner.exists();
        // Reports 1,200,000,000 bytes held, which the memory-purge test expects to read back as
        // "1.2 GB".
        env.purgeMemory = [] { return qint64(1'200'000'000); };
        env.deleteThumbnails = [this](const QList<ScannedItem>& items, DeletionMode mode) {
            QStringList paths;
            for (const ScannedItem& item : items) paths << item.path;
            thumbnailBatches << paths;
            thumbnailModes << mode;
            return thumbnailResult;
        };
        // Admits every candidate, so no sweep candidate is ever filtered out by this fixture.
        env.admitSweepCandidate = [](const QString&) { return true; };
        return env;
    }
};

}  // namespace

// Checks that the catalogue has 11 tasks from flushDNS to runPeriodicScripts, that each raw value
// maps back to its task, and that raw-value lookup is exact.
TEST(MaintenanceCatalogue, RawValuesEstimatesAndOrder) {
    const auto& all = MaintenanceTasks::allCases();
    ASSERT_EQ(all.size(), 11);
    EXPECT_EQ(all.first(), M::flushDNS);
    EXPECT_EQ(all.last(), M::runPeriodicScripts);
    for (M task : all) EXPECT_EQ(MaintenanceTasks::fromRawValue(MaintenanceTasks::rawValue(task)), task);
    EXPECT_EQ(MaintenanceTasks::fromRawValue("clear_quicklook"), M::clearQuickLook);
    // Lookup is case-sensitive: a raw value that differs only in letter case yields nullopt, as
    // does an empty string.
    EXPECT_EQ(MaintenanceTasks::fromRawValue("Clear_QuickLook"), std::nullopt);
    EXPECT_EQ(MaintenanceTasks::fromRawValue(""), std::nullopt);

    // The three groups hold 4 + 5 + 2 = 11 tasks, so every task in the catalogue has its estimate
    // checked exactly once.
    const QHash<QString, QList<M>> groups = {
        {"< 1s", {M::flushDNS, M::purgeRAM, M::clearQuickLook, M::cleanEmptyFoldersBrokenSymlinks}},
        {"2-5s",
         {M::rebuildLaunchServices, M::cleanupXcodeSimulators, M::purgeFontCaches, M::speedUpMail,
          M::purgeTimeMachineSnapshots}},
        {"5-10s", {M::rebuildSpotlight, M::runPeriodicScripts}}};
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        for (M task : it.value()) EXPECT_EQ(MaintenanceTasks::executionTimeEstimate(task), it.key());
    EXPECT_EQ(MaintenanceTasks::title(M::cleanEmptyFoldersBrokenSymlinks), "Clean Empty Folders & Broken Symlinks");
}

// Each case installs only the programs listed, runs one routine, and expects both the exact
// success text and the exact command lines, in order.
TEST(MaintenanceService, ToolRoutinesRunTheirCommandsAndReportTheirTexts) {
    struct Case {
        M task;
        QStringList installed;
        QStringList expectedCommands;
        QString text;
    };
    // For rebuildSpotlight, tracker3 wins when both it and balooctl are installed, and balooctl
    // purge runs only when tracker3 is absent.
    const QList<Case> cases = {
        {M::flushDNS, {"/usr/bin/resolvectl"}, {"/usr/bin/resolvectl flush-caches"},
         "DNS resolver cache flushed successfully."},
        {M::rebuildSpotlight, {"/usr/bin/tracker3", "/usr/bin/balooctl"}, {"/usr/bin/tracker3 reset --filesystem"},
         "Search re-indexing started for your files."},
        {M::rebuildSpotlight, {"/usr/bin/balooctl"}, {"/usr/bin/balooctl purge"},
         "Search re-indexing started for your files."},
        {M::purgeFontCaches, {"/usr/bin/fc-cache"}, {"/usr/bin/fc-cache -r"}, "User font databases purged successfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MaintenanceTasks::rawValue(c.task).toStdString());
        Fixture fx;
        for (const QString& program : c.installed) fx.runner.install(program);
        MaintenanceService service(fx.environment());
        EXPECT_EQ(service.executeTask(c.task), MaintenanceOutcome::success(c.text));
        EXPECT_EQ(fx.runner.commandLines(), c.expectedCommands);
        // Every request the routine sends asks for merged output, so whatever a failing tool
        // prints can be quoted in the failure text.
        for (const auto& request : fx.runner.requests()) EXPECT_EQ(request.outputMode, platform::OutputMode::Merged);
    }
}

TEST(MaintenanceService, AToolThatFailsOrCannotRunNeverReportsSuccess) {
    struct Case {
        const char* name;
        platform::CommandResult answer;
        QString expected;
    };
    // The tool is named by its file name, not its path. A trailing newline in the output is
    // dropped before it is quoted after the exit status, and a silent non-zero exit ends the
    // sentence with a full stop instead. The timed-out answer reports the 10 second limit.
    const QList<Case> cases = {
        {"non-zero exit with output", RecordedRunner::ran("Failed to flush caches: Access denied\n", 1),
         "resolvectl failed (exit status 1): Failed to flush caches: Access denied"},
        {"non-zero exit, silent", RecordedRunner::ran("", 4), "resolvectl failed (exit status 4)."},
        {"cannot start", RecordedRunner::cannotStart(), "resolvectl could not be started."},
        {"timed out", RecordedRunner::cannotStart(true), "resolvectl did not finish within 10 seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        fx.runner.install("/usr/bin/resolvectl");
        fx.runner.answer("/usr/bin/resolvectl", c.answer);
        MaintenanceService service(fx.environment());
        EXPECT_EQ(service.executeTask(M::flushDNS), MaintenanceOutcome::failure(c.expected));
    }
}

// With nothing installed, each tool-backed routine fails with a text that starts with the "Not
// available on this system: " prefix. The routines in the second loop fail with the bare sentence,
// and no command line is ever recorded.
TEST(MaintenanceService, MissingToolsAndForeignRoutinesAreNotAvailable) {
    Fixture fx;
    MaintenanceService service(fx.environment());
    for (M task : {M::flushDNS, M::rebuildSpotlight, M::rebuildLaunchServices, M::purgeFontCaches}) {
        const MaintenanceOutcome outcome = service.executeTask(task);
        EXPECT_FALSE(outcome.succeeded) << outcome.text.toStdString();
        EXPECT_TRUE(outcome.text.startsWith("Not available on this system: ")) << outcome.text.toStdString();
    }
    for (M task : {M::cleanupXcodeSimulators, M::speedUpMail, M::purgeTimeMachineSnapshots, M::runPeriodicScripts})
        EXPECT_EQ(service.executeTask(task), MaintenanceOutcome::failure("Not available on this system."));
    EXPECT_TRUE(fx.runner.commandLines().isEmpty());
}

// Only the mime folder exists, so the application database is skipped with a reason while the
// file-type database is rebuilt. The outcome is still a success.
TEST(MaintenanceService, DesktopDatabasesAreRebuiltInTheUsersFoldersThatExist) {
    Fixture fx;
    fx.runner.install("/usr/bin/update-desktop-database");
    fx.runner.install("/usr/bin/update-mime-database");
    fx.home.makeDir(".local/share/mime");
    MaintenanceService service(fx.environment());
    EXPECT_EQ(service.executeTask(M::rebuildLaunchServices),
              MaintenanceOutcome::success("Application database skipped: there is no ~/.local/share/applications "
                                          "folder. File type database rebuilt."));
    // update-mime-database gets the folder's full path under the scratch home as its only
    // argument.
    EXPECT_EQ(fx.runner.commandLines(), QStringList{"/usr/bin/update-mime-database " + fx.home / ".local/share/mime"});

    // Reuses the same service after creating the applications folder, so the second run reaches
    // update-desktop-database, which is answered with exit status 1.
    fx.home.makeDir(".local/share/applications");
    fx.runner.answer("/usr/bin/update-desktop-database", RecordedRunner::ran("Error parsing file", 1));
    const MaintenanceOutcome failed = service.executeTask(M::rebuildLaunchServices);
    EXPECT_FALSE(failed.succeeded);
    // The failure text is the desktop tool's failure alone. Nothing about the file-type database
    // appears in it.
    EXPECT_EQ(failed.text, "update-desktop-database failed (exit status 1): Error parsing file");
}

TEST(MaintenanceService, DesktopDatabasesSayWhatRanAndWhatWasSkipped) {
    struct Case {
        const char* name;
        QStringList installed;
        QStringList folders;
        QString text;
        // Every database skipped is a routine with nothing to do, not one that rebuilt anything.
        MaintenanceResult result;
    };
    // A missing folder is reported as the reason whenever that database's tool is installed. The
    // result is nothingToDo only when neither database was rebuilt, and done when at least one
    // was.
    const QList<Case> cases = {
        {"both folders missing", {"/usr/bin/update-desktop-database", "/usr/bin/update-mime-database"}, {},
         "Application database skipped: there is no ~/.local/share/applications folder. File type database "
         "skipped: there is no ~/.local/share/mime folder.",
         MaintenanceResult::nothingToDo},
        {"one tool missing, its folder too", {"/usr/bin/update-desktop-database"}, {".local/share/mime"},
         "Application database skipped: there is no ~/.local/share/applications folder. File type database "
         "skipped: update-mime-database is not installed.",
         MaintenanceResult::nothingToDo},
        {"one tool missing", {"/usr/bin/update-desktop-database"}, {".local/share/applications", ".local/share/mime"},
         "Application database rebuilt. File type database skipped: update-mime-database is not installed.",
         MaintenanceResult::done},
        {"both ran", {"/usr/bin/update-desktop-database", "/usr/bin/update-mime-database"},
         {".local/share/applications", ".local/share/mime"}, "Application database rebuilt. File type database rebuilt.",
         MaintenanceResult::done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        for (const QString& program : c.installed) fx.runner.install(program);
        for (const QString& folder : c.folders) fx.home.makeDir(folder);
        MaintenanceService service(fx.environment());
        const MaintenanceOutcome outcome = service.executeTask(M::rebuildLaunchServices);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_EQ(outcome.result(), c.result);
        // Each database is reported in its own sentence, never merged into a plural "databases
        // rebuilt".
        EXPECT_FALSE(outcome.text.contains("databases rebuilt"));
        // One command runs per " rebuilt." sentence. For example, "both ran" has two such
        // sentences and two commands, while "both folders missing" has none and runs nothing.
        EXPECT_EQ(fx.runner.commandLines().size(), c.text.count(" rebuilt."));
    }
}

// The text reports the amount held, 1,200,000,000 bytes shown as 1.2 GB, and explicitly claims no
// freed figure.
TEST(MaintenanceService, MemoryPurgeSaysWhatItDidAndClaimsNoFreedFigure) {
    Fixture fx;
    MaintenanceService service(fx.environment());
    EXPECT_EQ(service.executeTask(M::purgeRAM),
              MaintenanceOutcome::success("Held 1.2 GB for a moment so the system could drop inactive caches. What "
                                          "that freed cannot be told apart from what other programs freed, so no "
                                          "figure is counted."));
    // A fresh environment with purgeMemory returning 0 makes the routine fail instead of reporting
    // a purge.
    auto env = fx.environment();
    env.purgeMemory = [] { return qint64(0); };
    MaintenanceService nothingHeld(env);
    EXPECT_EQ(nothingHeld.executeTask(M::purgeRAM),
              MaintenanceOutcome::failure("No memory could be held, so nothing was purged."));
}

// An empty thumbnails folder gives nothingToDo and hands nothing to deleteThumbnails. Once files
// exist, each top-level thumbnail subfolder is handed over as one item, in the mode the caller
// passed.
TEST(MaintenanceService, ThumbnailsGoThroughTheDeletionEngineInTheUsersMode) {
    Fixture fx;
    MaintenanceService service(fx.environment());
    // Nothing cached: nothing to hand over, and it says so rather than that it cleared anything.
    EXPECT_EQ(service.executeTask(M::clearQuickLook),
              MaintenanceOutcome::nothingToDo("There are no preview thumbnails to clear."));
    EXPECT_TRUE(fx.thumbnailBatches.isEmpty());

    // Two files in two subfolders give two handed items. The fixture then reports 16,384 freed
    // bytes, which the text shows as 16 KB.
    fx.home.writeFile(".cache/thumbnails/normal/a.png", 10);
    fx.home.writeFile(".cache/thumbnails/large/b.png", 10);
    fx.thumbnailResult.freedBytes = 16'384;
    const MaintenanceOutcome moved = service.executeTask(M::clearQuickLook, DeletionMode::moveToTrash);
    EXPECT_TRUE(moved.succeeded);
    EXPECT_EQ(moved.text, "Moved 16 KB of preview thumbnails to Trash.");
    ASSERT_TRUE(moved.removal);
    EXPECT_EQ(moved.removal->freedBytes, 16'384);
    // Both handed folders count as removed, because thumbnailResult has no refused items yet.
    EXPECT_EQ(moved.removal->removedCount(), 2);
    ASSERT_EQ(fx.thumbnailBatches.size(), 1);
    QStringList handed = fx.thumbnailBatches.first();
    // Sorting makes the comparison independent of the order in which the service lists the
    // subfolders.
    handed.sort();
    EXPECT_EQ(handed, (QStringList{fx.home / ".cache/thumbnails/large", fx.home / ".cache/thumbnails/normal"}));

    // Permanently in the permanent mode, and what stays is said beside what went.
    fx.thumbnailResult.refusedItems = {fx.home / ".cache/thumbnails/large"};
    // One of the two folders is refused, so the result is partlyDone and the text names the kept
    // folder after the freed amount.
    const MaintenanceOutcome partly = service.executeTask(M::clearQuickLook, DeletionMode::permanentDelete);
    EXPECT_EQ(partly.result(), MaintenanceResult::partlyDone);
    EXPECT_EQ(partly.text, "Permanently deleted 16 KB of preview thumbnails. 1 of 2 thumbnail folders could not be removed: " +
                               testenv::named("large") + " because the safety rules keep it or something it holds.");
    // Only two modes are recorded, because the first call found nothing and never reached
    // deleteThumbnails.
    EXPECT_EQ(fx.thumbnailModes, (QList<DeletionMode>{DeletionMode::moveToTrash, DeletionMode::permanentDelete}));
}

// Through the real guard and engine: a thumbnail folder holding a file marked immutable stays, and
// the routine names that folder with what the removal's walk met in it, not a bare count.
TEST(MaintenanceService, AThumbnailFolderThatStaysIsNamedWithWhatKeptIt) {
    // Both files are 4096 bytes. The one under large is then marked immutable.
    Fixture fx;
    fx.home.writeFile(".cache/thumbnails/normal/a.png", 4096);
    const QString locked = fx.home.writeFile(".cache/thumbnails/large/b.png", 4096);
    const testenv::AttributeMark mark(locked, FS_IMMUTABLE_FL);
    // Skips when the mark could not be set, because the refusal this test checks would otherwise
    // not happen.
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags, or this user may not set them";
    // The guard and the engine are real: the guard is rooted at the scratch home, and the engine's
    // trash folder also lies inside it.
    SafetyGuard guard(fx.home.path());
    TrashEngine engine(guard, fx.home / ".local/share/Trash");
    MaintenanceService::Environment env = fx.environment();
    env.deleteThumbnails = [&engine](const QList<ScannedItem>& items, DeletionMode mode) {
        return engine.cleanItems(items, mode, true, false);
    };
    MaintenanceService service(env);
    const MaintenanceOutcome partly = service.executeTask(M::clearQuickLook, DeletionMode::permanentDelete);
    EXPECT_EQ(partly.result(), MaintenanceResult::partlyDone);
    // The reason names what the engine met inside the kept folder, here the immutable file b.png,
    // instead of the generic safety-rules sentence.
    EXPECT_TRUE(partly.text.endsWith("1 of 2 thumbnail folders could not be removed: " + testenv::named("large") +
                                     " because it holds a file marked immutable: b.png."))
        << partly.text.toStdString();
    // The immutable file stays in place, while the other folder, normal, is removed entirely.
    EXPECT_TRUE(QFileInfo::exists(locked));
    EXPECT_FALSE(QFileInfo::exists(fx.home / ".cache/thumbnails/normal"));
}

// The first call blocks inside the runner until released. A second call for the same task made
// meanwhile must be refused without ever reaching the runner.
TEST(MaintenanceService, ARoutineAlreadyRunningIsNotStartedTwice) {
    Fixture fx;
    fx.runner.install("/usr/bin/fc-cache");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started{0};
    auto env = fx.environment();
    // Keeps the recorded runner so the blocking wrapper can delegate to it once released.
    auto recorded = env.run;
    // Counts each entry into the runner, then waits on the shared future before running the
    // command.
    env.run = [&, recorded](const platform::CommandRequest& request) {
        ++started;
        released.wait();
        return recorded(request);
    };
    MaintenanceService service(env);
    auto first = std::async(std::launch::async, [&] { return service.executeTask(M::purgeFontCaches); });
    while (started.load() == 0) std::this_thread::yield();
    // The first call is parked inside run at this point, so this refusal shows the task is marked
    // busy while it runs. The started count staying at 1 confirms the runner was not entered a
    // second time.
    EXPECT_EQ(service.executeTask(M::purgeFontCaches), MaintenanceOutcome::failure("This routine is already running."));
    release.set_value();
    EXPECT_TRUE(first.get().succeeded);
    EXPECT_EQ(started.load(), 1);
    // A third call after the first finished succeeds, showing the busy mark is cleared when a run
    // ends.
    EXPECT_TRUE(service.executeTask(M::purgeFontCaches).succeeded);  // free again once it ended
}

// Through the application's wiring and the real engine: in the Trash mode the thumbnails go to the
// Trash, never for good, and the outcome carries the bytes moved for the ledger.
TEST(MaintenanceService, TheApplicationsWiringMovesTheThumbnailsToTheTrashInTrashMode) {
    // The test process's own private cache folder (see TestEnvironment).
    const MaintenanceService::Environment env = MaintenanceService::Environment::standard();
    // The standard environment's thumbnails folder lies under XDG_CACHE_HOME, so this test writes
    // only into the test process's own cache.
    ASSERT_TRUE(env.thumbnailsFolder.startsWith(QDir::cleanPath(qEnvironmentVariable("XDG_CACHE_HOME"))));
    const QString trashFiles = platform::userTrashFilesDirectory();
    // Removes any trash entries named normal or fail, along with their .trashinfo files in the
    // info folder beside the files folder. It runs before and after the test so earlier leftovers
    // cannot collide with these names.
    const auto emptyOurEntries = [&trashFiles] {
        for (const QString name : {"normal", "fail"}) {
            QDir(trashFiles + "/" + name).removeRecursively();
            QFile::remove(QFileInfo(trashFiles).path() + "/info/" + name + ".trashinfo");
        }
    };
    emptyOurEntries();
    // Writes 20,000 bytes into each of two files, one of them nested two levels deep, for 40,000
    // bytes of file content in total.
    for (const char* file : {"normal/a.png", "fail/gnome/b.png"}) {
        const QString path = env.thumbnailsFolder + "/" + QString::fromUtf8(file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20'000, 'p'));
    }
    MaintenanceService service(env);
    const MaintenanceOutcome outcome = service.executeTask(M::clearQuickLook, DeletionMode::moveToTrash);
    EXPECT_TRUE(outcome.succeeded) << outcome.text.toStdString();
    ASSERT_TRUE(outcome.removal);
    // The freed figure must be strictly greater than the 40,000 bytes of file content written.
    EXPECT_GT(outcome.removal->freedBytes, 40'000);
    EXPECT_EQ(outcome.text, "Moved " + Formatters::formatBytes(outcome.removal->freedBytes) + " of preview thumbnails to Trash.");
    // The routine empties the thumbnails folder but keeps the folder itself.
    EXPECT_TRUE(QDir(env.thumbnailsFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QDir(env.thumbnailsFolder).exists());
    // The moved folder keeps its name under the Trash files folder, so a.png is found at
    // normal/a.png.
    EXPECT_TRUE(QFileInfo::exists(trashFiles + "/normal/a.png"));
    emptyOurEntries();
}

// The DNS tools are tried in order: resolvectl, then systemd-resolve, then nscd -i hosts. Only the
// first one installed runs, and with none installed nothing runs.
TEST(MaintenanceService, DnsFlushUsesWhatThisMachineHas) {
    struct Case {
        QStringList installed;
        QStringList expected;  // empty: not available
    };
    const QList<Case> cases = {
        {{"/usr/bin/resolvectl", "/usr/bin/systemd-resolve", "/usr/sbin/nscd"}, {"/usr/bin/resolvectl flush-caches"}},
        {{"/usr/bin/systemd-resolve", "/usr/sbin/nscd"}, {"/usr/bin/systemd-resolve --flush-caches"}},
        {{"/usr/sbin/nscd"}, {"/usr/sbin/nscd -i hosts"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed.join(' ').toStdString());
        Fixture fx;
        for (const QString& program : c.installed) fx.runner.install(program);
        MaintenanceService service(fx.environment());
        // isAvailable agrees with whether executeTask succeeds and runs a command.
        EXPECT_EQ(service.isAvailable(M::flushDNS), !c.expected.isEmpty());
        const MaintenanceOutcome outcome = service.executeTask(M::flushDNS);
        EXPECT_EQ(outcome.succeeded, !c.expected.isEmpty());
        EXPECT_EQ(fx.runner.commandLines(), c.expected);
    }
}

// With nothing installed, only purgeRAM, clearQuickLook and cleanEmptyFoldersBrokenSymlinks are
// available.
TEST(MaintenanceService, AvailabilityFollowsTheToolsThatExist) {
    Fixture bare;
    MaintenanceService nothing(bare.environment());
    for (M task : MaintenanceTasks::allCases()) {
        const bool always = task == M::purgeRAM || task == M::clearQuickLook || task == M::cleanEmptyFoldersBrokenSymlinks;
        EXPECT_EQ(nothing.isAvailable(task), always) << MaintenanceTasks::rawValue(task).toStdString();
    }
    Fixture tooled;
    // balooctl6 alone makes rebuildSpotlight available, and update-mime-database alone makes
    // rebuildLaunchServices available.
    for (const char* program : {"/usr/bin/balooctl6", "/usr/bin/update-mime-database", "/usr/bin/fc-cache"})
        tooled.runner.install(program);
    MaintenanceService some(tooled.environment());
    for (M task : {M::rebuildSpotlight, M::rebuildLaunchServices, M::purgeFontCaches}) EXPECT_TRUE(some.isAvailable(task));
    // flushDNS stays unavailable without a DNS tool. speedUpMail and runPeriodicScripts are
    // unavailable even with these tools installed.
    for (M task : {M::flushDNS, M::speedUpMail, M::runPeriodicScripts}) EXPECT_FALSE(some.isAvailable(task));
}
