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
#include <csignal>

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

// Whether the process `pid` still runs (an ended one not yet reaped by its new parent is gone).
bool stillRuns(qint64 pid) {
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

// A running AppImage's program runs below the process that mounts the image: the uninstall's quit
// reaches what it started, not the AppImage's own process alone. The AppImage here is a copy of the
// shell that starts a program and waits for it, as an AppImage's runtime does.
TEST(LauncherRemoval, ARunningAppImageQuitsWithTheProgramsItStarted) {
    const QString home = platform::homeDirectory();
    ASSERT_EQ(home, testenv::home());
    const QString path = home + "/Applications/Draw-2.0-x86_64.AppImage";
    QDir().mkpath(home + "/Applications");
    ASSERT_TRUE(QFile::copy("/bin/sh", path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    testenv::ScratchDir scratch;
    const QString childFile = scratch / "child";
    QProcess appImage;
    appImage.start(path, {"-c", "sleep 60 & echo $! > \"$1\"; wait", "sh", childFile});
    ASSERT_TRUE(appImage.waitForStarted());
    qint64 child = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(childFile);
            if (!f.open(QIODevice::ReadOnly)) return false;
            child = f.readAll().trimmed().toLongLong();
            return child > 0;
        },
        10000));
    ASSERT_TRUE(stillRuns(child));

    InstalledAppInfo draw;
    draw.id = path;
    draw.name = "Draw";
    draw.kind = InstallKind::appImage;
    draw.bundleURL = QFileInfo(path).canonicalFilePath();
    draw.executablePath = draw.bundleURL;
    const AppUninstallerEngine engine(UninstallerEnvironment::standard());
    QFuture<UninstallResult> removal = QtConcurrent::run(&workerPool(), [&engine, draw] {
        return engine.uninstallApp(draw, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return removal.isFinished(); }, 90000));
    const UninstallResult gone = removal.result();
    EXPECT_TRUE(gone.success) << gone.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(appImage.state(), QProcess::NotRunning);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stillRuns(child); }, 10000)) << "the program the AppImage started runs on";
    if (stillRuns(child)) ::kill(pid_t(child), SIGKILL);
}

}  // namespace
