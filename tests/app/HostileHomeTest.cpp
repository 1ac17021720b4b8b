// SPDX-License-Identifier: GPL-3.0-or-later
// The built program on a home where every place it reads from holds a FIFO, a socket, a property
// list nested 50,000 levels deep, a single line of 10 MB and a link to /dev/zero: it opens every
// screen and stays up, its resident memory stays small, every screen's scan ends, and the window's
// Quit ends the process within moments, also while a worker never finishes. Its own settings file
// and lock, `user-dirs.dirs` and the font configuration in such shapes never keep the window away,
// and the session's SIGTERM ends it as its Quit does.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <csignal>
#include <functional>
#include <unistd.h>

#include "app/ProgramUnderTest.h"
#include "support/FileChecks.h"
#include "support/HostileFiles.h"
#include "support/Sanitized.h"
#include "support/TestEnvironment.h"

namespace {

constexpr double kMostResidentMegabytes = kSanitized ? 1024 : 200;
constexpr qint64 kQuitMs = kSanitized ? 3000 : 2000;

struct Shape {
    const char* name;
    std::function<bool(const QString&)> make;
};

const QList<Shape>& shapes() {
    static const QList<Shape> all{
        {"fifo", testenv::makeFifo},
        {"socket", testenv::makeSocket},
        {"deep", [](const QString& p) { return testenv::writeBytes(p, testenv::deepXmlList(50000)); }},
        {"long", [](const QString& p) { return testenv::writeBytes(p, testenv::longLine()); }},
        {"zero", testenv::makeLinkToZero},
    };
    return all;
}

// Folders the program lists and reads entries from, with the entries' suffix: each gets every shape.
const QList<QPair<QString, QString>> kEntryFolders{
    {".config/autostart", ".desktop"},
    {".config/systemd/user", ".service"},
    {"Library/LaunchAgents", ".plist"},
    {".local/share/applications", ".desktop"},
    {".local/share/nemo/actions", ".nemo_action"},
    {".local/share/kio/servicemenus", ".desktop"},
    {".local/share/dbus-1/services", ".service"},
    {".local/share/thumbnailers", ".thumbnailer"},
    {"Applications", ".AppImage"},
    {".local/bin", ".AppImage"},
    {".local/share/Trash/info", ".trashinfo"},
};

// Files of a fixed name, one place per shape.
QStringList fixedPlaces(const char* shape) {
    const QString s = QString::fromLatin1(shape);
    static const QStringList geckoRoots{".mozilla/firefox", ".zen", ".librewolf", ".waterfox", ".floorp"};
    static const QStringList themes{"hicolor", "Adwaita", "default", "gnome", "breeze"};
    qsizetype i = 0;
    while (QString::fromLatin1(shapes()[i].name) != s) ++i;
    return {"Applications/" + s + ".app/Contents/Info.plist",
            ".local/share/gnome-shell/extensions/" + s + "@example.org/metadata.json",
            ".local/share/cinnamon/applets/" + s + "@example.org/metadata.json",
            ".local/share/plasma/plasmoids/" + s + "/metadata.desktop",
            geckoRoots[i] + "/profiles.ini",
            ".local/share/icons/" + themes[i] + "/index.theme"};
}

bool plantHostileHome(const testenv::ScratchDir& home) {
    for (const auto& [folder, suffix] : kEntryFolders) {
        const QString place = home.makeDir(folder);
        for (const Shape& shape : shapes())
            if (!shape.make(place + "/" + shape.name + suffix)) return false;
    }
    for (const Shape& shape : shapes()) {
        home.writeFile(QStringLiteral(".local/share/Trash/files/") + shape.name, 10);
        // A bundle with a login item is read by the startup screen as well as the applications'.
        home.writeFile(QStringLiteral("Applications/") + shape.name + ".app/Contents/Library/LoginItems/helper", 1);
        for (const QString& relative : fixedPlaces(shape.name)) {
            home.makeDir(QFileInfo(relative).path());
            if (!shape.make(home / relative)) return false;
        }
    }
    return true;
}

QProcessEnvironment programEnvironment(const testenv::ScratchDir& home) {
    QProcessEnvironment env = programtest::programEnvironment(home);
    env.insert("HARBORSTEAD_VISIT_ALL_SCREENS", "1");
    env.insert("HARBORSTEAD_QUIT_AFTER_TOUR", "1");
    env.insert("HARBORSTEAD_SCAN_PATIENCE_MS", kSanitized ? "90000" : "45000");
    return env;
}

double statusMegabytes(qint64 pid, const QByteArray& key) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ":")) return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// What one run of the built program showed: its output, the most resident memory seen, whether
// it was still running when it said it quits, and how long it took to end from there.
struct TourRun {
    QByteArray output;
    double peakMegabytes = 0;
    bool upUntilQuit = false;
    qint64 quitMs = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
};

