// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/SessionProcesses.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/machine/KernelFiles.h"
#include "platform/machine/ListeningSockets.h"
#include "platform/Locations.h"

namespace platform::processes {

namespace {

// Display servers, compositors and window managers, session managers and the session wrappers
// of display managers, by executable name.
const QStringList& sessionExecutables() {
    // Built once, on the first call. Each entry is compared with the executable's file name
    // through nameMatches, so a name longer than 15 characters still matches the kernel's cut form
    // of it.
    static const QStringList names{
        // display servers, those of remote and virtual desktops included
        "X", "Xorg", "Xorg.wrap", "Xwayland", "Xvnc", "Xtigervnc", "Xtightvnc", "Xvfb", "Xdummy", "Xephyr", "Xnest",
        "x2goagent", "nxagent", "Xpra",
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

// Example: "gnome-session-binary" (20 characters) reaches this code as "gnome-session-b" (15).
// That matches because the command is exactly 15 long, the name is longer, and the name starts
// with it.
constexpr qsizetype kKernelNameLength = 15;

// The kernel keeps only the first 15 bytes of a name; a cut name matches a longer one it starts.
bool nameMatches(const QString& command, const QString& name) {
    if (command == name) return true;
    // A command shorter than 15 characters must equal the name exactly, so "gnome" never matches
    // "gnome-shell".
    return command.size() == kKernelNameLength && name.size() > kKernelNameLength && name.startsWith(command);
}

bool anyNameMatches(const QString& command, const QStringList& names) {
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return nameMatches(command, n); });
}

bool hasArgument(const QStringList& arguments, const QString& flag) {
    // mid(1) skips argv[0], so the program's own path never counts as a flag.
    return arguments.mid(1).contains(flag);
}

// `--scope user` or `--scope=user`.
bool userScope(const QStringList& arguments) {
    const QStringList rest = arguments.mid(1);
    // The `i + 1 < rest.size()` check keeps a trailing bare "--scope" from reading past the end;
    // it simply does not match.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == QStringLiteral("--scope=user")) return true;
        if (rest[i] == QStringLiteral("--scope") && i + 1 < rest.size() && rest[i + 1] == QStringLiteral("user"))
            return true;
    }
    return false;
}

// Only these four names are judged by their arguments. sessionProcessIds reads command lines for
// these alone and judges every other process by name.
bool needsArguments(const QString& command) {
    return nameMatches(command, QStringLiteral("systemd")) || nameMatches(command, QStringLiteral("dbus-daemon")) ||
           nameMatches(command, QStringLiteral("dbus-broker")) || nameMatches(command, QStringLiteral("dbus-broker-launch"));
}

// The ids from `pid` up its parents, `pid` itself and process 1 (never signalled anyway) left out,
// read through `parentOf` (0 when unknown).
QSet<qint32> ancestorsOf(qint32 pid, const std::function<qint32(qint32)>& parentOf) {
    // `visited` starts with `pid` and grows with each step, so a parent loop ends the walk. The
    // walk also stops at 0 (unknown) and at 1. Example: 500 → 400 → 1 gives {400}.
    QSet<qint32> ancestors;
    QSet<qint32> visited{pid};
    for (qint32 up = parentOf(pid); up > 1 && !visited.contains(up); up = parentOf(up)) {
        visited.insert(up);
        ancestors.insert(up);
    }
    return ancestors;
}

// A unix socket table line: "Num RefCount Protocol Flags Type St Inode Path".
constexpr int kFlagsField = 3, kStateField = 5, kInodeField = 6, kPathField = 7;
// The Flags field is parsed as hexadecimal, as are St and Inode below.
constexpr quint32 kAcceptsConnections = 0x10000;  // __SO_ACCEPTCON: the socket listens
constexpr int kUnconnected = 1;                   // SS_UNCONNECTED

}  // namespace

