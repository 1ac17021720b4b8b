// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/StorageBarView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "style/Color.h"
#include "style/Motion.h"

// 60 of 80 gives 0.75. Used above total clamps to 1, negative used clamps to 0, and a total of 0
// or less gives 0.
double storageFraction(qint64 usedBytes, qint64 totalBytes) {
    if (totalBytes < 1) return 0.0;
    const double ratio = double(usedBytes) / double(totalBytes);
    return qBound(0.0, ratio, 1.0);
}

// 0.75 is amber and 0.9 is rose.
const Theme::Gradient& storageFill(double fraction) {
    if (fraction > 0.85) return Theme::roseGradient();
    if (fraction > 0.7) return Theme::amberGradient();
    return Theme::blueGradient();
}

// Starting m_displayed at the target lets the first paint show the bar in place without a spring.
// The height is rounded up so a fractional bar fits inside the fixed widget height.
StorageBarView::StorageBarView(qint64 usedBytes, qint64 totalBytes, qreal height, QWidget* parent)
    : QWidget(parent), m_used(usedBytes), m_total(totalBytes), m_height(height),
      m_displayed(storageFraction(usedBytes, totalBytes)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(height)));
    const Motion::Timing timing = Motion::spring(0.5, 0.8);
    m_animation.setDuration(timing.durationMs);
    m_animation.setEasingCurve(timing.curve);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_displayed = v.toDouble();
        update();
    });
}

QSize StorageBarView::sizeHint() const { return {120, int(std::ceil(m_height))}; }

// The spring starts from the fraction currently drawn, even mid-spring, so a quick second change
// does not jump. While hidden the bar simply snaps to the new fraction.
void StorageBarView::setBytes(qint64 usedBytes, qint64 totalBytes) {
    if (usedBytes == m_used && totalBytes == m_total) return;
    m_used = usedBytes;
    m_total = totalBytes;
    m_animation.stop();
    if (!isVisible()) {
        m_displayed = fraction();
        update();
        return;
    }
    m_animation.setStartValue(m_displayed);
    m_animation.setEndValue(fraction());
    m_animation.start();
}

void StorageBarView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_animation.state() == QAbstractAnimation::Running) {
        m_animation.stop();
        // Snapping here means the bar shows its end width when it reappears, not a stale frame
        // from mid-spring.
        m_displayed = fraction();
    }
}

void StorageBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_height / 2.0;
    // top centres the track vertically, because the widget height is m_height rounded up.
    const qreal top = (height() - m_height) / 2.0;
    const QRectF track(0, top, width(), m_height);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    painter.fillPath(trackPath, Color::withOpacity(Qt::white, 0.1));

    // Zero or negative displayed values draw only the track.
    const double shown = qMax(0.0, m_displayed);
    if (shown <= 0.0) return;
    const QRectF bar(0, top, width() * shown, m_height);
    QPainterPath barPath;
    // The horizontal corner radius is capped at half the bar's width, so a sliver narrower than
    // the bar height stays round. A width of 6 with a height of 10 gives an x radius of 3.
    barPath.addRoundedRect(bar, qMin(radius, bar.width() / 2.0), radius);
    // The colour follows the target fraction, not the animating width, so it changes at once when
    // the figures cross a threshold.
    painter.fillPath(barPath, storageFill(fraction()).forRect(bar));
}
