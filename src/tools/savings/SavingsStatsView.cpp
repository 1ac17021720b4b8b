// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/SavingsStatsView.h"

#include "platform/Locations.h"
#include "platform/machine/Volumes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/StatsTrackerService.h"
#include "platform/Symbols.h"
#include "shell/AppState.h"
#include "shell/ConfirmationBox.h"
#include "shell/NavigationSection.h"
#include "shell/ToolServices.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/savings/CategoryPanel.h"
#include "tools/savings/HistoryPanel.h"
#include "tools/savings/SavingsLook.h"
#include "tools/savings/SavingsRules.h"
#include "tools/savings/SavingsWidgets.h"
#include "tools/savings/StatPillar.h"
#include "tools/savings/StorageCard.h"

namespace {

void styleHeaderButton(QPushButton* button, const QString& icon, const QColor& foreground, const QColor& fill) {
    const QFont font = Typography::system(11, QFont::DemiBold);
    button->setFont(font);
    const int glyph = int(11 * 1.3);
    button->setIcon(platform::symbolIcon(icon, glyph, foreground));
    button->setIconSize(QSize(glyph, glyph));
    button->setStyleSheet(QString("QPushButton{color:%1;background:%2;border:none;border-radius:6px;"
                                  "padding:5px 11px;}")
                              .arg(SavingsLook::css(foreground), SavingsLook::css(fill)));
}

}  // namespace

// Builds the screen from top to bottom: header, hairline, then a scroll area that holds the cards.
// It then wires the ledger and metrics signals and fills every part once, so the first paint
// already shows current figures.
SavingsStatsView::SavingsStatsView(AppState& appState, StatsTrackerService& stats, QWidget* parent,
                                   SoundPlayer playSound)
    : QWidget(parent), m_appState(appState), m_stats(stats), m_playSound(std::move(playSound)) {
    // An empty player falls back to the standard services' sound, so m_playSound is always
    // callable from jumpTo.
    if (!m_playSound) m_playSound = ToolServices::standard().playSound;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    root->addWidget(SavingsWidgets::hairline(this));

    // Scrolling is vertical only. The content resizes to the viewport's width, and the vertical
    // bar is always shown so the width does not jump when the content grows taller than the
    // viewport.
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The object names limit the transparent backgrounds to the viewport and the content widget
    // alone. The children keep their own styles, and the screen background painted in paintEvent
    // shows through behind them.
    m_scroll->viewport()->setObjectName("savingsViewport");
    m_scroll->viewport()->setStyleSheet("#savingsViewport{background:transparent;}");
    auto* content = new QWidget(m_scroll);
    content->setObjectName("savingsContent");
    content->setStyleSheet("#savingsContent{background:transparent;}");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 28);
    column->setSpacing(20);

    m_storage = new StorageCard(content);
    column->addWidget(m_storage);
    auto* pillarRow = new QHBoxLayout;
    pillarRow->setSpacing(14);
    // The pillar count is the length of what SavingsRules::pillars returns for all-zero totals.
    // refreshLedger reads its own pillars list by the same positions, so that call must return at
    // least this many entries for any totals.
    for (qsizetype i = 0; i < SavingsRules::pillars(0, 0, 0).size(); ++i) {
        auto* pillar = new StatPillar(content);
        pillarRow->addWidget(pillar);
        m_pillars << pillar;
    }
    column->addLayout(pillarRow);
    // The category panel gets a callback rather than the app state, so its shortcut presses go
    // through jumpTo and play the same sound as the header button.
    m_categories = new CategoryPanel([this](NavigationSection section) { jumpTo(section); }, content);
    column->addWidget(m_categories);
    m_history = new HistoryPanel(content);
    column->addWidget(m_history);
    // The stretch keeps the cards packed at the top when the content is shorter than the viewport.
    column->addStretch(1);
    m_scroll->setWidget(content);
    root->addWidget(m_scroll, 1);

    // A ledger change refreshes only the pillars, categories and history. Either metrics signal
    // refreshes the storage card, because its figures also include the size of the caches the
    // scans found.
    connect(&m_stats, &StatsTrackerService::statsChanged, this, &SavingsStatsView::refreshLedger);
    connect(&m_appState, &AppState::systemMetricsChanged, this, &SavingsStatsView::refreshMetrics);
    connect(&m_appState, &AppState::foundCachesChanged, this, &SavingsStatsView::refreshMetrics);
    // restyle reads m_title, m_subtitle and both buttons, so it can only run after buildHeader has
    // set them.
    refreshLedger();
    refreshMetrics();
    restyle();
}

// Lays out the title row: title and subtitle stacked on the left, a stretch, then the two buttons
// on the right. It sets the member pointers that restyle later colours.
QWidget* SavingsStatsView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(28, 16, 28, 16);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = SavingsWidgets::label(NavigationSections::title(NavigationSection::stats), Typography::system(18, QFont::Bold), header);
    m_subtitle = SavingsWidgets::label("File system storage, lifetime cleanup analytics & reclamation tracking",
                                       Typography::system(11), header);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts);
    row->addStretch(1);
    m_runButton = new QPushButton("Run Zeruv Iror", header);
    m_resetButton = new QPushButton("Reset Stats", header);
    for (QPushButton* button : {m_runButton, m_resetButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFlat(true);
        row->addWidget(button);
    }
    // Spacing belongs to the whole layout, so this 8 replaces the 16 set above for every gap in
    // the row, not only the gap between the buttons.
    row->setSpacing(8);
    connect(m_runButton, &QPushButton::clicked, this, [this] { jumpTo(NavigationSection::smartScan); });
    connect(m_resetButton, &QPushButton::clicked, this, &SavingsStatsView::requestReset);
    return header;
}

