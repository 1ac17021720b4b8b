// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubar/MenuBarCompanionView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/MainThreadHandoff.h"
#include "core/StatsTrackerService.h"
#include "core/TrashEngine.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/IrreversibleQuestions.h"
#include "toolkit/RecordedRemoval.h"
#include "toolkit/TrashQuestion.h"
#include "toolkit/TrashEmptiedNotice.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "platform/RevealInFileManager.h"
#include "platform/Symbols.h"
#include "monitoring/SystemHealth.h"
#include "shell/AppState.h"
#include "shell/MenuBarExtra.h"
#include "shell/QuitSequence.h"
#include "shell/ToolServices.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "toolkit/VitalsFeed.h"
#include "toolkit/PointerRest.h"
#include "toolkit/RunningAppRows.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/SignalQuestions.h"

using namespace ToolWidgets;
using companion::ItemRow;
using companion::RowAction;

namespace {

// Colours come from the current theme each time they are called; buildFrame calls them again after
// a palette change so the panel takes the new look.
QColor panelFill() { return isDark() ? hex("121214") : QColor::fromRgbF(0.98f, 0.98f, 0.98f); }
QColor surfaceFill() { return isDark() ? hex("18181A") : QColor::fromRgbF(0.95f, 0.95f, 0.95f); }
QColor outline() { return whiteOrBlack(0.08, 0.06); }

// A rounded card holding a box layout in the given direction; callers reach that layout through
// boxLayout(box).
QWidget* surface(QBoxLayout::Direction direction, const QMargins& margins, int spacing) {
    auto* box = new RoundedBox(surfaceFill(), outline(), 12);
    auto* layout = new QBoxLayout(direction, box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return box;
}

using Updates = QList<std::function<void()>>;

QLabel* clippedText(const QString& value, const QFont& font, const QColor& colour) { return fitted(value, font, colour); }

// A text that wraps between words within the room its layout gives, as tall as its lines; a word
// wider than a line is broken inside it.
QLabel* wrapping(const QFont& font, const QColor& colour) { return fittedLines(QString(), font, colour); }

// A row of the CPU, Memory, Storage and Containers lists: an icon and two lines of text.
constexpr int kRowPadding = 4;
constexpr int kRowIcon = 19;
constexpr int kRowLineGap = 1;
QFont rowTitleFont() { return Typography::system(11.5, QFont::DemiBold); }
QFont rowSubtitleFont() { return Typography::system(9); }

}  // namespace

// Fits two text lines, or the icon if it is taller, plus padding. With a 15-pixel title line and a
// 12-pixel subtitle line this gives max(15 + 1 + 12, 19) + 2 × 4 = 36.
int MenuBarCompanionView::companionRowHeight() {
    const int lines = QFontMetrics(rowTitleFont()).height() + kRowLineGap + QFontMetrics(rowSubtitleFont()).height();
    return std::max(lines, kRowIcon) + 2 * kRowPadding;
}

namespace {

// The source is called once to build the card and again on every update. Only the title and
// subtitle are refreshed; the icon and tint stay as built, which is why contentShape includes the
// overview hero's icon and tint.
QWidget* heroCard(std::function<companion::Hero()> source, Updates& updates) {
    const companion::Hero hero = source();
    QWidget* box = surface(QBoxLayout::LeftToRight, QMargins(10, 8, 10, 8), 10);
    QBoxLayout* row = boxLayout(box);
    row->addWidget(symbolTile(hero.icon, 13, hex(hero.tintHex), hex(hero.tintHex, 0.18), 30, 15));
    auto* words = new QVBoxLayout;
    words->setSpacing(1);
    QLabel* title = clippedText(hero.title, Typography::system(12.5, QFont::Bold), contrastText());
    QLabel* subtitle = wrapping(Typography::system(10), secondaryText());
    words->addWidget(title);
    words->addWidget(subtitle);
    row->addLayout(words, 1);
    const auto fill = [title, subtitle](const companion::Hero& h) {
        title->setText(h.title);
        subtitle->setText(h.subtitle);
    };
    fill(hero);
    // Update closures live in the view's list and can outlive the card, so the guard skips them
    // once the card has been deleted.
    const QPointer<QWidget> guard(box);
    updates.append([guard, fill, source] {
        if (guard) fill(source());
    });
    return box;
}

// Whether a bar or a status row is built depends only on the first line read: ratio wins over
// statusSubtitle. contentShape records which one was built, so a change of kind triggers a rebuild
// rather than an update.
QWidget* metricLine(std::function<companion::MetricLine()> source, Updates& updates) {
    const companion::MetricLine line = source();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->addWidget(sharpSymbol(line.icon, 9.5, hex(line.colorHex)));
    QLabel* label = clippedText(line.label, Typography::system(10.5, QFont::Medium), secondaryText());
    top->addWidget(label, 1);
    QLabel* value = paletteText(line.value, Typography::rounded(10.5, QFont::Bold), contrastText());
    top->addWidget(value);
    column->addLayout(top);
    ProportionBar* bar = nullptr;
    QLabel* status = nullptr;
    if (line.ratio) {
        // The bar starts empty; fill sets its real width function right away.
        bar = new ProportionBar([](double) { return 0.0; }, hex(line.colorHex), whiteOrBlack(0.08, 0.06));
        bar->setFixedHeight(4);
        column->addWidget(bar);
    } else if (line.statusSubtitle) {
        auto* statusRow = new QHBoxLayout;
        statusRow->setSpacing(4);
        auto* dot = new RoundedBox(hex(line.colorHex), Qt::transparent, 3);
        dot->setFixedSize(5, 5);
        statusRow->addWidget(dot);
        status = clippedText(QString(), Typography::system(9), secondaryText());
        statusRow->addWidget(status, 1);
        column->addLayout(statusRow);
    }
    const auto fill = [label, value, bar, status](const companion::MetricLine& l) {
        label->setText(l.label);
        value->setText(l.value);
        // A bar exists only if the first line had a ratio. An update without one leaves the bar at
        // its last width.
        if (bar && l.ratio) {
            const double ratio = *l.ratio;
            // The bar calls this with its own width when painting, so the fill follows the bar's
            // size.
            bar->setFillWidth([ratio](double w) { return companion::metricBarWidth(ratio, w); });
        }
        if (status && l.statusSubtitle) status->setText(*l.statusSubtitle);
    };
    fill(line);
    const QPointer<QWidget> guard(block);
    updates.append([guard, fill, source] {
        if (guard) fill(source());
    });
    return block;
}

// A row whose action symbol turns red while the pointer is over the row.
class HoverRow : public QWidget {
public:
    QLabel* actionGlyph = nullptr;
    QString actionIcon;

protected:
    // The glyph's parent is the action button; a disabled button (a row with no action, or an
    // ended row) is not tinted.
    void enterEvent(QEnterEvent*) override {
        // An ended row's button offers nothing: it does not light up.
        if (actionGlyph && actionGlyph->parentWidget() && actionGlyph->parentWidget()->isEnabled()) tint(hex("FF3B30"));
    }
    // Restores the button's resting colour: secondary text at 40% of its own opacity, the colour
    // itemRowWidget gives the button.
    void leaveEvent(QEvent*) override {
        const QColor soft = secondaryText();
        tint(Color::withOpacity(soft, soft.alphaF() * 0.4));
    }

private:
    void tint(const QColor& colour) {
        // Redraws the symbol at the label's current width in the new colour; a row without an
        // action has no glyph, so nothing happens.
        if (actionGlyph) actionGlyph->setPixmap(platform::symbolPixmap(actionIcon, actionGlyph->width(), colour, 2.0));
    }
};

}  // namespace

// Wires the view to the shared services. Wherever the view calls one of these functions directly,
// it checks that the function is set first.
MenuBarCompanionView::Environment MenuBarCompanionView::Environment::standard() {
    Environment env;
    env.triggerPortsScan = [] { SystemMonitorService::shared().triggerBackgroundPortsScan(); };
    env.triggerTrashScan = [](bool force) { SystemMonitorService::shared().triggerBackgroundTrashScan(force); };
    env.emptyTrash = [](const platform::Consent& yes) { return TrashEngine::shared().emptyAllTrashBins(yes); };
    env.openUrl = [](const QUrl& url, QObject* context, std::function<void(bool)> answered) {
        platform::openWithDesktop(url, context, std::move(answered));
    };
    env.openMainWindow = &MenuBarExtra::openMainWindow;
    env.quitApplication = [] { QuitSequence::shared().request(); };
    env.playSound = ToolServices::standard().playSound;
    return env;
}

// The purge state gets the same sound player as the view, and the container monitor gets the
// environment's list and stop functions.
MenuBarCompanionView::MenuBarCompanionView(AppState* state, VitalsFeed* vm, Environment environment,
                                           QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_vm(vm),
      m_env(std::move(environment)),
      m_panel(m_env.playSound),
      m_containers(m_env.containers) {
    // Lets the area outside the rounded panel stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // The empty Containers card computes its text height from this same width of 324.
    setFixedWidth(324);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* panel = new RoundedBox(panelFill(), outline(), 16);
    panel->setObjectName("companionPanel");
    root->addWidget(panel);
    m_column = new QVBoxLayout(panel);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(10);
    // The layout keeps the panel at least as large as its content's minimum size.
    m_column->setSizeConstraint(QLayout::SetMinimumSize);

    // A zero-interval single shot folds every change signal from one event-loop turn into a single
    // rebuild.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &MenuBarCompanionView::rebuildNow);
    connect(&m_panel, &CompanionState::changed, this, &MenuBarCompanionView::scheduleRebuild);
    connect(&m_containers, &ContainerMonitor::changed, this, &MenuBarCompanionView::scheduleRebuild);
    if (m_vm) connect(m_vm, &VitalsFeed::aggregatedAppsChanged, this, &MenuBarCompanionView::scheduleRebuild);
    if (m_state) connect(m_state, &AppState::systemMetricsChanged, this, &MenuBarCompanionView::scheduleRebuild);
    // The first content is built at once, not on the timer, so the panel has a size before it is
    // first shown.
    rebuildNow();
}

void MenuBarCompanionView::play(Theme::SoundName sound) {
    if (m_env.playSound) m_env.playSound(sound);
}

void MenuBarCompanionView::scheduleRebuild() {
    // A hidden panel catches up when it is shown again.
    if (!isVisible()) {
        m_behind = true;
        return;
    }
    // If the timer is already running, a rebuild is queued and nothing more is needed.
    if (!m_rebuild.isActive()) m_rebuild.start();
}

void MenuBarCompanionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Keeps sampling held while the panel is visible, keyed by this view; hideEvent releases the
    // same key.
    if (m_vm) m_vm->holdSampling(this);
    if (m_behind) {
        m_behind = false;
        scheduleRebuild();
    }
    if (m_env.triggerPortsScan) m_env.triggerPortsScan();
    // Passes true to force a Trash scan, so the Storage figures are fresh each time the panel
    // opens.
    if (m_env.triggerTrashScan) m_env.triggerTrashScan(true);
    // Containers are listed again on every show; the answer arrives later through changed().
    m_containers.refresh();
}

void MenuBarCompanionView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_vm) m_vm->releaseSampling(this);
}

