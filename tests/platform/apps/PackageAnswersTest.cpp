// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's and Flatpak's answers as the tools print them (recorded on real machines), and the
// commands the removals run.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "platform/apps/AppIconLookup.h"
#include "platform/apps/BundleInfo.h"
#include "platform/apps/PackageAnswers.h"
#include "platform/apps/PackageTools.h"
#include "platform/processes/DesktopEntries.h"
#include "support/TestEnvironment.h"

namespace {

namespace pa = platform::apps;

TEST(PackageAnswers, DpkgSearchMapsEachPathToItsFirstOwner) {
    // Output of `dpkg -S /usr/share/applications/vim.desktop /usr/bin/vim.basic /usr/bin/x /usr/bin/gjs`.
    const QByteArray output =
        "vim-common: /usr/share/applications/vim.desktop\n"
        "vim: /usr/bin/vim.basic\n"
        "diversion by dash from: /bin/sh\n"
        "libgjs0g:amd64, gjs: /usr/bin/gjs\n"
        "dpkg-query: no path found matching pattern /usr/bin/x\n";
    // Diversion lines and dpkg-query errors name no owner. When a line lists several packages,
    // only the first is kept, without its architecture suffix, so /usr/bin/gjs maps to libgjs0g.
    const auto owners = pa::parseDpkgSearch(output);
    EXPECT_EQ(owners.size(), 3);
    EXPECT_EQ(owners.value("/usr/share/applications/vim.desktop"), "vim-common");
    EXPECT_EQ(owners.value("/usr/bin/vim.basic"), "vim");
    EXPECT_EQ(owners.value("/usr/bin/gjs"), "libgjs0g");
    EXPECT_FALSE(owners.contains("/bin/sh"));
}

TEST(PackageAnswers, DpkgQueryGivesVersionAndInstalledBytes) {
    // Each line carries a name, a version and a size in KiB, separated by tabs. The line without
    // tabs is dropped, libfoo loses its :amd64 suffix, and its empty size reads as 0.
    const auto packages = pa::parseDpkgQuery("vim\t2:9.0.1378-2+deb12u2\t3650\nlibfoo:amd64\t1.0\t\nbroken line\n");
    ASSERT_EQ(packages.size(), 2);
    // 3650 KiB becomes 3650 × 1024 = 3737600 bytes.
    EXPECT_EQ(packages.value("vim"), (pa::DebianPackage{"vim", "2:9.0.1378-2+deb12u2", 3650 * 1024, {}}));
    EXPECT_EQ(packages.value("libfoo").installedBytes, 0);
    // A size too large for a byte count shows none, never a wrapped figure.
    for (const char* size : {"20000000000000000", "9223372036854775807", "99999999999999999999"}) {
        // Each of these sizes is past the qint64 limit of 9223372036854775807 once multiplied by
        // 1024, for example 2×10^16 × 1024 ≈ 2.05×10^19, so each yields 0.
        const auto huge = pa::parseDpkgQuery(QByteArray("huge\t1\t") + size + "\n");
        EXPECT_EQ(huge.value("huge").installedBytes, 0) << size;
    }
    // 9007199254740991 × 1024 = 9223372036854774784, which is still 1023 below the qint64 limit,
    // so it is kept exactly.
    EXPECT_EQ(pa::parseDpkgQuery("big\t1\t9007199254740991\n").value("big").installedBytes, 9007199254740991LL * 1024);
}

TEST(PackageAnswers, FlatpakSizesAndList) {
    struct Case { const char* text; std::optional<qint64> bytes; };
    // Units are decimal (1.2 GB is 1200000000 bytes), and a non-breaking space or a decimal comma
    // is accepted. 16666666666 GB is about 1.67×10^19, past qint64, so it yields none, while
    // 9000000000 GB is 9×10^18 and fits.
    const Case cases[] = {{"1.2 GB", 1'200'000'000}, {"712.5\u00a0MB", 712'500'000}, {"15,0 kB", 15'000},
                          {"912 bytes", 912},       {"3 TB", 3'000'000'000'000},   {"lots", std::nullopt},
                          {"", std::nullopt},       {"16666666666GB", std::nullopt},
                          {"9223372036.854775807 GB", std::nullopt},
                          {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "000000000000000000000 TB", std::nullopt},
                          {"9000000000 GB", 9'000'000'000'000'000'000}};
    for (const Case& c : cases) EXPECT_EQ(pa::parseFlatpakSize(QString::fromUtf8(c.text)), c.bytes) << c.text;

    // The columns are ID, version, size and installation. The header line is dropped, and "system"
    // sets the fourth field of FlatpakApp to true.
    const QByteArray list =
        "org.gnome.Calculator\t46.1\t5.4\u00a0MB\tsystem\n"
        "com.spotify.Client\t1.2.31\t1.1 GB\tuser\n"
        "Application ID\tVersion\tSize\tInstallation\n";
    const auto apps = pa::parseFlatpakList(list);
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps[0], (pa::FlatpakApp{"org.gnome.Calculator", "46.1", 5'400'000, true, {}}));
    EXPECT_EQ(apps[1], (pa::FlatpakApp{"com.spotify.Client", "1.2.31", 1'100'000'000, false, {}}));
}

// Only the Remv lines name the removals. The result lists each package once, with the :all suffix
// and the bracketed version left off.
TEST(PackageAnswers, AptSimulationListsEveryRemovedPackage) {
    const QByteArray output =
        "Reading package lists...\nBuilding dependency tree...\n"
        "The following packages will be REMOVED:\n  vim vim-runtime\n"
        "0 upgraded, 0 newly installed, 2 to remove and 155 not upgraded.\n"
        "Remv vim [2:9.0.1378-2+deb12u2]\nRemv vim-runtime:all [2:9.0.1378-2+deb12u2]\n";
    EXPECT_EQ(pa::parseAptSimulationRemovals(output), (QStringList{"vim", "vim-runtime"}));
    EXPECT_TRUE(pa::parseAptSimulationRemovals("E: Unable to locate package nope\n").isEmpty());
}

TEST(PackageTools, RemovalsRunTheToolsWithArgumentListsAndReportRefusals) {
    QList<platform::CommandRequest> seen;
    int exitCode = 0;
    bool started = true;
    // The fake runner records every request and builds its result from the captured started and
    // exitCode. Changing those variables therefore changes the next call's answer, and a start
    // that failed reports exit code -1.
    const pa::CommandRunnerFunction run = [&](const platform::CommandRequest& request) {
        seen << request;
        platform::CommandResult result;
        result.started = started;
        result.exitCode = started ? exitCode : -1;
        return result;
    };
    EXPECT_TRUE(pa::uninstallFlatpak(run, "org.example.App", false).removed);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].program, pa::kFlatpak);
    // With the third argument false the command carries --user. The "--" keeps the application ID
    // from being read as an option.
    EXPECT_EQ(seen[0].arguments, (QStringList{"uninstall", "--noninteractive", "--user", "--", "org.example.App"}));

    EXPECT_TRUE(pa::removeDebianPackage(run, "vim").removed);
    EXPECT_EQ(seen[1].program, pa::kPkexec);
    // The Debian removal runs apt-get through pkexec, so that it runs with administrator rights.
    EXPECT_EQ(seen[1].arguments, (QStringList{pa::kAptGet, "remove", "--yes", "--", "vim"}));

    // Exit code 126 must turn into the refused-password message.
    exitCode = 126;  // the password dialog was dismissed
    const auto refused = pa::removeDebianPackage(run, "vim");
    EXPECT_FALSE(refused.removed);
    EXPECT_EQ(refused.failure, "The administrator password was refused.");
    exitCode = 100;
    EXPECT_FALSE(pa::uninstallFlatpak(run, "org.example.App", true).removed);
    // When the program never starts, the failure names pkexec, and the simulation also yields no
    // list.
    started = false;  // pkexec missing
    const auto missing = pa::removeDebianPackage(run, "vim");
    EXPECT_FALSE(missing.removed);
    EXPECT_TRUE(missing.failure.contains("pkexec"));
    EXPECT_FALSE(pa::simulatedRemovals(run, "vim"));
}

TEST(AppIconLookup, FindsIconsByThemeNameInHicolorAndPixmapsAndCaches) {
    testenv::ScratchDir dir;
    // Candidates are ordered with the 512x512 PNG in hicolor first, and the list also reaches
    // scalable SVGs and XPMs in pixmaps.
    const QStringList candidates = pa::iconFileCandidates("gvim", {dir.path()});
    EXPECT_EQ(candidates.first(), dir / "icons/hicolor/512x512/apps/gvim.png");
    EXPECT_TRUE(candidates.contains(dir / "icons/hicolor/scalable/apps/gvim.svg"));
    EXPECT_TRUE(candidates.contains(dir / "pixmaps/gvim.xpm"));

    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString file = dir.makeDir("icons") + "/tool.png";
    ASSERT_TRUE(image.save(file));
    // A key that is itself a path to a readable picture gives an icon directly, while a missing
    // path or an empty key gives a null icon.
    EXPECT_FALSE(pa::applicationIconForKey(file).isNull());
    EXPECT_TRUE(pa::applicationIconForKey(dir / "missing.png").isNull());
    EXPECT_TRUE(pa::applicationIconForKey("").isNull());
}

TEST(DesktopEntries, KnowsHiddenFromLauncherAndTheFileItCameFrom) {
    testenv::ScratchDir dir;
    dir.writeFile("apps/tool.desktop");
    QFile file(dir / "apps/tool.desktop");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\nNoDisplay=true\n");
    file.close();
    // Reading the folder keeps the NoDisplay flag and the path of the file each entry came from.
    const auto entries = platform::processes::readDesktopEntries({dir / "apps"});
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].noDisplay);
    EXPECT_EQ(entries[0].filePath, dir / "apps/tool.desktop");
}

}  // namespace

namespace {

TEST(BundleInfo, ReadsStringKeysOfTheInfoDictionary) {
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>com.example.Sketch</string>"
        "<key>CFBundleName</key><string>Sketch</string>"
        "<key>CFBundleShortVersionString</key><integer>3</integer>"
        "</dict></plist>";
    // Only string values are taken. CFBundleShortVersionString holds an integer here, so it stays
    // unset, as does the absent display name.
    const auto info = platform::apps::parseBundleInfo(xml);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->identifier, "com.example.Sketch");
    EXPECT_EQ(info->name, "Sketch");
    EXPECT_FALSE(info->displayName);
    EXPECT_FALSE(info->shortVersion);  // not a string
    // Text that is not a plist, or a plist whose root is not a dict, yields no result.
    EXPECT_FALSE(platform::apps::parseBundleInfo("not a plist"));
    EXPECT_FALSE(platform::apps::parseBundleInfo("<plist version=\"1.0\"><array/></plist>"));
}

}  // namespace
