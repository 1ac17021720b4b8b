// SPDX-License-Identifier: GPL-3.0-or-later
// Everything installed claims the folders it keeps, in both orphan searches: a bundle, an AppImage
// and a package with no launcher the desktop shows as much as one it shows. What the uninstaller
// lists as an application's leftover is never an orphan; what belongs to software that is gone is.

#include <gtest/gtest.h>

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <functional>

#include "InstalledClaimsMachine.h"
#include "tools/uninstaller/LeftoverRules.h"

namespace {

using namespace uninstallertest;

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
        EXPECT_TRUE(offeredPaths(app->leftovers).contains(m.inHome(own.leftover))) << offeredPaths(app->leftovers).join(", ").toStdString();
    }

    m.tools.requests.clear();
    const QStringList withList = offeredPaths(engine.scanOrphanedLeftovers(apps));
    // Each tool is asked once per search, whichever claims or records it answers.
    EXPECT_EQ(runsOf(m.tools, platform::apps::kFlatpak), 1);
    EXPECT_EQ(runsOf(m.tools, platform::apps::kDpkgQuery), 1);
    const QStringList alone = offeredPaths(engine.scanOrphanedLeftovers());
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
    claims.addPackage("quillmail-server");
    struct Case {
        const char* entry;
        bool claimed;
    };
    const Case cases[] = {
        {"mpv", true},          {"mpv.conf", true},          {"io.mpv.mpv", true},  {"slack", true},
        {"slack-desktop", true}, {"com.slack.slack", true},  {"mpvpaper", false},   {"impv", false},
        {"org.example.mpvx", false}, {"slackware", false},   {"mpv-shim", false},
        // A package named after a folder followed by "-" claims it: the data service its client's.
        {"quillmail", true},    {"quillmail.conf", true},    {"org.example.quillmail", true},
        {"quillmail-server", true}, {"quill", false},        {"quillmail-client", false},
    };
    for (const Case& c : cases) EXPECT_EQ(claims.claims(QLatin1String(c.entry)), c.claimed) << c.entry;
}