void MenuBarCompanionView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        // Colours are built into the frame's widgets, so a palette change marks the frame for
        // rebuilding instead of just updating it.
        m_frameStale = true;
        scheduleRebuild();
    }
}

void MenuBarCompanionView::selectTab(MenuBarTab tab) {
    m_panel.setSelectedTab(tab);
    play(Theme::SoundName::pop);
    // Switching to the Storage tab forces a Trash scan. Switching to the Containers tab rescans
    // ports and lists containers again, so these tabs are fresh when opened.
    if (tab == MenuBarTab::disk && m_env.triggerTrashScan) m_env.triggerTrashScan(true);
    if (tab == MenuBarTab::developer) {
        if (m_env.triggerPortsScan) m_env.triggerPortsScan();
        m_containers.refresh();
    }
}

// Opens the main window first. A tab that has a primary section navigates there; a tab without one
// starts the memory purge through the panel state.
void MenuBarCompanionView::pressPrimary() {
    if (m_env.openMainWindow) m_env.openMainWindow();
    const MenuBarTab tab = m_panel.selectedTab();
    if (const auto section = menubar_tabs::primarySection(tab)) {
        if (m_state) m_state->navigateTo(*section);
    } else if (m_vm) {
        m_panel.startPurge(*m_vm);
    }
}