TourRun runTour(const QProcessEnvironment& env, int tourMs) {
    TourRun run;
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(HARBORSTEAD_BINARY_DIR "/harborstead"), {});
    if (!program.waitForStarted(10000)) return run;
    (void)QTest::qWaitFor(
        [&] {
            program.waitForReadyRead(50);
            run.output += program.readAllStandardOutput();
            if (program.state() != QProcess::Running) return true;
            run.peakMegabytes = std::max({run.peakMegabytes, statusMegabytes(program.processId(), "VmRSS"),
                                          statusMegabytes(program.processId(), "VmHWM")});
            return run.output.contains("harborstead: quitting");
        },
        tourMs);
    run.output += program.readAllStandardOutput();
    // Up until Quit: it said it was quitting, whether or not it has already ended since (a prompt
    // quit may end before this line looks).
    run.upUntilQuit = run.output.contains("harborstead: quitting");
    QElapsedTimer quitting;
    quitting.start();
    if (program.state() == QProcess::NotRunning || program.waitForFinished(run.upUntilQuit ? 10000 : 0))
        run.quitMs = quitting.elapsed();
    run.output += program.readAllStandardOutput();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(10000);
        return run;
    }
    run.status = program.exitStatus();
    run.exitCode = program.exitCode();
    std::printf("peak resident memory %.1f MB, ended %lld ms after Quit\n", run.peakMegabytes,
                static_cast<long long>(run.quitMs));
    return run;
}

}  // namespace

