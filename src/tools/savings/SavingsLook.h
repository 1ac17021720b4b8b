// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The savings screen's colour pairs (dark / light, chosen by the current appearance) and the
// painted surfaces its panels share: the panel surface, the inner card surface and the icon tile.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace SavingsLook {

bool isDark();
QColor pick(const QColor& dark, const QColor& light);
QColor white(double opacity);
QColor black(double opacity);

QColor screenBackground();  // 1E1E1E / FFFFFF
QColor panelFill();         // 252525 / white
QColor divider();           // white 10 % / black 8 %
QColor secondaryText();     // white 65 % / black 55 %
QColor headerTitle();       // white / black
QColor titleText();         // white / 111827
QColor innerCardFill();     // grey 0.12 / grey 0.97
QColor barTrack(double darkOpacity, double lightOpacity);
QString css(const QColor& color);

// A rounded rectangle (radius 12) filled with the panel fill and stroked 1 pt in the divider colour.
void paintPanelSurface(QPainter& painter, const QRectF& rect);
// The background of a card inside a panel: radius 9, grey fill, stroked in the divider colour at `k`.
void paintInnerCard(QPainter& painter, const QRectF& rect, double k);
// A square tile of `color` at `fillOpacity` with the symbol centred on it in the full colour.
void paintIconTile(QPainter& painter, const QRectF& square, double radius, const QColor& color, double fillOpacity,
                   const QString& symbol, double symbolPoints);
// Draws `text` in one line inside `rect`, cut at its end with an ellipsis when too long.
void drawElided(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

}  // namespace SavingsLook
