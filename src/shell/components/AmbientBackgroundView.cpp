// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/AmbientBackgroundView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "style/Color.h"
#include "style/Theme.h"

AmbientGlow AmbientGlow::forSize(const QSizeF& size, bool isDark) {
    const double w = size.width();
    const double h = size.height();
    const double m = qMin(w, h);
    AmbientGlow glow;
    glow.circle = QRectF(-0.1 * w, -0.1 * h, 0.8 * m, 0.8 * m);
    glow.gradientRadius = 0.5 * m;
    glow.color = isDark ? Color::withOpacity(Qt::white, 0.03) : Color::withOpacity(Qt::black, 0.015);
    return glow;
}

AmbientBackgroundView::AmbientBackgroundView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void AmbientBackgroundView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::windowBackground());

    // The glow's colour is at most 3% strong and the circle cuts the gradient where it has faded
    // to a fifth of that, so the soft blur of the edge is below one colour step and is left out.
    const AmbientGlow glow = AmbientGlow::forSize(QSizeF(size()), Theme::isDarkAppearance());
    if (glow.circle.isEmpty()) return;
    QRadialGradient gradient(glow.circle.center(), glow.gradientRadius);
    gradient.setColorAt(0.0, glow.color);
    QColor clear = glow.color;
    clear.setAlphaF(0.0f);
    gradient.setColorAt(1.0, clear);
    QPainterPath circle;
    circle.addEllipse(glow.circle);
    painter.fillPath(circle, gradient);
}

void AmbientBackgroundView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
}
