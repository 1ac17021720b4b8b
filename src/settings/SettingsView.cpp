// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsView.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "platform/Symbols.h"
#include "settings/IgnorePathDialog.h"
#include "settings/SettingsPalette.h"
#include "settings/SettingsWidgets.h"
#include "settings/TrashEmptier.h"
#include "shell/AppState.h"
#include "shell/PermissionsManager.h"
#include "style/LiteralLabel.h"
#include "style/Theme.h"
#include "style/Typography.h"

using namespace SettingsWidgets;

namespace {

// A surface painted in one colour from the palette, asked again at every paint.
class Surface : public QWidget {
public:
    // The colour function is called on every paint, so after m_context.dark changes, the rail and
    // divider repaint in the new colours without being recreated.
    explicit Surface(std::function<QColor()> color) : m_color(std::move(color)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_color());
    }

private:
    std::function<QColor()> m_color;
};

// One row of the rail: symbol and title on the highlight of its state.
class TabRow : public QAbstractButton {
public:
    TabRow(SettingsTab tab, bool selected, bool dark) : m_tab(tab), m_selected(selected), m_dark(dark) {
        setObjectName(QStringLiteral("tabRow"));
        // paintEvent draws the raw title itself; this escaped text is only the button's own text
        // and is never painted.
        setText(literalLabel(SettingsTabs::title(tab)));  // a button's "&" is a mnemonic mark
        // 8 + 18 + 8 = 34: an 18-pixel symbol line with 8 pixels above and below, matching the 34
        // of sizeHint.
        setFixedHeight(8 + 18 + 8);
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setChecked(selected);
    }
    SettingsTab tab() const { return m_tab; }
    // 174 is the rail's fixed width of 190 minus the 8-pixel left and right margins of each row's
    // box.
    QSize sizeHint() const override { return {174, 34}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(SettingsPalette::tabHighlight(m_selected, m_dark));
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        const QColor fg = SettingsPalette::tabForeground(m_selected, m_dark);
        // The symbol box is 18 by 17 at x 12, centred vertically. At a height of 34 it starts at y
        // 8.5.
        platform::drawSymbol(p, QRectF(12, (height() - 17) / 2.0, 18, 17), SettingsTabs::iconName(m_tab), fg);
        p.setPen(fg);
        p.setFont(Typography::system(12, m_selected ? QFont::Bold : QFont::Medium));
        // The title starts at x 40 (12 + 18 + 10), right after the symbol and a 10-pixel gap.
        p.drawText(QRectF(12 + 18 + 10, 0, width() - 40, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   SettingsTabs::title(m_tab));
    }

private:
    SettingsTab m_tab;
    bool m_selected;
    bool m_dark;
};

}  // namespace

// The aggregate initialiser follows SettingsContext's field order. rebuild, choosePathToIgnore and
// openAddress start empty and are filled in the body, the first because it captures `this`.
SettingsView::SettingsView(AppState& state, PermissionsManager& permissions,
                           std::function<void(Theme::SoundName)> playSound, QWidget* parent)
    : QWidget(parent),
      m_context{state, permissions, Theme::isDarkAppearance(), {}, {}, {}, std::move(playSound), {}} {
    setObjectName(QStringLiteral("SettingsView"));
    setMinimumSize(680, 500);
    setMaximumSize(780, 600);
    resize(720, 540);
    // Going through scheduleRebuild means a tab that asks for several rebuilds in a row still gets
    // only one.
    m_context.rebuild = [this] { scheduleRebuild(); };
    // The dialog runs modally. Anything but Accepted returns an empty string, which the ignore
    // list treats as cancelled.
    m_context.choosePathToIgnore = [](QWidget* parent) {
        IgnorePathDialog dialog(parent);
        if (dialog.exec() != QDialog::Accepted) return QString();
        return dialog.chosenPath();
    };
    m_context.openAddress = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rail = new Surface([this] { return SettingsPalette::railBackground(m_context.dark); });
    m_rail->setFixedWidth(190);
    m_railLayout = new QVBoxLayout(m_rail);
    m_railLayout->setContentsMargins(0, 0, 0, 0);
    m_railLayout->setSpacing(4);
    row->addWidget(m_rail);
    auto* divider = new Surface([this] { return SettingsPalette::divider(m_context.dark); });
    divider->setFixedWidth(1);
    row->addWidget(divider);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    row->addWidget(m_scroll, 1);

    // The tabs show the state as it is: any published change builds the shown tab again.
    for (auto signal : {&AppState::defaultDeletionModeChanged, &AppState::customIgnorePathsChanged,
                        &AppState::pinnedSectionsChanged, &AppState::lowDiskWarningThresholdGBChanged,
                        &AppState::trashReminderGBChanged, &AppState::systemMetricsChanged})
        connect(&state, signal, this, &SettingsView::scheduleRebuild);
    // Both builds come after m_scroll exists, because rebuildContent reads and sets its scroll
    // bar.
    buildRail();
    rebuildContent();
}

