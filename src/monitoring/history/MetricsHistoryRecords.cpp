// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/history/MetricsHistoryRecords.h"

#include <algorithm>
#include <cmath>

QList<HistoryTimeRange> allHistoryTimeRanges() {
    return {HistoryTimeRange::live, HistoryTimeRange::hours12, HistoryTimeRange::hours24, HistoryTimeRange::days7,
            HistoryTimeRange::days30};
}

QString rawValue(HistoryTimeRange range) {
    switch (range) {
        case HistoryTimeRange::live: return QStringLiteral("Live");
        case HistoryTimeRange::hours12: return QStringLiteral("12h");
        case HistoryTimeRange::hours24: return QStringLiteral("24h");
        case HistoryTimeRange::days7: return QStringLiteral("7d");
        case HistoryTimeRange::days30: return QStringLiteral("30d");
    }
    return {};
}

// Compares the text against each range's raw value in case order, exactly and case-sensitively:
// "7d" gives days7, while "7D", "" or any other text gives nothing.
std::optional<HistoryTimeRange> historyTimeRangeFromRawValue(const QString& raw) {
    for (HistoryTimeRange range : allHistoryTimeRanges()) {
        if (rawValue(range) == raw) return range;
    }
    return std::nullopt;
}

double seconds(HistoryTimeRange range) {
    switch (range) {
        case HistoryTimeRange::live: return 60;
        case HistoryTimeRange::hours12: return 43200;
        case HistoryTimeRange::hours24: return 86400;
        case HistoryTimeRange::days7: return 604800;
        case HistoryTimeRange::days30: return 2592000;
    }
    // Reached only for a value outside the five cases, which has no length.
    return 0;
}

namespace metrics_history {

QList<qsizetype> thinnedIndices(qsizetype count, qsizetype maxPoints) {
    QList<qsizetype> indices;
    // A zero or negative count or point budget gives an empty list, so a chart with no rows or no
    // room draws nothing.
    if (count <= 0 || maxPoints <= 0) return indices;
    if (maxPoints >= count) {
        indices.reserve(count);
        for (qsizetype i = 0; i < count; ++i) indices.append(i);
        return indices;
    }
    // With count 10 and maxPoints 4 the step is 2.5, so positions trunc(0), trunc(2.5), trunc(5),
    // trunc(7.5) give rows 0, 2, 5 and 7.
    const double step = double(count) / double(maxPoints);
    indices.reserve(maxPoints);
    for (qsizetype i = 0; i < maxPoints; ++i) {
        // The min keeps a position within the last row even if the product rounds up to count.
        indices.append(std::min(count - 1, qsizetype(std::trunc(double(i) * step))));
    }
    return indices;
}

QList<MetricDataPoint> thin(const QList<MetricDataPoint>& rows, qsizetype maxPoints) {
    QList<MetricDataPoint> result;
    // The picked rows keep their time order.
    for (qsizetype index : thinnedIndices(rows.size(), maxPoints)) result.append(rows[index]);
    return result;
}

}  // namespace metrics_history
