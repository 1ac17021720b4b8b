// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/HeroEmblem.h"

#include <QPainter>
#include <QRadialGradient>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "toolkit/ToolWidgets.h"

// The symbol is drawn in white, then the gradient is filled with SourceIn composition. The
// gradient shows only where the symbol has pixels, with their alpha, and the rest of the pixmap
// stays transparent.
QPixmap gradientSymbol(const QString& name, int size, qreal devicePixelRatio) {
    QPixmap pixmap = platform::symbolPixmap(name, size, Qt::white, devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    const QRectF rect(0, 0, size, size);
    painter.fillRect(rect, Theme::blueGradient().forRect(rect));
    return pixmap;
}

// With glow room the widget is a fixed 150 by 150, which holds the 75-radius glow ellipse drawn at
// the centre; without it the widget is exactly the disc's size.
HeroEmblem::HeroEmblem(int disc, qreal symbolPoints, bool withGlowRoom, QWidget* parent)
    : QWidget(parent), m_disc(disc), m_symbolPoints(symbolPoints) {
    setFixedSize(withGlowRoom ? 150 : disc, withGlowRoom ? 150 : disc);
}

// setSymbol and setGlowing repaint only when the value changes; setTintedDisc repaints on every
// call.
void HeroEmblem::setSymbol(const QString& name) {
    if (name == m_symbol) return;
    m_symbol = name;
    update();
}

void HeroEmblem::setGlowing(bool glowing) {
    if (glowing == m_glowing) return;
    m_glowing = glowing;
    update();
}

void HeroEmblem::setTintedDisc(bool tinted) {
    m_tinted = tinted;
    update();
}

void HeroEmblem::paintEvent(QPaintEvent*) {
    using ToolWidgets::pick;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Radial gradient of radius 80 with a focal radius of 20, going from blue through sky to
    // transparent, painted as a 75-radius circle; the dark theme gets higher alphas for both
    // colours.
    if (m_glowing) {
        QRadialGradient glow(centre, 80);
        glow.setFocalRadius(20);
        QColor blue = Color::hex(u"0A84FF");
        blue.setAlphaF(ToolWidgets::isDark() ? 0.25 : 0.15);
        QColor sky = Color::hex(u"38BDF8");
        sky.setAlphaF(ToolWidgets::isDark() ? 0.10 : 0.05);
        glow.setColorAt(0.0, blue);
        glow.setColorAt(0.5, sky);
        glow.setColorAt(1.0, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, 75, 75);
    }
    // The disc is centred in the widget whatever the widget's size: a 100 disc in a 150 square
    // starts at 25,25.
    const QRectF disc(centre.x() - m_disc / 2.0, centre.y() - m_disc / 2.0, m_disc, m_disc);
    if (m_tinted) {
        QColor fill = Color::hex(u"0A84FF");
        fill.setAlphaF(ToolWidgets::isDark() ? 0.2 : 0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
    } else {
        QLinearGradient rim(disc.topLeft(), disc.bottomRight());
        QColor blue = Color::hex(u"0A84FF");
        blue.setAlphaF(ToolWidgets::isDark() ? 0.35 : 0.2);
        QColor sky = Color::hex(u"38BDF8");
        sky.setAlphaF(0.12);
        rim.setColorAt(0, blue);
        rim.setColorAt(1, sky);
        // The rim is a 1.5-pixel pen with a diagonal blue-to-sky gradient, running from the disc's
        // top-left to its bottom-right.
        p.setPen(QPen(QBrush(rim), 1.5));
        p.setBrush(pick(ToolWidgets::white(0.08), ToolWidgets::white(0.9)));
    }
    p.drawEllipse(disc);
    // With no symbol name, only the glow and the disc are painted.
    if (m_symbol.isEmpty()) return;
    // The pixmap side is 1.3 times the symbol's points, rounded to the nearest pixel: 40 points
    // gives int(52.5) = 52. It is drawn centred on the disc.
    const int size = int(m_symbolPoints * 1.3 + 0.5);
    // The gradient pixmap is rebuilt on every paint, at the widget's current device pixel ratio.
    const QPixmap symbol = gradientSymbol(m_symbol, size, devicePixelRatioF());
    p.drawPixmap(QPointF(centre.x() - size / 2.0, centre.y() - size / 2.0), symbol);
}
