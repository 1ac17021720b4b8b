// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SectionArea.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <functional>

#include "shell/AppState.h"
#include "shell/SectionPlaceholder.h"
#include "shell/ToolRegistry.h"
#include "style/Motion.h"
#include "style/Theme.h"

SectionArea::SectionArea(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_shown(state.currentSection()) {
    // Before the first screen exists, the one made on showing is the current section's.
    connect(&m_state, &AppState::currentSectionChanged, this, [this] {
        if (m_screen) showSection(m_state.currentSection(), true);
    });
}

namespace {

// Fades a screen's opacity between the two values over the section change's 0.2 s ease-in-out;
// `done` runs when the fade has ended.
void fade(QWidget* screen, double from, double to, std::function<void()> done) {
    auto* effect = new QGraphicsOpacityEffect(screen);
    effect->setOpacity(from);
    screen->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", screen);
    const Motion::Timing timing = Motion::easeInOut(0.2);
    animation->setDuration(timing.durationMs);
    animation->setEasingCurve(timing.curve);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, screen, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

void SectionArea::showSection(NavigationSection section, bool animated) {
    if (m_screen && section == m_shown) return;
    // A screen still fading out from an earlier change goes at once.
    delete m_leaving;
    QWidget* previous = m_screen;
    m_shown = section;
    QWidget* screen = ToolRegistry::shared().makeScreen(section, this);
    if (!screen) screen = new SectionPlaceholder(section, this);
    screen->setParent(this);
    screen->setGeometry(rect());
    m_screen = screen;
    screen->show();
    const bool crossFade = animated && isVisible();
    if (previous) {
        if (!crossFade) {
            delete previous;
        } else {
            // The old screen fades out beneath the new one and takes no input meanwhile.
            m_leaving = previous;
            previous->setEnabled(false);
            previous->stackUnder(screen);
            fade(previous, 1.0, 0.0, [previous] { previous->deleteLater(); });
        }
    }
    if (crossFade) fade(screen, 0.0, 1.0, [screen] { screen->setGraphicsEffect(nullptr); });
}

void SectionArea::showEvent(QShowEvent*) {
    // A screen costs its layout and its text: none is made for an area nobody sees yet (the
    // window before it is shown, or the content beneath a first-run walkthrough).
    if (!m_screen) showSection(m_state.currentSection(), false);
}

void SectionArea::resizeEvent(QResizeEvent*) {
    if (m_screen) m_screen->setGeometry(rect());
    if (m_leaving) m_leaving->setGeometry(rect());
}

void SectionArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::contentBackground(Theme::isDarkAppearance()));
}
