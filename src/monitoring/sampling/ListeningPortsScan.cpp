// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/ListeningPortsScan.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "platform/processes/ProcessTable.h"

namespace ListeningPortsScan {

namespace {

// Entries are compared whole against the lowercased command in classify, so they must be
// lowercase, and a daemon is dropped only when its name equals an entry, not when it merely
// contains one.
const QSet<QString>& systemDaemons() {
    static const QSet<QString> names = {
        "controlcenter", "rapportd", "cupsd", "launchd", "mdnsresponder", "sharingd", "identityservicesd",
        "trustd", "airplayxpchelper", "systemuiserver", "universalaccessd", "bluetoothd", "locationd", "timed",
        "configd", "diskarbitrationd", "coreauthd", "securityd", "spindump", "syspolicyd", "audiomxd",
        "coreaudiod", "cloudphotod", "bird", "cloudd", "remoted", "usbmuxd", "socketfilterfw", "awdd",
        "netbiosd", "powerd"};
    return names;
}

// classify matches these by substring of the lowercased command, not by equality, so "python3.11"
// counts through "python" and "cargo-watch" through "cargo"; entries must be lowercase.
const QStringList& developmentTools() {
    static const QStringList names = {
        "node", "npm", "npx", "next", "vite", "webpack", "python", "python3", "uvicorn", "gunicorn", "flask",
        "django", "ruby", "rails", "puma", "cargo", "rust", "go", "docker", "docker-proxy", "containerd",
        "podman", "postgres", "redis-server", "mysqld", "mariadbd", "mongod", "bun", "deno", "php", "nginx",
        "caddy", "java", "gradle", "dotnet", "beam.smp", "hugo", "astro", "remix", "nuxt", "svelte"};
    return names;
}

const QSet<qint64>& developmentPorts() {
    static const QSet<qint64> ports = {3000, 3001, 3002, 3003, 4000, 4200, 5000, 5001, 5173, 5174, 5432,
                                       6379, 8000, 8080, 8081, 8888, 9000, 9090, 27017, 3306, 11434, 1234};
    return ports;
}

// Lowercases everything, then uppercases the first character after each whitespace run: "MY
// server" becomes "My  Server". Only whitespace starts a word, so "foo-bar" becomes "Foo-bar", and
// the spacing is kept as it was.
QString capitalised(const QString& text) {
    QString out = text.toLower();
    bool startOfWord = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            c = c.toUpper();
            startOfWord = false;
        }
    }
    return out;
}

}  // namespace

QList<ListenerLine> parseLsofOutput(const QString& output) {
    // Any line terminator splits, Unicode line and paragraph separators, vertical tab and form
    // feed included; "\r\n" therefore leaves an empty piece between its two characters, which the
    // nine-field check drops.
    static const QRegularExpression lineBreak("[\\r\\n\\x{2028}\\x{2029}\\x0B\\x0C\\x85]");
    static const QRegularExpression blanks("\\s+");
    QList<ListenerLine> lines;
    const QStringList all = output.split(lineBreak);
    // Starting at 1 skips the header row; an empty string or a header alone gives an empty list.
    for (qsizetype i = 1; i < all.size(); ++i) {
        const QStringList parts = all[i].split(blanks, Qt::SkipEmptyParts);
        if (parts.size() < 9) continue;
        // Fields 0, 1 and 8 become command, pid text and address; columns past the ninth are
        // ignored, and the working folder stays empty because this output carries none.
        lines.append(ListenerLine{parts[0], parts[1], parts[8]});
    }
    return lines;
}

// The pid is turned back into text so both sources go through the same parsing in classify; unlike
// the lsof path, this one carries the working folder, which is what lets classify name a project.
QList<ListenerLine> linesFromSockets(const QList<platform::machine::ListeningSocket>& sockets) {
    QList<ListenerLine> lines;
    for (const auto& s : sockets) lines.append(ListenerLine{s.command, QString::number(s.pid), s.address, s.workingFolder});
    return lines;
}

// Entries are tried in list order by substring of the lowercased command and the first hit wins:
// "redis-server" gives "Redis Server", "mongod" gives "MongoDB", and a command holding both "node"
// and "vite" gives "Node.js Server". With no hit, "caddy" comes out as "Caddy".
QString serverLabel(const QString& command) {
    static const QList<std::pair<QString, QString>> labels = {
        {"node", "Node.js Server"}, {"vite", "Vite App"},       {"next", "Next.js App"},
        {"python", "Python Server"}, {"docker", "Docker Container"}, {"postgres", "PostgreSQL"},
        {"redis", "Redis Server"},   {"mongo", "MongoDB"},       {"bun", "Bun Runtime"},
        {"deno", "Deno Server"}};
    const QString lower = command.toLower();
    for (const auto& [needle, label] : labels)
        if (lower.contains(needle)) return label;
    return capitalised(command);
}