void MenuBarCompanionView::runRowAction(const ItemRow& row) {
    // The metrics are read once, when the action is chosen; without an app state they are empty,
    // and no server or port row can match.
    const SystemMetrics metrics = m_state ? m_state->systemMetrics() : SystemMetrics{};
    switch (row.action) {
        case RowAction::none: return;
        // Signals are asked first, each in a window of its own: the popup closes when another window
        // opens over it.
        case RowAction::quitApp:
            if (m_vm)
                for (const auto& app : m_vm->aggregatedApps())
                    if (QString::number(app.id) == row.id) {
                        SignalQuestions::askQuitApp(nullptr, m_vm, app);
                        break;
                    }
            return;
        case RowAction::stopServer:
            for (const DevProjectServerInfo& s : metrics.devProjects)
                if (s.id == row.id && m_vm) SignalQuestions::askStopServers(nullptr, m_vm, {s}, rescanPorts());
            return;
        case RowAction::killPortProcess:
            for (const ListeningPortInfo& p : metrics.listeningPorts)
                if (p.id == row.id && m_vm) SignalQuestions::askFreePort(nullptr, m_vm, p, rescanPorts());
            return;
        case RowAction::emptyTrash: {
            // Asked in a window of its own: the popup closes when another window opens over it.
            // The question states what the Trash holds when it is asked, measured then.
            QPointer<MenuBarCompanionView> self(this);
            // The view may be gone by the time the answer comes, so the guard drops the emptying
            // in that case.
            TrashQuestion::askMeasured(this, nullptr, m_env.measureTrash, [self](const platform::Consent& yes, int) {
                if (self) self->emptyTrash(yes);
            });
            return;  // the sound comes with the answer
        }
        case RowAction::stopContainer: {
            // Stopping a container signals its processes: asked first, as every signal is.
            const QString id = row.id.mid(QStringLiteral("container_").size());
            const auto& listed = m_containers.listing().containers;
            const auto it = std::find_if(listed.begin(), listed.end(), [&](const ContainerInfo& c) { return c.id == id; });
            // A container no longer in the latest listing is not asked about.
            if (it == listed.end()) return;
            QPointer<MenuBarCompanionView> self(this);
            IrreversibleGate::ask(nullptr, companion::stopContainerQuestion(*it), [self, id](const platform::Consent& yes, int) {
                if (!self) return;
                // The monitor checks both the id and the consent again, so a refusal stops nothing
                // and leaves the listing as it is.
                self->m_containers.stop(id, yes);
                self->play(Theme::SoundName::pop);
            });
            return;
        }
    }
    play(Theme::SoundName::pop);
}

// Captures the scan function by value, so the callback still works after the question window
// outlives this call.
std::function<void()> MenuBarCompanionView::rescanPorts() const {
    return [scan = m_env.triggerPortsScan] {
        if (scan) scan();
    };
}

