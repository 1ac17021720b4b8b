// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/BrowserCleanerView.h"
#include "toolkit/CatalogueSupport.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "shell/PermissionsManager.h"
#include "shell/components/GlowingButton.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "core/ScanCategory.h"
#include "style/Typography.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/CleanerRowList.h"
#include "tools/cleaners/CleanerRows.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/SelectableList.h"
#include "toolkit/ToolWidgets.h"

using namespace ToolWidgets;

namespace R = CleanerScreenRules;

namespace {

// The filter bar's side margin and the gap between its groups. filterBarWidth adds these same
// constants to the measured chips, so they must match the values the bar is built with, or the
// compact switch happens at the wrong width.
constexpr int kBarMargin = 24;
constexpr int kBarSpacing = 10;
// The gap between two family chips. filterBarWidth counts it once fewer than there are drawn
// families.
constexpr int kChipSpacing = 5;
// The search box's fixed width, also a term of filterBarWidth.
constexpr int kSearchWidth = 160;

// A family chip's short title: the family's name without the browsers in brackets.
QString familyName(const QString& title) { return title.section(QStringLiteral(" ("), 0, 0); }

}  // namespace


// Builds the screen's fixed frame once, in this order down the column: header slot, filter bar,
// banner slot, list and bottom slot. rebuild only refills the slots and the filter controls, so
// the search field and the list outlive every rebuild.
BrowserCleanerView::BrowserCleanerView(BrowserCleanerViewModel* viewModel, PermissionsManager* permissions,
                                       QWidget* parent)
    : QWidget(parent), m_vm(viewModel), m_permissions(permissions) {
    QVBoxLayout* root = screenColumn(this);
    m_header = slot(root);
    root->addWidget(divider(hairline()));

    auto* filterBar = new QWidget;
    filterBar->setObjectName("filters");
    QColor controlBg = palette().color(QPalette::Base);
    controlBg.setAlphaF(0.4);
    // The object-name selector keeps this translucent background on the bar itself, so the chips
    // and buttons inside do not inherit it.
    filterBar->setStyleSheet("QWidget#filters{background:" + css(controlBg) + ";}");
    auto* row = new QHBoxLayout(filterBar);
    row->setContentsMargins(kBarMargin, 8, kBarMargin, 8);
    row->setSpacing(kBarSpacing);
    m_filterControls = new QHBoxLayout;
    m_filterControls->setSpacing(kBarSpacing);
    row->addLayout(m_filterControls);
    row->addStretch();
    // The search box is made here and never again; its line edit reaches m_search through the last
    // argument.
    QWidget* search = searchField("Search buffers...", 11,
                                  {.fill = pick(QColor::fromRgbF(0.14, 0.14, 0.14), QColor::fromRgbF(0.94, 0.94, 0.94)),
                                   .width = kSearchWidth,
                                   .padding = QMargins(8, 4, 8, 4),
                                   .spacing = 5,
                                   .glassPoints = 10},
                                  &m_search);
    // Starts from the view model's query, so a screen made anew shows what was typed before.
    m_search->setText(m_vm->searchQuery());
    // textEdited fires only for the user's own typing and not for setText, so the setText in
    // rebuild never feeds back into the view model.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_vm) m_vm->setSearchQuery(t);
    });
    row->addWidget(search);
    root->addWidget(filterBar);

    m_banner = slot(root);
    m_list = new CleanerRowList(QMargins(20, 12, 20, 12));
    // The lambdas capture a guarded pointer instead of this, so a click after the view model is
    // destroyed does nothing.
    QPointer<BrowserCleanerViewModel> vm = m_vm;
    m_list->delegate()->onToggle = [vm](const QString& id) {
        if (!vm) return;
        vm->toggleItemSelection(id);
        vm->play(Theme::SoundName::pop);
    };
    root->addWidget(m_list, 1);
    m_bottom = slot(root);

    // Each of these signals schedules a rebuild for the next turn of the event loop instead of
    // running it at once. That way clearLayout does not delete the chip or button whose click set
    // off the signal while its own handler is still running. Several signals in one turn each
    // queue a rebuild of their own.
    for (auto signal : {&BrowserCleanerViewModel::itemsChanged, &BrowserCleanerViewModel::displayChanged,
                        &BrowserCleanerViewModel::isLoadingChanged, &BrowserCleanerViewModel::isCleaningChanged,
                        &BrowserCleanerViewModel::selectedFamilyChanged,
                        &BrowserCleanerViewModel::lastScannedDateChanged})
        connect(m_vm, signal, this, [this] { QTimer::singleShot(0, this, &BrowserCleanerView::rebuild); });
    if (m_permissions)
        connect(m_permissions, &PermissionsManager::hasFullDiskAccessChanged, this,
                [this] { QTimer::singleShot(0, this, &BrowserCleanerView::rebuild); });
    // The first fill, so the screen is complete before any signal arrives.
    rebuild();
}