// A channel whose records are there but cannot be read claims whatever it could have: nothing it
// might keep is offered in either search, and the note says which channel and where. What no
// package could claim, a gone Flatpak's sandbox, is still offered when only packages are unknown,
// and a name no Flatpak id fits when only Flatpaks are.
TEST(UninstallerClaims, AChannelThatCannotBeReadOffersNothingItCouldClaim) {
    const auto replaceByFile = [](InstalledClaimsMachine& m, const QString& path) {
        QDir(path).removeRecursively();
        m.file(path, 10);
    };
    const auto replaceByFolder = [](const QString& path) {
        QFile::remove(path);
        QDir().mkpath(path);
    };
    struct Case {
        const char* channel;
        std::function<QString(InstalledClaimsMachine&)> breakIt;  // returns the place that cannot be read
        QStringList stillOffered;                                 // below home
    };
    const Case cases[] = {
        {"Flatpak", [&](InstalledClaimsMachine& m) { replaceByFile(m, m.at("var/lib/flatpak/app")); return m.at("var/lib/flatpak/app"); },
         {".config/tidepool-desktop"}},
        {"dpkg", [](InstalledClaimsMachine& m) { m.tools.dpkgStatesExitCode = 2; return platform::apps::kDpkgQuery; },
         {".var/app/org.example.Gone"}},
        {"pip", [&](InstalledClaimsMachine& m) {
             const QString sitePackages = m.inHome(".local/lib/python3.12/site-packages");
             replaceByFile(m, sitePackages);
             return sitePackages;
         },
         {".var/app/org.example.Gone"}},
        {"npm", [&](InstalledClaimsMachine& m) { replaceByFolder(m.inHome(".npmrc")); return m.inHome(".npmrc"); },
         {".var/app/org.example.Gone"}},
        {"cargo", [&](InstalledClaimsMachine& m) {
             replaceByFolder(m.inHome(".cargo/.crates.toml"));
             return m.inHome(".cargo/.crates.toml");
         },
         {".var/app/org.example.Gone"}},
        {"your program folders", [&](InstalledClaimsMachine& m) { replaceByFile(m, m.inHome("go/bin")); return m.inHome("go/bin"); },
         {".var/app/org.example.Gone"}},
        {"pnpm", [&](InstalledClaimsMachine& m) {
             const QString global = m.inHome(".local/share/pnpm/global");
             replaceByFile(m, global);
             return global;
         },
         {".var/app/org.example.Gone"}},
        // The login profile that sets the PATH cannot be read: what it may put there is unknown.
        {"your PATH", [&](InstalledClaimsMachine& m) { replaceByFolder(m.inHome(".profile")); return m.inHome(".profile"); },
         {".var/app/org.example.Gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        InstalledClaimsMachine m;
        const QString place = c.breakIt(m);
        ASSERT_FALSE(place.isEmpty());
        const AppUninstallerEngine engine(m.environment());
        QString withListNote, aloneNote;
        const QStringList withList = offeredPaths(engine.scanOrphanedLeftovers(engine.scanInstalledApps(), &withListNote));
        const QStringList alone = offeredPaths(engine.scanOrphanedLeftovers(&aloneNote));
        for (const QStringList& offered : {withList, alone}) {
            for (const QString& path : m.claimed() + m.gone()) {
                const bool still = c.stillOffered.contains(path.mid(m.home().size() + 1));
                EXPECT_EQ(offered.contains(path), still) << path.toStdString();
            }
        }
        for (const QString& note : {withListNote, aloneNote}) {
            EXPECT_TRUE(note.contains(QLatin1String(c.channel)) && note.contains(place)) << note.toStdString();
            EXPECT_TRUE(note.startsWith("Not offered as orphaned")) << note.toStdString();
        }
    }
    // Every channel read: nothing is said.
    InstalledClaimsMachine whole;
    QString note;
    AppUninstallerEngine(whole.environment()).scanOrphanedLeftovers(&note);
    EXPECT_TRUE(note.isEmpty()) << note.toStdString();
}

// A PATH that names an unreadable folder several times (again, with a trailing slash, through a
// link) names one place: the note says it once.
TEST(UninstallerClaims, AnUnreadFolderThePathNamesTwiceIsSaidOnce) {
    InstalledClaimsMachine m;
    const QString bin = m.inHome("bin");
    QDir(bin).removeRecursively();
    m.file(bin, 10);  // there, and no folder to list
    ASSERT_TRUE(QFile::link(bin, m.inHome("bin-link")));
    UninstallerEnvironment env = m.environment();
    env.programSearchFolders = {bin, bin + "/", m.home() + "//bin", m.inHome("bin-link"), bin};
    QString note;
    AppUninstallerEngine(env).scanOrphanedLeftovers(&note);
    ASSERT_TRUE(note.contains("your PATH")) << note.toStdString();
    EXPECT_EQ(note.count(QFileInfo(bin).canonicalFilePath()), 1) << note.toStdString();
    EXPECT_FALSE(note.contains("bin-link")) << note.toStdString();
}

}  // namespace

namespace {

// A profile line whose PATH folder only running a command would tell is left out and named: the
// folders of the other lines still claim, and the note says which line claims nothing.
TEST(UninstallerClaims, APathLineThatCannotBeReadIsNamedNotGuessed) {
    InstalledClaimsMachine m;
    QFile profile(m.inHome(".profile"));
    ASSERT_TRUE(profile.open(QIODevice::Append));
    profile.write("export PATH=\"$(brew --prefix)/bin:$PATH\"\n");
    profile.close();
    const AppUninstallerEngine engine(m.environment());
    QString note;
    const QStringList offered = offeredPaths(engine.scanOrphanedLeftovers(&note));
    for (const QString& path : m.claimed()) EXPECT_FALSE(offered.contains(path)) << path.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("~/.profile:33")) && note.contains(QStringLiteral("PATH"))) << note.toStdString();
}

}  // namespace
