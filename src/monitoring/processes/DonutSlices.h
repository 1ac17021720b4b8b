// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ready-to-draw ring-chart segments: the memory split by kind, the applications using the most
// memory, and the applications drawing the most power.

#include <QList>
#include <QString>
#include <optional>

#include "monitoring/ProcessRecords.h"
#include "monitoring/processes/RamUsageDetails.h"

struct DonutSliceItem {
    QString id;              // "free", "mem_app_812", ...
    QString label;
    QString valueFormatted;
    double percentage = 0;   // fraction of the whole, 0 to 1
    QString colorHex;        // six hex digits
    std::optional<QString> iconBundleId;

    bool operator==(const DonutSliceItem& other) const { return id == other.id; }
};

namespace donut_slices {

// App, Kernel, Zswap, Cached and Free, each a fraction of the physical total, from one reading:
// together they are the total (the kernel's slice holds what no other kind names).
QList<DonutSliceItem> memoryTypeSlices(const RAMUsageDetails& ram);

// The first four applications of the list, then "Other" for the rest of `totalUsedBytes`.
// The Memory by App ring passes appRingWhole(), never the used memory: the kernel's share is
// no application's.
QList<DonutSliceItem> topMemoryAppSlices(const QList<AggregatedAppProcessInfo>& apps, qint64 totalUsedBytes);

// What the Memory by App ring's slices divide, and its centre shows: the applications' memory of
// the split (RAMUsageDetails::appMemoryBytes), or the first four applications' sum should their
// figures (anonymous memory, whole where another user's fork does not show its share) ever add up
// to more, so the rows never add up to more than the whole.
qint64 appRingWhole(const QList<AggregatedAppProcessInfo>& apps, qint64 appMemoryBytes);

// The four applications drawing the most power, then "Other"; empty when none draws any.
QList<DonutSliceItem> topPowerAppSlices(const QList<AggregatedAppProcessInfo>& apps);

}  // namespace donut_slices
