// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The painted charts of the vitals screen: the smooth area chart of the hero cards, the bar strip
// of the overview cards and the donut ring (the thin proportion bar, which the menu-bar companion
// draws too, is in the tool widget kit). Geometry comes from ChartGeometry; these widgets only
// paint it. Each keeps its picture until its data or size changes, so a
// figure changing beside it on its card does not rasterise it again.

#include <QColor>
#include <QList>
#include <QPainter>
#include <QWidget>

#include "monitoring/processes/DonutSlices.h"
#include "toolkit/PaintedWidgets.h"

// A smoothed line over a gradient-filled area, on four faint grid lines.
class SmoothAreaChart : public QWidget {
public:
    SmoothAreaChart(QList<double> values, QColor tint, double maxValue, bool isDark, QWidget* parent = nullptr);
    // New values repaint the chart only when they differ.
    void setValues(const QList<double>& values, double maxValue);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& p) const;
    QList<double> m_values;
    QColor m_tint;
    double m_max;
    bool m_dark;
    ToolWidgets::KeptPicture m_picture;
};

// Bottom-aligned bars of a short history, the newest one brighter.
class SparklineBarStrip : public QWidget {
public:
    SparklineBarStrip(QList<double> values, QColor tint, QWidget* parent = nullptr);
    void setValues(const QList<double>& values);
    // The value a full-height bar stands for (0: the history's own peak).
    void setFullScale(double fullScale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
    QColor m_tint;
    double m_fullScale = 0;
    ToolWidgets::KeptPicture m_picture;
};

// A ring of slices clockwise from twelve o'clock over a faint track.
class DonutRing : public QWidget {
public:
    DonutRing(QList<DonutSliceItem> slices, QColor track, QWidget* parent = nullptr);
    void setSlices(const QList<DonutSliceItem>& slices);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& p) const;
    QList<DonutSliceItem> m_slices;
    QColor m_track;
    ToolWidgets::KeptPicture m_picture;
};
