// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateFinderView.h"

#include "toolkit/SelectableList.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/PathText.h"
#include "platform/Locations.h"
#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"
#include "tools/files/DuplicateFinderViewModel.h"
#include "tools/files/DuplicateListModel.h"
#include "tools/files/DuplicateRowDelegate.h"
#include "tools/files/FilesScreenRules.h"
#include "tools/files/FilesWidgets.h"

using namespace ToolWidgets;
namespace R = FilesScreenRules;

// Builds the screen's fixed frame: header and filter slots, a stack of three pages added in a
// fixed order (loading 0, results 1, empty 2), and the bottom slot. contentPage and the index
// rebuild chooses both depend on that order.
DuplicateFinderView::DuplicateFinderView(DuplicateFinderViewModel* viewModel, QWidget* parent)
    : QWidget(parent), m_vm(viewModel) {
    // The header and filter slots start empty. buildBars fills them, and clears them before
    // filling them again.
    QVBoxLayout* root = screenColumn(this);
    m_header = slot(root);
    m_filters = slot(root);
    root->addWidget(divider(hairline()));

    m_stack = new QStackedWidget;
    m_loadingText = text({}, Typography::system(13), secondaryText());
    m_progressText = text({}, Typography::system(11), secondaryText());
    // Page 0: the busy indicator with the loading line and the progress line, whose texts rebuild
    // sets.
    m_stack->addWidget(centredState(12, {busyIndicator(12), m_loadingText, m_progressText}));

    m_model = new DuplicateListModel(this);
    auto* delegate = new DuplicateRowDelegate(m_model);
    m_list = FilesWidgets::rowList(m_model, delegate);
    // Ticks go to the view model by group and file id. The view model decides whether the tick
    // takes, since a kept copy never does.
    connect(delegate, &DuplicateRowDelegate::tickClicked, this, [this](const QString& groupId, const QString& fileId) {
        if (m_vm) m_vm->toggleItemSelection(groupId, fileId);
    });
    connect(delegate, &DuplicateRowDelegate::revealClicked, this, [this](const QString& path) {
        if (m_vm) m_vm->revealInFileManager(path);
    });
    // The results page: the list under a line saying what the ignore list kept out of it, when it
    // kept anything, as the empty page says it.
    auto* results = new QWidget;
    auto* resultsColumn = new QVBoxLayout(results);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    resultsColumn->setSpacing(0);
    // Shown only when the view model's kept-out note is non-empty. rebuild sets both its text and
    // its visibility.
    m_keptOutNote = text({}, Typography::system(11, QFont::Medium), QColor("#FF9500"));
    m_keptOutNote->setObjectName("keptOutNote");
    m_keptOutNote->setWordWrap(true);
    m_keptOutNote->setContentsMargins(28, 8, 28, 8);
    resultsColumn->addWidget(m_keptOutNote);
    resultsColumn->addWidget(m_list, 1);
    // Page 1: the kept-out note above the list, with the list taking all spare height.
    m_stack->addWidget(results);

    m_emptyTitle = text({}, Typography::system(14, QFont::DemiBold), primaryText());
    m_emptyMessage = text({}, Typography::system(12), secondaryText());
    // Page 2: the empty state, whose title and message rebuild sets.
    m_stack->addWidget(centredState(12, {symbol("doc.on.doc"_sym, 40, secondaryText()), m_emptyTitle, m_emptyMessage}));
    root->addWidget(m_stack, 1);
    // The bottom slot is emptied on every rebuild and refilled only when files are ticked.
    m_bottom = slot(root);

    // Each of these signals only requests a rebuild through m_rebuildSoon rather than rebuilding
    // at once. A burst of progress and group changes therefore ends in one pass over the screen.
    for (auto signal : {&DuplicateFinderViewModel::groupsChanged, &DuplicateFinderViewModel::displayChanged,
                        &DuplicateFinderViewModel::isLoadingChanged, &DuplicateFinderViewModel::isCleaningChanged,
                        &DuplicateFinderViewModel::selectedTargetChanged,
                        &DuplicateFinderViewModel::selectedTypeFilterChanged,
                        &DuplicateFinderViewModel::lastScannedDateChanged,
                        &DuplicateFinderViewModel::scanProgressChanged, &DuplicateFinderViewModel::deletionModeChanged})
        connect(m_vm, signal, this, [this] { m_rebuildSoon.request(); });
    // A permanent clean, from the button or the shortcut, asks here first.
    QPointer<DuplicateFinderViewModel> vm = m_vm;
    // The message counts ticked files across the filtered groups only, the same groups
    // cleanSelectedDuplicatesConfirmed hands to the clean. This keeps the question matching what
    // would go.
    FilesWidgets::askBeforePermanentClean(
        this, m_vm, m_confirmation,
        [this] {
            QList<ScannedItem> ticked;
            for (const DuplicateGroup& group : m_vm->filteredGroups()) ticked += selection::selected(group.files);
            return R::permanentDeletionMessage(m_vm->totalDuplicatesCount(), m_vm->totalReclaimableBytes(), ticked);
        },
        [vm](const platform::Consent& yes) {
            // The answer may come after the view model is gone. The QPointer copy makes that case
            // do nothing.
            if (vm) vm->cleanSelectedDuplicatesConfirmed(yes);
        });
    // The first rebuild builds the bars and picks the first page before the screen is shown.
    rebuild();
}

