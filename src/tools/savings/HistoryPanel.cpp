// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/HistoryPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "tools/savings/CleanupHistoryDelegate.h"
#include "tools/savings/CleanupHistoryModel.h"
#include "tools/savings/SavingsLook.h"
#include "tools/savings/SavingsRules.h"
#include "tools/savings/SavingsWidgets.h"

// The model is parented to the panel and lives as long as it.
HistoryPanel::HistoryPanel(QWidget* parent) : QWidget(parent), m_model(new CleanupHistoryModel(this)) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 14, 16, 14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The count label starts at zero events; setEvents rewrites it.
    m_title = SavingsWidgets::label("Cleanup History", Typography::system(13, QFont::Bold), header);
    m_count = SavingsWidgets::label(SavingsRules::historyCountText(0), Typography::system(10.5), header);
    texts->addWidget(m_title);
    texts->addWidget(m_count);
    headerRow->addLayout(texts);
    headerRow->addStretch(1);
    root->addWidget(header);
    root->addWidget(SavingsWidgets::hairline(this));

    // The list sits in a holder carrying its margins, so hiding the holder for the empty state
    // hides the margins too.
    m_listHolder = new QWidget(this);
    auto* listMargins = new QVBoxLayout(m_listHolder);
    listMargins->setContentsMargins(14, 6, 14, 6);
    m_list = new QListView(m_listHolder);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CleanupHistoryDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // The list is made exactly as tall as its rows by fitListHeight and never scrolls itself; it
    // takes no selection or focus because its rows are read-only.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // One size for every row lets the view skip asking the delegate for each row's size.
    m_list->setUniformItemSizes(true);
    // A transparent list and viewport let the panel surface drawn in paintEvent show behind the
    // rows.
    m_list->setStyleSheet("QListView{background:transparent;border:none;}");
    m_list->viewport()->setAutoFillBackground(false);
    listMargins->addWidget(m_list);
    root->addWidget(m_listHolder);
    m_empty = buildEmptyState();
    root->addWidget(m_empty);

    // Each change in row count resizes the list and switches between rows and empty state;
    // dataChanged is not connected because it leaves the count as it was.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &HistoryPanel::fitListHeight);
    connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryPanel::fitListHeight);
    // The model starts empty, so this shows the empty state until events arrive; restyle then
    // gives the labels and icon their first colours.
    fitListHeight();
    restyle();
}

// The icon label stays blank until restyle draws it; the message and subtext are stored in that
// order, and restyle addresses them as entries 0 and 1.
QWidget* HistoryPanel::buildEmptyState() {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(20, 28, 20, 28);
    column->setSpacing(8);
    m_emptyIcon = new QLabel(holder);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyIcon);
    auto* message = SavingsWidgets::label("No cleanup history yet", Typography::system(12.5, QFont::DemiBold), holder);
    auto* subtext = SavingsWidgets::label("Every cleanup run will appear here as an audit log entry.",
                                          Typography::system(11), holder);
    subtext->setWordWrap(true);
    for (QLabel* text : {message, subtext}) {
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        m_emptyTexts << text;
    }
    return holder;
}

void HistoryPanel::setEvents(const QList<CleanupEvent>& events) {
    m_model->setEvents(events);
    // The count comes from the list passed in, which after setEvents is also the model's row
    // count.
    m_count->setText(SavingsRules::historyCountText(events.size()));
    fitListHeight();
}

QString HistoryPanel::countText() const { return m_count->text(); }
// Tied to the model rather than to widget visibility, so it holds even before the panel is shown.
bool HistoryPanel::showsEmptyState() const { return m_model->rowCount() == 0; }

void HistoryPanel::fitListHeight() {
    const int rows = m_model->rowCount();
    m_listHolder->setVisible(rows > 0);
    m_empty->setVisible(rows == 0);
    // e.g. 3 rows give a list 138 high; 0 rows give 0 while the holder is hidden.
    m_list->setFixedHeight(rows * CleanupHistoryDelegate::kRowHeight);
}

// Only the rounded panel surface is painted here; the header, list and empty state paint over it.
void HistoryPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SavingsLook::paintPanelSurface(painter, QRectF(rect()));
}

void HistoryPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The SavingsLook colours depend on the appearance, and labels given a fixed colour would
    // otherwise keep the old one.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) restyle();
}

void HistoryPanel::restyle() {
    using namespace SavingsLook;
    // The empty-state subtext is drawn at 70 % of the secondary alpha and the icon at 30 %, so the
    // message stays the strongest of the three.
    SavingsWidgets::setLabelColor(m_title, titleText());
    SavingsWidgets::setLabelColor(m_count, secondaryText());
    const QColor secondary = secondaryText();
    SavingsWidgets::setLabelColor(m_emptyTexts[0], secondary);
    SavingsWidgets::setLabelColor(m_emptyTexts[1], Color::withOpacity(secondary, secondary.alphaF() * 0.7));
    // The symbol is 36 pixels (28 × 1.3, truncated) and is rendered at the widget's device pixel
    // ratio so it stays sharp on high-density screens.
    m_emptyIcon->setPixmap(platform::symbolPixmap("clock.badge.questionmark"_sym, int(28 * 1.3),
                                                  Color::withOpacity(secondary, secondary.alphaF() * 0.3),
                                                  devicePixelRatioF()));
    // The rows are painted by the delegate from the current colours, so the viewport must repaint
    // for them to change.
    m_list->viewport()->update();
    update();
}
