// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the pointer rests on a widget, judged by where the pointer is now rather than by the
// enter and leave events a menu or a question can swallow: a list that holds its rows back under
// the pointer lets them go as soon as the pointer is elsewhere, whatever opened and closed meanwhile.

#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

namespace pointer_rest {

// Where the pointer is on the screen, or nothing when there is none to ask.
using PointerSource = std::function<std::optional<QPoint>()>;

// Whether `widget`, shown, covers the screen point `global` with a part its parents leave in view.
bool covers(const QWidget* widget, const QPoint& global);

// Whether the pointer rests on `widget` now.
bool restsOn(const QWidget* widget);

// Where the pointer is read from: the windowing system's pointer until a source is set, and again
// after an empty one. Screens driven without a pointer of their own (tests) hand theirs in.
void setPointerSource(PointerSource source);

}  // namespace pointer_rest
