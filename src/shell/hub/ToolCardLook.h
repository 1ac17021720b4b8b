// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of one hub card and of its pin button, from the tool's accent colour, the hover and
// pin states and the appearance.

#include <QColor>
#include <QString>

struct ToolCardLook {
    QColor fill;
    QColor border;
    double borderWidth = 1.0;
    QColor shadow;         // radius 8, 3 points down
    QColor iconTile;       // behind the tool's symbol
    QString pinSymbol;
    QColor pinColor;
    QColor pinBackground;  // the pin's circle
    QString pinTooltip;
    bool operator==(const ToolCardLook&) const = default;

    static ToolCardLook forCard(const QColor& toolColor, bool hovered, bool pinned, bool isDark);
    // The look part way between rest (0) and hovered (1), for the hover animation.
    static ToolCardLook between(const ToolCardLook& rest, const ToolCardLook& hovered, double t);
};
