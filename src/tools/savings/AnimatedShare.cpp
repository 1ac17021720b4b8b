// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/AnimatedShare.h"

#include <QEasingCurve>

AnimatedShare::AnimatedShare(std::function<void()> repaint, QObject* parent)
    : QObject(parent), m_repaint(std::move(repaint)) {
    // Half a second, slowing towards the end.
    m_animation.setDuration(500);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // Each step stores the value drawn and asks the owner to repaint.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        if (m_repaint) m_repaint();
    });
}

void AnimatedShare::setTarget(double target) {
    // The first value is taken even if it equals the initial target of 0.
    if (m_hasValue && target == m_target) return;
    m_target = target;
    m_animation.stop();
    if (!m_hasValue) {
        m_hasValue = true;
        m_shown = target;
        if (m_repaint) m_repaint();
        return;
    }
    // Starts from the value drawn now, so a new target during an animation continues from where
    // the bar stands.
    m_animation.setStartValue(m_shown);
    m_animation.setEndValue(target);
    m_animation.start();
}
