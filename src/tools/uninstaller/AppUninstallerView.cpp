// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/AppUninstallerView.h"

#include <QHBoxLayout>
#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/ToolWidgets.h"
#include "tools/uninstaller/AppCardList.h"
#include "tools/uninstaller/AppInspectorPane.h"
#include "tools/uninstaller/UninstallerLook.h"
#include "tools/uninstaller/UninstallerTexts.h"
#include "tools/uninstaller/UninstallerViewModel.h"

namespace L = UninstallerLook;
namespace W = ToolWidgets;
namespace T = UninstallerTexts;
using Typography::rounded;
using Typography::system;

namespace {
// These indices follow the order in which the constructor adds pages to m_content (the scanning
// state first, the empty state second, the split last), so reordering those addWidget calls would
// make refreshState show the wrong page.
enum ContentPage { loadingPage = 0, emptyPage = 1, listPage = 2 };
}

// Builds the view top to bottom (header, filter chips, a stacked content area, the batch bar) and
// then the overlay, wires the model's signals to the refresh methods, and runs each refresh once
// so the first paint already matches the model's current state rather than waiting for a signal.
AppUninstallerView::AppUninstallerView(UninstallerViewModel* viewModel, LiveTelemetrySampler::Fetch fetch, QWidget* parent)
    : QWidget(parent), m_vm(viewModel) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    root->addWidget(W::divider(L::hairline()));
    root->addWidget(buildChips());
    root->addWidget(W::divider(L::hairline()));

    // Three pages stacked in one place: a busy indicator while the model loads, an empty state,
    // and the list-plus-inspector split; refreshState picks between them.
    m_content = new QStackedWidget;
    m_content->addWidget(W::centredState(14, {W::busyIndicator(24),
                                              W::text("Scanning installed applications and leftover caches...",
                                                      system(12), L::mutedText())}));
    m_content->addWidget(W::centredState(
        12, {W::symbol("shippingbox"_sym, 36, Color::withOpacity(L::mutedText(), L::mutedText().alphaF() * 0.6)),
             W::text("No applications found", system(14, QFont::Bold), L::primaryText())}));
    // The fetch function is moved through to the inspector pane, which is the only part of the
    // view that uses it.
    m_content->addWidget(buildSplit(std::move(fetch)));
    root->addWidget(m_content, 1);

    // The divider and the bar are shown and hidden together by refreshBatchBar, so no stray line
    // is left when the bar is gone.
    m_batchDivider = W::divider(L::hairline());
    root->addWidget(m_batchDivider);
    m_batchBar = new QWidget;
    m_batchBar->setObjectName("batchBar");
    m_batchBar->setStyleSheet("QWidget#batchBar{background:" + W::css(L::paneBackground()) + ";}");
    auto* bar = new QHBoxLayout(m_batchBar);
    bar->setContentsMargins(20, 10, 20, 10);
    bar->setSpacing(14);
    bar->addWidget(W::symbol("checkmark.circle.fill"_sym, 14, L::accentBlue()));
    // Hidden until a removal check runs; refreshBatchBar shows it in place of nothing while the
    // check takes its time.
    m_batchBusy = W::busyIndicator(14);
    m_batchBusy->hide();
    bar->addWidget(m_batchBusy);
    m_batchText = W::text(QString(), system(12, QFont::Bold), L::primaryText());
    m_batchText->setObjectName("batchLine");
    bar->addWidget(m_batchText);
    bar->addStretch();
    m_batchButton = W::plainButton("trash.fill"_sym, "Batch Uninstall Selected", system(11.5, QFont::Bold),
                                   Qt::white, Color::appRed(), 7, 14, 7, [this] { showBatchConfirm(); });
    m_batchButton->setObjectName("batchUninstall");
    bar->addWidget(m_batchButton);
    root->addWidget(m_batchBar);

    // The overlay is a child of this widget but not part of the layout; resizeEvent keeps it
    // covering the whole view, and refreshState raises it above its siblings while an uninstall
    // runs.
    m_overlay = buildOverlay();

    // A new list changes the installed count in the badge, possibly the page shown, and the
    // selected bytes behind the batch bar.
    connect(m_vm, &UninstallerViewModel::listChanged, this, [this] {
        refreshHeader();
        refreshState();
        refreshBatchBar();
    });
    connect(m_vm, &UninstallerViewModel::isLoadingChanged, this, &AppUninstallerView::refreshState);
    connect(m_vm, &UninstallerViewModel::selectedAppChanged, this, &AppUninstallerView::refreshSelection);
    connect(m_vm, &UninstallerViewModel::isUninstallingChanged, this, &AppUninstallerView::refreshState);
    // The check before the batch question can take seconds: the bar says it runs until it comes.
    connect(m_vm, &UninstallerViewModel::isCheckingRemovalsChanged, this, &AppUninstallerView::refreshBatchBar);
    connect(m_vm, &UninstallerViewModel::uninstallingAppNameChanged, this, &AppUninstallerView::refreshState);
    // Ctrl+Return asks for the same confirmation as the batch button.
    connect(m_vm, &UninstallerViewModel::confirmationRequested, this, &AppUninstallerView::showBatchConfirm);
    connect(m_vm, &UninstallerViewModel::forceQuitRequested, this, &AppUninstallerView::showForceQuitQuestion);
    // refreshChips is called here and after a chip click only, since no model signal in this
    // constructor rebuilds the chips.
    refreshHeader();
    refreshChips();
    refreshState();
    refreshBatchBar();
    refreshSelection();
}

