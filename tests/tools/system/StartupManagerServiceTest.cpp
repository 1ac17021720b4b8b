// SPDX-License-Identifier: GPL-3.0-or-later
// The startup scan and switches on fixture folders with a recorded command runner: launchd
// property lists, applications' own login items, XDG autostart entries and systemd user units.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <linux/fs.h>

#include "support/AttributeMark.h"
#include "support/SentenceNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <memory>

#include "RecordedRunner.h"
#include "support/FileChecks.h"
#include "support/HostileFiles.h"
#include "support/PropertyListFixtures.h"
#include "support/TestEnvironment.h"
#include "platform/FileIcons.h"
#include "platform/Symbols.h"
#include "platform/files/PathResolution.h"
#include "core/PathText.h"
#include "tools/system/StartupManagerService.h"

#include <fcntl.h>
#include <unistd.h>

using systemtest::RecordedRunner;
using T = StartupItem::StartupType;
using O = StartupItem::Origin;

namespace {

// Builds a minimal XML property list whose Label is "x" and whose Program key holds the given
// text. The program text is spliced in as UTF-8 exactly as given, so the paths passed here contain
// nothing that XML would read as markup.
QByteArray plistWithProgram(const QString& program) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Label</key><string>x</string><key>Program</key><string>" +
           program.toUtf8() + "</string></dict></plist>\n";
}

// Builds a freedesktop entry whose Exec is /usr/bin/ plus the lowercased name, so "Tray" gets
// Exec=/usr/bin/tray. Any extra keys follow Exec, and each needs its own trailing newline because
// none is added after them.
QByteArray desktopEntry(const QString& name, const QString& extra = {}) {
    return "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=/usr/bin/" + name.toLower().toUtf8() +
           "\n" + extra.toUtf8();
}

// Each test gets its own scratch folder and recorded runner. Every folder the service reads is
// pointed inside that scratch folder, so a scan sees only the files the test wrote and never the
// machine's own entries.
struct Fixture {
    testenv::ScratchDir dir;
    RecordedRunner runner;

    // Whether the file now holds `contents`; the test asserts it.
    [[nodiscard]] bool write(const QString& relative, const QByteArray& contents) {
        // The file is opened again with truncation, so exactly `contents` replaces whatever
        // writeFile left there. A short write makes the result false, which each caller checks
        // with ASSERT_TRUE.
        const QString path = dir.writeFile(relative, 0);
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
    }

    // The three launchd folders are tagged with the type their items get: the home's LaunchAgents
    // are user agents, Library/LaunchAgents are system agents and LaunchDaemons are daemons. The
    // test below checks this when it expects a daemon from that last folder.
    StartupManagerService::Environment environment() {
        StartupManagerService::Environment env;
        env.home = dir / "home";
        env.launchdFolders = {{dir / "home/Library/LaunchAgents", T::userAgent},
                              {dir / "Library/LaunchAgents", T::systemAgent},
                              {dir / "Library/LaunchDaemons", T::daemon}};
        // Application bundles are searched in two places. A login item found under the same name
        // in the second one is skipped, as the first scan test shows.
        env.applicationFolders = {dir / "Applications", dir / "home/Applications"};
        env.userAutostartFolder = dir / "home/.config/autostart";
        env.systemAutostartFolders = {dir / "etc/xdg/autostart"};
        env.userUnitFolder = dir / "home/.config/systemd/user";
        env.systemUnitFolders = {dir / "usr/lib/systemd/user"};
        // Both callbacks read the runner's installed set. An installed program therefore "exists"
        // and, when no recorded answer matches a request, it answers with empty output. Any other
        // program fails to start.
        env.run = runner.runner();
        env.programExists = runner.exists();
        return env;
    }

    // A new service is built for every scan, so nothing carries over from an earlier scan.
    QList<StartupItem> scan() { return StartupManagerService(environment()).scanStartupItems(); }
    // Returns a pointer into `items`. It stays valid only while that list lives, which is why
    // tests keep scans in named variables. A call on a temporary scan may only use the result
    // within the same expression.
    const StartupItem* find(const QList<StartupItem>& items, const QString& name) {
        for (const StartupItem& item : items)
            if (item.name == name) return &item;
        // No item has that name. Callers assert on the pointer before they dereference it.
        return nullptr;
    }
};

}  // namespace

TEST(StartupScan, LaunchdFoldersAndApplicationLoginItems) {
    // The names the test expects come from the file names: com.vendor.agent.plist becomes "Vendor
    // Agent" and com.apple.something.plist becomes "Apple Something".
    Fixture fx;
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents/com.vendor.agent.plist", "<plist><dict/></plist>"));
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents/com.foo.sync.plist",
             plistWithProgram("/Applications/Foo.app/Contents/MacOS/Foo Sync")));
    // A non-plist suffix still makes an entry: x.bak is listed as "X", switched off. The notes.txt
    // on the next line is not listed at all.
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents/x.bak", "not a plist"));
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents/notes.txt", ""));
    ASSERT_TRUE(fx.write("Library/LaunchAgents/com.vendor.agent.plist", ""));  // same label: the user's wins
    ASSERT_TRUE(fx.write("Library/LaunchDaemons/com.apple.something.plist", ""));
    // A login item nested in an application bundle is listed under the outer application's name.
    // Its path is the .app folder and its bundle id comes from the outer Info.plist.
    ASSERT_TRUE(fx.write("Applications/Helper.app/Contents/Library/LoginItems/HelperLogin.app/x", ""));
    ASSERT_TRUE(fx.write("Applications/Helper.app/Contents/Info.plist",
             "<plist><dict><key>CFBundleIdentifier</key><string>com.helper</string></dict></plist>"));
    ASSERT_TRUE(fx.write("home/Applications/Helper.app/Contents/Library/LoginItems/Other.app/x", ""));  // same name: skipped
    // A LoginItems folder with nothing inside adds no row; "Empty" is missing from the expected
    // names.
    fx.dir.makeDir("Applications/Empty.app/Contents/Library/LoginItems");

    const QList<StartupItem> items = fx.scan();
    QStringList names;
    for (const auto& item : items) names << item.name;
    // Enabled items come first in alphabetical order, then switched-off ones. That is why the
    // disabled "X" follows "Vendor Agent".
    EXPECT_EQ(names, (QStringList{"Apple Something", "Foo Sync", "Helper", "Vendor Agent", "X"}));

    const StartupItem* vendor = fx.find(items, "Vendor Agent");
    ASSERT_TRUE(vendor);
    EXPECT_EQ(vendor->type, T::userAgent);
    EXPECT_EQ(vendor->bundleID, "com.vendor.agent");
    EXPECT_TRUE(vendor->isEnabled);
    EXPECT_TRUE(vendor->isSafeToDisable);
    // The vendor's plist has no Program key, so it has no application path. Foo Sync's application
    // path is its Program string, copied exactly, space included.
    EXPECT_EQ(vendor->appPath, std::nullopt);
    EXPECT_EQ(fx.find(items, "Foo Sync")->appPath, "/Applications/Foo.app/Contents/MacOS/Foo Sync");
    // Only the daemon from the machine-wide folder is expected to be listed with isSafeToDisable
    // false. Both user agents are expected with true.
    EXPECT_FALSE(fx.find(items, "Apple Something")->isSafeToDisable);
    EXPECT_EQ(fx.find(items, "Apple Something")->type, T::daemon);
    EXPECT_FALSE(fx.find(items, "X")->isEnabled);  // switched off sorts last
    const StartupItem* helper = fx.find(items, "Helper");
    EXPECT_EQ(helper->path, fx.dir / "Applications/Helper.app");
    EXPECT_EQ(helper->bundleID, "com.helper");
    EXPECT_EQ(helper->origin, O::appBundle);
}

