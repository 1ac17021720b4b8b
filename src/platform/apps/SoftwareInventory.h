#pragma once
// How much disk the installed applications take, from what the package systems record on disk,
// without starting a program: Debian's status database (Installed-Size of the packages that ship
// a launcher entry), the snaps' package files, and the Flatpaks' deployed files.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace platform::apps {

// `/var/lib/dpkg/status`: the installed size in bytes (Installed-Size KiB × 1024) of every
// package whose Status is "install ok installed", by name.
QHash<QString, qint64> parseDpkgStatusInstalledSizes(const QByteArray& status);

// A package's file list (`/var/lib/dpkg/info/<package>.list`) names a launcher entry in
// /usr/share/applications.
bool fileListShipsLauncher(const QByteArray& list);

// The packages of `<dpkgFolder>/info/*.list` that ship a launcher entry (architecture suffixes
// dropped).
QSet<QString> packagesShippingLaunchers(const QString& dpkgFolder);

// Sum of the installed sizes of the installed packages that ship a launcher entry; answered from
// the last reading while dpkg's status file and info folder are unchanged.
qint64 debianApplicationsBytes(const QString& dpkgFolder);

// Sum of the sizes of the snap package files (`/var/lib/snapd/snaps/*.snap`).
qint64 snapPackagesBytes(const QString& snapsFolder);

// Sum of the deployed files of each Flatpak application in an installation's `app` folder
// (`<id>/current/active/files`), each measured with `measure`; a deployment already measured
// (same resolved folder) is taken from the cache.
qint64 flatpakApplicationsBytes(const QString& appFolder, const std::function<qint64(const QString&)>& measure);

}  // namespace platform::apps
