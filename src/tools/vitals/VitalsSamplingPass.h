// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pass of the vitals loop: the memory split, the per-application list, a full machine sample,
// the two memory donuts, a history row (the store keeps one every 30 s at most) and the anomaly
// analysis, in that order. Runs on a worker; the view model only assigns what it returns.

#include <QList>
#include <QString>
#include <optional>

#include "monitoring/processes/AnomalyDetectionService.h"
#include "monitoring/processes/DonutSlices.h"
#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemMetrics.h"

struct VitalsPassResult {
    QList<AggregatedAppProcessInfo> apps;  // largest memory first
    QList<DonutSliceItem> memoryTypeSlices;
    QList<DonutSliceItem> memoryAppSlices;
    qint64 memoryAppWholeBytes = 0;  // what the application slices divide (appRingWhole)
    QList<SystemAnomaly> anomalies;
    // The machine sample the pass took: the whole application shows it, so nothing else samples
    // the machine in the same cycle.
    std::optional<SystemMetrics> sample;
};

// The application using the most memory, as the history row names it: "None" with zeros when
// nothing is listed; negative figures count as 0.
struct TopAppFigures {
    QString name;
    double cpuPercent = 0;
    quint64 memoryBytes = 0;
};
TopAppFigures topAppFigures(const QList<AggregatedAppProcessInfo>& apps);

// The pass against the shared monitoring services. Never call it on the main thread.
VitalsPassResult runVitalsSamplingPass();
