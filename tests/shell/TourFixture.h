// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen tours' machine: the main window on a test home with the tour's own applications and
// caches, and the waits and looks the tours share.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "app/ToolRegistration.h"
#include "shell/MainWindow.h"
#include "shell/NavigationSection.h"
#include "shell/PermissionsManager.h"
#include "shell/ToolRegistry.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "tools/uninstaller/AppUninstallerEngine.h"
#include "tools/uninstaller/UninstallerViewModel.h"

namespace tour {

using namespace shelltest;
using S = NavigationSection;

// The applications the tour's Applications screen lists: a folder of the test's own, never this
// machine's entries. Enough of them to scroll at 1024 x 700, with names longer than a row.
inline const QStringList kTourApplications = {
    "ImageMagick (color depth=q16)", "Inkscape Vector Graphics Editor", "GNU Image Manipulation Program",
    "LibreOffice Calc", "Visual Studio Code - Insiders Edition", "Firefox", "Thunderbird Mail",
    "Audacity", "Blender", "darktable photo workflow and raw developer", "Krita", "OBS Studio",
    "VLC media player", "Remmina Remote Desktop Client", "Shotwell"};

// Lays down the applications folder and has the Applications screen read it (and only it): the
// launcher entries of a user, each starting a small program of its own.
inline void useTourApplications() {
    const QString folder = testenv::home() + "/.local/share/applications";
    QDir().mkpath(folder);
    QDir().mkpath(testenv::home() + "/tour-bin");
    for (qsizetype i = 0; i < kTourApplications.size(); ++i) {
        const QString program = testenv::home() + QString("/tour-bin/tour-app-%1").arg(i);
        QFile binary(program);
        if (binary.open(QIODevice::WriteOnly)) binary.write(QByteArray(40'000 + i * 3'000, 'x'));
        binary.close();
        binary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile entry(folder + QString("/tour-app-%1.desktop").arg(i));
        if (entry.open(QIODevice::WriteOnly))
            entry.write(QString("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                            .arg(kTourApplications[i], program).toUtf8());
    }
    ToolRegistry::shared().registerViewModel(NavigationSection::uninstaller, [folder](QObject* parent) {
        UninstallerEnvironment env = UninstallerEnvironment::standard();
        env.applicationFolders = {folder};
        env.userApplicationsFolder = folder;
        env.flatpakExportFolders = {};
        env.snapDesktopFolders = {};
        env.appImageFolders = {};
        env.bundleRoots = {};
        // What else is installed is the fixture's too: no channel of this machine is read.
        env.flatpakInstallations = {};
        env.flatpakInstallationsConfig = {};
        env.npmPrefix = {};
        env.run = [](const platform::CommandRequest&) { return platform::CommandResult{}; };  // no tool answers
        env.runningApplications = [](const QList<InstalledAppInfo>&) { return QHash<QString, RunningAppSample>{}; };
        const auto engine = std::make_shared<AppUninstallerEngine>(env);
        UninstallerViewModel::Dependencies deps = UninstallerViewModel::Dependencies::standard();
        deps.scanApps = [engine] { return engine->scanInstalledApps(); };
        deps.scanOrphans = [engine](const QList<InstalledAppInfo>& apps) { return engine->scanOrphanedLeftovers(apps); };
        // Its plans and their checks are the fixture's too, never this machine's package tools.
        deps.plan = [engine](const InstalledAppInfo& app) { return engine->plan(app); };
        deps.checkedPlan = [engine](const InstalledAppInfo& app) { return engine->checkedPlan(app); };
        return new UninstallerViewModel(deps, parent);
    });
}

// The application state every screen reads its view model from, AppState::shared(), is made once a
// process, the first time anything reaches it (the first screen any window makes does), and makes
// every view model then, from what ToolRegistry::shared() holds at that moment. A view model a tour
// registers afterwards never reaches a screen: in a run of the whole executable an earlier test's
// window has long made the shared state with the application's own view models. A tour with view
// models of its own therefore runs in a process of its own, in which it is the first to reach the
// shared state; this is the environment variable that names the tour such a process runs.
inline constexpr const char* kOwnProcessTour = "HARBORSTEAD_OWN_PROCESS_TOUR";

inline QString currentTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? QString("%1.%2").arg(test->test_suite_name(), test->name()) : QString();
}

// Whether this process was started to run the current test alone (see ranInAProcessOfItsOwn).
inline bool inProcessOfItsOwn() { return qEnvironmentVariable(kOwnProcessTour) == currentTestName(); }

// A tour with view models of its own begins with `if (ranInAProcessOfItsOwn()) return;`. In the
// test's process this runs the test again, alone, in a new process of this executable, reports how
// it ended here and answers true; in that new process it answers false and the tour goes on.
[[nodiscard]] inline bool ranInAProcessOfItsOwn() {
    if (inProcessOfItsOwn()) return false;
    const QString name = currentTestName();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kOwnProcessTour, name);
    // The one test runs there whatever this run was given: no shard of it, no report of its own
    // written over this run's.
    for (const char* key : {"GTEST_FILTER", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE",
                            "GTEST_OUTPUT", "GTEST_REPEAT", "GTEST_BRIEF"})
        environment.remove(key);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name});
    const bool ended = run.waitForFinished(900'000);
    if (!ended) {
        run.kill();
        run.waitForFinished(10'000);
    }
    // What it said, without the offscreen platform's notes on what it cannot do.
    QStringList said;
    for (const QString& line : QString::fromUtf8(run.readAll()).split('\n'))
        if (!line.startsWith("This plugin does not support")) said << line;
    const bool passed = ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                        said.contains("[  PASSED  ] 1 test.");
    EXPECT_TRUE(passed) << name.toStdString() << " in a process of its own "
                        << (!ended ? "did not end" : run.exitStatus() != QProcess::NormalExit ? "crashed" : "failed")
                        << ":\n" << said.join('\n').toStdString();
    return true;
}

struct TourFixture : Fixture {
    std::unique_ptr<AppState> state;
    std::unique_ptr<PermissionsManager> permissions;
    std::unique_ptr<MainWindow> window;

    // `beforeScreens` registers a test's own view models before any is made: the test runs in a
    // process of its own (see ranInAProcessOfItsOwn), where the shared state is made after them.
    explicit TourFixture(const std::function<void()>& beforeScreens = {}) {
        registerAllTools();
        // Before the first screen makes the application's view models.
        useTourApplications();
        if (beforeScreens) {
            EXPECT_TRUE(inProcessOfItsOwn())
                << "a tour's own view models reach its screens only in a process of its own: begin the test "
                   "with `if (ranInAProcessOfItsOwn()) return;`";
            beforeScreens();
        }
        auto env = environment();
        env.fetchMetrics = [] {
            SystemMetrics m = SystemMetrics::placeholder();
            m.totalDiskBytes = 500'000'000'000;
            m.usedDiskBytes = 123'400'000'000;
            m.freeDiskBytes = m.totalDiskBytes - m.usedDiskBytes;
            return m;
        };
        state = std::make_unique<AppState>(env);
        // A Linux desktop as the application meets it: no gate for file access, accessibility or
        // automation, and no settings pages to open.
        auto desk = grantedDesk(store.get());
        desk.gatesAccess = false;
        desk.hasSettingsPanes = false;
        permissions = std::make_unique<PermissionsManager>(desk);
        window = std::make_unique<MainWindow>(*state, *permissions);
        window->resize(1440, 900);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->systemMetrics().totalDiskBytes == 500'000'000'000; }, 5000));
    }
};

// Fills the test home with the caches the cleaner screens look for, so their pictures show what a
// user with real caches would see.
inline void fillHomeWithCaches() {
    const QString home = testenv::home();
    auto cache = [&](const QString& relative, qint64 bytes) {
        QDir().mkpath(home + "/" + relative);
        testenv::writeBytes(home + "/" + relative + "/blob.bin", QByteArray(bytes, 'x'));
    };
    cache("Library/Developer/Xcode/DerivedData/Harbor-abcdef", 2'400'000);
    cache(".npm/_cacache", 1'800'000);
    cache(".cache/pip", 1'100'000);
    cache("Library/Caches/Homebrew", 900'000);
    cache(".ollama/models", 3'200'000);
    cache(".cache/huggingface/hub", 1'300'000);
    cache("Library/Caches/Firefox", 650'000);
    cache("Library/Application Support/Firefox/Profiles/ab12.default-release/cache2", 420'000);
}

// Waits until the section's view model (if it scans) has finished loading.
[[nodiscard]] inline bool waitForSectionToSettle(S section) {
    QObject* vm = AppState::shared().viewModel(section);
    if (!vm || vm->property("isLoading").isNull()) return true;  // a section that does not scan
    const bool settled = QTest::qWaitFor([&] { return !vm->property("isLoading").toBool(); }, 15000);
    QTest::qWait(100);
    return settled;
}

// How many different colours the area shows: a painted screen shows far more than one.
inline int distinctColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// The scroll areas in `root` whose content is wider than they are: behind a sideways scroll bar,
// or cut where the bar is turned off.
inline QStringList sidewaysScrollers(QWidget& root) {
    QStringList found;
    for (QAbstractScrollArea* scroller : root.findChildren<QAbstractScrollArea*>())
        if (scroller->isVisible() && scroller->horizontalScrollBar()->maximum() > 0)
            found << QString("%1 %2").arg(scroller->metaObject()->className(), scroller->objectName());
    return found;
}

}  // namespace tour
