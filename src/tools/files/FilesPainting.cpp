// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/FilesPainting.h"

#include <QFontMetricsF>
#include <QPainterPath>

namespace FilesPainting {

void cardPart(QPainter& p, const QRectF& rect, Corners corners, double radius, const QColor& fill,
              const QColor& outline) {
    // The card is drawn taller than the row on the sides whose corners belong to other rows, and
    // clipped back to the row.
    QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // Pushing a side out by twice the radius moves its rounded corners past the clip, so only
    // straight edges show there; a middle row (none) is pushed out both ways.
    if (corners == Corners::none || corners == Corners::bottom) shape.setTop(shape.top() - 2 * radius);
    if (corners == Corners::none || corners == Corners::top) shape.setBottom(shape.bottom() + 2 * radius);
    p.save();
    // The clip is the row itself, so the extended parts are cut off; the half-unit inset keeps the
    // 1-unit outline inside it.
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    p.fillPath(path, fill);
    p.setPen(QPen(outline, 1));
    p.drawPath(path);
    p.restore();
}

void line(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
          Qt::Alignment align, Qt::TextElideMode elide) {
    p.save();
    p.setFont(font);
    p.setPen(color);
    // Text is elided to the full width of `rect` and drawn on one line, never wrapped.
    const QString shown = QFontMetricsF(font).elidedText(text, elide, rect.width());
    p.drawText(rect, int(align), shown);
    p.restore();
}

double badge(QPainter& p, double left, double centreY, const QString& text, const QFont& font, const QColor& textColor,
             const QColor& fill) {
    const QFontMetricsF metrics(font);
    // Padding is 6 on each side and 2 above and below; a corner radius of half the height makes
    // the ends round.
    const double width = metrics.horizontalAdvance(text) + 12;
    const double height = metrics.height() + 4;
    const QRectF box(left, centreY - height / 2, width, height);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, height / 2, height / 2);
    p.setFont(font);
    p.setPen(textColor);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
    // Only the width is returned, so the caller places what follows at `left` plus this value.
    return width;
}

void bottomLine(QPainter& p, const QRectF& rect, const QColor& color) {
    p.save();
    p.setPen(QPen(color, 1));
    // Drawn half a unit above the bottom so the 1-unit line falls inside `rect`.
    p.drawLine(QPointF(rect.left(), rect.bottom() - 0.5), QPointF(rect.right(), rect.bottom() - 0.5));
    p.restore();
}

}  // namespace FilesPainting