// runRemoval runs the emptying with the user's consent and hands its result to the second
// function. The state is guarded because it may be destroyed before the result arrives.
void MenuBarCompanionView::emptyTrash(const platform::Consent& yes) {
    QPointer<AppState> state(m_state);
    const auto empty = m_env.emptyTrash;
    // The quit waits until the ledger holds what went.
    runRemoval(
        this, [empty, yes] { return empty ? empty(yes) : EmptiedTrash{}; },
        [state](EmptiedTrash emptied) {
            // Without an app state nothing is recorded and no notice is shown.
            if (!state) return;
            StatsTrackerService::shared().recordTrashEmptied(emptied);
            // What stayed in the Trash is said, in the failure look.
            const TrashEmptiedNotice notice = trashEmptiedNotice(emptied);
            state->showToast(notice.title, notice.message, notice.isSuccess);
            // Metrics are refreshed so the Storage row shows what the Trash holds now.
            state->refreshMetrics();
        });
    // The pop plays at once, when the answer is given, without waiting for the emptying to finish.
    play(Theme::SoundName::pop);
}

QWidget* MenuBarCompanionView::tabBar() {
    // Built again with every frame; m_tabButtons is cleared first, so updateFrame styles only the
    // buttons on screen.
    auto* well = new RoundedBox(isDark() ? hex("1A1A1D") : QColor::fromRgbF(0.91f, 0.91f, 0.91f), outline(), 10);
    well->setObjectName("companionTabBar");
    // One row of 32-point tabs: the panel's spare height (a taller tab's content arriving) goes
    // below it, never into the bar.
    well->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(well);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(3);
    m_tabButtons.clear();
    for (MenuBarTab tab : menubar_tabs::allCases()) {
        QPushButton* b = paintedButton(menubar_tabs::icon(tab), QString(), Typography::system(13, QFont::Medium), secondaryText(),
                                     Qt::transparent, 8, 0, 0, [this, tab] { selectTab(tab); });
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFixedHeight(32);
        b->setAccessibleName(menubar_tabs::rawValue(tab));
        b->setToolTip(menubar_tabs::rawValue(tab));
        // Stores the tab on each button so updateFrame can find which tab a button stands for.
        b->setProperty("tab", int(tab));
        // Centres the icon inside the painted button's own layout.
        qobject_cast<QBoxLayout*>(b->layout())->setAlignment(Qt::AlignCenter);
        m_tabButtons.append(b);
        row->addWidget(b, 1);
    }
    return well;
}