TEST(StartupScan, PropertyListsWithAZeroByteAreListedByTheirFileNameAlone) {
    // libplist aborts the program when asked for such a text: the scan must go on without it.
    Fixture fx;
    // The agents are numbered 1 upward in fixture order. The expected names "Example Agent1" to
    // "Example Agent4" therefore assume four zero-byte fixtures.
    int index = 0;
    for (const QString& name : testenv::zeroByteListFixtures()) {
        ASSERT_TRUE(fx.write(QString("home/Library/LaunchAgents/com.example.agent%1.plist").arg(++index),
                             testenv::propertyListFixture(name)));
    }
    ASSERT_TRUE(fx.write("Applications/Evil.app/Contents/Library/LoginItems/EvilLogin.app/x", ""));
    // The bundle's Info.plist holds a zero byte in a key. The item is still listed under its
    // folder name "Evil", but without a bundle id.
    ASSERT_TRUE(fx.write("Applications/Evil.app/Contents/Info.plist", testenv::propertyListFixture("zero-in-key.bplist")));

    const QList<StartupItem> items = fx.scan();
    QStringList names;
    for (const auto& item : items) names << item.name;
    EXPECT_EQ(names, (QStringList{"Evil", "Example Agent1", "Example Agent2", "Example Agent3", "Example Agent4"}));
    EXPECT_FALSE(fx.find(items, "Evil")->bundleID);
}

TEST(StartupScan, AutostartEntriesAndSystemdUnits) {
    Fixture fx;
    ASSERT_TRUE(fx.write("home/.config/autostart/mine.desktop", desktopEntry("Mine")));
    // The .desktop.disabled suffix marks an entry as off. The readme.txt two lines below is
    // ignored because it is not an entry.
    ASSERT_TRUE(fx.write("home/.config/autostart/paused.desktop.disabled", desktopEntry("Paused")));
    ASSERT_TRUE(fx.write("home/.config/autostart/hidden.desktop", desktopEntry("Hidden One", "Hidden=true\n")));
    ASSERT_TRUE(fx.write("home/.config/autostart/gnomeoff.desktop", desktopEntry("Gnome Off", "X-GNOME-Autostart-enabled=false\n")));
    ASSERT_TRUE(fx.write("home/.config/autostart/readme.txt", ""));
    ASSERT_TRUE(fx.write("etc/xdg/autostart/mine.desktop", desktopEntry("System Mine")));  // overridden by the user's
    ASSERT_TRUE(fx.write("etc/xdg/autostart/tray.desktop", desktopEntry("Tray", "Icon=tray-icon\n")));
    // Only sync.service has an [Install] section, but what decides each unit's state is
    // systemctl's list-unit-files answer recorded below. The file contents here supply only the
    // Description used as the name.
    ASSERT_TRUE(fx.write("home/.config/systemd/user/sync.service", "[Unit]\nDescription=File sync\n[Install]\nWantedBy=default.target\n"));
    ASSERT_TRUE(fx.write("home/.config/systemd/user/off.service", "[Unit]\nDescription=Off unit\n"));
    // helper.service is "static" in the answer and does not appear in the expected summary.
    // quiet.service, disabled in the system folder, is missing too, while the disabled "Off unit"
    // from the user's folder is listed as off.
    ASSERT_TRUE(fx.write("home/.config/systemd/user/helper.service", "[Unit]\nDescription=Static helper\n"));
    ASSERT_TRUE(fx.write("usr/lib/systemd/user/agent.socket", "[Unit]\nDescription=Agent socket\n"));
    ASSERT_TRUE(fx.write("usr/lib/systemd/user/quiet.service", "[Unit]\nDescription=Quiet\n"));
    fx.runner.install("/usr/bin/systemctl");
    // Each answer line gives the unit, its state and its preset. The answer is narrowed to
    // requests that contain "list-unit-files", so every other systemctl request falls back to the
    // installed program's empty output.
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
    // Units from the system folder are typed "User Service (All Users)". The user's own units are
    // typed "User Service". Both groups follow the same rule: on first, then off, alphabetical
    // within each group.
    EXPECT_EQ(summary, (QStringList{"Agent socket|User Service (All Users)|on", "File sync|User Service|on",
                                    "Mine|Autostart Entry|on", "Tray|Autostart Entry|on", "Gnome Off|Autostart Entry|off",
                                    "Hidden One|Autostart Entry|off", "Off unit|User Service|off",
                                    "Paused|Autostart Entry|off"}));
    const StartupItem* tray = fx.find(items, "Tray");
    EXPECT_EQ(tray->iconName, "tray-icon");
    // An autostart entry's bundle id is its file name without ".desktop", so tray.desktop gives
    // "tray". A unit keeps its suffix: "agent.socket".
    EXPECT_EQ(tray->bundleID, "tray");
    EXPECT_EQ(tray->origin, O::xdgAutostart);
    EXPECT_EQ(fx.find(items, "Agent socket")->bundleID, "agent.socket");
    EXPECT_EQ(fx.find(items, "Agent socket")->path, fx.dir / "usr/lib/systemd/user/agent.socket");
    QSet<QString> ids;
    for (const auto& i : items) ids.insert(i.id);
    // Item ids must be unique: inserting them into a set loses none.
    EXPECT_EQ(ids.size(), items.size());
}

// systemctl is not installed here, so requests to it fail to start. A unit's state then comes from
// default.target.wants: the linked sync.service is on, and idle.service, with no link, is off and
// sorts second.
TEST(StartupScan, UserUnitsWithoutSystemctlFollowTheirWantsLinks) {
    Fixture fx;
    ASSERT_TRUE(fx.write("home/.config/systemd/user/sync.service", "[Unit]\nDescription=File sync\n"));
    ASSERT_TRUE(fx.write("home/.config/systemd/user/idle.service", "[Unit]\nDescription=Idle\n"));
    fx.dir.makeDir("home/.config/systemd/user/default.target.wants");
    // The link is relative, as systemctl writes it, so "../sync.service" resolves against the
    // wants folder to the unit file beside it.
    ASSERT_TRUE(QFile::link("../sync.service", fx.dir / "home/.config/systemd/user/default.target.wants/sync.service"));
    const QList<StartupItem> items = fx.scan();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].name, "File sync");
    EXPECT_TRUE(items[0].isEnabled);
    EXPECT_FALSE(items[1].isEnabled);
}

