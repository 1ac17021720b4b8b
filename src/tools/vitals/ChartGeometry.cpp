// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/ChartGeometry.h"

#include <algorithm>
#include <cmath>

namespace chart_geometry {

// The first point sits at x 0 and the last at `width`: five values over width 100 give x 0, 25,
// 50, 75, 100, and a single value sits at x 0 because max(n - 1, 1) keeps the divisor at 1 or
// more. With height 100 and top 50, a value of 25 lands at y 100 - 6 - 88 × 25 / 50 = 50.
QList<QPointF> normalizedPoints(const QList<double>& values, double width, double height, double maxV) {
    QList<QPointF> points;
    if (values.isEmpty()) return points;
    const double top = (std::isnan(maxV) || maxV < 1) ? 1.0 : maxV;
    const qsizetype n = values.size();
    const double step = width / double(std::max<qsizetype>(n - 1, 1));
    for (qsizetype i = 0; i < n; ++i) {
        double v = values[i] < top ? values[i] : top;  // a NaN fails the test and lands on top
        v = v >= 0 ? v : 0;
        points.append(QPointF(step * double(i), height - 6 - (height - 12) * v / top));
    }
    return points;
}

// Empty values give no bars, and their scale of 100 is never used. Four values over width 100 give
// bars (100 - 3 × 2) / 4 = 23.5 wide; a bar is never narrower than 1 or lower than 2.
QList<Bar> sparklineBars(const QList<double>& values, double width, double height, double fullScale) {
    QList<Bar> bars;
    const qsizetype m = std::max<qsizetype>(values.size(), 1);
    const double barWidth = std::max((width - double(m - 1) * 2.0) / double(m), 1.0);
    double scale = values.isEmpty() ? 100.0 : *std::max_element(values.begin(), values.end());
    scale = std::max({scale, fullScale, 1.0});
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double h = std::max(values[i] / scale * height, 2.0);
        Bar bar;
        bar.rect = QRectF(double(i) * (barWidth + 2.0), height - h, barWidth, h);
        bar.opacity = i == values.size() - 1 ? 0.95 : 0.45;
        bars.append(bar);
    }
    return bars;
}

// Slices of 0.6 and 0.5 give arcs 0–0.6 and 0.6–1.0, and a third slice would get 1.0–1.0.
QList<Arc> donutArcs(const QList<DonutSliceItem>& slices) {
    QList<Arc> arcs;
    double start = 0;
    for (const DonutSliceItem& slice : slices) {
        const double end = std::min(start + slice.percentage, 1.0);
        arcs.append({std::min(start, 1.0), std::max(end, std::min(start, 1.0))});
        start += slice.percentage;
    }
    return arcs;
}

double progressFillWidth(double progress, double width) {
    const double fill = progress < 1 ? progress * width : width;
    return std::max(fill, 4.0);
}

}  // namespace chart_geometry
