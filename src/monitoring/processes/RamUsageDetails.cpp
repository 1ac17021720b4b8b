// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/RamUsageDetails.h"

#include <algorithm>

#include "monitoring/MemoryFigures.h"
#include "style/Color.h"

qint64 RAMUsageDetails::freeOrReclaimableBytes() const {
    return qint64(memory_figures::freeOrReclaimable(quint64(std::max<qint64>(totalBytes, 0)),
                                                    quint64(std::max<qint64>(usedBytes, 0))));
}

double RAMUsageDetails::usedRatio() const {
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
    if (r > 0.85) return Color::appRed();
    if (r > 0.65) return Color::appOrange();
    return Color::hex(u"34C759");
}

RAMUsageDetails RAMUsageDetails::fromReading(qint64 physicalBytes,
                                             const std::optional<platform::machine::MemoryReading>& reading) {
    RAMUsageDetails details;
    details.totalBytes = physicalBytes;
    if (!reading) return details;
    const qint64 app = qint64(reading->active + reading->inactive);
    const qint64 wired = qint64(reading->wired);
    const qint64 compressed = qint64(reading->compressed);
    // The one definition of used memory the whole screen shares: total less available. The sum
    // of the kinds stands in only where the kernel does not report what is available.
    const qint64 total = reading->total ? qint64(reading->total) : physicalBytes;
    const qint64 used = reading->hasAvailable ? total - qint64(reading->available) : app + wired + compressed;
    details.usedBytes = std::clamp<qint64>(used, 0, physicalBytes);
    details.freeBytes = std::max<qint64>(qint64(reading->free), 0);
    details.appMemoryBytes = app;
    details.wiredBytes = wired;
    details.compressedBytes = compressed;
    details.cachedBytes = qint64(reading->fileBacked + reading->purgeable);
    const qint64 counted = app + wired + compressed + details.cachedBytes + details.freeBytes;
    details.otherKernelBytes = std::max<qint64>(details.totalBytes - counted, 0);
    return details;
}