TEST(StartupSwitch, UserLaunchAgentsRenameInTheirFolderWithoutReplacing) {
    Fixture fx;
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents/x.plist", ""));
    StartupManagerService service(fx.environment());
    const QString on = fx.dir / "home/Library/LaunchAgents/x.plist";
    StartupItem item("X", on, T::userAgent, true, QString("x"), true, std::nullopt);
    // Switching off renames x.plist to x.plist.disabled in the same folder and runs "launchctl
    // unload -w". Switching on renames it back and runs "load -w". The command-line check shows
    // both commands name the plain .plist path.
    EXPECT_EQ(service.toggleStartupItem(item, false), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(on + ".disabled"));
    EXPECT_FALSE(QFileInfo::exists(on));

    StartupItem off("X", on + ".disabled", T::userAgent, false, QString("x"), true, std::nullopt);
    EXPECT_EQ(service.toggleStartupItem(off, true), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(on));
    EXPECT_EQ(fx.runner.commandLines(),
              (QStringList{"/bin/launchctl unload -w " + on, "/bin/launchctl load -w " + on}));

    // Switching on while the plain name exists fails and overwrites nothing.
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents/x.plist.disabled", "older"));
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents/x.plist", "current"));
    // Both names now exist, so switching on must fail. The refusal has code 0 and leaves "current"
    // and "older" untouched, since a rename would have replaced the live file.
    const auto refused = service.toggleStartupItem(off, true);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 0);
    EXPECT_EQ(testenv::contents(on), "current");
    EXPECT_EQ(testenv::contents(on + ".disabled"), "older");

    // A suffix-like folder name is left alone: only the file name changes.
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents.bak/y.plist.disabled", ""));
    // The folder "LaunchAgents.bak" looks like a switched-off name. Only the ".disabled" at the
    // end of the file name is removed, so the file becomes y.plist inside that same folder.
    StartupItem nested("Y", fx.dir / "home/Library/LaunchAgents.bak/y.plist.disabled", T::userAgent, false,
                       QString("y"), true, std::nullopt);
    EXPECT_EQ(service.toggleStartupItem(nested, true), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(fx.dir / "home/Library/LaunchAgents.bak/y.plist"));
}

TEST(StartupSwitch, MachineWideAndLoginItemsReportTheirErrors) {
    Fixture fx;
    StartupManagerService service(fx.environment());
    const StartupItem daemon("D", "/Library/LaunchDaemons/a.plist", T::daemon, true, QString("a"), true, std::nullopt);
    // A daemon starts for every user, so switching it is refused with code 1 before any command
    // runs. The system agent two statements below gets the same code.
    const auto refused = service.toggleStartupItem(daemon, false);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, 1);
    EXPECT_EQ(refused->message(), "Authorization failed for " + testenv::named("D") +
                                      ": it starts for every user of this computer, and switching it needs administrator "
                                      "rights, which this program never takes.");
    const StartupItem agent("A", "/Library/LaunchAgents/b.plist.bak", T::systemAgent, false, QString("b"), true,
                            std::nullopt);
    EXPECT_EQ(service.toggleStartupItem(agent, true)->code, 1);
    // A login item inside an application bundle is refused whichever way it is switched. The
    // message says the application's own settings switch it.
    const StartupItem app("Helper", "/Applications/Helper.app", T::loginItem, true, std::nullopt, true,
                          QString("/Applications/Helper.app"), O::appBundle);
    EXPECT_EQ(service.disableStartupItem(app)->message(),
              "Could not modify the autostart entry " + testenv::named("Helper") +
                  ": it is the application's own, switched in the application's settings.");
    // None of the three refusals ran a command.
    EXPECT_TRUE(fx.runner.commandLines().isEmpty());
}

