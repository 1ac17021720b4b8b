// SPDX-License-Identifier: GPL-3.0-or-later
// What version managers, self-contained prefixes and tarballs installed claims the folders their
// programs keep, read from the managers' own folders and the session's PATH: none of them is
// offered as orphaned, not even once apt removed a Debian copy of the same program, and a manager
// whose folders cannot be read claims whatever it could.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "InstalledClaimsMachine.h"
#include "platform/apps/VersionManagers.h"

namespace {

using namespace uninstallertest;

// One program installed through a manager, as the manager lays it down, and the folder it keeps.
struct Install {
    const char* manager;
    const char* installed;  // below home
    const char* kept;       // below home
};

const Install kInstalls[] = {
    {"nvm", ".nvm/versions/node/v20.11.0/bin/tldr", ".config/tldr"},
    {"nvm module", ".nvm/versions/node/v20.11.0/lib/node_modules/@vue/cli/package.json", ".config/cli"},
    {"pyenv", ".pyenv/versions/3.12.1/lib/python3.12/site-packages/httpie-3.2.2.dist-info/METADATA", ".config/httpie"},
    {"conda", "miniconda3/conda-meta/jupyterlab-4.1.0-pyhd8ed1ab_0.json", ".local/share/jupyterlab"},
    {"conda env", "miniforge3/envs/geo/bin/qgis", ".local/share/qgis"},
    {"mise", ".local/share/mise/installs/terraform/1.7.0/bin/terraform", ".config/terraform"},
    {"asdf", ".asdf/installs/elixir/1.16.0/bin/iex", ".config/elixir"},
    {"Volta", ".volta/tools/image/packages/typescript/lib/tsc.js", ".config/typescript"},
    {"Homebrew", ".linuxbrew/Cellar/neovim/0.9.5/bin/nvim", ".config/neovim"},
    {"Nix", ".nix-profile/bin/helix", ".config/helix"},
    {"gem", ".local/share/gem/ruby/3.1.0/gems/jekyll-4.3.3/lib/jekyll.rb", ".config/jekyll"},
    {"dotnet tool", ".dotnet/tools/dotnet-ef", ".config/dotnet-ef"},
    {"SDKMAN!", ".sdkman/candidates/gradle/8.5/bin/gradle", ".config/gradle"},
    {"Bun", ".bun/install/global/node_modules/prettier/package.json", ".config/prettier"},
    {"Deno", ".deno/bin/vl", ".config/vl"},
    {"a program on the PATH", "bin/kopia", ".config/kopia"},
};

// The machine of the other claims, with every install above and a tarball in ~/opt and one in
// /opt, each linked onto the PATH; `jekyll` was also a Debian package, removed with apt.
struct ManagedMachine : InstalledClaimsMachine {
    ManagedMachine() {
        for (const Install& install : kInstalls) {
            program(inHome(install.installed));
            homeFile(install.kept, kBig);
        }
        program(inHome("opt/zotero-7.0.11/zotero"));
        QFile::link(inHome("opt/zotero-7.0.11/zotero"), inHome("bin/zotero-launch"));
        homeFile(".local/share/zotero/zotero.prefs", kBig);
        program(at("opt/Obsidian/obsidian-bin"));
        QFile::link(at("opt/Obsidian/obsidian-bin"), at("usr/bin/obsidian-bin"));
        homeFile(".config/obsidian/obsidian.json", kBig);
        QFile log(at("var/log/dpkg.log"));
        log.open(QIODevice::Append);
        log.write("2026-11-03 09:00:20 remove jekyll:amd64 4.2 <none>\n");
    }
    UninstallerEnvironment environment() {
        UninstallerEnvironment env = InstalledClaimsMachine::environment();
        env.programSearchFolders = {inHome("bin"), at("usr/bin")};
        return env;
    }
    QStringList kept() const {
        QStringList folders{inHome(".local/share/zotero"), inHome(".config/obsidian")};
        for (const Install& install : kInstalls) folders << inHome(QString::fromLatin1(install.kept));
        return folders;
    }
};

TEST(VersionManagerClaims, WhatAManagerOrATarballInstalledIsNeverOrphaned) {
    ManagedMachine m;
    const AppUninstallerEngine engine(m.environment());
    QString note;
    const QStringList withList = offeredPaths(engine.scanOrphanedLeftovers(engine.scanInstalledApps(), &note));
    const QStringList alone = offeredPaths(engine.scanOrphanedLeftovers());
    for (const QStringList& offered : {withList, alone}) {
        for (const QString& path : m.kept()) EXPECT_FALSE(offered.contains(path)) << path.toStdString();
        for (const QString& path : m.gone()) EXPECT_TRUE(offered.contains(path)) << path.toStdString();
    }
    EXPECT_TRUE(note.isEmpty()) << note.toStdString();
}

// A manager's folder that is there but cannot be read (a file where its installs should be) may
// hold anything: nothing a package could claim is offered, and the note says where.
TEST(VersionManagerClaims, AManagerThatCannotBeReadClaimsWhateverItCould) {
    ManagedMachine m;
    QDir(m.inHome(".pyenv/versions")).removeRecursively();
    m.homeFile(".pyenv/versions", 10);
    const AppUninstallerEngine engine(m.environment());
    QString note;
    const QStringList offered = offeredPaths(engine.scanOrphanedLeftovers(&note));
    for (const QString& path : m.kept() + m.gone())
        EXPECT_EQ(offered.contains(path), path == m.inHome(".var/app/org.example.Gone")) << path.toStdString();
    EXPECT_TRUE(note.contains(QLatin1String("version managers")) && note.contains(m.inHome(".pyenv/versions")))
        << note.toStdString();
}

TEST(VersionManagerClaims, ANameIsReadBeforeItsVersion) {
    struct Case {
        const char* entry;
        const char* name;
    } const cases[] = {
        {"jekyll-4.3.3", "jekyll"},
        {"numpy-1.26.0-py311h64a7726_0.json", "numpy"},
        {"python-dateutil-2.8.2-pyhd8ed1ab_0.json", "python-dateutil"},
        {"httpie-3.2.2.dist-info", "httpie"},
        {"zotero-7.0.11", "zotero"},
        {"ripgrep", "ripgrep"},
        {"7zip", "7zip"},
        {"-1", "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::apps::nameBeforeVersion(c.entry), c.name) << c.entry;
}

}  // namespace
