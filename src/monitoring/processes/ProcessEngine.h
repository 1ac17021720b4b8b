// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process engine: which applications are running and what each uses (counting the helper
// processes that belong to it; memory as each process's own anonymous memory, shared pages split
// between the processes sharing them, so the entries add up to no more than the programs' memory), quitting them, the memory split, the memory purge and the
// ring-chart slices built from those answers. Call off the main thread, from any worker: between
// calls it keeps the process table reader (the open `stat` files of processes seen before) and the
// previous pass's processor ticks that the shares are measured against, each behind its own lock,
// so every caller shares one view of the process table.

#include <QFuture>
#include <QList>
#include <functional>
#include <optional>

#include "monitoring/processes/DonutSlices.h"
#include "monitoring/ProcessRecords.h"
#include "monitoring/processes/RamUsageDetails.h"
#include "platform/Consent.h"
#include "platform/processes/ProcessSignals.h"
#include "platform/processes/ProcessTable.h"
#include "platform/processes/RunningApplications.h"

class ProcessEngine {
public:
    static ProcessEngine& shared();

    // Running applications with their processes, largest total memory first.
    QList<AggregatedAppProcessInfo> fetchAggregatedApps() const;
    // The same as seen by the user `viewerUid` (this program's effective user above): an entry
    // holding a process of another user is not theirs to quit (root's every process is).
    QList<AggregatedAppProcessInfo> fetchAggregatedAppsFor(qint64 viewerUid) const;
    // The one running application with this desktop identifier, every process of it counted however
    // small or idle (the list above leaves out the smallest), for a screen that watches it;
    // nothing when it is not running.
    std::optional<AggregatedAppProcessInfo> fetchApplication(const QString& desktopId) const;
    // Chooses an application's processes from one reading of the process table and the running
    // applications the desktop recognises in it: a screen's own rule of what is this application's.
    using ProcessPick = std::function<QList<qint32>(const QList<platform::processes::ProcessInfo>& processes,
                                                    const QList<platform::processes::RunningApplication>& running)>;
    // The processes `pick` chooses, counted as the one application `desktopId` as fetchApplication
    // counts one (every process however small, memory and processor shares as the list has them),
    // whatever application the list would place each of them under; nothing when it picks none.
    std::optional<AggregatedAppProcessInfo> fetchPicked(const QString& desktopId, const ProcessPick& pick) const;
    // The first entry whose desktop identifier equals `desktopId` exactly.
    static std::optional<AggregatedAppProcessInfo> applicationIn(const QList<AggregatedAppProcessInfo>& apps,
                                                                 const QString& desktopId);
    // The same list, one flat row per application.
    QList<ProcessMemoryInfo> fetchTopProcesses() const;
    static QList<ProcessMemoryInfo> topProcessesFrom(const QList<AggregatedAppProcessInfo>& apps);

    // Asks the process to quit (SIGTERM) or forces it (SIGKILL). Only a verified process is
    // signalled: never id 1 or below, never this program, its ancestors or a process the desktop
    // session runs on (platform::processes::SessionProcessFinder), and only while its start time equals
    // `expectedStartTicks` (the one listed; 0 = the process that has the id when called).
    // Returns what became of the signal (sent, refused, gone, or refused by the kernel because the
    // process belongs to another user); callers refresh their lists either way. Only with the
    // user's yes to signalling a process; their yes to an uninstall also covers asking (never
    // forcing) the application to quit; any other yes sends nothing (Refused).
    platform::processes::SignalOutcome quitProcess(qint32 pid, bool force, quint64 expectedStartTicks,
                                                   const platform::Consent& yes) const;

    RAMUsageDetails fetchRAMDetails() const;
    // Runs the purge on a worker; the result is the bytes it held for a moment (what it did), never
    // a figure of memory freed, which other programs change too.
    QFuture<qint64> purgeRAM() const;

    QList<DonutSliceItem> fetchMemoryTypeSlices(const RAMUsageDetails& ram) const;
    QList<DonutSliceItem> fetchTopMemoryAppSlices(const QList<AggregatedAppProcessInfo>& apps, qint64 totalUsedBytes) const;
    QList<DonutSliceItem> fetchTopPowerAppSlices(const QList<AggregatedAppProcessInfo>& apps) const;

private:
    ProcessEngine() = default;
    QList<AggregatedAppProcessInfo> aggregatePass(qint64 viewerUid, const std::optional<QString>& wholeApplication,
                                                  const ProcessPick& pick = {}) const;
};
