// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SymbolButton.h"

#include <QPainter>

#include "platform/Symbols.h"

// A fixed 18 × 18 square with no keyboard focus, so the button stays out of the Tab chain.
SymbolButton::SymbolButton(const QString& symbol, qreal pointSize, std::function<QColor()> color, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_pointSize(pointSize), m_color(std::move(color)) {
    setFixedSize(18, 18);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // For example, a point size of 12 gives a 15-point box, which sits 1.5 in from each edge of
    // the 18 square.
    const qreal glyph = m_pointSize * 1.25;  // the icon font's glyph box is a little larger than text
    const QRectF box((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph);
    // With no colour function, the palette's window text colour is used.
    platform::drawSymbol(painter, box, m_symbol, m_color ? m_color() : palette().color(QPalette::WindowText));
}
