// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small decisions of application discovery: what an AppImage is called, which entries are
// this program itself, which processes belong to an application.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "platform/processes/DesktopEntries.h"
#include "platform/processes/ProcessTable.h"
#include "platform/processes/RunningApplications.h"

struct InstalledAppInfo;

// "Obsidian-1.4.16-x86_64.AppImage" -> ("Obsidian", "1.4.16"); without a version part the name is
// the file name without its extension.
std::pair<QString, std::optional<QString>> appImageNameAndVersion(const QString& fileName);

bool hasAppImageExtension(const QString& path);

// A launcher whose program is an AppImage that is no longer there: the application it started is gone.
bool startsMissingAppImage(const QString& program);

// A program named by its path that is no longer there (nothing at all at that path).
bool isGoneProgram(const QString& program);

// The path lies inside `folder` (or is it).
bool isInsideFolder(const QString& path, const QString& folder);

// This program never lists itself: its own executable, its own ids and names.
bool isHarborsteadItself(const QString& name, const QString& identifier, const QString& program,
                         const QString& ownExecutable);

// The processes an uninstall may ask to end: this user's processes whose executable is the
// application's own program (or its AppImage), never process 1 or below, never this program.
QList<platform::processes::ProcessInfo> processesOfApplication(const QList<platform::processes::ProcessInfo>& processes,
                                                               const InstalledAppInfo& app, qint64 uid, qint32 ownPid);

// As above, and also the processes of the running application the desktop recognises by the
// application's launcher id (a Flatpak in its sandbox, a snap, a program a launcher script
// started), with every process below it: such an application's own program names none of them.
// An AppImage's own processes come with every process below them too (its program runs below the
// process that mounts the image), up to one that is another running application.
// The processes of the other launchers its removal takes are found the same way, each once.
QList<platform::processes::ProcessInfo> processesOfApplication(
    const QList<platform::processes::ProcessInfo>& processes, const InstalledAppInfo& app, qint64 uid, qint32 ownPid,
    const QList<platform::processes::RunningApplication>& running);
