// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/AppInspectorPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/ShownNames.h"
#include "toolkit/ToolWidgets.h"
#include "tools/uninstaller/TelemetryChart.h"
#include "tools/uninstaller/UninstallerLook.h"
#include "tools/uninstaller/UninstallerTexts.h"
#include "tools/uninstaller/UninstallerViewModel.h"

namespace L = UninstallerLook;
namespace W = ToolWidgets;
namespace T = UninstallerTexts;
using Typography::monospaced;
using Typography::rounded;
using Typography::system;

namespace {

// Builds a bare holder widget with a horizontal layout and hands the layout back through the
// out-parameter, so the caller can fill the row while adding the holder to its own layout. For
// example, row(&top, 14, QMargins(16, 16, 16, 12)) gives the header's top row its padding and 14
// px gaps; margins default to none.
QWidget* row(QHBoxLayout** layout, int spacing, const QMargins& margins = {}) {
    auto* holder = new QWidget;
    *layout = new QHBoxLayout(holder);
    (*layout)->setContentsMargins(margins);
    (*layout)->setSpacing(spacing);
    return holder;
}

// Nests a margin-free vertical layout in `parent` with the given stretch (1 by default). The
// column then takes the width left beside fixed items such as the 48 px icon, and its text lines
// up with the row's edges.
QVBoxLayout* column(QBoxLayout* parent, int spacing, int stretch = 1) {
    auto* col = new QVBoxLayout;
    col->setSpacing(spacing);
    col->setContentsMargins(0, 0, 0, 0);
    parent->addLayout(col, stretch);
    return col;
}


// A text of the pane by the one fitting rule: one line ending in an ellipsis where it is too long,
// or wrapped over at most `maxLines` lines.
QLabel* elided(const QString& text, const QFont& font, const QColor& color, int maxLines = 1) {
    // A maxLines of 0 or below counts as one line, so only values of 2 and up reach the multi-line
    // label.
    if (maxLines <= 1) return W::fitted(text, font, color);
    FittedLabel* label = W::fittedLines(text, font, color);
    label->setMaximumLines(maxLines);
    return label;
}

// A tab's content: a borderless column with the tab's spacing.
QWidget* tabColumn(int spacing, QVBoxLayout** column) {
    // Same pattern as row(): the holder is returned and its layout comes back through the
    // out-parameter, with no margins so each tab's content sits flush in the scroll column's 16 px
    // padding.
    auto* box = new QWidget;
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(spacing);
    return box;
}

// The rule is scoped to the object name "fill", so only this frame matches it and takes the
// background and radius; labels placed inside it have other names. The radius is written in px, so
// 8 gives "border-radius:8px".
QFrame* roundedFill(const QColor& fill, double radius) {
    auto* frame = new QFrame;
    frame->setObjectName("fill");
    frame->setStyleSheet(QString("QFrame#fill{background:%1;border-radius:%2px;}").arg(W::css(fill)).arg(radius));
    return frame;
}

}  // namespace

// Builds a fixed skeleton from top to bottom: header slot, tab-bar slot, hairline, scrolling
// content column, hairline, bottom slot. Each rebuild function later fills only its own slot. The
// sampler is parented to the pane. Nothing is drawn into the slots until setApp calls rebuildAll.
AppInspectorPane::AppInspectorPane(UninstallerViewModel* viewModel, OnUninstall onUninstall,
                                   LiveTelemetrySampler::Fetch fetch, QWidget* parent)
    : QWidget(parent), m_vm(viewModel), m_onUninstall(std::move(onUninstall)),
      m_sampler(new LiveTelemetrySampler(std::move(fetch), this)) {
    // The pane stays between 320 and 420 px wide whatever room the window gives it.
    setMinimumWidth(320);
    setMaximumWidth(420);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(1, 0, 0, 0);  // the leading hairline
    root->setSpacing(0);
    m_header = W::slot(root);
    m_tabBar = W::slot(root);
    root->addWidget(W::divider(L::hairline()));
    QVBoxLayout* scrollColumn = nullptr;
    // The scroll area pads its column by 16 on every side with 16 px between tabs' blocks; its
    // inner column comes back through the pointer and becomes m_content.
    QScrollArea* scroll = W::scrollColumn(QMargins(16, 16, 16, 16), 16, &scrollColumn);
    root->addWidget(scroll, 1);
    m_content = scrollColumn;
    root->addWidget(W::divider(L::hairline()));
    m_bottom = W::slot(root);

    // Each sample redraws the header, for the memory card, and the content, for charts and the
    // process tree. The tab bar and bottom bar are left alone, since no live reading appears in
    // them.
    connect(m_sampler, &LiveTelemetrySampler::sampled, this, [this] {
        rebuildHeader();
        rebuildContent();
    });
    // Without a view model, no tab or checking signal is connected. The pane then always shows the
    // activity tab, and the uninstall button is never disabled by a check.
    if (m_vm) {
        connect(m_vm, &UninstallerViewModel::activeInspectorTabChanged, this, [this] {
            rebuildTabBar();
            rebuildContent();
        });
        connect(m_vm, &UninstallerViewModel::isCheckingRemovalsChanged, this, &AppInspectorPane::refreshChecking);
    }
}

