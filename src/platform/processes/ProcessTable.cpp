// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/ProcessTable.h"

#include "platform/CheckedArithmetic.h"
#include "platform/machine/Processors.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::processes {

namespace {

// A file that cannot be opened reads as empty, which each parser below then rejects rather than
// misreads.
QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Files of the process folder report no size; read until the end, bounded.
    return file.read(1 << 20);
}

QString processFolder(const QString& procRoot, qint32 pid) { return procRoot + '/' + QString::number(pid); }

}  // namespace

// Worked example: "42 (a) b) S 1 42 42 …" gives the name "a) b" because the closing parenthesis is
// found from the end; "S" becomes rest[0], so the parent, field 4, is rest[1].
std::optional<ProcessStatLine> parseStatLine(const QByteArray& text) {
    // "pid (name) state ppid ...": the name runs to the LAST closing parenthesis.
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    // A pid must come before the parenthesis, so text that opens with "(", has no "(", or is empty
    // fails here.
    if (open <= 0 || close < open) return std::nullopt;
    bool ok = false;
    const qint32 pid = text.left(open).trimmed().toInt(&ok);
    if (!ok || pid <= 0) return std::nullopt;
    const QList<QByteArray> rest = text.mid(close + 1).simplified().split(' ');
    // rest[0] is field 3 (state); field n is rest[n - 3].
    auto field = [&](int n) -> std::optional<quint64> {
        const int index = n - 3;
        if (index < 0 || index >= rest.size()) return std::nullopt;
        bool fine = false;
        const quint64 value = rest[index].toULongLong(&fine);
        if (!fine) return std::nullopt;
        return value;
    };
    // By the kernel's stat layout these are ppid (4), session (6), utime (14), stime (15) and
    // starttime (22); missing or non-numeric values reject the whole line.
    const auto parent = field(4), session = field(6), utime = field(14), stime = field(15), start = field(22);
    if (!parent || !session || !utime || !stime || !start) return std::nullopt;
    ProcessStatLine line;
    line.pid = pid;
    line.parentPid = qint32(*parent);
    line.name = QString::fromUtf8(text.mid(open + 1, close - open - 1));
    line.userTicks = *utime;
    line.systemTicks = *stime;
    line.startTicks = *start;
    line.sessionId = qint32(*session);
    // A state that is not a single character is left at the struct's default rather than guessed.
    if (!rest.isEmpty() && rest[0].size() == 1) line.state = rest[0][0];
    return line;
}

// Worked example with 4096-byte pages: "2500 800 300 …" gives resident 800 × 4096 = 3276800 and
// anonymous (800 − 300) × 4096 = 2048000.
std::optional<ResidentSizes> parseStatmLine(const char* text, qsizetype size, qint64 pageSize) {
    // "size resident shared text lib data dt", in pages; an old line may end before `shared`.
    qint64 pages[3] = {};
    const char* p = text;
    const char* const end = text + size;
    for (int field = 0; field < 3; ++field) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        const char* const start = p;
        qint64 value = 0;
        // Each digit is checked for overflow, so a too-long number rejects the line instead of
        // wrapping.
        for (; p < end && *p >= '0' && *p <= '9'; ++p) {
            const auto shifted = checkedMultiply<qint64>(value, 10);
            const auto next = shifted ? checkedAdd<qint64>(*shifted, *p - '0') : std::nullopt;
            if (!next) return std::nullopt;
            value = *next;
        }
        // A missing third field leaves shared at zero, so the whole resident size counts as
        // anonymous; any other empty or non-digit field rejects the line.
        if (p == start) {
            if (field == 2) break;
            return std::nullopt;
        }
        pages[field] = value;
    }
    // A page count beyond a byte count is no reading: the process shows no memory rather than a wrapped figure.
    const auto resident = checkedMultiply(pages[1], pageSize);
    // Shared is capped at resident so the anonymous figure never goes negative.
    const auto shared = checkedMultiply(std::min(pages[2], pages[1]), pageSize);
    if (!resident || !shared) return std::nullopt;
    return ResidentSizes{*resident, *resident - *shared};
}

// Only the first Pss_Anon line counts. mid(9) skips the nine characters of "Pss_Anon:", so "112
// kB" gives 112 × 1024 = 114688 bytes. Any unit other than kB, or no such line, gives nothing.
std::optional<qint64> parseProportionalAnonymousBytes(const QByteArray& smapsRollup) {
    for (const QByteArray& line : smapsRollup.split('\n')) {
        if (!line.startsWith("Pss_Anon:")) continue;
        // "Pss_Anon:    112 kB"
        const QList<QByteArray> parts = line.mid(9).simplified().split(' ');
        bool ok = false;
        const qint64 kib = parts.value(0).toLongLong(&ok);
        if (!ok || kib < 0 || parts.value(1) != "kB") return std::nullopt;
        return checkedMultiply<qint64>(kib, 1024);
    }
    return std::nullopt;
}

std::optional<qint64> readProportionalAnonymousBytes(qint32 pid, const QString& procRoot) {
    if (pid <= 0) return std::nullopt;
    // The report is a few hundred bytes, its Pss_Anon line near the top: one small read on the
    // stack, without a file object or a buffer of a megabyte made for it.
    const QByteArray path = QFile::encodeName(processFolder(procRoot, pid) + "/smaps_rollup");
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[4096];
    qsizetype filled = 0;
    // Reads continue until the buffer is full or the file ends, with interrupted reads retried; a
    // Pss_Anon line beyond the first 4096 bytes is not seen.
    while (filled < qsizetype(sizeof buffer)) {
        const ssize_t n = ::read(fd, buffer + filled, sizeof buffer - size_t(filled));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += n;
    }
    ::close(fd);
    // fromRawData wraps the stack buffer without copying, and the parse finishes before that
    // buffer goes out of scope.
    return parseProportionalAnonymousBytes(QByteArray::fromRawData(buffer, filled));
}