// 0 loading, 1 results, 2 empty, following the order the constructor added the pages.
int DuplicateFinderView::contentPage() const { return m_stack->currentIndex(); }

void DuplicateFinderView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Bar colours are picked when the bars are built, so a new palette needs new bars. Before the
    // first build (m_headerBar null) there is nothing to redo.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        if (m_headerBar) buildBars();
    }
}

// Replaces both bars and records the kind filter they were built for, so rebuild can tell when the
// chips show a stale choice.
void DuplicateFinderView::buildBars() {
    clearLayout(m_header);
    m_headerBar = buildHeader();
    showIn(m_header, m_headerBar);
    clearLayout(m_filters);
    showIn(m_filters, buildFilterRow());
    m_builtTypeFilter = int(m_vm->selectedTypeFilter());
}

void DuplicateFinderView::chooseFolderViaPanel() {
    // One panel at a time. m_panel is a QPointer, and WA_DeleteOnClose clears it once the panel
    // closes, so a later click opens a new one.
    if (m_panel) return;
    auto* panel = new QFileDialog(this, "Choose a Folder to Search");
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
    panel->setDirectory(platform::homeDirectory());
    panel->setLabelText(QFileDialog::Accept, "Search");
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DuplicateFinderViewModel> vm = m_vm;
    // An empty choice is ignored, and so is a choice arriving after the view model is gone.
    connect(panel, &QFileDialog::fileSelected, this, [vm](const QString& folder) {
        if (vm && !folder.isEmpty()) vm->chooseFolder(folder);
    });
    m_panel = panel;
    // open() returns at once; the folder arrives later through fileSelected.
    panel->open();
}

// Starts the first scan when the screen appears with nothing listed.
void DuplicateFinderView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Nothing loaded and no scan under way: coming back during a scan must not start a second walk.
    if (m_vm && m_vm->groups().isEmpty() && !m_vm->isLoading()) m_vm->scanDuplicates();
}

// Brings every part of the screen in line with the view model. It is reached through m_rebuildSoon
// for each view-model signal connected in the constructor.
void DuplicateFinderView::rebuild() {
    if (!m_vm) return;
    paintScreenBackground(this);
    // The header and the filter row are built once: a progress report only changes their texts,
    // so the picker, the folder button and Auto-Select stay usable while a scan runs.
    if (!m_headerBar || m_builtTypeFilter != int(m_vm->selectedTypeFilter())) buildBars();
    // The subtitle and picker are updated in place on every pass, including passes while the bars
    // are kept.
    refreshHeader();

    const QString target = m_vm->targetName();
    // The filtered groups are read once, so the list and the page choice below see the same set.
    const QList<DuplicateGroup> shown = m_vm->filteredGroups();
    m_model->setGroups(shown);
    m_loadingText->setText(R::duplicateLoadingText(target));
    m_progressText->setText(R::duplicateProgressText(m_vm->scanProgress()));
    const QString keptOut = m_vm->keptOutNote();
    // The empty title depends on whether a system folder was searched and whether anything was
    // kept out.
    m_emptyTitle->setText(R::duplicateEmptyTitle(target, m_vm->searchedSystemFolder(), !keptOut.isEmpty()));
    m_emptyMessage->setText(R::duplicateEmptyMessage(keptOut));
    m_keptOutNote->setText(keptOut);
    m_keptOutNote->setVisible(!keptOut.isEmpty());
    // R::duplicateContent maps loading and non-empty results to a page index in the constructor's
    // order.
    m_stack->setCurrentIndex(int(R::duplicateContent(m_vm->isLoading(), !shown.isEmpty())));

    clearLayout(m_bottom);
    // The bottom bar is rebuilt from scratch each pass, so its summary and busy state always match
    // the view model.
    if (R::showsBottomBar(m_vm->totalDuplicatesCount())) showIn(m_bottom, buildBottomBar());
}

