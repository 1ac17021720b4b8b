// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsPalette.h"

#include "style/Color.h"

namespace SettingsPalette {

namespace {
// Helpers shared by the palette. `white` and `black` apply an opacity, while `grey` gives an
// opaque colour with all three channels at `level` on a 0 to 1 scale.
QColor white(double opacity) { return Color::withOpacity(Qt::white, opacity); }
QColor black(double opacity) { return Color::withOpacity(Qt::black, opacity); }
QColor grey(double level) { return QColor::fromRgbF(float(level), float(level), float(level)); }
}  // namespace

// In dark appearance the card fill is an opaque grey at 0.12.
QColor cardFill(bool dark) { return dark ? grey(0.12) : Color::hex(u"F9FAFB"); }
QColor cardBorder(bool dark) { return dark ? white(0.10) : black(0.08); }
QColor primaryText(bool dark) { return dark ? QColor(Qt::white) : Color::hex(u"1F2421"); }
QColor secondaryText(bool dark) { return dark ? white(0.65) : black(0.55); }
QColor logoFallbackTile(bool dark) { return dark ? QColor(Qt::white) : QColor(Qt::black); }
QColor logoFallbackSymbol(bool dark) { return dark ? QColor(Qt::black) : QColor(Qt::white); }

QColor railBackground(bool dark) { return dark ? Color::hex(u"141414") : Color::hex(u"F8F8F8"); }
QColor contentBackground(bool dark) { return dark ? Color::hex(u"1E1E1E") : Color::hex(u"FFFFFF"); }
QColor divider(bool dark) { return dark ? white(0.10) : black(0.08); }
QColor railTitle(bool dark) { return dark ? QColor(Qt::white) : Color::hex(u"1F2421"); }
// A selected tab gets full-strength text. An unselected one uses the same opacities as
// secondaryText (0.65 on dark, 0.55 on light).
QColor tabForeground(bool selected, bool dark) {
    if (selected) return dark ? QColor(Qt::white) : QColor(Qt::black);
    return dark ? white(0.65) : black(0.55);
}
QColor tabHighlight(bool selected, bool dark) {
    // Unselected rows get no highlight, so the rail's own background shows through.
    if (!selected) return QColor(Qt::transparent);
    return dark ? white(0.12) : black(0.06);
}
QColor doneFill() { return Color::hex(u"0A84FF"); }
QColor platformGrey() { return QColor(0x8E, 0x8E, 0x93); }

}  // namespace SettingsPalette