void SettingsView::buildRail() {
    // Old rail widgets are deleted later, not at once. buildRail runs from a rail row's clicked
    // handler through selectTab, and deleting that row immediately would destroy the sender while
    // its signal is still being delivered.
    while (QLayoutItem* item = m_railLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    const bool dark = m_context.dark;
    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 16, 14, 12);
    header->setSpacing(8);
    header->addWidget(new AppLogo(22, 5, 11, dark));
    header->addWidget(text(QStringLiteral("Settings"), Typography::rounded(14, QFont::Bold), SettingsPalette::railTitle(dark)));
    header->addStretch(1);
    auto* headerBox = new QWidget;
    headerBox->setLayout(header);
    m_railLayout->addWidget(headerBox);
    for (SettingsTab tab : SettingsTabs::allCases()) {
        auto* rowBox = new QWidget;
        auto* rowLayout = new QHBoxLayout(rowBox);
        rowLayout->setContentsMargins(8, 0, 8, 0);
        // The row for m_selected is drawn highlighted. The rail is rebuilt whenever the selection
        // or the appearance changes.
        auto* rowButton = new TabRow(tab, tab == m_selected, dark);
        connect(rowButton, &QAbstractButton::clicked, this, [this, tab] { selectTab(tab); });
        rowLayout->addWidget(rowButton);
        m_railLayout->addWidget(rowBox);
    }
    m_railLayout->addStretch(1);
    SheetButton::Look look = SheetButton::prominent(SettingsPalette::doneFill());
    look.fontSize = 12;
    look.weight = QFont::Bold;
    look.radius = 7;
    look.padding = QMargins(0, 7, 0, 7);
    look.expand = true;
    auto* done = new SheetButton(QStringLiteral("Done"), "checkmark"_sym, look);
    done->setObjectName(QStringLiteral("doneButton"));
    // Done closes nothing itself; it only clears the state's showingSettings flag.
    connect(done, &QAbstractButton::clicked, this, [this] { m_context.state.setShowingSettings(false); });
    auto* doneBox = new QWidget;
    auto* doneLayout = new QHBoxLayout(doneBox);
    doneLayout->setContentsMargins(14, 14, 14, 14);
    doneLayout->addWidget(done);
    m_railLayout->addWidget(doneBox);
}

// Switching tabs rebuilds at once instead of scheduling. The scroll reset must come after
// rebuildContent, which otherwise restores the previous tab's scroll position.
void SettingsView::selectTab(SettingsTab tab) {
    m_selected = tab;
    buildRail();
    rebuildContent();
    m_scroll->verticalScrollBar()->setValue(0);
    m_context.play(Theme::SoundName::pop);
}

void SettingsView::scheduleRebuild() {
    // The flag merges calls: a second request before the timer fires returns here, so two state
    // changes in one handler give a single rebuild.
    if (m_rebuildPending) return;
    m_rebuildPending = true;
    // Later, never inside the handler of a control the rebuild replaces.
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuildContent();
    });
}

void SettingsView::rebuildContent() {
    // The position is saved before the page is replaced, so rebuilding the same tab after a state
    // change keeps the user where they were.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* page = new Surface([this] { return SettingsPalette::contentBackground(m_context.dark); });
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    QWidget* content = nullptr;
    // Every SettingsTab value has a case, so `content` is set for any tab the rail can select.
    switch (m_selected) {
        case SettingsTab::general: content = SettingsTabsContent::general(m_context); break;
        case SettingsTab::cleaning: content = SettingsTabsContent::safetyAndRules(m_context); break;
        case SettingsTab::sidebar: content = SettingsTabsContent::favorites(m_context); break;
        case SettingsTab::permissions: content = SettingsTabsContent::permissions(m_context); break;
        case SettingsTab::more: content = SettingsTabsContent::moreFrom(m_context); break;
        case SettingsTab::about: content = SettingsTabsContent::about(m_context); break;
    }
    content->setObjectName(QStringLiteral("tabContent"));
    column->addWidget(content);
    column->addStretch(1);
    // takeWidget hands the old page back to this code, and it is deleted once control returns to
    // the event loop.
    QWidget* old = m_scroll->takeWidget();
    if (old) old->deleteLater();
    m_scroll->setWidget(page);
    m_content = content;
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void SettingsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Either palette event makes the view check the appearance again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = Theme::isDarkAppearance();
        // A palette change that leaves the appearance as it was rebuilds nothing.
        if (dark == m_context.dark) return;
        m_context.dark = dark;
        // The rail is rebuilt at once, while the page waits for the deferred rebuild. Both Surface
        // backgrounds pick up the new colours at their next paint.
        buildRail();
        scheduleRebuild();
    }
}