void noteStartTimes(QList<DevProjectServerInfo>& servers, const QString& procRoot) {
    // A process whose start cannot be read gets 0, which orderByStart places before every server
    // whose start is known.
    for (DevProjectServerInfo& s : servers) s.startTicks = platform::processes::processStartTicks(s.pid, procRoot).value_or(0);
}

void orderByStart(QList<DevProjectServerInfo>& servers) {
    // stable_sort keeps classify's order among equal ticks, including all the zeros from
    // unreadable starts.
    std::stable_sort(servers.begin(), servers.end(), [](const DevProjectServerInfo& a, const DevProjectServerInfo& b) {
        return a.startTicks < b.startTicks;
    });
}

QString projectFolderName(const QString& workingFolder, const QString& homePath) {
    // Both paths are normalised first, so "/home/a/proj/" and "/home/a//proj" both give "proj".
    // With home "/home/a", the home itself and "/home/ab/x" give empty, and "/home/a/src/proj"
    // gives "proj", the last component rather than the first below home. A home of "/" is refused
    // because every absolute folder would lie below it.
    const QString home = QDir::cleanPath(homePath);
    const QString folder = QDir::cleanPath(workingFolder);
    if (workingFolder.isEmpty() || home.isEmpty() || home == QLatin1String("/")) return {};
    if (!folder.startsWith(home + QLatin1Char('/'))) return {};
    return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isLocalAddress(const QString& address) {
    return address.contains("127.0.0.1") || address.contains("localhost") || address.contains("[::1]");
}

Result classify(const QList<ListenerLine>& lines, const QString& homePath) {
    Result result;
    QSet<QString> seen;
    for (const ListenerLine& line : lines) {
        const QString lower = line.command.toLower();
        // Daemons are skipped before any parsing, by exact lowercase name.
        if (systemDaemons().contains(lower)) continue;
        bool ok = false;
        const qint32 pid = line.pidText.toInt(&ok);
        if (!ok) continue;
        // The port is whatever follows the last colon, which also serves bracketed IPv6 such as
        // "[::1]:5173"; an address with no colon, or with a tail that is not a number such as
        // "*:http", is skipped.
        const qsizetype colon = line.address.lastIndexOf(':');
        if (colon < 0) continue;
        const qint64 port = line.address.mid(colon + 1).toLongLong(&ok);
        if (!ok) continue;
        // The pid_port key drops repeats, such as one process listening on IPv4 and IPv6 for the
        // same port; the first line seen decides whether the entry is local, and a repeat is
        // dropped even before the development test.
        const QString key = QString::number(pid) + "_" + QString::number(port);
        if (seen.contains(key)) continue;
        seen.insert(key);
        const bool local = isLocalAddress(line.address);
        // Either test admits the line: pid 42 running "python3.11" on "*:7000" passes by its
        // command alone, and an unknown command on port 3000 passes by its port.
        const bool development =
            developmentPorts().contains(port) ||
            std::any_of(developmentTools().begin(), developmentTools().end(),
                        [&](const QString& tool) { return lower.contains(tool); });
        if (!development) continue;
        // Every admitted line adds one port and one server, so both lists leave classify with the
        // same length.
        result.ports.append(ListeningPortInfo(port, line.command, pid, local ? "localhost" : "all interfaces"));
        const QString project = projectFolderName(line.workingFolder, homePath);
        // A server without a project is labelled from its command and given the home path; the
        // last field reads "command: port", for example "node: 3000".
        result.servers.append(DevProjectServerInfo(project.isEmpty() ? serverLabel(line.command) : project,
                                                   project.isEmpty() ? homePath : QDir::cleanPath(line.workingFolder), port,
                                                   pid, line.command, line.command + ": " + QString::number(port), local));
    }
    // Only the ports are sorted; servers keep scan order, and stable_sort keeps two processes on
    // one port in the order found.
    std::stable_sort(result.ports.begin(), result.ports.end(),
                     [](const auto& a, const auto& b) { return a.port < b.port; });
    return result;
}

}  // namespace ListeningPortsScan
