// The startup scan and switches on fixture folders with a recorded command runner: launchd
// property lists, applications' own login items, XDG autostart entries and systemd user units.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "RecordedRunner.h"
#include "support/TestEnvironment.h"
#include "tools/system/StartupManagerService.h"

using systemtest::RecordedRunner;
using T = StartupItem::StartupType;
using O = StartupItem::Origin;

namespace {

QByteArray plistWithProgram(const QString& program) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Label</key><string>x</string><key>Program</key><string>" +
           program.toUtf8() + "</string></dict></plist>\n";
}

QByteArray desktopEntry(const QString& name, const QString& extra = {}) {
    return "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=/usr/bin/" + name.toLower().toUtf8() +
           "\n" + extra.toUtf8();
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Fixture {
    testenv::ScratchDir dir;
    RecordedRunner runner;

    void write(const QString& relative, const QByteArray& contents) {
        const QString path = dir.writeFile(relative, 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents);
    }

    StartupManagerService::Environment environment() {
        StartupManagerService::Environment env;
        env.home = dir / "home";
        env.launchdFolders = {{dir / "home/Library/LaunchAgents", T::userAgent},
                              {dir / "Library/LaunchAgents", T::systemAgent},
                              {dir / "Library/LaunchDaemons", T::daemon}};
        env.applicationFolders = {dir / "Applications", dir / "home/Applications"};
        env.userAutostartFolder = dir / "home/.config/autostart";
        env.systemAutostartFolders = {dir / "etc/xdg/autostart"};
        env.userUnitFolder = dir / "home/.config/systemd/user";
        env.systemUnitFolders = {dir / "usr/lib/systemd/user"};
        env.run = runner.runner();
        env.programExists = runner.exists();
        return env;
    }

    QList<StartupItem> scan() { return StartupManagerService(environment()).scanStartupItems(); }
    const StartupItem* find(const QList<StartupItem>& items, const QString& name) {
        for (const StartupItem& item : items)
            if (item.name == name) return &item;
        return nullptr;
    }
};

}  // namespace

TEST(StartupScan, LaunchdFoldersAndApplicationLoginItems) {
    Fixture fx;
    fx.write("home/Library/LaunchAgents/com.vendor.agent.plist", "<plist><dict/></plist>");
    fx.write("home/Library/LaunchAgents/com.foo.sync.plist",
             plistWithProgram("/Applications/Foo.app/Contents/MacOS/Foo Sync"));
    fx.write("home/Library/LaunchAgents/x.bak", "not a plist");
    fx.write("home/Library/LaunchAgents/notes.txt", "");
    fx.write("Library/LaunchAgents/com.vendor.agent.plist", "");  // same label: the user's wins
    fx.write("Library/LaunchDaemons/com.apple.something.plist", "");
    fx.write("Applications/Helper.app/Contents/Library/LoginItems/HelperLogin.app/x", "");
    fx.write("Applications/Helper.app/Contents/Info.plist",
             "<plist><dict><key>CFBundleIdentifier</key><string>com.helper</string></dict></plist>");
    fx.write("home/Applications/Helper.app/Contents/Library/LoginItems/Other.app/x", "");  // same name: skipped
    fx.dir.makeDir("Applications/Empty.app/Contents/Library/LoginItems");

    const QList<StartupItem> items = fx.scan();
    QStringList names;
    for (const auto& item : items) names << item.name;
    EXPECT_EQ(names, (QStringList{"Apple Something", "Foo Sync", "Helper", "Vendor Agent", "X"}));

    const StartupItem* vendor = fx.find(items, "Vendor Agent");
    ASSERT_TRUE(vendor);
    EXPECT_EQ(vendor->type, T::userAgent);
    EXPECT_EQ(vendor->bundleID, "com.vendor.agent");
    EXPECT_TRUE(vendor->isEnabled);
    EXPECT_TRUE(vendor->isSafeToDisable);
    EXPECT_EQ(vendor->appPath, std::nullopt);
    EXPECT_EQ(fx.find(items, "Foo Sync")->appPath, "/Applications/Foo.app/Contents/MacOS/Foo Sync");
    EXPECT_FALSE(fx.find(items, "Apple Something")->isSafeToDisable);
    EXPECT_EQ(fx.find(items, "Apple Something")->type, T::daemon);
    EXPECT_FALSE(fx.find(items, "X")->isEnabled);  // switched off sorts last
    const StartupItem* helper = fx.find(items, "Helper");
    EXPECT_EQ(helper->path, fx.dir / "Applications/Helper.app");
    EXPECT_EQ(helper->bundleID, "com.helper");
    EXPECT_EQ(helper->origin, O::appBundle);
}