// A switch the file system refuses, for real: the message names the entry first and keeps what the
// system answered for the step that failed (rewriting the user's copy, or making a copy of a system
// entry in a folder that is a file), never a path cut short.
TEST(StartupSwitch, AFailedSwitchNamesTheEntryAndWhatTheSystemAnswered) {
    Fixture fx;
    ASSERT_TRUE(fx.write("home/.config/autostart/notes.desktop", desktopEntry("Notes")));
    const QString user = fx.dir / "home/.config/autostart/notes.desktop";
    // The immutable attribute makes the kernel refuse any change to the file, including from its
    // owner. When the flag cannot be set here, the test is skipped rather than failed.
    const testenv::AttributeMark mark(user, FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags, or this user may not set them";
    StartupManagerService service(fx.environment());
    const QList<StartupItem> listed = service.scanStartupItems();
    const StartupItem* notes = fx.find(listed, "Notes");
    ASSERT_TRUE(notes);
    const auto refused = service.toggleStartupItem(*notes, false);
    ASSERT_TRUE(refused);
    // The message quotes the system's text for EPERM through strerror, so it matches whatever
    // language the C library uses. The file is checked afterwards to be unchanged.
    EXPECT_EQ(refused->message(), "Could not modify the autostart entry " + testenv::named("Notes") +
                                      ": it cannot be rewritten: " + QString::fromLocal8Bit(std::strerror(EPERM)) + ".");
    EXPECT_EQ(testenv::contents(user), desktopEntry("Notes"));

    Fixture system;
    ASSERT_TRUE(system.write("etc/xdg/autostart/sync.desktop", desktopEntry("Sync")));
    // Making ~/.config a plain file means the user's autostart folder cannot be created. Switching
    // off a system entry needs a copy in that folder, so this fails before any write.
    ASSERT_TRUE(system.write("home/.config", "not a folder"));
    StartupManagerService systemService(system.environment());
    const QList<StartupItem> systemListed = systemService.scanStartupItems();
    const StartupItem* sync = system.find(systemListed, "Sync");
    ASSERT_TRUE(sync);
    const auto uncopied = systemService.toggleStartupItem(*sync, false);
    ASSERT_TRUE(uncopied);
    // Only the start of the message is compared, because the reason after "cannot be created: " is
    // whatever the system answered.
    EXPECT_TRUE(uncopied->message().startsWith("Could not modify the autostart entry " + testenv::named("Sync") +
                                               ": your autostart folder ~/.config/autostart: it cannot be created: "))
        << uncopied->message().toStdString();
}

TEST(StartupSwitch, AutostartEntriesTheFreedesktopWay) {
    Fixture fx;
    const QString user = fx.dir / "home/.config/autostart";
    ASSERT_TRUE(fx.write("home/.config/autostart/mine.desktop", desktopEntry("Mine")));
    ASSERT_TRUE(fx.write("home/.config/autostart/paused.desktop.disabled", desktopEntry("Paused")));
    ASSERT_TRUE(fx.write("etc/xdg/autostart/tray.desktop", desktopEntry("Tray")));
    StartupManagerService service(fx.environment());

    // The user's own entry is switched by its keys, in place: never renamed.
    StartupItem mine("Mine", user + "/mine.desktop", T::loginItem, true, QString("mine"), true, std::nullopt,
                     O::xdgAutostart);
    // The user's own entry is switched off by writing Hidden=true into the file itself. The check
    // on the next lines shows no .disabled file appears.
    EXPECT_EQ(service.toggleStartupItem(mine, false), std::nullopt);
    EXPECT_TRUE(testenv::contents(user + "/mine.desktop").contains("\nHidden=true"));
    EXPECT_FALSE(QFileInfo::exists(user + "/mine.desktop.disabled"));
    // A switched-off copy left by an older switch is switched on by its name.
    StartupItem paused("Paused", user + "/paused.desktop.disabled", T::loginItem, false, QString("paused"), true,
                       std::nullopt, O::xdgAutostart);
    // An entry named .desktop.disabled, left by an older switch, is switched on by renaming it
    // back to .desktop.
    EXPECT_EQ(service.toggleStartupItem(paused, true), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(user + "/paused.desktop"));
    EXPECT_FALSE(QFileInfo::exists(user + "/paused.desktop.disabled"));

    // A system entry: a user copy with Hidden=true, the system file untouched.
    StartupItem tray("Tray", fx.dir / "etc/xdg/autostart/tray.desktop", T::loginItem, true, QString("tray"), true,
                     std::nullopt, O::xdgAutostart);
    // A system entry is never written. Switching it off puts a copy with Hidden=true in the user's
    // folder, and the rescan then lists Tray from that copy, off.
    EXPECT_EQ(service.toggleStartupItem(tray, false), std::nullopt);
    EXPECT_TRUE(testenv::contents(user + "/tray.desktop").contains("\nHidden=true"));
    EXPECT_EQ(testenv::contents(fx.dir / "etc/xdg/autostart/tray.desktop"), desktopEntry("Tray"));
    const auto rescanned = service.scanStartupItems();
    const auto it = std::find_if(rescanned.begin(), rescanned.end(), [](const StartupItem& i) { return i.name == "Tray"; });
    ASSERT_NE(it, rescanned.end());
    EXPECT_FALSE(it->isEnabled);
    EXPECT_EQ(it->path, user + "/tray.desktop");

    // Switching that copy on removes it: the system entry, with every later package change of it,
    // is again the one the session reads.
    EXPECT_EQ(service.toggleStartupItem(*it, true), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(user + "/tray.desktop"));
    EXPECT_FALSE(QFileInfo(user + "/tray.desktop").isSymLink());
    EXPECT_TRUE(fx.find(service.scanStartupItems(), "Tray")->isEnabled);
    EXPECT_EQ(fx.find(service.scanStartupItems(), "Tray")->path, fx.dir / "etc/xdg/autostart/tray.desktop");
    EXPECT_EQ(testenv::contents(fx.dir / "etc/xdg/autostart/tray.desktop"), desktopEntry("Tray"));
}

TEST(StartupSwitch, SwitchingBackOnRemovesTheSwitchsCopyWhateverThePackageMadeOfTheEntry) {
    Fixture fx;
    const QString user = fx.dir / "home/.config/autostart";
    const QString system = fx.dir / "etc/xdg/autostart/tray.desktop";
    struct Case {
        const char* what;
        QByteArray updated;  // the system entry after the package changed it
        bool copyAfter;      // a fresh copy switches an entry the package ships off
    };
    // The first two cases change the system entry but still ship it on, so switching back on only
    // removes the copy. The third ships the entry with Hidden=true, so switching on needs a fresh
    // user copy that says Hidden=false.
    const Case cases[] = {
        {"a new Exec", "[Desktop Entry]\nType=Application\nName=Tray\nExec=/bin/true --v2\n", false},
        {"a new key", desktopEntry("Tray", "X-GNOME-Autostart-Delay=5\n"), false},
        {"shipped off", "[Desktop Entry]\nType=Application\nName=Tray\nExec=/bin/true --v2\nHidden=true\n", true},
    };
    StartupManagerService service(fx.environment());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state: no user copy and the original system file.
        // Switching Tray off then makes the copy the case works on.
        QFile::remove(user + "/tray.desktop");
        ASSERT_TRUE(fx.write("etc/xdg/autostart/tray.desktop", desktopEntry("Tray")));
        const QList<StartupItem> shipped = service.scanStartupItems();
        const StartupItem* tray = fx.find(shipped, "Tray");
        ASSERT_TRUE(tray);
        ASSERT_EQ(service.toggleStartupItem(*tray, false), std::nullopt);
        ASSERT_TRUE(QFileInfo::exists(user + "/tray.desktop"));

        // The package's change is simulated after the switch-off, so the user's copy is older than
        // the system entry it overrides.
        ASSERT_TRUE(fx.write("etc/xdg/autostart/tray.desktop", c.updated));
        const QList<StartupItem> listed = service.scanStartupItems();
        const StartupItem* off = fx.find(listed, "Tray");
        ASSERT_TRUE(off);
        EXPECT_FALSE(off->isEnabled);
        EXPECT_EQ(service.toggleStartupItem(*off, true), std::nullopt);

        const QList<StartupItem> after = service.scanStartupItems();
        const StartupItem* on = fx.find(after, "Tray");
        ASSERT_TRUE(on);
        EXPECT_TRUE(on->isEnabled);
        EXPECT_EQ(testenv::contents(system), c.updated) << "the system file is never written";
        EXPECT_EQ(QFileInfo::exists(user + "/tray.desktop"), c.copyAfter);
        if (c.copyAfter) {
            // The copy is of the entry as the package ships it now, never the old one.
            EXPECT_TRUE(testenv::contents(user + "/tray.desktop").contains("Exec=/bin/true --v2"));
            EXPECT_TRUE(testenv::contents(user + "/tray.desktop").contains("\nHidden=false"));
        } else {
            EXPECT_EQ(on->path, system);
        }
    }
}

TEST(StartupSwitch, AUserCopyWithChangesOfItsOwnIsSwitchedOnInPlace) {
    Fixture fx;
    const QString user = fx.dir / "home/.config/autostart";
    ASSERT_TRUE(fx.write("etc/xdg/autostart/tray.desktop", desktopEntry("Tray")));
    struct Case {
        const char* what;
        QByteArray copy;
        bool kept;
    };
    // A copy is removed when all it adds to the system entry is a switch key: Hidden in either
    // value, or the GNOME enabled key set to false. Any other difference means the user changed
    // the copy, and only its Hidden key is rewritten to false.
    const Case cases[] = {
        // What this program (or an older one, leaving Hidden=false) wrote: removed.
        {"the switch's copy", desktopEntry("Tray", "Hidden=true\n"), false},
        {"an older switch's copy", desktopEntry("Tray", "Hidden=false\n"), false},
        {"switched off in GNOME's way", desktopEntry("Tray", "X-GNOME-Autostart-enabled=false\n"), false},
        // The user's own changes stay: only the switch's keys are written.
        {"another delay", desktopEntry("Tray", "Hidden=true\nX-GNOME-Autostart-Delay=30\n"), true},
        {"another program", "[Desktop Entry]\nType=Application\nName=Tray\nExec=/opt/tray --quiet\nHidden=true\n", true},
    };
    StartupManagerService service(fx.environment());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same user copy path is overwritten for each case, so every case switches on a copy
        // that overrides the unchanged system entry.
        ASSERT_TRUE(fx.write("home/.config/autostart/tray.desktop", c.copy));
        const QList<StartupItem> listed = service.scanStartupItems();
        const StartupItem* tray = fx.find(listed, "Tray");
        ASSERT_TRUE(tray);
        EXPECT_EQ(service.toggleStartupItem(*tray, true), std::nullopt);
        EXPECT_EQ(QFileInfo::exists(user + "/tray.desktop"), c.kept);
        if (c.kept) {
            EXPECT_TRUE(testenv::contents(user + "/tray.desktop").contains("\nHidden=false"));
        }
        EXPECT_TRUE(fx.find(service.scanStartupItems(), "Tray")->isEnabled);
    }
}

