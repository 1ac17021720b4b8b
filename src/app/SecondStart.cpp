// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SecondStart.h"

#include <QApplication>
#include <QWidget>

namespace SecondStart {

QByteArray activationTokenFromLauncher() {
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty()) token = qgetenv("DESKTOP_STARTUP_ID");
    return token;
}

void bringForward(QWidget& window, const QByteArray& token) {
    // Qt's Wayland client asks the compositor for focus with the token found here; without one
    // the compositor may only mark the window as wanting attention.
    if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token);
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
    if (!token.isEmpty()) qunsetenv("XDG_ACTIVATION_TOKEN");
}

int openWindowCount() {
    int count = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::Window) ++count;
    return count;
}

}  // namespace SecondStart
