// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which Debian packages the launchers a user sees stand for: the rule the application list and
// the installed-applications size share, so that both count the same applications.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/processes/DesktopEntries.h"

namespace platform::apps {

// An entry the desktop shows in its application list: an application with a name, neither
// Hidden nor NoDisplay. Helpers, handlers and the entries a user switched off are not.
bool isShownApplication(const platform::processes::DesktopEntry& entry);

// The package a shown launcher stands for: the one owning the launcher file itself; only when
// nobody owns the file (a launcher in /usr/local), the one owning the program it starts, unless
// that program is a wrapper that starts another (`pkexec`, `sh -c`, `env`, an interpreter,
// `flatpak run`), whose package is not the application's. `owners` maps a path to its package, as
// `dpkg -S` answers. Empty when none applies.
QString launcherPackage(const QHash<QString, QString>& owners, const QString& program, const QString& entryFile);
// The package of the program a launcher starts (links followed by the caller), when that program
// is not a wrapper that only starts another (`env`, `sh`, `python3`): Vim's launcher is in
// vim-common, the editor it starts in vim. Empty when dpkg names no owner.
QString programPackage(const QHash<QString, QString>& owners, const QString& program);

// Whether `program` only starts another program: privilege and environment wrappers, shells,
// script interpreters, and the Flatpak and snap launchers.
bool isWrapperProgram(const QString& program);

// The system entry a launcher in this user's folder overrides: the entry of the same relative name
// in the first other application folder that has one. Empty when `entryFile` is not in
// `userFolder` or overrides nothing, so it is the user's own entry whatever program it starts.
QString overriddenSystemEntry(const QString& entryFile, const QString& userFolder, const QStringList& applicationFolders);

// The paths of `wanted` a package's file list (`/var/lib/dpkg/info/<package>.list`) names.
QStringList pathsListed(const QByteArray& list, const QSet<QString>& wanted);

// What `dpkg -S` answers for `paths`, read from the file lists in `<dpkgFolder>/info` without
// starting dpkg (architecture suffixes dropped; a path two packages list keeps the first by name).
QHash<QString, QString> packagesOwningFromLists(const QString& dpkgFolder, const QSet<QString>& paths);

// The installed Debian packages the shown launchers of `launcherFolders` (most important first, so
// this user's overrides hide or show a system entry) stand for, found the way the application list
// finds them. Everything is read below `machineRoot` ("/" or a fixture tree): `launcherFolders`
// and `programFolders` (PATH) are given already below it. Launchers that start an AppImage, a
// snap or a Flatpak, and this user's own entries, stand for no Debian package. A launcher stands for
// its own package and for the package of the program it starts, when that is another.
QSet<QString> shownLauncherPackages(const QString& machineRoot, const QString& dpkgFolder,
                                    const QStringList& launcherFolders, const QStringList& programFolders);

}  // namespace platform::apps
