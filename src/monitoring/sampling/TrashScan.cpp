#include "monitoring/sampling/TrashScan.h"

#include "platform/Locations.h"
#include "platform/files/PathFacts.h"
#include "platform/machine/Volumes.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace TrashScan {

qint64 calculatePathSize(const QString& path) {
    const auto top = platform::targetFacts(path);
    const QFileInfo info(path);
    if (!top && !info.isSymLink()) return 0;
    if (!top || top->kind != platform::PathKind::folder) return top ? top->size : 0;
    qint64 total = 0;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString item = it.next();
        const auto facts = platform::targetFacts(item);
        if (facts && facts->kind != platform::PathKind::folder) total += facts->size;
    }
    return total;
}

TrashTotals measureTrashFolders(const QStringList& folders) {
    TrashTotals totals;
    for (const QString& folder : folders) {
        QDir dir(folder);
        if (!dir.exists() || !dir.isReadable()) continue;
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (entries.isEmpty() && !QFileInfo(folder).isReadable()) continue;
        for (const QFileInfo& entry : entries) {
            totals.bytes += calculatePathSize(entry.filePath());
            ++totals.count;
        }
    }
    return totals;
}

QStringList userTrashFolders(const QString& machineRoot) {
    QStringList folders;
    QSet<QString> seen;
    const auto add = [&](const QString& folder) {
        const QString clean = QDir::cleanPath(folder);
        if (seen.contains(clean)) return;
        seen.insert(clean);
        folders.append(clean);
    };
    add(platform::userTrashFilesDirectory());
    for (const auto& volume : platform::machine::listMountedVolumes(machineRoot)) {
        for (const QString& trash : platform::trashDirectoriesOnMount(volume.path)) {
            const QString files = trash + "/files";
            if (QFileInfo(files).isDir()) add(files);
        }
    }
    return folders;
}

}  // namespace TrashScan
