// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings sheet's colours, each chosen by the appearance (dark or light).

#include <QColor>

namespace SettingsPalette {

QColor cardFill(bool dark);
QColor cardBorder(bool dark);          // also the About tab's divider
QColor primaryText(bool dark);
QColor secondaryText(bool dark);
QColor logoFallbackTile(bool dark);
QColor logoFallbackSymbol(bool dark);

QColor railBackground(bool dark);
QColor contentBackground(bool dark);
QColor divider(bool dark);
QColor railTitle(bool dark);
QColor tabForeground(bool selected, bool dark);
QColor tabHighlight(bool selected, bool dark);
QColor doneFill();
// The desktop's neutral grey of unselected marks (radio circles, loose pins).
QColor platformGrey();

}  // namespace SettingsPalette
