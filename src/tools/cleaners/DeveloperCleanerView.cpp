// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/DeveloperCleanerView.h"
#include "toolkit/CatalogueSupport.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ScanCategory.h"
#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "shell/components/GlowingButton.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "tools/cleaners/CleanerRowList.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/CleanerRows.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/ToolWidgets.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

using namespace ToolWidgets;

namespace R = CleanerScreenRules;

// The row list reports ids in the form "group:<id>". Expanding strips that prefix, so m_expanded
// holds bare group ids. The action handler compares each group's id with the prefix added; an id
// that matches no group does nothing. The handlers hold a QPointer to the view model, so they do
// nothing once it is gone.
DeveloperCleanerView::DeveloperCleanerView(DeveloperCleanerViewModel* viewModel, QWidget* parent)
    : QWidget(parent), m_vm(viewModel) {
    QVBoxLayout* root = screenColumn(this);
    m_header = slot(root);
    root->addWidget(divider(hairline()));
    m_tabs = slot(root);
    m_list = new CleanerRowList(QMargins(28, 8, 28, 8));
    QPointer<DeveloperCleanerViewModel> vm = m_vm;
    const QString groupPrefix = "group:";
    m_list->delegate()->onExpand = [this, groupPrefix](const QString& id) { toggleExpand(id.mid(groupPrefix.size())); };
    m_list->delegate()->onAction = [vm](const QString& id) {
        if (!vm) return;
        for (const DeveloperCacheGroup& group : vm->toolchainGroups())
            if ("group:" + group.id == id) return vm->cleanGroup(group);
    };
    m_list->delegate()->onReveal = [vm](const QString& path) {
        if (vm) vm->revealInFileManager(path);
    };
    root->addWidget(m_list, 1);
    // Each listed view-model signal queues a rebuild on the event loop, so the header, tabs and
    // list are rebuilt after the emitting call has returned, not inside it.
    for (auto signal : {&DeveloperCleanerViewModel::toolchainGroupsChanged, &DeveloperCleanerViewModel::displayChanged,
                        &DeveloperCleanerViewModel::isLoadingChanged,
                        &DeveloperCleanerViewModel::isPerformingActionChanged,
                        &DeveloperCleanerViewModel::actionMessageChanged,
                        &DeveloperCleanerViewModel::lastScannedDateChanged})
        connect(m_vm, signal, this, [this] { QTimer::singleShot(0, this, &DeveloperCleanerView::rebuild); });
    // This first build shows whatever state the view model already has, before any signal arrives.
    rebuild();
}

void DeveloperCleanerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A scan starts only when there are no groups. A scan that found nothing therefore runs again
    // each time the screen is shown.
    if (m_vm && m_vm->toolchainGroups().isEmpty()) m_vm->loadFullScan();
}

void DeveloperCleanerView::toggleExpand(const QString& id) {
    // QSet::remove returns false when the id was not in the set, and only then is it inserted, so
    // each call flips the group between expanded and collapsed.
    if (!m_expanded.remove(id)) m_expanded.insert(id);
    m_vm->play(Theme::SoundName::pop);
    rebuild();
}

// The header and the tabs are cleared and built again in full on every call, and then the list
// content is chosen again.
void DeveloperCleanerView::rebuild() {
    if (!m_vm) return;
    setStyleSheet("DeveloperCleanerView{background:" + css(screenBackground()) + ";}");
    paintScreenBackground(this);
    clearLayout(m_header);
    showIn(m_header, buildHeader());
    clearLayout(m_tabs);
    showIn(m_tabs, buildTabs());
    updateContent();
}

QWidget* DeveloperCleanerView::buildHeader() {
    QPointer<DeveloperCleanerViewModel> vm = m_vm;
    const std::optional<QString> badge = R::sizeBadge(m_vm->totalToolchainsSize());
    // The Clean All button is shown only when the total size gives a badge, using the same figure
    // the badge shows.
    const bool hasJunk = badge.has_value();
    const QString total = m_vm->formattedTotalReclaimableSize();
    const ToolHeader header =
        toolHeader(QMargins(28, 16, 28, 16), NavigationSections::title(NavigationSection::developer), pick(Qt::white, Qt::black),
                   badge, R::developerSubtitle(m_vm->lastScannedDate()),
                   pick(white(0.65), black(0.55)), [vm] {
                       if (vm) vm->loadFullScan();
                   });
    if (hasJunk) {
        auto* cleanAll = new GlowingButton(R::developerCleanAllTitle(total), "sparkles"_sym, std::nullopt, [vm] {
            if (vm) vm->cleanAllDeveloperJunk();
        });
        cleanAll->playSoundsThrough(m_vm.data());
        header.actions->addWidget(cleanAll);
    }
    return header.bar;
}

