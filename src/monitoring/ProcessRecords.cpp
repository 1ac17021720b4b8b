// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/ProcessRecords.h"

#include <algorithm>

#include "platform/processes/RunningApplications.h"
#include "style/Formatters.h"

namespace {
// One decimal place: 12.345 gives "12.3%".
QString percentText(double percent) { return QString::asprintf("%.1f%%", percent); }
}  // namespace

QString ChildProcessInfo::formattedMemory() const { return Formatters::formatBytes(memoryBytes); }
QString ChildProcessInfo::formattedCPU() const { return percentText(cpuPercent); }

QString AggregatedAppProcessInfo::formattedMemory() const { return Formatters::formatBytes(totalMemoryBytes); }
QString AggregatedAppProcessInfo::formattedCPU() const { return percentText(totalCpuPercent); }

QList<std::pair<qint32, quint64>> AggregatedAppProcessInfo::processesToSignal() const {
    // The representative process goes first. A child whose id is already listed, or whose id is 0
    // or below, is skipped, so no id appears twice. Example: id 10 with children 10, 11, 11 and 0
    // gives (10, its ticks) and (11, the first 11's ticks).
    QList<std::pair<qint32, quint64>> targets{{id, startTicks}};
    for (const ChildProcessInfo& child : childProcesses) {
        const bool listed = std::any_of(targets.cbegin(), targets.cend(), [&](const auto& t) { return t.first == child.id; });
        if (child.id > 0 && !listed) targets.append({child.id, child.startTicks});
    }
    return targets;
}

QString AggregatedAppProcessInfo::formattedPower() const {
    // Written as a negated test so NaN, as well as zero and negative values, gives "N/A".
    if (!(powerWatts > 0)) return QStringLiteral("N/A");
    // Example: 1.5 gives "1.5 W"; 0.5 falls through and gives 0.5 × 1000 = "500 mW".
    if (powerWatts >= 1) return QString::asprintf("%.1f W", powerWatts);
    return QString::asprintf("%.0f mW", powerWatts * 1000);
}

QIcon AggregatedAppProcessInfo::appIcon() const {
    // A running application's icon is its installed entry's icon, so both ways of finding it
    // meet in the desktop entry named by the bundle id.
    if (!bundleId) return {};
    return platform::processes::applicationIcon(*bundleId);
}

QString ProcessMemoryInfo::formattedMemory() const { return Formatters::formatBytes(memoryBytes); }
QString ProcessMemoryInfo::formattedCPU() const { return percentText(cpuPercent); }

double ProcessMemoryInfo::energyScore() const {
    // Example: 10% CPU and 512 MiB give 10 × 1.5 + 512 × 0.02 = 15 + 10.24 = 25.24.
    return cpuPercent * 1.5 + (double(memoryBytes) / 1048576.0) * 0.02;
}