TEST(StartupScan, AnEntryThatIsALinkSaysWhereItsFileLivesAndIsNeverSwitchedThroughTheLink) {
    Fixture fx;
    const QString user = fx.dir / "home/.config/autostart";
    // A dotfiles repository linked in by GNU Stow.
    ASSERT_TRUE(fx.write("home/dotfiles/autostart/.config/autostart/notes.desktop", desktopEntry("Notes")));
    const QString target = fx.dir / "home/dotfiles/autostart/.config/autostart/notes.desktop";
    QDir().mkpath(user);
    // The user's entry is a symbolic link to a file elsewhere, as a dotfiles manager makes. It is
    // listed as on but not switchable, with linkedTo giving the link's target.
    ASSERT_TRUE(QFile::link(target, user + "/notes.desktop"));
    StartupManagerService service(fx.environment());
    const QList<StartupItem> listed = service.scanStartupItems();
    const StartupItem* notes = fx.find(listed, "Notes");
    ASSERT_TRUE(notes);
    EXPECT_TRUE(notes->isEnabled);
    EXPECT_FALSE(notes->isSafeToDisable) << "no switch that always fails";
    ASSERT_TRUE(notes->linkedTo.has_value());
    EXPECT_EQ(*notes->linkedTo, target);
    // Both directions are refused with a message that names the target path and does not call it
    // "not a regular file". Afterwards the link is still a link and the target's contents are
    // unchanged.
    for (const bool enable : {false, true}) {
        const auto error = service.toggleStartupItem(*notes, enable);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->message().contains(target)) << error->message().toStdString();
        EXPECT_FALSE(error->message().contains("not a regular file")) << error->message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(user + "/notes.desktop").isSymLink());
    EXPECT_EQ(testenv::contents(target), desktopEntry("Notes"));
}

TEST(StartupScan, ALinkedEntryNamesTheFileItsLinkReachesThroughALinkedConfigFolder) {
    Fixture fx;
    // ~/.config is itself a link into a dotfiles repository, and the entry's link is relative:
    // "../../linked.desktop" is read from the folder the link really lies in.
    ASSERT_TRUE(fx.write("home/dotfiles/config/autostart/.keep", {}));
    ASSERT_TRUE(fx.write("home/dotfiles/linked.desktop", desktopEntry("Linked")));
    ASSERT_TRUE(fx.write("home/linked.desktop", desktopEntry("Decoy")));  // where the logical path points
    // ~/.config itself is a link into home/dotfiles/config, so the autostart folder really lies at
    // home/dotfiles/config/autostart.
    ASSERT_TRUE(QFile::link(fx.dir / "home/dotfiles/config", fx.dir / "home/.config"));
    // Resolved from the real folder, "../../linked.desktop" reaches home/dotfiles/linked.desktop.
    // Resolved from the path as written, home/.config/autostart/../.. would reach
    // home/linked.desktop, which is the Decoy file.
    ASSERT_TRUE(QFile::link("../../linked.desktop", fx.dir / "home/.config/autostart/linked.desktop"));
    ASSERT_TRUE(QFile::link("../../gone.desktop", fx.dir / "home/.config/autostart/gone.desktop"));
    // The expected target is the canonical path, with every link resolved. An empty result would
    // mean the fixture file is missing, so the test stops there.
    const QString real = QFileInfo(fx.dir / "home/dotfiles/linked.desktop").canonicalFilePath();
    ASSERT_FALSE(real.isEmpty());
    StartupManagerService service(fx.environment());
    const QList<StartupItem> listed = service.scanStartupItems();
    const StartupItem* linked = fx.find(listed, "Linked");
    ASSERT_TRUE(linked) << "the entry is read through its link";
    ASSERT_TRUE(linked->linkedTo.has_value());
    EXPECT_EQ(*linked->linkedTo, real);
    // Decoy is not listed, which shows the link was followed from where it really lies.
    EXPECT_FALSE(fx.find(listed, "Decoy"));
    const auto error = service.toggleStartupItem(*linked, false);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->message().contains(real)) << error->message().toStdString();
    // A link that reaches nothing is named where it would lie, found the same way.
    EXPECT_EQ(platform::linkDestination(fx.dir / "home/.config/autostart/gone.desktop"),
              QFileInfo(fx.dir / "home/dotfiles").canonicalFilePath() + "/gone.desktop");
    // A path that is not a link has no destination, and the empty string says so.
    EXPECT_EQ(platform::linkDestination(real), QString()) << "no link";
}

namespace {

// Files named by exact bytes (a name that is not UTF-8 cannot pass through a text path).
bool writeExact(const QByteArray& path, const QByteArray& contents) {
    // Goes through POSIX open with the raw byte path, so Qt never converts the name to or from
    // text. The file is created with mode 0644 and truncated.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A single write call must write every byte. A short or failed write makes the result false.
    const bool ok = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    ::close(fd);
    return ok;
}

QByteArray readExact(const QByteArray& path) {
    // Reads with one read call into a 64 KiB buffer, which is more than the small entries these
    // tests write.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray out(1 << 16, '\0');
    const ssize_t n = ::read(fd, out.data(), size_t(out.size()));
    ::close(fd);
    // The buffer is cut to what was read; a failed read gives an empty array, as an unopenable
    // file does.
    out.truncate(n < 0 ? 0 : qsizetype(n));
    return out;
}

}  // namespace

TEST(StartupSwitch, EntriesWhoseNamesAreNotUtf8AreListedShownEscapedAndSwitchedByTheirBytes) {
    Fixture fx;
    // The folders' paths are encoded to bytes so that names holding bytes that are not valid UTF-8
    // can be appended to them.
    const QByteArray user = QFile::encodeName(fx.dir.makeDir("home/.config/autostart"));
    const QByteArray system = QFile::encodeName(fx.dir.makeDir("etc/xdg/autostart"));
    // Two names a lossy decoding makes one ("bad\uFFFD.desktop"), and a system entry so named.
    ASSERT_TRUE(writeExact(user + "/bad\xfe.desktop", desktopEntry("Byte FE")));
    ASSERT_TRUE(writeExact(user + "/bad\xfd.desktop", desktopEntry("Byte FD")));
    ASSERT_TRUE(writeExact(system + "/sys\xe9.desktop", desktopEntry("System E9")));
    StartupManagerService service(fx.environment());
    const QList<StartupItem> listed = service.scanStartupItems();
    struct Case {
        QString name;
        QString shownFile;
    };
    // Each byte that is not UTF-8 is shown escaped as a backslash, an x and two uppercase hex
    // digits. The two user files therefore stay distinct in the display instead of both decoding
    // to the same replacement character.
    for (const Case& c : QList<Case>{{"Byte FE", "bad\\xFE.desktop"}, {"Byte FD", "bad\\xFD.desktop"},
                                     {"System E9", "sys\\xE9.desktop"}}) {
        SCOPED_TRACE(c.name.toStdString());
        const StartupItem* item = fx.find(listed, c.name);
        ASSERT_TRUE(item) << "an entry the session starts is listed";
        EXPECT_TRUE(item->isEnabled);
        EXPECT_TRUE(item->isSafeToDisable);
        EXPECT_TRUE(PathText::visibleName(item->path).endsWith("/" + c.shownFile))
            << PathText::visibleName(item->path).toStdString();
    }

    // Off and on again: the file of those exact bytes changes, its neighbour does not.
    const StartupItem fe = *fx.find(listed, "Byte FE");
    // Switching off rewrites only the file with those exact bytes in its name. Its neighbour,
    // which differs by one byte, keeps its original contents.
    EXPECT_EQ(service.toggleStartupItem(fe, false), std::nullopt);
    EXPECT_TRUE(readExact(user + "/bad\xfe.desktop").contains("Hidden=true"));
    EXPECT_EQ(readExact(user + "/bad\xfd.desktop"), desktopEntry("Byte FD"));
    EXPECT_FALSE(fx.find(service.scanStartupItems(), "Byte FE")->isEnabled);
    EXPECT_TRUE(fx.find(service.scanStartupItems(), "Byte FD")->isEnabled);
    EXPECT_EQ(service.toggleStartupItem(fe, true), std::nullopt);
    EXPECT_TRUE(fx.find(service.scanStartupItems(), "Byte FE")->isEnabled);

    // The system entry is switched off by a copy under its own bytes in the user's folder.
    EXPECT_EQ(service.toggleStartupItem(*fx.find(listed, "System E9"), false), std::nullopt);
    EXPECT_TRUE(readExact(user + "/sys\xe9.desktop").contains("Hidden=true"));
    EXPECT_EQ(readExact(system + "/sys\xe9.desktop"), desktopEntry("System E9"));
    const QList<StartupItem> after = service.scanStartupItems();
    EXPECT_FALSE(fx.find(after, "System E9")->isEnabled);
    // Three entries remain after the copy is written. The user copy replaces the system entry of
    // the same name in the list instead of adding a fourth row.
    EXPECT_EQ(after.size(), 3);
}

