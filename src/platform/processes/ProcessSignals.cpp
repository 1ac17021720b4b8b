#include "platform/processes/ProcessSignals.h"

#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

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

// Display servers, compositors and window managers, session managers and the session wrappers
// of display managers, by executable name.
const QStringList& sessionExecutables() {
    static const QStringList names{
        // display servers
        "X", "Xorg", "Xwayland", "Xvnc", "Xephyr", "Xnest",
        // compositors and window managers
        "gnome-shell", "mutter", "kwin", "kwin_x11", "kwin_wayland", "kwin_wayland_wrapper", "plasmashell", "xfwm4",
        "marco", "muffin", "cinnamon", "metacity", "compiz", "openbox", "fluxbox", "blackbox", "icewm", "awesome",
        "i3", "bspwm", "dwm", "herbstluftwm", "qtile", "xmonad", "enlightenment", "budgie-wm", "budgie-daemon",
        "sway", "weston", "Hyprland", "hyprland", "labwc", "wayfire", "river", "niri", "cage", "gamescope",
        "lxqt-panel", "xfdesktop",
        // session managers and session wrappers
        "gnome-session", "gnome-session-binary", "gnome-session-service", "gnome-session-ctl", "ksmserver",
        "startplasma-x11", "startplasma-wayland", "plasma_session", "xfce4-session", "lxsession", "lxqt-session",
        "mate-session", "cinnamon-session", "cinnamon-session-binary", "budgie-session", "budgie-session-binary",
        "gdm-x-session", "gdm-wayland-session", "sddm-helper", "lightdm", "x-session-manager"};
    return names;
}

constexpr qsizetype kKernelNameLength = 15;

// The kernel keeps only the first 15 bytes of a name; a cut name matches a longer one it starts.
bool nameMatches(const QString& command, const QString& name) {
    if (command == name) return true;
    return command.size() == kKernelNameLength && name.size() > kKernelNameLength && name.startsWith(command);
}

bool anyNameMatches(const QString& command, const QStringList& names) {
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return nameMatches(command, n); });
}

bool hasArgument(const QStringList& arguments, const QString& flag) {
    return arguments.mid(1).contains(flag);
}

// `--scope user` or `--scope=user`.
bool userScope(const QStringList& arguments) {
    const QStringList rest = arguments.mid(1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == QStringLiteral("--scope=user")) return true;
        if (rest[i] == QStringLiteral("--scope") && i + 1 < rest.size() && rest[i + 1] == QStringLiteral("user"))
            return true;
    }
    return false;
}

bool needsArguments(const QString& command) {
    return nameMatches(command, QStringLiteral("systemd")) || nameMatches(command, QStringLiteral("dbus-daemon")) ||
           nameMatches(command, QStringLiteral("dbus-broker")) || nameMatches(command, QStringLiteral("dbus-broker-launch"));
}

}  // namespace

bool isSessionProcess(const QString& command, const QStringList& arguments, const QStringList& parentArguments) {
    const QString name = QFileInfo(command).fileName();
    if (name.isEmpty()) return false;
    if (anyNameMatches(name, sessionExecutables())) return true;
    // The user's service manager; the system's (pid 1) is refused on its id.
    if (nameMatches(name, QStringLiteral("systemd"))) return hasArgument(arguments, QStringLiteral("--user"));
    // The session's message bus, not the system bus or an accessibility bus.
    if (nameMatches(name, QStringLiteral("dbus-daemon"))) return hasArgument(arguments, QStringLiteral("--session"));
    if (nameMatches(name, QStringLiteral("dbus-broker-launch"))) return userScope(arguments);
    if (nameMatches(name, QStringLiteral("dbus-broker"))) return userScope(parentArguments);
    return false;
}

QSet<qint32> sessionProcessIds(const QList<ProcessInfo>& processes,
                               const std::function<QStringList(qint32)>& commandLineOf) {
    QSet<qint32> ids;
    QHash<qint32, QStringList> lines;
    const auto lineOf = [&](qint32 pid) -> QStringList {
        if (!commandLineOf) return {};
        auto found = lines.find(pid);
        if (found == lines.end()) found = lines.insert(pid, commandLineOf(pid));
        return *found;
    };
    for (const ProcessInfo& p : processes) {
        if (!needsArguments(p.command)) {
            if (isSessionProcess(p.command, {})) ids.insert(p.pid);
            continue;
        }
        const bool broker = nameMatches(p.command, QStringLiteral("dbus-broker"));
        if (isSessionProcess(p.command, lineOf(p.pid), broker ? lineOf(p.parentPid) : QStringList{})) ids.insert(p.pid);
    }
    return ids;
}

SignalOutcome sendStopSignal(qint32 pid, StopSignal signal, std::optional<quint64> expectedStartTicks,
                             const QString& procRoot) {
    if (pid <= 1 || pid == currentProcessId()) return SignalOutcome::Refused;
    const auto identity = expectedStartTicks ? expectedStartTicks : processStartTicks(pid, procRoot);
    if (!identity) return SignalOutcome::Vanished;
    // Whatever a caller lists or asks for, the processes the session runs on are never signalled.
    if (const auto info = readProcess(pid, procRoot)) {
        const QStringList parentLine = nameMatches(info->command, QStringLiteral("dbus-broker"))
                                           ? commandLine(info->parentPid, procRoot)
                                           : QStringList{};
        if (isSessionProcess(info->command, commandLine(pid, procRoot), parentLine)) return SignalOutcome::Refused;
    }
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
    return errno == ESRCH ? SignalOutcome::Vanished : SignalOutcome::Failed;
}

}  // namespace platform::processes
