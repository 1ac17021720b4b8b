// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inspector's small chart cards: a title with the latest reading, and the area graph of the
// recent samples, or a waiting message until there are two samples.

#include <QFrame>
#include <QList>
#include <QWidget>

class AreaGraphView : public QWidget {
    Q_OBJECT
public:
    AreaGraphView(QList<double> values, QColor stroke, QColor fill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
    QColor m_stroke, m_fill;
};

// The card: `values` oldest first; fewer than two show `message` instead of the graph.
QFrame* telemetryChartCard(const QString& title, const QString& value, const QColor& tint, const QList<double>& values,
                           const QString& message);
