// SPDX-License-Identifier: GPL-3.0-or-later
// The session's SIGTERM sent while the built program is still starting (before its application
// object, its window or its event loop exist) ends it as its Quit does: status 0, its settings
// saved, and the walkthrough it was showing still due at the next start.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/ProgramUnderTest.h"
#include "platform/SingleInstance.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace {

// What /proc says of the process: its name, and whether its main thread holds SIGTERM back or
// has a handler for it.
struct Seen {
    QByteArray name;
    bool holdsTerm = false;
    bool catchesTerm = false;
};

bool hasTerm(const QByteArray& mask) { return (mask.trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1; }

Seen look(qint64 pid) {
    Seen seen;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return seen;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Name:")) seen.name = line.mid(5).trimmed();
        if (line.startsWith("SigBlk:")) seen.holdsTerm = hasTerm(line.mid(7));
        if (line.startsWith("SigCgt:")) seen.catchesTerm = hasTerm(line.mid(7));
    }
    return seen;
}

struct Start {
    const char* name;
    bool launcherHolds;  // the launcher starts it with the session's signals held
    int afterMs;         // from the first moment its own main holds the signals (or catches them)
};

TEST(EarlySignal, SigtermWhileStartingEndsItAsQuitDoes) {
    const Start starts[] = {
        // Held from before its first line: the signal sent at once waits through the whole start.
        {"held by the launcher, sent at once", true, -1},
        // Nothing held: from the program's first line on, and at moments through its start.
        {"sent as its main begins", false, 0},
        {"sent 5 ms on", false, 5},
        {"sent 20 ms on", false, 20},
        {"sent 60 ms on", false, 60},
        {"sent 150 ms on", false, 150},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        testenv::ScratchDir home;
        QProcess program;
        program.setProcessEnvironment(programtest::programEnvironment(home));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The launcher's mask, whatever this test process holds itself.
        const bool holds = start.launcherHolds;
        program.setChildProcessModifier([holds] {
            sigset_t mask;
            sigemptyset(&mask);
            if (holds)
                for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&mask, signalNumber);
            ::sigprocmask(SIG_SETMASK, &mask, nullptr);
        });
        program.start(programtest::programPath(), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const qint64 pid = program.processId();
        if (start.afterMs >= 0) {
            // The first moment the program itself runs: its main holds the signals back. On a busy
            // machine it may be past that when first looked at, and catching them already.
            bool reached = false;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!reached && std::chrono::steady_clock::now() < until && program.state() == QProcess::Running) {
                const Seen seen = look(pid);
                reached = seen.name == "harborstead" && (seen.holdsTerm || seen.catchesTerm);
            }
            ASSERT_TRUE(reached) << "the program never held or caught SIGTERM";
            std::this_thread::sleep_for(std::chrono::milliseconds(start.afterMs));
        }
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        const bool ended = program.waitForFinished(30000);
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        ASSERT_TRUE(ended) << "still running 30 s after SIGTERM";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(program.exitCode(), 0);
        const QByteArray settings = testenv::contents(home / ".config/Harborstead/Harborstead.conf");
        EXPECT_TRUE(settings.contains("frame")) << "the window's frame was not saved: " << settings.toStdString();
        // Quitting is not finishing the walkthrough: the next start shows it again.
        EXPECT_FALSE(settings.contains("has_completed_onboarding_v4=bool:true")) << settings.toStdString();
    }
}

// A second start waiting for a copy that holds the lock and never answers ends at the session's
// signal at once, as any program does, instead of holding it through the whole wait.
TEST(EarlySignal, ASecondStartWaitingForASilentCopyEndsAtSigterm) {
    testenv::ScratchDir home;
    const QProcessEnvironment env = programtest::programEnvironment(home);
    // The silent copy: it holds the lock and a socket that takes connections but says nothing.
    platform::SingleInstance silent(QStringLiteral("harborstead"), env.value("XDG_RUNTIME_DIR"));
    ASSERT_EQ(silent.claim({}), platform::SingleInstance::Role::running);
    const QByteArray socketPath = QFile::encodeName(silent.socketPath());
    sockaddr_un address{};
    ASSERT_LT(socketPath.size(), qsizetype(sizeof address.sun_path));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 4), 0);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(programtest::programPath(), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    // Its question waiting on the silent copy's socket: it is inside its wait now.
    pollfd asked{listening, POLLIN, 0};
    ASSERT_EQ(::poll(&asked, 1, 20000), 1) << "the second start never asked the running copy";
    ASSERT_EQ(::kill(pid_t(second.processId()), SIGTERM), 0);
    const bool ended = second.waitForFinished(30000);
    if (!ended) second.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(second.exitStatus(), QProcess::CrashExit) << "waited out its patience instead of ending at the signal";
    ::close(listening);
}

}  // namespace
