// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/hub/ToolCardLook.h"

#include "platform/Symbols.h"
#include "style/Color.h"

namespace {

// Builds an opaque grey with every channel at `level`.
QColor grey(double level) { return QColor::fromRgbF(float(level), float(level), float(level)); }

// Interpolates each channel, alpha included, in a straight line: t = 0 gives a and t = 1 gives b.
// At t = 0.5, grey 0.97 and grey 0.94 give 0.955.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

}  // namespace

ToolCardLook ToolCardLook::forCard(const QColor& toolColor, bool hovered, bool pinned, bool isDark) {
    const QColor accent = Color::hex(u"0A84FF");
    ToolCardLook look;
    // Hovering lightens the fill in dark mode (0.11 to 0.16) and darkens it in light mode (0.97 to
    // 0.94).
    look.fill = hovered ? (isDark ? grey(0.16) : grey(0.94)) : (isDark ? grey(0.11) : grey(0.97));
    if (hovered) {
        // When hovered, the border takes the tool's own colour at 40% and is thicker.
        look.border = Color::withOpacity(toolColor, 0.4);
        look.borderWidth = 1.5;
        look.shadow = Color::withOpacity(Qt::black, isDark ? 0.3 : 0.08);
    } else {
        look.border = isDark ? Color::withOpacity(Qt::white, 0.1) : Color::withOpacity(Qt::black, 0.08);
        look.borderWidth = 1.0;
        // The rest shadow is black at zero alpha. ToolGridCard turns the effect off when alpha is
        // zero, and blending towards the hover shadow fades the alpha in.
        look.shadow = Color::withOpacity(Qt::black, 0.0);
    }
    // The icon tile is a tint of the tool's colour, stronger in dark mode.
    look.iconTile = Color::withOpacity(toolColor, isDark ? 0.2 : 0.12);
    look.pinSymbol = pinned ? "pin.fill"_sym : "pin"_sym;
    // Unpinned, the secondary text colour taken again at 40%.
    look.pinColor = pinned ? accent : (isDark ? Color::withOpacity(Qt::white, 0.65 * 0.4)
                                              : Color::withOpacity(Qt::black, 0.55 * 0.4));
    look.pinBackground = pinned ? Color::withOpacity(accent, 0.15) : Color::withOpacity(accent, 0.0);
    // The tooltip names the action a click performs, so it flips with the pin state.
    look.pinTooltip = pinned ? QStringLiteral("Unpin from Sidebar") : QStringLiteral("Pin to Sidebar");
    return look;
}

ToolCardLook ToolCardLook::between(const ToolCardLook& rest, const ToolCardLook& hovered, double t) {
    // Fields that cannot be blended (pin symbol, tooltip, tile and pin colours) switch whole at
    // the halfway point. Only fill, border, border width and shadow are interpolated; at t = 0.5
    // the width is 1.25.
    ToolCardLook look = t >= 0.5 ? hovered : rest;
    look.fill = mix(rest.fill, hovered.fill, t);
    look.border = mix(rest.border, hovered.border, t);
    // Border width is interpolated linearly between the rest and hover widths.
    look.borderWidth = rest.borderWidth + (hovered.borderWidth - rest.borderWidth) * t;
    look.shadow = mix(rest.shadow, hovered.shadow, t);
    return look;
}
