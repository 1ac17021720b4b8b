// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/SystemHealth.h"

#include "monitoring/sampling/SystemReaders.h"
#include "style/Formatters.h"

namespace system_health {

namespace {

constexpr qint64 kGigabyte = 1'000'000'000;

}  // namespace

bool isBelowFreeSpaceThreshold(qint64 freeBytes, int thresholdGB) {
    // A threshold of 0 or below turns the check off. The test is strict: with 5 GB, exactly
    // 5,000,000,000 bytes free is not flagged, and one byte less is.
    return thresholdGB > 0 && freeBytes < qint64(thresholdGB) * kGigabyte;
}

bool isOverTrashThreshold(qint64 trashBytes, int thresholdGB) {
    return thresholdGB > 0 && trashBytes > qint64(thresholdGB) * kGigabyte;
}

QStringList findings(const SystemMetrics& m, const QList<SystemAnomaly>& anomalies, int lowDiskThresholdGB) {
    using platform::machine::ThermalLevel;
    QStringList found;
    // The CPU finding triggers at 90 or more, while memory pressure must be strictly above 85.
    if (m.cpuUsagePercent >= kBusyProcessorsPercent) found << QString::asprintf("CPU load %.1f%%", m.cpuUsagePercent);
    if (m.memoryPressurePercent > kHighMemoryPressurePercent) found << QStringLiteral("High memory use");
    for (ThermalLevel hot : {ThermalLevel::serious, ThermalLevel::critical})
        if (m.thermalState == SystemReaders::thermalStateText(hot)) found << "Temperature: " + m.thermalState;
    const DiskSpace disk = m.diskSpace();
    // A disk of unknown size never raises a low-space finding.
    if (disk.known() && isBelowFreeSpaceThreshold(disk.freeBytes, lowDiskThresholdGB))
        found << "Low free space: " + Formatters::formatBytes(disk.freeBytes) + " free";
    if (!anomalies.isEmpty())
        found << Formatters::counted(anomalies.size(), QStringLiteral("process anomaly"), QStringLiteral("process anomalies"));
    return found;
}

Assessment assess(const SystemMetrics& m, const QList<SystemAnomaly>& anomalies, int lowDiskThresholdGB) {
    Assessment a;
    a.findings = findings(m, anomalies, lowDiskThresholdGB);
    // The anomalies share one phrase but each counts as an issue. Example: a CPU finding plus 3
    // anomalies gives 2 phrases and 2 + (3 − 1) = 4 issues.
    a.issues = a.findings.size() + (anomalies.isEmpty() ? 0 : anomalies.size() - 1);
    return a;
}

}  // namespace system_health
