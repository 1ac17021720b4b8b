// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process engine's answers: one process, one application with the processes counted in it,
// and one row of the flat per-application list.

#include <QIcon>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// One process counted in an application's entry; identity is its process id.
struct ChildProcessInfo {
    qint32 id = 0;
    QString name;
    // Its anonymous memory, pages shared with its forks split between them (ProcessEngine)
    qint64 memoryBytes = 0;
    double cpuPercent = 0;   // share of the whole machine, 0 to 100
    // Its start time, so that a quit reaches this process and not a later one that reuses its id
    // (0 when unknown).
    quint64 startTicks = 0;

    QString formattedMemory() const;
    QString formattedCPU() const;  // "12.3%"

    bool operator==(const ChildProcessInfo& other) const { return id == other.id; }
};

// One application with every process attributed to it; identity is the representative process id.
struct AggregatedAppProcessInfo {
    qint32 id = 0;
    QString name;
    std::optional<QString> bundleId;
    qint64 totalMemoryBytes = 0;  // the sum of its processes' memory
    double totalCpuPercent = 0;  // capped at 100
    double powerWatts = 0;       // the engine measures no power per application: always 0
    // Every process the entry counts, largest memory first: all of one user and, for processes
    // placed by name, of one session. Quitting the entry signals each of them.
    QList<ChildProcessInfo> childProcesses;
    bool isCurrentApp = false;
    // Start time of the representative process, so that quitting reaches this process and not a
    // later one that reuses its id (0 when unknown).
    quint64 startTicks = 0;
    // One of its processes is one the desktop session runs on (display server, window manager,
    // session manager, service manager, session bus): never offered quit.
    bool isSessionProcess = false;
    // One of its processes belongs to another user: the kernel would refuse the signal, so it is
    // never offered quit (every process is the user's own when running as root).
    bool belongsToAnotherUser = false;

    QString formattedMemory() const;
    QString formattedCPU() const;
    QString formattedPower() const;  // "N/A", "1.5 W" or "500 mW"
    // The processes a quit of the entry signals, each with the start time it was listed with: its
    // own process first, then every other process it counts.
    QList<std::pair<qint32, quint64>> processesToSignal() const;
    // The installed application's icon for `bundleId`; a null icon when there is none.
    QIcon appIcon() const;

    bool operator==(const AggregatedAppProcessInfo& other) const { return id == other.id; }
};

// One application in the flat list; identity is its process id.
struct ProcessMemoryInfo {
    qint32 id = 0;
    QString name;
    std::optional<QString> bundleId;
    qint64 memoryBytes = 0;
    double cpuPercent = 0;
    bool isCurrentApp = false;
    quint64 startTicks = 0;  // as in AggregatedAppProcessInfo

    qint32 pid() const { return id; }
    QString formattedMemory() const;
    QString formattedCPU() const;
    // cpu × 1.5 + memory in MiB × 0.02
    double energyScore() const;

    bool operator==(const ProcessMemoryInfo& other) const { return id == other.id; }
};
