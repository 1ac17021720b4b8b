// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "monitoring/processes/ProcessAggregation.h"
#include "monitoring/processes/ProcessEngine.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"

namespace {

using namespace process_aggregation;

constexpr qint64 MiB = 1024 * 1024;

ListingRow row(qint32 pid, double percent, const QString& command, std::optional<qint32> app = std::nullopt) {
    ListingRow r;
    r.pid = pid;
    r.parentPid = 1;
    r.processorPercent = percent;
    r.command = command;
    r.startTicks = 1000 + quint64(pid);
    r.applicationPid = app;
    return r;
}

const AggregatedAppProcessInfo* find(const QList<AggregatedAppProcessInfo>& apps, const QString& name) {
    for (const auto& app : apps)
        if (app.name == name) return &app;
    return nullptr;
}

// The entry that holds a process, whatever name the naming rules gave it.
const AggregatedAppProcessInfo* groupHolding(const QList<AggregatedAppProcessInfo>& apps, qint32 pid) {
    for (const auto& app : apps)
        for (const auto& child : app.childProcesses)
            if (child.id == pid) return &app;
    return nullptr;
}

TEST(ProcessAggregation, HelpersJoinTheirApplicationByName) {
    ProcessPass pass;
    pass.activeProcessors = 8;
    pass.ownPid = 999;
    pass.applications = {{100, QString("com.google.Chrome"), QString("Google Chrome"), 5100}};
    pass.rows = {row(100, 8.0, "Google Chrome"), row(412, 25.0, "Google Chrome Helper (Renderer)")};
    pass.residentBytes = {{100, 300 * MiB}, {412, 200 * MiB}};

    const auto apps = aggregate(pass);
    ASSERT_EQ(apps.size(), 1);
    const auto& chrome = apps[0];
    EXPECT_EQ(chrome.id, 100);
    EXPECT_EQ(chrome.name, "Google Chrome");
    EXPECT_EQ(chrome.bundleId, "com.google.Chrome");
    EXPECT_EQ(chrome.totalMemoryBytes, 500 * MiB);
    EXPECT_DOUBLE_EQ(chrome.totalCpuPercent, 1.0 + 3.125);
    EXPECT_EQ(chrome.startTicks, 5100u);
    ASSERT_EQ(chrome.childProcesses.size(), 2);  // the application's own row is not counted twice
    EXPECT_EQ(chrome.childProcesses[0].id, 100);  // largest first
    EXPECT_EQ(chrome.childProcesses[1].name, "Google Chrome Helper (Renderer)");
    EXPECT_DOUBLE_EQ(chrome.childProcesses[1].cpuPercent, 3.125);
    EXPECT_DOUBLE_EQ(chrome.powerWatts, 0);
    EXPECT_EQ(chrome.formattedPower(), "N/A");
    EXPECT_FALSE(chrome.isCurrentApp);
}

TEST(ProcessAggregation, DescendantsJoinTheirApplicationWhateverTheirName) {
    ProcessPass pass;
    pass.activeProcessors = 4;
    pass.applications = {{20, QString("org.gnome.Terminal"), QString("Terminal Emulator"), 0}};
    pass.rows = {row(20, 4.0, "gnome-terminal-server", 20), row(21, 0.0, "node", 20),
                 row(22, 0.0, "node")};  // a node outside any application
    pass.residentBytes = {{20, 50 * MiB}, {21, 100 * MiB}, {22, 40 * MiB}};
    const auto apps = aggregate(pass);
    const auto* terminal = find(apps, "Terminal Emulator");
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->totalMemoryBytes, 150 * MiB);
    EXPECT_EQ(terminal->childProcesses.size(), 2);
    EXPECT_EQ(terminal->bundleId, "org.gnome.Terminal");
    const auto* node = find(apps, "Node");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->id, 22);
    EXPECT_FALSE(node->bundleId);
}

