// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size of the installed applications, from the inventory Linux keeps of them: the Debian
// packages the application list shows, found by the launchers it shows (their Installed-Size),
// the snaps' package files, the Flatpak applications' deployed files (system and this user's),
// and the application bundles and AppImages kept in the Applications folders and ~/.local/bin. Nothing else counts; a place that
// cannot be read adds nothing.

#include <QString>
#include <QStringList>
#include <functional>

namespace InstalledAppsSize {

// The places the inventory reads below `machineRoot` and `home`: the two Applications folders
// first, then ~/.local/bin (AppImages only), the launcher folders (this user's first) with dpkg's
// database folder, the snaps' package folder and the two Flatpak application folders. Each is
// recognised by its place, so a list of only some of them measures only those.
// The user's launcher and Flatpak folders lie in `dataFolder` (~/.local/share when empty).
QStringList folders(const QString& machineRoot, const QString& home, const QString& dataFolder = {});

// Reads the inventory: call it off the sampling thread's lock. Debian and snap figures are records
// read whole; a Flatpak deployment is walked once and then taken from a cache. With `counts`, a
// place is read only when it answers true for the folder its files are in (a Debian package's
// `/usr`, the snaps' and Flatpaks' folders, each Applications folder), so a figure can be of the
// one volume a screen shows.
qint64 measure(const QStringList& folders, const std::function<bool(const QString& place)>& counts = {});

// Whether `place` lies on the same volume as `shown` (platform::machine::volumeIdentityOfPath);
// false when either cannot be told.
bool onSameVolume(const QString& place, const QString& shown);

}  // namespace InstalledAppsSize
