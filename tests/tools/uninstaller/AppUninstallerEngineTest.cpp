// SPDX-License-Identifier: GPL-3.0-or-later
// Discovery, leftovers, orphans and removal on a fixture machine with recorded package answers.

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "support/PropertyListFixtures.h"
#include "support/QtPrinters.h"
#include "UninstallerFixture.h"
#include "support/TestConsent.h"

namespace {

using namespace uninstallertest;

// Recorded dpkg-query answer with tab-separated name, version and installed size. Discovery
// expects the size column to be read as KiB, so 3650 becomes 3650 * 1024 = 3,737,600 bytes for
// Vim.
const QString kVimDpkgQuery = "vim\t2:9.0.1378-2\t3650\n";
// Recorded flatpak list line with id, version, size text and installation. Tests expect "45.0 MB"
// to be read as exactly 45'000'000 bytes, and "system" to set flatpakSystemWide, which later adds
// --system to the uninstall command.
const QString kFlatpakList = "org.example.Notes\t2.1\t45.0 MB\tsystem\n";
// Simulation whose only Remv line is vim, so removing the package takes nothing else with it.
const QString kAptOnlyVim = "The following packages will be REMOVED:\n  vim\nRemv vim [2:9.0.1378-2]\n";
// Simulation that would also remove vim-runtime. The failure case expects the error to name that
// package and pkexec never to be asked.
const QString kAptVimAndRuntime = "Remv vim [2:9.0.1378-2]\nRemv vim-runtime [2:9.0.1378-2]\n";

using desk::Launchers;

// A Debian Vim, a Flatpak, a user's own launcher and an AppImage, their leftovers, decoys with
// similar names, and orphans.
const QList<desk::Place> kDesktop = {
    desk::program("usr/bin/vim", "vim"),
    desk::program("usr/bin/harborstead"),
    desk::launcher(Launchers::system, "vim", "Name=Vim\nExec=vim %F\nIcon=gvim\nTerminal=true\n"),
    desk::launcher(Launchers::system, "com.helper.Thing", "Name=Helper\nExec=vim\nNoDisplay=true\n"),
    desk::launcher(Launchers::system, "gone", "Name=Gone\nExec=gone\nHidden=true\n"),
    desk::launcher(Launchers::system, "harborstead", "Name=Harborstead\nExec=harborstead\n"),
    desk::launcher(Launchers::flatpak, "org.example.Notes", "Name=Notes\nExec=/usr/bin/flatpak run org.example.Notes\n"),
    desk::launcher(Launchers::user, "my-tool", "Name=My Tool\nExec={home}/opt/mytool\n"),
    desk::homeFile("Applications/Obsidian-1.4.16-x86_64.AppImage", 1000),
    // Leftovers of the installed applications.
    desk::homeFile(".config/vim/vimrc", 100),
    desk::homeFile(".cache/vim.log", 40),
    desk::homeFile(".var/app/org.example.Notes/data/db", 500),
    desk::homeFile(".local/share/Obsidian/vault.json", 300),
    desk::homeFile(".config/My Tool/settings.ini", 20),
    desk::homeFolder(".cache/Obsidian"),  // empty: not a leftover
    // Decoys with similar names.
    desk::homeFile(".config/vimtools/x", 50),
    desk::homeFile(".config/Obsidian-backup/x", 50),
    desk::homeFile(".cache/notes-old/x", 50),
    desk::homeFile(".var/app/org.example.NotesPlus/x", 50),
    // Orphans and what is never one.
    desk::homeFile(".var/app/com.gone.Player/data", 400'000),
    desk::homeFile(".config/com.removed.Editor/state", 300'000),
    desk::homeFile(".config/io.github.devtool/x", 300'000),
    desk::homeFile(".cache/org.gnome.Weather/x", 300'000),
    desk::homeFile(".config/com.example.Small/x", 1000),
    desk::homeFile(".config/ripgrep/x", 300'000),
    desk::homeFile(".local/share/com.helper.Thing/x", 300'000),
    desk::homeFile(".config/org.example.Notes.extra/x", 300'000),
    desk::homeFile(".cache/com.exact.Limit/x", 262'144),
};

// Each test builds its own Machine, so tool answers, recorded requests and laid-out files never
// leak between tests.
struct Machine : FixtureMachine {
    // Member initialisers run before the constructor body lays kDesktop, so these hold path
    // strings computed before the files exist.
    QString vimProgram = at("usr/bin/vim");
    QString obsidian = inHome("Applications/Obsidian-1.4.16-x86_64.AppImage");
    Machine() {
        lay(kDesktop);
        // Only dpkg-query and the flatpak list are answered here. Apt simulations, removal exit
        // codes and pkexec presence are set by the tests that need them.
        tools.dpkgQuery = kVimDpkgQuery;
        tools.flatpakList = kFlatpakList;
    }
    QString h(const QString& relative) const { return inHome(relative); }
};

// Keeps the engine's order, so comparing with a full QStringList catches extra entries, missing
// ones and reordering alike.
QStringList leftoverPaths(const InstalledAppInfo& app) {
    QStringList paths;
    for (const ScannedItem& item : app.leftovers) paths << item.path;
    return paths;
}

// Returns a pointer into apps, valid only while that list lives. It gives the first match when
// names repeat and nullptr when none matches.
const InstalledAppInfo* byName(const QList<InstalledAppInfo>& apps, const QString& name) {
    for (const InstalledAppInfo& app : apps)
        if (app.name == name) return &app;
    return nullptr;
}

TEST(UninstallerDiscovery, ListsWhatTheLauncherShowsWithHowEachWasInstalled) {
    Machine m;
    AppUninstallerEngine engine(m.environment());
    const QList<InstalledAppInfo> apps = engine.scanInstalledApps();

    QStringList names;
    for (const InstalledAppInfo& app : apps) names << app.name;
    // Largest first; hidden entries and this program itself are never listed.
    EXPECT_EQ(names, (QStringList{"Notes", "Vim", "Obsidian", "My Tool"}));

    // Vim joins the system launcher (Exec=vim, Icon=gvim) with the dpkg answer for the package
    // owning usr/bin/vim.
    const InstalledAppInfo* vim = byName(apps, "Vim");
    ASSERT_TRUE(vim);
    EXPECT_EQ(vim->kind, InstallKind::debianPackage);
    EXPECT_EQ(vim->packageName, "vim");
    // 3650 KiB from dpkg-query is 3,737,600 bytes.
    EXPECT_EQ(vim->appSize, 3650 * 1024);
    EXPECT_EQ(vim->version, "2:9.0.1378-2");
    EXPECT_EQ(vim->bundleIdentifier, "vim");
    EXPECT_EQ(vim->iconKey, "gvim");
    EXPECT_TRUE(vim->isAppStoreApp);
    EXPECT_EQ(vim->executablePath, m.vimProgram);
    // Only folders named exactly vim, plus vim.log, are taken; .config/vimtools is a decoy and
    // stays out. The expected order puts the cache file before the config folder.
    EXPECT_EQ(leftoverPaths(*vim), (QStringList{m.h(".cache/vim.log"), m.h(".config/vim")}));
    // 140 is vimrc's 100 bytes, measured through its .config/vim folder, plus vim.log's 40.
    EXPECT_EQ(vim->supportFilesSize(), 140);
    // Leftovers of installed applications start ticked; orphans, by contrast, start unticked.
    EXPECT_TRUE(std::all_of(vim->leftovers.begin(), vim->leftovers.end(), [](const ScannedItem& i) { return i.isSelected; }));

    const InstalledAppInfo* notes = byName(apps, "Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->kind, InstallKind::flatpak);
    // "45.0 MB" becomes 45'000'000, so the unit is read as decimal megabytes, not 45 * 1024 *
    // 1024.
    EXPECT_EQ(notes->appSize, 45'000'000);
    EXPECT_EQ(notes->version, "2.1");
    EXPECT_TRUE(notes->flatpakSystemWide);
    // Its sandbox data, and settings named by its id followed by a dot.
    EXPECT_EQ(leftoverPaths(*notes), (QStringList{m.h(".var/app/org.example.Notes"), m.h(".config/org.example.Notes.extra")}));

    // Obsidian exists only as an AppImage in ~/Applications. Its name and version 1.4.16 come from
    // the file name and its size is the file's 1000 bytes. The empty .cache/Obsidian and the
    // Obsidian-backup decoy are not leftovers.
    const InstalledAppInfo* obsidian = byName(apps, "Obsidian");
    ASSERT_TRUE(obsidian);
    EXPECT_EQ(obsidian->kind, InstallKind::appImage);
    EXPECT_EQ(obsidian->version, "1.4.16");
    EXPECT_EQ(obsidian->appSize, 1000);
    EXPECT_FALSE(obsidian->isAppStoreApp);
    EXPECT_EQ(leftoverPaths(*obsidian), (QStringList{m.h(".local/share/Obsidian")}));

    // My Tool has only a user launcher whose Exec points into home. Its leftover folder is matched
    // by display name with the space kept, ".config/My Tool".
    const InstalledAppInfo* tool = byName(apps, "My Tool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->kind, InstallKind::userEntry);
    EXPECT_EQ(tool->bundleURL, m.userApps() + "/my-tool.desktop");
    EXPECT_EQ(leftoverPaths(*tool), (QStringList{m.h(".config/My Tool")}));

    // Debian and Flatpak are each asked once for everything.
    int dpkgRuns = 0, flatpakRuns = 0;
    // Counting requests by program shows discovery batches its package questions: one dpkg run and
    // one flatpak run, however many launchers there are.
    for (const auto& request : m.tools.requests) {
        dpkgRuns += request.program == platform::apps::kDpkg;
        flatpakRuns += request.program == platform::apps::kFlatpak;
    }
    EXPECT_EQ(dpkgRuns, 1);
    EXPECT_EQ(flatpakRuns, 1);
}

TEST(UninstallerDiscovery, WithoutFlatpakOrPackagesEntriesStillListAndRunningAppsShowTheirMemory) {
    Machine m;
    m.tools.flatpakList = QString();  // flatpak is not installed
    // With no package owners recorded, Vim's launcher cannot be tied to a package, so it falls
    // back to unmanaged instead of debianPackage.
    m.tools.owners.clear();
    auto env = m.environment();
    // Two processes of Vim run, with 30 MB and 2 MB resident.
    env.runningApplications = [](const QList<InstalledAppInfo>& apps) {
        // The sampler receives the scanned list and answers per app id. RunningAppSample{2,
        // 32'000'000} is read back as liveProcessCount 2 and liveMemoryBytes 32'000'000; ids it
        // omits count as not running.
        QHash<QString, RunningAppSample> running;
        for (const InstalledAppInfo& app : apps)
            if (app.bundleIdentifier == QStringLiteral("vim")) running.insert(app.id, RunningAppSample{2, 32'000'000});
        return running;
    };
    const auto apps = AppUninstallerEngine(env).scanInstalledApps();
    const InstalledAppInfo* vim = byName(apps, "Vim");
    ASSERT_TRUE(vim);
    EXPECT_EQ(vim->kind, InstallKind::unmanaged);
    EXPECT_TRUE(vim->isRunning);
    EXPECT_EQ(vim->liveProcessCount, 2);
    EXPECT_EQ(vim->liveMemoryBytes, 32'000'000);
    const InstalledAppInfo* notes = byName(apps, "Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->kind, InstallKind::flatpak);  // known by its export folder
    EXPECT_FALSE(notes->isRunning);
    EXPECT_EQ(notes->liveProcessCount, 0) << "an application that is not running has no process";
}

// Debian's Vim: the launcher is in vim-common, the editor it starts (reached through the
// alternatives' link) in vim. The application's size holds both packages; the entry's own package
// stays the one named. (A launcher and program of one package count it once: Vim above.)
TEST(UninstallerDiscovery, ALaunchersSizeHoldsThePackageOfTheProgramItStarts) {
    // A bare FixtureMachine without kDesktop, so this launcher and program are the only
    // candidates.
    FixtureMachine m;
    m.lay({desk::program("usr/bin/vim.basic", "vim"),
           desk::launcher(Launchers::system, "vim", "Name=Vim\nExec=vim %F\nTerminal=true\n", "vim-common")});
    // usr/bin/vim becomes a symlink to vim.basic. The size of vim only appears in the result if
    // the engine follows Exec=vim through the link to the program owned by vim.
    ASSERT_TRUE(QFile::link(m.at("usr/bin/vim.basic"), m.at("usr/bin/vim")));
    // vim-common owns the launcher at 251 KiB and vim owns the program at 3650 KiB. (3650 + 251) *
    // 1024 = 3,994,624 bytes, while packageName stays vim-common.
    m.tools.dpkgQuery = "vim\t2:9.0.1378-2\t3650\nvim-common\t2:9.0.1378-2\t251\n";
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    const InstalledAppInfo* vim = byName(apps, "Vim");
    ASSERT_TRUE(vim);
    EXPECT_EQ(vim->kind, InstallKind::debianPackage);
    EXPECT_EQ(vim->packageName, "vim-common");
    EXPECT_EQ(vim->appSize, (3650 + 251) * 1024);
}

TEST(UninstallerDiscovery, LeftoversRefusedByTheGuardAreNotOffered) {
    Machine m;
    auto env = m.environment();
    // The guard is asked per candidate path. Refusing paths ending in /.config/vim removes that
    // folder from the offer while vim.log stays.
    env.admitLeftover = [&](const QString& path) { return !path.endsWith("/.config/vim"); };
    const auto apps = AppUninstallerEngine(env).scanInstalledApps();
    EXPECT_EQ(leftoverPaths(*byName(apps, "Vim")), (QStringList{m.h(".cache/vim.log")}));
}

TEST(UninstallerDiscovery, EachScanAndRemovalBeginsOneAdmissionRun) {
    // With the guard, a run is one snapshot of its context: many applications and leftovers, one read.
    Machine m;
    auto env = m.environment();
    int runs = 0;
    int judged = 0;
    // perRun takes a factory. The counters expect each engine call to invoke the factory once
    // (runs) and then reuse the returned judge for every path (judged).
    env.admitLeftover = catalogue::AdmissionSource::perRun([&] {
        ++runs;
        // ++judged is always positive, so the judge admits everything and only counts calls.
        return [&](const QString&) { return ++judged > 0; };
    });
    const AppUninstallerEngine engine(env);
    const auto apps = engine.scanInstalledApps();
    EXPECT_GT(apps.size(), 1);
    EXPECT_GT(judged, 1);
    EXPECT_EQ(runs, 1);

    // Reset before each call so the scan, the orphan search and the removal are each held to
    // exactly one run.
    runs = 0;
    engine.scanOrphanedLeftovers(apps);
    EXPECT_EQ(runs, 1);

    runs = 0;
    const QList<ScannedItem> leftovers = byName(apps, "Vim")->leftovers;
    ASSERT_GT(leftovers.size(), 1);
    // Several leftovers are removed here, yet one run must cover them all.
    engine.removeLeftovers(leftovers, DeletionMode::permanentDelete);
    EXPECT_EQ(runs, 1);
}

TEST(UninstallerOrphans, OnlyAttributableLeftoversOfGoneApplications) {
    Machine m;
    AppUninstallerEngine engine(m.environment());
    // Orphans are judged against the installed list from a fresh scan, so anything that list
    // attributes to an installed app cannot be an orphan.
    const auto orphans = engine.scanOrphanedLeftovers(engine.scanInstalledApps());
    QStringList paths;
    for (const ScannedItem& item : orphans) {
        paths << item.path;
        EXPECT_FALSE(item.isSelected);
        EXPECT_EQ(item.category, ScanCategoryID::appLeftovers);
        EXPECT_EQ(item.safetyLevel, SafetyLevel::caution);
    }
    // Only the gone Flatpak's sandbox and the removed editor's settings remain. com.example.Small
    // (1000 bytes) and com.exact.Limit (exactly 262'144 bytes) are not listed, while 300'000- and
    // 400'000-byte folders can be. com.helper.Thing and org.example.Notes.extra belong to
    // installed entries; devtool, Weather and ripgrep are excluded too.
    EXPECT_EQ(paths, (QStringList{m.h(".var/app/com.gone.Player"), m.h(".config/com.removed.Editor")}));
    // The note follows where the folder lies: .var/app gives "Orphaned Container", .config gives
    // "Orphaned Preferences".
    EXPECT_EQ(orphans[0].detailNote, "Orphaned Container");
    EXPECT_EQ(orphans[1].detailNote, "Orphaned Preferences");

    // With nothing installed the Flatpak's own sandbox folder and its settings become orphans too.
    auto env = m.environment();
    m.tools.flatpakList = "";
    // Deleting the exports folder removes the other sign of an installed Notes; the earlier test
    // shows an entry is known as a Flatpak by that folder alone.
    QDir(m.flatpakExports()).removeRecursively();
    // With an empty installed list nothing claims org.example.Notes.extra any more, yet devtool
    // and ripgrep still stay out.
    const auto none = AppUninstallerEngine(env).scanOrphanedLeftovers(QList<InstalledAppInfo>{});
    QStringList nonePaths;
    for (const ScannedItem& item : none) nonePaths << item.path;
    EXPECT_TRUE(nonePaths.contains(m.h(".config/org.example.Notes.extra")));
    EXPECT_FALSE(nonePaths.contains(m.h(".config/io.github.devtool")));
    EXPECT_FALSE(nonePaths.contains(m.h(".config/ripgrep")));
}

// An orphan whose measure stopped at its bound before it was read through may hold the user's data
// in what was left: it is listed kept, never tickable, saying so; the others are offered as before.
TEST(UninstallerOrphans, AnOrphanNotReadThroughIsKept) {
    Machine m;
    auto env = m.environment();
    const QString editor = m.h(".config/com.removed.Editor");
    // The wrapper delegates to the original measure, copied into the capture, and marks only the
    // editor's folder as cut, as if its walk stopped at maxItems.
    env.measure = [editor, measure = env.measure](const QString& path, qint64 maxItems) {
        SizeScanner::RemovalMeasure measured = measure(path, maxItems);
        if (path == editor) measured.cut = true;
        return measured;
    };
    AppUninstallerEngine engine(env);
    const auto orphans = engine.scanOrphanedLeftovers(engine.scanInstalledApps());
    // The cut orphan is still listed, not dropped, so the count stays two.
    ASSERT_EQ(orphans.size(), 2);
    EXPECT_FALSE(orphans[0].isKept());
    EXPECT_EQ(orphans[1].path, editor);
    EXPECT_TRUE(orphans[1].isKept());
    EXPECT_EQ(orphans[1].detailNote, "Kept: it could not be read through, so what it holds is not known");
}

// --- Removal ---------------------------------------------------------------------------------

struct Removal : ::testing::Test {
    // SetUp scans once per test. app() hands out copies, so edits such as unticking a leftover
    // never change the scanned list.
    Machine m;
    QList<InstalledAppInfo> apps;
    void SetUp() override { apps = AppUninstallerEngine(m.environment()).scanInstalledApps(); }
    // Dereferences unchecked, so the name must be one the scan lists.
    InstalledAppInfo app(const QString& name) { return *byName(apps, name); }
    // Keeps the recorded requests for one program in the order they were made.
    QList<platform::CommandRequest> requestsFor(const QString& program) {
        QList<platform::CommandRequest> found;
        for (const auto& r : m.tools.requests)
            if (r.program == program) found << r;
        return found;
    }
};

TEST_F(Removal, DebianPackageGoesOnlyWhenTheSimulationRemovesNothingElse) {
    m.tools.aptSimulation.insert("vim", kAptOnlyVim);
    InstalledAppInfo vim = app("Vim");
    // leftovers[0] is ~/.cache/vim.log, given the order discovery expects.
    vim.leftovers[0].isSelected = false;  // keep ~/.cache/vim.log
    // yesTo grants consent for the uninstall act only.
    const UninstallResult result = AppUninstallerEngine(m.environment()).uninstallApp(vim, DeletionMode::permanentDelete, yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_TRUE(result.success) << result.error.toStdString();
    // The package's 3,737,600 bytes plus the ticked 100-byte .config/vim give 3,737,700. The
    // unticked 40-byte log is not counted.
    EXPECT_EQ(result.freedBytes, 3650 * 1024 + 100);
    ASSERT_EQ(requestsFor(platform::apps::kAptGet).size(), 1);
    // The simulation runs apt-get directly, not through pkexec. "--" keeps the package name from
    // being read as an option.
    EXPECT_EQ(requestsFor(platform::apps::kAptGet)[0].arguments, (QStringList{"-s", "remove", "--", "vim"}));
    ASSERT_EQ(requestsFor(platform::apps::kPkexec).size(), 1);
    // The real removal goes through pkexec, with apt-get's path as its first argument and --yes so
    // it runs without prompting.
    EXPECT_EQ(requestsFor(platform::apps::kPkexec)[0].arguments,
              (QStringList{platform::apps::kAptGet, "remove", "--yes", "--", "vim"}));
    // Exactly one request to quit the application is recorded during the removal.
    ASSERT_EQ(m.quitRequests.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(m.h(".cache/vim.log")));
    EXPECT_FALSE(QFileInfo::exists(m.h(".config/vim")));
    // The ticked leftover goes through the deletion engine in a single call, in the chosen mode.
    ASSERT_EQ(m.deletions.size(), 1);
    EXPECT_EQ(m.deletions[0].second, DeletionMode::permanentDelete);
}

TEST_F(Removal, FailuresLeaveTheApplicationAndItsLeftoversInPlace) {
    // exitCode is the recorded answer for the removal command. askedPkexec says whether pkexec
    // must have been run exactly once.
    struct Case {
        const char* what;
        QString simulation;
        int exitCode;
        bool pkexec;
        const char* errorPart;
        bool askedPkexec;
    };
    const Case cases[] = {
        {"other packages would go", kAptVimAndRuntime, 0, true, "would also remove: vim-runtime", false},
        {"password refused", kAptOnlyVim, 126, true, "password was refused", true},
        {"pkexec missing", kAptOnlyVim, 0, false, "pkexec", false},
        {"apt-get fails", kAptOnlyVim, 100, true, "could not remove", true},
        {"simulation cannot run", QString(), 0, true, "Could not check", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Machine is shared across cases, so recorded requests and deletions are cleared for each
        // one.
        m.tools.requests.clear();
        m.deletions.clear();
        m.tools.aptSimulation = {{"vim", c.simulation}};
        m.tools.removalExitCode = c.exitCode;
        m.tools.pkexecPresent = c.pkexec;
        auto env = m.environment();
        // A null simulation makes apt-get answer with a default CommandResult while every other
        // program keeps its recorded answer, so the check cannot be made.
        if (c.simulation.isNull())
            env.run = [&](const platform::CommandRequest& r) {
                return r.program == platform::apps::kAptGet ? platform::CommandResult{} : m.tools.answer(r);
            };
        const UninstallResult result = AppUninstallerEngine(env).uninstallApp(app("Vim"), DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.freedBytes, 0);
        EXPECT_TRUE(result.error.contains(c.errorPart)) << result.error.toStdString();
        // With pkexec absent the left side is false whatever was recorded, matching askedPkexec
        // false.
        EXPECT_EQ(requestsFor(platform::apps::kPkexec).size() == 1 && c.pkexec, c.askedPkexec);
        // No case deletes anything: vimrc stays, and freedBytes stays 0.
        EXPECT_TRUE(m.deletions.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(m.h(".config/vim/vimrc")));
    }
}

TEST_F(Removal, FlatpakIsUninstalledByIdFromItsInstallationThenItsSandboxData) {
    const UninstallResult result = AppUninstallerEngine(m.environment()).uninstallApp(app("Notes"), DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_TRUE(result.success);
    // 45'000'000 for the app, 500 for the sandbox's db and 300'000 for
    // .config/org.example.Notes.extra.
    EXPECT_EQ(result.freedBytes, 45'000'000 + 500 + 300'000);
    // The last flatpak request is the uninstall; the earlier one is discovery's list.
    const auto uninstall = requestsFor(platform::apps::kFlatpak).last();
    EXPECT_EQ(uninstall.arguments, (QStringList{"uninstall", "--noninteractive", "--system", "--", "org.example.Notes"}));
    EXPECT_FALSE(QFileInfo::exists(m.h(".var/app/org.example.Notes")));
    // NotesPlus survives, so matching needs the exact id or the id followed by a dot.
    EXPECT_TRUE(QFileInfo::exists(m.h(".var/app/org.example.NotesPlus")));
}

TEST_F(Removal, AppImageAndUserEntryGoThroughTheDeletionEngineInTheChosenMode) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        // A new machine for each mode, because the first pass deletes the files.
        Machine fresh;
        const auto list = AppUninstallerEngine(fresh.environment()).scanInstalledApps();
        const UninstallResult image = AppUninstallerEngine(fresh.environment()).uninstallApp(*byName(list, "Obsidian"), mode, yesTo(platform::IrreversibleAct::uninstall));
        EXPECT_TRUE(image.success);
        // The 1000-byte AppImage plus its 300-byte vault.json.
        EXPECT_EQ(image.freedBytes, 1000 + 300);
        EXPECT_FALSE(QFileInfo::exists(fresh.obsidian));
        EXPECT_FALSE(QFileInfo::exists(fresh.h(".local/share/Obsidian")));
        EXPECT_TRUE(QFileInfo::exists(fresh.h(".config/Obsidian-backup")));
        const UninstallResult entry = AppUninstallerEngine(fresh.environment()).uninstallApp(*byName(list, "My Tool"), mode, yesTo(platform::IrreversibleAct::uninstall));
        EXPECT_TRUE(entry.success);
        EXPECT_FALSE(QFileInfo::exists(fresh.userApps() + "/my-tool.desktop"));
        // Four calls for two applications: the AppImage, its leftover, the launcher file and My
        // Tool's settings.
        ASSERT_EQ(fresh.deletions.size(), 4);
        for (const auto& deletion : fresh.deletions) EXPECT_EQ(deletion.second, mode);
        for (const auto& request : fresh.tools.requests) {  // only the discovery's questions, no removal command
            EXPECT_NE(request.program, platform::apps::kPkexec);
            EXPECT_NE(request.arguments.value(0), "uninstall");
        }
    }
}

TEST_F(Removal, AFileTheDeletionEngineKeepsIsAFailureAndNoLeftoverGoes) {
    auto env = m.environment();
    // The stub records only the first item and reports it refused, as a deletion engine that keeps
    // the program file would.
    env.deleteItems = [&](const QList<ScannedItem>& items, DeletionMode mode) {
        m.deletions << qMakePair(QStringList{items.first().path}, mode);
        CleanResult refused;
        refused.refusedItems << items.first().path;
        return refused;
    };
    const UninstallResult result = AppUninstallerEngine(env).uninstallApp(app("Obsidian"), DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    // After the refusal nothing counts as freed, and the leftovers are never handed to the
    // deletion engine.
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.freedBytes, 0);
    EXPECT_EQ(m.deletions.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(m.h(".local/share/Obsidian")));
}

TEST_F(Removal, AnEntryNoPackageOwnsIsNotRemovedFromHere) {
    // Without owners Vim becomes unmanaged, which removal rejects before touching any file.
    m.tools.owners.clear();
    const auto list = AppUninstallerEngine(m.environment()).scanInstalledApps();
    const UninstallResult result = AppUninstallerEngine(m.environment()).uninstallApp(*byName(list, "Vim"), DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.contains("outside a package manager"));
    EXPECT_TRUE(m.deletions.isEmpty());
}

}  // namespace

namespace {

using namespace uninstallertest;

TEST(UninstallerDiscovery, AppBundlesWhereTheyExist) {
    FixtureMachine m;
    // An empty flatpak list keeps Flatpak entries out, so only bundles are listed.
    m.tools.flatpakList = "";
    const QByteArray plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>com.example.Sketch</string>"
        "<key>CFBundleDisplayName</key><string>Sketch Pro</string>"
        "<key>CFBundleShortVersionString</key><string>98.1</string></dict></plist>";
    // Sketch's Info.plist gives the identifier, the display name and version 98.1.
    m.file(m.root / "Applications/Sketch.app/Contents/Info.plist", 0, plist);
    // The receipt under _MASReceipt is what the test ties to isAppStoreApp.
    m.file(m.root / "Applications/Sketch.app/Contents/_MASReceipt/receipt", 10);
    // Safari.app carries the same property list yet is not among the two listed apps.
    m.file(m.root / "Applications/Safari.app/Contents/Info.plist", 0, plist);
    // No Info.plist, inside a subfolder of ~/Applications: listed by folder name with no
    // identifier.
    m.file(m.home() + "/Applications/Tools/Bare.app/Contents/MacOS/bare", 500);
    m.file(m.root / "Applications/a/b/c/Deep.app/Contents/MacOS/deep", 10);  // below the walk
    // Caches named by Sketch's identifier become its only leftover, noted "Caches".
    m.homeFile("Library/Caches/com.example.Sketch/blob", 70);
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    ASSERT_EQ(apps.size(), 2);
    // Bare's 500 bytes outrank Sketch's 10-byte receipt, keeping the largest-first order.
    EXPECT_EQ(apps[0].name, "Bare");
    EXPECT_EQ(apps[0].kind, InstallKind::appBundle);
    EXPECT_FALSE(apps[0].bundleIdentifier);
    EXPECT_EQ(apps[1].name, "Sketch Pro");
    EXPECT_EQ(apps[1].bundleIdentifier, "com.example.Sketch");
    EXPECT_EQ(apps[1].version, "98.1");
    EXPECT_TRUE(apps[1].isAppStoreApp);
    ASSERT_EQ(apps[1].leftovers.size(), 1);
    EXPECT_EQ(apps[1].leftovers[0].detailNote, "Caches");
}

TEST(UninstallerDiscovery, ABundleWhoseInfoListHoldsAZeroByteIsListedByItsFolderName) {
    // libplist aborts the program when asked for such a text: the list must still be made.
    FixtureMachine m;
    m.tools.flatpakList = "";
    int index = 0;
    // Each property list from the support fixtures goes to its own Evil<n>.app, with n counting
    // from 1.
    for (const QString& name : testenv::zeroByteListFixtures())
        m.file(m.home() + QString("/Applications/Evil%1.app/Contents/Info.plist").arg(++index), 0,
               testenv::propertyListFixture(name));
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    QStringList names;
    for (const auto& app : apps) {
        names << app.name;
        EXPECT_FALSE(app.bundleIdentifier);
    }
    names.sort();
    // Every bundle still appears, named by its folder, and none gets an identifier.
    EXPECT_EQ(names, (QStringList{"Evil1", "Evil2", "Evil3", "Evil4"}));
}

}  // namespace
