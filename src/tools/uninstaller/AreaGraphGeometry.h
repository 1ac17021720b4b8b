// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the inspector's area graph puts each sample: the series fills the width edge to edge and
// its range (from 0 or its minimum, to at least 1) fills the height less 4 points at each edge.

#include <QList>
#include <QPointF>

// Nothing for fewer than two values.
QList<QPointF> areaGraphPoints(const QList<double>& values, double width, double height);