bool isSessionProcess(const QString& command, const QStringList& arguments, const QStringList& parentArguments) {
    // Only the last path component counts: "/usr/bin/Xorg" is judged as "Xorg".
    const QString name = QFileInfo(command).fileName();
    if (name.isEmpty()) return false;
    if (anyNameMatches(name, sessionExecutables())) return true;
    // The user's service manager; the system's (pid 1) is refused on its id.
    if (nameMatches(name, QStringLiteral("systemd"))) return hasArgument(arguments, QStringLiteral("--user"));
    // The session's message bus, not the system bus or an accessibility bus.
    if (nameMatches(name, QStringLiteral("dbus-daemon"))) return hasArgument(arguments, QStringLiteral("--session"));
    if (nameMatches(name, QStringLiteral("dbus-broker-launch"))) return userScope(arguments);
    // A broker's own arguments carry no scope, so it is judged by its launcher's `--scope user`.
    if (nameMatches(name, QStringLiteral("dbus-broker"))) return userScope(parentArguments);
    return false;
}

QSet<qint32> sessionProcessIds(const QList<ProcessInfo>& processes,
                               const std::function<QStringList(qint32)>& commandLineOf) {
    QSet<qint32> ids;
    QHash<qint32, QStringList> lines;
    // Caches each pid's line for this call only. A broker's parent is then read once however many
    // brokers share it. With no `commandLineOf`, every line is empty, so the four argument-judged
    // names are never protected.
    const auto lineOf = [&](qint32 pid) -> QStringList {
        if (!commandLineOf) return {};
        auto found = lines.find(pid);
        if (found == lines.end()) found = lines.insert(pid, commandLineOf(pid));
        return *found;
    };
    for (const ProcessInfo& p : processes) {
        if (!needsArguments(p.command)) {
            // Arguments do not matter for these names, so none are read.
            if (isSessionProcess(p.command, {})) ids.insert(p.pid);
            continue;
        }
        const bool broker = nameMatches(p.command, QStringLiteral("dbus-broker"));
        // The parent's line is read only for a broker; every other name is judged on its own
        // arguments.
        if (isSessionProcess(p.command, lineOf(p.pid), broker ? lineOf(p.parentPid) : QStringList{})) ids.insert(p.pid);
    }
    return ids;
}

QStringList displaySocketPaths(const QString& display, const QString& waylandDisplay, const QString& runtimeDir) {
    QStringList paths;
    if (!display.isEmpty()) {
        // The last ':' is used, so a socket path holding ':' keeps it. Example: ":1.0" gives an
        // empty host and number "1" (the screen after '.' is dropped), which yields
        // /tmp/.X11-unix/X1 and @/tmp/.X11-unix/X1. "host:0" adds nothing, nor does ":abc", nor a
        // value with no colon.
        const qsizetype colon = display.lastIndexOf(':');
        const QString host = colon < 0 ? QString() : display.left(colon);
        const QString number = colon < 0 ? QString() : display.mid(colon + 1).section('.', 0, 0);
        bool numeric = false;
        number.toUInt(&numeric);
        if (colon >= 0 && host.startsWith('/')) {
            paths << host;  // a socket path given as it is (`/path/to/socket:0`)
        } else if (numeric && (host.isEmpty() || host == QLatin1String("unix"))) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X") + number;
            paths << socket << QStringLiteral("@") + socket;
        }
    }
    if (!waylandDisplay.isEmpty()) {
        // Example: "wayland-0" with runtime folder /run/user/1000 gives /run/user/1000/wayland-0.
        // A relative or empty runtime folder adds nothing.
        if (waylandDisplay.startsWith('/')) paths << waylandDisplay;
        else if (runtimeDir.startsWith('/')) paths << runtimeDir + '/' + waylandDisplay;
    }
    return paths;
}