// `other` must be computed before m_app is overwritten, because it compares the old id with the
// new one.
void AppInspectorPane::setApp(const InstalledAppInfo& app) {
    const bool other = app.id != m_app.id;
    m_app = app;
    // Another application's readings are cleared before anything of the new one is drawn.
    if (other && isVisible()) m_sampler->setApplication(m_app);
    // Everything is rebuilt even for the same id, so changed fields such as a leftover's tick
    // appear.
    rebuildAll();
}

// Every showing hands the sampler the current application, pairing with hideEvent's stop so the
// sampler is stopped while the pane is hidden.
void AppInspectorPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_sampler->setApplication(m_app);
}

void AppInspectorPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_sampler->stop();
}

// Fills the whole pane, then draws a 1 px hairline at x = 0, the column the root layout's left
// margin of 1 keeps free of children.
void AppInspectorPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), L::paneBackground());
    painter.fillRect(QRect(0, 0, 1, height()), L::hairline());
}

// Rebuilds the four slots top to bottom; each clears its own region first, so this can run any
// number of times.
void AppInspectorPane::rebuildAll() {
    rebuildHeader();
    rebuildTabBar();
    rebuildContent();
    rebuildBottomBar();
}

// A stat card: a 5×5 dot tinted by `dot` (radius 2 rounds it), a title, a large value and a
// subtitle. Each line is a single elided line, so a long value or subtitle never widens one card
// beyond its equal share of the row.
QWidget* AppInspectorPane::statCard(const QColor& dot, const QString& title, const QString& value, const QString& subtitle) {
    QFrame* card = W::card(L::cardFill(), L::hairline(), 8);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(9, 9, 9, 9);
    col->setSpacing(3);
    QHBoxLayout* titleRow = nullptr;
    QWidget* titleHolder = row(&titleRow, 4);
    auto* dotLabel = new QLabel;
    dotLabel->setFixedSize(5, 5);
    dotLabel->setStyleSheet("background:" + W::css(dot) + ";border-radius:2px;");
    titleRow->addWidget(dotLabel);
    titleRow->addWidget(elided(title, system(9.5, QFont::DemiBold), L::mutedText()));
    col->addWidget(titleHolder);
    col->addWidget(elided(value, rounded(14.5, QFont::Bold), L::primaryText()));
    col->addWidget(elided(subtitle, system(8.5), L::mutedText()));
    return card;
}

