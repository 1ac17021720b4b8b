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
    const qint64 anon = qint64(reading->active + reading->inactive);
    const qint64 wired = qint64(reading->wired);
    const qint64 compressed = qint64(reading->compressed);
    // The one definition of used memory the whole screen shares: total less available. The sum
    // of the kinds stands in only where the kernel does not report what is available.
    const qint64 total = reading->total ? qint64(reading->total) : physicalBytes;
    const qint64 used = reading->hasAvailable ? total - qint64(reading->available) : anon + wired + compressed;
    details.usedBytes = std::clamp<qint64>(used, 0, std::max<qint64>(physicalBytes, 0));
    // The kinds in use divide used memory exactly: programs first, then zswap, and the kernel
    // takes the rest, which includes what it holds that it would not hand back (unreclaimable
    // caches, vmalloc, per-processor data). Each is cut to what is left, since the lines of the
    // report are read a moment apart.
    qint64 left = details.usedBytes;
    details.appMemoryBytes = std::clamp<qint64>(anon, 0, left);
    left -= details.appMemoryBytes;
    details.compressedBytes = std::clamp<qint64>(compressed, 0, left);
    left -= details.compressedBytes;
    details.wiredBytes = std::clamp<qint64>(wired, 0, left);
    details.otherKernelBytes = left - details.wiredBytes;
    // The kinds not in use divide the rest, the free-and-reclaimable figure: free memory, and the
    // caches the kernel counts as available beyond it.
    const qint64 notInUse = details.freeOrReclaimableBytes();
    details.freeBytes = std::clamp<qint64>(qint64(reading->free), 0, notInUse);
    details.cachedBytes = notInUse - details.freeBytes;
    return details;
}
