// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the vitals screen's frame and shared pieces: the header's texts, the tab pills,
// the process list's figures and the benchmark panel's texts. Plain functions, tested with tables.

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "monitoring/DiskBenchmarkService.h"
#include "monitoring/history/MetricsHistoryRecords.h"
#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemMetrics.h"
#include "toolkit/RunningAppRows.h"
#include "tools/vitals/SubsystemTab.h"

namespace vitals_rules {

// --- Header ---------------------------------------------------------------------------------
// "<chip> · <n> Cores (<p>P / <e>E) · Temperature: <state> · Uptime: <text>"
QString headerSubtitle(const SystemMetrics& m);
struct StatusPill {
    QString colorHex;
    QString label;
};
// Green "LIVE" for the live range, else blue with the range's name.
StatusPill statusPill(HistoryTimeRange range);
QString alertBadgeText(qsizetype issues);

// --- Tab pills ------------------------------------------------------------------------------
struct PillLook {
    QString title;
    QString icon;
    QString fillHex;       // empty: no fill
    double fillOpacity = 1;
    QString textHex;       // empty: the secondary grey
};
// `issues`: system_health::assess's count, the one the header's badge shows.
PillLook pillLook(SubsystemTab tab, SubsystemTab selected, qsizetype issues, bool hasBattery);

// --- Process list ---------------------------------------------------------------------------
// cut shown by: listHeading
constexpr int kMaxRows = 14;
// The list's heading: "Application", or "Top 14 of 40 Applications" when the list shows only the
// first kMaxRows of `total`.
QString listHeading(qsizetype total);
// "1 process" for 0 or 1 helpers, "3 processes" for three.
using running_apps::processCountText;
bool showsCpu(const QString& columnTitle);
struct Scales {
    double maxRAM = 1;
    double maxCPU = 100;
};
Scales listScales(const QList<AggregatedAppProcessInfo>& apps);
// The list in its column's order: most CPU first in the CPU column, most memory first in the
// memory column; equal figures keep the order they came in.
void sortForColumn(QList<AggregatedAppProcessInfo>& apps, bool cpu);
// The application a tab's top-app card names: the first row of its list in that column's order
// (the busiest on the CPU tab, the largest on the Memory tab); none when nothing is listed.
std::optional<AggregatedAppProcessInfo> topAppForColumn(const QList<AggregatedAppProcessInfo>& apps, bool cpu);
// The rows of a list refreshed while the pointer rests on it: nothing moves under the pointer.
// The applications shown before stay in their rows with new figures; one that has ended stays in
// its row too, shown ended (its figures gone, nothing offered), until the pointer leaves; those new
// follow in `sorted`'s order. An expanded row keeps the processes it showed, each in its line, an
// ended one shown ended, and takes no new one, so its height stays. `sorted` is the list as it
// would be shown now.
struct KeptRows {
    QList<AggregatedAppProcessInfo> rows;
    QSet<qint32> endedApps;       // rows whose application has ended
    QSet<qint32> endedProcesses;  // lines of expanded rows whose process has ended
};
KeptRows keptInPlace(const QList<AggregatedAppProcessInfo>& sorted, const QList<AggregatedAppProcessInfo>& shownBefore,
                     const QSet<qint32>& expanded = {});
// The row's bar fill (0...1) and its value text.
double metricFraction(const AggregatedAppProcessInfo& app, bool cpu, const Scales& scales);
QString metricText(const AggregatedAppProcessInfo& app, bool cpu);
// A bar of 120 points, at least 4 filled.
double metricFillWidth(double fraction);
QString percentText(double value);  // "12.3%"
// The top-app card is selected while the search text is exactly the application's name.
bool topAppSelected(const std::optional<AggregatedAppProcessInfo>& app, const QString& searchQuery);

// --- Benchmark ------------------------------------------------------------------------------
QString benchmarkButtonText(bool running, const QString& status, const std::optional<BenchmarkResult>& result);
// "Read: 2951 MB/s" and "Write: ..." for a run that succeeded; nothing for a failed one.
std::optional<std::pair<QString, QString>> benchmarkSpeeds(const std::optional<BenchmarkResult>& result);
// The failure line for a run that could not measure, its folder isolated as a name in it (a long
// one is shortened in its middle where the line has no room); nothing otherwise.
std::optional<QString> benchmarkFailure(const std::optional<BenchmarkResult>& result);
// Under a finished run's figures: whether the page cache was bypassed, or memory was measured.
std::optional<QString> benchmarkCacheNote(const std::optional<BenchmarkResult>& result);

// --- Quit confirmation ----------------------------------------------------------------------
QString quitDialogTitle(const QString& appName);
QString quitDialogMessage(const QString& appName);

}  // namespace vitals_rules
