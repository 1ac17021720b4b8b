// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pass of the vitals loop: the per-application list, one full machine sample, the two memory
// donuts drawn from that sample's memory split, a history row (the store keeps one every 30 s at
// most) and the anomaly analysis, in that order. Runs on a worker; the view model only assigns
// what it returns.

#include <functional>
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
    // What the application slices divide (appRingWhole), the Memory by App ring's centre.
    qint64 memoryAppWholeBytes = 0;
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

class MetricsHistoryService;
// Offers the sample to the history store as one row: what the machine gave no reading of (a
// graphics share, a power draw) is stored as none.
void recordSample(MetricsHistoryService& history, const SystemMetrics& sample, const TopAppFigures& top);

// What a pass reads and where it records; standard() is the shared monitoring services.
struct VitalsPassSources {
    std::function<QList<AggregatedAppProcessInfo>()> applications;  // largest memory first
    std::function<SystemMetrics()> sample;
    std::function<void(const SystemMetrics&, const TopAppFigures&)> recordHistory;
    std::function<QList<SystemAnomaly>(const QList<AggregatedAppProcessInfo>&, const SystemMetrics&)> anomalies;
    static VitalsPassSources standard();
};

// One pass. Every memory figure it gives comes from the sample's one reading of the memory
// (SystemReaders::memorySplitOf). Never call it on the main thread.
VitalsPassResult runVitalsSamplingPass(const VitalsPassSources& sources = VitalsPassSources::standard());