// Clears and rebuilds the header. The top row holds the 48 px icon, the name with a Running or
// Idle badge, and the version pill with the last-used line. Below it are three stat cards sharing
// the width equally by stretch 1.
void AppInspectorPane::rebuildHeader() {
    L::clearRegion(m_header);
    const LiveTelemetryState& live = m_sampler->state();

    QHBoxLayout* top = nullptr;
    QWidget* topRow = row(&top, 14, QMargins(16, 16, 16, 12));
    auto* icon = new QLabel;
    icon->setPixmap(applicationIcon(m_app).pixmap(48, 48));
    icon->setFixedSize(48, 48);
    top->addWidget(icon);
    QVBoxLayout* text = column(top, 4);
    QHBoxLayout* nameRow = nullptr;
    QWidget* nameHolder = row(&nameRow, 8);
    nameRow->addWidget(elided(m_app.name, rounded(16, QFont::Bold), L::primaryText()), 1);
    const bool running = m_app.isRunning;
    // The badge colour and its translucent fill follow isRunning from the scan, not the sampler's
    // readings.
    const QColor badgeColour = running ? Color::appGreen() : L::systemSecondary();
    nameRow->addWidget(W::capsule(running ? "● Running" : "● Idle", system(10, QFont::Bold), badgeColour,
                                  running ? Color::withOpacity(Color::appGreen(), W::isDark() ? 0.2 : 0.12)
                                          : W::pick(QColor(142, 142, 147, 46), QColor(142, 142, 147, 26)),
                                  6, 2));
    text->addWidget(nameHolder);
    QHBoxLayout* versionRow = nullptr;
    QWidget* versionHolder = row(&versionRow, 6);
    // The pill appears only for a present, non-empty version, and the "v" is added here. For
    // example, "1.4.16" shows as "v1.4.16".
    if (m_app.version && !m_app.version->isEmpty()) {
        QLabel* pill = W::text("v" + *m_app.version, monospaced(10, QFont::Medium), L::mutedText());
        pill->setStyleSheet(QString("color:%1;background:%2;border-radius:4px;padding:2px 6px;")
                                .arg(W::css(L::mutedText()), W::css(W::pick(W::white(0.08), W::black(0.05)))));
        versionRow->addWidget(pill);
    }
    // The last-used line takes stretch 1, so it fills what the pill leaves and elides at the
    // pane's edge.
    versionRow->addWidget(elided(m_app.lastUsedString(), system(10), L::mutedText()), 1);
    text->addWidget(versionHolder);
    m_header->addWidget(topRow);

    QHBoxLayout* cards = nullptr;
    QWidget* cardsRow = row(&cards, 10, QMargins(16, 0, 16, 14));
    cards->addWidget(statCard(L::accentBlue(), "Footprint", Formatters::formatBytes(m_app.appSize), "installed on disk"), 1);
    cards->addWidget(statCard(L::systemOrange(), "Support files", QString::number(m_app.leftovers.size()),
                              T::supportFilesSubtitle(m_app.supportFilesSize())),
                     1);
    // The sampler's count once it has one, as the process list below shows; else the scan's.
    const int processCount = live.hasLiveTelemetry ? live.processCount() : (running ? m_app.liveProcessCount : 0);
    // The card is green only when the scan says the application runs. For example, with no live
    // telemetry yet, running and liveProcessCount 3, the subtitle counts 3 processes; when not
    // running, it counts 0.
    cards->addWidget(statCard(running ? Color::appGreen() : L::systemSecondary(), "Memory now",
                              T::memoryNow(live.liveMemoryBytes), T::processSubtitle(processCount)),
                     1);
    m_header->addWidget(cardsRow);
    W::showAll(m_header);
}

// One button per inspector tab; the active one is filled accent blue with white bold text. A click
// only informs the view model and plays a sound. The bar and content are rebuilt by the
// activeInspectorTabChanged connection made in the constructor, not by the click itself.
void AppInspectorPane::rebuildTabBar() {
    L::clearRegion(m_tabBar);
    QHBoxLayout* tabs = nullptr;
    QWidget* holder = row(&tabs, 3, QMargins(3, 3, 3, 3));
    holder->setObjectName("tabs");
    holder->setStyleSheet(QString("QWidget#tabs{background:%1;border-radius:9px;}")
                              .arg(W::css(W::pick(QColor::fromRgbF(0.12, 0.12, 0.12), QColor::fromRgbF(0.9, 0.9, 0.9)))));
    // Falls back to the activity tab without a view model, the same fallback rebuildContent uses,
    // so the highlighted tab and the shown content agree.
    const AppInspectorTab active = m_vm ? m_vm->activeInspectorTab() : AppInspectorTab::activity;
    for (AppInspectorTab tab : AppInspectorTabs::allCases()) {
        const bool on = tab == active;
        QPushButton* button = W::plainButton(
            AppInspectorTabs::icon(tab), AppInspectorTabs::rawValue(tab), system(11, on ? QFont::Bold : QFont::Medium),
            on ? QColor(Qt::white) : L::mutedText(), on ? L::accentBlue() : QColor(Qt::transparent), 7, 4, 6,
            [this, tab] {
                // The view model may be gone by the time of the click; then the click does
                // nothing.
                if (!m_vm) return;
                m_vm->setActiveInspectorTab(tab);
                m_vm->play(Theme::SoundName::pop);
            });
        // Each tab button gets its own object name, "tab-" followed by the tab's raw value.
        button->setObjectName("tab-" + AppInspectorTabs::rawValue(tab));
        tabs->addWidget(button, 1);
    }
    // The wrapper adds the outer spacing (16 at the sides, 12 below) outside the strip, so the
    // strip's rounded background keeps only its own 3 px inner padding.
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(16, 0, 16, 12);
    layout->addWidget(holder);
    m_tabBar->addWidget(padded);
    W::showAll(m_tabBar);
}

