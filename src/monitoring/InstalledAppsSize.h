#pragma once
// The size of the installed application bundles: the "/Applications" folder and the one in the
// home folder, listed once each (hidden entries skipped). An "*.app" entry counts with its whole
// contents, and so does an "*.AppImage" file, the self-contained application Linux users keep in
// the same folders. Nothing else in those folders counts; a folder that cannot be listed adds nothing.

#include <QString>
#include <QStringList>

namespace InstalledAppsSize {

// The two folders below `machineRoot`, system-wide first.
QStringList folders(const QString& machineRoot, const QString& home);

// Walks the bundles: call it off the sampling thread's lock, it reads whole folder trees.
qint64 measure(const QStringList& folders);

}  // namespace InstalledAppsSize