TEST(ProcessAggregation, ThresholdsForApplicationsRowsAndNewEntries) {
    struct Case {
        const char* what;
        qint64 appBytes;
        double appPercent;
        qint64 rowBytes;
        double rowPercent;
        int expectedEntries;
        qint64 expectedTopBytes;
    };
    // One processor, so percents are shares. App "Editor" (pid 1); row "daemon" (pid 2) whose
    // canonical name is "Daemon", a different entry.
    const Case cases[] = {
        {"small idle application is not listed", 10 * MiB, 0.05, 0, 0, 0, 0},
        {"just above 10 MiB lists it", 10 * MiB + 1, 0, 0, 0, 1, 10 * MiB + 1},
        {"busy enough lists it", 0, 0.06, 0, 0, 1, 0},
        {"row of 20 MiB / 0.1 makes no entry", 0, 1, 20 * MiB, 0.1, 1, 0},
        {"row above 35 MiB makes one", 0, 1, 35 * MiB + 1, 0, 2, 35 * MiB + 1},
        {"row above 0.5 makes one", 0, 1, 0, 0.6, 2, 0},
        {"row below 12 MiB / 0.15 is not considered", 0, 1, 12 * MiB, 0.15, 1, 0},
    };
    for (const Case& c : cases) {
        ProcessPass pass;
        pass.activeProcessors = 1;
        pass.applications = {{1, QString("org.example.Editor"), QString("Editor"), 0}};
        pass.rows = {row(1, c.appPercent, "editor", 1), row(2, c.rowPercent, "daemon")};
        pass.residentBytes = {{1, c.appBytes}, {2, c.rowBytes}};
        const auto apps = aggregate(pass);
        EXPECT_EQ(apps.size(), c.expectedEntries) << c.what;
        if (!apps.isEmpty()) {
            EXPECT_EQ(apps[0].totalMemoryBytes, c.expectedTopBytes) << c.what;
        }
    }

    // The 20 MiB / 0.1 row joins an existing entry of its canonical name.
    ProcessPass pass;
    pass.activeProcessors = 1;
    pass.applications = {{1, QString("org.example.Daemon"), QString("Daemon"), 0}};
    pass.rows = {row(1, 1, "daemon-ui", 1), row(2, 0.1, "daemon")};
    pass.residentBytes = {{1, 11 * MiB}, {2, 20 * MiB}};
    const auto joined = aggregate(pass);
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined[0].totalMemoryBytes, 31 * MiB);
}

// The application a screen watches is listed however small and idle, with every process of it;
// the minimums still keep every other small application off the list.
TEST(ProcessAggregation, TheWatchedApplicationCountsEveryProcessHoweverSmall) {
    ProcessPass pass;
    pass.activeProcessors = 4;
    pass.applications = {{10, QString("org.example.Launcher"), QString("Launcher"), 0},
                         {20, QString("org.example.Other"), QString("Other"), 0}};
    pass.rows = {row(10, 0.0, "launcher", 10), row(11, 0.0, "helper", 10), row(20, 0.0, "other", 20),
                 row(21, 0.0, "other-helper", 20)};
    pass.residentBytes = {{10, 2 * MiB}, {11, 1 * MiB}, {20, 2 * MiB}, {21, 1 * MiB}};
    EXPECT_TRUE(aggregate(pass).isEmpty()) << "the listing leaves small idle applications out";

    pass.wholeApplication = QString("org.example.Launcher");
    const auto apps = aggregate(pass);
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0].bundleId, "org.example.Launcher");
    EXPECT_EQ(apps[0].id, 10);
    EXPECT_EQ(apps[0].totalMemoryBytes, 3 * MiB);
    EXPECT_EQ(apps[0].childProcesses.size(), 2);
    EXPECT_EQ(apps[0].totalCpuPercent, 0.0);
}

// The watched application holds its own tree and nothing a name brings: a same-named process
// outside it (another copy started by hand) joins the listing's entry by name, never the watched one.
TEST(ProcessAggregation, TheWatchedApplicationHoldsItsOwnTreeOnly) {
    ProcessPass pass;
    pass.activeProcessors = 4;
    pass.applications = {{10, QString("tint2"), QString("Tint2"), 0}};
    pass.rows = {row(10, 0.0, "tint2", 10), row(30, 0.0, "tint2"), row(31, 0.0, "Tint2")};
    pass.residentBytes = {{10, 25 * MiB}, {30, 25 * MiB}, {31, 20 * MiB}};

    const auto listed = aggregate(pass);
    const auto* byName = find(listed, "Tint2");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->childProcesses.size(), 3) << "the listing gathers same-named processes";

    pass.wholeApplication = QString("tint2");
    const auto watched = ProcessEngine::applicationIn(aggregate(pass), "tint2");
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->id, 10);
    EXPECT_EQ(watched->name, "Tint2");
    EXPECT_EQ(watched->totalMemoryBytes, 25 * MiB);
    ASSERT_EQ(watched->childProcesses.size(), 1);
    EXPECT_EQ(watched->childProcesses[0].id, 10);
}

