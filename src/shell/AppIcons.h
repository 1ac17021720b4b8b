// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's icons, taken only from the desktop's icon theme and the program's own
// resources (never from files in the folder it was started from): the window icon, the theme's
// icon of the application's desktop id over the product's own drawing at every size; and the tray
// icon, drawn to read on a dark panel and on a light one alike.

#include <QIcon>
#include <QString>

namespace AppIcons {

// The one name the desktop knows the application by: its desktop entry, its AppStream id, its
// icon in the theme and the name it gives itself (the Wayland application id).
inline const QString kDesktopId = QStringLiteral("org.harborstead.Harborstead");

// The product's icon at every size it is drawn at (16 to 512 pixels).
QIcon productIcon();

// The window's icon: the theme's icon named kDesktopId where the theme has one, else productIcon().
QIcon windowIcon();

// The tray icon at the tray's sizes: white with a near-black rim, whatever the panel's colour.
QIcon trayIcon();

}  // namespace AppIcons