TEST(StartupScan, AutostartEntriesAndSystemdUnits) {
    Fixture fx;
    fx.write("home/.config/autostart/mine.desktop", desktopEntry("Mine"));
    fx.write("home/.config/autostart/paused.desktop.disabled", desktopEntry("Paused"));
    fx.write("home/.config/autostart/hidden.desktop", desktopEntry("Hidden One", "Hidden=true\n"));
    fx.write("home/.config/autostart/gnomeoff.desktop", desktopEntry("Gnome Off", "X-GNOME-Autostart-enabled=false\n"));
    fx.write("home/.config/autostart/readme.txt", "");
    fx.write("etc/xdg/autostart/mine.desktop", desktopEntry("System Mine"));  // overridden by the user's
    fx.write("etc/xdg/autostart/tray.desktop", desktopEntry("Tray", "Icon=tray-icon\n"));
    fx.write("home/.config/systemd/user/sync.service", "[Unit]\nDescription=File sync\n[Install]\nWantedBy=default.target\n");
    fx.write("home/.config/systemd/user/off.service", "[Unit]\nDescription=Off unit\n");
    fx.write("home/.config/systemd/user/helper.service", "[Unit]\nDescription=Static helper\n");
    fx.write("usr/lib/systemd/user/agent.socket", "[Unit]\nDescription=Agent socket\n");
    fx.write("usr/lib/systemd/user/quiet.service", "[Unit]\nDescription=Quiet\n");
    fx.runner.install("/usr/bin/systemctl");
    fx.runner.answer("/usr/bin/systemctl", RecordedRunner::ran("sync.service enabled enabled\n"
                                                               "off.service disabled enabled\n"
                                                               "helper.service static -\n"
                                                               "agent.socket enabled enabled\n"
                                                               "quiet.service disabled enabled\n"),
                     "list-unit-files");

    const QList<StartupItem> items = fx.scan();
    QStringList summary;
    for (const auto& i : items)
        summary << QString("%1|%2|%3").arg(i.name, StartupTypes::rawValue(i.type), i.isEnabled ? "on" : "off");
    EXPECT_EQ(summary, (QStringList{"Agent socket|System Launch Agent|on", "File sync|User Launch Agent|on",
                                    "Mine|Login Item|on", "Tray|Login Item|on", "Gnome Off|Login Item|off",
                                    "Hidden One|Login Item|off", "Off unit|User Launch Agent|off",
                                    "Paused|Login Item|off"}));
    const StartupItem* tray = fx.find(items, "Tray");
    EXPECT_EQ(tray->iconName, "tray-icon");
    EXPECT_EQ(tray->bundleID, "tray");
    EXPECT_EQ(tray->origin, O::xdgAutostart);
    EXPECT_EQ(fx.find(items, "Agent socket")->bundleID, "agent.socket");
    EXPECT_EQ(fx.find(items, "Agent socket")->path, fx.dir / "usr/lib/systemd/user/agent.socket");
    QSet<QString> ids;
    for (const auto& i : items) ids.insert(i.id);
    EXPECT_EQ(ids.size(), items.size());
}

TEST(StartupScan, UserUnitsWithoutSystemctlFollowTheirWantsLinks) {
    Fixture fx;
    fx.write("home/.config/systemd/user/sync.service", "[Unit]\nDescription=File sync\n");
    fx.write("home/.config/systemd/user/idle.service", "[Unit]\nDescription=Idle\n");
    fx.dir.makeDir("home/.config/systemd/user/default.target.wants");
    ASSERT_TRUE(QFile::link("../sync.service", fx.dir / "home/.config/systemd/user/default.target.wants/sync.service"));
    const QList<StartupItem> items = fx.scan();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].name, "File sync");
    EXPECT_TRUE(items[0].isEnabled);
    EXPECT_FALSE(items[1].isEnabled);
}

