// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsScreenRules.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "core/PathText.h"
#include "toolkit/CleanSentences.h"
#include "style/Formatters.h"
#include "toolkit/SignalQuestions.h"

namespace vitals_rules {

// Joins chip, cores, temperature and uptime with middle-dot separators. Each part is used exactly
// as the metrics give it.
QString headerSubtitle(const SystemMetrics& m) {
    return m.chipModel + QStringLiteral(" \u00B7 ") + m.coreSummaryText() + QStringLiteral(" \u00B7 Temperature: ") +
           m.temperatureText() + QStringLiteral(" \u00B7 Uptime: ") + m.uptimeString;
}

// Any range other than live is labelled with its own rawValue on the blue fill.
StatusPill statusPill(HistoryTimeRange range) {
    if (range == HistoryTimeRange::live) return {QStringLiteral("34C759"), QStringLiteral("LIVE")};
    return {QStringLiteral("007AFF"), rawValue(range)};
}

// The wording does not change with the count: 1 gives "1 Worth a Look" and 0 gives "0 Worth a
// Look".
QString alertBadgeText(qsizetype issues) { return QString::number(issues) + QStringLiteral(" Worth a Look"); }

// Begins with the tab's own name and icon. A battery tab on a machine without a battery becomes
// Power. The Worth a Look tab gains its count when there are issues, for example " (3)". For
// colours, being selected wins over alerting. A tab that is neither keeps the empty fill and text
// fields, which PillLook reads as no fill and the grey text.
PillLook pillLook(SubsystemTab tab, SubsystemTab selected, qsizetype issues, bool hasBattery) {
    PillLook look;
    look.title = subsystem_tabs::rawValue(tab);
    look.icon = subsystem_tabs::iconName(tab);
    if (tab == SubsystemTab::battery && !hasBattery) {
        look.title = QStringLiteral("Power");
        look.icon = QStringLiteral("bolt.fill");
    }
    const bool alerting = tab == SubsystemTab::insights && issues > 0;
    if (alerting) look.title += QStringLiteral(" (") + QString::number(issues) + QLatin1Char(')');
    if (tab == selected) {
        look.fillHex = subsystem_tabs::accentColor(tab);
        look.textHex = QStringLiteral("FFFFFF");
    } else if (alerting) {
        look.fillHex = QStringLiteral("FF9500");
        look.fillOpacity = 0.15;
        look.textHex = QStringLiteral("FF9500");
    }
    return look;
}

// A substring test: any column title containing "CPU" is the CPU column, and every other title
// means memory.
bool showsCpu(const QString& columnTitle) { return columnTitle.contains(QStringLiteral("CPU")); }

// A strict greater-than inside stable_sort keeps equal figures in the order they came in.
// topAppForColumn relies on that same tie rule.
void sortForColumn(QList<AggregatedAppProcessInfo>& apps, bool cpu) {
    std::stable_sort(apps.begin(), apps.end(), [cpu](const AggregatedAppProcessInfo& a, const AggregatedAppProcessInfo& b) {
        return cpu ? a.totalCpuPercent > b.totalCpuPercent : a.totalMemoryBytes > b.totalMemoryBytes;
    });
}

// min_element with a greater-than comparator returns the first of the largest entries, which is
// the row a stable sort would put on top, without copying or sorting the list.
std::optional<AggregatedAppProcessInfo> topAppForColumn(const QList<AggregatedAppProcessInfo>& apps, bool cpu) {
    // The first of the column's stable order: on equal figures the engine's first.
    const auto top = std::min_element(apps.begin(), apps.end(), [cpu](const auto& a, const auto& b) {
        return cpu ? a.totalCpuPercent > b.totalCpuPercent : a.totalMemoryBytes > b.totalMemoryBytes;
    });
    // An empty list yields no top application.
    if (top == apps.end()) return std::nullopt;
    return *top;
}

// Maps each current id to its position, then walks the rows shown before. The placed set makes a
// repeated id in shownBefore produce only one row.
KeptRows keptInPlace(const QList<AggregatedAppProcessInfo>& sorted, const QList<AggregatedAppProcessInfo>& shownBefore,
                     const QSet<qint32>& expanded) {
    KeptRows kept;
    QHash<qint32, qsizetype> now;
    for (qsizetype i = 0; i < sorted.size(); ++i) now.insert(sorted[i].id, i);
    QSet<qint32> placed;
    for (const AggregatedAppProcessInfo& before : shownBefore) {
        if (placed.contains(before.id)) continue;
        placed.insert(before.id);
        const auto at = now.constFind(before.id);
        // The application is absent from the new list, so it has ended.
        if (at == now.constEnd()) {
            // Ended: its row stays with its name and its lines, its figures gone.
            AggregatedAppProcessInfo ended = before;
            ended.totalCpuPercent = 0;
            ended.totalMemoryBytes = 0;
            // Each helper of an ended application is also recorded as ended, so its lines can be
            // drawn ended if the row is expanded.
            for (ChildProcessInfo& child : ended.childProcesses) {
                child.cpuPercent = 0;
                child.memoryBytes = 0;
                kept.endedProcesses.insert(child.id);
            }
            kept.endedApps.insert(before.id);
            kept.rows << ended;
            continue;
        }
        // The row's figures come from the new list; only its position comes from before.
        AggregatedAppProcessInfo app = sorted[*at];
        // Only expanded rows keep their old lines. A collapsed row takes the current helper list
        // as it is.
        if (expanded.contains(app.id)) {
            // The lines shown stay, in their order; a process gone stays as an ended line.
            QList<ChildProcessInfo> lines;
            // The child is taken by value, so zeroing it leaves shownBefore untouched. A helper
            // present now but absent before is not added, which keeps the row's height.
            for (ChildProcessInfo child : before.childProcesses) {
                const auto running = std::find_if(app.childProcesses.begin(), app.childProcesses.end(),
                                                  [&](const ChildProcessInfo& c) { return c.id == child.id; });
                if (running != app.childProcesses.end()) {
                    lines << *running;
                    continue;
                }
                child.cpuPercent = 0;
                child.memoryBytes = 0;
                kept.endedProcesses.insert(child.id);
                lines << child;
            }
            app.childProcesses = lines;
        }
        kept.rows << app;
    }
    // Applications not shown before go at the end in sorted order. For example, shown before [A,
    // B] and sorted now [C, B] with A gone gives [A ended, B, C].
    for (const AggregatedAppProcessInfo& app : sorted)
        if (!placed.contains(app.id)) kept.rows << app;
    return kept;
}

// An empty list keeps the defaults, 1 byte and 100 %. A non-empty list floors each scale at 1, so
// an all-idle list gets a CPU scale of 1, not 100, and no scale is ever 0.
Scales listScales(const QList<AggregatedAppProcessInfo>& apps) {
    Scales scales;
    if (apps.isEmpty()) return scales;
    // The largest of the rows, wherever it stands (rows kept in place under the pointer are in no order).
    double ram = 0;
    double cpu = 0;
    for (const auto& app : apps) {
        ram = std::max(ram, double(app.totalMemoryBytes));
        cpu = std::max(cpu, app.totalCpuPercent);
    }
    scales.maxRAM = std::max(ram, 1.0);
    scales.maxCPU = std::max(cpu, 1.0);
    return scales;
}

double metricFraction(const AggregatedAppProcessInfo& app, bool cpu, const Scales& scales) {
    // Capped at 1 but not floored. For example, 200 MB against a largest row of 800 MB gives 0.25.
    const double f = cpu ? app.totalCpuPercent / scales.maxCPU : double(app.totalMemoryBytes) / scales.maxRAM;
    return std::min(f, 1.0);
}

QString metricText(const AggregatedAppProcessInfo& app, bool cpu) {
    return cpu ? percentText(app.totalCpuPercent) : Formatters::formatBytes(app.totalMemoryBytes);
}

// For example, 0.25 fills 30 points, while 0.01 would fill 1.2 and is raised to 4 so a small
// figure still shows a bar.
double metricFillWidth(double fraction) { return std::max(fraction * 120.0, 4.0); }

// One decimal, rounded by the format: 12.34 gives "12.3%".
QString percentText(double value) { return QString::asprintf("%.1f%%", value); }

bool topAppSelected(const std::optional<AggregatedAppProcessInfo>& app, const QString& searchQuery) {
    // An exact, case-sensitive comparison. With no top application the card is never selected.
    return app && searchQuery == app->name;
}

// While running, the service's status text is shown, or the default text when the status is empty.
// Once any result exists, succeeded or not, the button offers a retest.
QString benchmarkButtonText(bool running, const QString& status, const std::optional<BenchmarkResult>& result) {
    if (running) return status.isEmpty() ? QStringLiteral("Benchmarking Disk\u2026") : status;
    return result ? QStringLiteral("Retest Speed") : QStringLiteral("Run Real Disk Benchmark");
}

// No decimals: a read speed of 2951.4 gives "Read: 2951 MB/s".
std::optional<std::pair<QString, QString>> benchmarkSpeeds(const std::optional<BenchmarkResult>& result) {
    if (!result || !result->succeeded) return std::nullopt;
    return std::make_pair(QString::asprintf("Read: %.0f MB/s", result->readSpeedMBs),
                          QString::asprintf("Write: %.0f MB/s", result->writeSpeedMBs));
}

// A reason why the run did not start takes precedence. Otherwise the line names the folder, or the
// home folder when none is recorded, and adds the system's answer only when the error code is
// non-zero.
std::optional<QString> benchmarkFailure(const std::optional<BenchmarkResult>& result) {
    if (!result || result->succeeded) return std::nullopt;
    if (!result->notRunReason.isEmpty()) return result->notRunReason;
    // What the system answered where it said something, else what fell short.
    return QStringLiteral("Benchmark failed: the test file could not be written and read back in ") +
           (result->folder.isEmpty() ? QStringLiteral("the home folder") : PathText::inSentence(result->folder)) +
           (result->error != 0 ? QStringLiteral(": ") + systemAnswered(result->error) : QString());
}

std::optional<QString> benchmarkCacheNote(const std::optional<BenchmarkResult>& result) {
    // Only a run that succeeded gets a note; the wording comes from DiskBenchmarkService.
    if (!result || !result->succeeded) return std::nullopt;
    return DiskBenchmarkService::cacheNote(*result);
}

// Both dialog texts come from SignalQuestions, so this screen words a quit the same way it does.
QString quitDialogTitle(const QString& appName) { return SignalQuestions::quitTitle(appName); }

QString quitDialogMessage(const QString& appName) { return SignalQuestions::quitMessage(appName); }

QString listHeading(qsizetype total) {
    // Totals of kMaxRows or fewer, including 0, keep the plain heading.
    if (total <= kMaxRows) return QStringLiteral("Application");
    return QStringLiteral("Top %1 of %2 Applications").arg(kMaxRows).arg(total);  // always plural
}

}  // namespace vitals_rules