QSet<quint64> listeningSocketInodes(const QByteArray& unixSocketTable, const QStringList& paths) {
    QSet<quint64> inodes;
    // With no paths, no line could match, so the table is not scanned at all.
    if (paths.isEmpty()) return inodes;
    QList<QByteArray> encoded;
    for (const QString& path : paths) encoded << QFile::encodeName(path);
    for (const QByteArray& line : unixSocketTable.split('\n')) {
        // Most of a desktop's sockets are other programs': only lines ending in a path asked for
        // are parsed.
        if (std::none_of(encoded.cbegin(), encoded.cend(), [&](const QByteArray& p) { return line.endsWith(p); }))
            continue;
        // The path is the rest of the line after the seventh field; it may hold blanks.
        QList<QByteArray> fields;
        qsizetype at = 0;
        // Collects the first seven fields (Num to Inode), skipping runs of blanks. This leaves
        // `at` on the single blank before the path.
        while (fields.size() < kPathField && at < line.size()) {
            while (at < line.size() && line[at] == ' ') ++at;
            const qsizetype end = line.indexOf(' ', at);
            fields << line.mid(at, end < 0 ? -1 : end - at);
            at = end < 0 ? line.size() : end;
        }
        // A line with too few fields, or with no path after the inode, is skipped.
        if (fields.size() < kPathField || at >= line.size()) continue;
        const QString path = QFile::decodeName(line.mid(at + 1));
        // The exact comparison rejects lines whose path only ends with a wanted one, such as
        // /x/tmp/.X11-unix/X1.
        if (!paths.contains(path)) continue;
        bool flagsOk = false, stateOk = false, inodeOk = false;
        const quint32 flags = fields[kFlagsField].toUInt(&flagsOk, 16);
        const int state = fields[kStateField].toInt(&stateOk, 16);
        const quint64 inode = fields[kInodeField].toULongLong(&inodeOk);
        // Any field that fails to parse, or an inode of 0, drops the line rather than guessing.
        if (!flagsOk || !stateOk || !inodeOk || inode == 0) continue;
        // Both marks are needed: the listening flag, and the unconnected state that listening
        // sockets show. Sockets that lack either are not counted.
        if ((flags & kAcceptsConnections) && state == kUnconnected) inodes.insert(inode);
    }
    return inodes;
}

SessionAnchors SessionAnchors::current() {
    return {currentProcessId(),
            displaySocketPaths(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                               platform::runtimeDirectoryAsSet())};
}

SessionProcessFinder::SessionProcessFinder(SessionAnchors anchors, QString procRoot)
    : m_anchors(std::move(anchors)), m_procRoot(std::move(procRoot)) {}

QSet<quint64> SessionProcessFinder::displayInodes() const {
    if (m_anchors.displaySockets.isEmpty()) return {};
    // A failed read (the size cap is 16 << 20 bytes) yields no inodes. Display holders are then
    // simply not searched for.
    const auto table = platform::machine::readKernelFile(m_procRoot + "/net/unix", 16 << 20);
    return table ? listeningSocketInodes(*table, m_anchors.displaySockets) : QSet<quint64>{};
}