// Clears the scroll column and adds only the active tab's content. The trailing stretch keeps
// short tabs at the top instead of spread over the height.
void AppInspectorPane::rebuildContent() {
    L::clearRegion(m_content);
    switch (m_vm ? m_vm->activeInspectorTab() : AppInspectorTab::activity) {
        case AppInspectorTab::overview: m_content->addWidget(overviewTab()); break;
        case AppInspectorTab::activity: m_content->addWidget(activityTab()); break;
        case AppInspectorTab::processes: m_content->addWidget(processesTab()); break;
        case AppInspectorTab::files: m_content->addWidget(filesTab()); break;
    }
    m_content->addStretch();
    W::showAll(m_content);
}

// Four caption and value rows, a divider, then a tinted badge describing where the application
// came from, taken from T::originBadge.
QWidget* AppInspectorPane::overviewTab() {
    QVBoxLayout* col = nullptr;
    QWidget* box = tabColumn(12, &col);
    // Captions have a fixed 90 px width and are aligned top, so values line up in one
    // right-aligned column. Code-like values use a monospaced font, can be selected with the mouse
    // and may wrap over two lines; the others keep to one line.
    auto infoRow = [&](const QString& label, const QString& value, bool isCode) {
        QHBoxLayout* line = nullptr;
        QWidget* holder = row(&line, 6, QMargins(0, 2, 0, 2));
        QLabel* caption = W::text(label, system(10.5), L::mutedText());
        caption->setFixedWidth(90);
        line->addWidget(caption, 0, Qt::AlignTop);
        QLabel* text = elided(value, isCode ? monospaced(10.5, QFont::Medium) : system(10.5, QFont::Medium),
                              L::primaryText(), isCode ? 2 : 1);
        text->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (isCode) text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        col->addWidget(holder);
    };
    infoRow("Architecture", m_app.architecture, false);
    infoRow("Source", m_app.sourceDescription(), false);
    // Applications without a bundle identifier show "N/A" rather than an empty value.
    infoRow("Application ID", m_app.bundleIdentifier.value_or("N/A"), true);
    infoRow("Install Path", PathText::visibleName(m_app.bundleURL), true);
    col->addWidget(W::divider(L::hairline()));

    const T::OriginBadge badge = T::originBadge(m_app);
    QFrame* badgeFrame = roundedFill(Color::withOpacity(L::systemOrange(), W::isDark() ? 0.12 : 0.08), 8);
    auto* badgeRow = new QHBoxLayout(badgeFrame);
    badgeRow->setContentsMargins(10, 10, 10, 10);
    badgeRow->setSpacing(8);
    badgeRow->addWidget(W::symbol("checkmark.shield.fill"_sym, 14, L::systemOrange()));
    QVBoxLayout* words = column(badgeRow, 1);
    words->addWidget(elided(badge.title, system(11, QFont::Bold), L::primaryText()));
    QLabel* subtitle = W::text(badge.subtitle, system(9.5), L::mutedText());
    subtitle->setWordWrap(true);
    words->addWidget(subtitle);
    col->addWidget(badgeFrame);
    return box;
}