TEST(ProcessAggregation, SharesDivisorCapsAndGrouping) {
    ProcessPass pass;
    pass.activeProcessors = 0;  // a machine reporting no processors uses the raw percents
    pass.ownPid = 7;
    // Two applications without id or name share one "System Process" entry under the first id.
    pass.applications = {{5, std::nullopt, std::nullopt, 0}, {6, std::nullopt, std::nullopt, 0}, {7, QString("com.harborstead"), QString("Harborstead"), 0}};
    pass.rows = {row(5, 70, "a"), row(6, 60, "b"), row(7, 90, "harborstead"), row(8, 80, "Harborstead Worker"),
                 row(9, -3, "negative")};
    pass.residentBytes = {{9, 100 * MiB}};
    const auto apps = aggregate(pass);
    const auto* system = find(apps, "System Process");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->id, 5);
    EXPECT_DOUBLE_EQ(system->totalCpuPercent, 100.0);  // 70 + 60, capped
    const auto* own = find(apps, "Harborstead");
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isCurrentApp);
    // A program whose name merely begins with the application's is not one of its processes.
    EXPECT_DOUBLE_EQ(own->totalCpuPercent, 90.0);
    EXPECT_EQ(own->childProcesses.size(), 1);
    const auto* worker = find(apps, "Harborstead Worker");
    ASSERT_TRUE(worker);
    EXPECT_FALSE(worker->bundleId.has_value());
    EXPECT_FALSE(worker->isCurrentApp);
    const auto* negative = find(apps, "Negative");
    ASSERT_TRUE(negative);
    EXPECT_DOUBLE_EQ(negative->totalCpuPercent, 0.0);
    EXPECT_EQ(apps[0].name, "Negative");  // largest memory first

    const auto flat = ProcessEngine::topProcessesFrom(apps);
    ASSERT_EQ(flat.size(), apps.size());
    EXPECT_EQ(flat[0].pid(), apps[0].id);
    EXPECT_EQ(flat[0].memoryBytes, 100 * MiB);
    EXPECT_DOUBLE_EQ(flat[0].energyScore(), 0 * 1.5 + 100 * 0.02);
}

// A second copy of this program (an installed package beside a build, each named "Harborstead")
// is another application: this process's own entry is found by its id, whichever copy started
// first, holds only this process and its own helpers, and is the only one marked.
TEST(ProcessAggregation, ThisProgramIsMarkedByItsIdNotByItsName) {
    for (const qint32 ownPid : {qint32(300), qint32(100)}) {
        SCOPED_TRACE(ownPid);
        const qint32 otherPid = ownPid == 300 ? 100 : 300;
        ProcessPass pass;
        pass.activeProcessors = 1;
        pass.ownPid = ownPid;
        pass.applications = {{std::min(ownPid, otherPid), QString(ownPid < otherPid ? "com.harborstead" : "harborstead"),
                              QString("Harborstead"), 0},
                             {std::max(ownPid, otherPid), QString(ownPid > otherPid ? "com.harborstead" : "harborstead"),
                              QString("Harborstead"), 0}};
        // A helper of each copy, and a third copy started from a terminal (a process named like us).
        pass.rows = {row(100, 1.0, "harborstead", 100), row(101, 1.0, "harborstead-helper", 100),
                     row(300, 1.0, "harborstead", 300), row(301, 1.0, "harborstead-helper", 300),
                     row(500, 1.0, "harborstead")};
        pass.residentBytes = {{100, 80 * MiB}, {101, 20 * MiB}, {300, 70 * MiB}, {301, 20 * MiB}, {500, 60 * MiB}};
        const auto apps = aggregate(pass);
        const auto* own = groupHolding(apps, ownPid);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->isCurrentApp);
        EXPECT_EQ(own->id, ownPid);
        QList<qint32> held;
        for (const auto& child : own->childProcesses) held.append(child.id);
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, (QList<qint32>{ownPid, ownPid + 1})) << "this process and its helper alone";
        for (const qint32 pid : {otherPid, qint32(500)}) {
            const auto* other = groupHolding(apps, pid);
            ASSERT_NE(other, nullptr) << pid;
            EXPECT_NE(other, own) << pid;
            EXPECT_FALSE(other->isCurrentApp) << pid;
        }
        EXPECT_EQ(std::count_if(apps.begin(), apps.end(), [](const auto& app) { return app.isCurrentApp; }), 1);
    }

    // This program too small and idle to be listed: a large helper it started is still its own,
    // marked, and never joins the other copy's entry.
    ProcessPass small;
    small.activeProcessors = 1;
    small.ownPid = 300;
    small.applications = {{100, QString("harborstead"), QString("Harborstead"), 0},
                          {300, QString("com.harborstead"), QString("Harborstead"), 0}};
    small.rows = {row(100, 1.0, "harborstead", 100), row(300, 0.0, "harborstead", 300),
                  row(301, 1.0, "harborstead", 300)};
    small.residentBytes = {{100, 80 * MiB}, {300, 2 * MiB}, {301, 40 * MiB}};
    const auto apps = aggregate(small);
    const auto* other = groupHolding(apps, 100);
    const auto* helper = groupHolding(apps, 301);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(helper, nullptr);
    EXPECT_NE(other, helper);
    EXPECT_FALSE(other->isCurrentApp);
    EXPECT_EQ(other->childProcesses.size(), 1);
    EXPECT_TRUE(helper->isCurrentApp);
}