QSet<qint32> SessionProcessFinder::protectedIds(const QList<ProcessInfo>& processes) {
    // The lock is held for the whole pass, because the cached lines, holders and search count are
    // read and replaced together.
    std::lock_guard guard(m_lock);
    QHash<qint32, const ProcessInfo*> byPid;
    for (const ProcessInfo& p : processes) byPid.insert(p.pid, &p);

    // A process keeps its arguments for life: read once per identity, kept while still asked for.
    QHash<qint32, QPair<quint64, QStringList>> asked;
    QSet<qint32> ids = sessionProcessIds(processes, [&](qint32 pid) {
        const ProcessInfo* process = byPid.value(pid);
        // A pid outside `processes`, such as a broker's unlisted parent, is read directly and not
        // cached.
        if (!process) return commandLine(pid, m_procRoot);
        const auto known = m_commandLines.constFind(pid);
        // A cached line is reused only when its start time matches. A reused process id is
        // therefore read again.
        const QStringList line = known != m_commandLines.constEnd() && known->first == process->startTicks
                                     ? known->second
                                     : commandLine(pid, m_procRoot);
        asked.insert(pid, {process->startTicks, line});
        return line;
    });
    // Replacing the cache with what this pass asked for drops the entries of processes no longer
    // asked about.
    m_commandLines = std::move(asked);

    // The walk follows only the given table: an ancestor missing from it yields parent 0 and ends
    // the walk.
    ids |= ancestorsOf(m_anchors.ownPid, [&](qint32 pid) {
        const ProcessInfo* process = byPid.value(pid);
        return process ? process->parentPid : 0;
    });

    // The display's holders are searched for again only when its sockets changed or a holder went.
    const QSet<quint64> inodes = displayInodes();
    // An empty holder map counts as live, since all_of holds vacuously. After a search that found
    // nothing, the next search comes only from changed inodes.
    const bool holdersLive = std::all_of(m_displayHolders.keyBegin(), m_displayHolders.keyEnd(), [&](qint32 pid) {
        const ProcessInfo* process = byPid.value(pid);
        return process && process->startTicks == m_displayHolders.value(pid);
    });
    if (!m_searched || inodes != m_searchedInodes || !holdersLive) {
        ++m_searches;
        m_searched = true;
        m_searchedInodes = inodes;
        m_displayHolders.clear();
        if (!inodes.isEmpty()) {
            QList<qint32> pids;
            pids.reserve(processes.size());
            for (const ProcessInfo& p : processes) pids << p.pid;
            // Searching every process's descriptors is the costly step that m_searches counts.
            // Holders missing from the table are not kept.
            for (const auto& held : platform::machine::socketDescriptors(m_procRoot, inodes, pids))
                if (const ProcessInfo* process = byPid.value(held.pid)) m_displayHolders.insert(held.pid, process->startTicks);
        }
    }
    for (auto it = m_displayHolders.cbegin(); it != m_displayHolders.cend(); ++it) ids.insert(it.key());
    // Removed last, so this program is excluded even when it holds a display socket or bears a
    // session name.
    ids.remove(m_anchors.ownPid);
    return ids;
}

// Reads everything fresh and keeps none of the remembered state. It uses only members fixed at
// construction, so it takes no lock.
bool SessionProcessFinder::isProtected(qint32 pid) const {
    const auto info = readProcess(pid, m_procRoot);
    // When the process cannot be read, the name rule is skipped, but ancestry and socket holding
    // are still checked.
    if (info) {
        const QStringList parentLine = nameMatches(info->command, QStringLiteral("dbus-broker"))
                                           ? commandLine(info->parentPid, m_procRoot)
                                           : QStringList{};
        if (isSessionProcess(info->command, commandLine(pid, m_procRoot), parentLine)) return true;
    }
    const QSet<qint32> ancestors = ancestorsOf(m_anchors.ownPid, [this](qint32 id) {
        const auto stat = readProcess(id, m_procRoot);
        return stat ? stat->parentPid : 0;
    });
    if (ancestors.contains(pid)) return true;
    const QSet<quint64> inodes = displayInodes();
    // The descriptor search covers only `pid`, not the whole table.
    return !inodes.isEmpty() && !platform::machine::socketDescriptors(m_procRoot, inodes, QList<qint32>{pid}).isEmpty();
}

int SessionProcessFinder::displaySearches() const {
    // Taken because protectedIds increments m_searches under the same lock.
    std::lock_guard guard(m_lock);
    return m_searches;
}

SessionProcessFinder& sessionProcessFinder() {
    // Created on the first call, with the anchors of the current environment. It is never deleted,
    // so it is not destroyed at exit.
    static SessionProcessFinder* finder = new SessionProcessFinder;
    return *finder;
}

}  // namespace platform::processes