// Sets the subtitle, tooltips and picker from the view model, with the picker's signals blocked so
// these changes do not go out as selection changes.
void DuplicateFinderView::refreshHeader() {
    m_subtitle->setText(R::duplicateSubtitle(m_vm->lastScannedDate()));
    const QString searched = PathText::visibleName(m_vm->searchedFolder());
    m_subtitle->setToolTip(searched);
    m_picker->setToolTip(searched);
    const QSignalBlocker block(m_picker);
    // Presets fill indices 0 to presets - 1. A chosen folder, if any, is the single extra entry at
    // index presets.
    const int presets = int(DuplicateScanTargets::allCases().size());
    const QString chosen = m_vm->chosenFolder();
    // The picked folder is one more entry after the presets, shown by its resolved path.
    if (chosen.isEmpty()) {
        while (m_picker->count() > presets) m_picker->removeItem(m_picker->count() - 1);
        m_picker->setCurrentIndex(int(DuplicateScanTargets::allCases().indexOf(m_vm->selectedTarget())));
    } else {
        // The folder entry is added once; later passes only rename it and swap its data. With five
        // presets, for example, it sits at index 5.
        if (m_picker->count() == presets)
            m_picker->addItem(platform::symbolIcon("folder"_sym, 14, primaryText()), m_vm->targetName(), chosen);
        m_picker->setItemText(presets, m_vm->targetName());
        m_picker->setItemData(presets, chosen);
        m_picker->setItemData(presets, PathText::visibleName(chosen), Qt::ToolTipRole);
        m_picker->setCurrentIndex(presets);
    }
}

// Builds the header through toolHeader and then adds the target picker and the Choose Folder
// button to its actions.
QWidget* DuplicateFinderView::buildHeader() {
    QPointer<DuplicateFinderViewModel> vm = m_vm;
    const QString subtitle = R::duplicateSubtitle(m_vm->lastScannedDate());
    const ToolHeader header =
        toolHeader(QMargins(28, 16, 28, 16), NavigationSections::title(NavigationSection::duplicates), primaryText(), std::nullopt, subtitle,
                   secondaryText(), [vm] {
                       if (vm) vm->scanDuplicates();
                   });
    m_subtitle = nullptr;
    // The subtitle label is found by matching its text. If several labels match, the last one
    // found is used.
    for (QLabel* label : header.bar->findChildren<QLabel*>())
        if (label->text() == subtitle) m_subtitle = label;
    if (m_subtitle) {
        // The subtitle wraps at narrow widths instead of pushing the controls out of the window.
        m_subtitle->setWordWrap(true);
        m_subtitle->setMinimumWidth(120);
    } else {
        // With no matching label, a hidden label stands in, so refreshHeader can always set
        // m_subtitle.
        m_subtitle = new QLabel(header.bar);
        m_subtitle->hide();
    }
    m_picker = new QComboBox;
    m_picker->setObjectName("targetPicker");
    m_picker->setFixedWidth(150);
    for (DuplicateScanTarget target : DuplicateScanTargets::allCases())
        m_picker->addItem(platform::symbolIcon(DuplicateScanTargets::iconName(target), 14, primaryText()),
                          DuplicateScanTargets::rawValue(target));
    // activated fires only on a user's pick. The folder entry's index equals the preset count,
    // fails the check below, and so re-picking it does nothing.
    connect(m_picker, &QComboBox::activated, this, [vm](int index) {
        if (!vm || index < 0) return;
        if (index < DuplicateScanTargets::allCases().size())
            vm->setSelectedTarget(DuplicateScanTargets::allCases().value(index));
    });
    m_chooseFolder = plainButton("folder"_sym, "Choose Folder...", Typography::system(11, QFont::DemiBold),
                                 pick(Qt::white, Qt::black),
                                 pick(QColor::fromRgbF(0.18, 0.18, 0.18), QColor::fromRgbF(0.94, 0.94, 0.94)), 6, 10, 5,
                                 [this] { chooseFolderViaPanel(); });
    m_chooseFolder->setObjectName("chooseFolder");
    // Both widgets are inserted before the action row's last item, which stays at the end.
    header.actions->insertWidget(header.actions->count() - 1, m_picker);
    header.actions->insertWidget(header.actions->count() - 1, m_chooseFolder);
    return header.bar;
}

