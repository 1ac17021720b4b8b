// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/AIHubView.h"
#include "toolkit/CatalogueSupport.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "shell/components/GlowingButton.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "core/ScanCategory.h"
#include "style/Typography.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/CleanerRowList.h"
#include "tools/cleaners/CleanerRows.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "toolkit/SelectableList.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/ToolWidgets.h"

using namespace ToolWidgets;

namespace R = CleanerScreenRules;


// Stacks a header slot, a divider, the filter bar, the left-out note, the list (which takes all
// spare height because of its stretch factor of 1) and a bottom slot. The slots start empty and
// rebuild fills them.
AIHubView::AIHubView(AIHubViewModel* viewModel, QWidget* parent) : QWidget(parent), m_vm(viewModel) {
    QVBoxLayout* root = screenColumn(this);
    m_header = slot(root);
    root->addWidget(divider(hairline()));

    auto* filterBar = new QWidget;
    auto* row = new QHBoxLayout(filterBar);
    row->setContentsMargins(28, 14, 28, 6);
    row->setSpacing(8);
    m_filterButtons = new QHBoxLayout;
    m_filterButtons->setSpacing(8);
    row->addLayout(m_filterButtons);
    row->addStretch();
    m_selectAllSlot = new QHBoxLayout;
    row->addLayout(m_selectAllSlot);
    QWidget* search = searchField("Search AI items...", 11, {.fill = controlGrey(), .width = 170}, &m_search);
    m_search->setText(m_vm->searchQuery());
    // textEdited fires only for typing, not for setText, so the sync from the view model in
    // rebuild does not echo back into setSearchQuery.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_vm) m_vm->setSearchQuery(t);
    });
    row->addWidget(search);
    root->addWidget(filterBar);
    // What the scan left out because it holds a credential or its clean would refuse it, with why
    // (shown while there is any).
    // It names the folders: wrapped by the fitting rule, never wider than the screen.
    m_keptNote = fittedLines(QString(), Typography::system(11), SafetyLevels::badgeColor(SafetyLevel::caution));
    m_keptNote->setObjectName("keptWholeNote");
    m_keptNote->setContentsMargins(28, 2, 28, 6);
    m_keptNote->hide();
    root->addWidget(m_keptNote);

    m_list = new CleanerRowList(QMargins(28, 8, 28, 8));
    // The row callbacks outlive this constructor, so they hold a guarded pointer and do nothing
    // once the view model is gone.
    QPointer<AIHubViewModel> vm = m_vm;
    m_list->delegate()->onToggle = [vm](const QString& id) {
        if (vm) vm->toggleSelection(id);
    };
    m_list->delegate()->onReveal = [vm](const QString& path) {
        if (vm) vm->revealInFileManager(path);
    };
    root->addWidget(m_list, 1);
    m_bottom = slot(root);
    // Each of these signals queues a full rebuild for the next event-loop turn, so the view reads
    // the model after the current change has finished.
    for (auto signal : {&AIHubViewModel::itemsChanged, &AIHubViewModel::isLoadingChanged,
                        &AIHubViewModel::selectedFilterChanged, &AIHubViewModel::searchQueryChanged,
                        &AIHubViewModel::lastScannedDateChanged})
        connect(m_vm, signal, this, [this] { QTimer::singleShot(0, this, &AIHubView::rebuild); });
    // Icons change only the rows, in place.
    connect(m_vm, &AIHubViewModel::iconsChanged, this, [this] {
        // Icons appear only in list rows, so only the list is refreshed, and only while rows are
        // actually showing.
        if (m_vm && !m_vm->isLoading() && !m_vm->items().isEmpty()) updateContent();
    });
    rebuild();
}

void AIHubView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Starts a scan each time the screen is shown with no items, and that includes after a scan
    // that found nothing.
    if (m_vm && m_vm->items().isEmpty()) m_vm->scanAIStorage();
}

