// SPDX-License-Identifier: GPL-3.0-or-later
// What the channels software comes by record on disk, read without starting their tools: pip's
// distribution folders and entry points, cargo's record of installed crates, npm's prefix, and
// Flatpak's installations with their deployments. Parsed from recorded files; read from folders
// laid out as the tools lay them, where one that is there but cannot be read is said so.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/apps/FlatpakInstallations.h"
#include "platform/apps/UserPackages.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

namespace {

namespace pa = platform::apps;

QByteArray recorded(const char* name) {
    QFile f(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/platform/fixtures/packages/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList namesOf(const pa::ChannelReading& reading) {
    QStringList names;
    for (const pa::InstalledName& installed : reading.names) names << installed.name;
    names.sort();
    return names;
}

TEST(UserPackages, RecordsParseToWhatTheyInstalled) {
    const struct {
        const char* folder;
        std::optional<QString> distribution;
    } folders[] = {
        {"llm-0.19.dist-info", QString("llm")},
        {"yt_dlp-2024.12.13.dist-info", QString("yt_dlp")},
        {"Foo_Bar-1.0-py3.11.egg-info", QString("Foo_Bar")},
        {"foo.egg-info", QString("foo")},
        {"llm", std::nullopt},
        {"llm-0.19.data", std::nullopt},
        {"-1.0.dist-info", std::nullopt},
    };
    for (const auto& c : folders) EXPECT_EQ(pa::pythonDistributionName(c.folder), c.distribution) << c.folder;

    // Scripts only: a plug-in group names no program.
    EXPECT_EQ(pa::parseEntryPointScripts(recorded("entry_points.txt")),
              (QStringList{"notetaker", "notetaker-sync", "notetaker-gui"}));

    // A list of programs over one line or several, and a crate that installed none.
    EXPECT_EQ(pa::parseCratesToml(recorded("crates.toml")),
              (QList<pa::CargoInstall>{{"ripgrep", {"rg"}},
                                       {"cargo-example-tools", {"cargo-first", "cargo-second"}},
                                       {"treewalk", {}}}));

    // cargo's newer record of the same installs, as `cargo install --root` wrote it.
    EXPECT_EQ(pa::parseCrates2Json(recorded("crates2.json")), (QList<pa::CargoInstall>{{"tidyfetch", {"tfetch"}}}));
    const struct {
        const char* config;
        std::optional<QString> root;
    } configs[] = {
        {"[install]\nroot = \"/opt/crates\"  # shared\n", QString("/opt/crates")},
        {"[build]\njobs = 4\n[install]\nroot = 'tools'\n", QString("tools")},
        {"install.root = \"/srv/rust\"\n", QString("/srv/rust")},
        {"[build]\nroot = \"/not/install\"\n", std::nullopt},
        {"[net]\noffline = true\n", std::nullopt},
    };
    for (const auto& c : configs) EXPECT_EQ(pa::parseCargoInstallRoot(c.config), c.root) << c.config;

    const struct {
        const char* npmrc;
        std::optional<QString> prefix;
    } npmrcs[] = {
        {"prefix=~/.npm-global\n", QString("/home/me/.npm-global")},
        {"prefix = \"${HOME}/npm\"\n", QString("/home/me/npm")},
        {"; prefix=/commented\nregistry=https://registry.example.org/\n", std::nullopt},
        {"prefix=/opt/a\nprefix=/opt/b\n", QString("/opt/b")},
        {"prefix=~\n", QString("/home/me")},
    };
    for (const auto& c : npmrcs) EXPECT_EQ(pa::parseNpmPrefix(c.npmrc, "/home/me"), c.prefix) << c.npmrc;

    // Absolute paths of [Installation] groups only.
    EXPECT_EQ(pa::parseFlatpakInstallationPaths(recorded("extra.conf")), (QStringList{"/media/card/flatpak", "/srv/flatpak"}));
}

// A Flatpak is installed where its installation holds a deployment of it, whether `current` names
// its branch or only a branch's `active` is there; an id folder an uninstall left without one is
// not. An installation that is absent holds nothing; one named but not there, or one that cannot be
// listed, is unread.
TEST(UserPackages, FlatpaksAreReadFromTheirInstallationsFolders) {
    testenv::ScratchDir root;
    const auto deploy = [&](const QString& installation, const QString& id, bool current) {
        const QString app = root / installation + "/app/" + id;
        QDir().mkpath(app + "/x86_64/stable/9c1e/files");
        QFile::link("9c1e", app + "/x86_64/stable/active");
        if (current) QFile::link("x86_64/stable", app + "/current");
    };
    deploy("user", "org.example.Viewer", true);
    deploy("system", "org.example.Paint", false);
    deploy("extra", "org.example.Atlas", true);
    root.makeDir("system/app/org.example.Removed/x86_64/stable");  // its deployment gone
    root.makeDir("system/app/not-an-id");
    root.writeFile("config/extra.conf", 0);
    QFile conf(root / "config/extra.conf");
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(("[Installation \"extra\"]\nPath=" + root / "extra" + "\n").toUtf8());
    conf.close();

    const pa::ChannelReading read =
        pa::readFlatpakInstallations({root / "user", root / "system", root / "absent"}, root / "config");
    EXPECT_EQ(namesOf(read), (QStringList{"org.example.Atlas", "org.example.Paint", "org.example.Viewer"}));
    EXPECT_TRUE(read.readWhole()) << read.unreadPlaces.join(", ").toStdString();

    // A card named but not mounted, and an installation whose app folder cannot be listed.
    root.writeFile("config/card.conf", 0);
    QFile card(root / "config/card.conf");
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.write(("[Installation \"card\"]\nPath=" + root / "card" + "\n").toUtf8());
    card.close();
    root.writeFile("broken/app", 10);
    const pa::ChannelReading unread = pa::readFlatpakInstallations({root / "user", root / "broken"}, root / "config");
    EXPECT_EQ(namesOf(unread), (QStringList{"org.example.Atlas", "org.example.Viewer"}));
    EXPECT_EQ(unread.unreadPlaces, (QStringList{root / "card", root / "broken/app"}));
}

// A tool environment installed its own distribution, what was installed into it (a plug-in) and
// their scripts; each is owned by the environment.
TEST(UserPackages, ToolEnvironmentsOwnWhatTheyHold) {
    testenv::ScratchDir root;
    const QString sitePackages = "venvs/notetaker/lib/python3.12/site-packages/";
    root.writeFile(sitePackages + "notetaker-2.1.dist-info/METADATA", 10);
    root.writeFile(sitePackages + "notetaker_markdown-0.3.dist-info/METADATA", 10);
    QFile entryPoints(root.writeFile(sitePackages + "notetaker-2.1.dist-info/entry_points.txt", 0));
    ASSERT_TRUE(entryPoints.open(QIODevice::WriteOnly));
    entryPoints.write(recorded("entry_points.txt"));
    entryPoints.close();
    root.writeFile(sitePackages + "notetaker/__init__.py", 10);

    const pa::ChannelReading read = pa::readPythonToolEnvironments({root / "venvs", root / "absent"});
    EXPECT_TRUE(read.readWhole());
    // The environment, its distribution and its script of the same name; the other script; the plug-in.
    EXPECT_EQ(namesOf(read), (QStringList{"notetaker", "notetaker", "notetaker", "notetaker-gui", "notetaker-sync",
                                          "notetaker_markdown"}));
    for (const pa::InstalledName& installed : read.names) EXPECT_EQ(installed.installedBy(), "notetaker");

    // Outside an environment a script is its distribution's.
    const pa::ChannelReading user = pa::readPythonPackages({root / "venvs/notetaker/lib"});
    for (const pa::InstalledName& installed : user.names)
        EXPECT_EQ(installed.installedBy(), installed.name.startsWith("notetaker_") ? "notetaker_markdown" : "notetaker")
            << installed.name.toStdString();
}

// cargo's installs are read from every root: its home, a --root folder's `.crates2.json` alone,
// and the root its configuration sets, a relative one taken from the folder above the
// configuration's own. A record that is there but cannot be read is unread.
TEST(UserPackages, CargoInstallsAreReadFromEveryRoot) {
    testenv::ScratchDir root;
    const auto put = [&](const QString& relative, const QByteArray& text) {
        QFile f(root.writeFile(relative, 0));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    put(".cargo/.crates.toml", recorded("crates.toml"));
    put("tools/.crates2.json", recorded("crates2.json"));
    put(".cargo/config.toml", "[install]\nroot = \"configured\"\n");
    put("configured/.crates.toml", "[v1]\n\"sieve 0.9.3 (registry+https://github.com/rust-lang/crates.io-index)\" = [\"sv\"]\n");
    const pa::ChannelReading read = pa::readCargoInstalls(
        {{root / ".cargo", root / "tools", root / "absent", root / "tools/"}, {root / ".cargo/config.toml", root / ".cargo/config"}});
    EXPECT_TRUE(read.readWhole()) << read.unreadPlaces.join(", ").toStdString();
    EXPECT_EQ(namesOf(read), (QStringList{"cargo-example-tools", "cargo-first", "cargo-second", "rg", "ripgrep", "sieve",
                                          "sv", "tfetch", "tidyfetch", "treewalk"}));

    QDir().mkpath(root / "broken/.crates2.json");
    const pa::ChannelReading unread = pa::readCargoInstalls({{root / "broken"}, {}});
    EXPECT_EQ(unread.unreadPlaces, (QStringList{root / "broken/.crates2.json"}));
}

// pnpm's global packages in its older layout (`global/5/node_modules`) and its later one (a folder
// per group, each package a link into pnpm's store, beside links naming the groups again).
TEST(UserPackages, PnpmGlobalPackagesAreReadInBothLayouts) {
    testenv::ScratchDir root;
    root.writeFile("old/global/5/node_modules/skein/package.json", 10);
    root.writeFile("old/global/5/node_modules/@scope/knot/package.json", 10);
    root.makeDir("new/global/v11/496f-18f20e2520430305-0/node_modules/.pnpm");
    QFile::link("../../../../store/v11/links/@/semver/7.8.6/e59e97/node_modules/semver",
                root / "new/global/v11/496f-18f20e2520430305-0/node_modules/semver");
    QFile::link("496f-18f20e2520430305-0", root / "new/global/v11/e331f1ad685c6598");
    const pa::ChannelReading read = pa::readPnpmGlobalModules({root / "old", root / "new", root / "absent"});
    EXPECT_TRUE(read.readWhole()) << read.unreadPlaces.join(", ").toStdString();
    EXPECT_EQ(namesOf(read), (QStringList{"knot", "semver", "skein"}));
}

}  // namespace
