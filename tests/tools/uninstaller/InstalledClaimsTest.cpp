// SPDX-License-Identifier: GPL-3.0-or-later
// Everything installed claims the folders it keeps, in both orphan searches: a bundle, an AppImage
// and a package with no launcher the desktop shows as much as one it shows. What the uninstaller
// lists as an application's leftover is never an orphan; what belongs to software that is gone is.

#include <gtest/gtest.h>

#include "InstalledClaimsMachine.h"
#include "tools/uninstaller/LeftoverRules.h"

namespace {

using namespace uninstallertest;

QStringList paths(const QList<ScannedItem>& items) {
    QStringList found;
    for (const ScannedItem& item : items) found << item.path;
    return found;
}

int runsOf(const FakeTools& tools, const QString& program) {
    int runs = 0;
    for (const platform::CommandRequest& request : tools.requests) runs += request.program == program ? 1 : 0;
    return runs;
}

TEST(UninstallerClaims, EverythingInstalledClaimsItsFoldersInBothOrphanSearches) {
    InstalledClaimsMachine m;
    const AppUninstallerEngine engine(m.environment());
    const QList<InstalledAppInfo> apps = engine.scanInstalledApps();
    struct Own {
        const char* app;
        InstallKind kind;
        const char* leftover;
    };
    for (const Own& own : {Own{"Frozen", InstallKind::appBundle, ".config/org.example.frozen"},
                           Own{"Tidewave", InstallKind::appImage, ".config/Tidewave"}}) {
        SCOPED_TRACE(own.app);
        const auto app = std::find_if(apps.begin(), apps.end(), [&](const InstalledAppInfo& a) {
            return a.name == QLatin1String(own.app) && a.kind == own.kind;
        });
        ASSERT_NE(app, apps.end());
        EXPECT_TRUE(paths(app->leftovers).contains(m.inHome(own.leftover))) << paths(app->leftovers).join(", ").toStdString();
    }

    m.tools.requests.clear();
    const QStringList withList = paths(engine.scanOrphanedLeftovers(apps));
    // Each tool is asked once per search, whichever claims or records it answers.
    EXPECT_EQ(runsOf(m.tools, platform::apps::kFlatpak), 1);
    EXPECT_EQ(runsOf(m.tools, platform::apps::kDpkgQuery), 1);
    const QStringList alone = paths(engine.scanOrphanedLeftovers());
    for (const QStringList& offered : {withList, alone}) {
        for (const QString& path : m.claimed()) EXPECT_FALSE(offered.contains(path)) << path.toStdString();
        for (const QString& path : m.gone()) EXPECT_TRUE(offered.contains(path)) << path.toStdString();
    }
}

// An installed package's name is often short ("mpv"): it claims its own folder names, those
// followed by a dot and the later parts of a reverse-domain name, never a name merely holding it.
TEST(UninstallerClaims, APackageClaimsItsOwnNamesOnly) {
    InstalledClaims claims;
    claims.addPackage("mpv");
    claims.addPackage("slack-desktop");
    struct Case {
        const char* entry;
        bool claimed;
    };
    const Case cases[] = {
        {"mpv", true},          {"mpv.conf", true},          {"io.mpv.mpv", true},  {"slack", true},
        {"slack-desktop", true}, {"com.slack.slack", true},  {"mpvpaper", false},   {"impv", false},
        {"org.example.mpvx", false}, {"slackware", false},   {"mpv-shim", false},
    };
    for (const Case& c : cases) EXPECT_EQ(claims.claims(QLatin1String(c.entry)), c.claimed) << c.entry;
}

}  // namespace
