// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shredder screen's colour pairs, chosen by the current appearance.

#include <QColor>
#include <QString>

namespace ShredLook {

bool isDark();
QColor pick(const QColor& dark, const QColor& light);
QColor grey(double level);
QColor screenBackground();  // 1E1E1E / FFFFFF
QColor surface();           // 252525 / white
QColor primaryText();       // white / black
QColor secondaryText();     // white 65 % / black 55 %
QColor divider();           // white 10 % / black 8 %
QColor red();               // the standard red
QString css(const QColor& color);

// The screen's grey control buttons ("Add Files..." in the header, "Select Files..." on the drop
// area), with their disabled colour, for the current appearance.
QString controlButtonStyle();
// The erase-mode picker: the same grey rounded box as the buttons, its list in the screen's colours.
QString pickerStyle();

}  // namespace ShredLook
