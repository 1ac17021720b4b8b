// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The geometry of the vitals charts, as plain functions: the area chart's points, the overview
// cards' bar strips, the donut arcs and the widths of proportion bars.

#include <QList>
#include <QPointF>
#include <QRectF>

#include "monitoring/processes/DonutSlices.h"

namespace chart_geometry {

// One point per value: spread evenly from the left edge to the right, each value clamped to
// 0...maxV (a value that is not a number is drawn at the top) with 0 lying 6 points above the
// bottom edge and maxV 6 points below the top. maxV below 1 (or not a number) counts as 1.
QList<QPointF> normalizedPoints(const QList<double>& values, double width, double height, double maxV);

struct Bar {
    QRectF rect;
    double opacity = 0.45;  // 0.95 for the newest bar
};
// Bottom-aligned bars 2 points apart, scaled to the series' own largest value (at least 1), or
// to `fullScale` when that is larger (a share in percent passes 100, so 9 % is a low bar).
QList<Bar> sparklineBars(const QList<double>& values, double width, double height, double fullScale = 0);

struct Arc {
    double start = 0;  // fractions of the full circle, clockwise from twelve o'clock
    double end = 0;
};
// One arc per slice, end to end; nothing past the full circle.
QList<Arc> donutArcs(const QList<DonutSliceItem>& slices);

// The fill of a proportion bar of width `width`: full from 1 up, never below a 4-point stub.
double progressFillWidth(double progress, double width);

}  // namespace chart_geometry
