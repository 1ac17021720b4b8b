// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/SavingsWidgets.h"

#include <QPainter>

#include "tools/savings/SavingsLook.h"

namespace SavingsWidgets {

// Plain text format shows characters that look like markup literally, instead of parsing the text
// as rich text.
QLabel* label(const QString& text, const QFont& font, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    result->setFont(font);
    result->setTextFormat(Qt::PlainText);
    return result;
}

void setLabelColor(QLabel* label, const QColor& color) {
    // Replaces the label's whole style sheet, so a later call overrides any earlier colour. The
    // transparent background lets the surface underneath show through.
    label->setStyleSheet("color:" + SavingsLook::css(color) + ";background:transparent;");
}

namespace {
class Hairline : public QWidget {
public:
    // The height is fixed at one pixel while the width expands, so in a vertical layout the line
    // spans the full width.
    explicit Hairline(QWidget* parent) : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), SavingsLook::divider());
    }
};
}  // namespace

QWidget* hairline(QWidget* parent) { return new Hairline(parent); }

IconTile::IconTile(const QColor& color, const QString& symbol, double side, double radius, double fillOpacity,
                   double symbolPoints, QWidget* parent)
    : QWidget(parent),
      m_color(color),
      m_symbol(symbol),
      m_radius(radius),
      m_fillOpacity(fillOpacity),
      m_symbolPoints(symbolPoints) {
    // The side is truncated to whole pixels, so for example 28.7 gives a 28 by 28 tile.
    setFixedSize(int(side), int(side));
}

void IconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SavingsLook::paintIconTile(painter, QRectF(rect()), m_radius, m_color, m_fillOpacity, m_symbol, m_symbolPoints);
}

}  // namespace SavingsWidgets
