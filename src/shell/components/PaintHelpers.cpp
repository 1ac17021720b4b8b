// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/PaintHelpers.h"

#include <cmath>

namespace paint {

QConicalGradient clockwiseAngularGradient(const QPointF& centre, const QList<QColor>& colors, double startDegrees) {
    // Qt's conical gradient runs counter-clockwise on screen, so each stop goes to the mirrored
    // position: a colour a fraction p of the way round clockwise sits at 1 - p.
    QConicalGradient gradient(centre, -startDegrees);
    const int n = int(colors.size());
    for (int i = 0; i < n; ++i) {
        const double p = n == 1 ? 0.0 : double(i) / (n - 1);
        gradient.setColorAt(1.0 - p, colors[i]);
    }
    return gradient;
}

QRectF circleRect(const QPointF& centre, double diameter) {
    return {centre.x() - diameter / 2.0, centre.y() - diameter / 2.0, diameter, diameter};
}

int clockwiseSpan(double fraction) {
    if (!std::isfinite(fraction)) return 0;
    return -int(std::lround(qBound(0.0, fraction, 1.0) * 360.0 * 16.0));
}

}  // namespace paint