// Example with five drawn families: chips measuring 400 in all become 400 + 4 × 5 = 420; a
// select-all of 90 adds 10 + 90. The total is 48 + 420 + 100 + 10 + 160 = 738.
int BrowserCleanerView::filterBarWidth() const {
    // The bar's margins, the chips and their spacing, select-all where shown, and the search box.
    const int chips = m_fullChipsWidth + kChipSpacing * int(BrowserFamilies::drawnFamilies().size() - 1);
    const int selectAll = m_selectAllWidth > 0 ? kBarSpacing + m_selectAllWidth : 0;
    return kBarMargin * 2 + chips + selectAll + kBarSpacing + kSearchWidth;
}

void BrowserCleanerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // m_fullChipsWidth stays 0 until fillFilterControls has measured the chips, so nothing is
    // compared before the first rebuild.
    if (!m_vm || m_fullChipsWidth == 0) return;
    // The chips change their titles only when the room for the whole ones comes or goes.
    if ((width() < filterBarWidth()) != m_compactChips) {
        clearLayout(m_filterControls);
        fillFilterControls();
        showAll(m_filterControls);
    }
}

void BrowserCleanerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Scans on showing only while the list is empty. Coming back keeps the last results, but a
    // scan that found nothing runs again on each showing.
    if (m_vm && m_vm->items().isEmpty()) m_vm->scanBrowserCaches();
}

void BrowserCleanerView::rebuild() {
    if (!m_vm) return;
    paintScreenBackground(this);
    // Compared first so that typing is never overwritten and the cursor never jumps. The text
    // changes only when the query was set somewhere else.
    if (m_search->text() != m_vm->searchQuery()) m_search->setText(m_vm->searchQuery());
    clearLayout(m_header);
    showIn(m_header, buildHeader());
    clearLayout(m_filterControls);
    fillFilterControls();
    showAll(m_filterControls);
    // No access banner: the places it warned about (Safari, sandbox containers) exist only on
    // macOS, and Linux has no such gate; the banner slot stays empty.
    clearLayout(m_banner);
    // What the scan left out because it holds a credential or its clean would refuse it, with why.
    const QString kept = catalogue::leftOutText(m_vm->keptWhole(), m_vm->refusedPlaces());
    // Empty when nothing was kept whole or refused; then the banner slot stays empty.
    if (!kept.isEmpty()) {
        // It names the folders: wrapped by the fitting rule, never wider than the screen.
        auto* note = fittedLines(kept, Typography::system(11), SafetyLevels::badgeColor(SafetyLevel::caution));
        note->setObjectName("keptWholeNote");
        note->setContentsMargins(24, 2, 24, 6);
        showIn(m_banner, note);
    }
    updateContent();
    clearLayout(m_bottom);
    // The clean bar needs at least one selected byte among the shown rows, because
    // totalSelectedSize counts filtered items only.
    if (m_vm->totalSelectedSize() >= 1) showIn(m_bottom, buildBottomBar());
}

