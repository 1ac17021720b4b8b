// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/AreaGraphGeometry.h"

#include <algorithm>

// A flat series still gets a nonzero span: {5, 5} gives base 5 and span 0.1, so both points sit on
// the bottom line.
QList<QPointF> areaGraphPoints(const QList<double>& values, double width, double height) {
    if (values.size() < 2) return {};
    const double top = *std::max_element(values.begin(), values.end());
    const double low = *std::min_element(values.begin(), values.end());
    const double base = low >= 0 ? low : 0;
    const double span = std::max(std::max(top, 1.0) - base, 0.1);
    QList<QPointF> points;
    const qsizetype n = values.size();
    for (qsizetype i = 0; i < n; ++i) {
        const double x = double(i) / double(n - 1) * width;
        // Screen y grows downward, so base maps to height − 4 and base + span to 4: with height
        // 100 these are 96 and 4.
        const double y = (height - 4) - (values[i] - base) / span * (height - 8);
        points << QPointF(x, y);
    }
    return points;
}
