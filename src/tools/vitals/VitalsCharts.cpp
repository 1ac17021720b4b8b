// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsCharts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <algorithm>

#include "style/Color.h"
#include "tools/vitals/ChartGeometry.h"

SmoothAreaChart::SmoothAreaChart(QList<double> values, QColor tint, double maxValue, bool isDark, QWidget* parent)
    : QWidget(parent), m_values(std::move(values)), m_tint(std::move(tint)), m_max(maxValue), m_dark(isDark) {}

void SmoothAreaChart::paintEvent(QPaintEvent* event) {
    // Painting goes through the kept picture: draw runs when the picture has to be made again, and
    // the setters below invalidate it whenever the data changes.
    m_picture.paint(this, event->rect(), [this](QPainter& p) { draw(p); });
}

void SmoothAreaChart::draw(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    const QColor grid = m_dark ? QColor::fromRgbF(1, 1, 1, 0.06f) : QColor::fromRgbF(0, 0, 0, 0.05f);
    p.setPen(QPen(grid, 1));
    for (int i = 0; i < 4; ++i) {
        // The four grid lines sit on half pixels so that 1-pixel lines stay sharp; for h = 100
        // they fall at y = 0.5, 33.5, 66.5 and 99.5, the last held inside the bottom edge.
        const double y = i == 3 ? h - 0.5 : 0.5 + (h - 1) * i / 3.0;
        p.drawLine(QPointF(0, y), QPointF(w, y));
    }
    const QList<QPointF> pts = chart_geometry::normalizedPoints(m_values, w, h, m_max);
    // With fewer than two points only the grid is drawn, with no line and no area.
    if (pts.size() < 2) return;
    QPainterPath line(pts[0]);
    for (qsizetype i = 1; i < pts.size(); ++i) {
        const double midX = (pts[i - 1].x() + pts[i].x()) / 2;
        // The control point lies halfway across at the previous point's height, so each segment
        // leaves its point flat and then bends to the next: from (0, 50) to (10, 20) the control
        // is (5, 50).
        line.quadTo(QPointF(midX, pts[i - 1].y()), pts[i]);
    }
    // The area starts at the bottom under the first point, rises to it, follows the curve and
    // drops to the bottom under the last point, so the fill lies only beneath the line.
    QPainterPath area(QPointF(pts[0].x(), h));
    area.lineTo(pts[0]);
    area.connectPath(line);
    area.lineTo(QPointF(pts.last().x(), h));
    area.closeSubpath();
    // The gradient runs top to bottom, from the tint at 0.35 (dark) or 0.22 (light) opacity down
    // to almost clear.
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, Color::withOpacity(m_tint, m_dark ? 0.35 : 0.22));
    fill.setColorAt(1, Color::withOpacity(m_tint, 0.01));
    p.fillPath(area, fill);
    p.setPen(QPen(m_tint, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
}

SparklineBarStrip::SparklineBarStrip(QList<double> values, QColor tint, QWidget* parent)
    : QWidget(parent), m_values(std::move(values)), m_tint(std::move(tint)) {}

void SparklineBarStrip::paintEvent(QPaintEvent* event) {
    m_picture.paint(this, event->rect(), [this](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Each bar's rectangle and opacity come from chart_geometry, scaled to the widget's size
        // and to m_fullScale.
        for (const auto& bar : chart_geometry::sparklineBars(m_values, width(), height(), m_fullScale)) {
            p.setBrush(Color::withOpacity(m_tint, bar.opacity));
            p.drawRoundedRect(bar.rect, 1, 1);
        }
    });
}

DonutRing::DonutRing(QList<DonutSliceItem> slices, QColor track, QWidget* parent)
    : QWidget(parent), m_slices(std::move(slices)), m_track(std::move(track)) {}

void DonutRing::paintEvent(QPaintEvent* event) {
    m_picture.paint(this, event->rect(), [this](QPainter& p) { draw(p); });
}

void DonutRing::draw(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double kLine = 8.5;
    // The ring fits a centred square inset by half the pen width, so the stroke stays inside the
    // widget: for 100 x 80 the side is 80 and the ring rect is (14.25, 4.25, 71.5, 71.5).
    const double side = std::min(width(), height());
    const QRectF ring = QRectF((width() - side) / 2, (height() - side) / 2, side, side)
                            .adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2);
    p.setPen(QPen(m_track, kLine));
    p.drawEllipse(ring);
    const auto arcs = chart_geometry::donutArcs(m_slices);
    for (qsizetype i = 0; i < arcs.size(); ++i) {
        // Arc start and end are fractions of a full turn, and arc i takes the colour of slice i;
        // an empty or negative length is skipped.
        const double length = arcs[i].end - arcs[i].start;
        if (length <= 0) continue;
        p.setPen(QPen(Color::hex(m_slices[i].colorHex), kLine, Qt::SolidLine, Qt::FlatCap));
        // Qt counts angles anticlockwise from three o'clock; the ring runs clockwise from twelve.
        p.drawArc(ring, int((90 - arcs[i].start * 360) * 16), -int(length * 360 * 16));
    }
}

void SmoothAreaChart::setValues(const QList<double>& values, double maxValue) {
    // Equal data returns early, so the kept picture is not thrown away and nothing repaints.
    if (values == m_values && maxValue == m_max) return;
    m_values = values;
    m_max = maxValue;
    m_picture.invalidate();
    update();
}

void SparklineBarStrip::setValues(const QList<double>& values) {
    if (values == m_values) return;
    m_values = values;
    m_picture.invalidate();
    update();
}

void SparklineBarStrip::setFullScale(double fullScale) {
    if (fullScale == m_fullScale) return;
    m_fullScale = fullScale;
    m_picture.invalidate();
    update();
}

void DonutRing::setSlices(const QList<DonutSliceItem>& slices) {
    // Slices are equal by id; the ring redraws when a share or a colour moved.
    const bool same = slices.size() == m_slices.size() &&
                      std::equal(slices.begin(), slices.end(), m_slices.begin(), [](const auto& a, const auto& b) {
                          return a.id == b.id && a.percentage == b.percentage && a.colorHex == b.colorHex;
                      });
    // The picture is dropped only when the comparison above found a difference.
    if (same) return;
    m_slices = slices;
    m_picture.invalidate();
    update();
}