// A summary card with three figures, then CPU and memory chart cards. Each value comes from the
// sampler's state, except the active time, which comes from the application's scanned information.
QWidget* AppInspectorPane::activityTab() {
    const LiveTelemetryState& live = m_sampler->state();
    QVBoxLayout* col = nullptr;
    QWidget* box = tabColumn(14, &col);

    QFrame* summary = W::card(L::cardFill(), L::hairline(), 10);
    auto* summaryCol = new QVBoxLayout(summary);
    summaryCol->setContentsMargins(12, 12, 12, 12);
    summaryCol->setSpacing(10);
    summaryCol->addWidget(W::text("Activity, live telemetry readings", system(11.5, QFont::Bold), L::primaryText()));
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    auto figure = [&](const QString& caption, const QString& value, const QColor& colour, const QString& note) {
        QVBoxLayout* c = column(figures, 1);
        c->addWidget(elided(caption, system(9.5), L::mutedText()));
        c->addWidget(elided(value, rounded(13.5, QFont::Bold), colour));
        c->addWidget(elided(note, system(8), L::mutedText()));
    };
    figure("Active", m_app.activeTime24h, L::primaryText(), "activity duration");
    // A share needs two samples: until the second, the CPU figures say nothing rather than 0 %.
    figure("Peak CPU", live.hasCpuReading ? T::cpuPercent(live.peakCPU()) : "N/A", L::accentBlue(), "at runtime");
    // T::peakMemory gets whether any telemetry exists along with the peak, leaving the wording of
    // the empty case to it rather than showing a bare 0.
    figure("Peak memory", T::peakMemory(live.hasLiveTelemetry, live.peakMemoryBytes()), L::systemOrange(),
           "active footprint");
    summaryCol->addLayout(figures);
    col->addWidget(summary);

    // Each chart card receives its current value text, colour, history and the message it shows
    // while it has nothing to plot.
    col->addWidget(telemetryChartCard("CPU", T::cpuCurrent(live.hasCpuReading, live.liveCPU), L::accentBlue(),
                                      live.liveCpuHistory, "Waiting for a live process sample."));
    col->addWidget(telemetryChartCard("Memory", T::memoryChartValue(live.hasLiveTelemetry, live.liveMemoryBytes),
                                      L::systemOrange(), live.liveMemoryHistory,
                                      "Memory appears after the first live sample."));
    return box;
}

// A header counting the sampler's processes, then one row per process: the application's main
// process first, then each other process. Without live telemetry there is only a hint.
QWidget* AppInspectorPane::processesTab() {
    const LiveTelemetryState& live = m_sampler->state();
    QVBoxLayout* col = nullptr;
    QWidget* box = tabColumn(10, &col);
    QHBoxLayout* header = nullptr;
    QWidget* headerRow = row(&header, 6);
    header->addWidget(W::symbol("list.bullet.rectangle"_sym, 12, L::accentBlue()));
    header->addWidget(W::text("Process Tree", system(12, QFont::Bold), L::primaryText()));
    header->addStretch();
    // The count comes from the sampler alone, unlike the header card, which falls back to the
    // scan's count.
    header->addWidget(W::text(T::processWord(live.processCount()), system(10), L::mutedText()));
    col->addWidget(headerRow);

    // A parent row gets the application icon in accent blue and a bold name; child rows get a
    // down-right arrow and muted colour. CPU is optional, so T::processCpu can word an unmeasured
    // share apart from a measured 0.
    auto processRow = [&](const QString& name, qint32 pid, qint64 memory, std::optional<double> cpu, bool isParent) {
        QFrame* frame = roundedFill(L::cardFill(), 8);
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(9, 9, 9, 9);
        line->setSpacing(10);
        QLabel* icon = W::symbol(isParent ? "app.fill"_sym : "arrow.turn.down.right"_sym, 11,
                                 isParent ? L::accentBlue() : L::mutedText());
        line->addWidget(icon);
        QVBoxLayout* words = column(line, 2);
        words->addWidget(elided(name, system(11, isParent ? QFont::Bold : QFont::Medium), L::primaryText()));
        words->addWidget(W::text("PID " + QString::number(pid), monospaced(9), L::mutedText()));
        line->addWidget(W::text(T::processCpu(cpu), monospaced(9.5), L::accentBlue()));
        line->addWidget(W::text(Formatters::formatBytes(memory), monospaced(9.5, QFont::Medium), L::systemOrange()));
        col->addWidget(frame);
    };
    if (live.hasLiveTelemetry) {
        // Until the first CPU reading, every row passes no CPU share instead of the 0 the state
        // holds.
        const auto measured = [&live](double share) { return live.hasCpuReading ? std::optional<double>(share) : std::nullopt; };
        processRow(m_app.name, live.liveProcessPID, live.liveMemoryBytes, measured(live.liveCPU), true);
        for (const ChildProcessInfo& child : live.otherProcesses())
            processRow(child.name, child.id, child.memoryBytes, measured(child.cpuPercent), false);
    } else {
        // Without telemetry, only this hint appears below the header.
        QLabel* hint = W::text("Launch the application to inspect its live process tree.", system(11), L::mutedText());
        hint->setContentsMargins(0, 12, 0, 12);
        hint->setWordWrap(true);
        col->addWidget(hint);
    }
    return box;
}

