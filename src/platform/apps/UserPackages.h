// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user's own package managers installed, read from their records on disk without starting
// them: pip's distributions in the user's site-packages and in pipx's (and uv's) tool
// environments with their scripts, npm's global modules, cargo's installed crates with their
// programs, pnpm's global packages, and the programs in the user's own program folders.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/apps/ChannelReading.h"

namespace platform::apps {

// The distribution a site-packages folder records: "llm-0.19.dist-info" -> "llm",
// "Foo_Bar-1.0-py3.11.egg-info" -> "Foo_Bar", "foo.egg-info" -> "foo"; nothing for any other name.
std::optional<QString> pythonDistributionName(const QString& folderName);

// A distribution's `entry_points.txt`: the names of its [console_scripts] and [gui_scripts].
QStringList parseEntryPointScripts(const QByteArray& text);

struct CargoInstall {
    QString crate;
    QStringList programs;
    bool operator==(const CargoInstall&) const = default;
};
// cargo's `.crates.toml`: each crate of its [v1] table with the programs it installed.
QList<CargoInstall> parseCratesToml(const QByteArray& text);
// cargo's `.crates2.json`: each crate of its "installs" with the programs ("bins") it installed.
QList<CargoInstall> parseCrates2Json(const QByteArray& text);
// The install root a cargo configuration sets (`[install]` `root = "…"`, or `install.root`), as
// written; nothing when it sets none.
std::optional<QString> parseCargoInstallRoot(const QByteArray& text);

// An `.npmrc`: its `prefix`, a leading "~" and "${HOME}" taken as `home`; nothing when it sets none.
std::optional<QString> parseNpmPrefix(const QByteArray& text, const QString& home);

// The distributions of each `python*/site-packages` below the `lib` folders given (the user's
// `~/.local/lib`), each with the scripts its entry points install.
ChannelReading readPythonPackages(const QStringList& libFolders);
// Each tool environment below the roots given (pipx's `venvs`, uv's `tools`): its own name, and
// the distributions and scripts of its site-packages (plug-ins installed into it among them).
ChannelReading readPythonToolEnvironments(const QStringList& environmentRoots);
// The packages of each global `node_modules` folder given, a scope's ("@scope/name") by name.
ChannelReading readNodeModules(const QStringList& moduleFolders);
// The packages of npm's global folder: `<prefix>/lib/node_modules`, the prefix the user's
// `.npmrc` sets (an unreadable one leaves the folder unknown: unread), else `defaultPrefix`.
ChannelReading readNpmGlobalModules(const QString& userConfig, const QString& defaultPrefix, const QString& home);
// Where cargo may have installed crates: install roots (its home, `--root` and
// CARGO_INSTALL_ROOT's folders), and its configuration files, whose `install.root` is one more
// (a relative one taken from the folder above the configuration's own).
struct CargoPlaces {
    QStringList roots;
    QStringList configFiles;
};
// The crates cargo records as installed in each root's `.crates.toml` and `.crates2.json`, with
// their programs.
ChannelReading readCargoInstalls(const CargoPlaces& places);
// The packages of pnpm's global folders below each pnpm home given (`global/5/node_modules`, and
// the later layout's `global/v11/<group>/node_modules`).
ChannelReading readPnpmGlobalModules(const QStringList& pnpmHomes);
// The names of the programs in each folder given (links included).
ChannelReading readProgramNames(const QStringList& folders);

}  // namespace platform::apps