// Only texts, bar width and the button's enabled state change after the row is built; the icon,
// tint, browser button and action stay fixed, and rowsShape covers exactly these so that a change
// to them rebuilds the list.
QWidget* MenuBarCompanionView::itemRowWidget(const ItemRow& row, QList<RowFill>& fills) {
    auto* widget = new HoverRow;
    widget->setObjectName(QStringLiteral("companionRow"));
    // Every row is one height on every tab, whatever the panel's spare height or the length of its
    // texts: two lines, each elided with the whole text as its tooltip.
    widget->setFixedHeight(companionRowHeight());
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, kRowPadding, 0, kRowPadding);
    line->setSpacing(8);
    // The icon sits in a holder of one fixed size, an application's picture or a symbol alike.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("companionRowIcon"));
    holder->setFixedSize(kRowIcon, kRowIcon);
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->setAlignment(Qt::AlignCenter);
    // An application row shows its bundle's icon; any other row shows its symbol in the row's
    // tint.
    if (row.bundleId) centred->addWidget(running_apps::appIcon(row.bundleId, kRowIcon, row.tintHex));
    else centred->addWidget(sharpSymbol(row.systemIcon, 12.5, hex(row.tintHex)));
    line->addWidget(holder, 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(kRowLineGap);
    QLabel* title = clippedText(QString(), rowTitleFont(), contrastText());
    QLabel* subtitle = clippedText(QString(), rowSubtitleFont(), secondaryText());
    subtitle->setObjectName(QStringLiteral("companionRowSubtitle"));
    words->addWidget(title);
    words->addWidget(subtitle);
    line->addLayout(words, 1);
    line->addSpacing(4);
    // The bar starts empty; the first fill sets its width.
    auto* bar = new ProportionBar([](double) { return 0.0; }, hex(row.tintHex), whiteOrBlack(0.10, 0.08));
    bar->setFixedSize(36, 4);
    line->addWidget(bar);
    QLabel* metric = paletteText(QString(), Typography::rounded(10.5, QFont::Bold), contrastText());
    metric->setObjectName(QStringLiteral("companionRowMetric"));
    // A minimum width of 42 keeps the figures of one list right-aligned in a common column.
    metric->setMinimumWidth(42);
    metric->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(metric);
    if (row.browserPort) {
        const QUrl url(companion::loopbackAddress(*row.browserPort));
        QPushButton* open = paintedButton("arrow.up.forward.app.fill", QString(), Typography::system(10.5, QFont::DemiBold),
                                        hex("10B981"), Qt::transparent, 0, 1, 1, [this, url] {
                                            // With an invalid address or no opener, only the sound
                                            // plays.
                                            if (url.isValid() && m_env.openUrl) {
                                                // No browser to open it is said, as a reveal with no
                                                // file manager is.
                                                QPointer<AppState> state(m_state);
                                                m_env.openUrl(url, this, [state, url](bool opened) {
                                                    // The answer comes later, so the state is guarded;
                                                    // only a refusal to open shows the failure toast.
                                                    if (!opened && state)
                                                        state->showToast(companion::noBrowserTitle(),
                                                                         companion::noBrowserMessage(url.toString()), false);
                                                });
                                            }
                                            play(Theme::SoundName::pop);
                                        });
        // A 16-point box, as the close button's: the row's words keep the rest of its width.
        open->setFixedSize(16, 16);
        open->setToolTip(QStringLiteral("Visit in browser (http://localhost)"));
        open->setAccessibleName(QStringLiteral("Visit ") + row.title);
        line->addWidget(open);
    }
    // The action's slot is kept in every row, with or without a button in it, so that the bars and
    // figures of one list stand in one column (the rows of this program or of the session offer
    // no quit, and their figures once sat a button's width to the right).
    const QString icon = row.action == RowAction::emptyTrash ? QStringLiteral("trash.circle.fill")
                                                              : QStringLiteral("xmark.circle.fill");
    const QColor soft = secondaryText();
    // Only the id and action are copied into the click handler, since runRowAction reads nothing
    // else and looks the item up again by id.
    ItemRow target;
    target.id = row.id;
    target.action = row.action;
    QPushButton* act = paintedButton(icon, QString(), Typography::system(10.5), Color::withOpacity(soft, soft.alphaF() * 0.4),
                                     Qt::transparent, 0, 1, 1, [this, target] { runRowAction(target); });
    // A 16-point box, as the visit button's: the row's words keep the rest of its width.
    act->setFixedSize(16, 16);
    line->addWidget(act);
    if (row.action != RowAction::none) {
        act->setToolTip(row.action == RowAction::emptyTrash ? QStringLiteral("Empty the Trash")
                                                            : QStringLiteral("Close process / Stop server"));
        act->setAccessibleName(QStringLiteral("Act on ") + row.title);
        // The painted button's label is handed to HoverRow; rows without an action leave
        // actionGlyph null, so hovering over them tints nothing.
        widget->actionGlyph = act->findChild<QLabel*>();
        widget->actionIcon = icon;
    } else {
        // Keeping its size while hidden leaves the slot's width in the row, so the bar and figure
        // line up with rows that do offer an action.
        QSizePolicy kept = act->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        act->setSizePolicy(kept);
        act->setEnabled(false);
        act->hide();
    }
    const bool offersAct = row.action != RowAction::none;
    // Passing null means the row's item is gone from the list.
    fills.append([title, subtitle, metric, bar, act, offersAct](const ItemRow* r) {
        if (!r) {
            // Ended under the pointer: the row stays where it is, says so and offers nothing.
            subtitle->setText(QStringLiteral("Ended"));
            metric->setText(QStringLiteral("\u2014"));
            bar->setFillWidth([](double) { return 0.0; });
            // Disabled, the button no longer reacts to clicks, and HoverRow no longer tints it.
            act->setEnabled(false);
            return;
        }
        title->setText(r->title);
        subtitle->setText(r->subtitle);
        metric->setText(r->metric);
        const double progress = r->progress;
        bar->setFillWidth([progress](double) { return companion::itemBarWidth(progress); });
        // Re-enabled only for rows built with an action, so a hidden placeholder button stays
        // disabled.
        act->setEnabled(offersAct);
    });
    // The row's first fill uses the row it was built from.
    fills.last()(&row);
    return widget;
}

// Row ids are recorded in build order; each later update looks up every id in the fresh list.
QWidget* MenuBarCompanionView::rowList(std::function<QList<ItemRow>()> source) {
    const QList<ItemRow> rows = source();
    QWidget* box = surface(QBoxLayout::TopToBottom, QMargins(10, 5, 10, 5), 0);
    QBoxLayout* column = boxLayout(box);
    QList<RowFill> fills;
    QStringList ids;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ids << rows[i].id;
        column->addWidget(itemRowWidget(rows[i], fills));
        // Dividers are placed between rows only, never after the last one.
        if (i + 1 < rows.size()) {
            auto* indent = new QHBoxLayout;
            indent->setContentsMargins(34, 0, 0, 0);
            indent->addWidget(panelDivider(outline()));
            column->addLayout(indent);
        }
    }
    // An empty list keeps a 12-pixel card, so it still shows.
    if (rows.isEmpty()) box->setMinimumHeight(12);
    const QPointer<QWidget> guard(box);
    // Each row is filled with its own item's figures, found by identity: while the rows wait for
    // the pointer to leave, the list may hold them in another order, or no longer hold one.
    m_updates.append([guard, fills, source, ids] {
        if (!guard) return;
        const QList<ItemRow> fresh = source();
        for (qsizetype i = 0; i < fills.size(); ++i) {
            // If the ids were [a, b] and the fresh list is [b, c], row a shows "Ended", row b gets
            // b's new figures, and c waits for a rebuild, which the changed shape requests.
            const auto found = std::find_if(fresh.begin(), fresh.end(), [&](const ItemRow& r) { return r.id == ids[i]; });
            fills[i](found == fresh.end() ? nullptr : &*found);
        }
    });
    return box;
}

