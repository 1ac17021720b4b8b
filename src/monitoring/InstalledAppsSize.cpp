/*
 * Adds up the disk size of application bundles and AppImage files found directly inside a list of
 * folders. folders() builds the system-wide and the per-user Applications folder, and measure()
 * lists each folder one level deep and hands each matching entry to TrashScan::calculatePathSize
 * for its full size.
 */
#include "monitoring/InstalledAppsSize.h"

#include <QDir>
#include <QFileInfo>

#include "monitoring/TrashScan.h"
#include "platform/machine/KernelFiles.h"

namespace InstalledAppsSize {

QStringList folders(const QString& machineRoot, const QString& home) {
    return {platform::machine::joinRoot(machineRoot, "/Applications"), home + "/Applications"};
}

qint64 measure(const QStringList& folders) {
    qint64 total = 0;
    for (const QString& folder : folders) {
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink()) continue;  // a link is not an installed bundle of its own
            const bool bundle = entry.suffix() == QLatin1String("app");
            // The ".app" suffix match is case-sensitive and accepts folders or files; an AppImage
            // must be a regular file, and its suffix matches in any case.
            const bool appImage = entry.isFile() && entry.suffix().compare(QLatin1String("AppImage"), Qt::CaseInsensitive) == 0;
            if (bundle || appImage) total += TrashScan::calculatePathSize(entry.filePath());
        }
    }
    return total;
}

}  // namespace InstalledAppsSize