void SavingsStatsView::jumpTo(NavigationSection section) {
    // A direct assignment: the jump leaves the back/forward history as it was.
    m_appState.setCurrentSection(section);
    // The sound plays after the section has already been switched.
    m_playSound(Theme::SoundName::pop);
}

// m_resetAlert is a QPointer, so it becomes null once the box is destroyed. While an earlier box
// still exists, a second press returns here without opening another.
void SavingsStatsView::requestReset() {
    if (m_resetAlert) return;
    QPushButton* confirm = nullptr;
    QMessageBox* alert = ConfirmationBox::make(this, QStringLiteral("Reset All Stats?"),
                                               QStringLiteral("Clears lifetime savings and all cleanup history. "
                                                              "Cannot be undone."),
                                               QStringLiteral("Reset Everything"), &confirm, true);
    // ConfirmationBox::make fills confirm through the pointer. The ledger is reset only when the
    // box finishes through that button; closing it any other way leaves the ledger untouched.
    connect(alert, &QMessageBox::finished, this, [this, alert, confirm] {
        if (alert->clickedButton() == confirm) m_stats.resetStats();
    });
    m_resetAlert = alert;
    // open() shows the box window-modal and returns at once, so the answer arrives later through
    // finished rather than as a return value.
    alert->open();
}

// Rebuilds the pillar entries from the three lifetime totals and hands each pillar widget its
// entry by position. It then passes the category breakdown and the recent events to their panels.
void SavingsStatsView::refreshLedger() {
    const QList<SavingsRules::Pillar> pillars =
        SavingsRules::pillars(m_stats.totalStorageFreedBytes(), m_stats.totalCleanupSessions(), m_stats.totalItemsCleaned());
    // Reads pillars[i] for every pillar widget, so the list from SavingsRules::pillars must be at
    // least as long as m_pillars.
    for (int i = 0; i < m_pillars.size(); ++i) m_pillars[i]->setPillar(pillars[i]);
    m_categories->setBreakdown(m_stats.categoryBreakdown());
    m_history->setEvents(m_stats.recentEvents());
}

void SavingsStatsView::refreshMetrics() {
    const SystemMetrics& metrics = m_appState.systemMetrics();
    // The bar splits off what was measured: the installed applications the sampler sized and the
    // caches the scans found since the last cleanup (0 until a scan reports: no caches part).
    // The caches the scans find are below the home folder, most in its cache folder: they are a
    // part of this volume's used space only while that folder is on it (not a tmpfs of its own).
    const platform::BaseFolders folders = platform::baseFolders();
    // When the home folder's volume cannot be identified, cachesHere is false and the card gets 0
    // caches bytes.
    const QString volume = platform::machine::volumeIdentityOfPath(folders.home);
    const bool cachesHere = !volume.isEmpty() && platform::machine::volumeIdentityOfPath(folders.cache) == volume;
    m_storage->setFigures({metrics.diskSpace(), metrics.installedAppsBytes, cachesHere ? m_appState.foundCachesBytes() : 0,
                           metrics.fileVaultStatus, metrics.diskName});
    m_history->list()->viewport()->update();  // relative dates move on with each refresh
}

// Fills the whole widget with the screen background on each paint. The scroll viewport and content
// are transparent, so this colour shows behind the cards.
void SavingsStatsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SavingsLook::screenBackground());
}

// The event is forwarded first so QWidget's own handling runs. A restyle then follows both a
// widget and an application palette change, so the header's style sheets pick up the new
// appearance colours.
void SavingsStatsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) restyle();
}

// Style sheets do not follow the palette on their own, so the title, subtitle and both header
// buttons get their colours rewritten here. The reset button passes two pick calls, one for its
// text colour and one for its fill.
void SavingsStatsView::restyle() {
    using namespace SavingsLook;
    SavingsWidgets::setLabelColor(m_title, headerTitle());
    SavingsWidgets::setLabelColor(m_subtitle, secondaryText());
    styleHeaderButton(m_runButton, "sparkles"_sym, Qt::white, Color::hex(u"34C759"));
    styleHeaderButton(m_resetButton, "arrow.counterclockwise"_sym, pick(Qt::white, Qt::black),
                      pick(QColor::fromRgbF(0.16, 0.16, 0.16), QColor::fromRgbF(0.94, 0.94, 0.94)));
    // The panels sit under the scroll area, which does not pass palette changes on reliably.
    m_categories->restyle();
    m_history->restyle();
    // findChildren searches recursively, so every descendant is repainted. The pillars and cards
    // read their colours while painting, and without this they would keep the old colours until
    // their next update.
    for (QWidget* child : findChildren<QWidget*>()) child->update();
    update();
}
