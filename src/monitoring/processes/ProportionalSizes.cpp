// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/ProportionalSizes.h"

#include <algorithm>

namespace proportional_sizes {

// A pid missing from `sizes` keeps its figure, and every figure is clamped at 0. Children given
// 300 and −5 become 300 and 0, total 300. The sorts are stable, so ties keep their previous order.
QList<AggregatedAppProcessInfo> apply(QList<AggregatedAppProcessInfo> apps, const QHash<qint32, qint64>& sizes) {
    for (AggregatedAppProcessInfo& app : apps) {
        qint64 total = 0;
        for (ChildProcessInfo& child : app.childProcesses) {
            child.memoryBytes = std::max<qint64>(sizes.value(child.id, child.memoryBytes), 0);
            total += child.memoryBytes;
        }
        app.totalMemoryBytes = total;
        std::stable_sort(app.childProcesses.begin(), app.childProcesses.end(),
                         [](const ChildProcessInfo& a, const ChildProcessInfo& b) { return a.memoryBytes > b.memoryBytes; });
    }
    std::stable_sort(apps.begin(), apps.end(), [](const AggregatedAppProcessInfo& a, const AggregatedAppProcessInfo& b) {
        return a.totalMemoryBytes > b.totalMemoryBytes;
    });
    return apps;
}

}  // namespace proportional_sizes
