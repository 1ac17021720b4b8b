// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The card a toast and a standing notice are drawn on: a rounded panel in the window's colours with
// a symbol painted in its left margin, vertically centred.

#include <QColor>
#include <QString>

class QWidget;

namespace notice_card {

constexpr int kSymbolLeft = 12;
constexpr int kSymbolSide = 20;

// Paints the card over the whole of `widget`, edged in `border`, with `symbol` in `symbolColor`.
void paint(QWidget& widget, const QColor& border, const QString& symbol, const QColor& symbolColor);

}  // namespace notice_card
