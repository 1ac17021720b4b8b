#pragma once
// The running applications of this user: processes whose executable is the program of an installed
// `.desktop` entry, each with its descendants as its own processes, and the icons of applications.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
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
// resolved (symbolic links followed) program of a desktop entry that is a graphical application.
// A process below another process of the same entry is part of that one, not a second
// application. This program's own process (`ownPid`) always counts, as "Harborstead" with the id
// "com.harborstead" when no entry names it. Result in ascending process order.
QList<RunningApplication> findRunningApplications(const QList<ProcessInfo>& processes,
                                                  const QList<DesktopEntry>& entries, qint64 uid,
                                                  qint32 ownPid, const QStringList& searchFolders);

// For every process below a running application: the process identifier of its nearest
// application ancestor. The applications themselves are not keys.
QHash<qint32, qint32> applicationOwners(const QList<ProcessInfo>& processes,
                                        const QList<RunningApplication>& applications);

// The desktop entries of this machine, re-read at most every 30 seconds.
QList<DesktopEntry> installedDesktopEntries();

// The running applications of this machine right now, from a pass over the process table.
QList<RunningApplication> runningApplications(const QList<ProcessInfo>& processes);

// The icon of an installed application by its desktop id; a null icon when none is known.
QIcon applicationIcon(const QString& desktopId);

}  // namespace platform::processes
