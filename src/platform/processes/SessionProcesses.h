// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one rule for which processes are never offered quit nor signalled: the ones the desktop
// session runs on (by name), the display server this program draws on (found through its socket,
// whatever its name) and every ancestor of this program (the shell and terminal that started it).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

#include "platform/processes/ProcessTable.h"

namespace platform::processes {

// Whether a process with this executable name and command line is one the desktop session runs
// on: a display server, the compositor or window manager, the session manager, the user's
// service manager (`systemd --user`) or the session's message bus. Ending one of them ends or
// breaks a whole session. `command` may be the kernel's short name, cut to 15 characters, when
// the executable cannot be read. A bus broker has no session flag of its own: `parentArguments`
// are its launcher's.
bool isSessionProcess(const QString& command, const QStringList& arguments,
                      const QStringList& parentArguments = {});

// The ids among `processes` that are session processes by the rule above. Command lines are asked
// for only for the few names that need them (the service manager, the message bus).
QSet<qint32> sessionProcessIds(const QList<ProcessInfo>& processes,
                               const std::function<QStringList(qint32)>& commandLineOf);

// The unix socket paths of the displays a program with this environment draws on: X's `DISPLAY`
// (":1", ":1.0", "unix:1": /tmp/.X11-unix/X1, bound in the file system and, as "@/tmp/...", in
// the abstract namespace; a path before the last ":" as it is) and Wayland's `WAYLAND_DISPLAY`
// (a name inside `runtimeDir`, or an absolute path). A display over the network has no socket here.
QStringList displaySocketPaths(const QString& display, const QString& waylandDisplay, const QString& runtimeDir);

// The inodes of the listening sockets bound to one of `paths` among the lines of the kernel's
// unix socket table (`/proc/net/unix`; an abstract name is written with a leading "@").
QSet<quint64> listeningSocketInodes(const QByteArray& unixSocketTable, const QStringList& paths);

// What marks this program's own session beyond names: its process and the display sockets of
// its environment.
struct SessionAnchors {
    qint32 ownPid = 0;
    QStringList displaySockets;
    // This program's, from its process id and environment.
    static SessionAnchors current();
};

// Finds the protected processes in a pass over the process table, or judges one process from the
// process folder just before it is signalled. Command lines and the display server's holders are
// remembered by process identity between passes, so repeated passes read only what changed. Safe
// to call from several threads.
class SessionProcessFinder {
public:
    explicit SessionProcessFinder(SessionAnchors anchors = SessionAnchors::current(), QString procRoot = kProcRoot);

    // The protected ids among `processes`, a whole pass; this program itself is not among them
    // (callers know it as the current application).
    QSet<qint32> protectedIds(const QList<ProcessInfo>& processes);

    // Whether the process `pid` is protected, judged now from the process folder.
    bool isProtected(qint32 pid) const;

    // How many times every process's descriptors were searched for the display's holders.
    int displaySearches() const;

private:
    QSet<quint64> displayInodes() const;

    SessionAnchors m_anchors;
    QString m_procRoot;
    mutable std::mutex m_lock;
    QHash<qint32, QPair<quint64, QStringList>> m_commandLines;  // by id, with the start time read
    QSet<quint64> m_searchedInodes;                              // the display sockets last searched for
    QHash<qint32, quint64> m_displayHolders;                     // what that search found: id -> start time
    bool m_searched = false;
    int m_searches = 0;
};

// The finder for this program on the real process folder.
SessionProcessFinder& sessionProcessFinder();

}  // namespace platform::processes
