// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/InstalledAppsSize.h"

#include <QDir>
#include <QFileInfo>

#include "monitoring/sampling/TrashScan.h"
#include "platform/apps/SoftwareInventory.h"
#include "platform/machine/KernelFiles.h"
#include "platform/machine/Volumes.h"
#include "platform/processes/DesktopEntries.h"

namespace InstalledAppsSize {

QStringList folders(const QString& machineRoot, const QString& home, const QString& dataFolder) {
    using platform::machine::joinRoot;
    const QString data = dataFolder.isEmpty() ? home + "/.local/share" : dataFolder;
    return {joinRoot(machineRoot, "/Applications"),
            home + "/Applications",
            home + "/.local/bin",
            data + "/applications",
            joinRoot(machineRoot, "/usr/local/share/applications"),
            joinRoot(machineRoot, "/usr/share/applications"),
            joinRoot(machineRoot, "/var/lib/dpkg"),
            joinRoot(machineRoot, "/var/lib/snapd/snaps"),
            joinRoot(machineRoot, "/var/lib/flatpak/app"),
            data + "/flatpak/app"};
}

namespace {

qint64 bundlesAndAppImages(const QString& folder, bool appImagesOnly) {
    qint64 total = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink()) continue;  // a link is not an installed application of its own
        const bool bundle = !appImagesOnly && entry.suffix() == QLatin1String("app");
        const bool appImage = entry.isFile() && entry.suffix().compare(QLatin1String("AppImage"), Qt::CaseInsensitive) == 0;
        if (bundle || appImage) total += TrashScan::calculatePathSize(entry.filePath());
    }
    return total;
}

}  // namespace

bool onSameVolume(const QString& place, const QString& shown) {
    const QString volume = platform::machine::volumeIdentityOfPath(shown);
    return !volume.isEmpty() && platform::machine::volumeIdentityOfPath(place) == volume;
}

qint64 measure(const QStringList& folders, const std::function<bool(const QString& place)>& counts) {
    namespace pa = platform::apps;
    const auto counted = [&](const QString& place) { return !counts || counts(place); };
    QStringList launcherFolders;
    for (const QString& folder : folders)
        if (folder.endsWith(QLatin1String("/share/applications"))) launcherFolders << folder;
    qint64 total = 0;
    for (const QString& folder : folders) {
        if (folder.endsWith(QLatin1String("/share/applications"))) continue;  // read with dpkg's records
        if (folder.endsWith(QLatin1String("/var/lib/dpkg"))) {
            const QString root = folder.chopped(QStringLiteral("/var/lib/dpkg").size());
            if (!counted(platform::machine::joinRoot(root, "/usr"))) continue;
            QStringList programFolders;
            for (const QString& path : platform::processes::programSearchFolders())
                programFolders << platform::machine::joinRoot(root, path);
            total += pa::debianApplicationsBytes(root, folder, launcherFolders, programFolders);
        } else if (!counted(folder)) continue;
        else if (folder.endsWith(QLatin1String("/snapd/snaps"))) total += pa::snapPackagesBytes(folder);
        else if (folder.endsWith(QLatin1String("/flatpak/app")))
            total += pa::flatpakApplicationsBytes(folder, [](const QString& path) { return TrashScan::calculatePathSize(path); });
        else total += bundlesAndAppImages(folder, folder.endsWith(QLatin1String("/.local/bin")));
    }
    return total;
}

}  // namespace InstalledAppsSize
