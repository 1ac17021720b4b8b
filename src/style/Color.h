// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours made from hexadecimal text, and the named accent colours every screen shares.

#include <QColor>
#include <QStringView>

namespace Color {

// A colour in the sRGB space from 3 (RGB), 6 (RRGGBB) or 8 (AARRGGBB) hex digits. Surrounding
// non-alphanumeric characters ("#", blanks, ";") are ignored; any other length gives a practically
// invisible colour (1, 1, 0 at opacity 1/255). Never fails.
QColor hex(QStringView text);

// The named accent colours.
const QColor& appBlue();    // 0A84FF
const QColor& appCyan();    // 38BDF8
const QColor& appIndigo();  // 6366F1
const QColor& appGreen();   // 34C759
const QColor& appOrange();  // FF9500
const QColor& appRed();     // FF453A

// Named colours kept with the palette for completeness.
const QColor& bluePrimary();
const QColor& blueHover();
const QColor& blueGlow();
const QColor& coralPrimary();
const QColor& coralHover();
const QColor& coralGlow();
const QColor& coralDeep();
const QColor& appCoral();
const QColor& appPurple();
const QColor& appMono();

// A colour with its opacity replaced (0...1).
QColor withOpacity(const QColor& color, double opacity);

}  // namespace Color
