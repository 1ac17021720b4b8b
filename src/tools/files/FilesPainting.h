// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting pieces shared by the two file screens' row delegates: cards whose corners are rounded
// only at the ends a row owns, elided text, and capsule badges.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace FilesPainting {

enum class Corners { none, top, bottom, all };

// Fills and outlines `rect` as the part of a rounded card that owns the given corners.
void cardPart(QPainter& p, const QRectF& rect, Corners corners, double radius, const QColor& fill,
              const QColor& outline);
// Draws one line of text left-aligned (or right-aligned) in `rect`, elided in the middle when long.
void line(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, Qt::TextElideMode elide = Qt::ElideMiddle);
// A capsule badge with its text starting at `left`, centred on `centreY`; returns its width.
double badge(QPainter& p, double left, double centreY, const QString& text, const QFont& font, const QColor& textColor,
             const QColor& fill);
// A hairline across `rect` at its bottom edge.
void bottomLine(QPainter& p, const QRectF& rect, const QColor& color);

}  // namespace FilesPainting
