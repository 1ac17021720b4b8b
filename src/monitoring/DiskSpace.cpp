// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/DiskSpace.h"

#include "platform/machine/Volumes.h"

#include <algorithm>
#include <cmath>

// Negative readings become 0, and used is clamped to the range 0 to total; free is not capped by
// the total.
DiskSpace DiskSpace::of(const platform::machine::VolumeCapacity& capacity) {
    const qint64 total = std::max<qint64>(capacity.totalBytes, 0);
    return {total, std::max<qint64>(capacity.availableBytes, 0), std::clamp<qint64>(capacity.usedBytes, 0, total)};
}

qint64 DiskSpace::usableBytes() const { return std::max<qint64>(usedBytes, 0) + std::max<qint64>(freeBytes, 0); }

double DiskSpace::shareOf(qint64 bytes) const {
    const qint64 usable = usableBytes();
    // A disk of unknown or zero usable size gives 0 instead of dividing by zero; negative byte
    // counts count as 0, and the share is capped at 1.
    if (!known() || usable < 1) return 0.0;
    return std::clamp(double(std::max<qint64>(bytes, 0)) / double(usable), 0.0, 1.0);
}

int DiskSpace::usedPercent() const {
    const qint64 usable = usableBytes();
    if (!known() || usable < 1) return 0;
    // Long double keeps large byte counts precise before rounding up. Example: 1 byte used of 1000
    // usable gives 0.1, which becomes 1 %; the cap keeps rounding from passing 100.
    const long double exact = (long double)(std::max<qint64>(usedBytes, 0)) * 100.0L / (long double)(usable);
    return std::min(100, int(std::ceil(exact)));
}
