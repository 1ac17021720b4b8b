// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/ProcessEngine.h"

#include <QThread>
#include <QtConcurrent>
#include <QSet>
#include <algorithm>
#include <chrono>

#include "core/WorkerPool.h"
#include "monitoring/processes/MemoryPurge.h"
#include "monitoring/processes/ProcessAggregation.h"
#include "monitoring/processes/ProportionalShares.h"
#include "monitoring/processes/ProportionalSizes.h"
#include "platform/machine/Memory.h"
#include "platform/machine/MemoryPressure.h"
#include "platform/machine/Processors.h"
#include "platform/processes/ProcessSignals.h"
#include "platform/processes/SessionProcesses.h"
#include "platform/processes/ProcessTable.h"
#include "platform/processes/ProcessTableReader.h"
#include "platform/processes/ProcessorShares.h"
#include "platform/processes/RunningApplications.h"

namespace pp = platform::processes;

namespace {

// The processes that may share anonymous pages with another: a process running the same program
// as its parent is a fork (or started like one), sharing its parent's pages copy-on-write, and so
// is the parent. Anonymous pages are shared no other way, so every other process holds its own.
QSet<qint32> forkFamilies(const QList<pp::ProcessInfo>& processes) {
    QHash<qint32, QString> programs;
    programs.reserve(processes.size());
    for (const pp::ProcessInfo& process : processes) programs.insert(process.pid, process.executablePath);
    QSet<qint32> family;
    for (const pp::ProcessInfo& process : processes) {
        if (process.executablePath.isEmpty() || programs.value(process.parentPid) != process.executablePath) continue;
        family.insert(process.pid);
        family.insert(process.parentPid);
    }
    return family;
}

}  // namespace

ProcessEngine& ProcessEngine::shared() {
    static ProcessEngine* instance = new ProcessEngine;
    return *instance;
}

QList<AggregatedAppProcessInfo> ProcessEngine::fetchAggregatedApps() const {
    return fetchAggregatedAppsFor(pp::currentUserId());
}

QList<AggregatedAppProcessInfo> ProcessEngine::fetchAggregatedAppsFor(qint64 viewerUid) const {
    return aggregatePass(viewerUid, std::nullopt);
}

std::optional<AggregatedAppProcessInfo> ProcessEngine::fetchApplication(const QString& desktopId) const {
    return applicationIn(aggregatePass(pp::currentUserId(), desktopId), desktopId);
}

std::optional<AggregatedAppProcessInfo> ProcessEngine::fetchPicked(const QString& desktopId,
                                                                  const ProcessPick& pick) const {
    if (!pick) return std::nullopt;
    return applicationIn(aggregatePass(pp::currentUserId(), desktopId, pick), desktopId);
}

std::optional<AggregatedAppProcessInfo> ProcessEngine::applicationIn(const QList<AggregatedAppProcessInfo>& apps,
                                                                    const QString& desktopId) {
    for (const AggregatedAppProcessInfo& app : apps)
        if (app.bundleId && *app.bundleId == desktopId) return app;
    return std::nullopt;
}

