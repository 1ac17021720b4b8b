// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks Debian's and Flatpak's tools about installed software and removes it, through a command
// runner (the platform's by default; tests give a recorded one). Argument lists only, never a
// shell; a missing tool answers as "nothing known" or as a failed removal.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/CommandRunner.h"
#include "platform/apps/PackageAnswers.h"

namespace platform::apps {

using CommandRunnerFunction = std::function<CommandResult(const CommandRequest&)>;

// The runner that really starts programs.
CommandRunnerFunction systemCommandRunner();

inline const QString kDpkg = QStringLiteral("/usr/bin/dpkg");
inline const QString kDpkgQuery = QStringLiteral("/usr/bin/dpkg-query");
inline const QString kFlatpak = QStringLiteral("/usr/bin/flatpak");
inline const QString kAptGet = QStringLiteral("/usr/bin/apt-get");
inline const QString kPkexec = QStringLiteral("/usr/bin/pkexec");
inline const QString kSnap = QStringLiteral("/usr/bin/snap");
inline const QString kDpkgLog = QStringLiteral("/var/log/dpkg.log");

// Which package owns each path (one `dpkg -S` run for all); paths nobody owns are absent.
QHash<QString, QString> packagesOwning(const CommandRunnerFunction& run, const QStringList& paths);

// Version, installed size and architecture of the named packages (one `dpkg-query` run).
QHash<QString, DebianPackage> debianPackages(const CommandRunnerFunction& run, const QStringList& names);

// The installed Flatpak applications; empty when flatpak is not there.
QList<FlatpakApp> installedFlatpaks(const CommandRunnerFunction& run);
// The same, or nothing when flatpak's list could not be read (flatpak missing or failing);
// `notThere`, when given, tells a flatpak that did not start from one that failed.
std::optional<QList<FlatpakApp>> listedFlatpaks(const CommandRunnerFunction& run, bool* notThere = nullptr);

// What removing `package` would also remove, by an unprivileged simulation; nothing when the
// simulation could not run.
std::optional<QStringList> simulatedRemovals(const CommandRunnerFunction& run, const QString& package);
// The same for removing several packages in one run (a launcher's package with its program's).
std::optional<QStringList> simulatedRemovals(const CommandRunnerFunction& run, const QStringList& packages);

// dpkg's states of every package it knows (one run); empty when dpkg-query is not there.
PackageStates packageStates(const CommandRunnerFunction& run);
// The same, or nothing when dpkg-query ran and failed: what is installed is then not known.
std::optional<PackageStates> listedPackageStates(const CommandRunnerFunction& run);

// The installed snaps; empty when snap is not there.
QList<SnapPackage> installedSnaps(const CommandRunnerFunction& run);
// The same, or nothing when snap's list could not be read (snap missing or failing); `notThere`,
// when given, tells a snap that did not start from one that failed.
std::optional<QList<SnapPackage>> listedSnaps(const CommandRunnerFunction& run, bool* notThere = nullptr);

// The processor architecture of an executable file from its ELF header ("x86_64"); nothing for a
// script or an unreadable file. Read only without updating the file's access time, since that
// time is how a program's last use is told: nothing for a file this user does not own (the kernel
// lets only its owner read it so) on a file system that records access times.
std::optional<QString> executableArchitecture(const QString& path);

struct RemovalOutcome {
    bool removed = false;
    QString failure;  // why not, in a sentence for the user (empty when removed)
};

// `flatpak uninstall --noninteractive --user|--system -- id`; an id that is not a Flatpak id is
// refused without running anything.
RemovalOutcome uninstallFlatpak(const CommandRunnerFunction& run, const QString& id, bool systemWide);

// `pkexec apt-get remove --yes -- package`, after the caller checked the simulation; a name that
// is not a Debian package name is refused without running anything.
RemovalOutcome removeDebianPackage(const CommandRunnerFunction& run, const QString& package);
// The same for several packages in one run; nothing runs when any name is not a package name.
RemovalOutcome removeDebianPackage(const CommandRunnerFunction& run, const QStringList& packages);

// `pkexec snap remove -- name`; a name that is not a snap name is refused without running anything.
RemovalOutcome removeSnap(const CommandRunnerFunction& run, const QString& name);

}  // namespace platform::apps
