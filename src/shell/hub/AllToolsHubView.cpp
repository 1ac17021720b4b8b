// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/hub/AllToolsHubView.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "shell/hub/HubHeader.h"
#include "shell/hub/ToolGridCard.h"
#include "style/Color.h"
#include "style/FittedLabel.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace {

// The hairline under the header.
class Divider : public QWidget {
public:
    // A fixed height of one pixel keeps the layout from stretching the divider beyond a hairline.
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colour is looked up on every paint, so the next repaint after an appearance switch
        // shows the new border colour without any stored state.
        painter.fillRect(rect(), Theme::cardBorder(Theme::isDarkAppearance()));
    }
};

}  // namespace

// Delegates to the other constructor with AppState::shared(), which is what the registered factory
// uses.
AllToolsHubView::AllToolsHubView(QWidget* parent) : AllToolsHubView(AppState::shared(), parent) {}

// m_model is initialised before the body runs, so the header and every card can take a reference
// to it while they are being built.
AllToolsHubView::AllToolsHubView(AppState& state, QWidget* parent) : QWidget(parent), m_model(state) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new HubHeader(m_model, this);
    column->addWidget(m_header);
    column->addWidget(new Divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area and its viewport widget are made transparent so the background that
    // paintEvent fills shows behind the cards.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* content = new QWidget(scroll);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(24, 24, 24, 24);
    contentColumn->setSpacing(0);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    // Equal stretch on both columns splits the width evenly between the two columns of cards.
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    contentColumn->addLayout(m_grid);
    // The no-match label sits below the grid in the same column; it stays hidden until layoutCards
    // gives it text.
    m_noMatch = new FittedLabel(FittedLabel::Fit::wrap, content);
    m_noMatch->setObjectName(QStringLiteral("noMatchingTools"));
    m_noMatch->setFont(Typography::system(13, QFont::Medium));
    m_noMatch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noMatch->setContentsMargins(0, 40, 0, 0);
    m_noMatch->hide();
    contentColumn->addWidget(m_noMatch);
    // The trailing stretch keeps a short list of cards at the top instead of spreading them over
    // the height.
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // Every card is built once, in catalogue order, and hidden; filtering only re-places and shows
    // the cards it needs, so cards persist across filter changes.
    for (const ToolCardItem& tool : m_model.tools()) {
        auto* card = new ToolGridCard(tool, m_model, content);
        card->hide();
        m_cards << card;
    }
    // This is connected before the first layoutCards call, so every later category or search
    // change rebuilds the grid.
    connect(&m_model, &AllToolsHubModel::filteredToolsChanged, this, &AllToolsHubView::layoutCards);
    applyColors();
    layoutCards();
}

void AllToolsHubView::applyColors() {
    m_noMatch->setStyleSheet(
        QStringLiteral("color: %1;").arg(Theme::secondaryText(Theme::isDarkAppearance()).name(QColor::HexArgb)));
}

void AllToolsHubView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) applyColors();
    QWidget::changeEvent(event);
}

void AllToolsHubView::layoutCards() {
    while (m_grid->count() > 0) delete m_grid->takeAt(0);
    for (ToolGridCard* card : m_cards) card->hide();
    int index = 0;
    for (const ToolCardItem& tool : m_model.filteredTools()) {
        // ToolCardItem equality compares only the section, so indexOf finds the card's catalogue
        // slot even when the filtered copy carries a different subtitle.
        ToolGridCard* card = m_cards[m_model.tools().indexOf(tool)];
        // Cards fill row by row: index 0 goes to (0,0), 1 to (0,1), 2 to (1,0), and 5 to (2,1).
        m_grid->addWidget(card, index / 2, index % 2);
        card->show();
        ++index;
    }
    // An empty grid says why it is empty.
    const QString noMatch = m_model.noMatchText();
    m_noMatch->setText(noMatch);
    // Because the text is empty whenever a card shows, the label's visibility follows from its
    // text alone.
    m_noMatch->setVisible(!noMatch.isEmpty());
}

QList<ToolGridCard*> AllToolsHubView::visibleCards() const {
    QList<ToolGridCard*> shown;
    // Uses the same filter and lookup as layoutCards, so the list matches the grid's order.
    for (const ToolCardItem& tool : m_model.filteredTools()) shown << m_cards[m_model.tools().indexOf(tool)];
    return shown;
}

void AllToolsHubView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The hub paints its own background on every paint, following the current appearance.
    painter.fillRect(rect(), Theme::contentBackground(Theme::isDarkAppearance()));
}

void registerToolsHub() {
    // The registry receives a factory and not a view, so a fresh hub bound to the shared state is
    // built for each parent that asks for one.
    ToolRegistry::shared().registerScreen(NavigationSection::allTools,
                                          [](QWidget* parent) { return new AllToolsHubView(parent); });
}