QList<AggregatedAppProcessInfo> ProcessEngine::aggregatePass(qint64 viewerUid,
                                                             const std::optional<QString>& wholeApplication,
                                                             const ProcessPick& pick) const {
    // Each pass re-reads only what changes; kernel threads are never applications.
    static pp::ProcessTableReader reader;
    const QList<pp::ProcessInfo> processes = reader.read();
    const QHash<qint32, double> percents = pp::ProcessorShares::shared().update(
        processes, pp::secondsSinceBoot(), std::chrono::steady_clock::now(), pp::clockTicksPerSecond());
    QList<pp::RunningApplication> running = pp::runningApplications(processes);
    QHash<qint32, qint32> owners;
    if (pick && wholeApplication) {
        // The caller's rule decides what is the application's: its processes become one application
        // under their first process whose parent it did not pick, and nothing else is one.
        const QList<qint32> picked = pick(processes, running);
        const QSet<qint32> chosen(picked.cbegin(), picked.cend());
        std::optional<pp::RunningApplication> root;
        for (const pp::ProcessInfo& process : processes) {
            if (!chosen.contains(process.pid) || chosen.contains(process.parentPid)) continue;
            root = pp::RunningApplication{};
            root->pid = process.pid;
            root->startTicks = process.startTicks;
            root->bundleIdentifier = *wholeApplication;
            break;
        }
        running.clear();
        if (!root) return {};
        running << *root;
        for (const qint32 pid : chosen)
            if (pid != root->pid) owners.insert(pid, root->pid);
    } else {
        owners = pp::applicationOwners(processes, running);
    }

    process_aggregation::ProcessPass pass;
    pass.activeProcessors = platform::machine::activeProcessorCount();
    pass.ownPid = pp::currentProcessId();
    pass.sessionPids = pp::sessionProcessFinder().protectedIds(processes);
    pass.viewerUid = viewerUid;
    pass.wholeApplication = wholeApplication;
    pass.rows.reserve(processes.size());
    for (const pp::ProcessInfo& process : processes) {
        process_aggregation::ListingRow row;
        row.pid = process.pid;
        row.parentPid = process.parentPid;
        row.processorPercent = percents.value(process.pid, 0.0);
        row.command = process.command;
        row.startTicks = process.startTicks;
        row.uid = process.uid;
        row.sessionId = process.sessionId;
        if (owners.contains(process.pid)) row.applicationPid = owners.value(process.pid);
        pass.rows.append(row);
        if (process.residentBytes > 0) pass.residentBytes.insert(process.pid, process.residentBytes);
    }
    for (const pp::RunningApplication& app : running) {
        pass.applications.append({app.pid, app.bundleIdentifier, app.localizedName, app.startTicks});
        // The application's own row belongs to it as well.
        for (process_aggregation::ListingRow& row : pass.rows) {
            if (row.pid == app.pid) row.applicationPid = app.pid;
        }
    }
    // The entries are chosen by resident size, cheap to read for every process. What each listed
    // process holds is its anonymous memory, the programs' own (the files' pages are the page
    // cache, shared memory is no one process's): all of it for a process that shares it with no
    // other, and for a fork or its parent its proportional share (a page shared by n processes
    // counts 1/n in each), so the entries add up to no more than the programs' memory. The share
    // is read only for those: walking a process's pages costs far more than its `statm`. A fork of
    // another user's program, whose share the kernel does not show, counts all of its own.
    // The shares are kept between passes and read again only when a process or its family changed
    // (ProportionalShares): on a quiet machine a pass walks no process's pages.
    QHash<qint32, const pp::ProcessInfo*> byPid;
    byPid.reserve(processes.size());
    for (const pp::ProcessInfo& process : processes) byPid.insert(process.pid, &process);
    const QSet<qint32> shared = forkFamilies(processes);
    QHash<QString, quint64> families;  // by program: its forks, whatever their order
    for (qint32 pid : shared)
        if (const pp::ProcessInfo* process = byPid.value(pid))
            families[process->executablePath] += qHash(qint64(process->pid) * 1000003 + qint64(process->startTicks));
    const QList<AggregatedAppProcessInfo> listed = process_aggregation::aggregate(pass);
    QHash<qint32, qint64> sizes;
    QList<proportional_shares::Asked> asked;
    for (const AggregatedAppProcessInfo& app : listed)
        for (const ChildProcessInfo& child : app.childProcesses) {
            const pp::ProcessInfo* process = byPid.value(child.id);
            const qint64 own = process ? process->anonymousBytes : 0;
            if (process && shared.contains(child.id))
                asked.append({child.id, process->startTicks, own, families.value(process->executablePath)});
            else
                sizes.insert(child.id, own);
        }
    static proportional_shares::Cache shares;
    const QHash<qint32, qint64> read =
        shares.shares(asked, [](qint32 pid) { return pp::readProportionalAnonymousBytes(pid); });
    for (auto it = read.cbegin(); it != read.cend(); ++it) sizes.insert(it.key(), it.value());
    return proportional_sizes::apply(listed, sizes);
}


QList<ProcessMemoryInfo> ProcessEngine::topProcessesFrom(const QList<AggregatedAppProcessInfo>& apps) {
    QList<ProcessMemoryInfo> rows;
    rows.reserve(apps.size());
    for (const AggregatedAppProcessInfo& app : apps) {
        rows.append({app.id, app.name, app.bundleId, app.totalMemoryBytes, app.totalCpuPercent, app.isCurrentApp,
                     app.startTicks});
    }
    return rows;
}

QList<ProcessMemoryInfo> ProcessEngine::fetchTopProcesses() const { return topProcessesFrom(fetchAggregatedApps()); }

pp::SignalOutcome ProcessEngine::quitProcess(qint32 pid, bool force, quint64 expectedStartTicks,
                                             const platform::Consent& yes) const {
    const bool agreed = yes.covers(platform::IrreversibleAct::signalProcess) ||
                        (!force && yes.covers(platform::IrreversibleAct::uninstall));
    if (!agreed) return pp::SignalOutcome::Refused;
    return pp::sendStopSignal(pid, force ? pp::StopSignal::Kill : pp::StopSignal::Terminate,
                              expectedStartTicks ? std::optional<quint64>(expectedStartTicks) : std::nullopt);
}

RAMUsageDetails ProcessEngine::fetchRAMDetails() const {
    const auto reading = platform::machine::readMemory();
    return RAMUsageDetails::fromReading(reading ? qint64(reading->total) : 0, reading);
}

QFuture<qint64> ProcessEngine::purgeRAM() const {
    return QtConcurrent::run(&workerPool(), [] {
        // Half of what the memory screens call free and reclaimable, by their own rule.
        const auto reading = platform::machine::readMemory();
        const qint64 available =
            !reading ? 0 : RAMUsageDetails::fromReading(qint64(reading->total), reading).freeOrReclaimableBytes();
        memory_purge::Steps steps;
        steps.readZeroed = platform::machine::readZeroedMemory;
        steps.returnFreed = platform::machine::returnFreedMemory;
        steps.wait = [](std::chrono::milliseconds ms) { QThread::msleep(ms.count()); };
        return memory_purge::run(steps, memory_purge::bytesPerRead(available));
    });
}

QList<DonutSliceItem> ProcessEngine::fetchMemoryTypeSlices(const RAMUsageDetails& ram) const {
    return donut_slices::memoryTypeSlices(ram);
}

QList<DonutSliceItem> ProcessEngine::fetchTopMemoryAppSlices(const QList<AggregatedAppProcessInfo>& apps,
                                                               qint64 totalUsedBytes) const {
    return donut_slices::topMemoryAppSlices(apps, totalUsedBytes);
}

QList<DonutSliceItem> ProcessEngine::fetchTopPowerAppSlices(const QList<AggregatedAppProcessInfo>& apps) const {
    return donut_slices::topPowerAppSlices(apps);
}
