// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running applications of this user: processes whose executable is the program of an installed
// `.desktop` entry, each with its descendants as its own processes, and the icons of applications.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/processes/DesktopEntries.h"
#include "platform/processes/ProcessTable.h"

namespace platform::processes {

struct RunningApplication {
    qint32 pid = 0;
    quint64 startTicks = 0;
    std::optional<QString> bundleIdentifier;  // the desktop entry's id
    std::optional<QString> localizedName;     // the entry's Name
    QString iconName;

    bool operator==(const RunningApplication& other) const { return pid == other.pid && startTicks == other.startTicks; }
};

// Recognises the applications among `processes`: a process of user `uid` whose executable is the
// resolved (symbolic links followed) program of a desktop entry that is an application (one run in
// a terminal too: htop in a terminal window is htop running).
// A process below another process of the same entry is part of that one, not a second
// application. This program's own process (`ownPid`) always counts, as "Harborstead" with the id
// "com.harborstead" when no entry names it. A process whose executable names no entry is still
// that entry's application when `desktopIdOf` names the entry: a Flatpak (its sandbox's
// .flatpak-info) or a program a launcher started in its own application unit (its cgroup), a
// launcher script included. Result in ascending process order.
// `programOf` says what a process runs when its executable only runs another (an interpreter's
// script, a shell's command): such a process is the entry's whose program that is (see
// programRunBy); without it a process is known by its executable alone.
using DesktopIdOfProcess = std::function<std::optional<QString>(const ProcessInfo& process)>;
using ProgramOfProcess = std::function<QString(const ProcessInfo& process)>;
QList<RunningApplication> findRunningApplications(const QList<ProcessInfo>& processes,
                                                  const QList<DesktopEntry>& entries, qint64 uid,
                                                  qint32 ownPid, const QStringList& searchFolders,
                                                  const DesktopIdOfProcess& desktopIdOf = {},
                                                  const ProgramOfProcess& programOf = {});

// The programs of the graphical application entries (resolved, symbolic links followed) and the
// entries by id, as positions in the list they were built from. Resolving asks the file system for
// every entry, so a caller sampling again and again builds it once per list of entries.
struct DesktopProgramIndex {
    QHash<QString, qsizetype> byProgram;
    QHash<QString, qsizetype> byId;
};
DesktopProgramIndex indexDesktopPrograms(const QList<DesktopEntry>& entries, const QStringList& searchFolders);

// As above, with the index built from `entries`.
QList<RunningApplication> findRunningApplications(const QList<ProcessInfo>& processes,
                                                  const QList<DesktopEntry>& entries,
                                                  const DesktopProgramIndex& index, qint64 uid, qint32 ownPid,
                                                  const DesktopIdOfProcess& desktopIdOf = {},
                                                  const ProgramOfProcess& programOf = {});

// What a process runs, read as a launcher's Exec line is read (programOfCommand): its executable,
// or, when that only runs another program (`python3 /opt/tool/tool.py`, a shell still running a
// script), what its command line names, resolved against its working folder with links followed.
// A process started as `bash -c 'exec htop'` is htop's own executable already. Empty when what it
// runs cannot be told (`python3 -m tool`).
QString programRunBy(const ProcessInfo& process, const QString& procRoot = kProcRoot);

// The desktop id a process runs as, from `<procRoot>/<pid>/root/.flatpak-info` (a Flatpak's
// sandbox) or else `<procRoot>/<pid>/cgroup` (systemd's application unit); nothing otherwise.
std::optional<QString> desktopIdOfProcess(qint32 pid, const QString& procRoot = kProcRoot);

// For every process below a running application: the process identifier of its nearest
// application ancestor. The applications themselves are not keys.
QHash<qint32, qint32> applicationOwners(const QList<ProcessInfo>& processes,
                                        const QList<RunningApplication>& applications);

// The desktop entries of this machine, read again only when an applications folder (or one below
// it) changed since the last read, or the data folders did. Any thread; the sampling worker calls
// it on every pass, so screens never read entries themselves.
QList<DesktopEntry> installedDesktopEntries();

// The Icon key of the entry `desktopId` as of the last read of the entries: a look-up in memory,
// never a read, so the main thread may ask while painting. Empty when unknown or not read yet.
QString desktopIconKey(const QString& desktopId);

// The running applications of this machine right now, from a pass over the process table.
QList<RunningApplication> runningApplications(const QList<ProcessInfo>& processes);

// The icon of an installed application by its desktop id, as of the last read of the entries; a
// null icon when none is known. On a key no one has resolved yet it searches the icon files:
// screens that paint rows ask toolkit's icon store instead.
QIcon applicationIcon(const QString& desktopId);

}  // namespace platform::processes
