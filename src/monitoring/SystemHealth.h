// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the machine is healthy and when one of the user's thresholds is crossed: the one set of rules
// the companion's overview, the vitals' watcher card and the threshold warnings all read.

#include <QList>
#include <QStringList>

#include "monitoring/SystemMetrics.h"
#include "monitoring/processes/AnomalyDetectionService.h"

namespace system_health {

// Memory pressure above which the vitals call memory use high, and above which moderate.
constexpr double kHighMemoryPressurePercent = 85;
constexpr double kModerateMemoryPressurePercent = 65;
// Processor load at or above which the machine is called busy.
constexpr double kBusyProcessorsPercent = 90;

// Whether `freeBytes` is below the user's free-space threshold of `thresholdGB` gigabytes
// (1000³ bytes, as every size is shown); a threshold of 0 is off.
bool isBelowFreeSpaceThreshold(qint64 freeBytes, int thresholdGB);
// Whether the Trash holds more than `thresholdGB` gigabytes; a threshold of 0 is off.
bool isOverTrashThreshold(qint64 trashBytes, int thresholdGB);

// What is not healthy right now, one short phrase each ("CPU load 99.9%", "High memory use",
// "Low free space: 3.2 GB free", "2 process anomalies"); empty when nothing is found. The free
// space counts only once the disk's size is known.
QStringList findings(const SystemMetrics& metrics, const QList<SystemAnomaly>& anomalies, int lowDiskThresholdGB);

// The findings and how many issues they are: each finding about the machine once and each process
// anomaly once (the findings name the anomalies in one phrase). Every screen that counts issues
// shows `issues`, so the companion and the vitals never give two counts for one moment.
struct Assessment {
    QStringList findings;
    qsizetype issues = 0;
    bool healthy() const { return issues == 0; }
    bool operator==(const Assessment&) const = default;
};
Assessment assess(const SystemMetrics& metrics, const QList<SystemAnomaly>& anomalies, int lowDiskThresholdGB);

}  // namespace system_health
