// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processes of this machine as the process folder (/proc) shows them: identifiers, parents,
// names, executables, start times, processor ticks, resident and proportional sizes. Every reader takes the
// process folder as an argument so fixture trees can stand in for the real one.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::processes {

inline const QString kProcRoot = QStringLiteral("/proc");

// The fields of one process's `stat` line that callers need.
struct ProcessStatLine {
    qint32 pid = 0;
    qint32 parentPid = 0;
    QString name;             // the kernel's short command name (at most 15 characters)
    quint64 userTicks = 0;    // processor time in clock ticks
    quint64 systemTicks = 0;
    quint64 startTicks = 0;   // start time in clock ticks after boot: the process's identity
    qint32 sessionId = 0;     // the kernel session it belongs to (the id of its session leader)
    char state = '?';         // 'R', 'S', ...; 'Z' once it has ended and only waits for its parent
};

// Parses a `stat` line; the name may itself hold blanks and parentheses.
std::optional<ProcessStatLine> parseStatLine(const QByteArray& text);

struct ProcessInfo {
    qint32 pid = 0;
    qint32 parentPid = 0;
    QString command;          // the executable's file name, else the kernel's short name
    QString executablePath;   // empty when it cannot be read (other users' processes)
    quint64 startTicks = 0;
    quint64 cpuTicks = 0;     // user + system
    qint64 residentBytes = 0; // resident pages of `statm` times the page size
    // Of them, the anonymous ones (`statm`'s resident less its file and shared-memory pages), all
    // counted here even where a fork shares them with its parent.
    qint64 anonymousBytes = 0;
    qint64 uid = -1;          // real user id, -1 when unknown
    // The kernel session it runs in (a login, a terminal, a service): processes of one program
    // in two sessions are two things the user started, never one.
    qint32 sessionId = 0;

    bool operator==(const ProcessInfo& other) const { return pid == other.pid && startTicks == other.startTicks; }
};

// Identifiers of the numeric entries of the process folder, ascending.
QList<qint32> processIds(const QString& procRoot = kProcRoot);

// One process, or nothing when its `stat` cannot be read (it ended, or the id is not a process).
std::optional<ProcessInfo> readProcess(qint32 pid, const QString& procRoot = kProcRoot);

// The resident and anonymous bytes of a `statm` line ("size resident shared ..." in pages);
// nothing when it holds no resident count or its bytes would not fit.
struct ResidentSizes {
    qint64 residentBytes = 0;
    qint64 anonymousBytes = 0;
};
std::optional<ResidentSizes> parseStatmLine(const char* text, qsizetype size, qint64 pageSize);

// A process's proportional share of its anonymous memory: `Pss_Anon` of `smaps_rollup`, where a
// page shared copy-on-write by n processes (a fork and its parent) counts 1/n in each, so the
// shares of all processes add up to no more than the anonymous memory the machine holds. Nothing
// for a report without `Pss_Anon`.
std::optional<qint64> parseProportionalAnonymousBytes(const QByteArray& smapsRollup);
// The same from the process folder; nothing when the report cannot be read (another user's
// process, one that ended, a kernel without it). Walking a process's pages costs far more than
// reading `statm`: ask only for processes that may share pages (ProcessEngine).
std::optional<qint64> readProportionalAnonymousBytes(qint32 pid, const QString& procRoot = kProcRoot);

// Every process that could be read, ascending by identifier.
QList<ProcessInfo> readAllProcesses(const QString& procRoot = kProcRoot);

// The start time of a process (its identity across id reuse), or nothing when it is gone.
std::optional<quint64> processStartTicks(qint32 pid, const QString& procRoot = kProcRoot);

// Whether the process `pid` that started at `startTicks` still runs: not once it is gone, its id
// belongs to another process, or it has ended and only waits for its parent to collect it.
bool stillRuns(qint32 pid, quint64 startTicks, const QString& procRoot = kProcRoot);

// Seconds since boot from `uptime`, or nothing.
std::optional<double> secondsSinceBoot(const QString& procRoot = kProcRoot);

// The command line of a process, split at its NUL separators.
QStringList commandLine(qint32 pid, const QString& procRoot = kProcRoot);

// Clock ticks per second and the memory page size of this machine.
long clockTicksPerSecond();
qint64 memoryPageSize();

// This program's own process identifier and real user id.
qint32 currentProcessId();
qint64 currentUserId();

}  // namespace platform::processes
