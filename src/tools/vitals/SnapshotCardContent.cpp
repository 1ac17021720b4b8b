// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/SnapshotCardContent.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "platform/Symbols.h"
#include "style/Formatters.h"

namespace snapshot_text {

// The 9.2e18 bounds keep the qint64 cast inside its range, and NaN or an infinity fails isfinite.
// For example, 99.9 truncates to 99 and gives "99%", and -0.5 truncates to -0 and gives "0%".
QString wholePercent(double percent) {
    const double cut = std::trunc(percent);
    if (!std::isfinite(cut) || cut >= 9.2e18 || cut <= -9.2e18) return QStringLiteral("--%");
    return QString::number(qint64(cut)) + QLatin1Char('%');
}

// A total below 1, including 0, counts as 1, so an empty total never divides by zero. For example,
// 4 GiB used of 16 GiB gives 25.0, and 0 used of 0 gives 0. The result keeps its fraction, and
// wholePercent does the cutting.
double shareOf(double used, double total) { return used / std::max(total, 1.0) * 100.0; }

// Only a space counts as the blank, not a tab. For example, "Nominal pressure" gives "Nominal",
// and an empty text stays empty.
QString firstWord(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

QString bytes(qint64 count) { return Formatters::formatBytes(count); }

// Counts above the signed maximum are clamped rather than wrapped. For example, 2^64−1 is
// formatted as 9223372036854775807 bytes.
QString bytes(quint64 count) {
    return Formatters::formatBytes(count > quint64(std::numeric_limits<qint64>::max())
                                       ? std::numeric_limits<qint64>::max()
                                       : qint64(count));
}

QString footerDate(const QDateTime& now) {
    return Formatters::formatMediumDateTime(now);
}

}  // namespace snapshot_text

SnapshotCardContent SnapshotCardContent::make(const SystemMetrics& m, const QList<AggregatedAppProcessInfo>& topApps,
                                              const QDateTime& now) {
    using namespace snapshot_text;
    SnapshotCardContent c;
    c.chip = m.chipModel;
    c.uptime = QStringLiteral("Uptime: ") + m.uptimeString;
    // The tiles are built in the order CPU, RAM, storage, thermals. The painter fills its four
    // cells in this same order.
    c.tiles = {
        {"cpu"_sym, QStringLiteral("007AFF"), QStringLiteral("CPU Load"), wholePercent(m.cpuUsagePercent),
         Formatters::counted(m.coreCount, QStringLiteral("Core"), QStringLiteral("Cores"))},
        {"memorychip"_sym, QStringLiteral("AF52DE"), QStringLiteral("Active RAM"),
         wholePercent(shareOf(double(m.usedRamBytes), double(m.totalRamBytes))),
         bytes(m.usedRamBytes) + QStringLiteral(" / ") + bytes(m.totalRamBytes)},
        {"internaldrive"_sym, QStringLiteral("FF9500"), QStringLiteral("Storage Free"),
         // The used share as df prints it (used ÷ (used + available), rounded up), as the volume
         // list and the companion give it; reserved blocks are neither.
         bytes(m.freeDiskBytes), QString::number(m.diskUsedPercent()) + QStringLiteral("% used")},
        {"thermometer.medium"_sym, QStringLiteral("30D158"), QStringLiteral("Thermals"),
         firstWord(m.thermalState), m.gpuName},
    };
    // mid(0, 4) takes the first four applications, or fewer. An empty list leaves apps empty, and
    // the painter then reserves only the heading and no tile row.
    for (const AggregatedAppProcessInfo& app : topApps.mid(0, 4)) {
        // The figures read like "12.4% · " plus the formatted memory size, with the CPU share
        // printed to one decimal.
        c.apps.append({app.id, app.name,
                       QString::asprintf("%.1f", app.totalCpuPercent) + QStringLiteral("% \u00B7 ") +
                           bytes(app.totalMemoryBytes)});
    }
    // The chip name is trimmed only for this note, so a blank or whitespace-only model reads
    // "Unknown processor". The chip field above keeps the untrimmed text.
    c.footerNote = QStringLiteral("Generated with Harborstead for Linux \u00B7 ") +
                   (m.chipModel.trimmed().isEmpty() ? QStringLiteral("Unknown processor") : m.chipModel.trimmed());
    c.footerDate = snapshot_text::footerDate(now);
    return c;
}
