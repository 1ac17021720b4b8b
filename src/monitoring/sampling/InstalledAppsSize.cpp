// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/InstalledAppsSize.h"

#include <QFile>
#include <vector>

#include "monitoring/sampling/TrashScan.h"
#include "platform/apps/SoftwareInventory.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"
#include "platform/machine/KernelFiles.h"
#include "platform/machine/Volumes.h"
#include "platform/processes/DesktopEntries.h"

namespace InstalledAppsSize {

// System places go through joinRoot under `machineRoot`, while home places are joined directly. An
// empty `dataFolder` means home + "/.local/share". measure recognises each entry by its path
// ending, not its position.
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

// A folder that cannot be resolved, or read, adds 0. Hidden entries and links are skipped. The
// suffix after the last dot decides: exactly "app" of any entry kind counts as a bundle unless
// only AppImages are wanted, and "appimage" in any case counts only for regular files. So
// "Tool.AppImage" counts in ~/.local/bin, while "Foo.app" there and dotless names never count.
qint64 bundlesAndAppImages(const QString& folder, bool appImagesOnly) {
    namespace pf = platform::files;
    qint64 total = 0;
    // Listed and measured by the names' exact bytes: an application whose name is not UTF-8 counts too.
    const QString real = platform::resolvedPath(folder);
    if (real.isEmpty()) return 0;
    const QByteArray folderBytes = QFile::encodeName(real);
    for (const pf::FolderEntry& entry : pf::readFolder(folderBytes).value_or(std::vector<pf::FolderEntry>{})) {
        if (entry.name.starts_with('.')) continue;
        // A link is not an installed application of its own.
        if (entry.kind == pf::EntryKind::SymbolicLink) continue;
        const QByteArray name = QByteArray::fromStdString(entry.name);
        const qsizetype dot = name.lastIndexOf('.');
        const QByteArray suffix = dot < 0 ? QByteArray() : name.mid(dot + 1);
        const bool bundle = !appImagesOnly && suffix == "app";
        const bool appImage = entry.kind == pf::EntryKind::RegularFile && suffix.toLower() == "appimage";
        if (bundle || appImage) total += pf::walkedBytesAt(folderBytes + '/' + name);
    }
    return total;
}

}  // namespace

// False when `shown` has no volume identity, even if `place` has none either.
bool onSameVolume(const QString& place, const QString& shown) {
    const QString volume = platform::machine::volumeIdentityOfPath(shown);
    return !volume.isEmpty() && platform::machine::volumeIdentityOfPath(place) == volume;
}

// With no `counts` every place is read. Launcher folders are collected in a first pass, so their
// position relative to dpkg's folder does not matter; they are only used while reading dpkg's
// records. The dpkg folder is tested before `counted`. Its root is the path less "/var/lib/dpkg",
// so "/mnt/sys/var/lib/dpkg" asks about "/mnt/sys/usr" and searches the program folders under
// "/mnt/sys".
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