// Fills the whole widget with the screen colour, so any area the children leave uncovered matches
// the rest of the view.
void AppUninstallerView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), L::screenBackground());
}

QWidget* AppUninstallerView::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 14, 24, 14);
    row->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(W::text(NavigationSections::title(NavigationSection::uninstaller), rounded(20, QFont::Bold), L::primaryText()));
    // Starts empty; refreshHeader writes the installed count into it.
    m_badge = W::capsule(QString(), system(10, QFont::Bold), L::accentBlue(),
                         Color::withOpacity(L::accentBlue(), W::isDark() ? 0.2 : 0.12), 7, 3);
    titleRow->addWidget(m_badge);
    titleRow->addStretch();
    left->addLayout(titleRow);
    QLabel* subtitle = W::text("Manage, monitor live resource activity, inspect startup impact, and cleanly uninstall apps",
                               system(11.5), L::mutedText());
    subtitle->setWordWrap(true);  // a second line at the smallest window, never a cut end
    left->addWidget(subtitle);
    row->addLayout(left, 1);

    auto* field = new QFrame;
    field->setObjectName("search");
    field->setStyleSheet("QFrame#search{background:" + W::css(L::fieldFill()) + ";border-radius:7px;}");
    auto* fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(9, 6, 9, 6);
    fieldRow->setSpacing(6);
    fieldRow->addWidget(W::symbol("magnifyingglass"_sym, 11, L::mutedText()));
    m_search = new QLineEdit;
    m_search->setPlaceholderText("Search applications...");
    m_search->setFont(system(11.5));
    m_search->setFixedWidth(140);
    m_search->setFrame(false);
    m_search->setStyleSheet("QLineEdit{background:transparent;border:none;color:" + W::css(L::primaryText()) + ";}");
    // The model's query is written before the connection below, so this initial text is not sent
    // back to the model as an edit.
    m_search->setText(m_vm->searchQuery());
    // Every keystroke goes straight to the model, which does the filtering.
    connect(m_search, &QLineEdit::textChanged, m_vm, &UninstallerViewModel::setSearchQuery);
    fieldRow->addWidget(m_search);
    row->addWidget(field);

    // Rescan always reloads from scratch, unlike showEvent, which loads only when the model holds
    // no applications.
    row->addWidget(W::plainButton("arrow.clockwise"_sym, "Rescan", system(11.5, QFont::DemiBold), L::primaryText(),
                                  L::controlFill(), 7, 11, 6, [this] {
                                      m_vm->loadApps();
                                      m_vm->play(Theme::SoundName::pop);
                                  }));
    return header;
}

// Only the holder and its layout are made here; refreshChips fills the layout and rebuilds it on
// each call.
QWidget* AppUninstallerView::buildChips() {
    auto* holder = new QWidget;
    m_chips = new QVBoxLayout(holder);
    m_chips->setContentsMargins(0, 0, 0, 0);
    return holder;
}

void AppUninstallerView::refreshChips() {
    // The previous row of chips is cleared first, because each call builds and adds a complete new
    // row.
    L::clearRegion(m_chips);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 8, 24, 8);
    layout->setSpacing(6);
    for (AppFilterCategory category : AppFilterCategories::allCases()) {
        // The chip for the model's current filter is drawn bold in white on the accent blue; the
        // others are medium weight in muted text on the field fill.
        const bool selected = category == m_vm->appFilter();
        layout->addWidget(W::plainButton(AppFilterCategories::icon(category), AppFilterCategories::rawValue(category),
                                         system(11, selected ? QFont::Bold : QFont::Medium),
                                         selected ? QColor(Qt::white) : L::mutedText(),
                                         selected ? L::accentBlue() : L::fieldFill(), 7, 10, 5, [this, category] {
                                             // The chips are rebuilt right after the filter
                                             // changes, so the new choice is styled as selected.
                                             m_vm->setAppFilter(category);
                                             refreshChips();
                                             m_vm->play(Theme::SoundName::pop);
                                         }));
    }
    layout->addStretch();
    m_chips->addWidget(row);
    W::showAll(m_chips);
}