TEST(ProcessAggregation, MarksEveryGroupHoldingASessionProcess) {
    ProcessPass pass;
    pass.activeProcessors = 1;
    pass.ownPid = 999;
    pass.applications = {{100, QString("org.mozilla.firefox"), QString("Firefox"), 5100}};
    pass.rows = {row(100, 5.0, "firefox"), row(200, 30.0, "gnome-shell"), row(300, 20.0, "Xwayland"),
                 row(301, 20.0, "Xwayland"), row(400, 40.0, "code")};
    pass.residentBytes = {{100, 300 * MiB}, {200, 250 * MiB}, {300, 80 * MiB}, {301, 80 * MiB}, {400, 90 * MiB}};
    // Only the second display server is the session's; its group is protected all the same.
    pass.sessionPids = {200, 301};

    const auto apps = aggregate(pass);
    const auto holding = [&apps](qint32 pid) { return groupHolding(apps, pid); };
    const auto* shell = holding(200);
    const auto* display = holding(300);
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(holding(301), display) << "both display servers are one group";
    EXPECT_TRUE(shell->isSessionProcess);
    EXPECT_TRUE(display->isSessionProcess);
    ASSERT_NE(holding(100), nullptr);
    EXPECT_FALSE(holding(100)->isSessionProcess);
    ASSERT_NE(holding(400), nullptr);
    EXPECT_FALSE(holding(400)->isSessionProcess);
}

TEST(ProcessAggregation, AShellBelongsToItsTerminalOrStandsAloneNeverOneEntryForAllShells) {
    ProcessPass pass;
    pass.activeProcessors = 1;
    pass.ownPid = 999;
    // Two terminals the desktop recognises, each with a busy shell; two shells outside any listed
    // application (an unlisted terminal, a login on a console).
    pass.applications = {{10, QString("org.gnome.Terminal"), QString("Terminal"), 0},
                         {20, QString("org.kde.konsole"), QString("Konsole"), 0}};
    pass.rows = {row(10, 1.0, "gnome-terminal-server", 10), row(11, 60.0, "bash", 10),
                 row(20, 1.0, "konsole", 20),                row(21, 60.0, "zsh", 20),
                 row(30, 60.0, "bash"),                      row(31, 60.0, "bash"),
                 row(32, 60.0, "-bash")};
    pass.residentBytes = {{10, 40 * MiB}, {11, 5 * MiB}, {20, 40 * MiB}, {21, 5 * MiB},
                          {30, 5 * MiB},  {31, 5 * MiB}, {32, 5 * MiB}};
    const auto apps = aggregate(pass);
    const auto holding = [&apps](qint32 pid) { return groupHolding(apps, pid); };
    for (qint32 pid : {11, 21, 30, 31, 32}) ASSERT_NE(holding(pid), nullptr) << pid;
    EXPECT_EQ(holding(11)->id, 10) << "a shell belongs to the terminal it runs in";
    EXPECT_EQ(holding(21)->id, 20);
    // Each shell outside a listed application is an entry of its own, named as a shell.
    for (qint32 pid : {30, 31, 32}) {
        EXPECT_EQ(holding(pid)->id, pid);
        EXPECT_EQ(holding(pid)->childProcesses.size(), 1);
        EXPECT_FALSE(holding(pid)->bundleId);
    }
    EXPECT_EQ(holding(30)->name, "Bash");
    EXPECT_NE(holding(30), holding(31));
    // No entry spans two terminals.
    for (const auto& app : apps) {
        QSet<qint32> terminals;
        for (const auto& child : app.childProcesses) terminals.insert(child.id / 10);
        EXPECT_EQ(terminals.size(), 1) << app.name.toStdString();
    }
}

