// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a later start of the program means to the copy already running: its window comes forward,
// shown again if it was closed to the tray, with the launcher's activation token for the desktop.

#include <QByteArray>

class QWidget;

namespace SecondStart {

// The token the launcher gave this start (Wayland's XDG_ACTIVATION_TOKEN, else X11's
// DESKTOP_STARTUP_ID), for the running copy to claim focus with.
QByteArray activationTokenFromLauncher();

// Shows, restores, raises and activates `window`, using `token` where the desktop needs one.
void bringForward(QWidget& window, const QByteArray& token);

// The application's visible top-level windows (not popups or tool tips).
int openWindowCount();

}  // namespace SecondStart
