// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <functional>
#include <optional>

#include "platform/processes/DesktopEntries.h"
#include "platform/processes/RunningApplications.h"
#include "support/TestEnvironment.h"

namespace {

namespace pp = platform::processes;

TEST(DesktopEntries, ReadsTheDesktopEntryGroup) {
    const QByteArray text =
        "# comment\n"
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Text Editor\n"
        "Name[de]=Texteditor\n"
        "Icon=org.gnome.TextEditor\n"
        "Exec=env GTK_THEME=Adwaita:dark \"/opt/My Editor/editor\" --new-window %U\n"
        "[Desktop Action new]\n"
        "Name=New Window\n"
        "Exec=other\n";
    const auto entry = pp::parseDesktopEntry(text, "org.gnome.TextEditor");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Text Editor");
    EXPECT_EQ(entry->icon, "org.gnome.TextEditor");
    EXPECT_EQ(entry->program, "/opt/My Editor/editor");
    EXPECT_TRUE(entry->isApplication);
    EXPECT_FALSE(entry->terminal);

    const auto terminal = pp::parseDesktopEntry("[Desktop Entry]\nType=Application\nExec=vim %F\nTerminal=true\n", "vim");
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->program, "vim");
    EXPECT_TRUE(terminal->terminal);
    EXPECT_TRUE(terminal->autostartEnabled);
    const auto switchedOff =
        pp::parseDesktopEntry("[Desktop Entry]\nName=Tray\nX-GNOME-Autostart-enabled=false\nHidden=true\n", "tray");
    ASSERT_TRUE(switchedOff);
    EXPECT_FALSE(switchedOff->autostartEnabled);
    EXPECT_TRUE(switchedOff->hidden);
    EXPECT_FALSE(pp::parseDesktopEntry("Name=x\n", "x"));
    const auto link = pp::parseDesktopEntry("[Desktop Entry]\nType=Link\nURL=https://x\n", "x");
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->isApplication);
}

// A launcher that starts its program through another (for rights, an environment, a shell or an
// interpreter) is the program it starts, as Debian's and the desktops' launchers write them.
TEST(DesktopEntries, TheProgramIsTheOneTheWrappersStart) {
    const struct {
        const char* exec;
        const char* program;
    } cases[] = {
        {"pkexec bleachbit", "bleachbit"},
        {"pkexec --disable-internal-agent --user root /usr/sbin/gparted %f", "/usr/sbin/gparted"},
        {"env LANG=C GDK_BACKEND=x11 tint2conf", "tint2conf"},
        {"env A=1 \"/opt/My Editor/editor\" --new", "/opt/My Editor/editor"},
        {"env -u WAYLAND_DISPLAY -C /tmp nice -n 10 tool --x", "tool"},
        {"sh -c \"backup --gui\"", "backup"},
        {"/bin/bash -l -c \"env FOO=1 /opt/app/run %U\"", "/opt/app/run"},
        {"sudo -u admin synaptic", "synaptic"},
        {"gksu \"synaptic --hide-main-window\"", "synaptic"},
        {"kdesu -c \"partitionmanager --dev\"", "partitionmanager"},
        {"python3 /usr/share/py-tool/main.py --x", "/usr/share/py-tool/main.py"},
        {"python3.11 -u /opt/t/t.py", "/opt/t/t.py"},  // switches before the script ("#!/usr/bin/python3 -Es")
        {"/usr/bin/python3 -Es /usr/bin/tool", "/usr/bin/tool"},
        {"python3 -W ignore /opt/t/t.py", "/opt/t/t.py"},
        {"python3 -c 'import x'", ""},  // code, not a script
        {"perl -w /opt/t/t.pl", ""},  // another interpreter's option: what runs cannot be told
        {"python3 -m tool", ""},
        {"sh -c", ""},
        {"python3.11", "python3.11"},  // the prompt itself
        {"/usr/bin/python3", "/usr/bin/python3"},
        {"bash -c 'exec htop'", "htop"},  // the shell's own exec: the program that replaces it
        {"sh -c 'exec -a name /opt/x/y --flag'", "/opt/x/y"},
        {"flatpak run org.example.App", "flatpak"},  // a sandbox, judged by its id
        {"vim %F", "vim"},
    };
    for (const auto& c : cases) {
        const auto entry = pp::parseDesktopEntry(QByteArray("[Desktop Entry]\nType=Application\nExec=") + c.exec + "\n", "x");
        ASSERT_TRUE(entry) << c.exec;
        EXPECT_EQ(entry->program, c.program) << c.exec;
    }
}