namespace {

// Joins the parts of each row that are fixed at build time (id, action, bundle, port, icon, tint),
// never its texts or figures. Equal shapes mean the rows can be updated in place; different shapes
// mean they must be rebuilt.
QString rowsShape(const QList<ItemRow>& rows) {
    QString shape;
    for (const ItemRow& r : rows)
        shape += r.id + QLatin1Char('/') + QString::number(int(r.action)) + QLatin1Char('/') + r.bundleId.value_or(QString()) +
                 QLatin1Char('/') + QString::number(r.browserPort.value_or(0)) + QLatin1Char('/') + r.systemIcon +
                 QLatin1Char('/') + r.tintHex + QLatin1Char(';');
    return shape;
}

}  // namespace

// Without an app state, the placeholder metrics, no anomalies and a threshold of 0 are assessed.
system_health::Assessment MenuBarCompanionView::health() const {
    const SystemMetrics m = m_state ? m_state->systemMetrics() : SystemMetrics::placeholder();
    return system_health::assess(m, m_vm ? m_vm->activeAnomalies() : QList<SystemAnomaly>{},
                                 m_state ? m_state->lowDiskWarningThresholdGB() : 0);
}

// The first section before '|' is the tab's number; rebuildNow compares it to tell a change on the
// same tab from a switch to another tab.
QString MenuBarCompanionView::contentShape() const {
    const SystemMetrics m = m_state ? m_state->systemMetrics() : SystemMetrics::placeholder();
    const QList<AggregatedAppProcessInfo> apps = m_vm ? m_vm->aggregatedApps() : QList<AggregatedAppProcessInfo>{};
    QString shape = QString::number(int(m_panel.selectedTab())) + QLatin1Char('|');
    switch (m_panel.selectedTab()) {
        case MenuBarTab::overview:
            for (const companion::MetricLine& l : companion::overviewLines(m))
                shape += l.icon + l.colorHex + (l.ratio ? QLatin1Char('r') : l.statusSubtitle ? QLatin1Char('s') : QLatin1Char('-'));
            // The hero's icon and tint are fixed once built, so a change in them must alter the
            // shape.
            shape += QLatin1Char('|') + companion::overviewHero(m, health()).icon +
                     companion::overviewHero(m, health()).tintHex;
            break;
        case MenuBarTab::cpu: shape += rowsShape(companion::cpuRows(apps)); break;
        case MenuBarTab::memory: shape += rowsShape(companion::memoryRows(apps)); break;
        case MenuBarTab::disk: shape += rowsShape(companion::storageRows(m)); break;
        // The two lists are kept apart by '|', so a row moving between them still changes the
        // shape.
        case MenuBarTab::developer:
            shape += rowsShape(companion::serverOrPortRows(m)) + QLatin1Char('|') +
                     rowsShape(companion::containerRows(m_containers.listing().containers));
            break;
    }
    return shape;
}

