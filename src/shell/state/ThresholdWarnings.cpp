// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/ThresholdWarnings.h"

#include <algorithm>

#include "monitoring/SystemHealth.h"
#include "style/Formatters.h"

namespace {

// A decimal gigabyte, the unit of both thresholds and of the margin.
constexpr qint64 kGigabyte = 1'000'000'000;

// Whether to warn now. `warned` stands from a crossing until the figure is clear of the threshold
// by the margin; in between (back past the threshold, but not by the margin) nothing changes.
bool warnOnce(bool& warned, bool crossed, bool clear) {
    // Returns true only on the refresh where the figure first crosses. Later crossing refreshes
    // return false until the figure is clear.
    if (crossed && !warned) {
        warned = true;
        return true;
    }
    // Clearing re-arms the warning; a figure in the band between threshold and margin leaves
    // `warned` as it was.
    if (clear) warned = false;
    return false;
}

}  // namespace

qint64 ThresholdWarnings::rearmMarginBytes(int thresholdGB) {
    // Widening to qint64 before multiplying keeps large thresholds from overflowing int. A 20 GB
    // threshold gives 2 GB, and a 5 GB threshold gives 0.5 GB, raised to the 1 GB floor.
    return std::max<qint64>(qint64(thresholdGB) * kGigabyte / 10, kGigabyte);
}

QList<ThresholdWarnings::Warning> ThresholdWarnings::update(const SystemMetrics& m, int lowDiskGB, int trashGB,
                                                           QStringList* over) {
    QList<Warning> raised;
    const DiskSpace disk = m.diskSpace();
    // With an unknown disk size, the low-space flag keeps its state and `over` gets no low-space
    // title.
    if (disk.known()) {
        const bool low = system_health::isBelowFreeSpaceThreshold(disk.freeBytes, lowDiskGB);
        // Re-armed once free space reaches threshold plus margin (20 GB: at least 22 GB free), or
        // when the threshold is off.
        const bool clear = lowDiskGB <= 0 || disk.freeBytes >= qint64(lowDiskGB) * kGigabyte + rearmMarginBytes(lowDiskGB);
        // Listed whenever free space is not low, including the band below the re-arm point where
        // no new warning could be raised yet.
        if (!low && over) *over << QString::fromLatin1(kLowDiskTitle);
        if (warnOnce(m_lowDiskWarned, low, clear)) {
            raised << Warning{QString::fromLatin1(kLowDiskTitle),
                              "Only " + Formatters::formatBytes(disk.freeBytes) + " is free on " + m.shownDiskName() +
                                  ", below your " + QString::number(lowDiskGB) + " GB threshold."};
        }
    }

    const bool big = system_health::isOverTrashThreshold(m.realTrashBytes, trashGB);
    // Re-armed once the Trash is at most threshold minus margin (10 GB: at most 9 GB). With a 1 GB
    // threshold the margin is also 1 GB, so only an empty Trash re-arms.
    const bool small = trashGB <= 0 || m.realTrashBytes <= qint64(trashGB) * kGigabyte - rearmMarginBytes(trashGB);
    // Listed whenever the Trash is not over its threshold, whether or not the warning is re-armed.
    if (!big && over) *over << QString::fromLatin1(kTrashTitle);
    if (warnOnce(m_trashWarned, big, small)) {
        raised << Warning{QString::fromLatin1(kTrashTitle),
                          "The Trash holds " + Formatters::formatBytes(m.realTrashBytes) + ", over your " +
                              QString::number(trashGB) + " GB reminder. Emptying it frees that space."};
    }
    // The low-space warning, when raised, comes before the Trash warning.
    return raised;
}
