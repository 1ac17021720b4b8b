#pragma once
// Asking a process to end, or forcing it to: only a verified process is signalled, never by name.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/processes/ProcessTable.h"

namespace platform::processes {

enum class StopSignal { Terminate, Kill };  // SIGTERM, SIGKILL

enum class SignalOutcome {
    Sent,
    Refused,     // id 1 or below, this program itself, a process the session runs on, or not the
                 // process the caller meant
    Vanished,    // no such process (any more)
    Failed,      // the system refused the signal (no permission)
};

// Whether a process with this executable name and command line is one the desktop session runs
// on: the display server, the compositor or window manager, the session manager, the user's
// service manager (`systemd --user`) or the session's message bus. Ending one of them ends or
// breaks the user's whole session, so none is ever offered quit or signalled. `command` may be
// the kernel's short name, cut to 15 characters, when the executable cannot be read. A bus broker
// has no session flag of its own: `parentArguments` are its launcher's.
bool isSessionProcess(const QString& command, const QStringList& arguments,
                      const QStringList& parentArguments = {});

// The ids among `processes` that are session processes. Command lines are asked for only for the
// few names that need them (the service manager, the message bus).
QSet<qint32> sessionProcessIds(const QList<ProcessInfo>& processes,
                               const std::function<QStringList(qint32)>& commandLineOf);

// Sends `signal` to process `pid` when it is neither init (<= 1), this program nor a session
// process (judged from the process folder just before the signal), and when its
// start time, read again just before the signal through a handle on the process, equals
// `expectedStartTicks` (or, without one, the start time read when the call began). The handle
// keeps a recycled id from ever receiving the signal.
SignalOutcome sendStopSignal(qint32 pid, StopSignal signal, std::optional<quint64> expectedStartTicks = std::nullopt,
                             const QString& procRoot = kProcRoot);

}  // namespace platform::processes