// Builds the current tab's widgets and registers their update closures in m_updates. The closures
// read the state and feed through QPointers, so updates after either is gone fall back to
// placeholder metrics or an empty application list.
QWidget* MenuBarCompanionView::tabContent() {
    const SystemMetrics m = m_state ? m_state->systemMetrics() : SystemMetrics::placeholder();
    QPointer<AppState> state(m_state);
    QPointer<VitalsFeed> vm(m_vm);
    const auto metrics = [state] { return state ? state->systemMetrics() : SystemMetrics::placeholder(); };
    const auto apps = [vm] { return vm ? vm->aggregatedApps() : QList<AggregatedAppProcessInfo>{}; };
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    switch (m_panel.selectedTab()) {
        case MenuBarTab::overview: {
            QPointer<MenuBarCompanionView> self(this);
            column->addWidget(heroCard(
                [self, metrics] {
                    return companion::overviewHero(metrics(), self ? self->health() : system_health::Assessment{});
                },
                m_updates));
            QWidget* card = surface(QBoxLayout::TopToBottom, QMargins(11, 11, 11, 11), 8);
            // The number of lines is fixed when the card is built. Each closure picks its own line
            // by index and gets an empty MetricLine if the fresh list is shorter.
            const auto lines = companion::overviewLines(m);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) boxLayout(card)->addWidget(panelDivider(outline()));
                boxLayout(card)->addWidget(metricLine(
                    [metrics, i] {
                        const auto fresh = companion::overviewLines(metrics());
                        return i < fresh.size() ? fresh[i] : companion::MetricLine{};
                    },
                    m_updates));
            }
            column->addWidget(card);
            break;
        }
        case MenuBarTab::cpu:
            column->addWidget(heroCard([metrics] { return companion::cpuHero(metrics()); }, m_updates));
            column->addWidget(rowList([apps] { return companion::cpuRows(apps()); }));
            break;
        case MenuBarTab::memory:
            column->addWidget(heroCard([metrics] { return companion::memoryHero(metrics()); }, m_updates));
            column->addWidget(rowList([apps] { return companion::memoryRows(apps()); }));
            break;
        case MenuBarTab::disk:
            column->addWidget(heroCard([metrics] { return companion::storageHero(metrics()); }, m_updates));
            column->addWidget(rowList([metrics] { return companion::storageRows(metrics()); }));
            break;
        case MenuBarTab::developer: {
            const auto& containers = m_containers.listing().containers;
            // A plain pointer to the member monitor is enough: the closures live in m_updates,
            // which belongs to this same view.
            const ContainerMonitor* monitor = &m_containers;
            column->addWidget(heroCard(
                [metrics, monitor] { return companion::developerHero(metrics(), monitor->listing().containers.size()); },
                m_updates));
            const QList<ItemRow> servers = companion::serverOrPortRows(m);
            // Each list is added only if it has rows at build time. When rows appear or disappear
            // later, the shape changes and the tab is rebuilt.
            if (!servers.isEmpty()) column->addWidget(rowList([metrics] { return companion::serverOrPortRows(metrics()); }));
            if (!containers.isEmpty())
                column->addWidget(rowList([monitor] { return companion::containerRows(monitor->listing().containers); }));
            // Only when both lists are empty does the tab show the empty-state card.
            if (servers.isEmpty() && containers.isEmpty()) {
                QWidget* empty = surface(QBoxLayout::TopToBottom, QMargins(12, 12, 12, 12), 10);
                QLabel* heading = paletteText("Ports Clear \u00B7 Zero Hanging Daemons", Typography::system(12, QFont::DemiBold),
                                       contrastText());
                heading->setWordWrap(true);
                heading->setAlignment(Qt::AlignCenter);
                auto* title = new QHBoxLayout;
                title->setSpacing(8);
                title->addWidget(sharpSymbol("checkmark.circle.fill", 14, hex("10B981")));
                title->addWidget(heading, 1);
                boxLayout(empty)->addLayout(title);
                QLabel* hint = paletteText("When you run Next.js, Vite, Node, Docker or Python servers, they will appear here "
                                    "with 1-click browser launch and port killing.",
                                    Typography::system(10.5), secondaryText());
                hint->setWordWrap(true);
                hint->setAlignment(Qt::AlignCenter);
                // The panel sizes itself from its content's hints: give the wrapped text the
                // height it needs at the card's inner width.
                hint->setMinimumHeight(hint->heightForWidth(324 - 2 * 12 - 2 * 12));
                boxLayout(empty)->addWidget(hint);
                column->addWidget(empty);
            }
            break;
        }
    }
    // The panel's spare height (a popup given more than its content asks) goes below the cards.
    column->addStretch(1);
    return content;
}

// The primary title comes from the tab and purge state at build time; updateFrame sets it again on
// every rebuild.
QWidget* MenuBarCompanionView::bottomBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor fill = isDark() ? hex("202024") : QColor::fromRgbF(0.90f, 0.90f, 0.90f);
    const MenuBarTab tab = m_panel.selectedTab();
    m_primary = paintedButton(QString(), companion::primaryButtonTitle(tab, m_panel.purgeToast(), m_panel.isPurging()),
                            Typography::system(11, QFont::Bold), contrastText(), fill, 7, 10, 0, [this] { pressPrimary(); });
    m_primary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_primary->setFixedHeight(30);
    qobject_cast<QBoxLayout*>(m_primary->layout())->setAlignment(Qt::AlignCenter);
    row->addWidget(m_primary, 1);
    QPushButton* settings = paintedButton("gearshape.fill", QString(), Typography::system(11), secondaryText(), fill, 7, 8, 0, [this] {
        // Settings opens in the main window, so that window is raised first.
        if (m_env.openMainWindow) m_env.openMainWindow();
        if (m_state) m_state->setShowingSettings(true);
    });
    settings->setFixedSize(30, 30);
    settings->setToolTip(QStringLiteral("Open Settings (Ctrl+,)"));
    settings->setAccessibleName(QStringLiteral("Settings"));
    row->addWidget(settings);
    QPushButton* quit = paintedButton("power", "Quit", Typography::system(10.5, QFont::DemiBold), secondaryText(), fill, 7, 7, 0, [this] {
        if (m_env.quitApplication) m_env.quitApplication();
    });
    quit->setFixedHeight(30);
    quit->setToolTip(QStringLiteral("Quit Harborstead"));
    row->addWidget(quit);
    return bar;
}

// Clearing the column deletes the content too, so m_content is reset and m_shape cleared, which
// makes the next comparison in rebuildNow build new content.
void MenuBarCompanionView::buildFrame() {
    if (auto* panel = findChild<RoundedBox*>("companionPanel")) panel->setColors(panelFill(), outline());
    clearLayout(m_column);
    m_updates.clear();
    m_content = nullptr;
    m_shape.clear();
    // The column order is tab bar, section title, bottom bar; rebuildNow inserts the content at
    // index 2, between the title and the bottom bar.
    m_column->addWidget(tabBar());
    m_title = paletteText(QString(), Typography::tracked(Typography::system(9.5, QFont::Black), 0.8), secondaryText());
    m_title->setContentsMargins(4, 0, 4, 0);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_column->addWidget(m_title);
    m_column->addWidget(bottomBar());
    // Shown now rather than on the layout's deferred show, so the size pass in rebuildNow measures
    // them.
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget* w = m_column->itemAt(i)->widget()) w->show();
    m_frameStale = false;
}