QList<qint32> processIds(const QString& procRoot) {
    QList<qint32> ids;
    // Non-numeric folders such as "self" fail toInt and are skipped.
    const QStringList names = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint32 pid = name.toInt(&ok);
        if (ok && pid > 0) ids.append(pid);
    }
    // The ids come back sorted in ascending order, so readAllProcesses lists processes by id.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<ProcessInfo> readProcess(qint32 pid, const QString& procRoot) {
    const QString folder = processFolder(procRoot, pid);
    const auto stat = parseStatLine(readSmallFile(folder + "/stat"));
    // The pid inside stat must match the folder read; otherwise the folder is not treated as this
    // process.
    if (!stat || stat->pid != pid) return std::nullopt;

    ProcessInfo info;
    info.pid = pid;
    info.parentPid = stat->parentPid;
    info.startTicks = stat->startTicks;
    info.cpuTicks = stat->userTicks + stat->systemTicks;
    info.sessionId = stat->sessionId;

    const QByteArray statm = readSmallFile(folder + "/statm");
    // If statm cannot be read or parsed, the memory fields keep their defaults and the process is
    // still returned.
    if (const auto sizes = parseStatmLine(statm.constData(), statm.size(), memoryPageSize())) {
        info.residentBytes = sizes->residentBytes;
        info.anonymousBytes = sizes->anonymousBytes;
    }

    const QList<QByteArray> status = readSmallFile(folder + "/status").split('\n');
    for (const QByteArray& line : status) {
        if (!line.startsWith("Uid:")) continue;
        // The first number on the Uid line is the real user id.
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        bool ok = false;
        const qint64 uid = ids.value(0).toLongLong(&ok);
        if (ok) info.uid = uid;
        break;
    }

    QString exe;
    {
        const QByteArray link = QFile::encodeName(folder + "/exe");
        char buffer[4096];
        // readlink does not add a terminating zero, so the returned length is used directly; a
        // failed read, such as another user's process or a kernel thread, leaves exe empty.
        const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
        if (n > 0) exe = QFile::decodeName(QByteArray(buffer, int(n)));
    }
    // The kernel appends " (deleted)", ten characters, to the link of an executable removed since
    // it started.
    if (exe.endsWith(QStringLiteral(" (deleted)"))) exe.chop(10);
    info.executablePath = exe;
    const QString exeName = QFileInfo(exe).fileName();
    // When the executable cannot be read, the stat name is used instead, as the kernel stores it.
    info.command = exeName.isEmpty() ? stat->name : exeName;
    return info;
}

QList<ProcessInfo> readAllProcesses(const QString& procRoot) {
    QList<ProcessInfo> all;
    for (qint32 pid : processIds(procRoot)) {
        // A process that ends between listing and reading is simply left out.
        if (auto info = readProcess(pid, procRoot)) all.append(*info);
    }
    return all;
}

std::optional<quint64> processStartTicks(qint32 pid, const QString& procRoot) {
    if (pid <= 0) return std::nullopt;
    const auto stat = parseStatLine(readSmallFile(processFolder(procRoot, pid) + "/stat"));
    if (!stat || stat->pid != pid) return std::nullopt;
    return stat->startTicks;
}

// A matching start time proves it is the same process, not a reused id; a zombie ('Z') or dead
// ('X') process counts as no longer running.
bool stillRuns(qint32 pid, quint64 startTicks, const QString& procRoot) {
    if (pid <= 0) return false;
    const auto stat = parseStatLine(readSmallFile(processFolder(procRoot, pid) + "/stat"));
    return stat && stat->pid == pid && stat->startTicks == startTicks && stat->state != 'Z' && stat->state != 'X';
}

std::optional<double> secondsSinceBoot(const QString& procRoot) {
    // The machine's own clock file stays open between passes.
    if (procRoot == kProcRoot) return platform::machine::readUptimeSeconds(QStringLiteral("/"));
    // The first number of the uptime file is the seconds since boot; a negative or unparsable
    // value gives nothing.
    const QList<QByteArray> parts = readSmallFile(procRoot + "/uptime").simplified().split(' ');
    bool ok = false;
    const double seconds = parts.value(0).toDouble(&ok);
    if (!ok || seconds < 0) return std::nullopt;
    return seconds;
}

QStringList commandLine(qint32 pid, const QString& procRoot) {
    QStringList arguments;
    const QByteArray raw = readSmallFile(processFolder(procRoot, pid) + "/cmdline");
    // Arguments are separated by NUL bytes. Empty pieces are dropped, which also drops an argument
    // that is itself empty.
    for (const QByteArray& piece : raw.split('\0')) {
        if (!piece.isEmpty()) arguments.append(QString::fromUtf8(piece));
    }
    return arguments;
}

long clockTicksPerSecond() {
    // The value is asked once and kept. If sysconf fails, it falls back to 100 ticks a second.
    static const long ticks = [] {
        const long value = sysconf(_SC_CLK_TCK);
        return value > 0 ? value : 100L;
    }();
    return ticks;
}

qint64 memoryPageSize() {
    // The value is asked once and kept; a failed sysconf falls back to 4096-byte pages.
    static const qint64 size = [] {
        const long value = sysconf(_SC_PAGESIZE);
        return value > 0 ? qint64(value) : qint64(4096);
    }();
    return size;
}

qint32 currentProcessId() { return qint32(getpid()); }
qint64 currentUserId() { return qint64(getuid()); }

}  // namespace platform::processes