// Lists what the removal itself takes, then the scanned leftovers. Each leftover row has a tick
// deciding whether it goes too.
QWidget* AppInspectorPane::filesTab() {
    QVBoxLayout* col = nullptr;
    QWidget* box = tabColumn(10, &col);
    QHBoxLayout* header = nullptr;
    QWidget* headerRow = row(&header, 6);
    header->addWidget(W::text("INSTALLATION ASSETS & LEFTOVERS", system(10, QFont::Bold), L::mutedText()));
    header->addStretch();
    // What the removal itself takes, from the plan its question and act use.
    const QList<RemovedFile> own =
        m_vm ? m_vm->filesItsRemovalTakes(m_app) : filesItsRemovalTakes(m_app, planRemoval(m_app, QString()));
    // The header counts leftovers and the removal's own files separately.
    header->addWidget(W::text(T::filesCount(int(m_app.leftovers.size()), int(own.size())), system(10), L::mutedText()));
    col->addWidget(headerRow);

    // `leftover` is null for the removal's own files; such rows get no tick and no contents or
    // kept notes.
    auto fileRow = [&](const QString& name, const QString& path, qint64 size, const QString& icon, const QColor& colour,
                       const ScannedItem* leftover) {
        QFrame* frame = roundedFill(L::cardFill(), 7);
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(8);
        if (leftover) {
            // Unticked leftovers stay on disk when the application goes.
            const bool on = leftover->isSelected;
            // The tick shows the leftover's isSelected. Clicking asks the view model to toggle it
            // for m_app.id, read at click time, and the leftover's id, captured when the row is
            // built.
            QPushButton* tick = W::plainButton(on ? "checkmark.square.fill"_sym : "square"_sym, QString(), system(11),
                                               on ? L::accentBlue() : L::mutedText(), Qt::transparent, 0, 0, 0,
                                               [this, id = leftover->id] {
                                                   if (m_vm) m_vm->toggleLeftoverSelection(m_app.id, id);
                                               });
            tick->setObjectName("leftover-tick");
            tick->setToolTip(on ? "Remove with the application" : "Keep on disk");
            // One holding a credential, or one the removal's admission keeps, never goes: its box
            // cannot be ticked.
            if (leftover->isKept()) tick->setEnabled(false);
            // The tick sits before the icon, so ticks line up at the row's left edge.
            line->addWidget(tick);
        }
        line->addWidget(W::symbol(icon, 11, colour));
        QVBoxLayout* words = column(line, 1);
        words->addWidget(elided(name, system(11, QFont::DemiBold), L::primaryText()));
        // Long paths are cut to one line; the tooltip keeps the full path.
        QLabel* pathLabel = elided(path, monospaced(9), L::mutedText());
        pathLabel->setToolTip(path);
        words->addWidget(pathLabel);
        // What a leftover holds, by kind, beside its tick.
        if (leftover && !leftover->contents.isEmpty()) {
            QLabel* holds = W::text(leftover->contents, system(9.5), L::mutedText());
            holds->setObjectName("leftover-contents");
            holds->setWordWrap(true);
            words->addWidget(holds);
        }
        // A kept leftover shows its detail note in orange, or an empty line when it has none.
        if (leftover && leftover->isKept()) {
            QLabel* kept = W::text(leftover->detailNote.value_or(QString()), system(9.5), L::systemOrange());
            kept->setObjectName("leftover-kept");
            kept->setWordWrap(true);
            words->addWidget(kept);
        }
        line->addWidget(W::text(Formatters::formatBytes(size), monospaced(10.5, QFont::Bold), L::primaryText()));
        col->addWidget(frame);
    };
    // The removal's own files come first, with blue application icons; leftovers follow, with
    // orange folder icons.
    for (const RemovedFile& file : own)
        fileRow(PathText::visibleName(PathText::lastComponent(file.path)), PathText::visibleName(file.path), file.bytes,
                "app.fill"_sym, L::accentBlue(), nullptr);
    for (const ScannedItem& item : m_app.leftovers)
        fileRow(ShownNames::name(item), ShownNames::path(item), item.size, "folder.fill"_sym, L::systemOrange(), &item);
    return box;
}