QWidget* AppUninstallerView::buildSplit(LiveTelemetrySampler::Fetch fetch) {
    auto* split = new QSplitter(Qt::Horizontal);
    // Neither side can be collapsed: the list keeps at least 320 pixels and the right pane 320 to
    // 420. Stretch factor 1 versus 0 gives any extra width to the list, starting from 520 and 380.
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    m_list = new AppCardListView(m_vm);
    m_list->setMinimumWidth(320);
    split->addWidget(m_list);

    // Page 0 of this stack is the "Select an application" hint and the inspector is added after
    // it; refreshSelection falls back to index 0 when nothing is selected.
    m_rightPane = new QStackedWidget;
    auto* empty = new QWidget;
    empty->setAutoFillBackground(true);
    QPalette palette = empty->palette();
    palette.setColor(QPalette::Window, L::paneBackground());
    empty->setPalette(palette);
    QLabel* hint = W::text("Click any app from the left list to view live CPU & RAM activity charts, active socket ports, "
                           "leftover caches, and clean uninstallation options.",
                           system(11), L::mutedText());
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setMaximumWidth(240);
    auto* emptyCol = new QVBoxLayout(empty);
    emptyCol->addStretch();
    emptyCol->addWidget(W::symbol("macwindow.badge.plus"_sym, 40, Color::withOpacity(L::mutedText(), L::mutedText().alphaF() * 0.5)),
                        0, Qt::AlignHCenter);
    emptyCol->addWidget(W::text("Select an application", rounded(14, QFont::Bold), L::primaryText()), 0, Qt::AlignHCenter);
    emptyCol->addWidget(hint, 0, Qt::AlignHCenter);
    emptyCol->addStretch();
    m_rightPane->addWidget(empty);
    // The inspector's uninstall callback holds the model through a QPointer, so a request that
    // arrives after the model is destroyed does nothing instead of reaching a dangling object.
    m_inspector = new AppInspectorPane(
        m_vm,
        [vm = QPointer<UninstallerViewModel>(m_vm)](const InstalledAppInfo& app, const platform::Consent& yes) {
            if (vm) vm->uninstallSingleApp(app, yes);
        },
        std::move(fetch));
    m_rightPane->addWidget(m_inspector);
    m_rightPane->setMinimumWidth(320);
    m_rightPane->setMaximumWidth(420);
    split->addWidget(m_rightPane);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({520, 380});
    return split;
}

// A translucent black sheet (opacity 0.5 in dark mode, 0.3 in light mode) with a centred card
// holding a busy indicator and a line of text. It starts hidden and is shown only while the model
// uninstalls.
QWidget* AppUninstallerView::buildOverlay() {
    auto* overlay = new QWidget(this);
    overlay->setObjectName("overlay");
    overlay->setStyleSheet("QWidget#overlay{background:" + W::css(W::black(W::isDark() ? 0.5 : 0.3)) + ";}");
    auto* centre = new QVBoxLayout(overlay);
    QFrame* card = W::card(W::pick(QColor::fromRgbF(0.16, 0.16, 0.16), Qt::white), L::hairline(), 14);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(14);
    col->addWidget(W::busyIndicator(24), 0, Qt::AlignHCenter);
    m_overlayText = W::text(QString(), system(13, QFont::DemiBold), L::primaryText());
    col->addWidget(m_overlayText, 0, Qt::AlignHCenter);
    centre->addStretch();
    centre->addWidget(card, 0, Qt::AlignHCenter);
    centre->addStretch();
    overlay->hide();
    return overlay;
}

// Loads only when the model holds no applications and is not already loading, so a model whose
// last scan found nothing scans again on each visit.
void AppUninstallerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first visit loads; later visits show what the model kept, unless it found nothing.
    if (m_vm && m_vm->apps().isEmpty() && !m_vm->isLoading()) m_vm->loadApps();
}

// Keeps the overlay the same size as the view.
void AppUninstallerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void AppUninstallerView::refreshHeader() { m_badge->setText(T::installedBadge(int(m_vm->apps().size()))); }

