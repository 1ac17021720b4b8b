// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/processes/ProcessSignals.h"
#include "platform/processes/ProcessTable.h"
#include "platform/processes/SessionProcesses.h"
#include "support/TestEnvironment.h"

namespace {

namespace pp = platform::processes;

// The kernel's unix socket table as a desktop session shows it: the X server listens on its
// file-system and abstract sockets (and its accepted connections carry the same path), the
// compositor on its Wayland socket, another session's X server on display 7, and a client's
// connected socket without a path.
const QByteArray kUnixTable =
    "Num       RefCount Protocol Flags    Type St Inode Path\n"
    "0000000000000000: 00000002 00000000 00010000 0001 01 36712 @/tmp/.X11-unix/X1\n"
    "0000000000000000: 00000002 00000000 00010000 0001 01 36713 /tmp/.X11-unix/X1\n"
    "0000000000000000: 00000003 00000000 00000000 0001 03 40211 /tmp/.X11-unix/X1\n"
    "0000000000000000: 00000002 00000000 00010000 0001 01 31555 /run/user/1000/wayland-0\n"
    "0000000000000000: 00000002 00000000 00010000 0001 01 51000 /tmp/.X11-unix/X7\n"
    "0000000000000000: 00000002 00000000 00010000 0001 01 51001 /run/user/1000/my socket\n"
    "0000000000000000: 00000003 00000000 00000000 0001 03 40212\n";

TEST(SessionProcesses, NamesTheDisplaySocketsOfTheEnvironment) {
    struct Case {
        QString display, wayland, runtime;
        QStringList sockets;
    };
    const QList<Case> cases{
        {":1", {}, {}, {"/tmp/.X11-unix/X1", "@/tmp/.X11-unix/X1"}},
        {":0.0", {}, {}, {"/tmp/.X11-unix/X0", "@/tmp/.X11-unix/X0"}},
        {"unix:12.1", {}, {}, {"/tmp/.X11-unix/X12", "@/tmp/.X11-unix/X12"}},
        {"localhost:10.0", {}, {}, {}},  // a display over the network has no socket here
        {"/private/tmp/launch/org.xquartz:0", {}, {}, {"/private/tmp/launch/org.xquartz"}},
        {"garbage", {}, {}, {}},
        {":x", {}, {}, {}},
        {{}, "wayland-0", "/run/user/1000", {"/run/user/1000/wayland-0"}},
        {{}, "/run/user/1000/wayland-1", {}, {"/run/user/1000/wayland-1"}},
        {{}, "wayland-0", {}, {}},  // a relative name needs the runtime folder
        {":0", "wayland-0", "/run/user/1000", {"/tmp/.X11-unix/X0", "@/tmp/.X11-unix/X0", "/run/user/1000/wayland-0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pp::displaySocketPaths(c.display, c.wayland, c.runtime), c.sockets)
            << c.display.toStdString() << " | " << c.wayland.toStdString();
}

TEST(SessionProcesses, FindsTheListeningSocketsOfAPathInTheKernelsTable) {
    using Inodes = QSet<quint64>;
    EXPECT_EQ(pp::listeningSocketInodes(kUnixTable, {"/tmp/.X11-unix/X1", "@/tmp/.X11-unix/X1"}), (Inodes{36712, 36713}));
    EXPECT_EQ(pp::listeningSocketInodes(kUnixTable, {"/run/user/1000/wayland-0"}), (Inodes{31555}));
    EXPECT_EQ(pp::listeningSocketInodes(kUnixTable, {"/run/user/1000/my socket"}), (Inodes{51001}));
    EXPECT_TRUE(pp::listeningSocketInodes(kUnixTable, {"/tmp/.X11-unix/X2"}).isEmpty());
    EXPECT_TRUE(pp::listeningSocketInodes(kUnixTable, {}).isEmpty());
    EXPECT_TRUE(pp::listeningSocketInodes("", {"/tmp/.X11-unix/X1"}).isEmpty());
}

// A fixture process folder: `stat`, `status`, `cmdline` and descriptors that are sockets.
class FixtureProc {
public:
    FixtureProc() { m_root.writeFile("net/unix"); }
    QString root() const { return m_root.path(); }
    void setUnixTable(const QByteArray& table) const {
        QFile file(m_root / "net/unix");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(table);
    }
    void process(qint32 pid, const QByteArray& name, qint32 parent, quint64 start = 100,
                 const QByteArrayList& arguments = {}, const QList<quint64>& sockets = {}) const {
        const QString dir = m_root.makeDir(QString::number(pid));
        QByteArray stat = QByteArray::number(pid) + " (" + name + ") S " + QByteArray::number(parent);
        for (int field = 5; field <= 21; ++field) stat += " 0";
        stat += " " + QByteArray::number(start) + " 1000 50\n";
        write(dir + "/stat", stat);
        write(dir + "/status", "Name:\t" + name + "\nUid:\t1000\t1000\t1000\t1000\n");
        write(dir + "/cmdline", arguments.join('\0'));
        m_root.makeDir(QString::number(pid) + "/fd");
        int fd = 3;
        for (quint64 inode : sockets) {
            const QByteArray target = "socket:[" + QByteArray::number(inode) + "]";
            const QByteArray link = QFile::encodeName(dir + "/fd/" + QString::number(fd++));
            ASSERT_EQ(::symlink(target.constData(), link.constData()), 0);
        }
    }

private:
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    testenv::ScratchDir m_root;
};

TEST(SessionProcesses, ProtectsThisSessionsDisplayServerByItsSocketAndEveryAncestorOfThisProgram) {
    FixtureProc proc;
    proc.setUnixTable(kUnixTable);
    proc.process(500, "systemd", 1, 50, {"/usr/lib/systemd/systemd", "--user"});
    // This session's display server under a name no list knows; it holds the listening sockets.
    proc.process(600, "my-display", 500, 60, {"/opt/my-display", ":1"}, {36712, 36713, 40211});
    // Another session's display server under an unknown name: not this session's, so not protected.
    proc.process(610, "other-display", 500, 61, {"/opt/other-display", ":7"}, {51000});
    // A client of the display: connected, not listening.
    proc.process(620, "editor", 500, 62, {"/usr/bin/editor"}, {40212});
    // This program runs in a shell in a terminal; a second terminal has a shell of its own.
    proc.process(800, "xterm", 500, 80);
    proc.process(850, "bash", 800, 85, {"bash"});
    proc.process(900, "harborstead", 850, 90);
    proc.process(801, "xterm", 500, 81);
    proc.process(851, "bash", 801, 86, {"bash"});
    proc.process(910, "sleep", 900, 91);  // a child of this program is no ancestor

    pp::SessionProcessFinder finder({900, pp::displaySocketPaths(":1", {}, {})}, proc.root());
    const QList<pp::ProcessInfo> table = pp::readAllProcesses(proc.root());
    ASSERT_EQ(table.size(), 10);
    EXPECT_EQ(finder.protectedIds(table), (QSet<qint32>{500, 600, 800, 850}));
    for (qint32 pid : {500, 600, 800, 850}) EXPECT_TRUE(finder.isProtected(pid)) << pid;
    for (qint32 pid : {610, 620, 801, 851, 910}) EXPECT_FALSE(finder.isProtected(pid)) << pid;

    // The holders are remembered: a second pass searches no descriptors.
    EXPECT_EQ(finder.displaySearches(), 1);
    finder.protectedIds(table);
    EXPECT_EQ(finder.displaySearches(), 1);

    // The display server restarts on a new socket under a new process: found again.
    proc.setUnixTable("Num       RefCount Protocol Flags    Type St Inode Path\n"
                      "0000000000000000: 00000002 00000000 00010000 0001 01 77000 /tmp/.X11-unix/X1\n");
    proc.process(700, "my-display", 500, 70, {"/opt/my-display", ":1"}, {77000});
    const QSet<qint32> after = finder.protectedIds(pp::readAllProcesses(proc.root()));
    EXPECT_EQ(finder.displaySearches(), 2);
    EXPECT_TRUE(after.contains(700));
    EXPECT_FALSE(after.contains(600));
}

TEST(SessionProcesses, ProtectsDisplayServersOfVirtualAndRemoteDesktopsByName) {
    for (const char* name : {"Xvfb", "Xtigervnc", "x2goagent", "nxagent", "Xvnc", "Xorg", "Xwayland"})
        EXPECT_TRUE(pp::isSessionProcess(QString::fromLatin1(name), {})) << name;
}

// The signal itself refuses an ancestor of this program, judged from the process folder it is
// given: a fixture folder names a real child as this program's parent.
TEST(SessionProcesses, TheSignalRefusesAnAncestorOfThisProgram) {
    QProcess child;
    child.start("/bin/sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint32 pid = qint32(child.processId());
    const auto start = pp::processStartTicks(pid);
    ASSERT_TRUE(start);

    FixtureProc proc;
    proc.process(pp::currentProcessId(), "harborstead", pid, 500);
    proc.process(pid, "sleep", 1, *start, {"/bin/sleep", "30"});
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Terminate, *start, proc.root()), pp::SignalOutcome::Refused);
    EXPECT_FALSE(child.waitForFinished(200));
    EXPECT_EQ(child.state(), QProcess::Running);

    // Not an ancestor there: the same process is signalled.
    proc.process(pp::currentProcessId(), "harborstead", 1, 500);
    EXPECT_EQ(pp::sendStopSignal(pid, pp::StopSignal::Terminate, *start, proc.root()), pp::SignalOutcome::Sent);
    EXPECT_TRUE(child.waitForFinished(5000));
}

// On the real process folder: a process holding the listening socket this program's display
// names is never signalled, whatever its name; a process without it is.
TEST(SessionProcesses, TheSignalRefusesTheProcessHoldingThisSessionsDisplaySocket) {
    testenv::ScratchDir dir;
    const QString socketPath = dir / "wayland-test";
    const testenv::VariableOverride wayland("WAYLAND_DISPLAY", QFile::encodeName(socketPath));
    const testenv::VariableOverride display("DISPLAY", QByteArray());

    // A listening socket without close-on-exec, so the child started next holds it too.
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(encoded.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    QProcess holder;
    holder.start("/bin/sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());
    ::close(server);
    QProcess bystander;
    bystander.start("/bin/sleep", {"30"});
    ASSERT_TRUE(bystander.waitForStarted());

    const qint32 held = qint32(holder.processId());
    EXPECT_TRUE(pp::SessionProcessFinder().isProtected(held));
    EXPECT_EQ(pp::sendStopSignal(held, pp::StopSignal::Kill), pp::SignalOutcome::Refused);
    EXPECT_FALSE(holder.waitForFinished(200));
    EXPECT_EQ(holder.state(), QProcess::Running);
    EXPECT_EQ(pp::sendStopSignal(qint32(bystander.processId()), pp::StopSignal::Kill), pp::SignalOutcome::Sent);
    EXPECT_TRUE(bystander.waitForFinished(5000));

    holder.kill();
    holder.waitForFinished(5000);
}

}  // namespace
