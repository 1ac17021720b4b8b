// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SectionArea.h"

#include <QApplication>
#include <QPainter>
#include <functional>

#include "shell/AppState.h"
#include "shell/FadingPicture.h"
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

void SectionArea::showSection(NavigationSection section, bool animated) {
    if (m_screen && section == m_shown) return;
    // A screen still fading out from an earlier change goes at once.
    delete m_leaving;
    QWidget* previous = m_screen;
    const QWidget* focused = QApplication::focusWidget();
    const bool focusLeaves = previous && focused && (previous == focused || previous->isAncestorOf(focused));
    m_shown = section;
    QWidget* screen = ToolRegistry::shared().makeScreen(section, this);
    if (!screen) screen = new SectionPlaceholder(section, this);
    screen->setParent(this);
    screen->setGeometry(rect());
    m_screen = screen;
    screen->show();
    if (!previous) return;
    if (animated && isVisible()) {
        // The old screen's last picture lies over the new screen and fades away over the section
        // change's 0.2 s ease-in-out; the new screen is live beneath it at once.
        m_leaving = FadingPicture::fadeAway(previous->grab(), this, Motion::easeInOut(0.2));
        // Its picture stands for it now; it goes once the event that changed the section (a click
        // on one of its own buttons, say) has returned.
        previous->hide();
        previous->deleteLater();
    } else {
        delete previous;
    }
    // The focus the old screen held would otherwise pass to the new screen's first control, often
    // its search field, where Ctrl+A selects the text instead of ticking the rows. The screen
    // itself holds it: the window's keys reach the screen, and Tab goes on to its first control.
    if (focusLeaves) screen->setFocus(Qt::OtherFocusReason);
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
