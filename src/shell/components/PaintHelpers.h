// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small painting helpers the decorative components share: clockwise angular gradients, circles
// about a centre, and the gradient of a trimmed progress arc.

#include <QColor>
#include <QConicalGradient>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace paint {

// An angular gradient about `centre` that runs clockwise (on screen) from `startDegrees`
// (0 = pointing right) once round, through evenly spaced colours.
QConicalGradient clockwiseAngularGradient(const QPointF& centre, const QList<QColor>& colors,
                                          double startDegrees = 0.0);

// The square of a circle of `diameter` centred on `centre`.
QRectF circleRect(const QPointF& centre, double diameter);

// A QPainter arc span (sixteenths of a degree, negative = clockwise) for a fraction of a turn.
int clockwiseSpan(double fraction);

}  // namespace paint
