// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/CircularProgress.h"

#include <QPainter>
#include <cmath>

#include "shell/components/PaintHelpers.h"
#include "style/Color.h"
#include "style/Motion.h"

double CircularProgress::clamp(double progress) {
    if (std::isnan(progress) || progress <= 0.0) return 0.0;
    if (progress > 1.0) return 1.0;
    return progress;
}

// m_displayed starts at the clamped progress, so the first paint shows the initial value without a
// spring.
CircularProgress::CircularProgress(double progress, qreal size, qreal lineWidth, const Theme::Gradient& gradient,
                                   QWidget* parent)
    : QWidget(parent), m_progress(clamp(progress)), m_displayed(m_progress), m_size(size), m_lineWidth(lineWidth),
      m_gradient(gradient) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // sizeHint reads m_size and m_lineWidth, which the initialiser list has already set.
    setFixedSize(sizeHint());
    const Motion::Timing timing = Motion::spring(0.6, 0.8);
    m_animation.setDuration(timing.durationMs);
    m_animation.setEasingCurve(timing.curve);
    // Each step of the spring moves only the drawn length and repaints; m_progress already holds
    // the target.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_displayed = value.toDouble();
        update();
    });
}

QSize CircularProgress::sizeHint() const {
    // For a size of 60 and a line width of 6, the side is 66; ceil rounds a fractional total up so
    // the stroke is not cut off.
    const int side = int(std::ceil(m_size + m_lineWidth));
    return {side, side};
}

QRectF CircularProgress::ringFrame() const {
    const QPointF centre = QRectF(rect()).center();
    return paint::circleRect(centre, m_size);
}

void CircularProgress::setProgress(double progress) {
    const double value = clamp(progress);
    // The comparison is made after clamping, so setting 1.5 when the progress is already 1.0
    // changes nothing and emits nothing.
    if (value == m_progress) return;
    m_progress = value;
    emit progressChanged();
    // The running spring is stopped first so the new one starts from the length drawn now
    // (m_displayed), not from the old target.
    m_animation.stop();
    if (!isVisible()) {
        m_displayed = value;
        update();
        return;
    }
    m_animation.setStartValue(m_displayed);
    m_animation.setEndValue(value);
    m_animation.start();
}

void CircularProgress::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden gauge does not animate: it jumps to where the spring would have ended.
    if (m_animation.state() == QAbstractAnimation::Running) {
        m_animation.stop();
        m_displayed = m_progress;
    }
}

void CircularProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = ringFrame();

    painter.setPen(QPen(Color::withOpacity(Qt::white, 0.06), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(frame);

    // qBound keeps the drawn arc within one full turn whatever value the animation reports. At 0,
    // only the track is drawn.
    const double shown = qBound(0.0, m_displayed, 1.0);
    if (shown <= 0.0) return;
    // The arc and its gradient are turned a quarter to the left together, so the arc starts at
    // the top and grows clockwise.
    painter.translate(frame.center());
    painter.rotate(-90.0);
    painter.translate(-frame.center());
    painter.setPen(QPen(QBrush(m_gradient.forRect(frame)), m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt's angle 0 lies at three o'clock, and the rotation above turns it to twelve.
    painter.drawArc(frame, 0, paint::clockwiseSpan(shown));
}
