// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asking a process to end, or forcing it to: only a verified process is signalled, never by name.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/processes/ProcessTable.h"
#include "platform/processes/SessionProcesses.h"

namespace platform::processes {

enum class StopSignal { Terminate, Kill };  // SIGTERM, SIGKILL

enum class SignalOutcome {
    Sent,
    Refused,     // id 1 or below, this program itself, a process the session runs on, one of this
                 // program's ancestors, or not the process the caller meant
    Vanished,    // no such process (any more)
    NotPermitted,  // the kernel refused the signal (EPERM): the process belongs to another user
    Failed,      // the signal could not be sent for another reason
};

// Sends `signal` to process `pid` when it is neither init (<= 1), this program nor a protected
// process (SessionProcessFinder: the session's own processes, this session's display server and
// this program's ancestors, judged from the process folder just before the signal), and when its
// start time, read again just before the signal through a handle on the process, equals
// `expectedStartTicks` (or, without one, the start time read when the call began). The handle
// keeps a recycled id from ever receiving the signal.
SignalOutcome sendStopSignal(qint32 pid, StopSignal signal, std::optional<quint64> expectedStartTicks = std::nullopt,
                             const QString& procRoot = kProcRoot);

}  // namespace platform::processes
