// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/processes/ProcessSignals.h"
#include "platform/processes/ProcessTable.h"
#include "support/Unprivileged.h"

namespace {

namespace pp = platform::processes;

// Refused is decided before any signal is sent: 0 and negative ids name no single process, 1 is
// init, and the test's own id is this program. None of these calls passes a start time.
TEST(ProcessSignals, RefusesInitThisProgramAndAnotherProcessUnderTheSameId) {
    EXPECT_EQ(pp::sendStopSignal(0, pp::StopSignal::Kill), pp::SignalOutcome::Refused);
    EXPECT_EQ(pp::sendStopSignal(1, pp::StopSignal::Kill), pp::SignalOutcome::Refused);
    EXPECT_EQ(pp::sendStopSignal(-5, pp::StopSignal::Terminate), pp::SignalOutcome::Refused);
    EXPECT_EQ(pp::sendStopSignal(pp::currentProcessId(), pp::StopSignal::Kill), pp::SignalOutcome::Refused);

    QProcess child;
    child.start("/bin/sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint32 pid = qint32(child.processId());
    // The start time pins this exact process; the later calls pass it so that a signal only
    // reaches the process that was listed.
    const auto start = pp::processStartTicks(pid);
    ASSERT_TRUE(start);

    // A listing taken before the id was reused carries another start time: no signal.
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Kill, *start + 1), pp::SignalOutcome::Refused);
    // Still running after 200 ms shows that the refused Kill never reached the child.
    EXPECT_FALSE(child.waitForFinished(200));
    EXPECT_EQ(child.state(), QProcess::Running);

    // With the matching start time the signal goes through. sleep sets no handler for TERM, so it
    // dies of the signal, and Qt reports that as CrashExit.
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Terminate, *start), pp::SignalOutcome::Sent);
    // waitForFinished also reaps the child, so by the Vanished check no process holds the id.
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // Gone (and reaped): nothing to signal.
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Kill, *start), pp::SignalOutcome::Vanished);
}

TEST(ProcessSignals, ASignalTheKernelRefusesIsReportedAsAnotherUsersProcess) {
    // Only root can start a child and then ask from another user's side; other users skip the
    // test.
    if (::geteuid() != 0) GTEST_SKIP() << "needs a process of another user";
    QProcess child;  // root's
    child.start("/bin/sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint32 pid = qint32(child.processId());
    const auto start = pp::processStartTicks(pid);
    ASSERT_TRUE(start);
    // Asked by "nobody": the kernel refuses (EPERM), and that is what the answer says.
    EXPECT_TRUE(testenv::runUnprivileged([pid, start] {
        // The lambda's bool becomes runUnprivileged's answer. The optional start is captured by
        // value, so it is still valid wherever the lambda runs.
        return pp::sendStopSignal(pid, pp::StopSignal::Terminate, *start) == pp::SignalOutcome::NotPermitted;
    }));
    EXPECT_FALSE(child.waitForFinished(200));
    EXPECT_EQ(child.state(), QProcess::Running);
    // Killed here so that the 30-second sleep does not outlive the test.
    child.kill();
    child.waitForFinished(5000);
}

TEST(ProcessSignals, ForceKillsAProcessThatIgnoresTheQuitRequest) {
    QProcess child;
    // An ignored signal stays ignored across exec, so the sleep that replaces the shell ignores
    // TERM too. "ready" is printed only after the trap is set.
    child.start("/bin/sh", {"-c", "trap '' TERM; echo ready; exec sleep 30"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead(5000));  // the quit request is ignored from here on
    const qint32 pid = qint32(child.processId());
    // Sent only means the signal was delivered; the next line shows the process survives it.
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Terminate), pp::SignalOutcome::Sent);
    EXPECT_FALSE(child.waitForFinished(300));
    // Kill cannot be trapped, so the child ends within the wait.
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Kill), pp::SignalOutcome::Sent);
    EXPECT_TRUE(child.waitForFinished(5000));
}

