// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/DonutSlices.h"

#include <algorithm>

#include "style/Formatters.h"

namespace donut_slices {

// Each slice's fraction is its bytes over the physical total, so 2 GiB of app memory in an 8 GiB
// total gives 0.25. A total of 0 or 1 divides by 1 instead, so no reading ever divides by zero.
QList<DonutSliceItem> memoryTypeSlices(const RAMUsageDetails& ram) {
    const double d = ram.totalBytes > 1 ? double(ram.totalBytes) : 1.0;
    // The ids, labels and colours are fixed Latin-1 literals, and no memory kind carries an icon,
    // so the last field is always empty.
    auto slice = [&](const char* id, const char* label, qint64 amount, const char* color) {
        return DonutSliceItem{QString::fromLatin1(id), QString::fromLatin1(label), Formatters::formatBytes(amount),
                              double(amount) / d, QString::fromLatin1(color), std::nullopt};
    };
    return {
        slice("app", "App", ram.appMemoryBytes, "0A84FF"),
        slice("wired", "Kernel", ram.kernelBytes(), "FF6B4A"),
        slice("comp", "Zswap", ram.compressedBytes, "34C759"),
        slice("cached", "Cached", ram.cachedBytes, "8E8E93"),
        slice("free", "Free", ram.freeBytes, "3A3A3C"),
    };
}

// The slices take the first four entries in the order the caller passes them, not re-sorted here.
// For example, apps of 300, 200, 100, 50 and 40 MB against a whole of 800 MB give four slices
// summing 650 MB, then "Other" of 150 MB.
QList<DonutSliceItem> topMemoryAppSlices(const QList<AggregatedAppProcessInfo>& apps, qint64 totalUsedBytes) {
    static const char* palette[] = {"AF52DE", "9B51E0", "7B3FF2", "5E35B1"};
    // Clamping the divisor to at least 1 keeps a zero or negative whole from dividing by zero.
    const double d = std::max(double(totalUsedBytes), 1.0);
    QList<DonutSliceItem> slices;
    qint64 shown = 0;
    const qsizetype count = std::min<qsizetype>(apps.size(), 4);
    for (qsizetype i = 0; i < count; ++i) {
        const AggregatedAppProcessInfo& app = apps[i];
        shown += app.totalMemoryBytes;
        slices.append({QStringLiteral("mem_app_") + QString::number(app.id), app.name,
                       Formatters::formatBytes(app.totalMemoryBytes), double(app.totalMemoryBytes) / d,
                       QString::fromLatin1(palette[i % 4]), app.bundleId});
    }
    const qint64 rest = totalUsedBytes - shown;
    // When the four shown apps reach or pass the whole, no "Other" slice is added, and the
    // fractions can then sum past 1.
    if (rest > 0) {
        slices.append({QStringLiteral("mem_other"), QStringLiteral("Other"), Formatters::formatBytes(rest),
                       double(rest) / d, QStringLiteral("3A3A3C"), std::nullopt});
    }
    return slices;
}

// Negative app sizes count as 0. For example, appMemoryBytes 1000 against a first-four sum of 1200
// returns 1200, and the result is never negative.
qint64 appRingWhole(const QList<AggregatedAppProcessInfo>& apps, qint64 appMemoryBytes) {
    qint64 firstFour = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(apps.size(), 4); ++i) firstFour += std::max<qint64>(apps[i].totalMemoryBytes, 0);
    return std::max({appMemoryBytes, firstFour, qint64(0)});
}

// Only apps drawing more than 0 W take part. The stable sort keeps the caller's order among equal
// wattages.
QList<DonutSliceItem> topPowerAppSlices(const QList<AggregatedAppProcessInfo>& apps) {
    static const char* palette[] = {"34C759", "30B0C7", "28CD41", "32D74B"};
    QList<AggregatedAppProcessInfo> drawing;
    for (const AggregatedAppProcessInfo& app : apps) {
        if (app.powerWatts > 0) drawing.append(app);
    }
    // Returning early also keeps the division by `total` below from ever seeing zero.
    if (drawing.isEmpty()) return {};
    std::stable_sort(drawing.begin(), drawing.end(),
                     [](const auto& a, const auto& b) { return a.powerWatts > b.powerWatts; });
    double total = 0;
    for (const auto& app : drawing) total += app.powerWatts;

    QList<DonutSliceItem> slices;
    double shown = 0;
    const qsizetype count = std::min<qsizetype>(drawing.size(), 4);
    for (qsizetype j = 0; j < count; ++j) {
        const AggregatedAppProcessInfo& app = drawing[j];
        shown += app.powerWatts;
        // For example, 1.5 W shows as "1.5 W" and 0.25 W as "250 mW".
        const QString value = app.powerWatts >= 1 ? QString::asprintf("%.1f W", app.powerWatts)
                                                  : QString::asprintf("%.0f mW", app.powerWatts * 1000);
        slices.append({QStringLiteral("power_app_") + QString::number(app.id), app.name, value,
                       app.powerWatts / total, QString::fromLatin1(palette[j % 4]), app.bundleId});
    }
    const double rest = total - shown;
    // `shown` repeats the same additions in the same order as `total` when four or fewer apps draw
    // power, so rest is exactly 0 and "Other" appears only beyond four apps.
    if (rest > 0) {
        slices.append({QStringLiteral("power_other"), QStringLiteral("Other"), QString::asprintf("%.0f mW", rest * 1000),
                       rest / total, QStringLiteral("3A3A3C"), std::nullopt});
    }
    return slices;
}

}  // namespace donut_slices
