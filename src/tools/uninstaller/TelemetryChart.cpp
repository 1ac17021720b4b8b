// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/TelemetryChart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"
#include "tools/uninstaller/AreaGraphGeometry.h"
#include "tools/uninstaller/UninstallerLook.h"

namespace L = UninstallerLook;
namespace W = ToolWidgets;

// Takes the samples and both colours by value and moves them into the members; the graph keeps its
// own copy, so later changes to the caller's list never show in it.
AreaGraphView::AreaGraphView(QList<double> values, QColor stroke, QColor fill, QWidget* parent)
    : QWidget(parent), m_values(std::move(values)), m_stroke(std::move(stroke)), m_fill(std::move(fill)) {}

void AreaGraphView::paintEvent(QPaintEvent*) {
    // Points are recomputed from the current width and height on every paint, so a resize reshapes
    // the graph without any extra bookkeeping.
    const QList<QPointF> points = areaGraphPoints(m_values, width(), height());
    // When the geometry gives no points there is nothing to draw, and the painter is never
    // created.
    if (points.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is an open polyline through the points in order, oldest sample first.
    QPainterPath line(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) line.lineTo(points[i]);
    // A 2 px pen with round caps and joins, so the corners of the polyline and its two ends come
    // out rounded.
    QPen pen(m_stroke, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.strokePath(line, pen);
    // The fill is a separate closed shape: from the bottom-left corner, through every point, to
    // the bottom-right corner and back. This covers everything under the line down to the bottom
    // edge, whatever x the first and last points have.
    QPainterPath area(QPointF(0, height()));
    for (const QPointF& p : points) area.lineTo(p);
    area.lineTo(width(), height());
    area.closeSubpath();
    // A vertical gradient from the top edge to the bottom edge: the full fill colour at the top,
    // fading to fully transparent at the bottom.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_fill);
    gradient.setColorAt(1, Color::withOpacity(m_fill, 0));
    // The fill is painted after the stroke, so it lies over the line wherever the two overlap.
    painter.fillPath(area, gradient);
}

// Builds a card with a title row (title on the left, `value` in monospaced text tinted with `tint`
// on the right) and, below it, either the graph or the waiting row. Ownership of the widgets
// passes to the returned frame through its layouts.
QFrame* telemetryChartCard(const QString& title, const QString& value, const QColor& tint, const QList<double>& values,
                           const QString& message) {
    QFrame* card = W::card(L::cardFill(), L::hairline(), 10);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(W::text(title, Typography::system(11, QFont::Bold), L::primaryText()));
    titleRow->addStretch();
    titleRow->addWidget(W::text(value, Typography::monospaced(10, QFont::Medium), tint));
    column->addLayout(titleRow);
    // A graph needs at least two samples to draw a line, so zero or one sample shows the symbol
    // and `message` instead. The row gets a minimum height of 52 so the card never collapses.
    if (values.size() < 2) {
        auto* placeholder = new QWidget;
        placeholder->setMinimumHeight(52);
        auto* row = new QHBoxLayout(placeholder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(W::symbol("waveform.path.ecg"_sym, 12, Color::withOpacity(tint, 0.8)));
        row->addWidget(W::text(message, Typography::system(10), L::mutedText()));
        row->addStretch();
        column->addWidget(placeholder);
    } else {
        // The stroke uses `tint` at full strength, and the fill uses the same colour at 0.3
        // opacity in dark appearance or 0.15 in light.
        auto* graph = new AreaGraphView(values, tint, Color::withOpacity(tint, W::isDark() ? 0.3 : 0.15));
        // A fixed 75 px height, so every card that has a graph is the same height.
        graph->setFixedHeight(75);
        column->addWidget(graph);
    }
    return card;
}