void AIHubView::rebuild() {
    if (!m_vm) return;
    const bool dark = isDark();
    // m_builtDark records the appearance the pieces were built for. A change clears every lazily
    // built piece and resets the pointers, so the update calls below build them again.
    if (dark != m_builtDark) {
        // Colours are fixed when a piece is built: a new appearance builds the pieces again.
        m_builtDark = dark;
        clearLayout(m_header);
        clearLayout(m_filterButtons);
        clearLayout(m_selectAllSlot);
        clearLayout(m_bottom);
        // The old pieces go later; forget them now so the pieces are built again below.
        m_headerBar = nullptr;
        m_chips.clear();
        m_selectAll = nullptr;
        m_bottomBar = nullptr;
    }
    paintScreenBackground(this);
    // Written only when the texts differ, so a rebuild caused by typing does not reset the field
    // under the cursor.
    if (m_search->text() != m_vm->searchQuery()) m_search->setText(m_vm->searchQuery());
    updateHeader();
    // Joins the kept-because-of-a-credential notes and the refused notes into one text, and the
    // note widget is hidden when that text is empty.
    const QString kept = catalogue::leftOutText(m_vm->keptWhole(), m_vm->refusedPlaces());
    if (m_keptNote->text() != kept) m_keptNote->setText(kept);
    m_keptNote->setVisible(!kept.isEmpty());
    updateFilterButtons();
    updateSelectAll();
    updateContent();
    updateBottomBar();
}

// The button is built the first time it is needed and then only has its text, icon and visibility
// changed.
void AIHubView::updateSelectAll() {
    if (!m_selectAll) {
        // Built once and changed in place: a click leaves the focus on it, not in the search field.
        QPointer<AIHubViewModel> vm = m_vm;
        m_selectAll = plainButton(QString(), QString(), Typography::system(11, QFont::Medium), primaryText(), controlGrey(),
                                  6, 8, 4, [vm] {
                                      if (!vm) return;
                                      // Acts as a toggle: when every item is already selected the
                                      // click clears the selection, otherwise it selects all.
                                      vm->selectAll(!vm->isAllSelected());
                                      vm->play(Theme::SoundName::pop);
                                  });
        m_selectAll->setObjectName("selectAll");
        m_selectAll->setIconSize(QSize(14, 14));
        showIn(m_selectAllSlot, m_selectAll);
    }
    const bool all = m_vm->isAllSelected();
    const QString title = R::selectAllText(all);
    if (m_selectAll->text() != title) m_selectAll->setText(title);
    const QString icon = R::selectAllIcon(all, m_vm->selectedCount());
    // The last symbol name is kept as a property, so the icon is redrawn only when the name
    // changes.
    if (m_selectAll->property("symbol").toString() != icon) {
        m_selectAll->setIcon(platform::symbolIcon(icon, m_selectAll->iconSize().height(), primaryText()));
        m_selectAll->setProperty("symbol", icon);
    }
    // Shown while a row is listed that a tick can take; a hidden control keeps no focus.
    m_selectAll->setVisible(!m_vm->isLoading() && selection::canSelectAny(m_vm->filteredItems()));
}

// Entries whose button has been destroyed come back as null pointers, in chip order.
QList<QPushButton*> AIHubView::filterChips() const {
    QList<QPushButton*> out;
    for (const Chip& chip : m_chips) out << chip.button.data();
    return out;
}

QPushButton* AIHubView::selectAllButton() const { return m_selectAll; }

// The header bar is built once. The callback wired to its button starts a fresh scan.
void AIHubView::updateHeader() {
    if (!m_headerBar) {
        QPointer<AIHubViewModel> vm = m_vm;
        const ToolHeader header = toolHeader(QMargins(28, 16, 28, 16), NavigationSections::title(NavigationSection::aiHub), pick(Qt::white, Qt::black),
                                             QString(), QString(), pick(white(0.65), black(0.55)), [vm] {
                                                 if (vm) vm->scanAIStorage();
                                             });
        m_headerBar = header.bar;
        m_badge = header.badge;
        m_subtitle = header.subtitle;
        showIn(m_header, header.bar);
    }
    const std::optional<QString> badge = R::sizeBadge(m_vm->totalAISize());
    if (m_badge->text() != badge.value_or(QString())) m_badge->setText(badge.value_or(QString()));
    // R::sizeBadge returning nothing hides the badge, as opposed to showing empty text.
    m_badge->setVisible(badge.has_value());
    const QString subtitle = R::aiSubtitle(m_vm->lastScannedDate());
    if (m_subtitle->text() != subtitle) m_subtitle->setText(subtitle);
}