QWidget* BrowserCleanerView::buildHeader() {
    QPointer<BrowserCleanerViewModel> vm = m_vm;
    return toolHeader(QMargins(24, 14, 24, 14), NavigationSections::title(NavigationSection::privacy), primaryText(),
                      R::sizeBadge(m_vm->totalSize()),
                      R::browserSubtitle(m_vm->lastScannedDate()), secondaryText(),
                      [vm] {
                          if (vm) vm->scanBrowserCaches();
                      })
        .bar;
}

void BrowserCleanerView::fillFilterControls() {
    QPointer<BrowserCleanerViewModel> vm = m_vm;
    // Stays null when no shown row can be ticked; the bar is then laid out without it.
    QPushButton* selectAll = nullptr;
    // Offered while a shown row can be ticked: a list of kept rows alone has nothing for it.
    if (selection::canSelectAny(m_vm->filteredItems())) {
        selectAll = plainButton(R::selectAllIcon(m_vm->isAllSelected(), m_vm->selectedCount()),
                                R::selectAllText(m_vm->isAllSelected()), Typography::system(11, QFont::Medium),
                                primaryText(), pick(QColor::fromRgbF(0.14, 0.14, 0.14), QColor::fromRgbF(0.94, 0.94, 0.94)),
                                6, 8, 4, [vm] {
                                    if (!vm) return;
                                    vm->selectAll(!vm->isAllSelected());
                                    vm->play(Theme::SoundName::pop);
                                });
    }
    // Recorded before the chips are made, because filterBarWidth, called below, adds it in.
    m_selectAllWidth = selectAll ? selectAll->sizeHint().width() : 0;
    // The family chips with their whole titles where the bar has room for them; where it has not
    // (a small window), with the family's name alone and the whole title as their tooltip.
    const auto makeChips = [&](bool compact) {
        QList<QPushButton*> made;
        for (BrowserFamily family : BrowserFamilies::drawnFamilies()) {
            const bool selected = family == m_vm->selectedFamily();
            const QString title = BrowserFamilies::title(family);
            QPushButton* chip = chipButton(QString(), compact ? familyName(title) : title, 10, selected, 10, 8, 4,
                                           [vm, family] {
                                               if (!vm) return;
                                               vm->setSelectedFamily(family);
                                               vm->play(Theme::SoundName::pop);
                                           });
            chip->setToolTip(title);
            if (!compact) {
                // The whole title gives way down to the short one's width, so a narrow screen can
                // be narrower than the whole titles and then takes the short ones.
                const QFontMetrics metrics = chip->fontMetrics();
                // Example: a chip with a size hint of 150, a whole title advancing 120 and a short
                // name advancing 60 may shrink to 150 − 120 + 60 = 90.
                chip->setMinimumWidth(chip->sizeHint().width() - metrics.horizontalAdvance(title) +
                                      metrics.horizontalAdvance(familyName(title)));
            }
            made.append(chip);
        }
        return made;
    };
    // The whole-title chips are always made first. Their summed size hints are the measure
    // filterBarWidth needs, even when they are then replaced.
    QList<QPushButton*> chipButtons = makeChips(false);
    m_fullChipsWidth = 0;
    for (QPushButton* chip : chipButtons) m_fullChipsWidth += chip->sizeHint().width();
    // Decided from fresh measurements on every fill, so resizeEvent compares against the state
    // this call chose.
    m_compactChips = width() < filterBarWidth();
    if (m_compactChips) {
        // The measured chips are in no layout yet, so deleting them leaves nothing dangling before
        // the compact set is made.
        qDeleteAll(chipButtons);
        chipButtons = makeChips(true);
    }
    auto* chips = new QHBoxLayout;
    chips->setSpacing(kChipSpacing);
    for (QPushButton* chip : chipButtons) chips->addWidget(chip);
    m_filterControls->addLayout(chips);
    // Select-all goes after the chips in the same row, matching the order filterBarWidth sums them
    // in.
    if (selectAll) m_filterControls->addWidget(selectAll);
}

