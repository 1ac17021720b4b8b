// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SidebarView.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/AppState.h"
#include "shell/SidebarDiskCard.h"
#include "shell/SidebarFooter.h"
#include "shell/SidebarRules.h"
#include "shell/SidebarSectionsView.h"
#include "shell/SymbolButton.h"
#include "style/Color.h"
#include "style/Theme.h"

namespace {

// The window text colour at 55% opacity. It is read from the application palette at each call, so
// it follows a palette change.
QColor secondaryColor() { return Color::withOpacity(QApplication::palette().color(QPalette::WindowText), 0.55); }

}  // namespace

// Builds the column from top to bottom: the fixed header, the scrolling sections view, a one-pixel
// divider, the footer and the disk card. The divider frame draws nothing itself; paintEvent finds
// it by object name and fills its geometry.
SidebarView::SidebarView(AppState& state, PermissionsManager& permissions, QWidget* parent)
    : QWidget(parent), m_state(state) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: room for the window buttons, then hide, back and forward.
    auto* header = new QWidget(this);
    // 28 for the buttons plus the top margin of 4 and the bottom margin of 6 set below, so the
    // header is 38 high.
    header->setFixedHeight(28 + 4 + 6);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 4, 0, 6);
    headerRow->setSpacing(12);
    headerRow->addSpacing(SidebarRules::headerButtonsInset);
    // The hide button asks for this colour at each paint, so it follows a switch between dark and
    // light appearance without being stored.
    const auto normal = [] {
        return Theme::isDarkAppearance() ? Color::withOpacity(Qt::white, 0.85) : Color::withOpacity(Qt::black, 0.75);
    };
    auto* hide = new SymbolButton("sidebar.leading"_sym, 13, normal, header);
    hide->setToolTip(QStringLiteral("Hide Sidebar (Ctrl+\\)"));
    // The colour is worked out at each paint from the current history, so the arrow dims as soon
    // as going back becomes impossible.
    auto* back = new SymbolButton("arrow.left"_sym, 12, [this] {
        return SidebarRules::historyButtonColor(m_state.canGoBack(), Theme::isDarkAppearance(), secondaryColor());
    }, header);
    back->setToolTip(QStringLiteral("Back (Ctrl+[)"));
    auto* forward = new SymbolButton("arrow.right"_sym, 12, [this] {
        return SidebarRules::historyButtonColor(m_state.canGoForward(), Theme::isDarkAppearance(), secondaryColor());
    }, header);
    forward->setToolTip(QStringLiteral("Forward (Ctrl+])"));
    for (auto* b : {hide, back, forward}) headerRow->addWidget(b);
    headerRow->addStretch(1);
    connect(hide, &QAbstractButton::clicked, &m_state, &AppState::toggleSidebar);
    connect(back, &QAbstractButton::clicked, &m_state, &AppState::navigateBack);
    connect(forward, &QAbstractButton::clicked, &m_state, &AppState::navigateForward);
    // The explicit update() calls repaint both buttons, so their colour functions read the new
    // history even when the enabled flag did not change.
    const auto updateHistory = [this, back, forward] {
        back->setEnabled(m_state.canGoBack());
        forward->setEnabled(m_state.canGoForward());
        back->update();
        forward->update();
    };
    connect(&m_state, &AppState::canGoBackChanged, this, updateHistory);
    connect(&m_state, &AppState::canGoForwardChanged, this, updateHistory);
    // Run once so both buttons start in the right state before any change signal arrives.
    updateHistory();
    column->addWidget(header);

    // The section groups scroll; the scroll bars stay hidden.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a resizable widget, the scroll area keeps the sections view as wide as the viewport, so
    // it always fills the sidebar's width.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    m_sections = new SidebarSectionsView(m_state, scroll);
    m_sections->setAutoFillBackground(false);
    scroll->setWidget(m_sections);
    // The sidebar's own background shows through the scrolling part.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    // Stretch 1 gives the scroll area all the height that the header, divider, footer and disk
    // card leave.
    column->addWidget(scroll, 1);

    auto* line = new QFrame(this);
    // paintEvent looks this frame up by this name to paint the divider over its geometry.
    line->setObjectName(QStringLiteral("sidebarDivider"));
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addWidget(new SidebarFooter(m_state, permissions, this));
    column->addWidget(new SidebarDiskCard(m_state, this));
}

// Paints the one background that every child lets show through, because their own fill is switched
// off.
void SidebarView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Theme::isDarkAppearance();
    // The background is filled first and the divider after it, so the divider lies on top at 0.3 ×
    // 0.35 = 0.105 opacity.
    p.fillRect(rect(), Theme::sidebarBackground(dark));
    // The divider above the footer: the desktop's separator at 0.3.
    if (auto* line = findChild<QWidget*>(QStringLiteral("sidebarDivider")))
        p.fillRect(line->geometry(), Color::withOpacity(dark ? QColor(Qt::white) : QColor(Qt::black), 0.3 * 0.35));
}
