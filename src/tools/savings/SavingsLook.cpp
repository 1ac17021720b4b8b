// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/SavingsLook.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Theme.h"

namespace SavingsLook {

// Nothing is cached: every colour function asks for the appearance again on each call, so calling
// it after an appearance change gives the other colour of its pair.
bool isDark() { return Theme::isDarkAppearance(); }
QColor pick(const QColor& dark, const QColor& light) { return isDark() ? dark : light; }
QColor white(double opacity) { return Color::withOpacity(Qt::white, opacity); }
QColor black(double opacity) { return Color::withOpacity(Qt::black, opacity); }

QColor screenBackground() { return pick(Color::hex(u"1E1E1E"), Color::hex(u"FFFFFF")); }
QColor panelFill() { return pick(Color::hex(u"252525"), Qt::white); }
QColor divider() { return pick(white(0.10), black(0.08)); }
QColor secondaryText() { return pick(white(0.65), black(0.55)); }
QColor headerTitle() { return pick(Qt::white, Qt::black); }
QColor titleText() { return pick(Qt::white, Color::hex(u"111827")); }
QColor innerCardFill() { return pick(QColor::fromRgbF(0.12, 0.12, 0.12), QColor::fromRgbF(0.97, 0.97, 0.97)); }
QColor barTrack(double darkOpacity, double lightOpacity) { return pick(white(darkOpacity), black(lightOpacity)); }

// Formats a colour for style sheets with alpha to three decimals, e.g. white at 0.65 gives
// "rgba(255,255,255,0.650)".
QString css(const QColor& c) {
    return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

namespace {
void paintRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& stroke) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a point keeps the 1-point stroke inside the rect instead of clipping half
    // of it at the edges.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(stroke, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(inner, radius, radius);
    painter.restore();
}
}  // namespace

void paintPanelSurface(QPainter& painter, const QRectF& rect) { paintRounded(painter, rect, 12, panelFill(), divider()); }

// `k` scales the divider's alpha, e.g. k 0.5 on the dark divider (10 %) strokes at 5 %.
void paintInnerCard(QPainter& painter, const QRectF& rect, double k) {
    const QColor line = divider();
    paintRounded(painter, rect, 9, innerCardFill(), Color::withOpacity(line, line.alphaF() * k));
}

// The tile has no outline. The symbol square is symbolPoints × 1.3 on a side, centred on the tile,
// e.g. 13 points give a 16.9 square.
void paintIconTile(QPainter& painter, const QRectF& square, double radius, const QColor& color, double fillOpacity,
                   const QString& symbol, double symbolPoints) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::withOpacity(color, fillOpacity));
    painter.drawRoundedRect(square, radius, radius);
    const double glyph = symbolPoints * 1.3;
    const QRectF glyphRect(square.center().x() - glyph / 2, square.center().y() - glyph / 2, glyph, glyph);
    platform::drawSymbol(painter, glyphRect, symbol, color);
    painter.restore();
}

void drawElided(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                Qt::Alignment alignment) {
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // The text is cut to the rect's width before drawing; the single-line flag keeps newlines in
    // it from wrapping onto a second line.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, shown);
    painter.restore();
}

}  // namespace SavingsLook
