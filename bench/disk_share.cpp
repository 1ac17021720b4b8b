// SPDX-License-Identifier: GPL-3.0-or-later
// The home volume's used share as every screen words it, beside what `df` prints for the same
// folder, from one sample of this machine: the sidebar's card, the companion, the vitals' volume
// list and snapshot, the savings card and the disk lens's storage tab.
//
//   scripts/bench disk_share

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <cstdio>

#include "menubar/CompanionContent.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "shell/SidebarRules.h"
#include "tools/disklens/InspectorRules.h"
#include "tools/savings/SavingsRules.h"
#include "tools/vitals/SnapshotCardContent.h"
#include "tools/vitals/VitalsTabContent.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const SystemMetrics m = SystemMonitorService::shared().fetchMetrics();
    const DiskSpace disk = m.diskSpace();

    QProcess df;
    df.start(QStringLiteral("/usr/bin/df"), {QStringLiteral("-B1"), QDir::homePath()});
    df.waitForFinished(10'000);
    std::printf("df -B1 %s:\n%s\n", qPrintable(QDir::homePath()), df.readAllStandardOutput().constData());
    std::printf("DiskSpace: total %lld, used %lld, free %lld: %d %% used (used ÷ total would be %.1f %%)\n\n",
                static_cast<long long>(disk.totalBytes), static_cast<long long>(disk.usedBytes),
                static_cast<long long>(disk.freeBytes), disk.usedPercent(),
                disk.totalBytes > 0 ? 100.0 * double(disk.usedBytes) / double(disk.totalBytes) : 0.0);

    auto line = [](const char* screen, const QString& words) {
        std::printf("  %-22s %s\n", screen, qPrintable(words));
    };
    line("sidebar", SidebarRules::diskUsageText(disk));
    line("companion", companion::storageHero(m).subtitle);
    line("companion row", companion::storageRows(m).value(0).subtitle);
    for (const MountedDiskVolumeInfo& volume : m.mountedVolumes)
        if (volume.id == QStringLiteral("/") || QDir::homePath().startsWith(volume.id + QLatin1Char('/')))
            line(qPrintable("vitals volume " + volume.id), QString::number(vitals_content::volumePercent(volume)) + "% used");
    line("snapshot", SnapshotCardContent::make(m, {}, QDateTime::currentDateTime()).tiles.value(2).subtitle);
    line("savings", QString::number(SavingsRules::capacityPercentage(disk)) + "% disk capacity in use");
    line("disk lens storage tab", InspectorRules::capacity(disk).header);
    return 0;
}