// Loading takes priority over everything else. The empty page appears only when there are neither
// applications nor orphaned residuals, so a scan that finds only orphans still shows the list.
void AppUninstallerView::refreshState() {
    if (m_vm->isLoading()) m_content->setCurrentIndex(loadingPage);
    else if (m_vm->apps().isEmpty() && m_vm->orphanedResiduals().isEmpty()) m_content->setCurrentIndex(emptyPage);
    else m_content->setCurrentIndex(listPage);
    m_overlayText->setText(T::overlayLine(m_vm->uninstallingAppName()));
    m_overlay->setVisible(m_vm->isUninstalling());
    if (m_vm->isUninstalling()) m_overlay->raise();
}

// The bar and its divider appear only when the selection frees at least one byte. If applications
// are ticked but add up to 0 bytes, the bar stays hidden. While a check runs, the button is
// disabled and the text shows the model's checking line.
void AppUninstallerView::refreshBatchBar() {
    const qint64 bytes = m_vm->totalSelectedCleanableBytes();
    const bool checking = m_vm->isCheckingRemovals();
    m_batchText->setText(checking ? m_vm->checkingLine() : T::batchBarLine(m_vm->selectedAppsCount(), bytes));
    m_batchBusy->setVisible(checking);
    m_batchButton->setEnabled(!checking);
    m_batchBar->setVisible(bytes >= 1);
    m_batchDivider->setVisible(bytes >= 1);
}

// A selected application is handed to the inspector and its page is shown; otherwise the hint at
// index 0 returns. The list's viewport is repainted so its selection highlight follows the model.
void AppUninstallerView::refreshSelection() {
    if (m_vm->selectedApp()) {
        m_inspector->setApp(*m_vm->selectedApp());
        m_rightPane->setCurrentWidget(m_inspector);
    } else {
        m_rightPane->setCurrentIndex(0);
    }
    m_list->viewport()->update();
}

// Nothing happens while a batch question is already open or when the selection frees no bytes. The
// check answers later, so the callback holds a QPointer to the view and is ignored if the view is
// gone by then.
void AppUninstallerView::showBatchConfirm() {
    if (m_batchConfirm || m_vm->totalSelectedCleanableBytes() < 1) return;
    // What stops each removal and each ticked leftover is found first; those that cannot go are
    // unticked and named.
    QPointer<AppUninstallerView> self(this);
    m_vm->checkBeforeAsking(
        m_vm->selectedRemovals(), [self](const QStringList& refused) {
            if (self) self->askBatch(refused);
        },
        /*orTickedOrphans=*/true);
}

// The guard is repeated because the selection could change, or a question could open, while the
// check ran. The title is passed twice, and the action text carries the selected bytes as they
// stand now.
void AppUninstallerView::askBatch(const QStringList& refused) {
    if (m_batchConfirm || m_vm->totalSelectedCleanableBytes() < 1) return;
    QPointer<UninstallerViewModel> vm = m_vm;
    m_batchConfirm = IrreversibleGate::ask(
        this,
        {platform::IrreversibleAct::uninstall, T::batchConfirmTitle(m_vm->selectedAppsCount()),
         T::batchConfirmTitle(m_vm->selectedAppsCount()), T::batchConfirmAction(m_vm->totalSelectedCleanableBytes()), {},
         m_vm->batchQuestionMessage(refused)},
        [vm](const platform::Consent& yes, int) {
            // The consent from the gate goes to the model with the batch, so the uninstall happens
            // only with the user's yes.
            if (vm) vm->uninstallSelected(yes);
        });
}

// Only one force-quit question is open at a time; a second request while it is showing is dropped.
void AppUninstallerView::showForceQuitQuestion(const QString& appName) {
    if (m_forceQuestion) return;
    // Forcing ends the application's processes with whatever unsaved work they hold: a signal that
    // cannot be undone, asked through the irreversible gate. Every other answer keeps it.
    QPointer<UninstallerViewModel> vm = m_vm;
    m_forceQuestion = IrreversibleGate::ask(
        this,
        {platform::IrreversibleAct::signalProcess, T::forceQuitTitle(appName), T::forceQuitTitle(appName),
         T::forceQuitAction(), {}, T::forceQuitMessage(appName)},
        [vm](const platform::Consent& yes, int) {
            if (vm) vm->answerForceQuit(yes);
        },
        [vm] {
            // The second callback sends an empty answer, so the model learns that forcing was not
            // agreed to and the application keeps running.
            if (vm) vm->answerForceQuit(std::nullopt);
        });
}