TEST(StartupSwitch, OffAndOnAgainWithTheListsOldEntryActsOnTheFilesAsTheyAreNow) {
    Fixture fx;
    const QString user = fx.dir / "home/.config/autostart";
    ASSERT_TRUE(fx.write("home/.config/autostart/mine.desktop", desktopEntry("Mine")));
    ASSERT_TRUE(fx.write("etc/xdg/autostart/tray.desktop", desktopEntry("Tray")));
    StartupManagerService service(fx.environment());
    // Every switch below uses this first list, including items whose isEnabled no longer matches
    // the files.
    const QList<StartupItem> listed = service.scanStartupItems();  // never rescanned below
    for (const QString name : {"Mine", "Tray"}) {
        SCOPED_TRACE(name.toStdString());
        const StartupItem* item = fx.find(listed, name);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled);
        EXPECT_EQ(service.toggleStartupItem(*item, false), std::nullopt);
        EXPECT_FALSE(fx.find(service.scanStartupItems(), name)->isEnabled);
        StartupItem stale = *item;
        // The copied item still carries the path of the first scan: mine.desktop in the user
        // folder, or the system tray.desktop. Switching it on and off again must act on whatever
        // files exist at that moment.
        stale.isEnabled = false;  // what a list updated without a rescan holds
        EXPECT_EQ(service.toggleStartupItem(stale, true), std::nullopt);
        EXPECT_TRUE(fx.find(service.scanStartupItems(), name)->isEnabled);
        EXPECT_EQ(service.toggleStartupItem(stale, false), std::nullopt);
        EXPECT_FALSE(fx.find(service.scanStartupItems(), name)->isEnabled);
    }
    // After off, on and off for Tray, the system file still equals what was shipped.
    EXPECT_EQ(testenv::contents(fx.dir / "etc/xdg/autostart/tray.desktop"), desktopEntry("Tray"));
    // Exactly two files are left in the user folder: Mine edited in place and Tray's current copy.
    // No .disabled file and no stray copy remain.
    EXPECT_EQ(QDir(user).entryList(QDir::Files), (QStringList{"mine.desktop", "tray.desktop"}));
}

TEST(StartupScan, AUserCopyOverridesTheSystemEntryButASwitchedOffNameDoesNot) {
    Fixture fx;
    const QString user = fx.dir / "home/.config/autostart";
    // An older switch renamed the user's override away: the session starts the system entry again.
    ASSERT_TRUE(fx.write("home/.config/autostart/tray.desktop.disabled", desktopEntry("Tray", "Hidden=true\n")));
    ASSERT_TRUE(fx.write("etc/xdg/autostart/tray.desktop", desktopEntry("Tray")));
    // A user copy under the plain name does override the system entry. Its Hidden=true makes News
    // listed from the user path, off.
    ASSERT_TRUE(fx.write("home/.config/autostart/news.desktop", desktopEntry("News", "Hidden=true\n")));
    ASSERT_TRUE(fx.write("etc/xdg/autostart/news.desktop", desktopEntry("News")));
    StartupManagerService service(fx.environment());
    QList<StartupItem> items = service.scanStartupItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(fx.find(items, "Tray")->isEnabled);
    EXPECT_EQ(fx.find(items, "Tray")->path, fx.dir / "etc/xdg/autostart/tray.desktop");
    EXPECT_FALSE(fx.find(items, "News")->isEnabled);
    EXPECT_EQ(fx.find(items, "News")->path, user + "/news.desktop");

    // Switching it off writes a user copy the session reads.
    EXPECT_EQ(service.toggleStartupItem(*fx.find(items, "Tray"), false), std::nullopt);
    EXPECT_TRUE(testenv::contents(user + "/tray.desktop").contains("\nHidden=true"));
    EXPECT_FALSE(fx.find(service.scanStartupItems(), "Tray")->isEnabled);
}

TEST(StartupScan, TheStateShownIsTheStateTheSessionWillUse) {
    // Each case gives the keys added to a system entry, the desktops the session reports, and what
    // the scan must show. The last column is the entry's file id, which defaults to "app".
    struct Case {
        const char* what;
        QString extra;        // keys added to the entry
        QStringList desktops;
        bool on;
        bool switchable;
        bool notHere;
        QString id = "app";
    };
    // An entry that is started elsewhere, or whose TryExec program cannot be found, is off, not
    // switchable, and carries a reason it does not start here. The session's own helpers, matched
    // by file id or by their Exec program, are on but not switchable, and carry no such reason.
    const QList<Case> cases = {
        {"plain", "", {"KDE"}, true, true, false},
        {"Hidden", "Hidden=true\n", {"KDE"}, false, true, false},
        {"GNOME switch", "X-GNOME-Autostart-enabled=false\n", {"KDE"}, false, true, false},
        {"only another desktop", "OnlyShowIn=GNOME;Unity;\n", {"KDE"}, false, false, true},
        {"only this desktop", "OnlyShowIn=GNOME;KDE;\n", {"KDE"}, true, true, false},
        {"only some desktop, none set", "OnlyShowIn=GNOME;\n", {}, false, false, true},
        {"not this desktop", "NotShowIn=XFCE;KDE;\n", {"ubuntu", "KDE"}, false, false, true},
        {"not another desktop", "NotShowIn=XFCE;\n", {"KDE"}, true, true, false},
        {"systemd starts it under GNOME", "X-GNOME-HiddenUnderSystemd=true\n", {"ubuntu", "GNOME"}, false, false, true},
        {"systemd key elsewhere", "X-GNOME-HiddenUnderSystemd=true\n", {"KDE"}, true, true, false},
        {"TryExec missing", "TryExec=/opt/gone/bin/gone\n", {"KDE"}, false, false, true},
        {"TryExec absolute present", "TryExec=/usr/bin/present\n", {"KDE"}, true, true, false},
        {"TryExec from PATH", "TryExec=present\n", {"KDE"}, true, true, false},
        {"TryExec not on PATH", "TryExec=absent\n", {"KDE"}, false, false, true},
        {"accessibility bus", "", {"GNOME"}, true, false, false, "at-spi-dbus-bus"},
        {"keyring", "", {"GNOME"}, true, false, false, "gnome-keyring-secrets"},
        {"settings daemon", "", {"GNOME"}, true, false, false, "org.gnome.SettingsDaemon.Color"},
        {"user dirs", "", {"GNOME"}, true, false, false, "xdg-user-dirs"},
        {"polkit agent by program", "Exec=/usr/lib/policykit-1-gnome/polkit-gnome-authentication-agent-1\n",
         {"GNOME"}, true, false, false, "polkit-gnome-authentication-agent-1-custom"},
        {"polkit agent kde", "Exec=/usr/lib/x86_64-linux-gnu/libexec/polkit-kde-authentication-agent-1\n",
         {"KDE"}, true, false, false, "my-agent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        // Only /usr/bin/present exists. An absolute TryExec is checked as written, and a bare name
        // is looked up in the program folders set below, so "present" is found and "absent" is
        // not.
        fx.runner.install("/usr/bin/present");
        QByteArray text = "[Desktop Entry]\nType=Application\nName=App\n" + c.extra.toUtf8();
        // Every case gets the default Exec unless its extra keys already set an absolute one,
        // which the polkit cases use to be recognised by program path.
        if (!c.extra.contains("Exec=/")) text += "Exec=/usr/bin/app\n";
        ASSERT_TRUE(fx.write("etc/xdg/autostart/" + c.id + ".desktop", text));
        StartupManagerService::Environment env = fx.environment();
        env.desktops = c.desktops;
        env.programFolders = {"/usr/local/bin", "/usr/bin"};
        const QList<StartupItem> items = StartupManagerService(env).scanStartupItems();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].isEnabled, c.on);
        EXPECT_EQ(items[0].isSafeToDisable, c.switchable);
        EXPECT_EQ(items[0].notStartedHere.has_value(), c.notHere);
    }
}

