// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a running application's row reads wherever it is listed (the vitals screen's process list and
// the menu-bar companion): whether it offers quit, its process count and its icon.

#include <QString>
#include <optional>

#include "monitoring/ProcessRecords.h"

class QWidget;

namespace running_apps {

// Whether the row offers quit (never for the processes the desktop session runs on, this program
// or another user's processes).
bool offersQuit(const AggregatedAppProcessInfo& app);
// "1 process" for 0 or 1 helpers, "3 processes" for three.
QString processCountText(qsizetype childCount);
// The processes the application runs beside its own, its helpers: "0 helpers", "1 helper",
// "3 helpers" (its own process, listed among its processes, is not one).
QString helperCountText(const AggregatedAppProcessInfo& app);
// The application's icon at `size`: the fallback tile in `tint` until the icon is found (on a
// worker), then the icon in its place; the tile for good when there is none.
QWidget* appIcon(const std::optional<QString>& bundleId, int size, const QString& tint);

}  // namespace running_apps