TEST(HostileHome, EveryScreenOpensEveryScanEndsMemoryStaysSmallAndQuitIsPrompt) {
    ASSERT_TRUE(QFile::exists(QStringLiteral(HARBORSTEAD_BINARY_DIR "/harborstead")));
    testenv::ScratchDir home;
    ASSERT_TRUE(plantHostileHome(home));
    // A program still running when the tour is over (a scan waiting on a FIFO, a quit waiting for
    // that scan) is killed and the test fails.
    const TourRun run = runTour(programEnvironment(home), kSanitized ? 900000 : 400000);
    SCOPED_TRACE(run.output.toStdString());
    EXPECT_TRUE(run.output.contains("harborstead: visited 15 screens"));
    EXPECT_TRUE(run.output.contains("harborstead: every scan ended"));
    EXPECT_FALSE(run.output.contains("still scanning"));
    EXPECT_TRUE(run.upUntilQuit) << "the program stays up until it is asked to quit";
    EXPECT_GT(run.peakMegabytes, 0);
    EXPECT_LT(run.peakMegabytes, kMostResidentMegabytes);
    EXPECT_GE(run.quitMs, 0) << "the program ended after Quit";
    EXPECT_LT(run.quitMs, kQuitMs);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(HostileHome, QuitDoesNotWaitForAWorkerThatNeverEndsAndTheNextStartRuns) {
    testenv::ScratchDir home;
    QProcessEnvironment env = programEnvironment(home);
    env.insert("HARBORSTEAD_HOLD_A_WORKER", "1");
    env.insert("HARBORSTEAD_SCAN_PATIENCE_MS", "1000");
    const TourRun run = runTour(env, kSanitized ? 600000 : 300000);
    SCOPED_TRACE(run.output.toStdString());
    ASSERT_TRUE(run.upUntilQuit);
    EXPECT_GE(run.quitMs, 0) << "the program ended after Quit";
    EXPECT_LT(run.quitMs, kQuitMs);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    // The settings were saved before the end, and the lock let go: the next start is a first one.
    EXPECT_FALSE(testenv::contents(home / ".config/Harborstead/Harborstead.conf").isEmpty());
    QProcess next;
    QProcessEnvironment nextEnv = env;
    nextEnv.remove("HARBORSTEAD_VISIT_ALL_SCREENS");
    nextEnv.remove("HARBORSTEAD_HOLD_A_WORKER");
    nextEnv.insert("HARBORSTEAD_REPORT_FIRST_EXPOSE", "1");
    next.setProcessEnvironment(nextEnv);
    next.start(QStringLiteral(HARBORSTEAD_BINARY_DIR "/harborstead"), {});
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_TRUE(next.readAllStandardOutput().contains("harborstead: first expose"));
    EXPECT_EQ(next.exitCode(), 0);
}

namespace {

// One start in a home holding one hostile file: the window within 10 s, and, on the session's
// SIGTERM, a quit within 2 s that saved and let go of the lock.
struct StartAndEnd {
    QByteArray output;
    qint64 windowMs = -1;
    qint64 quitMs = -1;
    int exitCode = -1;
};

StartAndEnd startAndEnd(const testenv::ScratchDir& home) {
    StartAndEnd run;
    QProcess program;
    QProcessEnvironment env = programtest::programEnvironment(home);
    env.insert("HARBORSTEAD_REPORT_SECOND_START", "1");  // reports the first expose and stays up
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    program.start(programtest::programPath(), {});
    if (programtest::waitForOutput(program, run.output, "harborstead: first expose", 10000))
        run.windowMs = clock.elapsed();
    if (program.state() == QProcess::Running) {
        ::kill(pid_t(program.processId()), SIGTERM);
        clock.restart();
        // Waited for past the promptness a test asks (quitMs), so a slow end is measured, not cut.
        if (program.waitForFinished(5000)) run.quitMs = clock.elapsed();
    }
    run.output += program.readAllStandardOutput();
    if (program.state() != QProcess::NotRunning) {
        std::printf("still running %lld ms after the window (or its wait) and SIGTERM: killed\n",
                    static_cast<long long>(clock.elapsed()));
        program.kill();
        program.waitForFinished(10000);
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    std::printf("window after %lld ms, ended %lld ms after SIGTERM, exit code %d\n", static_cast<long long>(run.windowMs),
                static_cast<long long>(run.quitMs), run.exitCode);
    return run;
}

bool makeSparse(const QString& path, qint64 bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(bytes);
}

struct OwnFileCase {
    const char* name;
    QString relative;
    std::function<bool(const QString&)> make;
    QByteArray said;  // what the program says about it on its output
};

QList<OwnFileCase> ownFileCases() {
    const auto folder = [](const QString& p) { return QDir().mkpath(p); };
    const auto large = [](const QString& p) { return makeSparse(p, 200 << 20); };
    const QString settings = ".config/Harborstead/Harborstead.conf";
    return {
        {"settings file as a FIFO", settings, testenv::makeFifo, "moved it aside"},
        {"settings file as a link to /dev/zero", settings, testenv::makeLinkToZero, "left it as it is"},
        {"settings file of 200 MB", settings, large, "moved it aside"},
        {"settings lock as a FIFO", settings + ".lock", testenv::makeFifo, "moved it aside"},
        {"settings lock as a folder", settings + ".lock", folder, "moved it aside"},
        // What sits in the place of the one-copy lock is no running copy.
        {"instance lock as a folder", "runtime/harborstead.lock", folder, ""},
        {"instance lock as a dangling link", "runtime/harborstead.lock",
         [](const QString& p) { return QFile::link(p + ".gone", p); }, ""},
        {"both instance locks as folders", "runtime/harborstead.lock",
         [](const QString& p) { return QDir().mkpath(p) && QDir().mkpath(p + ".2"); }, "could not make its lock file"},
        {"user-dirs.dirs as a FIFO", ".config/user-dirs.dirs", testenv::makeFifo, ""},
        {"user-dirs.dirs as a link to /dev/zero", ".config/user-dirs.dirs", testenv::makeLinkToZero, ""},
        {"fonts.conf as a FIFO", ".config/fontconfig/fonts.conf", testenv::makeFifo, "Font configuration"},
        {"fonts.conf as a link to /dev/zero", ".config/fontconfig/fonts.conf", testenv::makeLinkToZero,
         "Font configuration"},
        {"a font configuration folder entry as a FIFO", ".config/fontconfig/conf.d/10-mine.conf", testenv::makeFifo,
         "Font configuration"},
    };
}

TEST(HostileHome, ItsOwnFilesAndTheLibrariesFilesNeverKeepTheWindowAway) {
    const qint64 quitMs = kSanitized ? 3000 : 2000;
    for (const OwnFileCase& c : ownFileCases()) {
        SCOPED_TRACE(c.name);
        testenv::ScratchDir home;
        home.makeDir(QFileInfo(c.relative).path());
        ASSERT_TRUE(c.make(home / c.relative));
        const StartAndEnd run = startAndEnd(home);
        SCOPED_TRACE(run.output.toStdString());
        EXPECT_GE(run.windowMs, 0) << "a window within 10 s";
        EXPECT_GE(run.quitMs, 0) << "ended on SIGTERM within 2 s";
        EXPECT_LT(run.quitMs, quitMs);
        EXPECT_EQ(run.exitCode, 0);
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(run.output.contains(c.said));
        }
    }
}

// The session ends the program with SIGTERM: it saves what it keeps (the window's frame among the
// settings) and lets go of its lock and socket, so the next start is a first start again.
TEST(HostileHome, SigtermEndsItAsQuitDoesSavedAndLetGo) {
    testenv::ScratchDir home;
    const StartAndEnd run = startAndEnd(home);
    SCOPED_TRACE(run.output.toStdString());
    ASSERT_GE(run.windowMs, 0);
    EXPECT_GE(run.quitMs, 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(testenv::contents(home / ".config/Harborstead/Harborstead.conf").contains("frame"))
        << testenv::contents(home / ".config/Harborstead/Harborstead.conf").toStdString();
    const StartAndEnd next = startAndEnd(home);
    EXPECT_GE(next.windowMs, 0) << next.output.toStdString();
    EXPECT_FALSE(next.output.contains("brought forward"));
    EXPECT_EQ(next.exitCode, 0);
}

}  // namespace

namespace {

// A home whose settings file and history are links to a thesis in Documents: one start and quit
// leaves the thesis as it was and says which link led where (the history, opened with the first
// sample, is judged in its own tests).
TEST(HostileHome, LinksToTheUsersDocumentLeaveItAsItWasThroughAStartAndQuit) {
    testenv::ScratchDir home;
    const QByteArray thesis = "This thesis studies how harbours silted up.\nChapter one = 3 on y.\n"
                              "He said \"no.\nThe conclusion weighs cost against trade.\n";
    home.makeDir("Documents");
    home.makeDir(".config/Harborstead");
    home.makeDir(".local/share/Harborstead");
    const QString document = home / "Documents/thesis.txt";
    ASSERT_TRUE(testenv::writeBytes(document, thesis));
    ASSERT_TRUE(QFile::link(document, home / ".config/Harborstead/Harborstead.conf"));
    ASSERT_TRUE(QFile::link(document, home / ".local/share/Harborstead/metrics_history.sqlite"));
    const StartAndEnd run = startAndEnd(home);
    SCOPED_TRACE(run.output.toStdString());
    EXPECT_GE(run.windowMs, 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(testenv::contents(document), thesis) << "the thesis is byte for byte as it was";
    EXPECT_EQ(QDir(home / "Documents").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"thesis.txt"});
    EXPECT_TRUE(run.output.contains("Settings file " + QFile::encodeName(home / ".config/Harborstead/Harborstead.conf") +
                                    " is a link to " + QFile::encodeName(document)));
    EXPECT_FALSE(run.output.contains("could not be replaced"));
}

}  // namespace
