// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/OnboardingOverlay.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVariantAnimation>

#include "shell/components/VisualEffectView.h"
#include "style/Motion.h"

namespace {

// Showing and hiding the walkthrough both spring with a response of 0.45 s.
Motion::Timing overlayTiming() { return Motion::spring(0.45, 0.8); }

}  // namespace

OnboardingOverlay::OnboardingOverlay(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content) {
    m_material = new VisualEffectView(VisualEffectView::Material::fullScreenUI,
                                      VisualEffectView::BlendingMode::behindWindow,
                                      VisualEffectView::State::followsWindowActiveState, this);
    m_content->setParent(this);
    m_material->lower();
    m_content->raise();
    // The material covers the whole layer without a see-through pixel, so the window beneath is
    // not painted while the walkthrough lies on it (at launch that is the sidebar and the first
    // screen, which would otherwise be drawn for nobody before the first picture). A fade makes
    // it see-through again: Qt paints what lies beneath while a graphics effect is set.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OnboardingOverlay::enter(bool animated) {
    if (!animated) return;
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    const Motion::Timing timing = overlayTiming();
    fade->setDuration(timing.durationMs);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void OnboardingOverlay::leave() {
    if (m_leaving) return;
    m_leaving = true;
    setGraphicsEffect(nullptr);
    // Fading away shows the window beneath.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // What it showed last is drawn growing and fading; the live content goes.
    m_snapshot = grab();
    m_material->hide();
    m_content->hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* animation = new QVariantAnimation(this);
    Motion::configure(*animation, 0.0, 1.0, Motion::Timing{overlayTiming().durationMs, QEasingCurve::OutCubic});
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_leaveProgress = v.toDouble();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void OnboardingOverlay::resizeEvent(QResizeEvent*) {
    m_material->setGeometry(rect());
    m_content->setGeometry(rect());
}

void OnboardingOverlay::paintEvent(QPaintEvent*) {
    if (!m_leaving || m_snapshot.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(leaveOpacity());
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(leaveScale(), leaveScale());
    p.translate(-centre);
    p.drawPixmap(rect(), m_snapshot);
}