TEST(DesktopEntries, FirstFolderWinsAndProgramsResolveThroughPath) {
    testenv::ScratchDir dir;
    dir.writeFile("high/applications/editor.desktop");
    QFile high(dir / "high/applications/editor.desktop");
    high.open(QIODevice::WriteOnly);
    high.write("[Desktop Entry]\nType=Application\nName=Mine\nExec=editor\n");
    high.close();
    QFile low(dir.writeFile("low/applications/editor.desktop"));
    low.open(QIODevice::WriteOnly);
    low.write("[Desktop Entry]\nType=Application\nName=System\nExec=editor\n");
    low.close();
    QFile nested(dir.writeFile("low/applications/kde/viewer.desktop"));
    nested.open(QIODevice::WriteOnly);
    nested.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=/usr/bin/viewer\n");
    nested.close();

    const auto entries = pp::readDesktopEntries({dir / "high/applications", dir / "low/applications"});
    ASSERT_EQ(entries.size(), 2);
    const auto editor = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e.id == "editor"; });
    ASSERT_NE(editor, entries.end());
    EXPECT_EQ(editor->name, "Mine");
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](auto& e) { return e.id == "kde-viewer"; }));

    const QString program = dir.writeFile("bin/editor", 4);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(pp::resolveProgram("editor", {dir / "nothing", dir / "bin"}), program);
    EXPECT_EQ(pp::resolveProgram("/usr/bin/../bin/x", {}), "/usr/bin/x");
    EXPECT_TRUE(pp::resolveProgram("missing", {dir / "bin"}).isEmpty());
    EXPECT_TRUE(pp::resolveProgram("relative/editor", {dir.path()}).isEmpty());
}

pp::ProcessInfo process(qint32 pid, qint32 parent, const QString& exe, qint64 uid = 1000, quint64 start = 100) {
    pp::ProcessInfo p;
    p.pid = pid;
    p.parentPid = parent;
    p.executablePath = exe;
    p.command = exe.section('/', -1);
    p.uid = uid;
    p.startTicks = start + quint64(pid);
    return p;
}

pp::DesktopEntry entry(const QString& id, const QString& name, const QString& program, bool terminal = false) {
    pp::DesktopEntry e;
    e.id = id;
    e.name = name;
    e.program = program;
    e.icon = id;
    e.terminal = terminal;
    e.isApplication = true;
    return e;
}

TEST(RunningApplications, RecognisesApplicationsByTheirResolvedProgram) {
    testenv::ScratchDir dir;
    const QString real = dir.writeFile("opt/firefox/firefox", 4);
    QFile::setPermissions(real, QFile::ReadOwner | QFile::ExeOwner);
    dir.makeDir("bin");
    QFile::link(real, dir / "bin/firefox");  // the entry's Exec goes through a link in PATH
    const QString editor = dir.writeFile("opt/editor", 4);
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::ExeOwner);
    const QString shell = dir.writeFile("bin/sh", 4);
    QFile::setPermissions(shell, QFile::ReadOwner | QFile::ExeOwner);
    const QString vim = dir.writeFile("bin/vim", 4);
    QFile::setPermissions(vim, QFile::ReadOwner | QFile::ExeOwner);

    const QList<pp::DesktopEntry> entries = {
        entry("org.mozilla.firefox", "Firefox", "firefox"),
        entry("editor", "Editor", editor),
        entry("vim", "Vim", "vim", /*terminal=*/true),
        entry("script-app", "Script", "sh"),  // a generic launcher names no process
    };
    const QList<pp::ProcessInfo> processes = {
        process(10, 1, "/usr/lib/systemd/systemd"),
        process(20, 10, real),
        process(21, 20, real),           // the browser's own content process
        process(22, 21, "/usr/bin/cat"), // below the content process
        process(30, 10, editor, 0),      // another user's editor
        process(40, 10, vim),
        process(41, 10, shell),
        process(50, 10, "/usr/bin/harborstead"),
        process(60, 50, "/usr/bin/sleep"),
    };
    const auto apps = pp::findRunningApplications(processes, entries, 1000, 50, {dir / "bin"});
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(apps[0].pid, 20);
    EXPECT_EQ(apps[0].bundleIdentifier, "org.mozilla.firefox");
    EXPECT_EQ(apps[0].localizedName, "Firefox");
    EXPECT_EQ(apps[0].startTicks, 120u);
    // A terminal's launcher: its program runs whatever window draws it.
    EXPECT_EQ(apps[1].pid, 40);
    EXPECT_EQ(apps[1].bundleIdentifier, "vim");
    EXPECT_EQ(apps[2].pid, 50);  // this program always counts
    EXPECT_EQ(apps[2].bundleIdentifier, "com.harborstead");
    EXPECT_EQ(apps[2].localizedName, "Harborstead");

    const auto owners = pp::applicationOwners(processes, apps);
    EXPECT_EQ(owners.value(21), 20);
    EXPECT_EQ(owners.value(22), 20);
    EXPECT_EQ(owners.value(60), 50);
    EXPECT_FALSE(owners.contains(20));
    EXPECT_FALSE(owners.contains(30));
    EXPECT_FALSE(owners.contains(10));
}

