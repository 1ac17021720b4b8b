// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a popup hung from a tray icon goes: beside the icon on the side away from the panel's
// edge, and always whole inside the screen's available area (the screen less its panels).

#include <QPoint>
#include <QRect>
#include <QSize>

namespace popup_placement {

// The top-left corner of a popup of `size` for a tray icon at `icon` (empty when the tray host
// does not say where it is: the pointer at `pointer` stands for it) on a screen whose available
// area is `available`. Below the icon when it fits there, else above it; right or left of it
// for an icon on a side panel; then moved inside the area.
QPoint besideTrayIcon(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& available);

}  // namespace popup_placement