// One chip per kind filter, with the current filter's chip chosen. A pick changes the filter, and
// the resulting selectedTypeFilterChanged leads rebuild to build this row again.
QWidget* DuplicateFinderView::buildFilterRow() {
    QPointer<DuplicateFinderViewModel> vm = m_vm;
    const auto& filters = DuplicateFileTypeFilters::allCases();
    QStringList titles;
    for (DuplicateFileTypeFilter filter : filters) titles << DuplicateFileTypeFilters::rawValue(filter);
    const auto [bar, row] = FilesWidgets::chipRow(titles, int(filters.indexOf(m_vm->selectedTypeFilter())), [vm](int i) {
        if (vm) vm->setSelectedTypeFilter(DuplicateFileTypeFilters::allCases().value(i));
    });
    // The menu is parented to the bar, so it goes with the bar when buildBars replaces it.
    auto* menu = new QMenu(bar);
    auto add = [&](const QString& title, SmartSelectRule rule) {
        menu->addAction(title, bar, [vm, rule] {
            if (vm) vm->applySmartSelectionRule(rule);
        });
    };
    add("Keep Oldest (Select Newer Duplicates)", SmartSelectRule::selectDuplicatesExceptOldest);
    add("Keep Newest (Select Older Duplicates)", SmartSelectRule::selectDuplicatesExceptNewest);
    menu->addSeparator();
    add("Select All Duplicates", SmartSelectRule::selectAll);
    add("Deselect All", SmartSelectRule::deselectAll);
    // The button has no click handler of its own; the connection below opens the menu.
    QPushButton* autoSelect = plainButton("wand.and.stars"_sym, "Auto-Select \u25BE", Typography::system(11, QFont::Medium),
                                          primaryText(),
                                          pick(QColor::fromRgbF(0.18, 0.18, 0.18), QColor::fromRgbF(0.94, 0.94, 0.94)),
                                          6, 10, 4, {});
    autoSelect->setObjectName("autoSelect");
    m_autoSelect = autoSelect;
    connect(autoSelect, &QPushButton::clicked, menu,
            [menu, autoSelect] { menu->popup(autoSelect->mapToGlobal(QPoint(0, autoSelect->height()))); });
    row->addWidget(autoSelect);
    return bar;
}

// While a clean runs, the button loses its icon and shows the busy label. The summary covers only
// the ticked files of the filtered groups.
QWidget* DuplicateFinderView::buildBottomBar() {
    QPointer<DuplicateFinderViewModel> vm = m_vm;
    const DeletionMode mode = m_vm->deletionMode();
    const bool cleaning = m_vm->isCleaning();
    return FilesWidgets::cleanBar(
        {R::duplicateSelectionSummary(m_vm->totalReclaimableBytes(), m_vm->totalDuplicatesCount()),
         R::duplicateDeletionNote(mode), cleaning ? QString() : "trash.fill"_sym,
         cleaning ? R::duplicateBusyLabel(mode) : R::duplicateCleanTitle(mode), pick(Qt::black, Qt::white),
         pick(Qt::white, QColor("#18181B")), cleaning},
        [vm] {
            if (vm) vm->cleanSelectedDuplicates();
        });
}
