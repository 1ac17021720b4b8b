// SPDX-License-Identifier: GPL-3.0-or-later
// What Linux records about installed and removed software and running applications, parsed from
// recorded files and tool output, and the names checked before they reach a removal command.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/apps/PackageAnswers.h"
#include "platform/apps/PackageNames.h"
#include "platform/apps/PackageTools.h"
#include "platform/apps/SoftwareInventory.h"
#include "support/TestEnvironment.h"

namespace {

namespace pa = platform::apps;

TEST(PackageNames, EachKindOfNameFollowsItsGrammar) {
    struct Case {
        const char* name;
        bool debian, flatpak, snap;
    };
    // Each name is checked against all three grammars, so a case also shows which kinds reject it:
    // a leading '-', a ';' or a space, a single letter and an empty name fail every one, and upper
    // case is accepted only in Flatpak ids.
    const Case cases[] = {
        {"vim", true, false, true},
        {"libstdc++6", true, false, false},
        {"google-chrome-stable", true, false, true},
        {"org.gnome.Calculator", false, true, false},  // Debian names are lower-case
        {"org.gnome.calculator", true, true, false},   // dots are allowed in Debian names
        {"com.Spotify.Client", false, true, false},
        {"io.github.some_app-Name", false, true, false},
        {"io.git-hub.App", false, false, false},        // Flatpak allows '-' in the last element only
        {"--purge", false, false, false},
        {"-y", false, false, false},
        {"--system", false, false, false},
        {"vim;rm", false, false, false},
        {"vim rm", false, false, false},
        {"v", false, false, false},
        {"", false, false, false},
        {"org.example", true, false, false},           // two elements: no Flatpak id
        {"org.1example.App", false, false, false},     // an element starts with a digit
        {"org..App", false, false, false},
        {"firefox_firefox", false, false, false},
        {"snap-", true, false, false},
        {"a--b", true, false, false},
        {"123", true, false, false},                   // a snap name needs a letter
        {"Vim", false, false, false},
        {"org.exämple.App", false, false, false},
    };
    for (const Case& c : cases) {
        // Decoded as UTF-8 so org.exämple.App reaches the checks with its non-ASCII letter, which
        // every grammar rejects.
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(pa::isValidDebianPackageName(name), c.debian) << c.name;
        EXPECT_EQ(pa::isValidFlatpakId(name), c.flatpak) << c.name;
        EXPECT_EQ(pa::isValidSnapName(name), c.snap) << c.name;
    }
    // Length limits: a 41-letter snap name and a Flatpak id whose last element has 250 letters are
    // both refused.
    EXPECT_FALSE(pa::isValidSnapName(QString(41, 'a')));
    EXPECT_FALSE(pa::isValidFlatpakId("org.example." + QString(250, 'a')));
}

// Names from files or tool output reach removal commands only after their grammar check, and then
// only after '--', so none can be read as an option.
TEST(PackageNames, RemovalCommandsRunOnlyWithAWellFormedNameAfterTheEndOfOptions) {
    QList<platform::CommandRequest> seen;
    // Records each request and answers success with an apt simulation line, so calls that pass
    // their name check have output to read and no real command starts.
    const pa::CommandRunnerFunction run = [&](const platform::CommandRequest& request) {
        seen << request;
        platform::CommandResult result;
        result.started = true;
        result.exitCode = 0;
        result.output = "Remv vim [2:9.0]\n";
        return result;
    };
    // A name from a file or a tool's output that would be an option never reaches the command.
    EXPECT_FALSE(pa::removeDebianPackage(run, "--purge").removed);
    EXPECT_FALSE(pa::removeDebianPackage(run, "vim -y").removed);
    EXPECT_FALSE(pa::uninstallFlatpak(run, "--all", false).removed);
    // Two elements are no Flatpak id, so this is refused even though it is not an option.
    EXPECT_FALSE(pa::uninstallFlatpak(run, "org.example", false).removed);
    EXPECT_FALSE(pa::removeSnap(run, "--purge").removed);
    EXPECT_FALSE(pa::simulatedRemovals(run, "-o=APT::Get::Trivial-Only=false"));
    // A list holding one option-like name yields nothing at all, and so does a path list with an
    // option and a relative path.
    EXPECT_TRUE(pa::debianPackages(run, {"--admindir=/tmp"}).isEmpty());
    EXPECT_TRUE(pa::packagesOwning(run, {"--admindir=/tmp", "bin/relative"}).isEmpty());
    // An empty record proves none of the refused calls reached the runner.
    EXPECT_TRUE(seen.isEmpty());

    // Well-formed names follow "--".
    EXPECT_TRUE(pa::removeDebianPackage(run, "vim").removed);
    EXPECT_TRUE(pa::uninstallFlatpak(run, "org.example.App", true).removed);
    EXPECT_TRUE(pa::removeSnap(run, "firefox").removed);
    EXPECT_EQ(pa::simulatedRemovals(run, "vim"), QStringList{"vim"});
    // One request per accepted call, in call order.
    ASSERT_EQ(seen.size(), 4);
    // apt-get arrives as an argument of the program run, with --yes before the '--' that ends
    // options and the name after it.
    EXPECT_EQ(seen[0].arguments, (QStringList{pa::kAptGet, "remove", "--yes", "--", "vim"}));
    // The true passed to uninstallFlatpak shows here as --system.
    EXPECT_EQ(seen[1].arguments, (QStringList{"uninstall", "--noninteractive", "--system", "--", "org.example.App"}));
    // Snap removal goes through pkexec, which gets the snap tool and its arguments.
    EXPECT_EQ(seen[2].program, pa::kPkexec);
    EXPECT_EQ(seen[2].arguments, (QStringList{pa::kSnap, "remove", "--", "firefox"}));
    // -s makes the removal a simulation; its Remv line gave the {"vim"} checked above.
    EXPECT_EQ(seen[3].arguments, (QStringList{"-s", "remove", "--", "vim"}));
}

TEST(SoftwareRecords, PackageArchitecturesComeFromTheirOwnRecords) {
    // `dpkg-query -W -f='${Package}\t${Version}\t${Installed-Size}\t${Architecture}\n' ...`
    const auto packages = pa::parseDpkgQuery("vim\t2:9.0.1378-2\t3650\tamd64\nwine32:i386\t8.0\t900\ti386\n"
                                             "fonts-inter\t3.19\t5000\tall\n");
    EXPECT_EQ(packages.value("vim").architecture, "amd64");
    EXPECT_EQ(packages.value("wine32").architecture, "i386");
    EXPECT_EQ(packages.value("fonts-inter").architecture, "all");
    // The fifth column of a flatpak list line is its architecture.
    const auto flatpaks = pa::parseFlatpakList("org.gnome.Maps\t46.0\t12.0 MB\tuser\taarch64\n");
    ASSERT_EQ(flatpaks.size(), 1);
    EXPECT_EQ(flatpaks[0].architecture, "aarch64");

    // The first bytes of /bin/ls on an x86-64 machine, and of an ARM64 and a big-endian s390x program.
    const QByteArray x86 = QByteArray::fromHex("7f454c460201010000000000000000000300" "3e00" "01000000");
    const QByteArray arm = QByteArray::fromHex("7f454c460201010000000000000000000300" "b700" "01000000");
    const QByteArray s390 = QByteArray::fromHex("7f454c460202010000000000000000000003" "0016" "00000001");
    EXPECT_EQ(pa::elfArchitecture(x86), "x86_64");
    EXPECT_EQ(pa::elfArchitecture(arm), "aarch64");
    EXPECT_EQ(pa::elfArchitecture(s390), "s390x");
    // A script is no ELF file, and a header cut short after its first four bytes gives no answer
    // either.
    EXPECT_FALSE(pa::elfArchitecture("#!/bin/sh\nexec /opt/app/bin/app \"$@\"\n"));
    EXPECT_FALSE(pa::elfArchitecture("\x7f" "ELF"));
    // Debian's names for them, said in those words; "all" runs on any processor.
    const QList<std::pair<QString, QString>> names = {{"amd64", "x86_64"}, {"arm64", "aarch64"}, {"i386", "i386"},
                                                      {"all", "Architecture-independent"}, {"mips64el", "mips64el"}};
    // Names Debian shares with the processor's own, such as i386 and mips64el, come back
    // unchanged.
    for (const auto& [debian, said] : names) EXPECT_EQ(pa::debianArchitectureName(debian), said) << debian.toStdString();
}

TEST(SoftwareRecords, RemovedPackagesFromDpkgStatesAndLog) {
    // `dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\n'` on a machine where Slack was removed
    // without purging, and a package left "rc" for one architecture is installed for another.
    const QByteArray states =
        "ii \tvim\n"
        "rc \tslack-desktop\n"
        "rc \tlibfoo1:i386\n"
        "ii \tlibfoo1:amd64\n"
        "un \tnever-there\n"
        "iU \thalf-done\n"
        "rc \tzoom\n";
    // 'rc' entries are config-files-only in file order unless the package is installed for another
    // architecture, as libfoo1 is for amd64; 'iU' counts as installed and 'un' does not.
    const pa::PackageStates parsed = pa::parseDpkgStates(states);
    EXPECT_EQ(parsed.configFilesOnly, (QStringList{"slack-desktop", "zoom"}));
    EXPECT_TRUE(parsed.installed.contains("vim"));
    EXPECT_TRUE(parsed.installed.contains("libfoo1"));
    EXPECT_TRUE(parsed.installed.contains("half-done"));
    EXPECT_FALSE(parsed.installed.contains("never-there"));

    // Lines of /var/log/dpkg.log as dpkg writes them.
    const QByteArray log =
        "2026-12-12 21:00:42 startup packages remove\n"
        "2026-12-12 21:00:42 status installed slack-desktop:amd64 4.41.105\n"
        "2026-12-12 21:00:42 remove slack-desktop:amd64 4.41.105 <none>\n"
        "2026-12-12 21:00:43 status config-files slack-desktop:amd64 4.41.105\n"
        "2026-12-12 21:01:10 purge discord:amd64 0.0.76 <none>\n"
        "2026-12-12 21:02:00 install vim:amd64 <none> 2:9.0.1378-2\n"
        "2026-12-12 21:03:00 remove slack-desktop:amd64 4.41.105 <none>\n"
        "garbage\n";
    // remove and purge lines count while install, status and startup lines do not; the second
    // removal of slack-desktop is not listed again, the architecture is dropped, and a line that
    // does not parse is skipped.
    EXPECT_EQ(pa::parseDpkgLogRemovals(log), (QStringList{"slack-desktop", "discord"}));
}

TEST(SoftwareRecords, SnapListFlatpakInfoAndCgroups) {
    // `snap list` as snapd prints it.
    const QByteArray snapList =
        "Name      Version          Rev    Tracking         Publisher   Notes\n"
        "core22    20240111         1122   latest/stable    canonical✓  base\n"
        "firefox   121.0-1          3600   latest/stable/…  mozilla✓    -\n";
    // The header line is skipped and only name, version and revision are kept from each row.
    EXPECT_EQ(pa::parseSnapList(snapList),
              (QList<pa::SnapPackage>{{"core22", "20240111", "1122"}, {"firefox", "121.0-1", "3600"}}));

    // A Flatpak process's /.flatpak-info, and a runtime's (no application).
    const QByteArray appInfo =
        "[Application]\nname=org.gnome.Maps\nruntime=runtime/org.gnome.Platform/x86_64/46\n\n"
        "[Instance]\ninstance-id=2405392104\napp-path=/var/lib/flatpak/app/org.gnome.Maps/x86_64/stable/abc/files\n"
        "arch=x86_64\nflatpak-version=1.14.4\n";
    EXPECT_EQ(pa::parseFlatpakInfoApplication(appInfo), "org.gnome.Maps");
    // The name must come from the [Application] group: a [Runtime] group or a name under
    // [Instance] gives nothing.
    EXPECT_FALSE(pa::parseFlatpakInfoApplication("[Runtime]\nname=org.gnome.Platform\n"));
    EXPECT_FALSE(pa::parseFlatpakInfoApplication("[Instance]\nname=org.gnome.Maps\n"));

    struct Case {
        const char* cgroup;
        std::optional<QString> id;
    };
    // The id comes from the cgroup path's last element: app-flatpak-<id>-<n>.scope,
    // app-gnome-<id>-<n>.scope with \x2d turned back into '-', app-<id>@<instance>.service, and
    // snap.<snap>.<app>-<n>.scope joined with '_'; the other forms here, app-a-b-c-99.scope among
    // them, give none.
    const Case cases[] = {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.gnome.Maps-4711.scope\n",
         "org.gnome.Maps"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-google\\x2dchrome-9187.scope\n",
         "google-chrome"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.kde.dolphin@a1b2c3.service\n",
         "org.kde.dolphin"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-steam-3120.scope\n", "steam"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "snap.firefox.firefox-6a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d.scope\n",
         "firefox_firefox"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.code.code-1234.scope\n", "code_code"},
        // A terminal's shells, a session service, a system service, cgroup v1 without units.
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/vte-spawn-8d3c.scope\n", std::nullopt},
        {"0::/user.slice/user-1000.slice/user@1000.service/session.slice/org.gnome.Shell@x11.service\n", std::nullopt},
        {"0::/system.slice/cron.service\n", std::nullopt},
        {"9:name=systemd:/\n4:memory:/process_api/1e01d0113abe2a72\n0::/\n", std::nullopt},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-a-b-c-99.scope\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pa::parseCgroupApplicationId(c.cgroup), c.id) << c.cgroup;
}

TEST(SoftwareInventory, InstalledApplicationsFromSnapAndFlatpakRecords) {
    testenv::ScratchDir root;
    auto put = [&](const QString& relative, const QByteArray& text) {
        const QString path = root / relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    };
    // Only .snap files directly in the snaps folder count, 700 plus 300 making 1000; the 900-byte
    // download in partial/ is left out.
    put("var/lib/snapd/snaps/firefox_3600.snap", QByteArray(700, 's'));
    put("var/lib/snapd/snaps/core22_1122.snap", QByteArray(300, 's'));
    put("var/lib/snapd/snaps/partial/firefox_3601.snap.partial", QByteArray(900, 'p'));
    EXPECT_EQ(pa::snapPackagesBytes(root / "var/lib/snapd/snaps"), 1000);

    // A Flatpak installation: "current" and "active" link to the deployment in use.
    put("flatpak/app/org.gnome.Maps/x86_64/stable/abc/files/bin/maps", QByteArray(100, 'f'));
    // Relative links as Flatpak lays them: current names the branch and active the deployment,
    // which resolves to x86_64/stable/abc.
    QFile::link("x86_64/stable", root / "flatpak/app/org.gnome.Maps/current");
    QFile::link("abc", root / "flatpak/app/org.gnome.Maps/x86_64/stable/active");
    // An id folder with no deployment adds nothing and never reaches measure.
    QDir().mkpath(root / "flatpak/app/org.broken.App");  // no deployment: nothing
    int walks = 0;
    // Counts its calls and answers 100 bytes, checking that only the active deployment's files
    // folder is asked for.
    const auto measure = [&](const QString& path) {
        ++walks;
        EXPECT_TRUE(path.endsWith("/org.gnome.Maps/x86_64/stable/abc/files")) << path.toStdString();
        return qint64(100);
    };
    EXPECT_EQ(pa::flatpakApplicationsBytes(root / "flatpak/app", measure), 100);
    EXPECT_EQ(pa::flatpakApplicationsBytes(root / "flatpak/app", measure), 100);
    // Both calls return 100 but measure ran once, so the second sum for the same deployment is had
    // without measuring it again.
    EXPECT_EQ(walks, 1);  // the same deployment is not walked again
}

}  // namespace
