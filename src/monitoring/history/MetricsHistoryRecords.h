// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The metrics history's ranges and stored samples, and the thinning that picks a chart's points.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

enum class HistoryTimeRange { live, hours12, hours24, days7, days30 };

// Every range in the order of its cases.
QList<HistoryTimeRange> allHistoryTimeRanges();
// "Live", "12h", "24h", "7d", "30d" (also the range's id).
QString rawValue(HistoryTimeRange range);
std::optional<HistoryTimeRange> historyTimeRangeFromRawValue(const QString& raw);
// 60, 43200, 86400, 604800, 2592000
double seconds(HistoryTimeRange range);

// One stored sample; identity is its row id.
struct MetricDataPoint {
    qint64 id = 0;
    QDateTime timestamp;
    double cpuPercent = 0;
    quint64 ramUsedBytes = 0;
    quint64 ramTotalBytes = 1;
    qint64 diskUsedBytes = 0;
    qint64 diskReadBps = 0;
    qint64 diskWriteBps = 0;
    qint64 downloadBps = 0;
    qint64 uploadBps = 0;
    std::optional<double> gpuPercent;  // none where the machine gave no graphics reading
    // The power drawn, none where the machine gave no reading (no battery, no sensor). Files written
    // before "no reading" was stored hold 0 W there, which the live card shows as no reading too.
    std::optional<double> batteryWatts;
    QString topAppName;
    double topAppCpu = 0;
    quint64 topAppRamBytes = 0;

    bool operator==(const MetricDataPoint& other) const { return id == other.id; }
};

namespace metrics_history {

// The row positions a chart of at most `maxPoints` points takes from `count` rows in time order:
// all of them when they fit, none for 0 points, else trunc(i × count / maxPoints) for each i
// (never past the last row). Always starts with the oldest row.
QList<qsizetype> thinnedIndices(qsizetype count, qsizetype maxPoints);

QList<MetricDataPoint> thin(const QList<MetricDataPoint>& rows, qsizetype maxPoints);

}  // namespace metrics_history
