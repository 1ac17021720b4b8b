// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppIcons.h"

namespace AppIcons {

// Each size is added as its own file with that size, so Qt can choose the nearest drawing instead
// of scaling a single image.
QIcon productIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        icon.addFile(QStringLiteral(":/harborstead/hicolor/%1x%1/apps/harborstead.png").arg(size), QSize(size, size));
    return icon;
}

// productIcon() is used only when the theme has no icon named kDesktopId.
QIcon windowIcon() { return QIcon::fromTheme(kDesktopId, productIcon()); }

QIcon trayIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/harborstead/tray/harborstead-tray-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace AppIcons
