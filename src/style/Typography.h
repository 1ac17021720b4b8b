// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface's fonts at the sizes the screens give in points (device-independent pixels):
// the system font (Inter), its "rounded" figures (Inter as well) and the monospaced font.

#include <QFont>

namespace Typography {

// The system font at `points` with a weight; fractional sizes are kept.
QFont system(qreal points, QFont::Weight weight = QFont::Normal);
// The rounded design used for large figures; Inter stands in for it.
QFont rounded(qreal points, QFont::Weight weight = QFont::Normal);
QFont monospaced(qreal points, QFont::Weight weight = QFont::Normal);

// The font of every widget that sets none (the menu bar, standard dialogs): the system font at
// the body size.
QFont application();

// The same font with extra space between letters, in points.
QFont tracked(QFont font, qreal points);

}  // namespace Typography
