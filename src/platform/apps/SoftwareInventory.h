// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much disk the installed applications take, from what the package systems record on disk,
// without starting a program: Debian's status database (Installed-Size of the packages the shown
// launchers stand for), the snaps' package files, and the Flatpaks' deployed files.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::apps {

// `/var/lib/dpkg/status`: the installed size in bytes (Installed-Size KiB × 1024) of every
// package whose Status is "install ok installed", by name.
QHash<QString, qint64> parseDpkgStatusInstalledSizes(const QByteArray& status);

// Sum of the installed sizes of the installed packages the shown launchers of `launcherFolders`
// stand for (see shownLauncherPackages: the same applications the application list shows);
// answered from the last reading while dpkg's status file, its info folder and the launcher
// folders are unchanged.
qint64 debianApplicationsBytes(const QString& machineRoot, const QString& dpkgFolder, const QStringList& launcherFolders,
                               const QStringList& programFolders);

// Sum of the sizes of the snap package files (`/var/lib/snapd/snaps/*.snap`).
qint64 snapPackagesBytes(const QString& snapsFolder);

// Sum of the deployed files of each Flatpak application in an installation's `app` folder
// (`<id>/current/active/files`), each measured with `measure`; a deployment already measured
// (same resolved folder) is taken from the cache.
qint64 flatpakApplicationsBytes(const QString& appFolder, const std::function<qint64(const QString&)>& measure);

}  // namespace platform::apps
