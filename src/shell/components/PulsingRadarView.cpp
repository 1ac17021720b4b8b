// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/PulsingRadarView.h"

#include <QPainter>
#include <QRadialGradient>

#include "shell/components/PaintHelpers.h"
#include "style/Color.h"
#include "style/Motion.h"

namespace {

QColor violet(double opacity) { return Color::withOpacity(Color::hex(u"7C3AED"), opacity); }
QColor aqua(double opacity) { return Color::withOpacity(Color::hex(u"00F2FE"), opacity); }
QColor pink(double opacity) { return Color::withOpacity(Color::hex(u"EC4899"), opacity); }

}  // namespace

// The widget has no fixed size. The 220 sizeHint is only a suggestion, and paintEvent sizes the
// disc and outer ring from the actual area.
PulsingRadarView::PulsingRadarView(bool isScanning, QWidget* parent) : QWidget(parent), m_isScanning(isScanning) {
    setAttribute(Qt::WA_TranslucentBackground);

    Motion::spinForever(m_rotationAnimation, 3.5);
    connect(&m_rotationAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_rotation = v.toDouble();
        update();
    });

    Motion::configure(m_pulseAnimation, 0.0, 1.0, Motion::easeInOut(1.8));
    connect(&m_pulseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        // t = 0 gives scale 1.0 and opacity 0.8. t = 0.5 gives 1.125 and 0.5. t = 1 gives 1.25 and
        // 0.2.
        m_pulseScale = 1.0 + 0.25 * t;
        m_pulseOpacity = 0.8 - 0.6 * t;
        update();
    });
    // This is the same back-and-forth as the orb's glow: the direction is reversed at each finish,
    // and the pulse restarts only while visible.
    connect(&m_pulseAnimation, &QAbstractAnimation::finished, this, [this] {
        Motion::reverseDirection(m_pulseAnimation);
        if (isVisible()) m_pulseAnimation.start();
    });
}

// No animation is started or stopped here. Turning scanning off while shown leaves both animations
// repainting, but paintEvent then draws the disc at scale 1.0 and returns before the rings.
void PulsingRadarView::setScanning(bool scanning) {
    if (scanning == m_isScanning) return;
    m_isScanning = scanning;
    update();
}

bool PulsingRadarView::isAnimating() const {
    return m_rotationAnimation.state() == QAbstractAnimation::Running ||
           m_pulseAnimation.state() == QAbstractAnimation::Running;
}

void PulsingRadarView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // An already running radar is left alone, so a repeated show does not restart it. Resetting
    // the direction to Forward makes every start grow from t = 0.
    if (!m_isScanning || isAnimating()) return;
    m_pulseAnimation.setDirection(QAbstractAnimation::Forward);
    m_rotationAnimation.start();
    m_pulseAnimation.start();
}

void PulsingRadarView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Stopping rather than pausing, together with resetting the three fields, means the next show
    // starts from rest.
    m_rotationAnimation.stop();
    m_pulseAnimation.stop();
    m_rotation = 0.0;
    m_pulseScale = 1.0;
    m_pulseOpacity = 0.8;
}

void PulsingRadarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QPointF c = area.center();
    // The disc's diameter is the smaller side, but its gradient radius is fixed at 100. At 220
    // points the disc's 110 radius runs past the fully clear stop.
    const double side = qMin(area.width(), area.height());

    // The disc fills the space offered; its gradient runs from radius 20 to 100.
    {
        painter.save();
        painter.translate(c);
        const double scale = m_isScanning ? m_pulseScale : 1.0;
        painter.scale(scale, scale);
        QRadialGradient gradient(QPointF(0, 0), 100.0);
        const double start = 20.0 / 100.0;
        gradient.setColorAt(0.0, violet(0.3));
        gradient.setColorAt(start, violet(0.3));
        gradient.setColorAt(start + (1.0 - start) / 2.0, aqua(0.08));
        gradient.setColorAt(1.0, aqua(0.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(paint::circleRect(QPointF(0, 0), side));
        painter.restore();
    }
    if (!m_isScanning) return;

    // The turning gradient ring, stroked inside its 170-point frame.
    {
        painter.save();
        painter.translate(c);
        painter.rotate(m_rotation);
        const auto gradient = paint::clockwiseAngularGradient(QPointF(0, 0), {aqua(0.0), violet(0.4), pink(0.9)});
        painter.setPen(QPen(QBrush(gradient), 2.5));
        painter.setBrush(Qt::NoBrush);
        // A diameter of 167.5 keeps the 2.5-point stroke, which is centred on the path, inside the
        // 170 frame: 83.75 + 1.25 = 85.
        painter.drawEllipse(paint::circleRect(QPointF(0, 0), 170 - 2.5));
        painter.restore();
    }

    // The outer ring, growing with the pulse and fading.
    {
        painter.save();
        painter.translate(c);
        // The ring spans 1.2 to 1.5 times side, so at 220 it reaches past the widget edge and is
        // clipped. Dividing the pen by scale undoes the painter's scaling and keeps the stroke 1.5
        // points wide on screen.
        const double scale = m_pulseScale * 1.2;
        painter.scale(scale, scale);
        painter.setOpacity(m_pulseOpacity);
        const QRectF circle = paint::circleRect(QPointF(0, 0), side);
        QLinearGradient gradient(circle.topLeft(), circle.bottomLeft());
        gradient.setColorAt(0.0, violet(0.4));
        gradient.setColorAt(1.0, violet(0.0));
        painter.setPen(QPen(QBrush(gradient), 1.5 / scale));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        painter.restore();
    }
}
