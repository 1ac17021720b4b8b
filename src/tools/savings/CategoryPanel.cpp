// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/CategoryPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "tools/savings/CategoryCard.h"
#include "tools/savings/SavingsLook.h"
#include "tools/savings/SavingsRules.h"
#include "tools/savings/SavingsWidgets.h"
#include "tools/savings/ShortcutButtons.h"

// The body starts empty; m_built is still false, so the empty breakdown passed at the end is not
// skipped and the tool cards appear.
CategoryPanel::CategoryPanel(Jump jump, QWidget* parent) : QWidget(parent), m_jump(std::move(jump)) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildHeader(root);
    m_divider = SavingsWidgets::hairline(this);
    root->addWidget(m_divider);
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(14, 14, 14, 14);
    m_bodyLayout->setSpacing(10);
    root->addWidget(m_body);
    setBreakdown({});
}

void CategoryPanel::buildHeader(QVBoxLayout* root) {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    // The header's own tile, with its fixed colour and symbol.
    row->addWidget(new SavingsWidgets::IconTile(Color::hex(u"0A84FF"), "chart.bar.xaxis"_sym, 28, 7, 0.14, 13, header),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = SavingsWidgets::label("Reclamation by Category", Typography::system(13, QFont::Bold), header);
    m_subtitle = SavingsWidgets::label({}, Typography::system(10.5), header);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts);
    row->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (const SavingsRules::Shortcut& shortcut : SavingsRules::headerShortcuts()) {
        auto* button = new QuickNavButton(shortcut, header);
        // Each button carries its section by value and hands it to the jump given at construction.
        connect(button, &QAbstractButton::clicked, this, [this, section = shortcut.section] { m_jump(section); });
        buttons->addWidget(button);
    }
    row->addLayout(buttons);
    root->addWidget(header);
    // Called after both labels exist, so their colours are set from the start.
    restyle();
}

void CategoryPanel::setBreakdown(const QMap<QString, qint64>& breakdown) {
    // The same breakdown twice leaves the body and the card animations untouched.
    if (m_built && breakdown == m_breakdown) return;
    m_built = true;
    m_breakdown = breakdown;
    m_subtitle->setText(SavingsRules::breakdownSubtitle(breakdown));
    if (breakdown.isEmpty()) {
        // Tool cards already shown stay as they are rather than being built again.
        if (!m_showsToolCards) showToolCards();
    } else {
        // Any non-empty breakdown goes to showCards, which decides between updating and
        // rebuilding.
        showCards(breakdown);
    }
}

QString CategoryPanel::subtitle() const { return m_subtitle->text(); }

QStringList CategoryPanel::cardNames() const {
    QStringList names;
    for (const CategoryCard* card : m_cards) names << card->name();
    return names;
}

void CategoryPanel::clearBody() {
    // Cleared first, so no card pointer outlives the widgets scheduled for deletion below.
    m_cards.clear();
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once, so nothing stale is drawn before deleteLater deletes it when control
            // returns to the event loop.
            widget->hide();
            widget->deleteLater();
        }
        // A row or grid added to the body comes back as a layout item; its widgets are taken out
        // one level deep, and deleting the item deletes that layout.
        if (QLayout* layout = item->layout()) {
            while (QLayoutItem* inner = layout->takeAt(0)) {
                if (QWidget* widget = inner->widget()) {
                    widget->hide();
                    widget->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
}

void CategoryPanel::showToolCards() {
    clearBody();
    // Set before the row is built, so setBreakdown does not rebuild the tool cards while they are
    // shown.
    m_showsToolCards = true;
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    for (const SavingsRules::Shortcut& shortcut : SavingsRules::toolCards()) {
        auto* card = new ProactiveToolCard(shortcut, m_body);
        connect(card, &QAbstractButton::clicked, this, [this, section = shortcut.section] { m_jump(section); });
        row->addWidget(card);
    }
    m_bodyLayout->addLayout(row);
}

void CategoryPanel::showCards(const QMap<QString, qint64>& breakdown) {
    const QList<SavingsRules::CategoryEntry> entries = SavingsRules::sortedBreakdown(breakdown);
    const qint64 total = SavingsRules::cardTotal(SavingsRules::breakdownTotal(breakdown));
    // Cards keep their widgets (and their bars' animation) when only the figures change.
    if (!m_showsToolCards && m_cards.size() == entries.size()) {
        for (int i = 0; i < entries.size(); ++i) m_cards[i]->setEntry(entries[i].name, entries[i].bytes, total);
        return;
    }
    // A change in the number of categories, or a switch from the tool cards, rebuilds the whole
    // grid.
    clearBody();
    m_showsToolCards = false;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    // Two equal columns; the small minimum width lets cards shrink with the panel, their texts
    // eliding.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < entries.size(); ++i) {
        auto* card = new CategoryCard(m_body);
        card->setMinimumWidth(10);
        card->setEntry(entries[i].name, entries[i].bytes, total);
        // Row i / 2, column i % 2: five entries fill rows 0, 0, 1, 1, 2, the last card alone on
        // the left.
        grid->addWidget(card, i / 2, i % 2);
        m_cards << card;
    }
    m_bodyLayout->addLayout(grid);
}

void CategoryPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the panel surface is painted here; cards and header draw themselves.
    SavingsLook::paintPanelSurface(painter, QRectF(rect()));
}

void CategoryPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Labels keep colours set from the old palette, so they are set again when the palette
    // changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) restyle();
}

void CategoryPanel::restyle() {
    SavingsWidgets::setLabelColor(m_title, SavingsLook::titleText());
    if (m_subtitle) SavingsWidgets::setLabelColor(m_subtitle, SavingsLook::secondaryText());
    update();
}