TEST(RunningApplications, SurvivesParentLoops) {
    // A malformed table whose parents form a loop must not hang the walk.
    const QList<pp::ProcessInfo> processes = {process(5, 6, "/a"), process(6, 5, "/b")};
    pp::RunningApplication app;
    app.pid = 9;
    EXPECT_TRUE(pp::applicationOwners(processes, {app}).isEmpty());
}

TEST(RunningApplications, FlatpaksAndLauncherScriptsAreRecognisedByTheirSandboxOrUnit) {
    // A fixture process folder: a Flatpak's sandboxed process (its root holds .flatpak-info), the
    // bubblewrap process above it (in the app's scope), a launcher script the desktop started in
    // an application scope, and a terminal's shell.
    testenv::ScratchDir proc;
    auto put = [&](const QString& relative, const QByteArray& text) {
        QFile f(proc.writeFile(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const QByteArray mapsScope =
        "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.gnome.Maps-4711.scope\n";
    put("300/cgroup", mapsScope);
    put("301/cgroup", mapsScope);
    put("301/root/.flatpak-info", "[Application]\nname=org.gnome.Maps\n[Instance]\narch=x86_64\n");
    put("400/cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-tool-881.scope\n");
    put("401/cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-tool-881.scope\n");
    put("500/cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/vte-spawn-1.scope\n");
    // A sandbox started where no user manager puts it in a unit: only its .flatpak-info names it.
    put("700/cgroup", "0::/user.slice/user-1000.slice/session-2.scope\n");
    put("700/root/.flatpak-info", "[Application]\nname=org.gnome.Weather\n");
    EXPECT_EQ(pp::desktopIdOfProcess(301, proc.path()), "org.gnome.Maps");
    EXPECT_EQ(pp::desktopIdOfProcess(300, proc.path()), "org.gnome.Maps");
    EXPECT_EQ(pp::desktopIdOfProcess(400, proc.path()), "tool");
    EXPECT_FALSE(pp::desktopIdOfProcess(500, proc.path()));
    EXPECT_EQ(pp::desktopIdOfProcess(700, proc.path()), "org.gnome.Weather");
    EXPECT_FALSE(pp::desktopIdOfProcess(999, proc.path()));

    const QList<pp::DesktopEntry> entries = {
        entry("org.gnome.Maps", "Maps", "/usr/bin/flatpak"),  // Exec is flatpak: names no process
        entry("tool", "Tool", "/home/u/bin/tool.sh"),
    };
    const QList<pp::ProcessInfo> processes = {
        process(10, 1, "/usr/lib/systemd/systemd"),
        process(300, 10, "/usr/bin/bwrap"),
        process(301, 300, "/app/bin/gnome-maps"),
        process(400, 10, "/usr/bin/bash"),   // the launcher script
        process(401, 400, "/opt/tool/bin/tool"),
        process(500, 10, "/usr/bin/bash"),
        process(600, 10, "/usr/bin/harborstead"),
    };
    const auto idOf = [&](const pp::ProcessInfo& p) { return pp::desktopIdOfProcess(p.pid, proc.path()); };
    const auto apps = pp::findRunningApplications(processes, entries, 1000, 600, {}, idOf);
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(apps[0].pid, 300);
    EXPECT_EQ(apps[0].bundleIdentifier, "org.gnome.Maps");
    EXPECT_EQ(apps[0].localizedName, "Maps");
    EXPECT_EQ(apps[1].pid, 400);
    EXPECT_EQ(apps[1].bundleIdentifier, "tool");
    EXPECT_EQ(apps[2].pid, 600);
    const auto owners = pp::applicationOwners(processes, apps);
    EXPECT_EQ(owners.value(301), 300);
    EXPECT_EQ(owners.value(401), 400);
    EXPECT_FALSE(owners.contains(500));

    // Without the sandbox and unit reading nothing of them is recognised (as before).
    EXPECT_EQ(pp::findRunningApplications(processes, entries, 1000, 600, {}).size(), 1);
}

}  // namespace

namespace {

void writeEntry(const QString& path, const QString& icon) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Fixture\nExec=fixture-program\nIcon=" + icon.toUtf8() + "\n");
}

QStringList idsOf(const QList<pp::DesktopEntry>& entries) {
    QStringList ids;
    for (const pp::DesktopEntry& entry : entries) ids << entry.id;
    return ids;
}

}  // namespace

TEST(InstalledDesktopEntries, AreReadAgainOnlyWhenAnApplicationsFolderChanged) {
    testenv::ScratchDir fx;
    testenv::VariableOverride dataHome("XDG_DATA_HOME", (fx / "home").toUtf8());
    testenv::VariableOverride dataDirs("XDG_DATA_DIRS", (fx / "system").toUtf8());
    writeEntry(fx / "system/applications/editor.desktop", "editor-icon");
    writeEntry(fx / "system/applications/kde/viewer.desktop", "viewer-icon");

    const QList<pp::DesktopEntry> first = pp::installedDesktopEntries();
    EXPECT_EQ(idsOf(first), QStringList({"editor", "kde-viewer"}));
    EXPECT_EQ(pp::desktopIconKey("kde-viewer"), "viewer-icon");
    // Nothing changed: the same list, not a second read of the files.
    EXPECT_EQ(pp::installedDesktopEntries().constData(), first.constData());

    const struct {
        const char* what;
        std::function<void()> change;
        QString id;  // the entry the change adds (or, with `gone`, removes)
        bool gone;
    } cases[] = {
        {"an entry added", [&] { writeEntry(fx / "system/applications/added.desktop", "added-icon"); }, "added", false},
        {"an entry in a sub-folder", [&] { writeEntry(fx / "system/applications/kde/sub.desktop", "sub-icon"); },
         "kde-sub", false},
        {"a missing folder created", [&] { writeEntry(fx / "home/applications/mine.desktop", "mine-icon"); }, "mine",
         false},
        {"an entry removed", [&] { QFile::remove(fx / "system/applications/editor.desktop"); }, "editor", true},
    };
    for (const auto& c : cases) {
        const QList<pp::DesktopEntry> before = pp::installedDesktopEntries();
        c.change();
        const QList<pp::DesktopEntry> after = pp::installedDesktopEntries();
        EXPECT_NE(after.constData(), before.constData()) << c.what;
        EXPECT_EQ(idsOf(after).contains(c.id), !c.gone) << c.what;
        EXPECT_EQ(pp::desktopIconKey(c.id).isEmpty(), c.gone) << c.what;
        EXPECT_EQ(pp::installedDesktopEntries().constData(), after.constData()) << c.what;
    }

    // Other data folders are other entries, whatever the times say.
    testenv::ScratchDir other;
    writeEntry(other / "applications/elsewhere.desktop", "elsewhere-icon");
    testenv::VariableOverride otherDirs("XDG_DATA_DIRS", other.path().toUtf8());
    EXPECT_TRUE(idsOf(pp::installedDesktopEntries()).contains("elsewhere"));
    EXPECT_TRUE(pp::desktopIconKey("added").isEmpty());
}

namespace {

// A program of the test's own under the name `name` in `folder`: a copy of `original`, executable.
QString programNamed(const QString& folder, const QString& name, const QString& original) {
    QDir().mkpath(folder);
    const QString path = folder + '/' + name;
    if (!QFile::copy(original, path)) return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    return path;
}

std::optional<QString> runningAs(const QList<pp::RunningApplication>& running, qint64 pid) {
    for (const pp::RunningApplication& app : running)
        if (app.pid == pid) return app.bundleIdentifier;
    return std::nullopt;
}

}  // namespace

// Programs started as their launchers start them, by processes the test starts itself: while an
// interpreter runs the script of `Exec=python3 <script>` it is that launcher's application, and
// the program a shell's exec replaced itself with (`Exec=bash -c 'exec htop'`) is htop's, and a
// program its launcher runs in a terminal (`Terminal=true`) is that launcher's.
TEST(RunningApplications, ProgramsStartedThroughAnInterpreterAShellsExecOrATerminalAreTheirLaunchers) {
    testenv::ScratchDir fx;
    // The interpreter is a shell under the name python3 (it reads the script as commands and waits
    // on its input); htop is a copy of sleep.
    const QString python = programNamed(fx / "bin", "python3", "/bin/sh");
    const QString htop = programNamed(fx / "bin", "htop", "/bin/sleep");
    ASSERT_FALSE(python.isEmpty() || htop.isEmpty());
    // Each script waits on its input, which stays open while the test runs.
    const auto waitingScript = [&](const QString& relative) {
        const QString at = fx.writeFile(relative);
        QFile file(at);
        return file.open(QIODevice::WriteOnly) && file.write("read line\n") > 0 ? at : QString();
    };
    const QString script = waitingScript("opt/tool/tool.py");
    const QString other = waitingScript("opt/other/other.py");
    ASSERT_FALSE(script.isEmpty() || other.isEmpty());
    const auto entry = [&](const QString& id, const QByteArray& keys) {
        QFile file(fx.writeFile("system/applications/" + id + ".desktop"));
        return file.open(QIODevice::WriteOnly) && file.write("[Desktop Entry]\nType=Application\n" + keys) > 0;
    };
    ASSERT_TRUE(entry("tool", "Name=Tool\nExec=python3 " + script.toUtf8() + "\n"));
    ASSERT_TRUE(entry("htop", "Name=Htop\nExec=bash -c 'exec htop 300'\n"));
    // A program its launcher runs in a terminal, started here as a terminal's shell would start it.
    const QString top = programNamed(fx / "bin", "top", "/bin/sleep");
    ASSERT_FALSE(top.isEmpty());
    ASSERT_TRUE(entry("top", "Name=Top\nExec=top\nTerminal=true\n"));
    testenv::VariableOverride dataHome("XDG_DATA_HOME", (fx / "home").toUtf8());
    testenv::VariableOverride dataDirs("XDG_DATA_DIRS", (fx / "system").toUtf8());
    testenv::VariableOverride path("PATH", (fx / "bin").toUtf8() + ':' + qgetenv("PATH"));

    QProcess interpreter;
    interpreter.start(python, {script});
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), "exec " + htop + " 300"});
    ASSERT_TRUE(interpreter.waitForStarted(5000));
    ASSERT_TRUE(shell.waitForStarted(5000));
    const QString shellExe = "/proc/" + QString::number(shell.processId()) + "/exe";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(shellExe).symLinkTarget() == QFileInfo(htop).canonicalFilePath(); }, 5000));

    const QList<pp::RunningApplication> running = pp::runningApplications(pp::readAllProcesses());
    EXPECT_EQ(runningAs(running, interpreter.processId()), QString("tool"));
    const auto waitForExec = [&](const QProcess& process, const QString& program) {
        const QString exe = "/proc/" + QString::number(process.processId()) + "/exe";
        return QTest::qWaitFor([&] { return QFileInfo(exe).symLinkTarget() == QFileInfo(program).canonicalFilePath(); }, 5000);
    };
    QProcess inTerminal;
    inTerminal.start(top, {QStringLiteral("300")});
    ASSERT_TRUE(inTerminal.waitForStarted(5000));
    ASSERT_TRUE(waitForExec(inTerminal, top));
    const QList<pp::RunningApplication> withTop = pp::runningApplications(pp::readAllProcesses());
    EXPECT_EQ(runningAs(withTop, inTerminal.processId()), QString("top"));
    inTerminal.kill();
    inTerminal.waitForFinished(5000);
    EXPECT_EQ(runningAs(running, shell.processId()), QString("htop"));
    // A process is known by what it runs: the same interpreter running another script is no one's.
    QProcess stranger;
    stranger.start(python, {other});
    ASSERT_TRUE(stranger.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pp::commandLine(qint32(stranger.processId())).size() == 2; }, 5000));
    EXPECT_EQ(runningAs(pp::runningApplications(pp::readAllProcesses()), stranger.processId()), std::nullopt);

    for (QProcess* process : {&interpreter, &shell, &stranger}) {
        process->kill();
        process->waitForFinished(5000);
    }
}
