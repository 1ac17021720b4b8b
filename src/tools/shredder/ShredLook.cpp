// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredLook.h"

#include "style/Color.h"
#include "style/Theme.h"

namespace ShredLook {

bool isDark() { return Theme::isDarkAppearance(); }
// Reads the appearance on every call, so each colour below reflects the appearance when it is
// asked for, not when the screen was built.
QColor pick(const QColor& dark, const QColor& light) { return isDark() ? dark : light; }
// One level for all three channels, fully opaque: 0 is black and 1 is white.
QColor grey(double level) { return QColor::fromRgbF(float(level), float(level), float(level)); }
QColor screenBackground() { return pick(Color::hex(u"1E1E1E"), Color::hex(u"FFFFFF")); }
QColor surface() { return pick(Color::hex(u"252525"), Qt::white); }
QColor primaryText() { return pick(Qt::white, Qt::black); }
QColor secondaryText() { return pick(Color::withOpacity(Qt::white, 0.65), Color::withOpacity(Qt::black, 0.55)); }
QColor divider() { return pick(Color::withOpacity(Qt::white, 0.10), Color::withOpacity(Qt::black, 0.08)); }
QColor red() { return Color::appRed(); }

QString css(const QColor& c) {
    // Writes a colour as a style sheet rgba with its alpha to three decimals, so opaque white
    // gives rgba(255,255,255,1.000).
    return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

// %1 is the text colour, %2 the grey fill and %3 the disabled text colour, each in the current
// appearance.
QString controlButtonStyle() {
    return QString("QPushButton{color:%1;background:%2;border:none;border-radius:6px;padding:5px 10px;}"
                   "QPushButton:disabled{color:%3;}")
        .arg(css(primaryText()), css(pick(grey(0.16), grey(0.94))), css(secondaryText()));
}

// Several slots repeat, such as %1 for the text in the box and in its list and %3 for both
// borders; one arg call fills every place its number appears.
QString pickerStyle() {
    return QString("QComboBox{color:%1;background:%2;border:1px solid %3;border-radius:6px;padding:4px 10px;}"
                   "QComboBox:disabled{color:%4;}"
                   "QComboBox::drop-down{border:none;width:22px;}"
                   "QComboBox QAbstractItemView{color:%1;background:%5;border:1px solid %3;"
                   "selection-background-color:%6;selection-color:%1;outline:none;}")
        .arg(css(primaryText()), css(pick(grey(0.16), grey(0.94))), css(divider()), css(secondaryText()),
             css(surface()), css(Color::withOpacity(red(), 0.25)));
}

}  // namespace ShredLook