TEST(StartupSwitch, SystemdUnitsThroughSystemctlAndCheckedAfterwards) {
    Fixture fx;
    fx.runner.install("/usr/bin/systemctl");
    StartupManagerService service(fx.environment());
    const StartupItem sync("File sync", fx.dir / "home/.config/systemd/user/sync.service", T::userAgent, true,
                           QString("sync.service"), true, std::nullopt, O::systemdUnit);
    // The answer to is-enabled is "disabled" with exit code 1. The switch-off counts this as
    // confirmed and returns no error after the two recorded commands.
    fx.runner.answer("/usr/bin/systemctl", RecordedRunner::ran("disabled\n", 1), "is-enabled");
    EXPECT_EQ(service.toggleStartupItem(sync, false), std::nullopt);
    EXPECT_EQ(fx.runner.commandLines(),
              (QStringList{"/usr/bin/systemctl --user disable -- sync.service",
                           "/usr/bin/systemctl --user is-enabled -- sync.service"}));

    // The enable answer fails with systemctl's own message. The error keeps that message with its
    // final period and newline removed, and its code is 0.
    fx.runner.answer("/usr/bin/systemctl", RecordedRunner::ran("Failed to enable unit: Unit file x.service does not exist.\n", 1),
                     "enable");
    const StartupItem missing("X", "/nowhere/x.service", T::userAgent, false, QString("x.service"), true, std::nullopt,
                              O::systemdUnit);
    EXPECT_EQ(service.toggleStartupItem(missing, true),
              (StartupSwitchError{0, KeptItem("X", "systemctl answered: Failed to enable unit: Unit file x.service does not exist")}));

    // Commands already made are counted so the check at the end can show that the refused switches
    // below run no command.
    const int before = int(fx.runner.commandLines().size());
    // Names that start with a dash, hold more than one @, hold a semicolon, or are empty are all
    // refused before systemctl is called.
    for (const QString bad : {"--global.service", "-x.service", "a@b@c.service", "x;y.service", ""}) {
        const StartupItem evil("E", "/x", T::userAgent, true, bad, true, std::nullopt, O::systemdUnit);
        EXPECT_TRUE(service.toggleStartupItem(evil, false).has_value()) << bad.toStdString();
    }
    // The session's own units are never switched off, whatever the list says.
    const StartupItem bus("Bus", "/usr/lib/systemd/user/dbus.socket", T::systemAgent, true, QString("dbus.socket"),
                          true, std::nullopt, O::systemdUnit);
    // The session's D-Bus socket is refused even though the item says it is switchable.
    EXPECT_TRUE(service.toggleStartupItem(bus, false).has_value());
    EXPECT_EQ(fx.runner.commandLines().size(), before);  // refused before any command
}

namespace {

// A systemctl --user that keeps unit states as systemd does: `disable` cannot undo a unit switched
// on for all users; `mask` switches it off for this user and `unmask` gives it back.
struct FakeSystemctl {
    // Unit states are keyed by unit name. `global` holds the units switched on for all users,
    // which `disable` cannot change.
    QHash<QString, QString> states;
    QSet<QString> global;
    QStringList lines;
    platform::CommandResult operator()(const platform::CommandRequest& r) {
        lines << r.arguments.join(' ');
        // Requests have the shape "--user verb -- unit", so the verb is argument 1 and the unit is
        // argument 3.
        const QString verb = r.arguments.value(1), unit = r.arguments.value(3);
        // operator[] inserts an empty state for a unit not seen before. is-enabled then answers a
        // bare newline with exit code 1, and the list-unit-files answer in the test below would
        // list that unit too.
        QString& state = states[unit];
        if (verb == "is-enabled") return RecordedRunner::ran(state.toUtf8() + "\n", state == "enabled" ? 0 : 1);
        // mask always wins. enable leaves a masked unit masked, and unmask falls back to enabled
        // for a global unit and disabled for any other.
        if (verb == "mask") state = "masked";
        else if (verb == "unmask") state = global.contains(unit) ? "enabled" : "disabled";
        else if (verb == "enable") state = state == "masked" ? "masked" : "enabled";
        else if (verb == "disable" && !global.contains(unit) && state != "masked") state = "disabled";
        return RecordedRunner::ran({});
    }
};

}  // namespace