TEST(StartupSwitch, UserLaunchAgentsRenameInTheirFolderWithoutReplacing) {
    Fixture fx;
    fx.write("home/Library/LaunchAgents/x.plist", "");
    StartupManagerService service(fx.environment());
    const QString on = fx.dir / "home/Library/LaunchAgents/x.plist";
    StartupItem item("X", on, T::userAgent, true, QString("x"), true, std::nullopt);
    EXPECT_EQ(service.toggleStartupItem(item, false), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(on + ".disabled"));
    EXPECT_FALSE(QFileInfo::exists(on));

    StartupItem off("X", on + ".disabled", T::userAgent, false, QString("x"), true, std::nullopt);
    EXPECT_EQ(service.toggleStartupItem(off, true), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(on));
    EXPECT_EQ(fx.runner.commandLines(),
              (QStringList{"/bin/launchctl unload -w " + on, "/bin/launchctl load -w " + on}));

    // Switching on while the plain name exists fails and overwrites nothing.
    fx.write("home/Library/LaunchAgents/x.plist.disabled", "older");
    fx.write("home/Library/LaunchAgents/x.plist", "current");
    const auto refused = service.toggleStartupItem(off, true);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 0);
    EXPECT_EQ(readAll(on), "current");
    EXPECT_EQ(readAll(on + ".disabled"), "older");

    // A suffix-like folder name is left alone: only the file name changes.
    fx.write("home/Library/LaunchAgents.bak/y.plist.disabled", "");
    StartupItem nested("Y", fx.dir / "home/Library/LaunchAgents.bak/y.plist.disabled", T::userAgent, false,
                       QString("y"), true, std::nullopt);
    EXPECT_EQ(service.toggleStartupItem(nested, true), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(fx.dir / "home/Library/LaunchAgents.bak/y.plist"));
}

TEST(StartupSwitch, MachineWideAndLoginItemsReportTheirErrors) {
    Fixture fx;
    StartupManagerService service(fx.environment());
    const StartupItem daemon("D", "/Library/LaunchDaemons/a.plist", T::daemon, true, QString("a"), true, std::nullopt);
    EXPECT_EQ(service.toggleStartupItem(daemon, false), (StartupSwitchError{1, "Authorization failed"}));
    const StartupItem agent("A", "/Library/LaunchAgents/b.plist.bak", T::systemAgent, false, QString("b"), true,
                            std::nullopt);
    EXPECT_EQ(service.toggleStartupItem(agent, true)->code, 1);
    const StartupItem app("Helper", "/Applications/Helper.app", T::loginItem, true, std::nullopt, true,
                          QString("/Applications/Helper.app"), O::appBundle);
    EXPECT_EQ(service.disableStartupItem(app), (StartupSwitchError{2, "Could not modify login item"}));
    EXPECT_TRUE(fx.runner.commandLines().isEmpty());
}

