// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the vitals tabs: every figure, label, badge and chart series each tab shows, from
// a machine sample, the chosen history range and its stored points. Plain functions, tested with
// tables; the screen only draws what they return.

#include <QList>
#include <QString>

#include "monitoring/processes/AnomalyDetectionService.h"
#include "monitoring/history/MetricsHistoryRecords.h"
#include "monitoring/SystemHealth.h"
#include "monitoring/SystemMetrics.h"
#include "tools/vitals/VitalsCardContent.h"

namespace vitals_content {

// The integer part of a real as decimal text (37.9 -> "37"); "0" for a value that is not finite.
QString integerFigure(double value);
// A size as a large figure and its unit, in the formatter's decimal units: 1'910'000'000 ->
// {"1.91", "GB"}, so a card's figure agrees with every other size on the screen.
std::pair<QString, QString> sizeFigure(quint64 bytes);
// Swap in use of the swap configured ("0 bytes of 2 GB"), or "None" on a machine without swap.
QString swapText(const SystemMetrics& m);
// The download figure and unit: MB/s strictly above 1024 kB/s, else whole kB/s.
std::pair<QString, QString> downloadFigure(qint64 bytesPerSecond);
// The chart notice shows while a stored range is chosen and the series is empty.
bool chartNoticeShown(HistoryTimeRange range, const QList<double>& history);
// "CPU Usage (24h)" style label: `live` for the live range, else prefix + " (" + range + ")".
QString rangeLabel(HistoryTimeRange range, const QString& live, const QString& prefix);
// The history range picker's tooltip: when samples are recorded and how long they are kept, from
// the history's own figures.
QString historyRangeTooltip();
// Whether a machine has a battery reading worth its own layout.
bool hasBattery(const SystemMetrics& m);
// The power the battery reports drawn, none without a battery or a reading (0 W is no reading).
std::optional<double> powerDraw(const SystemMetrics& m);

HeroCardContent cpuHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points);
QList<StatCardContent> cpuStats(const SystemMetrics& m);

QString memoryBadge(double pressurePercent);
HeroCardContent memoryHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points);
QList<StatCardContent> memoryStats(const SystemMetrics& m);

HeroCardContent networkHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points);
QList<StatCardContent> networkStats(const SystemMetrics& m);

HeroCardContent diskHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points);
QList<StatCardContent> diskStats(const SystemMetrics& m);
QString driveCountText(qsizetype volumes);
// A volume's whole used percentage, its colour (red above 90 %) and its bar fill in points of 100.
int volumePercent(const MountedDiskVolumeInfo& volume);
bool volumeIsNearlyFull(const MountedDiskVolumeInfo& volume);
double volumeFillWidth(const MountedDiskVolumeInfo& volume);
QString volumeKindText(const MountedDiskVolumeInfo& volume);

QString gpuDisplayName(const SystemMetrics& m);
// The graphics load and its unit: "37" and "%", or "N/A" with no unit when the driver reports none.
std::pair<QString, QString> gpuLoadFigure(const SystemMetrics& m);
HeroCardContent gpuHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points);
QList<StatCardContent> gpuStats(const SystemMetrics& m);

QString cycleCountText(const std::optional<qint64>& cycles);
HeroCardContent batteryHero(const SystemMetrics& m, HistoryTimeRange range, const QList<MetricDataPoint>& points);
QList<StatCardContent> batteryStats(const SystemMetrics& m);
// An accessory's charge is drawn green from 20 % up, red below.
bool accessoryChargeIsLow(qint64 percent);

// Projects: a server on port 3000 is "working", any other is "idle".
bool serverIsWorking(const DevProjectServerInfo& server);
// How many idle servers run (a working one is listed, not counted); "No dev servers are running"
// without any.
QString serverCountLine(const QList<DevProjectServerInfo>& servers);
QString serverPortsLine(const QList<DevProjectServerInfo>& servers);
QString serverProcessLine(const DevProjectServerInfo& server);

// Every status of the tab (the hero's count, tint and badge, the "System Status" card) reads one
// assessment (system_health::assess, the rule the companion and the header's badge read too).
HeroCardContent insightsHero(qsizetype appCount, const system_health::Assessment& health);
QList<StatCardContent> insightsStats(const QList<SystemAnomaly>& anomalies, const system_health::Assessment& health);

QList<OverviewCardContent> overviewCards(const SystemMetrics& m);

}  // namespace vitals_content
