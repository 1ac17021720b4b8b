#pragma once
// The application's icon files, looked for at launch: the Dock (window) icon and the 18-point
// menu-bar (tray) icon, each from its own ordered list of candidate files; when none is there, the
// product's own icon that the program carries (every theme size, and its symbolic drawing for
// the tray).

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace AppIcons {

// `bundleDir` is the application's own folder (the executable's), `workingDir` the current one.
QStringList applicationIconCandidates(const QString& bundleDir, const QString& workingDir);
QStringList menuBarIconCandidates(const QString& bundleDir, const QString& workingDir);

// The first candidate that exists and loads as an image.
std::optional<QImage> firstLoadable(const QStringList& candidates);

// The menu-bar picture: the image drawn into 18 x 18 points, keeping its colours.
QImage menuBarImage(const QImage& source);

// The product's icon at every size it is drawn at (16 to 512 pixels).
QIcon productIcon();

// The symbolic drawing at the tray's sizes, in `tint` (light on a dark tray, dark on a light one).
QIcon trayIcon(const QColor& tint);

}  // namespace AppIcons