// Each case gives a process's name (the kernel's short name or a path), its command line, its
// parent's command line, and whether it is a session process.
TEST(ProcessSignals, TellsTheProcessesTheSessionRunsOnFromEverythingElse) {
    struct Case {
        QString command;
        QStringList arguments;
        QStringList parentArguments;
        bool session;
    };
    // The same name can be judged either way by its arguments. systemd counts only with --user,
    // not as /sbin/init. dbus-daemon counts only with --session. dbus-broker is judged by its
    // parent's --scope.
    const QList<Case> cases{
        {"Xorg", {"/usr/lib/xorg/Xorg", "vt2", "-displayfd", "3"}, {}, true},
        {"Xwayland", {"/usr/bin/Xwayland", ":0"}, {}, true},
        {"gnome-shell", {"/usr/bin/gnome-shell"}, {}, true},
        {"kwin_wayland", {"/usr/bin/kwin_wayland"}, {}, true},
        {"xfwm4", {}, {}, true},
        {"sway", {}, {}, true},
        {"weston", {}, {}, true},
        {"ksmserver", {}, {}, true},
        {"xfce4-session", {}, {}, true},
        {"lxsession", {}, {}, true},
        {"gnome-session-binary", {"/usr/libexec/gnome-session-binary", "--systemd-service"}, {}, true},
        // Executable not readable: the kernel's name is cut to 15 characters.
        {"gnome-session-b", {}, {}, true},
        {"/usr/libexec/gnome-session-ctl", {}, {}, true},
        {"systemd", {"/usr/lib/systemd/systemd", "--user"}, {}, true},
        {"systemd", {"/sbin/init", "splash"}, {}, false},
        {"dbus-daemon", {"/usr/bin/dbus-daemon", "--session", "--address=systemd:", "--nofork"}, {}, true},
        {"dbus-daemon", {"/usr/bin/dbus-daemon", "--system", "--address=systemd:"}, {}, false},
        {"dbus-daemon", {"/usr/bin/dbus-daemon", "--config-file=/usr/share/defaults/at-spi2/accessibility.conf"}, {}, false},
        {"dbus-broker-lau", {"/usr/bin/dbus-broker-launch", "--scope", "user"}, {}, true},
        {"dbus-broker-launch", {"/usr/bin/dbus-broker-launch", "--scope", "system"}, {}, false},
        {"dbus-broker", {"dbus-broker", "--log", "4"}, {"/usr/bin/dbus-broker-launch", "--scope", "user"}, true},
        {"dbus-broker", {"dbus-broker", "--log", "4"}, {"/usr/bin/dbus-broker-launch", "--scope", "system"}, false},
        // Ordinary programs, including ones whose names merely resemble the session's.
        {"firefox", {"/usr/lib/firefox/firefox", "--session"}, {}, false},
        {"gnome-shell-calendar-server", {}, {}, false},
        {"gnome-shell-cal", {}, {}, false},  // a cut name shorter than 15 characters is a whole name
        {"kwrite", {}, {}, false},
        {"xorg-helper", {}, {}, false},
        {"", {}, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pp::isSessionProcess(c.command, c.arguments, c.parentArguments), c.session)
            << c.command.toStdString() << " " << c.arguments.join(' ').toStdString();
}

TEST(ProcessSignals, FindsTheSessionProcessesOfATableAskingCommandLinesOnlyWhereNeeded) {
    // Only pid, parent and name are filled; every other field keeps its default.
    const auto process = [](qint32 pid, qint32 parent, const QString& command) {
        pp::ProcessInfo p;
        p.pid = pid;
        p.parentPid = parent;
        p.command = command;
        return p;
    };
    // The tree holds the user's systemd (900), a user-scope broker chain (901, 902), the shell
    // (903) with Xwayland (904) and firefox (905), a system bus (906), the session binary (907)
    // and a firefox child (908).
    const QList<pp::ProcessInfo> table{
        process(900, 1, "systemd"),           process(901, 900, "dbus-broker-launch"),
        process(902, 901, "dbus-broker"),     process(903, 900, "gnome-shell"),
        process(904, 903, "Xwayland"),        process(905, 903, "firefox"),
        process(906, 1, "dbus-daemon"),       process(907, 900, "gnome-session-binary"),
        process(908, 905, "Isolated Web Co"),
    };
    // Command lines exist only for processes whose name alone cannot decide. Any other id asked
    // for would get an empty list.
    const QHash<qint32, QStringList> lines{
        {900, {"/usr/lib/systemd/systemd", "--user"}},
        {901, {"/usr/bin/dbus-broker-launch", "--scope", "user"}},
        {902, {"dbus-broker", "--log", "4"}},
        {906, {"/usr/bin/dbus-daemon", "--system"}},
    };
    QList<qint32> asked;
    const QSet<qint32> ids = pp::sessionProcessIds(table, [&](qint32 pid) {
        asked.append(pid);
        return lines.value(pid);
    });
    // 906 is left out as the system bus. 902 counts through its parent's user scope. The firefox
    // processes 905 and 908 are left out.
    EXPECT_EQ(ids, (QSet<qint32>{900, 901, 902, 903, 904, 907}));
    for (qint32 pid : asked) EXPECT_TRUE(lines.contains(pid)) << pid;  // never the applications'
}

// A program copied under a session process's name, so that the real signalling path judges it.
QString copyProgramAs(const QTemporaryDir& dir, const QString& program, const QString& name) {
    const QString target = dir.filePath(name);
    // An empty string means the copy failed; the caller asserts against it.
    if (!QFile::copy(program, target)) return {};
    // Owner read, write and execute, so the copy can be started.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return target;
}

TEST(ProcessSignals, NeverSignalsAProcessTheSessionRunsOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The kernel names a process after its executable file, so sleep runs here under the name
    // Xwayland.
    const QString display = copyProgramAs(dir, "/bin/sleep", "Xwayland");
    const QString bus = copyProgramAs(dir, "/bin/sh", "dbus-daemon");
    ASSERT_FALSE(display.isEmpty());
    ASSERT_FALSE(bus.isEmpty());

    QProcess server;
    server.start(display, {"30"});
    ASSERT_TRUE(server.waitForStarted());
    // A shell under the bus's name whose command line says it is the session bus.
    QProcess sessionBus;
    // "--session" becomes the shell's $0: it appears in the command line without changing what the
    // shell does. The trailing ":" keeps the shell alive instead of replacing itself with sleep,
    // so the process keeps the copied name.
    sessionBus.start(bus, {"-c", "sleep 30; :", "--session"});
    ASSERT_TRUE(sessionBus.waitForStarted());
    // The same name without the flag is some other bus and may be signalled.
    QProcess otherBus;
    otherBus.start(bus, {"-c", "sleep 30; :", "--system"});
    ASSERT_TRUE(otherBus.waitForStarted());

    // Both session processes are refused with and without a start time, and both are still running
    // afterwards.
    for (QProcess* p : {&server, &sessionBus}) {
        const qint32 pid = qint32(p->processId());
        const auto start = pp::processStartTicks(pid);
        ASSERT_TRUE(start);
        EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Kill, *start), pp::SignalOutcome::Refused);
        EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Terminate), pp::SignalOutcome::Refused);
        EXPECT_FALSE(p->waitForFinished(200));
        EXPECT_EQ(p->state(), QProcess::Running);
    }
    // The same name with --system is not a session process, so Kill goes through.
    EXPECT_EQ(pp::sendStopSignal(qint32(otherBus.processId()), pp::StopSignal::Kill), pp::SignalOutcome::Sent);
    EXPECT_TRUE(otherBus.waitForFinished(5000));

    // Cleanup: the refused processes would otherwise sleep on past the test.
    for (QProcess* p : {&server, &sessionBus}) {
        p->kill();
        p->waitForFinished(5000);
    }
}

}  // namespace