TEST(StartupSwitch, AutostartEntriesTheFreedesktopWay) {
    Fixture fx;
    const QString user = fx.dir / "home/.config/autostart";
    fx.write("home/.config/autostart/mine.desktop", desktopEntry("Mine"));
    fx.write("etc/xdg/autostart/tray.desktop", desktopEntry("Tray"));
    StartupManagerService service(fx.environment());

    // The user's own entry: renamed with the suffix and back.
    StartupItem mine("Mine", user + "/mine.desktop", T::loginItem, true, QString("mine"), true, std::nullopt,
                     O::xdgAutostart);
    EXPECT_EQ(service.toggleStartupItem(mine, false), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(user + "/mine.desktop.disabled"));
    StartupItem paused("Mine", user + "/mine.desktop.disabled", T::loginItem, false, QString("mine"), true,
                       std::nullopt, O::xdgAutostart);
    EXPECT_EQ(service.toggleStartupItem(paused, true), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(user + "/mine.desktop"));

    // A system entry: a user copy with Hidden=true, the system file untouched.
    StartupItem tray("Tray", fx.dir / "etc/xdg/autostart/tray.desktop", T::loginItem, true, QString("tray"), true,
                     std::nullopt, O::xdgAutostart);
    EXPECT_EQ(service.toggleStartupItem(tray, false), std::nullopt);
    EXPECT_TRUE(readAll(user + "/tray.desktop").contains("\nHidden=true"));
    EXPECT_EQ(readAll(fx.dir / "etc/xdg/autostart/tray.desktop"), desktopEntry("Tray"));
    const auto rescanned = service.scanStartupItems();
    const auto it = std::find_if(rescanned.begin(), rescanned.end(), [](const StartupItem& i) { return i.name == "Tray"; });
    ASSERT_NE(it, rescanned.end());
    EXPECT_FALSE(it->isEnabled);
    EXPECT_EQ(it->path, user + "/tray.desktop");

    // Switching that user copy on rewrites its keys in place.
    EXPECT_EQ(service.toggleStartupItem(*it, true), std::nullopt);
    EXPECT_TRUE(readAll(user + "/tray.desktop").contains("\nHidden=false"));
    EXPECT_TRUE(service.scanStartupItems().first().isEnabled);

    // A user copy already there is never overwritten by a switch of the system entry.
    EXPECT_TRUE(service.toggleStartupItem(tray, false).has_value());
    EXPECT_TRUE(readAll(user + "/tray.desktop").contains("\nHidden=false"));
}

TEST(StartupSwitch, SystemdUnitsThroughSystemctlAndCheckedAfterwards) {
    Fixture fx;
    fx.runner.install("/usr/bin/systemctl");
    StartupManagerService service(fx.environment());
    const StartupItem sync("File sync", fx.dir / "home/.config/systemd/user/sync.service", T::userAgent, true,
                           QString("sync.service"), true, std::nullopt, O::systemdUnit);
    fx.runner.answer("/usr/bin/systemctl", RecordedRunner::ran("disabled\n", 1), "is-enabled");
    EXPECT_EQ(service.toggleStartupItem(sync, false), std::nullopt);
    EXPECT_EQ(fx.runner.commandLines(),
              (QStringList{"/usr/bin/systemctl --user disable -- sync.service",
                           "/usr/bin/systemctl --user is-enabled -- sync.service"}));

    // Switched on for all users: systemctl says nothing, the unit stays on, and the switch says so.
    const StartupItem agent("Agent", fx.dir / "usr/lib/systemd/user/agent.socket", T::systemAgent, true,
                            QString("agent.socket"), true, std::nullopt, O::systemdUnit);
    fx.runner.answer("/usr/bin/systemctl", RecordedRunner::ran("enabled\n"), "is-enabled");
    const auto error = service.toggleStartupItem(agent, false);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 1);
    EXPECT_TRUE(error->message.startsWith("Authorization failed"));

    fx.runner.answer("/usr/bin/systemctl", RecordedRunner::ran("Failed to enable unit: Unit file x.service does not exist.\n", 1),
                     "enable");
    const StartupItem missing("X", "/nowhere/x.service", T::userAgent, false, QString("x.service"), true, std::nullopt,
                              O::systemdUnit);
    EXPECT_EQ(service.toggleStartupItem(missing, true),
              (StartupSwitchError{0, "Failed to enable unit: Unit file x.service does not exist."}));

    const int before = int(fx.runner.commandLines().size());
    const StartupItem evil("E", "/x", T::userAgent, true, QString("--global.service"), true, std::nullopt, O::systemdUnit);
    EXPECT_TRUE(service.toggleStartupItem(evil, false).has_value());
    EXPECT_EQ(fx.runner.commandLines().size(), before);  // refused before any command
}

TEST(StartupScan, ThisMachinesAutostartEntriesAreListed) {
    // The real system folders (read only); the home is the test's own.
    const QList<StartupItem> items = StartupManagerService(StartupManagerService::Environment::standard()).scanStartupItems();
    const QFileInfoList system = QDir("/etc/xdg/autostart").entryInfoList({"*.desktop"}, QDir::Files);
    if (system.isEmpty()) GTEST_SKIP() << "no autostart entries on this machine";
    int autostart = 0;
    for (const StartupItem& item : items) autostart += item.origin == O::xdgAutostart;
    EXPECT_GT(autostart, 0);
}
