// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small widgets the savings panels share: a text label in a given font, a hairline in the
// divider colour, and an icon tile. Colours are read when painting, so they follow the appearance.

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace SavingsWidgets {

QLabel* label(const QString& text, const QFont& font, QWidget* parent);
void setLabelColor(QLabel* label, const QColor& color);
// A one-point line across the width in the screen's divider colour.
QWidget* hairline(QWidget* parent);

class IconTile : public QWidget {
public:
    IconTile(const QColor& color, const QString& symbol, double side, double radius, double fillOpacity,
             double symbolPoints, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QString m_symbol;
    double m_radius;
    double m_fillOpacity;
    double m_symbolPoints;
};

}  // namespace SavingsWidgets
