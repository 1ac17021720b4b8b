// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/ThresholdWarnings.h"

#include "monitoring/SystemHealth.h"
#include "style/Formatters.h"

QList<ThresholdWarnings::Warning> ThresholdWarnings::update(const SystemMetrics& m, int lowDiskGB, int trashGB) {
    QList<Warning> raised;
    const DiskSpace disk = m.diskSpace();
    const bool lowDisk = disk.known() && system_health::isBelowFreeSpaceThreshold(disk.freeBytes, lowDiskGB);
    if (lowDisk && !m_lowDiskCrossed) {
        const QString volume = m.diskName.isEmpty() ? QStringLiteral("System Disk") : m.diskName;
        raised << Warning{QStringLiteral("Low Free Space"),
                          "Only " + Formatters::formatBytes(disk.freeBytes) + " is free on " + volume + ", below your " +
                              QString::number(lowDiskGB) + " GB threshold."};
    }
    m_lowDiskCrossed = lowDisk;

    const bool bigTrash = system_health::isOverTrashThreshold(m.realTrashBytes, trashGB);
    if (bigTrash && !m_trashCrossed) {
        raised << Warning{QStringLiteral("Trash Is Getting Large"),
                          "The Trash holds " + Formatters::formatBytes(m.realTrashBytes) + ", over your " +
                              QString::number(trashGB) + " GB reminder. Emptying it frees that space."};
    }
    m_trashCrossed = bigTrash;
    return raised;
}