QWidget* DeveloperCleanerView::buildTabs() {
    auto* bar = new QWidget;
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    row->setContentsMargins(28, 14, 28, 6);
    row->setSpacing(8);
    // Only tabs that have a Linux place are drawn, in the engine's order. A tab shows its group
    // count only when the count is 1 or more.
    for (DevTabCategory tab : DeveloperCleanerEngine::tabsWithPlaces()) {
        const bool selected = tab == m_vm->selectedTab();
        const int count = m_vm->groupCount(tab);
        QPointer<DeveloperCleanerViewModel> vm = m_vm;
        auto* button = chipButton(DevTabCategories::iconName(tab), DeveloperCleanerEngine::tabTitle(tab), 11, selected, 11, 10,
                                  4.5,
                                  [vm, tab] {
                                      if (!vm) return;
                                      vm->setSelectedTab(tab);
                                      vm->play(Theme::SoundName::pop);
                                  },
                                  count >= 1 ? std::optional<int>(count) : std::nullopt);
        button->setToolTip(R::developerTabToolTip(tab == DevTabCategory::xcodeAndApple));
        row->addWidget(button);
    }
    row->addStretch();
    // What the scan left out because it holds a credential or its clean would refuse it, with why.
    const QString kept = catalogue::leftOutText(m_vm->keptWhole(), m_vm->refusedPlaces());
    // The note is added below the chip row only when something was left out, because it was kept
    // whole or refused.
    if (!kept.isEmpty()) {
        // It names the folders: wrapped by the fitting rule, never wider than the screen.
        auto* note = fittedLines(kept, Typography::system(11), SafetyLevels::badgeColor(SafetyLevel::caution));
        note->setObjectName("keptWholeNote");
        note->setContentsMargins(28, 2, 28, 6);
        column->addWidget(note);
    }
    return bar;
}

void DeveloperCleanerView::updateContent() {
    const auto groups = m_vm->displayToolchainGroups();
    // The shared screen rule chooses between loading, empty and list. It decides from the loading
    // and action flags and from whether the selected tab's filtered groups have any items.
    switch (R::developerContent(m_vm->isLoading(), m_vm->isPerformingAction(), !groups.isEmpty())) {
    case R::Content::loading:
        m_list->showState(centredState(12, {busyIndicator(20),
                                            text(R::developerLoadingText(m_vm->isPerformingAction(),
                                                                         m_vm->actionMessage()),
                                                 Typography::system(12), secondaryText())}));
        return;
    case R::Content::empty: {
        // Old rows are cleared, so none remain behind the empty state.
        m_list->model()->setRows({});
        const bool macOnly = m_vm->selectedTab() == DevTabCategory::xcodeAndApple;
        // From the figures the header reads: a tab emptied while other tabs offer says where.
        bool keptRows = false;
        // This checks every group, not only the selected tab's, so the empty text can tell whether
        // kept rows exist elsewhere.
        for (const DeveloperCacheGroup& group : m_vm->toolchainGroups())
            keptRows |= std::any_of(group.items.begin(), group.items.end(), [](const ScannedItem& item) { return item.isKept(); });
        const R::EmptyTexts texts = R::emptyTexts(
            R::Cleaner::developer, {.leftOut = R::leavesOut(m_vm->keptWhole(), m_vm->refusedPlaces()),
                                    .offeredBytes = m_vm->totalToolchainsSize(),
                                    .keptRows = keptRows,
                                    .filtered = m_vm->selectedTab() != DevTabCategory::all,
                                    .macOnlyTab = macOnly});
        // The Apple-only tab shows an info symbol in secondary colour. Every other empty tab shows
        // a green check.
        m_list->showState(centredState(
            12, {symbol(macOnly ? "info.circle"_sym : "checkmark.circle.fill"_sym, 36,
                        macOnly ? secondaryText() : Color::appGreen()),
                 text(texts.title, Typography::system(15, QFont::Bold), primaryText()),
                 text(texts.message, Typography::system(12), secondaryText())}));
        return;
    }
    case R::Content::list: break;
    }
    // The rows are built from the selected tab's groups, and only the groups in m_expanded show
    // their items.
    m_list->showRows(CleanerRows::developerRows(groups, m_expanded));
}