TEST(StartupSwitch, AUnitOnForAllUsersIsMaskedForThisUserAndUnmaskedAgain) {
    Fixture fx;
    ASSERT_TRUE(fx.write("usr/lib/systemd/user/agent.socket", "[Unit]\nDescription=Agent socket\n"));
    ASSERT_TRUE(fx.write("usr/lib/systemd/user/dbus.socket", "[Unit]\nDescription=D-Bus User Message Bus Socket\n"));
    fx.runner.install("/usr/bin/systemctl");
    // The fake is shared because env.run keeps its own copy of the lambda. The test still reads
    // the same states and lines through `fake`.
    auto fake = std::make_shared<FakeSystemctl>();
    fake->states = {{"agent.socket", "enabled"}, {"dbus.socket", "enabled"}};
    fake->global = {"agent.socket", "dbus.socket"};
    StartupManagerService::Environment env = fx.environment();
    env.run = [fake](const platform::CommandRequest& r) {
        // The list-unit-files answer is rebuilt from the fake's current states on every scan, so a
        // mask shows up in the rescan. Each line gives "enabled" as the preset.
        if (r.arguments.value(1) == "list-unit-files") {
            QByteArray out;
            for (auto it = fake->states.cbegin(); it != fake->states.cend(); ++it)
                out += it.key().toUtf8() + " " + it.value().toUtf8() + " enabled\n";
            return RecordedRunner::ran(out);
        }
        return (*fake)(r);
    };
    StartupManagerService service(env);
    QList<StartupItem> items = service.scanStartupItems();
    ASSERT_TRUE(fx.find(items, "Agent socket"));
    const StartupItem agent = *fx.find(items, "Agent socket");
    EXPECT_EQ(StartupTypes::rawValue(agent.type), "User Service (All Users)");
    EXPECT_TRUE(agent.isSafeToDisable);
    ASSERT_TRUE(fx.find(items, "D-Bus User Message Bus Socket"));
    // Both sockets come from the system folder and are on for all users. Only the D-Bus socket is
    // listed as not switchable.
    EXPECT_FALSE(fx.find(items, "D-Bus User Message Bus Socket")->isSafeToDisable);

    // disable would leave a global unit on, so switching it off must mask it. The fake records the
    // mask command line.
    EXPECT_EQ(service.toggleStartupItem(agent, false), std::nullopt);
    EXPECT_TRUE(fake->lines.contains("--user mask -- agent.socket"));
    items = service.scanStartupItems();
    ASSERT_TRUE(fx.find(items, "Agent socket"));  // a masked unit stays listed, off
    EXPECT_FALSE(fx.find(items, "Agent socket")->isEnabled);

    // Switching on unmasks the unit. Because it is global, the fake's state returns to enabled and
    // the rescan lists it as on.
    EXPECT_EQ(service.toggleStartupItem(*fx.find(items, "Agent socket"), true), std::nullopt);
    EXPECT_TRUE(fake->lines.contains("--user unmask -- agent.socket"));
    EXPECT_EQ(fake->states.value("agent.socket"), "enabled");
    EXPECT_TRUE(fx.find(service.scanStartupItems(), "Agent socket")->isEnabled);
}

TEST(StartupScan, ThisMachinesAutostartEntriesAreListed) {
    // The real system folders (read only); the home is the test's own.
    const QList<StartupItem> items = StartupManagerService(StartupManagerService::Environment::standard()).scanStartupItems();
    const QFileInfoList system = QDir("/etc/xdg/autostart").entryInfoList({"*.desktop"}, QDir::Files);
    // A machine without system autostart entries has nothing to compare against, so the test is
    // skipped.
    if (system.isEmpty()) GTEST_SKIP() << "no autostart entries on this machine";
    int autostart = 0;
    for (const StartupItem& item : items) autostart += item.origin == O::xdgAutostart;
    EXPECT_GT(autostart, 0);
}

// A row shows the application's picture where its entry names one, else a symbol for what it is;
// never the blank page of the entry's own file.
TEST(StartupScan, RowsShowTheApplicationsPictureOrASymbolForTheirKind) {
    Fixture fx;
    // A solid red 48×48 picture makes the check easy: the centre pixel of the drawn icon must be
    // red.
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString picture = fx.dir / "pictures/chat.png";
    QDir().mkpath(QFileInfo(picture).absolutePath());
    ASSERT_TRUE(red.save(picture));
    ASSERT_TRUE(fx.write("home/.config/autostart/chat.desktop", desktopEntry("Chat", "Icon=" + picture + "\n")));
    ASSERT_TRUE(fx.write("home/.config/autostart/plain.desktop", desktopEntry("Plain", "Icon=no-such-icon-anywhere\n")));
    ASSERT_TRUE(fx.write("home/.config/systemd/user/sync.service", "[Unit]\nDescription=File sync\n"));
    fx.runner.install("/usr/bin/systemctl");
    fx.runner.answer("/usr/bin/systemctl", RecordedRunner::ran("sync.service enabled enabled\n"), "list-unit-files");
    const QList<StartupItem> items = fx.scan();
    // Both sides are drawn at 32×32 and converted to the same pixel format, so comparing two
    // images compares only their pixels.
    const auto image = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32); };
    // The expected symbol is drawn in the same grey and at the same size that the row's symbol is
    // expected to use.
    const auto symbol = [&](const QString& name) { return image(platform::symbolIcon(name, 32, QColor(142, 142, 147))); };

    const StartupItem* chat = fx.find(items, "Chat");
    ASSERT_NE(chat, nullptr);
    const QImage chatPicture = image(chat->icon());
    ASSERT_FALSE(chatPicture.isNull());
    EXPECT_EQ(QColor(chatPicture.pixel(16, 16)), QColor(Qt::red));

    struct Case {
        const char* name;
        QString symbolName;
    };
    // An Icon key that names nothing found falls back to the generic application symbol. A systemd
    // unit, which has no Icon key, gets the gear symbol.
    for (const Case& c : {Case{"Plain", "app.fill"_sym}, Case{"File sync", "gearshape.fill"_sym}}) {
        SCOPED_TRACE(c.name);
        const StartupItem* item = fx.find(items, c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(image(item->icon()), symbol(c.symbolName));
        // The row's icon must also differ from the icon the file system would show for the entry's
        // own file.
        EXPECT_NE(image(item->icon()), image(platform::iconForPath(item->path)));
    }
}

// What lies in an entry's place may be no entry: a FIFO (whose open would wait for a writer for
// good), a socket, a link to /dev/zero, a single line of ten megabytes or a property list nested
// fifty thousand levels deep. The scan passes each over, lists the real entries and ends.
TEST(StartupScan, AFifoSocketDeviceOrOversizedFileInAnEntrysPlaceIsPassedOver) {
    Fixture fx;
    ASSERT_TRUE(fx.write("home/.config/autostart/mine.desktop", desktopEntry("Mine")));
    ASSERT_TRUE(fx.write("home/Library/LaunchAgents/com.vendor.sync.plist", plistWithProgram("/usr/bin/sync-agent")));
    QStringList fifos;
    for (const QString& folder : {QStringLiteral("home/.config/autostart"), QStringLiteral("home/Library/LaunchAgents"),
                                  QStringLiteral("home/.config/systemd/user")}) {
        // Each folder gets the suffix its scanner reads, .desktop, .service or .plist, so every
        // odd file is one the scan would otherwise try to open.
        const QString suffix = folder.endsWith("autostart") ? ".desktop" : folder.endsWith("user") ? ".service" : ".plist";
        const QString place = fx.dir.makeDir(folder);
        // Only the FIFOs are collected, because opening one for reading waits for a writer. The
        // check below watches those paths.
        fifos << place + "/fifo" + suffix;
        ASSERT_TRUE(testenv::makeFifo(fifos.last()));
        ASSERT_TRUE(testenv::makeSocket(place + "/socket" + suffix));
        ASSERT_TRUE(testenv::makeLinkToZero(place + "/zero" + suffix));
        ASSERT_TRUE(testenv::writeBytes(place + "/long" + suffix, testenv::longLine()));
        ASSERT_TRUE(testenv::writeBytes(place + "/deep" + suffix, testenv::deepXmlList(50000)));
    }
    QList<StartupItem> items;
    // The scan must end without waiting on any of the FIFOs. The normal entries written at the
    // start must still be listed.
    ASSERT_TRUE(testenv::endsWithoutWaitingOn(fifos, [&] { items = fx.scan(); }));
    EXPECT_TRUE(fx.find(items, "Mine"));
    EXPECT_TRUE(fx.find(items, "Vendor Sync"));
}
