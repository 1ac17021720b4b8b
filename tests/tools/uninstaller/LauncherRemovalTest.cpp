// SPDX-License-Identifier: GPL-3.0-or-later
// Removing an application with the application's own wiring on a temporary home, with its program
// really running: a user's launcher goes as a file and the program it starts is never signalled;
// an AppImage, whose removal takes the program, is asked to quit first.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QtConcurrent>

#include "core/WorkerPool.h"
#include "platform/Locations.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/uninstaller/AppUninstallerEngine.h"

namespace {

struct RunningProgram {
    QString path;
    QProcess process;

    // A copy of `sleep` under `name` in `folder`, started.
    RunningProgram(const QString& folder, const QString& name) : path(folder + "/" + name) {
        QDir().mkpath(folder);
        QFile::copy("/bin/sleep", path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process.start(path, {"60"});
    }
    ~RunningProgram() {
        process.kill();
        process.waitForFinished(5000);
    }
};

TEST(LauncherRemoval, ALaunchersProgramKeepsRunningWhileAnAppImageIsAskedToQuit) {
    const QString home = platform::homeDirectory();
    ASSERT_EQ(home, testenv::home());  // the private home, never the user's
    testenv::ScratchDir programs;
    const QString applications = home + "/.local/share/applications";
    QDir().mkpath(applications);

    // A web-app launcher of the user's that starts a browser installed elsewhere, which is running.
    RunningProgram browser(programs.path(), "browser");
    ASSERT_TRUE(browser.process.waitForStarted());
    const QString launcher = applications + "/webapp-mail.desktop";
    {
        QFile file(launcher);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Mail Web App\nExec=" + QFile::encodeName(browser.path) +
                   " --app=https://mail.example\n");
    }
    InstalledAppInfo webApp;
    webApp.id = launcher;
    webApp.name = "Mail Web App";
    webApp.kind = InstallKind::userEntry;
    webApp.bundleURL = launcher;
    webApp.desktopFilePath = launcher;
    webApp.bundleIdentifier = "webapp-mail";
    webApp.executablePath = QFileInfo(browser.path).canonicalFilePath();

    const AppUninstallerEngine engine(UninstallerEnvironment::standard());
    const UninstallResult removed = engine.uninstallApp(webApp, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_TRUE(removed.success) << removed.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(launcher));
    EXPECT_FALSE(browser.process.waitForFinished(500)) << "the program the launcher starts got a signal";
    EXPECT_EQ(browser.process.state(), QProcess::Running);

    // An AppImage is the program itself: its running process is asked to quit before it goes.
    RunningProgram appImage(home + "/Applications", "Notes-1.0-x86_64.AppImage");
    ASSERT_TRUE(appImage.process.waitForStarted());
    InstalledAppInfo notes;
    notes.id = appImage.path;
    notes.name = "Notes";
    notes.kind = InstallKind::appImage;
    notes.bundleURL = QFileInfo(appImage.path).canonicalFilePath();
    notes.executablePath = notes.bundleURL;
    // On a worker, so this thread's event loop reaps the ended child as its parent would.
    QFuture<UninstallResult> removal =
        QtConcurrent::run(&workerPool(), [&engine, notes] { return engine.uninstallApp(notes, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall)); });
    // A bound for a hang, not a measure: under a sanitizer on a loaded machine reading every
    // process and waiting for the quit takes a while.
    ASSERT_TRUE(QTest::qWaitFor([&] { return removal.isFinished(); }, 90000));
    const UninstallResult gone = removal.result();
    EXPECT_TRUE(gone.success) << gone.error.toStdString();
    EXPECT_EQ(appImage.process.state(), QProcess::NotRunning);
    EXPECT_EQ(appImage.process.exitStatus(), QProcess::CrashExit);  // ended by the quit request
    EXPECT_EQ(browser.process.state(), QProcess::Running);
}

}  // namespace
