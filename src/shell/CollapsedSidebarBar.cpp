// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CollapsedSidebarBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>

#include "platform/Symbols.h"
#include "shell/AppState.h"
#include "shell/SidebarRules.h"
#include "shell/SymbolButton.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"

// The height of 38 is the 28-point button row plus the 4 and 6 point margins set on the layout.
CollapsedSidebarBar::CollapsedSidebarBar(AppState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setFixedHeight(28 + 4 + 6);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 6);
    row->setSpacing(12);
    row->addSpacing(SidebarRules::headerButtonsInset);
    // The colour is read from the current palette at each call, so it follows a palette change.
    const auto secondary = [] { return Color::withOpacity(QApplication::palette().color(QPalette::WindowText), 0.55); };
    auto* show = new SymbolButton("sidebar.leading"_sym, 13, [] {
        return Theme::isDarkAppearance() ? Color::withOpacity(Qt::white, 0.85) : Color::withOpacity(Qt::black, 0.75);
    }, this);
    show->setToolTip(QStringLiteral("Show Sidebar (Ctrl+\\)"));
    // The back and forward colours depend on whether history allows the step, so a disabled button
    // reads differently.
    m_back = new SymbolButton("arrow.left"_sym, 12, [this, secondary] {
        return SidebarRules::historyButtonColor(m_state.canGoBack(), Theme::isDarkAppearance(), secondary());
    }, this);
    m_back->setToolTip(QStringLiteral("Back (Ctrl+[)"));
    m_forward = new SymbolButton("arrow.right"_sym, 12, [this, secondary] {
        return SidebarRules::historyButtonColor(m_state.canGoForward(), Theme::isDarkAppearance(), secondary());
    }, this);
    m_forward->setToolTip(QStringLiteral("Forward (Ctrl+])"));
    row->addWidget(show);
    row->addWidget(m_back);
    row->addWidget(m_forward);
    row->addStretch(1);
    connect(show, &QAbstractButton::clicked, &m_state, &AppState::toggleSidebar);
    connect(m_back, &QAbstractButton::clicked, &m_state, &AppState::navigateBack);
    connect(m_forward, &QAbstractButton::clicked, &m_state, &AppState::navigateForward);
    // This keeps enabled states in step with the history. update() repaints the section label,
    // because currentSectionChanged changes what paintEvent draws. It is run once at the end of
    // the constructor for the initial state.
    const auto refresh = [this] {
        m_back->setEnabled(m_state.canGoBack());
        m_forward->setEnabled(m_state.canGoForward());
        update();
    };
    connect(&m_state, &AppState::canGoBackChanged, this, refresh);
    connect(&m_state, &AppState::canGoForwardChanged, this, refresh);
    connect(&m_state, &AppState::currentSectionChanged, this, refresh);
    refresh();
}

// The title is placed by measuring its width, and the 14-point symbol sits 6 points to its left,
// centred on the 28-point row. For example, a width of 400 and a title 60 wide put the text at 320
// to 380 and the symbol at 300 to 314.
void CollapsedSidebarBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDarkAppearance();
    p.fillRect(rect(), Theme::sidebarBackground(dark));
    // The section label, 20 points in from the trailing edge.
    const NavigationSection section = m_state.currentSection();
    const QFont font = Typography::system(11, QFont::Medium);
    const QString title = NavigationSections::title(section);
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(title);
    const qreal right = width() - 20;
    const QRectF line(0, 4, width(), 28);
    p.setFont(font);
    p.setPen(dark ? Color::withOpacity(Qt::white, 0.7) : Color::withOpacity(Qt::black, 0.6));
    p.drawText(QRectF(right - textWidth, line.top(), textWidth, line.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
    platform::drawSymbol(p, QRectF(right - textWidth - 6 - 14, line.center().y() - 7, 14, 14),
                         NavigationSections::iconName(section), NavigationSections::accentColor(section));
}