void BrowserCleanerView::updateContent() {
    const QList<BrowserItem> shown = m_vm->filteredItems();
    QPointer<BrowserCleanerViewModel> vm = m_vm;
    // R::browserContent picks the state from the loading flag and whether any filtered row exists.
    // Loading and empty replace the list with a state widget.
    switch (R::browserContent(m_vm->isLoading(), !shown.isEmpty())) {
    case R::Content::loading:
        m_list->showState(centredState(14, {busyIndicator(28),
                                            text("Scanning Firefox, Zen, Arc, Chrome, Brave, Safari & all browsers...",
                                                 Typography::system(13, QFont::Medium), secondaryText())}));
        return;
    case R::Content::empty: {
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->setSpacing(14);
        col->addStretch();
        col->addWidget(symbol("globe"_sym, 42, secondaryText()), 0, Qt::AlignHCenter);
        // From the figures the header reads: a family emptied while others offer says where.
        const QList<BrowserItem>& all = m_vm->items();
        const R::EmptyTexts texts = R::emptyTexts(
            R::Cleaner::browser,
            {.leftOut = R::leavesOut(m_vm->keptWhole(), m_vm->refusedPlaces()),
             .offeredBytes = m_vm->totalSize(),
             .keptRows = std::any_of(all.begin(), all.end(), [](const BrowserItem& item) { return item.isKept(); }),
             .filtered = m_vm->selectedFamily() != BrowserFamily::all,
             .searchQuery = m_vm->searchQuery()});
        auto* title = text(texts.title, Typography::rounded(16, QFont::Bold), primaryText());
        title->setObjectName("emptyTitle");
        col->addWidget(title, 0, Qt::AlignHCenter);
        // It may hold the search text as typed: wrapped by the fitting rule over the screen's width.
        auto* message = fittedLines(texts.message, Typography::system(12), secondaryText());
        message->setObjectName("emptyMessage");
        message->setAlignment(Qt::AlignHCenter);
        col->addWidget(message);
        col->addSpacing(4);
        col->addWidget(plainButton(QString(), "Rescan Web Browsers", Typography::system(12, QFont::DemiBold), Qt::white,
                                   Color::hex(u"0A84FF"), 6, 16, 8, [vm] {
                                       if (vm) vm->scanBrowserCaches();
                                   }),
                       0, Qt::AlignHCenter);
        col->addStretch();
        // The rows are cleared before the state widget goes up, so no stale rows stay in the model
        // behind it.
        m_list->model()->setRows({});
        m_list->showState(box);
        return;
    }
    case R::Content::list: break;
    }
    // Only the filtered rows reach the list; the header badge still reads the view model's
    // totalSize over every item.
    m_list->showRows(CleanerRows::browserRows(shown));
}

QWidget* BrowserCleanerView::buildBottomBar() {
    auto* bar = new QWidget;
    auto* col = new QVBoxLayout(bar);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(divider(hairline()));
    auto* body = new QWidget;
    body->setObjectName("bottom");
    body->setStyleSheet("QWidget#bottom{background:" + css(pick(QColor::fromRgbF(0.12, 0.12, 0.12), Qt::white)) + ";}");
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Formatted once and used for both the summary and the button title, so the two always show
    // the same figure.
    const QString size = Formatters::formatBytes(m_vm->totalSelectedSize());
    texts->addWidget(text(R::browserSelectionSummary(size, m_vm->selectedCount()), Typography::system(13, QFont::Bold),
                          primaryText()));
    texts->addWidget(text("Temporary web images, shader caches, and service workers will be purged safely.",
                          Typography::system(11), secondaryText()));
    row->addLayout(texts);
    row->addStretch();
    QPointer<BrowserCleanerViewModel> vm = m_vm;
    auto* button = new GlowingButton(R::browserCleanButtonTitle(m_vm->isCleaning(), size), "trash.fill"_sym,
                                     std::nullopt, [vm] {
                                         if (vm) vm->cleanSelectedCaches();
                                     });
    button->playSoundsThrough(m_vm.data());
    // Disabled during a clean. cleanSelectedCaches also returns at once while cleaning, so a click
    // that slips through cannot start a second clean.
    button->setEnabled(!m_vm->isCleaning());
    row->addWidget(button);
    col->addWidget(body);
    return bar;
}
