// SPDX-License-Identifier: GPL-3.0-or-later
// The text rules of the startup scan and switches, checked on tables and recorded output.

#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "tools/system/StartupRules.h"

namespace R = StartupRules;

// The table checks each file name against the entry test, the switched-off test and the label.
// Files ending in .disabled or .bak count as switched off and lose that suffix in the label. Files
// that are not taken still get a label with their last extension dropped: "x.plist.orig" keeps
// "x.plist".
TEST(StartupRules, LaunchdNamesAndLabels) {
    struct Case {
        QString file;
        bool taken, off;
        QString label, display;
    };
    const QList<Case> cases = {
        {"com.vendor.agent.plist", true, false, "com.vendor.agent", "Vendor Agent"},
        {"com.vendor.agent.plist.disabled", true, true, "com.vendor.agent", "Vendor Agent"},
        {"x.plist.bak", true, true, "x", "X"},
        {"x.bak", true, true, "x", "X"},
        {"notes.txt", false, false, "notes", "Notes"},
        {"x.plist.orig", false, false, "x.plist", "X Plist"},
        {"com.google.keystone.plist", true, false, "com.google.keystone", "Google Keystone"},
        {"studio.x.plist", true, false, "studio.x", "Studx"},
        {"iTerm2.plist", true, false, "iTerm2", "Iterm2"},
        {"com.plist", true, false, "com", "Com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(R::isLaunchdEntry(c.file), c.taken);
        EXPECT_EQ(R::isSwitchedOffName(c.file), c.off);
        EXPECT_EQ(R::launchdLabel(c.file), c.label);
        // The display name here comes from the label alone, with no program.
        EXPECT_EQ(R::displayName(R::launchdWorkingName(c.label, std::nullopt), c.label), c.display);
    }
    const QString program = "/Applications/Foo.app/Contents/MacOS/Foo Sync";
    // A program inside an app bundle names the entry by its executable, "Foo Sync".
    EXPECT_EQ(R::displayName(R::launchdWorkingName("com.foo.sync", program), "com.foo.sync"), "Foo Sync");
    // A program outside a bundle leaves the label's first segment off: "foo.sync".
    EXPECT_EQ(R::launchdWorkingName("com.foo.sync", QString("/usr/local/bin/foo")), "foo.sync");
}

// "Program" wins over "ProgramArguments". Otherwise the first argument is used. An empty list, a
// non-string "Program" or neither key gives nothing.
TEST(StartupRules, LaunchdProgramKeys) {
    EXPECT_EQ(R::launchdProgram({{"Program", "/a/b"}, {"ProgramArguments", QVariantList{"/c"}}}), "/a/b");
    EXPECT_EQ(R::launchdProgram({{"ProgramArguments", QVariantList{"/c", "-x"}}}), "/c");
    EXPECT_EQ(R::launchdProgram({{"ProgramArguments", QVariantList{}}}), std::nullopt);
    EXPECT_EQ(R::launchdProgram({{"Program", 12}}), std::nullopt);
    EXPECT_EQ(R::launchdProgram({{"Label", "x"}}), std::nullopt);
}

// Only a trailing .disabled or .bak is removed. A name with neither comes back unchanged.
TEST(StartupRules, SwitchedOnNameChangesTheFileNameOnly) {
    EXPECT_EQ(R::switchedOnName("x.plist.disabled"), "x.plist");
    EXPECT_EQ(R::switchedOnName("x.plist.bak"), "x.plist");
    EXPECT_EQ(R::switchedOnName("a.desktop.disabled"), "a.desktop");
    EXPECT_EQ(R::switchedOnName("plain.desktop"), "plain.desktop");
}

// An existing key in [Desktop Entry] is replaced in place. A new key goes at the end of that
// group, before its blank line and the next group, and a same-named key in another group is never
// touched.
TEST(StartupRules, DesktopEntryKeysAreSetInTheirGroup) {
    const QByteArray entry = "# comment\n[Desktop Entry]\nName=Foo\nHidden=false\n\n[Desktop Action new]\nName=New\n";
    EXPECT_EQ(R::withDesktopEntryKey(entry, "Hidden", "true"),
              "# comment\n[Desktop Entry]\nName=Foo\nHidden=true\n\n[Desktop Action new]\nName=New\n");
    EXPECT_EQ(R::withDesktopEntryKey(entry, "X-GNOME-Autostart-enabled", "true"),
              "# comment\n[Desktop Entry]\nName=Foo\nHidden=false\nX-GNOME-Autostart-enabled=true\n\n"
              "[Desktop Action new]\nName=New\n");
    // A group at the end without a trailing newline gets the key after a newline added for it, and
    // still no trailing newline.
    EXPECT_EQ(R::withDesktopEntryKey("[Desktop Entry]\nName=A", "Hidden", "true"), "[Desktop Entry]\nName=A\nHidden=true");
    // Text with no [Desktop Entry] group comes back unchanged.
    EXPECT_EQ(R::withDesktopEntryKey("no group\n", "Hidden", "true"), "no group\n");
}

TEST(StartupRules, SystemdListingAndUnitFiles) {
    // Recorded from `systemctl --user list-unit-files --no-legend --no-pager` (systemd 252).
    const QByteArray recorded =
        "at-spi-dbus-bus.service        static   -\n"
        "systemd-tmpfiles-setup.service disabled enabled\n"
        "dirmngr.socket                 enabled  enabled\n"
        "syncthing.service              enabled  enabled\n"
        "foo@.service                   indirect enabled\n"
        "-evil.service                  enabled  enabled\n"
        "\n";
    // Six listed lines give five states: "-evil.service" is dropped and the blank line is ignored.
    // Each state is the second column.
    const auto states = R::parseUnitFileStates(recorded);
    EXPECT_EQ(states.size(), 5);
    EXPECT_EQ(states.value("dirmngr.socket"), "enabled");
    EXPECT_EQ(states.value("systemd-tmpfiles-setup.service"), "disabled");
    EXPECT_FALSE(states.contains("-evil.service"));
    EXPECT_TRUE(R::isEnabledState("enabled-runtime"));
    EXPECT_FALSE(R::isEnabledState("static"));
    EXPECT_TRUE(R::isSwitchableState("disabled"));
    EXPECT_FALSE(R::isSwitchableState("masked"));

    // Rejected: empty, no unit suffix, a shell character, leading dashes, a space, a path, two
    // '@', over-long (300 characters plus suffix), and a non-unit suffix.
    for (const QString& bad : {QString(), QString("x"), QString("foo;rm.service"), QString("--global.service"),
                               QString("a b.service"), QString("../x.service"), QString("a@b@c.service"),
                               QString(300, 'a') + ".service", QString("x.conf")})
        EXPECT_FALSE(R::isValidUnitName(bad)) << bad.toStdString();
    // Accepted: a socket, a template instance and an escaped "\x2d".
    for (const QString good : {"gpg-agent.socket", "foo@bar.service", "app-org.x\\x2d.service"})
        EXPECT_TRUE(R::isValidUnitName(good)) << good.toStdString();

    // Only the [Unit] group's Description is read, with comments skipped and blanks trimmed around
    // '=' and the value. Text without [Unit] gives an empty string.
    EXPECT_EQ(R::unitDescription("[Unit]\n# note\nDescription = Sync daemon \n[Service]\nDescription=no\n"),
              "Sync daemon");
    EXPECT_EQ(R::unitDescription("[Service]\nDescription=no\n"), "");
}
