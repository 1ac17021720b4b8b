#include "shell/SectionArea.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

#include "shell/AppState.h"
#include "shell/SectionPlaceholder.h"
#include "shell/ToolRegistry.h"
#include "style/Theme.h"

SectionArea::SectionArea(AppState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    connect(&m_state, &AppState::currentSectionChanged, this, [this] { showSection(m_state.currentSection(), true); });
    showSection(m_state.currentSection(), false);
}

void SectionArea::showSection(NavigationSection section, bool animated) {
    if (m_screen && section == m_shown) return;
    delete m_screen;
    m_shown = section;
    QWidget* screen = ToolRegistry::shared().makeScreen(section, this);
    if (!screen) screen = new SectionPlaceholder(section, this);
    screen->setParent(this);
    screen->setGeometry(rect());
    m_screen = screen;
    screen->show();
    if (animated && isVisible()) {
        auto* effect = new QGraphicsOpacityEffect(screen);
        effect->setOpacity(0.0);
        screen->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", screen);
        fade->setDuration(200);
        fade->setEasingCurve(QEasingCurve::InOutQuad);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        connect(fade, &QPropertyAnimation::finished, screen, [screen] { screen->setGraphicsEffect(nullptr); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void SectionArea::resizeEvent(QResizeEvent*) {
    if (m_screen) m_screen->setGeometry(rect());
}

void SectionArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::contentBackground(Theme::isDarkAppearance()));
}