// Runs on every rebuild. The selected tab's button is filled with its tab's tint and white text;
// the others are transparent and take a hover fill.
void MenuBarCompanionView::updateFrame() {
    const MenuBarTab selectedTab = m_panel.selectedTab();
    for (QPushButton* b : m_tabButtons) {
        const MenuBarTab tab = MenuBarTab(b->property("tab").toInt());
        const bool selected = tab == selectedTab;
        setButtonLook(b, QString(), Typography::system(13, selected ? QFont::Bold : QFont::Medium),
                      selected ? QColor(Qt::white) : secondaryText(),
                      selected ? hex(menubar_tabs::tintHex(tab)) : QColor(Qt::transparent));
        b->setProperty("hoverFill", selected ? QVariant() : QVariant(whiteOrBlack(0.08, 0.06)));
        b->setFixedHeight(32);  // a new look sets the face's own smaller height as the least
    }
    m_title->setText(menubar_tabs::sectionTitle(selectedTab));
    // The title follows the purge state: for example the toast while "Purged!" is shown.
    const QString primary = companion::primaryButtonTitle(selectedTab, m_panel.purgeToast(), m_panel.isPurging());
    setButtonLook(m_primary, primary, Typography::system(11, QFont::Bold), contrastText(),
                  isDark() ? hex("202024") : QColor::fromRgbF(0.90f, 0.90f, 0.90f));
    m_primary->setAccessibleName(QStringLiteral("Primary"));
    m_primary->setFixedHeight(30);
    // Lays out the restyled button at once, before the panel's size is computed.
    m_primary->layout()->activate();
}

void MenuBarCompanionView::rebuildNow() {
    // Stops a queued timer so that a direct call also takes the place of a rebuild already
    // pending.
    m_rebuild.stop();
    if (m_frameStale) buildFrame();
    updateFrame();
    const QString shape = contentShape();
    // A menu or a question open over the rows keeps them until it closes; the companion itself is a
    // popup where a tray shows it, and that is no reason to keep a tab's rows.
    const QWidget* popup = QApplication::activePopupWidget();
    // The companion's own window is excluded, since it may itself be the active popup.
    const bool menuOpen = (popup && popup != window()) || QApplication::activeModalWidget();
    // Nor does a pointer resting on the rows see them move: the same tab's new rows wait for it
    // to leave (another tab is the user's own choice).
    const bool sameTab = shape.section(QLatin1Char('|'), 0, 0) == m_shape.section(QLatin1Char('|'), 0, 0);
    const bool pointerOnRows = m_content && sameTab && pointer_rest::restsOn(m_content);
    // Content is rebuilt only when its shape changed, no menu or question is open over existing
    // content, and the pointer is not resting on the same tab's rows; otherwise the existing
    // widgets are updated in place.
    if (shape != m_shape && !(menuOpen && m_content) && !pointerOnRows) {
        if (m_content) {
            // The old content is removed and hidden at once and deleted later, since this can run
            // from one of its own signals.
            m_column->removeWidget(m_content);
            m_content->hide();
            m_content->deleteLater();
        }
        m_updates.clear();
        m_content = tabContent();
        m_shape = shape;
        ++m_contentBuilds;
        // Index 2 places the content between the section title and the bottom bar.
        m_column->insertWidget(2, m_content);
        m_content->show();  // now, not on the layout's next turn: its sizes are settled below
    } else {
        // A rebuild held back by a menu or a resting pointer is tried again every 250 ms until it
        // can run; scheduleRebuild still skips it while the panel is hidden.
        if (shape != m_shape) QTimer::singleShot(250, this, &MenuBarCompanionView::scheduleRebuild);
        for (const auto& update : m_updates) update();
    }
    // The panel is as tall as its content: shrink it at once when a shorter tab replaces a taller one.
    m_column->activate();
    layout()->activate();
    // Resizing to the size hint's height shrinks the panel at once when a shorter tab replaces a
    // taller one.
    resize(width(), sizeHint().height());
    // Wrapped texts learn their width from that pass, then take the lines they need at it.
    bool grew = false;
    for (QLabel* label : findChildren<QLabel*>()) {
        // Only visible word-wrapped labels that have been given a width are measured.
        if (!label->wordWrap() || !label->isVisibleTo(this) || label->width() < 1) continue;
        const int needed = label->heightForWidth(label->contentsRect().width()) + label->contentsMargins().top() +
                           label->contentsMargins().bottom();
        // The minimum height is set only when it changes, in either direction; the second layout
        // pass runs only if at least one label changed.
        if (needed > 0 && needed != label->minimumHeight()) {
            label->setMinimumHeight(needed);
            grew = true;
        }
    }
    if (grew) {
        m_column->activate();
        layout()->activate();
        resize(width(), sizeHint().height());
    }
}