TEST(ProcessRecords, Texts) {
    AggregatedAppProcessInfo app;
    struct Power {
        double watts;
        const char* text;
    };
    for (const Power& p : {Power{0, "N/A"}, Power{-1, "N/A"}, Power{1, "1.0 W"}, Power{12.34, "12.3 W"},
                           Power{0.5, "500 mW"}, Power{0.0004, "0 mW"}}) {
        app.powerWatts = p.watts;
        EXPECT_EQ(app.formattedPower(), p.text) << p.watts;
    }
    app.totalCpuPercent = 12.36;
    EXPECT_EQ(app.formattedCPU(), "12.4%");
    app.totalMemoryBytes = 1500000;
    EXPECT_EQ(app.formattedMemory(), "1.5 MB");
}

// The engine over processes this test starts, whatever else runs on the machine: a second copy of
// this program (a launcher of the test home whose program is a copy of sleep that only this test
// runs, started apart from this process) is another application, offered and quit by its verified
// id; this process alone is marked as this program and is never signalled. The launcher's name is
// this run's own: other copies of the program running here (named "harborstead") would otherwise
// join it by name.
TEST(ProcessEngine, ListsThisMachineAndQuitsOnlyVerifiedProcesses) {
    const QString sleepProgram = QFileInfo("/bin/sleep").canonicalFilePath();
    ASSERT_FALSE(sleepProgram.isEmpty());
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString program = programs.filePath(QString("harborstead-%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QFile::copy(sleepProgram, program));
    const QString folder = testenv::home() + "/.local/share/applications";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile launcher(folder + "/org.example.SecondCopy.desktop");
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    const QString name = QStringLiteral("Harborstead Copy %1").arg(QCoreApplication::applicationPid());
    launcher.write(("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + program + "\n").toUtf8());
    launcher.close();
    qint64 started = 0;
    ASSERT_TRUE(QProcess::startDetached(program, {"60"}, QString(), &started));
    const qint32 otherPid = qint32(started);
    const qint32 ownPid = qint32(QCoreApplication::applicationPid());
    struct Ender {
        qint32 pid;
        ~Ender() { ::kill(pid, SIGKILL); }
    } ender{otherPid};

    ProcessEngine& engine = ProcessEngine::shared();
    std::optional<AggregatedAppProcessInfo> other;
    for (int attempt = 0; attempt < 50 && !other; ++attempt) {
        other = engine.fetchApplication("org.example.SecondCopy");
        if (!other) ::usleep(100'000);
    }
    ASSERT_TRUE(other) << "the second copy was never listed as an application of its own";
    EXPECT_EQ(other->id, otherPid);
    EXPECT_EQ(other->name, name);
    EXPECT_FALSE(other->isCurrentApp);
    EXPECT_GT(other->totalMemoryBytes, 0);
    // The entry holds the second copy, never this process; any other process of the machine that
    // bears the same name joins it by that name, so the count of what it holds is not the test's.
    const auto holds = [](const AggregatedAppProcessInfo& app, qint32 pid) {
        return std::any_of(app.childProcesses.cbegin(), app.childProcesses.cend(),
                           [pid](const ChildProcessInfo& c) { return c.id == pid; });
    };
    EXPECT_TRUE(holds(*other, otherPid));
    EXPECT_FALSE(holds(*other, ownPid));

    // This process is this program's entry, holding neither the second copy nor anything of it,
    // whatever else named like it runs here.
    const auto apps = engine.fetchAggregatedApps();
    const auto* own = groupHolding(apps, ownPid);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isCurrentApp);
    EXPECT_EQ(own->id, ownPid);
    for (const auto& child : own->childProcesses) EXPECT_NE(child.id, otherPid);
    // Every listed entry is well formed and only this one is marked.
    for (const auto& app : apps) {
        EXPECT_GE(app.totalCpuPercent, 0.0);
        EXPECT_LE(app.totalCpuPercent, 100.0);
        EXPECT_FALSE(app.childProcesses.isEmpty());
        const bool holdsThis = std::any_of(app.childProcesses.cbegin(), app.childProcesses.cend(),
                                           [&](const ChildProcessInfo& c) { return c.id == ownPid; });
        EXPECT_EQ(app.isCurrentApp, holdsThis) << app.name.toStdString();
    }

    using platform::processes::SignalOutcome;
    const auto quit = [&](qint32 pid, quint64 startTicks) {
        return engine.quitProcess(pid, true, startTicks, yesTo(platform::IrreversibleAct::signalProcess));
    };
    EXPECT_EQ(quit(1, 0), SignalOutcome::Refused);
    EXPECT_EQ(quit(ownPid, 0), SignalOutcome::Refused);
    EXPECT_EQ(quit(ownPid, own->startTicks), SignalOutcome::Refused);
    // Another process that took the listed id is not the one listed.
    EXPECT_EQ(quit(otherPid, other->startTicks + 1), SignalOutcome::Refused);
    EXPECT_EQ(::kill(otherPid, 0), 0) << "still running";
    // Without the user's yes to signalling a process, nothing is sent.
    EXPECT_EQ(engine.quitProcess(otherPid, true, other->startTicks, yesTo(platform::IrreversibleAct::emptyTrash)),
              SignalOutcome::Refused);
    EXPECT_EQ(quit(otherPid, other->startTicks), SignalOutcome::Sent);
    bool gone = false;
    for (int attempt = 0; attempt < 50 && !gone; ++attempt) {
        gone = !engine.fetchApplication("org.example.SecondCopy");
        if (!gone) ::usleep(100'000);
    }
    EXPECT_TRUE(gone) << "the second copy still runs";
}

TEST(ProcessAggregation, AnEntryHoldingAnotherUsersProcessIsMarkedUnlessTheViewerIsRoot) {
    ProcessPass pass;
    pass.activeProcessors = 1;
    pass.ownPid = 999;
    // Two compilers of the user, one of root's (an entry of its own); a shell of the user's alone.
    pass.rows = {row(10, 30.0, "cc1plus"), row(11, 30.0, "cc1plus"), row(12, 30.0, "cc1plus"), row(20, 40.0, "bash")};
    pass.rows[0].uid = pass.rows[1].uid = pass.rows[3].uid = 1000;
    pass.rows[2].uid = 0;
    pass.residentBytes = {{10, 50 * MiB}, {11, 50 * MiB}, {12, 50 * MiB}, {20, 50 * MiB}};
    for (const qint64 viewer : {qint64(1000), qint64(0), qint64(1001)}) {
        pass.viewerUid = viewer;
        const auto apps = aggregate(pass);
        ASSERT_NE(groupHolding(apps, 12), nullptr);
        ASSERT_NE(groupHolding(apps, 20), nullptr);
        EXPECT_EQ(groupHolding(apps, 12)->belongsToAnotherUser, viewer != 0) << viewer;
        EXPECT_EQ(groupHolding(apps, 20)->belongsToAnotherUser, viewer == 1001) << viewer;
    }
}

// Quitting an entry signals every process it counts, so an entry counts only what one user started,
// and processes placed by name only what they started in one session: a user's big Python session
// is never one entry with another terminal's Python tools, nor with root's.
TEST(ProcessAggregation, AnEntryHoldsOneUsersProcessesAndANameGroupOneSession) {
    ProcessPass pass;
    pass.activeProcessors = 1;
    pass.ownPid = 999;
    pass.viewerUid = 1000;
    pass.applications = {{100, QString("org.gnome.Builder"), QString("Builder"), 1100}};
    struct Process {
        qint32 pid;
        const char* command;
        qint64 uid;
        qint32 session;
        qint64 mib;
        std::optional<qint32> application;
    };
    const Process processes[] = {
        {30, "python3", 1000, 500, 1590, {}},  // the user's session in one terminal
        {31, "python3", 1000, 500, 40, {}},    // a tool started from that terminal
        {32, "python3", 1000, 700, 50, {}},    // another terminal's tool
        {33, "python3", 0, 500, 50, {}},       // root's, in the same terminal (sudo)
        {100, "gnome-builder", 1000, 900, 400, 100},  // the application itself
        {101, "gnome-builder-clang", 1000, 901, 60, 100},  // left its session: still the application's
        {102, "pkexec-helper", 0, 900, 60, 100},           // changed its user: not the application's
    };
    for (const Process& p : processes) {
        ListingRow r = row(p.pid, 0.0, p.command, p.application);
        r.uid = p.uid;
        r.sessionId = p.session;
        pass.rows.append(r);
        pass.residentBytes.insert(p.pid, p.mib * MiB);
    }
    const auto apps = aggregate(pass);
    const auto idsOf = [&](qint32 pid) {
        QList<qint32> ids;
        if (const auto* entry = groupHolding(apps, pid))
            for (const ChildProcessInfo& c : entry->childProcesses) ids.append(c.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(idsOf(30), (QList<qint32>{30, 31}));
    EXPECT_EQ(idsOf(32), (QList<qint32>{32}));
    EXPECT_EQ(idsOf(33), (QList<qint32>{33}));
    EXPECT_EQ(idsOf(100), (QList<qint32>{100, 101}));
    EXPECT_EQ(idsOf(102), (QList<qint32>{102}));
    EXPECT_FALSE(groupHolding(apps, 30)->belongsToAnotherUser);
    EXPECT_FALSE(groupHolding(apps, 100)->belongsToAnotherUser) << "the application is the user's to quit";
    EXPECT_TRUE(groupHolding(apps, 33)->belongsToAnotherUser);
    EXPECT_TRUE(groupHolding(apps, 102)->belongsToAnotherUser);
    // Each counted process carries the start time a quit checks before it signals it.
    for (const ChildProcessInfo& c : groupHolding(apps, 30)->childProcesses) EXPECT_EQ(c.startTicks, 1000u + quint64(c.id));
    EXPECT_EQ(groupHolding(apps, 100)->childProcesses.size(), 2);
    EXPECT_EQ(groupHolding(apps, 100)->processesToSignal(),
              (QList<std::pair<qint32, quint64>>{{100, 1100}, {101, 1101}}))
        << "the application's own process first, at its listed start time";
}

// A real process of another user: a busy shell forked from this test and dropped to "nobody".
TEST(ProcessEngine, AnotherUsersProcessIsNotTheViewersToQuitUnlessTheViewerIsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a process of another user needs root";
    // Forked twice, so the shell is no descendant of this test (whose entry holds its descendants).
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t middle = ::fork();
    ASSERT_GE(middle, 0);
    if (middle == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(3);
        const pid_t shell = ::fork();
        if (shell == 0) {
            ::execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
            ::_exit(4);
        }
        const bool told = ::write(ends[1], &shell, sizeof shell) == ssize_t(sizeof shell);
        ::_exit(told ? 0 : 5);
    }
    ::close(ends[1]);
    pid_t pid = -1;
    const bool read = ::read(ends[0], &pid, sizeof pid) == ssize_t(sizeof pid);
    ::close(ends[0]);
    ::waitpid(middle, nullptr, 0);
    ASSERT_TRUE(read && pid > 0);
    const auto entryFor = [pid](qint64 viewer) -> std::optional<AggregatedAppProcessInfo> {
        const auto apps = ProcessEngine::shared().fetchAggregatedAppsFor(viewer);
        const auto* entry = groupHolding(apps, qint32(pid));
        return entry ? std::optional(*entry) : std::nullopt;
    };
    // Listed once its share of the processor has been measured between two passes.
    std::optional<AggregatedAppProcessInfo> seen;
    for (int attempt = 0; attempt < 50 && !seen; ++attempt) {
        ::usleep(100'000);
        seen = entryFor(1000);
    }
    if (seen) {
        EXPECT_TRUE(seen->belongsToAnotherUser) << "a user's view of nobody's shell";
        const auto asNobody = entryFor(65534);
        const auto asRoot = entryFor(0);
        ASSERT_TRUE(asNobody && asRoot);
        QStringList held;
        for (const auto& child : asNobody->childProcesses) held << QString::number(child.id) + " " + child.name;
        EXPECT_FALSE(asNobody->belongsToAnotherUser) << "nobody's own shell: " << held.join(", ").toStdString();
        EXPECT_FALSE(asRoot->belongsToAnotherUser) << "root may signal every process";
    }
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(seen) << "the busy shell was never listed";
}

}  // namespace
