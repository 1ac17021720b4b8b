// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a section gives a resting toast a band of its own at its bottom. A section with a footer
// (its totals and buttons) does, so the card never covers them. A screen that is a list down to its
// bottom edge keeps its whole height instead: giving up a band would slide its last rows away from
// under a resting pointer. The card then lies over the list's bottom-leading corner, clear of the
// rows' controls at their trailing end.

#include <QVariant>
#include <QWidget>

namespace toast_lane {

inline constexpr char kKeepsHeight[] = "keepsHeightUnderToast";

// Marks a screen that is a list down to its bottom edge, with its controls at the rows' end.
inline void keepHeightUnderToast(QWidget* screen) { screen->setProperty(kKeepsHeight, true); }

// Whether the section showing `screen` gives the toast its band.
inline bool givesBand(const QWidget* screen) { return !screen || !screen->property(kKeepsHeight).toBool(); }

}  // namespace toast_lane
