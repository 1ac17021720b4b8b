// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsSamplingPass.h"

#include <algorithm>

#include "monitoring/history/MetricsHistoryService.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "monitoring/sampling/SystemReaders.h"
#include "monitoring/processes/ProcessEngine.h"
#include "monitoring/processes/DonutSlices.h"
#include "tools/vitals/VitalsTabContent.h"

// Takes the first entry as the top application because the list comes largest memory first. The
// memory figure is clamped to 0 while still signed, so a negative byte count becomes 0 rather than
// wrapping to a huge unsigned value on conversion.
TopAppFigures topAppFigures(const QList<AggregatedAppProcessInfo>& apps) {
    if (apps.isEmpty()) return {QStringLiteral("None"), 0, 0};
    const AggregatedAppProcessInfo& top = apps.first();
    return {top.name, std::max(top.totalCpuPercent, 0.0), quint64(std::max<qint64>(top.totalMemoryBytes, 0))};
}

// The graphics share is passed only when the sample says it has one, and the power draw comes from
// powerDraw, which is none without a battery or a positive reading. Every other field of the
// sample goes over as it is.
void recordSample(MetricsHistoryService& history, const SystemMetrics& sample, const TopAppFigures& top) {
    history.recordMetrics(sample.cpuUsagePercent, sample.usedRamBytes, sample.totalRamBytes, sample.usedDiskBytes,
                          sample.diskReadSpeedBps, sample.diskWriteSpeedBps, sample.downloadSpeedBps,
                          sample.uploadSpeedBps,
                          sample.gpuUsageAvailable ? std::optional<double>(sample.gpuUsagePercent) : std::nullopt,
                          vitals_content::powerDraw(sample), top.name, top.cpuPercent, top.memoryBytes);
}

// Each member only wraps a call to a shared service, so building the sources reads nothing; the
// reading happens when a pass calls them. A caller can replace any member.
VitalsPassSources VitalsPassSources::standard() {
    VitalsPassSources sources;
    sources.applications = [] { return ProcessEngine::shared().fetchAggregatedApps(); };
    sources.sample = [] { return SystemMonitorService::shared().fetchMetrics(); };
    sources.recordHistory = [](const SystemMetrics& sample, const TopAppFigures& top) {
        recordSample(MetricsHistoryService::shared(), sample, top);
    };
    sources.anomalies = [](const QList<AggregatedAppProcessInfo>& apps, const SystemMetrics& sample) {
        return AnomalyDetectionService::shared().analyzeProcesses(apps, sample);
    };
    return sources;
}

// An unset source is skipped, not an error. No application source gives an empty list, no sampler
// gives SystemMetrics::placeholder(), and without a recorder or an analyser nothing is recorded
// and the anomalies stay empty.
VitalsPassResult runVitalsSamplingPass(const VitalsPassSources& sources) {
    VitalsPassResult result;
    result.apps = sources.applications ? sources.applications() : QList<AggregatedAppProcessInfo>{};
    const SystemMetrics sample = sources.sample ? sources.sample() : SystemMetrics::placeholder();
    // The rings divide the memory reading the sample's cards show, not one taken moments later.
    const RAMUsageDetails ram = SystemReaders::memorySplitOf(sample);
    result.memoryTypeSlices = donut_slices::memoryTypeSlices(ram);
    // The whole of the application ring is worked out before the slices because topMemoryAppSlices
    // divides that figure.
    result.memoryAppWholeBytes = donut_slices::appRingWhole(result.apps, ram.appMemoryBytes);
    result.memoryAppSlices = donut_slices::topMemoryAppSlices(result.apps, result.memoryAppWholeBytes);

    // The history row names its top application from the same list the result returns, so the row
    // and the screen agree.
    if (sources.recordHistory) sources.recordHistory(sample, topAppFigures(result.apps));
    if (sources.anomalies) result.anomalies = sources.anomalies(result.apps, sample);
    // The sample is stored last, once the slices, the history and the anomalies have used it.
    result.sample = sample;
    return result;
}
