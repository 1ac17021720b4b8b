// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/ProcessSignals.h"

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::processes {

namespace {

int openProcessHandle(qint32 pid) {
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

int signalThroughHandle(int handle, int signalNumber) {
#ifdef SYS_pidfd_send_signal
    return int(::syscall(SYS_pidfd_send_signal, handle, signalNumber, nullptr, 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

}  // namespace

SignalOutcome sendStopSignal(qint32 pid, StopSignal signal, std::optional<quint64> expectedStartTicks,
                             const QString& procRoot) {
    if (pid <= 1 || pid == currentProcessId()) return SignalOutcome::Refused;
    const auto identity = expectedStartTicks ? expectedStartTicks : processStartTicks(pid, procRoot);
    if (!identity) return SignalOutcome::Vanished;
    // Whatever a caller lists or asks for, the processes the session runs on are never signalled.
    if (SessionProcessFinder(SessionAnchors::current(), procRoot).isProtected(pid)) return SignalOutcome::Refused;
    const int signalNumber = signal == StopSignal::Kill ? SIGKILL : SIGTERM;

    // Hold the process by handle first, then confirm it is still the one meant: a process that
    // ends after this point cannot hand its id to another one that the signal would reach.
    const int handle = openProcessHandle(pid);
    if (handle < 0 && errno == ESRCH) return SignalOutcome::Vanished;
    const auto current = processStartTicks(pid, procRoot);
    if (!current) {
        if (handle >= 0) ::close(handle);
        return SignalOutcome::Vanished;
    }
    if (*current != *identity) {
        if (handle >= 0) ::close(handle);
        return SignalOutcome::Refused;
    }
    int result;
    if (handle >= 0) {
        result = signalThroughHandle(handle, signalNumber);
        const int saved = errno;
        ::close(handle);
        errno = saved;
    } else {
        // Kernels without process handles: the start time was checked just above.
        result = ::kill(pid_t(pid), signalNumber);
    }
    if (result == 0) return SignalOutcome::Sent;
    if (errno == ESRCH) return SignalOutcome::Vanished;
    return errno == EPERM ? SignalOutcome::NotPermitted : SignalOutcome::Failed;
}

}  // namespace platform::processes
