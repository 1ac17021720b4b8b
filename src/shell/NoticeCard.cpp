// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/NoticeCard.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "platform/Symbols.h"
#include "style/Theme.h"

namespace notice_card {

void paint(QWidget& widget, const QColor& border, const QString& symbol, const QColor& symbolColor) {
    QPainter p(&widget);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Insetting by half a pixel lays the 1-pixel edge on whole pixels inside the widget, instead
    // of half-clipped at its border.
    card.addRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(card, Theme::isDarkAppearance() ? Theme::controlBackground() : QColor(Qt::white));
    p.setPen(QPen(border, 1));
    p.drawPath(card);
    // The symbol is a 20-pixel square at x 12, centred vertically. For a height of 60, its top is
    // at 30 - 10 = 20.
    platform::drawSymbol(p, QRectF(kSymbolLeft, widget.height() / 2.0 - kSymbolSide / 2.0, kSymbolSide, kSymbolSide),
                         symbol, symbolColor);
}

}  // namespace notice_card
