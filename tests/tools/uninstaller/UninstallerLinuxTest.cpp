// SPDX-License-Identifier: GPL-3.0-or-later
// The uninstaller on a Linux desktop as it is: user launchers that start packaged programs, snaps,
// removals planned before anything is asked to quit, and orphans found from what Linux records.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <QProcess>
#include <QTest>

#include "platform/processes/RunningApplications.h"
#include "support/QtPrinters.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "UninstallerFixture.h"
#include "support/TestConsent.h"
#include "support/Unprivileged.h"

namespace {

using namespace uninstallertest;
using desk::Launchers;

const InstalledAppInfo* byName(const QList<InstalledAppInfo>& apps, const QString& name) {
    for (const InstalledAppInfo& app : apps)
        if (app.name == name) return &app;
    return nullptr;
}

QStringList paths(const QList<ScannedItem>& items) {
    QStringList found;
    for (const ScannedItem& item : items) found << item.path;
    return found;
}

QList<platform::CommandRequest> requestsFor(const FakeTools& tools, const QString& program) {
    QList<platform::CommandRequest> found;
    for (const auto& r : tools.requests)
        if (r.program == program) found << r;
    return found;
}

// Sets a file's access and modification times (the access time the same unless given); the test
// asserts it did.
[[nodiscard]] ::testing::AssertionResult setTimes(const QString& path, const QDateTime& modified,
                                                  std::optional<QDateTime> read = std::nullopt) {
    struct utimbuf times{};
    times.modtime = modified.toSecsSinceEpoch();
    times.actime = read.value_or(modified).toSecsSinceEpoch();
    if (utime(QFile::encodeName(path).constData(), &times) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cannot set the times of " << path.toStdString();
}

// A desktop where a browser's web-app launcher, a Steam game and a Wine program sit in the user's
// own applications folder, each starting a program a Debian package owns.
const QList<desk::Place> kWebAppDesktop = {
    desk::program("opt/google/chrome/google-chrome", "google-chrome-stable"),
    desk::program("usr/games/steam", "steam-installer"),
    desk::program("usr/bin/vim", "vim"),
    desk::launcher(Launchers::user, "chrome-abcdef-Default",
                   "Name=Docs\nExec={root}/opt/google/chrome/google-chrome --profile-directory=Default --app-id=abcdef\n"
                   "Icon=chrome-abcdef-Default\n"),
    desk::homeFile(".local/share/icons/hicolor/128x128/apps/chrome-abcdef-Default.png", 700),
    desk::homeFile(".local/share/icons/hicolor/32x32/apps/chrome-abcdef-Default.png", 90),
    desk::launcher(Launchers::user, "steam-game-440", "Name=Team Fortress 2\nExec={root}/usr/games/steam steam://rungameid/440\nIcon=steam\n"),
    desk::launcher(Launchers::system, "steam", "Name=Steam\nExec={root}/usr/games/steam\nIcon=steam\n"),
    desk::homeFile(".local/share/icons/hicolor/48x48/apps/steam.png", 50),
    // The user's own copy of a system entry overrides it: it stands for the packaged program.
    desk::launcher(Launchers::system, "vim", "Name=Vim\nExec=vim\n", "vim"),
    desk::launcher(Launchers::user, "vim", "Name=Vim (mine)\nExec=vim -p\n"),
};

struct WebAppDesktop : FixtureMachine {
    QString chrome = at("opt/google/chrome/google-chrome");
    QString steam = at("usr/games/steam");
    QString webApp = userApps() + "/chrome-abcdef-Default.desktop";
    QString icon128 = inHome(".local/share/icons/hicolor/128x128/apps/chrome-abcdef-Default.png");
    QString icon32 = inHome(".local/share/icons/hicolor/32x32/apps/chrome-abcdef-Default.png");
    QString sharedIcon = inHome(".local/share/icons/hicolor/48x48/apps/steam.png");
    WebAppDesktop() {
        lay(kWebAppDesktop);
        tools.dpkgQuery = "google-chrome-stable\t120.0\t350000\tamd64\nsteam-installer\t1.0\t9000\ti386\nvim\t9.0\t3650\tamd64\n";
        tools.flatpakList = "";
    }
};

TEST(UninstallerLinux, ALauncherInTheUsersFolderIsTheUsersEntryNotItsProgramsPackage) {
    WebAppDesktop m;
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();

    const InstalledAppInfo* docs = byName(apps, "Docs");
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->kind, InstallKind::userEntry);
    EXPECT_TRUE(docs->packageName.isEmpty());
    EXPECT_FALSE(docs->isAppStoreApp);
    EXPECT_EQ(docs->ownIconFiles.size(), 2);
    EXPECT_TRUE(docs->ownIconFiles.contains(m.icon128));
    EXPECT_TRUE(docs->ownIconFiles.contains(m.icon32));
    EXPECT_LT(docs->appSize, 10'000);  // the launcher and its icons, never the browser's 358 MB

    const InstalledAppInfo* game = byName(apps, "Team Fortress 2");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->kind, InstallKind::userEntry);
    EXPECT_TRUE(game->ownIconFiles.isEmpty());  // the Steam icon is the Steam entry's too

    const InstalledAppInfo* vim = byName(apps, "Vim (mine)");
    ASSERT_TRUE(vim);
    EXPECT_EQ(vim->kind, InstallKind::debianPackage);
    EXPECT_EQ(vim->packageName, "vim");

    // The browser's program was never asked about: no owner query can make the launcher a package.
    for (const auto& request : requestsFor(m.tools, platform::apps::kDpkg))
        EXPECT_FALSE(request.arguments.contains(m.chrome));
}

// Packaged launchers that start their program through a wrapper, as bleachbit, a shell script and
// a Python tool ship them.
const QList<desk::Place> kWrappedLaunchers = {
    desk::program("usr/bin/pkexec", "pkexec"),
    desk::program("usr/bin/dash", "dash"),
    desk::program("usr/bin/python3", "python3-minimal"),
    desk::program("usr/bin/bleachbit", "bleachbit"),
    desk::launcher(Launchers::system, "org.bleachbit.BleachBit-root",
                   "Name=BleachBit (as root)\nExec=pkexec bleachbit\n", "bleachbit"),
    desk::launcher(Launchers::system, "org.bleachbit.BleachBit", "Name=BleachBit\nExec=bleachbit\n", "bleachbit"),
    desk::launcher(Launchers::system, "backup-tool", "Name=Backup Tool\nExec=dash -c \"backup --gui\"\n", "backup-tool"),
    desk::launcher(Launchers::system, "py-tool", "Name=Py Tool\nExec=python3 /usr/share/py-tool/main.py\n", "py-tool"),
};

TEST(UninstallerLinux, APackagedLauncherIsThePackageOfItsFileNotOfTheWrapperItStarts) {
    FixtureMachine m;
    m.lay(kWrappedLaunchers);
    m.tools.dpkgQuery = "pkexec\t124\t57\tamd64\nbleachbit\t4.6\t3200\tall\nbackup-tool\t1.0\t80\tall\n"
                        "py-tool\t2.0\t120\tall\ndash\t0.5\t200\tamd64\npython3-minimal\t3.11\t100\tamd64\n";
    m.tools.aptSimulation.insert("bleachbit", "Remv bleachbit [4.6]\n");
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    struct Case {
        const char* name;
        const char* package;
        qint64 bytes;
    };
    for (const Case& c : {Case{"BleachBit (as root)", "bleachbit", 3200 * 1024}, Case{"BleachBit", "bleachbit", 3200 * 1024},
                          Case{"Backup Tool", "backup-tool", 80 * 1024}, Case{"Py Tool", "py-tool", 120 * 1024}}) {
        SCOPED_TRACE(c.name);
        const InstalledAppInfo* app = byName(apps, c.name);
        ASSERT_TRUE(app);
        EXPECT_EQ(app->kind, InstallKind::debianPackage);
        EXPECT_EQ(app->packageName, c.package);
        EXPECT_EQ(app->appSize, c.bytes);
    }
    // Its removal asks apt about bleachbit, never about the wrapper.
    m.tools.requests.clear();
    AppUninstallerEngine(m.environment()).uninstallApp(*byName(apps, "BleachBit (as root)"), DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    for (const auto& request : requestsFor(m.tools, platform::apps::kAptGet)) {
        EXPECT_TRUE(request.arguments.contains("bleachbit"));
        EXPECT_FALSE(request.arguments.contains("pkexec"));
    }
    EXPECT_FALSE(requestsFor(m.tools, platform::apps::kAptGet).isEmpty());
}

// A launcher that starts its program through a wrapper is judged by the program: its file, its
// architecture and its last use are the program's, never pkexec's, the shell's or Python's (which
// ran yesterday, for something else).
TEST(UninstallerLinux, ALauncherThroughAWrapperIsTheProgramItStarts) {
    FixtureMachine m;
    m.lay({desk::program("usr/bin/pkexec", "pkexec"), desk::program("usr/bin/dash", "dash"),
           desk::program("usr/bin/python3", "python3-minimal"), desk::program("usr/bin/bleachbit", "bleachbit"),
           desk::program("usr/bin/backup", "backup-tool"), desk::program("usr/share/py-tool/main.py", "py-tool"),
           desk::launcher(Launchers::system, "org.bleachbit.BleachBit-root",
                          "Name=BleachBit (as root)\nExec=pkexec bleachbit\n", "bleachbit"),
           desk::launcher(Launchers::system, "backup-tool", "Name=Backup Tool\nExec=env LANG=C dash -c \"backup --gui\"\n",
                          "backup-tool"),
           desk::launcher(Launchers::system, "py-tool", "Name=Py Tool\nExec=python3 {root}/usr/share/py-tool/main.py\n",
                          "py-tool")});
    m.tools.dpkgQuery = "pkexec\t124\t57\tamd64\nbleachbit\t4.6\t3200\tall\nbackup-tool\t1.0\t80\ti386\n"
                        "py-tool\t2.0\t120\tall\ndash\t0.5\t200\tamd64\npython3-minimal\t3.11\t100\tamd64\n";
    m.tools.flatpakList = "";
    const QDateTime installed(QDate(2025, 3, 1), QTime(8, 0));
    for (const char* wrapper : {"usr/bin/pkexec", "usr/bin/dash", "usr/bin/python3"})
        ASSERT_TRUE(setTimes(m.at(wrapper), installed, QDateTime(QDate(2026, 12, 11), QTime(9, 0))));
    for (const char* program : {"usr/bin/bleachbit", "usr/bin/backup", "usr/share/py-tool/main.py"})
        ASSERT_TRUE(setTimes(m.at(program), installed, installed.addDays(-1)));

    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    const struct {
        const char* name;
        const char* program;
        const char* architecture;
    } cases[] = {{"BleachBit (as root)", "usr/bin/bleachbit", "Architecture-independent"},
                 {"Backup Tool", "usr/bin/backup", "i386"},
                 {"Py Tool", "usr/share/py-tool/main.py", "Architecture-independent"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InstalledAppInfo* app = byName(apps, c.name);
        ASSERT_TRUE(app);
        EXPECT_EQ(app->executablePath, m.at(c.program));
        EXPECT_EQ(app->bundleURL, m.at(c.program));
        EXPECT_EQ(app->architecture, c.architecture);
        EXPECT_FALSE(app->lastUsedDate);
        EXPECT_TRUE(app->neverRan);
    }
}

TEST(UninstallerLinux, RemovingAUserLauncherRemovesItAndItsOwnIconsAndSaysTheProgramStays) {
    WebAppDesktop m;
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    for (const char* name : {"Docs", "Team Fortress 2"}) {
        SCOPED_TRACE(name);
        m.tools.requests.clear();
        const UninstallResult result =
            AppUninstallerEngine(m.environment()).uninstallApp(*byName(apps, name), DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(result.success) << result.error.toStdString();
        EXPECT_TRUE(result.note.contains("stays installed")) << result.note.toStdString();
        EXPECT_TRUE(requestsFor(m.tools, platform::apps::kPkexec).isEmpty());
        EXPECT_TRUE(requestsFor(m.tools, platform::apps::kAptGet).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(m.webApp));
    EXPECT_FALSE(QFileInfo::exists(m.icon128));
    EXPECT_FALSE(QFileInfo::exists(m.icon32));
    EXPECT_FALSE(QFileInfo::exists(m.userApps() + "/steam-game-440.desktop"));
    EXPECT_TRUE(QFileInfo::exists(m.sharedIcon));
    EXPECT_TRUE(QFileInfo::exists(m.chrome));
    EXPECT_TRUE(QFileInfo::exists(m.steam));
    EXPECT_TRUE(QFileInfo::exists(m.systemApps() + "/steam.desktop"));
}

// --- Plan first, then quit ------------------------------------------------------------------

const QList<desk::Place> kPlannedDesktop = {
    desk::program("usr/bin/vim", "vim"),
    desk::launcher(Launchers::system, "vim", "Name=Vim\nExec=vim\n"),
    desk::program("usr/bin/loose"),
    desk::launcher(Launchers::system, "tool", "Name=Loose Tool\nExec=loose --tool\n"),
    desk::launcher(Launchers::flatpak, "org.example.Notes", "Name=Notes\nExec=/usr/bin/flatpak run org.example.Notes\n"),
    desk::launcher(Launchers::snap, "spotify_spotify", "Name=Spotify\nExec=/snap/bin/spotify\n"),
    desk::homeFile(".config/vim/vimrc", 100),
};

struct PlannedMachine : FixtureMachine {
    QString vim = at("usr/bin/vim");
    PlannedMachine() {
        lay(kPlannedDesktop);
        tools.dpkgQuery = "vim\t9.0\t3650\tamd64\n";
        tools.flatpakList = "org.example.Notes\t2.1\t45.0 MB\tsystem\tx86_64\n";
        tools.aptSimulation.insert("vim", "Remv vim [9.0]\n");
        tools.snapList = "Name     Version  Rev  Tracking       Publisher  Notes\nspotify  1.2.26   77   latest/stable  spotify**  -\n";
    }
};

TEST(UninstallerLinux, NothingIsAskedToQuitBeforeTheRemovalIsKnownToBePossible) {
    struct Case {
        const char* what;
        std::function<void(PlannedMachine&, InstalledAppInfo&, UninstallerEnvironment&)> arrange;
        const char* app;
        const char* errorPart;
    };
    const Case cases[] = {
        {"other packages would go",
         [](PlannedMachine& m, InstalledAppInfo&, UninstallerEnvironment&) {
             m.tools.aptSimulation["vim"] = "Remv vim [9.0]\nRemv vim-runtime [9.0]\n";
         },
         "Vim", "would also remove"},
        {"simulation cannot run",
         [](PlannedMachine& m, InstalledAppInfo&, UninstallerEnvironment& env) {
             env.run = [&m](const platform::CommandRequest& r) {
                 return r.program == platform::apps::kAptGet ? platform::CommandResult{} : m.tools.answer(r);
             };
         },
         "Vim", "Could not check"},
        {"pkexec missing",
         [](PlannedMachine& m, InstalledAppInfo&, UninstallerEnvironment&) { m.tools.pkexecPresent = false; },
         "Vim", "pkexec"},
        {"a package name that is an option",
         [](PlannedMachine&, InstalledAppInfo& app, UninstallerEnvironment&) { app.packageName = "--purge"; },
         "Vim", "not a Debian package name"},
        {"flatpak missing",
         [](PlannedMachine&, InstalledAppInfo&, UninstallerEnvironment& env) {
             env.programExists = [](const QString& p) { return p != platform::apps::kFlatpak; };
         },
         "Notes", "Flatpak is not available"},
        {"a Flatpak id that is an option",
         [](PlannedMachine&, InstalledAppInfo& app, UninstallerEnvironment&) { app.bundleIdentifier = "--all"; },
         "Notes", "not a Flatpak application id"},
        {"snap missing",
         [](PlannedMachine&, InstalledAppInfo&, UninstallerEnvironment& env) {
             env.programExists = [](const QString& p) { return p != platform::apps::kSnap; };
         },
         "Spotify", "snap is not available"},
        {"pkexec missing for a snap",
         [](PlannedMachine& m, InstalledAppInfo&, UninstallerEnvironment&) { m.tools.pkexecPresent = false; },
         "Spotify", "pkexec"},
        {"a snap name that is an option",
         [](PlannedMachine&, InstalledAppInfo& app, UninstallerEnvironment&) { app.packageName = "--purge"; },
         "Spotify", "not a snap name"},
        {"no package owns it", [](PlannedMachine&, InstalledAppInfo&, UninstallerEnvironment&) {}, "Loose Tool",
         "outside a package manager"},
        {"it runs this session (the terminal this program was started from)",
         [](PlannedMachine&, InstalledAppInfo&, UninstallerEnvironment& env) {
             env.runsSession = [](const InstalledAppInfo& app) { return app.name == "Vim"; };
         },
         "Vim", "runs this desktop session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlannedMachine m;
        m.tools.owners.remove(m.systemApps() + "/tool.desktop");
        auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
        const InstalledAppInfo* found = byName(apps, c.app);
        ASSERT_TRUE(found);
        InstalledAppInfo app = *found;
        auto env = m.environment();
        c.arrange(m, app, env);
        m.tools.requests.clear();
        const UninstallResult result = AppUninstallerEngine(env).uninstallApp(app, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.stillRunning);
        EXPECT_TRUE(result.error.contains(c.errorPart)) << result.error.toStdString();
        EXPECT_TRUE(m.quitRequests.isEmpty());  // the application was left running
        EXPECT_TRUE(requestsFor(m.tools, platform::apps::kPkexec).isEmpty());
        for (const auto& request : m.tools.requests) {
            EXPECT_FALSE(request.arguments.contains("--purge"));
            EXPECT_FALSE(request.arguments.contains("--all"));
        }
        EXPECT_TRUE(m.deletions.isEmpty());
    }
}

TEST(UninstallerLinux, AnAppThatDoesNotQuitIsForcedOnlyWhenAskedAgain) {
    PlannedMachine m;
    m.appQuits = false;  // unsaved work: it stays open when asked politely
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    const InstalledAppInfo vim = *byName(apps, "Vim");

    const UninstallResult asked = AppUninstallerEngine(m.environment()).uninstallApp(vim, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_FALSE(asked.success);
    EXPECT_TRUE(asked.stillRunning);
    EXPECT_EQ(m.quitForced, QList<bool>{false});
    EXPECT_TRUE(requestsFor(m.tools, platform::apps::kPkexec).isEmpty());
    EXPECT_TRUE(m.deletions.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m.home() + "/.config/vim/vimrc"));

    const UninstallResult forced =
        AppUninstallerEngine(m.environment()).uninstallApp(vim, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall), yesTo(platform::IrreversibleAct::signalProcess));
    EXPECT_TRUE(forced.success) << forced.error.toStdString();
    EXPECT_EQ(m.quitForced, (QList<bool>{false, true}));
    ASSERT_EQ(requestsFor(m.tools, platform::apps::kPkexec).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(m.home() + "/.config/vim/vimrc"));
}

// --- Snaps ----------------------------------------------------------------------------------

TEST(UninstallerLinux, SnapsAreListedWithTheirPackageSizeAndDataAndRemovedWithSnap) {
    FixtureMachine m;
    m.tools.flatpakList = "";
    m.tools.snapList = "Name     Version  Rev   Tracking       Publisher  Notes\n"
                       "firefox  121.0-1  3600  latest/stable  mozilla**  -\n";
    m.entry(m.snapApps(), "firefox_firefox", "Name=Firefox Web Browser\nExec=/snap/bin/firefox %u\nIcon=/snap/firefox/3600/default256.png\n");
    m.file(m.root / "var/lib/snapd/snaps/firefox_3600.snap", 5000);
    m.homeFile("snap/firefox/common/cache", 800);
    m.homeFile("snap/other/x", 800);
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    const InstalledAppInfo* firefox = byName(apps, "Firefox Web Browser");
    ASSERT_TRUE(firefox);
    EXPECT_EQ(firefox->kind, InstallKind::snap);
    EXPECT_EQ(firefox->packageName, "firefox");
    EXPECT_EQ(firefox->appSize, 5000);
    EXPECT_EQ(firefox->version, "121.0-1");
    EXPECT_EQ(firefox->originName(), "Snap");
    EXPECT_EQ(paths(firefox->leftovers), QStringList{m.home() + "/snap/firefox"});
    EXPECT_TRUE(requestsFor(m.tools, platform::apps::kDpkg).isEmpty() ||
                !requestsFor(m.tools, platform::apps::kDpkg)[0].arguments.contains("/snap/bin/firefox"));

    const UninstallResult result = AppUninstallerEngine(m.environment()).uninstallApp(*firefox, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_TRUE(result.success) << result.error.toStdString();
    const auto removal = requestsFor(m.tools, platform::apps::kPkexec);
    ASSERT_EQ(removal.size(), 1);
    EXPECT_EQ(removal[0].arguments, (QStringList{platform::apps::kSnap, "remove", "--", "firefox"}));
    EXPECT_FALSE(QFileInfo::exists(m.home() + "/snap/firefox"));
    EXPECT_TRUE(QFileInfo::exists(m.home() + "/snap/other"));
}

// --- Architecture and last use ----------------------------------------------------------------

TEST(UninstallerLinux, ArchitectureAndLastUseComeFromTheApplicationNotTheMachineOrItsLauncher) {
    PlannedMachine m;
    m.tools.dpkgQuery = "vim\t9.0\t3650\ti386\n";
    m.tools.flatpakList = "org.example.Notes\t2.1\t45.0 MB\tsystem\taarch64\n";
    const QDateTime longAgo(QDate(2025, 1, 10), QTime(9, 0));
    const QDateTime lastWeek(QDate(2026, 12, 5), QTime(9, 0));
    // The Flatpak's own data folder was last touched long ago; its launcher entry is read now.
    for (const char* place : {".var/app/org.example.Notes/config/settings", ".var/app/org.example.Notes/config",
                              ".var/app/org.example.Notes"})
        if (QString(place).endsWith("settings")) m.homeFile(place, 10);
    for (const char* place : {".var/app/org.example.Notes/config/settings", ".var/app/org.example.Notes/config",
                              ".var/app/org.example.Notes"})
        ASSERT_TRUE(setTimes(m.home() + "/" + place, longAgo));
    // Vim was installed long ago and read (started) last week.
    ASSERT_TRUE(setTimes(m.vim, longAgo, lastWeek));
    // A user's own launcher: its program was written long ago and started last week; a settings
    // folder named like it was written just now (by whatever installed it), and the launcher too.
    const QString webNotesProgram = m.homeFile(".local/bin/webnotes-start", 10);
    ASSERT_TRUE(setTimes(webNotesProgram, longAgo, lastWeek));
    m.entry(m.userApps(), "webnotes", "Name=Web Notes\nExec=" + webNotesProgram + "\n");
    m.homeFile(".config/webnotes/state", 10);
    // A web app's launcher starts its browser, as the browser's own launcher does: the browser's
    // runs are no runs of the web app.
    m.entry(m.userApps(), "vim-docs", "Name=Vim Docs\nExec=" + m.vim + " --app=docs\n");
    // An AppImage built for ARM64: its ELF header says so. Written long ago and never read since.
    const QByteArray arm = QByteArray::fromHex("7f454c460201010000000000000000000300b70001000000") + QByteArray(100, 0);
    const QString image = m.file(m.home() + "/Applications/Viewer-2.0.AppImage", 0, arm);
    ASSERT_TRUE(setTimes(image, longAgo));

    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    const InstalledAppInfo* notes = byName(apps, "Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->architecture, "aarch64");
    ASSERT_TRUE(notes->lastUsedDate);
    EXPECT_EQ(*notes->lastUsedDate, longAgo);
    EXPECT_TRUE(notes->isUnusedOver6Months);

    const InstalledAppInfo* vim = byName(apps, "Vim");
    ASSERT_TRUE(vim);
    EXPECT_EQ(vim->architecture, "i386");
    ASSERT_TRUE(vim->lastUsedDate);
    EXPECT_EQ(*vim->lastUsedDate, lastWeek);
    EXPECT_FALSE(vim->isUnusedOver6Months);

    const InstalledAppInfo* webNotes = byName(apps, "Web Notes");
    ASSERT_TRUE(webNotes);
    EXPECT_EQ(webNotes->kind, InstallKind::userEntry);
    ASSERT_TRUE(webNotes->lastUsedDate);
    EXPECT_EQ(*webNotes->lastUsedDate, lastWeek);
    EXPECT_FALSE(webNotes->isUnusedOver6Months);

    const InstalledAppInfo* docs = byName(apps, "Vim Docs");
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->kind, InstallKind::userEntry);
    EXPECT_FALSE(docs->lastUsedDate) << "dated by its browser's runs";

    const InstalledAppInfo* viewer = byName(apps, "Viewer");
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->architecture, "aarch64");
    EXPECT_FALSE(viewer->lastUsedDate);
    EXPECT_EQ(viewer->lastUsedString(), "Never");
}

// A launcher's package may hold no program ("Architecture: all", as vim-common for vim): the
// architecture is the program's, from its own header, else what the program's package says, in
// the words the ELF header and Flatpak use.
TEST(UninstallerLinux, ADebianApplicationsArchitectureIsItsProgramsInOneVocabulary) {
    FixtureMachine m;
    m.lay({desk::program("usr/bin/editor", "editor"),
           desk::launcher(Launchers::system, "editor", "Name=Editor\nExec=editor\n", "editor-common"),
           desk::program("usr/bin/arm-tool", "arm-tool"),
           desk::launcher(Launchers::system, "arm-tool", "Name=Arm Tool\nExec=arm-tool\n"),
           desk::program("usr/bin/pyapp", "pyapp"),
           desk::launcher(Launchers::system, "pyapp", "Name=Py App\nExec=pyapp\n")});
    // The editor is an x86-64 program; the other two are scripts its header cannot tell.
    m.file(m.at("usr/bin/editor"), 0,
           QByteArray::fromHex("7f454c4602010100000000000000000003003e0001000000") + QByteArray(100, 0));
    m.tools.dpkgQuery = "editor-common\t9.0\t100\tall\neditor\t9.0\t3650\tamd64\n"
                        "arm-tool\t1.0\t10\tarm64\npyapp\t2.0\t10\tall\n";
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    const struct {
        const char* name;
        const char* architecture;
    } cases[] = {{"Editor", "x86_64"}, {"Arm Tool", "aarch64"}, {"Py App", "Architecture-independent"}};
    for (const auto& c : cases) {
        const InstalledAppInfo* app = byName(apps, c.name);
        ASSERT_TRUE(app) << c.name;
        EXPECT_EQ(app->architecture, c.architecture) << c.name;
    }
}

// The scan's own reads are no use of a program. Root's programs, never started (read before they
// were last written), are scanned by a user who does not own them, as a desktop user scans
// /usr/bin: their access times are as they were, so the next scan still says they never ran. The
// packaged one's architecture is its package's.
TEST(UninstallerLinux, AScanLeavesTheAccessTimeOfProgramsItDoesNotOwnAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "programs of another user are made as root";
    FixtureMachine m;
    const QByteArray x86 = QByteArray::fromHex("7f454c4602010100000000000000000003003e0001000000") + QByteArray(100, 0);
    m.lay({desk::program("usr/bin/tool", "tool"), desk::launcher(Launchers::system, "tool", "Name=Tool\nExec=tool\n"),
           desk::program("opt/thing/thing"),
           desk::launcher(Launchers::system, "thing", "Name=Thing\nExec={root}/opt/thing/thing\n")});
    m.tools.dpkgQuery = "tool\t1.0\t100\tamd64\n";
    m.tools.flatpakList = "";
    const QDateTime installed(QDate(2025, 3, 1), QTime(8, 0));
    const QDateTime readBefore = installed.addDays(-1);
    for (const QString& program : {m.at("usr/bin/tool"), m.at("opt/thing/thing")}) {
        m.file(program, 0, x86);
        ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                       QFileDevice::ReadOther | QFileDevice::ExeOther));
        ASSERT_TRUE(setTimes(program, installed, readBefore));
    }
    // Everything else of the fixture is readable by the scanning user.
    ASSERT_TRUE(QFile::setPermissions(m.root.path(), QFile::permissions(m.root.path()) | QFileDevice::ReadOther |
                                                         QFileDevice::ExeOther));

    const UninstallerEnvironment environment = m.environment();
    EXPECT_TRUE(testenv::runUnprivileged([&] {
        const auto apps = AppUninstallerEngine(environment).scanInstalledApps();
        const InstalledAppInfo* tool = byName(apps, "Tool");
        const InstalledAppInfo* thing = byName(apps, "Thing");
        return tool && thing && tool->architecture == "x86_64" && tool->neverRan && thing->neverRan;
    }));
    for (const QString& program : {m.at("usr/bin/tool"), m.at("opt/thing/thing")}) {
        SCOPED_TRACE(program.toStdString());
        EXPECT_EQ(QFileInfo(program).lastRead().toSecsSinceEpoch(), readBefore.toSecsSinceEpoch());
    }
}

// A user's launcher whose program was never started says nothing of use, however fresh the folders
// named like it (made by its installer a moment ago) or the launcher itself are.
TEST(UninstallerLinux, ALauncherWhoseProgramNeverRanIsNotUsed) {
    PlannedMachine m;
    const QDateTime now = QDateTime::currentDateTime();
    const QString program = m.homeFile("Apps/tide/tidewidget", 4096);
    ASSERT_TRUE(setTimes(program, now.addSecs(-3600)));
    m.entry(m.userApps(), "tidewidget", "Name=TideWidget\nExec=" + program + "\n");
    m.homeFile(".config/TideWidget/settings.ini", 10);
    m.homeFile(".local/share/tidewidget/state", 10);
    m.entry(m.userApps(), "nowhere", "Name=Nowhere\nExec=/nonexistent/nowhere\n");
    m.homeFile(".config/Nowhere/settings.ini", 10);

    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    for (const char* name : {"TideWidget", "Nowhere"}) {
        const InstalledAppInfo* app = byName(apps, name);
        ASSERT_TRUE(app) << name;
        EXPECT_EQ(app->kind, InstallKind::userEntry) << name;
        EXPECT_FALSE(app->lastUsedDate) << name;
        EXPECT_FALSE(app->lastUsedString(now).startsWith("Used")) << app->lastUsedString(now).toStdString();
    }
    EXPECT_EQ(byName(apps, "TideWidget")->lastUsedString(now), "Never");
}

// A program is used when it is read after it was written: an AppImage downloaded an hour ago and
// never started says "Never" (its download is no use), one started since says when; an
// application with nothing to read says it was recently installed.
TEST(UninstallerLinux, AnAppImageNeverStartedWasNeverUsed) {
    PlannedMachine m;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime hourAgo = now.addSecs(-3600);
    const QString fresh = m.file(m.home() + "/Applications/Fresh-1.0.AppImage", 4096);
    const QString started = m.file(m.home() + "/Applications/Started-1.0.AppImage", 4096);
    ASSERT_TRUE(setTimes(fresh, hourAgo));
    ASSERT_TRUE(setTimes(started, hourAgo.addSecs(-600), hourAgo));

    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    const InstalledAppInfo* freshApp = byName(apps, "Fresh");
    const InstalledAppInfo* startedApp = byName(apps, "Started");
    ASSERT_TRUE(freshApp && startedApp);
    EXPECT_EQ(freshApp->lastUsedString(now), "Never");
    EXPECT_FALSE(freshApp->isUnusedOver6Months);
    ASSERT_TRUE(startedApp->lastUsedDate);
    EXPECT_EQ(startedApp->lastUsedDate->toSecsSinceEpoch(), hourAgo.toSecsSinceEpoch());
    EXPECT_TRUE(startedApp->lastUsedString(now).startsWith("Used ")) << startedApp->lastUsedString(now).toStdString();

    InstalledAppInfo unread;
    EXPECT_EQ(unread.lastUsedString(now), "Recently installed");
}

// An application's leftovers go by the names it is known by: "Notes Vault" keeps its settings in
// ~/.config/NotesVault, the name of the AppImage that is the application; "Tide Widget" its data in
// ~/.local/share/TideWidget. A web app's launcher never takes its browser's folder, whatever the
// program it starts is called. "Notes Vault" once showed "Support files 0".
TEST(UninstallerLinux, LeftoversGoByTheNameWithoutBlanksAndByTheAppImagesName) {
    FixtureMachine m;
    m.lay({
        desk::program("opt/google/chrome/google-chrome", "google-chrome-stable"),
        desk::launcher(Launchers::user, "notes-vault", "Name=Notes Vault\nExec={home}/Applications/NotesVault.AppImage\n"),
        desk::launcher(Launchers::user, "vault-2", "Name=Vault Two\nExec={home}/Applications/Strongbox-2.1.0-x86_64.AppImage\n"),
        desk::launcher(Launchers::user, "tide", "Name=Tide Widget\nExec=tide\n"),
        desk::launcher(Launchers::user, "chrome-abcdef-Default",
                       "Name=Docs\nExec={root}/opt/google/chrome/google-chrome --app-id=abcdef\n"),
        desk::homeFile(".config/NotesVault/config.json", 700),
        desk::homeFile(".config/Strongbox/settings.ini", 700),
        desk::homeFile(".local/share/TideWidget/state", 700),
        desk::homeFile(".config/google-chrome/Default/Preferences", 700),
    });
    m.file(m.home() + "/Applications/NotesVault.AppImage", 4096);
    m.file(m.home() + "/Applications/Strongbox-2.1.0-x86_64.AppImage", 4096);
    // A name that is not UTF-8 reads as "NotesVault.\uFFFD": its text names no place, so it is no
    // leftover of Notes Vault (removing it by that text would reach a neighbour, or nothing).
    ASSERT_EQ(::mkdir((QFile::encodeName(m.inHome(".config")) + "/NotesVault.\xff").constData(), 0755), 0);
    m.tools.dpkgQuery = "google-chrome-stable\t120.0\t350000\tamd64\n";
    m.tools.flatpakList = "";
    const auto apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    struct Case {
        const char* app;
        QStringList leftovers;
    } cases[] = {
        {"Notes Vault", {m.inHome(".config/NotesVault")}},
        {"Vault Two", {m.inHome(".config/Strongbox")}},
        {"Tide Widget", {m.inHome(".local/share/TideWidget")}},
        {"Docs", {}},
    };
    for (const Case& c : cases) {
        const InstalledAppInfo* app = byName(apps, c.app);
        ASSERT_NE(app, nullptr) << c.app;
        EXPECT_EQ(paths(app->leftovers), c.leftovers) << c.app;
    }
}

// --- Orphans from what Linux records ----------------------------------------------------------

constexpr qint64 kBig = 300'000;
const QList<desk::Place> kRemovedSoftwareDesktop = {
    desk::program("usr/bin/vim", "vim"),
    desk::launcher(Launchers::system, "vim", "Name=Vim\nExec=vim\n"),
    // Zoom and Discord removed per the log, vim reinstalled.
    desk::rootFile("var/log/dpkg.log",
                   "2026-11-01 10:00:00 remove zoom:amd64 5.17 <none>\n"
                   "2026-11-01 10:00:01 purge discord:amd64 0.0.76 <none>\n"
                   "2026-11-02 10:00:00 remove vim:amd64 9.0 <none>\n"
                   "2026-11-02 11:00:00 install vim:amd64 <none> 9.0\n"),
    // An AppImage deleted by hand; its launcher is still there.
    desk::launcher(Launchers::user, "appimagekit-obsidian", "Name=Obsidian\nExec={home}/Applications/Obsidian-1.4.16-x86_64.AppImage %U\n"),
    desk::homeFile(".config/Slack/storage", kBig),
    desk::homeFile(".cache/zoom/x", kBig),
    desk::homeFile(".config/discord/x", kBig),
    desk::homeFile(".local/share/obsidian/x", kBig),
    desk::homeFile(".var/app/re.sonny.Tangram/data", kBig),   // a Flatpak that is gone (no "known" domain)
    desk::homeFile(".config/re.sonny.Tangram.json/x", kBig),
    desk::homeFile(".var/app/org.example.Notes/data", kBig),   // installed
    desk::homeFile("snap/spotify/common/x", kBig),             // a snap that is gone
    desk::homeFile("snap/firefox/common/x", kBig),             // installed
    desk::homeFile(".config/vim/x", kBig),                     // installed again
    desk::homeFile(".config/Signal/x", kBig),                  // nothing records it
    desk::homeFile(".config/applications/x", kBig),            // the desktop's own folder name
};

struct RemovedSoftwareMachine : FixtureMachine {
    RemovedSoftwareMachine() {
        lay(kRemovedSoftwareDesktop);
        tools.dpkgQuery = "vim\t9.0\t3650\tamd64\n";
        tools.flatpakList = "org.example.Notes\t2.1\t45.0 MB\tsystem\tx86_64\n";
        tools.snapList = "Name     Version  Rev   Tracking       Publisher  Notes\nfirefox  121.0  3600  latest/stable  mozilla  -\n";
        // Slack removed without purging.
        tools.dpkgStates = "ii \tvim\nrc \tslack-desktop\n";
    }
};

TEST(UninstallerLinux, OrphansComeFromDpkgStatesTheLogGoneFlatpaksAppImagesAndSnaps) {
    RemovedSoftwareMachine m;
    const auto h = [&](const QString& relative) { return m.home() + "/" + relative; };
    const QStringList expected{h(".config/Slack"),        h(".cache/zoom"),      h(".config/discord"),
                               h(".local/share/obsidian"), h(".var/app/re.sonny.Tangram"),
                               h(".config/re.sonny.Tangram.json"), h("snap/spotify")};

    AppUninstallerEngine engine(m.environment());
    const auto full = paths(engine.scanOrphanedLeftovers(engine.scanInstalledApps()));
    for (const QString& path : expected) EXPECT_TRUE(full.contains(path)) << path.toStdString();
    for (const char* kept : {".var/app/org.example.Notes", "snap/firefox", ".config/vim", ".config/Signal",
                             ".config/applications"})
        EXPECT_FALSE(full.contains(h(kept))) << kept;

    // The smart scan's query asks for identifiers only: no owner query, no sizes of applications,
    // and finds the same orphans.
    m.tools.requests.clear();
    const auto quick = paths(engine.scanOrphanedLeftovers());
    EXPECT_EQ(QSet<QString>(quick.begin(), quick.end()), QSet<QString>(full.begin(), full.end()));
    EXPECT_TRUE(requestsFor(m.tools, platform::apps::kDpkg).isEmpty());
    for (const auto& request : requestsFor(m.tools, platform::apps::kDpkgQuery))
        EXPECT_TRUE(request.arguments.value(1).contains("Status-Abbrev"));
}

}  // namespace

namespace {

// This program's own settings, history and cache are never anyone's leftover: not when a package
// of it was removed (a build runs beside the package it replaced), not for an application of its name.
TEST(UninstallerLinux, ThisProgramsOwnFoldersAreNeverLeftovers) {
    RemovedSoftwareMachine m;
    m.tools.dpkgStates += "rc \tharborstead\n";
    const QStringList own{".local/share/Harborstead", ".config/Harborstead", ".cache/Harborstead", ".cache/harborstead"};
    m.homeFile(".local/share/Harborstead/metrics_history.sqlite", 4'500'000);
    m.homeFile(".config/Harborstead/Harborstead.conf", kBig);
    m.homeFile(".cache/Harborstead/x", kBig);
    m.homeFile(".cache/harborstead/y", kBig);
    AppUninstallerEngine engine(m.environment());
    QStringList listed = paths(engine.scanOrphanedLeftovers(engine.scanInstalledApps())) + paths(engine.scanOrphanedLeftovers());
    listed += paths(engine.findLeftovers(QStringLiteral("harborstead"), QStringLiteral("Harborstead")));
    for (const QString& place : own) EXPECT_FALSE(listed.contains(m.inHome(place))) << place.toStdString();
    // The other removed software is still found.
    EXPECT_TRUE(listed.contains(m.inHome(".config/Slack")));
}

}  // namespace

namespace {

// An AppImage kept in a folder the user cannot write, its launcher in their own (writable) folder:
// the removal cannot take the AppImage, so the obstacle is named before the question, and an
// uninstall asked anyway removes nothing, the launcher included.
TEST(UninstallerLinux, AnAppImageInAFolderTheUserCannotWriteIsRefusedBeforeTheQuestion) {
    FixtureMachine m;
    m.tools.flatpakList = "";
    m.lay({desk::homeFile("Applications/Sketch-3.1-x86_64.AppImage", 4096),
           desk::launcher(Launchers::user, "appimagekit-sketch",
                          "Name=Sketch\nExec={home}/Applications/Sketch-3.1-x86_64.AppImage %U\n")});
    const QString image = m.inHome("Applications/Sketch-3.1-x86_64.AppImage");
    const QString launcher = m.userApps() + "/appimagekit-sketch.desktop";
    // The user (nobody, when the tests run as root) reads the fixture, writes their launcher folder
    // and cannot change the folder of the AppImage.
    const auto mode = [](const QString& path, mode_t bits) { return ::chmod(QFile::encodeName(path).constData(), bits) == 0; };
    ASSERT_TRUE(mode(m.root.path(), 0755));
    ASSERT_TRUE(mode(m.userApps(), 0777));
    ASSERT_TRUE(mode(m.inHome("Applications"), 0555));

    const UninstallerEnvironment environment = m.environment();
    const bool refusedWhole = testenv::runUnprivileged([&] {
        const AppUninstallerEngine engine(environment);
        const auto apps = engine.scanInstalledApps();
        const InstalledAppInfo* sketch = byName(apps, "Sketch");
        if (!sketch || engine.plan(*sketch).files != QStringList{image, launcher}) return false;
        const std::optional<QString> obstacle = engine.checkedPlan(*sketch).obstacle;
        if (!obstacle || !obstacle->contains(m.inHome("Applications"))) return false;
        for (const DeletionMode deletion : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
            const UninstallResult result = engine.uninstallApp(*sketch, deletion, yesTo(platform::IrreversibleAct::uninstall));
            if (result.success || result.freedBytes != 0 || !QFileInfo::exists(launcher) || !QFileInfo::exists(image))
                return false;
        }
        return true;
    });
    ASSERT_TRUE(mode(m.inHome("Applications"), 0755));
    EXPECT_TRUE(refusedWhole);
    EXPECT_TRUE(QFileInfo::exists(image));
    EXPECT_TRUE(QFileInfo::exists(launcher));
}

}  // namespace

namespace {

// A packaged program started through an interpreter (`Exec=python3 /opt/tool/tool.py`, as
// BleachBit's launcher is), running in a process the test starts: its row says it runs, and the
// processes a removal asks to quit are that interpreter's.
TEST(UninstallerLinux, AProgramStartedThroughAnInterpreterIsSeenRunningAndAskedToQuit) {
    FixtureMachine m;
    m.tools.flatpakList = "";
    m.tools.dpkgQuery = "tool\t1.0\t100\tall\n";
    // The interpreter is a shell under the name python3: it reads the script as commands and waits
    // on its input, which stays open while the test runs.
    const QString python = m.at("usr/bin/python3");
    QDir().mkpath(QFileInfo(python).path());
    ASSERT_TRUE(QFile::copy("/bin/sh", python));
    ASSERT_TRUE(QFile::setPermissions(python, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString script = m.file(m.at("opt/tool/tool.py"), 0, "read line\n");
    m.tools.owners.insert(script, "tool");
    m.lay({desk::launcher(Launchers::system, "tool", "Name=Tool\nExec=python3 {root}/opt/tool/tool.py\n", "tool")});
    testenv::VariableOverride dataHome("XDG_DATA_HOME", (m.home() + "/.local/share").toUtf8());
    testenv::VariableOverride dataDirs("XDG_DATA_DIRS", m.at("usr/share").toUtf8());

    QProcess interpreter;
    interpreter.start(python, {script});
    ASSERT_TRUE(interpreter.waitForStarted(5000));
    const qint32 pid = qint32(interpreter.processId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::processes::commandLine(pid).size() == 2; }, 5000));

    UninstallerEnvironment environment = m.environment();
    environment.runningApplications = UninstallerEnvironment::standard().runningApplications;
    const auto apps = AppUninstallerEngine(environment).scanInstalledApps();
    const InstalledAppInfo* tool = byName(apps, "Tool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->kind, InstallKind::debianPackage);
    EXPECT_TRUE(tool->isRunning);
    EXPECT_EQ(tool->liveProcessCount, 1);

    const auto all = platform::processes::readAllProcesses();
    const auto asked = processesOfApplication(all, *tool, platform::processes::currentUserId(),
                                              platform::processes::currentProcessId(),
                                              platform::processes::runningApplications(all));
    QList<qint32> pids;
    for (const auto& process : asked) pids << process.pid;
    EXPECT_EQ(pids, QList<qint32>{pid});

    interpreter.kill();
    interpreter.waitForFinished(5000);
}

}  // namespace