// The bottom bar holds the uninstall button and a hidden row with a busy sign and a line of text
// for the check that runs before the question.
void AppInspectorPane::rebuildBottomBar() {
    L::clearRegion(m_bottom);
    auto* bar = new QWidget;
    // The pane's colour for the bar alone: a rule without a selector would reach the button's
    // title too and paint it over.
    bar->setObjectName("bottomBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet("QWidget#bottomBar{background:" + W::css(L::paneBackground()) + ";}");
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(14, 14, 14, 14);
    // The button names the application and its removable size from
    // UninstallerViewModel::removableBytes. A click starts showConfirmDialog rather than removing
    // anything.
    QPushButton* button = W::fittedButton(
        "trash.fill"_sym, T::uninstallButton(m_app.name, UninstallerViewModel::removableBytes(m_app)),
        system(12, QFont::Bold), Qt::white, Color::appRed(), 8, 12, 8.5, [this] { showConfirmDialog(); });
    button->setObjectName("uninstall");
    layout->addWidget(button);
    // The button, the checking row and its text are kept in members so refreshChecking can update
    // them without rebuilding the bar.
    m_uninstallButton = button;
    // The check before the question asks the package tools and can take seconds: until the
    // question comes, a busy sign and a line say what is being checked.
    auto* checking = new QWidget;
    checking->setObjectName("checking");
    auto* line = new QHBoxLayout(checking);
    line->setContentsMargins(0, 8, 0, 0);
    line->setSpacing(8);
    line->addWidget(W::busyIndicator(14));
    m_checkingText = W::text(QString(), system(11), L::mutedText());
    m_checkingText->setObjectName("checkingLine");
    m_checkingText->setWordWrap(true);
    line->addWidget(m_checkingText, 1);
    layout->addWidget(checking);
    m_checking = checking;
    m_bottom->addWidget(bar);
    W::showAll(m_bottom);
    // Runs after showAll, so the visibility it sets is the last word and a bar rebuilt mid-check
    // shows the check at once.
    refreshChecking();
}

// While the view model is checking, the button is disabled, the line shows checkingLine() and the
// row is visible; otherwise the line is emptied and the row hidden. The null checks cover a signal
// arriving before the first rebuildBottomBar has created these widgets.
void AppInspectorPane::refreshChecking() {
    const bool checking = m_vm && m_vm->isCheckingRemovals();
    if (m_uninstallButton) m_uninstallButton->setEnabled(!checking);
    if (m_checkingText) m_checkingText->setText(checking ? m_vm->checkingLine() : QString());
    if (m_checking) m_checking->setVisible(checking);
}

// Does nothing while a question is already open (m_confirm set) or without a view model, so
// repeated clicks ask only once.
void AppInspectorPane::showConfirmDialog() {
    if (m_confirm || !m_vm) return;
    // What stops the removal is found first: an uninstall the act would refuse is never asked.
    QPointer<AppInspectorPane> self(this);
    // The application is captured by value at the click, so if another one is selected during the
    // check, the question still concerns the clicked one. The string list the check returns is not
    // used here.
    m_vm->checkBeforeAsking({m_app}, [self, app = m_app](const QStringList&) {
        if (self) self->askToUninstall(app);
    });
}

// Repeats the guards, since a question may have opened or the view model gone while the check ran.
void AppInspectorPane::askToUninstall(const InstalledAppInfo& app) {
    if (m_confirm || !m_vm) return;
    QPointer<AppInspectorPane> self(this);
    // What goes and how, in the mode of this moment, from the plan the engine acts on.
    const UninstallerTexts::Question question = m_vm->uninstallQuestion(app);
    // m_confirm holds what the gate returns, and it is what keeps a second question from opening.
    // The gate receives the uninstall act, the window title, the question's title, action and
    // message, and an empty field in between.
    m_confirm = IrreversibleGate::ask(this,
                                      // The title bar names the act; the question with the name is the text.
                                      {platform::IrreversibleAct::uninstall, T::confirmWindowTitle(), question.title,
                                       question.action, {}, question.message},
                                      [self, app](const platform::Consent& yes, int) {
                                          // The callback hands the captured application and the
                                          // consent to m_onUninstall, only if the pane still
                                          // exists and a handler was given; the int argument is
                                          // ignored.
                                          if (self && self->m_onUninstall) self->m_onUninstall(app, yes);
                                      });
}
