/*
 * Builds a RAM breakdown from virtual-memory page counts and grades how full memory is. fromPages
 * turns each page count into bytes; usedRatio, pressureLevel and pressureColor then read the
 * totals it set, using 0.65 and 0.85 as the two thresholds.
 */
#include "monitoring/RamUsageDetails.h"

#include <algorithm>

#include "shell/style/Color.h"

double RAMUsageDetails::usedRatio() const {
    // A zero or negative total gives 0 instead of dividing by zero.
    if (totalBytes < 1) return 0;
    return double(usedBytes) / double(totalBytes);
}

QString RAMUsageDetails::pressureLevel() const {
    if (totalBytes < 1) return QStringLiteral("Normal");
    const double r = usedRatio();
    if (r > 0.85) return QStringLiteral("High Pressure");
    if (r > 0.65) return QStringLiteral("Moderate Pressure");
    return QStringLiteral("Normal");
}

QColor RAMUsageDetails::pressureColor() const {
    const double r = usedRatio();
    // Same thresholds as pressureLevel; a zero total gives ratio 0 and so the green colour.
    if (r > 0.85) return Color::appRed();
    if (r > 0.65) return Color::appOrange();
    return Color::hex(u"34C759");
}

RAMUsageDetails RAMUsageDetails::fromPages(qint64 physicalBytes,
                                           const std::optional<platform::machine::VirtualMemoryPages>& pages) {
    RAMUsageDetails details;
    details.totalBytes = physicalBytes;
    // Without page counts only the total is set; used stays 0, so the pressure reads Normal.
    if (!pages) return details;
    const qint64 p = qint64(pages->pageSize);
    const qint64 free = qint64(pages->freePages) * p;
    const qint64 app = qint64(pages->activePages + pages->inactivePages) * p;
    const qint64 wired = qint64(pages->wiredPages) * p;
    const qint64 compressed = qint64(pages->compressorPages) * p;
    // Used is app plus wired plus compressed memory, capped at the physical size so the ratio does
    // not pass 1; free pages are not counted as used.
    details.usedBytes = std::min(app + wired + compressed, physicalBytes);
    details.freeBytes = std::max<qint64>(free, 0);
    details.appMemoryBytes = app;
    details.wiredBytes = wired;
    details.compressedBytes = compressed;
    return details;
}