void AIHubView::updateFilterButtons() {
    // The "All" chip has no category type; one chip follows for each case in
    // AICategoryTypes::allCases().
    if (m_chips.isEmpty()) {
        // One chip per kind, built once; a kind with nothing found is hidden, not removed.
        QPointer<AIHubViewModel> vm = m_vm;
        auto addChip = [&](const QString& title, std::optional<AICategoryType> type) {
            QPushButton* chip = chipButton(QString(), title, 11, false, 11, 10, 4.5,
                                           [vm, type] {
                                               if (!vm) return;
                                               vm->setSelectedFilter(type);
                                               vm->play(Theme::SoundName::pop);
                                           },
                                           0);
            m_filterButtons->addWidget(chip);
            m_chips.append({type, chip});
        };
        addChip("All", std::nullopt);
        for (AICategoryType type : AICategoryTypes::allCases()) addChip(AICategoryTypes::title(type), type);
        showAll(m_filterButtons);
    }
    for (const Chip& chip : m_chips) {
        if (!chip.button) continue;
        const int count = m_vm->count(chip.type);
        setChipState(chip.button, m_vm->selectedFilter() == chip.type, count);
        // "All" is always visible; a category chip shows only while the scan found something of
        // its kind.
        chip.button->setVisible(!chip.type || count > 0);
    }
}

void AIHubView::updateContent() {
    // Loading takes priority. An empty list only shows the empty state after a scan has finished
    // with no items.
    switch (R::aiContent(m_vm->isLoading(), !m_vm->items().isEmpty())) {
    case R::Content::loading:
        // The text reads "Scanning " followed by up to six tool names and " and AI model
        // storage...", from headlineTools.
        m_list->showState(centredState(
            12, {busyIndicator(20), text("Scanning " + AIAppsEngine::headlineTools(QStringLiteral(" and AI model storage...")),
                                         Typography::system(12), secondaryText())}));
        return;
    case R::Content::empty: {
        // Clears the model, so rows from an earlier scan cannot stay behind the empty message.
        m_list->model()->setRows({});
        // Folders left out and named above the list are kept, not clean: the prompt says so.
        const R::EmptyTexts texts =
            R::emptyTexts(R::Cleaner::aiHub, {.leftOut = R::leavesOut(m_vm->keptWhole(), m_vm->refusedPlaces())});
        auto* message = text(texts.message, Typography::system(12), secondaryText());
        message->setObjectName("emptyMessage");
        m_list->showState(centredState(
            12, {symbol("brain.head.profile"_sym, 36, primaryText()),
                 text(texts.title, Typography::system(15, QFont::Bold), primaryText()), message}));
        return;
    }
    case R::Content::list: break;
    }
    QPointer<AIHubViewModel> vm = m_vm;
    // Icons are fetched through the guarded view model; a row gets an empty icon once the model is
    // gone.
    m_list->showRows(CleanerRows::aiRows(m_vm->filteredItems(), [vm](const AIItem& item) {
        return vm ? vm->appIcon(item) : QIcon();
    }));
}

void AIHubView::updateBottomBar() {
    // The bar appears once at least one byte is selected. It is built the first time it is needed
    // and afterwards only hidden or shown.
    const bool shown = m_vm->selectedSize() >= 1;
    if (shown && !m_bottomBar) showIn(m_bottom, m_bottomBar = buildBottomBar());
    if (!m_bottomBar) return;
    m_bottomBar->setVisible(shown);
    if (!shown) return;
    const QString summary = R::aiSelectionSummary(m_vm->selectedCount());
    if (m_selectionSummary->text() != summary) m_selectionSummary->setText(summary);
    const QString size = Formatters::formatBytes(m_vm->selectedSize());
    if (m_selectionSize->text() != size) m_selectionSize->setText(size);
}

QWidget* AIHubView::buildBottomBar() {
    auto* bar = new QWidget;
    bar->setObjectName("bottom");
    bar->setStyleSheet("QWidget#bottom{background:" + css(cardBackground()) +
                       ";border-top:1px solid rgba(128,128,128,0.15);}");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 14, 24, 14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_selectionSummary = text(QString(), Typography::system(12, QFont::Medium), secondaryText());
    m_selectionSize = text(QString(), Typography::rounded(14, QFont::Bold), primaryText());
    texts->addWidget(m_selectionSummary);
    texts->addWidget(m_selectionSize);
    row->addLayout(texts);
    row->addStretch();
    QPointer<AIHubViewModel> vm = m_vm;
    auto* clean = new GlowingButton("Clean Selected AI Storage", "trash"_sym, std::nullopt, [vm] {
        if (vm) vm->cleanSelected();
    });
    // The clean button's sounds go through the view model.
    clean->playSoundsThrough(m_vm.data());
    row->addWidget(clean);
    return bar;
}
