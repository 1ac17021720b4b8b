// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsSamplingPass.h"

#include <algorithm>

#include "monitoring/history/MetricsHistoryService.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "monitoring/processes/ProcessEngine.h"

TopAppFigures topAppFigures(const QList<AggregatedAppProcessInfo>& apps) {
    if (apps.isEmpty()) return {QStringLiteral("None"), 0, 0};
    const AggregatedAppProcessInfo& top = apps.first();
    return {top.name, std::max(top.totalCpuPercent, 0.0), quint64(std::max<qint64>(top.totalMemoryBytes, 0))};
}

VitalsPassResult runVitalsSamplingPass() {
    const ProcessEngine& engine = ProcessEngine::shared();
    VitalsPassResult result;
    const RAMUsageDetails ram = engine.fetchRAMDetails();
    result.apps = engine.fetchAggregatedApps();
    const SystemMetrics sample = SystemMonitorService::shared().fetchMetrics();
    result.memoryTypeSlices = engine.fetchMemoryTypeSlices(ram);
    result.memoryAppWholeBytes = donut_slices::appRingWhole(result.apps, ram.appMemoryBytes);
    result.memoryAppSlices = engine.fetchTopMemoryAppSlices(result.apps, result.memoryAppWholeBytes);

    const TopAppFigures top = topAppFigures(result.apps);
    MetricsHistoryService::shared().recordMetrics(
        sample.cpuUsagePercent, sample.usedRamBytes, sample.totalRamBytes, sample.usedDiskBytes,
        sample.diskReadSpeedBps, sample.diskWriteSpeedBps, sample.downloadSpeedBps, sample.uploadSpeedBps,
        sample.gpuUsageAvailable ? std::optional<double>(sample.gpuUsagePercent) : std::nullopt,
        sample.batteryWattsDrawing, top.name, top.cpuPercent, top.memoryBytes);

    result.anomalies = AnomalyDetectionService::shared().analyzeProcesses(result.apps, sample);
    result.sample = sample;
    return result;
}
