// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/CenterStage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/ToolServices.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/DiskLensLook.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskNodeListModel.h"
#include "tools/disklens/FolderCardGrid.h"
#include "tools/disklens/TopSizesListView.h"

using namespace ToolWidgets;
namespace R = DiskLensScreenRules;

namespace {

// Indices into m_content's pages, which must match the order in which the constructor adds them:
// media, grid, list, then noMatch.
enum Page { mediaPage, gridPage, listPage, noMatchPage };

// An opaque grey with all three channels set to level, from 0 (black) to 1 (white). For example,
// grey(0.12) gives a near-black fill.
QColor grey(double level) { return QColor::fromRgbF(float(level), float(level), float(level)); }

// Stylesheet for the filter and sort menu buttons. The menu arrow is hidden (no image, zero width)
// because their titles carry their own "↕". A border with zero alpha gives "none" instead of a 1px
// line.
QString menuStyle(const QColor& fill, const QColor& border, const QColor& ink) {
    return QString("QToolButton{background:%1;border:%2;border-radius:6px;padding:4px 8px;color:%3;}"
                   "QToolButton::menu-indicator{image:none;width:0;}")
        .arg(css(fill), border.alpha() ? "1px solid " + css(border) : QStringLiteral("none"), css(ink));
}

}  // namespace

// Builds, from top to bottom, the header, the control row, a hairline, the stacked content and the
// drawer slot. It then connects the view model's signals and fills every part once, since no
// refresh has run before this point.
CenterStage::CenterStage(DiskLensViewModel* viewModel, QWidget* parent) : QWidget(parent), m_vm(viewModel) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    root->addWidget(buildControlRow());
    root->addWidget(divider(hairline()));

    // Only one of the four pages shows at a time, and refreshContent chooses it.
    m_content = new QStackedWidget;
    auto* media = new QWidget;
    m_mediaSlot = new QVBoxLayout(media);
    m_mediaSlot->setContentsMargins(30, 30, 30, 30);
    m_content->addWidget(media);

    auto* gridHolder = new QWidget;
    auto* gridColumn = new QVBoxLayout(gridHolder);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->setSpacing(12);
    auto* gridHeader = new QHBoxLayout;
    gridHeader->setContentsMargins(20, 14, 20, 0);
    m_gridTitle = text(QString(), Typography::system(13, QFont::Bold), primaryText());
    m_gridCount = new QLabel;
    m_gridCutNote = text(QString(), Typography::system(11), secondaryText());
    m_gridCutNote->setObjectName("cutNote");
    gridHeader->addWidget(m_gridTitle);
    gridHeader->addWidget(m_gridCount);
    gridHeader->addWidget(m_gridCutNote);
    gridHeader->addStretch();
    gridColumn->addLayout(gridHeader);
    // Owned by this widget. It feeds the card grid, and refreshContent gives it the filtered
    // children.
    m_gridModel = new DiskNodeListModel(this);
    // A guarded copy of the view model that every callback below captures. Once the view model is
    // destroyed, the callbacks do nothing and home yields an empty string.
    QPointer<DiskLensViewModel> vm = m_vm;
    // The grid model and the list model share this home lookup.
    const auto home = [vm] { return vm ? vm->homeDirectory() : QString(); };
    m_gridModel->setHome(home);
    FolderCardGrid::Actions actions;
    actions.select = [vm](const DiskNode::Ptr& node) {
        if (vm) vm->setSelectedNode(node);
    };
    actions.open = [vm](const DiskNode::Ptr& node) {
        if (vm) vm->zoomInto(node);
    };
    // Flips the node between staged and unstaged, based on what the view model reports now.
    actions.toggleStage = [vm](const DiskNode::Ptr& node) {
        if (!vm) return;
        if (vm->isStaged(node->id)) vm->unstageItem(node);
        else vm->stageItem(node);
    };
    // Compares ids, not pointers, so a different node object with the same id counts as selected.
    actions.isSelected = [vm](const QString& id) { return vm && vm->selectedNode() && vm->selectedNode()->id == id; };
    actions.isStaged = [vm](const QString& id) { return vm && vm->isStaged(id); };
    // Reveal goes straight to the standard tool services and does not pass through the view model.
    actions.reveal = [](const QString& path) { ToolServices::standard().reveal(path); };
    m_grid = new FolderCardGrid(m_gridModel, actions);
    auto* gridMargins = new QHBoxLayout;
    gridMargins->setContentsMargins(13, 0, 13, 17);
    gridMargins->addWidget(m_grid);
    gridColumn->addLayout(gridMargins, 1);
    m_content->addWidget(gridHolder);

    TopSizesListView::Inputs inputs;
    // Empty when nothing is selected or the view model is gone.
    inputs.selectedId = [vm] { return vm && vm->selectedNode() ? vm->selectedNode()->id : QString(); };
    // The list reuses the grid's callbacks: select marks a node, and onSelectNode zooms into it
    // like opening a card.
    inputs.select = actions.select;
    inputs.onSelectNode = actions.open;
    m_topSizes = new TopSizesListView(inputs);
    m_topSizes->nodeModel()->setHome(home);
    m_content->addWidget(m_topSizes);

    auto* noMatch = new QWidget;
    m_noMatchSlot = new QVBoxLayout(noMatch);
    m_noMatchSlot->setContentsMargins(30, 30, 30, 30);
    m_content->addWidget(noMatch);
    // Stretch 1, so the content takes all the height the header, controls and drawer leave.
    root->addWidget(m_content, 1);
    // The drawer sits below the content and stays empty until something is staged.
    m_drawerSlot = slot(root);

    // Wraps a member function in a slot that runs it through a zero-delay single-shot timer. It
    // runs once control returns to the event loop, after the view model has finished its current
    // change. Each emission queues its own call.
    auto later = [this](void (CenterStage::*step)()) {
        return [this, step] { QTimer::singleShot(0, this, step); };
    };
    // These signals refresh the header later, through the timer.
    for (auto signal : {&DiskLensViewModel::treeChanged, &DiskLensViewModel::sizesChanged,
                        &DiskLensViewModel::filteredChildrenChanged, &DiskLensViewModel::stagedChanged,
                        &DiskLensViewModel::isLoadingFolderChanged, &DiskLensViewModel::isAnalyzingChanged,
                        &DiskLensViewModel::verdictsChanged})
        connect(m_vm, signal, this, later(&CenterStage::refreshHeader));
    // The content refreshes at once on these signals.
    for (auto signal : {&DiskLensViewModel::filteredChildrenChanged, &DiskLensViewModel::isFilteringMediaChanged,
                        &DiskLensViewModel::viewModeChanged, &DiskLensViewModel::treeChanged,
                        &DiskLensViewModel::sizesChanged})
        connect(m_vm, signal, this, &CenterStage::refreshContent);
    // The control row refreshes at once on these signals.
    for (auto signal : {&DiskLensViewModel::fileTypeFilterChanged, &DiskLensViewModel::sortModeChanged,
                        &DiskLensViewModel::viewModeChanged, &DiskLensViewModel::searchQueryChanged})
        connect(m_vm, signal, this, &CenterStage::refreshControls);
    // Deferred like the header. The rebuild clears the slot that holds the drawer's own Cancel and
    // clean buttons.
    connect(m_vm, &DiskLensViewModel::stagedChanged, this, later(&CenterStage::rebuildDrawer));
    // Card and row marks follow staging and selection at once, in both views.
    connect(m_vm, &DiskLensViewModel::stagedChanged, this, &CenterStage::refreshMarks);
    connect(m_vm, &DiskLensViewModel::selectionChanged, this, &CenterStage::refreshMarks);

    // The initial fill. After this, only the signals above drive updates.
    refreshHeader();
    refreshControls();
    refreshContent();
    rebuildDrawer();
}

// Both views are marked even though only one may be visible, so switching the view mode shows the
// current marks.
void CenterStage::refreshMarks() {
    m_grid->refreshMarks();
    m_topSizes->refreshMarks();
}

// Creates the header's widgets only. refreshHeader gives them their fonts, colours, texts and
// visibility.
QWidget* CenterStage::buildHeader() {
    QPointer<DiskLensViewModel> vm = m_vm;
    m_header = new QWidget;
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(20, 14, 20, 8);
    row->setSpacing(12);
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    // A long folder name gives way (cut with "…", whole in its tooltip) before the size beside it.
    m_title = new DiskLensLook::ElidedLabel;
    m_title->setObjectName("folderTitle");
    titleLine->addWidget(m_title);
    m_total = DiskLensLook::newLabel("folderTotal");
    titleLine->addWidget(m_total);
    m_busy = busyIndicator(10);
    titleLine->addWidget(m_busy);
    titleLine->addStretch();
    titleBlock->addLayout(titleLine);
    m_updated = new DiskLensLook::ElidedLabel;
    titleBlock->addWidget(m_updated);
    row->addLayout(titleBlock, 1);
    // Home zooms back to the home root and plays the pop sound. refreshHeader shows it only when
    // deep in subfolders.
    m_home = plainButton(QString(), QString(), QFont(), Qt::white, Qt::transparent, 6, 9, 4, [vm] {
        if (!vm) return;
        vm->zoomToHome();
        vm->play(Theme::SoundName::pop);
    });
    m_home->setToolTip(QStringLiteral("Jump directly back to Home root"));
    row->addWidget(m_home);
    // Stages or unstages everything currently shown, as the view model decides.
    m_selectAll = plainButton(QString(), QString(), QFont(), Qt::white, Qt::transparent, 6, 8, 4, [vm] {
        if (vm) vm->toggleStageAllShown();
    });
    m_selectAll->setObjectName("selectAll");
    row->addWidget(m_selectAll);
    m_rescan = plainButton(QString(), QString(), QFont(), Qt::white, Qt::transparent, 6, 8, 4, [vm] {
        if (vm) vm->rescanCurrentFolder();
    });
    m_rescan->setToolTip(QStringLiteral("Rescan this folder (Ctrl+R)"));
    row->addWidget(m_rescan);
    return m_header;
}

// The whole header is hidden when there is no current folder, and the method returns before any
// code dereferences the null folder. Fonts and colours are applied again on each refresh, so they
// follow whichever look pick() chooses at that moment.
void CenterStage::refreshHeader() {
    using namespace DiskLensLook;
    const auto folder = m_vm->currentNode();
    m_header->setVisible(bool(folder));
    if (!folder) return;
    setLook(m_title, Typography::rounded(18, QFont::Bold), primaryText());
    m_title->setFullText(folder->displayName());
    setLook(m_total, Typography::rounded(13, QFont::Bold), pick(white(0.8), Color::hex(u"1F2421")));
    setText(m_total, R::sizeText(*folder));
    // The tooltip comes from R::partialSizeTooltip for the current folder.
    m_total->setToolTip(R::partialSizeTooltip(*folder));
    // The spinner shows while the folder loads or while analysis runs.
    m_busy->setVisible(m_vm->isLoadingFolder() || m_vm->isAnalyzing());
    setLook(m_updated, Typography::system(11), secondaryText());
    m_updated->setFullText(Formatters::formatLastUpdated(m_vm->lastScannedDate()));
    setPlainLook(m_home, "house.fill"_sym, QStringLiteral("Home"), Typography::system(11, QFont::DemiBold),
                 pick(Qt::white, Qt::black), pick(white(0.12), black(0.06)), 6, 9, 4);
    m_home->setVisible(m_vm->isDeepInSubfolders());
    // Whether every shown item is staged picks the button's icon and title.
    const bool all = m_vm->allShownStaged();
    setPlainLook(m_selectAll, R::selectAllIcon(all), R::selectAllTitle(all), Typography::system(11, QFont::Medium),
                 primaryText(), pick(white(0.08), black(0.05)), 6, 8, 4);
    // Select All is hidden when nothing is shown.
    m_selectAll->setVisible(!m_vm->filteredChildren().isEmpty());
    setPlainLook(m_rescan, "arrow.clockwise"_sym, QStringLiteral("Rescan"), Typography::system(11, QFont::DemiBold),
                 pick(Qt::white, Qt::black), pick(white(0.1), black(0.05)), 6, 8, 4);
}

// Filters the bar's own events, so that each resize runs fitControlRow again.
QWidget* CenterStage::buildControlRow() {
    auto* bar = new QWidget;
    m_controlBar = bar;
    bar->installEventFilter(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 20, 10);
    row->setSpacing(10);
    QPointer<DiskLensViewModel> vm = m_vm;

    auto* modes = new QFrame;
    modes->setObjectName("modes");
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(2, 2, 2, 2);
    modeRow->setSpacing(2);
    for (DiskViewMode mode : DiskViewModes::allCases()) {
        auto* button = new QPushButton(DiskViewModes::title(mode));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [vm, mode] {
            if (!vm) return;
            vm->setViewMode(mode);
            vm->play(Theme::SoundName::pop);
        });
        // m_modeButtons has two slots. The folders mode goes in slot 0 and any other mode in slot
        // 1, and refreshControls reads the slots the same way.
        m_modeButtons[mode == DiskViewMode::folders ? 0 : 1] = button;
        // The two modes keep their words whole; the search field gives up room instead.
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        modeRow->addWidget(button);
    }
    row->addWidget(modes);

    m_filterMenu = new QToolButton;
    // InstantPopup opens the menu on a plain click. Its actions are filled in by refreshControls.
    m_filterMenu->setPopupMode(QToolButton::InstantPopup);
    m_filterMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_filterMenu->setFont(Typography::system(11, QFont::Medium));
    m_filterMenu->setMenu(new QMenu(m_filterMenu));
    row->addWidget(m_filterMenu);

    m_resetFilter = new QPushButton;
    m_resetFilter->setFlat(true);
    m_resetFilter->setCursor(Qt::PointingHandCursor);
    m_resetFilter->setToolTip(QStringLiteral("Reset filter to All"));
    m_resetFilter->setStyleSheet("QPushButton{border:none;background:transparent;}");
    // Resets the kind filter to All and plays the pop sound.
    connect(m_resetFilter, &QPushButton::clicked, this, [vm] {
        if (!vm) return;
        vm->setFileTypeFilter(DiskFileType::all);
        vm->play(Theme::SoundName::pop);
    });
    row->addWidget(m_resetFilter);
    // The stretch pushes the sort menu and the search field to the right end.
    row->addStretch();

    m_sortMenu = new QToolButton;
    m_sortMenu->setPopupMode(QToolButton::InstantPopup);
    m_sortMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sortMenu->setFont(Typography::system(11, QFont::Medium));
    m_sortMenu->setMenu(new QMenu(m_sortMenu));
    row->addWidget(m_sortMenu);

    auto* searchBox = new QFrame;
    searchBox->setObjectName("search");
    // The search box keeps between 70 and 140 pixels and has a Preferred width policy, so it
    // shrinks before the mode buttons, whose policy is Minimum.
    searchBox->setMinimumWidth(70);
    searchBox->setMaximumWidth(140);
    searchBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(8, 4, 8, 4);
    searchRow->setSpacing(4);
    searchRow->addWidget(symbol("magnifyingglass"_sym, 10, secondaryText()));
    m_search = new QLineEdit;
    m_search->setPlaceholderText(QStringLiteral("Filter by name..."));
    m_search->setFont(Typography::system(11));
    m_search->setFrame(false);
    m_search->setStyleSheet("QLineEdit{background:transparent;border:none;color:" + css(primaryText()) + ";}");
    // textEdited fires only for the user's own edits. When refreshControls writes the query back
    // into the field, setSearchQuery is not called again.
    connect(m_search, &QLineEdit::textEdited, this, [vm](const QString& text) {
        if (vm) vm->setSearchQuery(text);
    });
    searchRow->addWidget(m_search, 1);
    m_clearSearch = new QPushButton;
    m_clearSearch->setFlat(true);
    m_clearSearch->setCursor(Qt::PointingHandCursor);
    m_clearSearch->setStyleSheet("QPushButton{border:none;background:transparent;}");
    m_clearSearch->setIcon(platform::symbolIcon("xmark.circle.fill"_sym, 12, secondaryText()));
    // Clears the query in the view model. searchQueryChanged then runs refreshControls, which
    // empties the field and hides this button.
    connect(m_clearSearch, &QPushButton::clicked, this, [vm] {
        if (vm) vm->setSearchQuery(QString());
    });
    searchRow->addWidget(m_clearSearch);
    searchBox->setStyleSheet("QFrame#search{background:" + css(pick(grey(0.12), grey(0.94))) + ";border-radius:6px;}");
    row->addWidget(searchBox);
    modes->setStyleSheet("QFrame#modes{background:" + css(pick(grey(0.12), grey(0.92))) + ";border-radius:6px;}");
    return bar;
}

// Every look is rebuilt each time, so the active mode, the filter and the sort always match the
// view model.
void CenterStage::refreshControls() {
    QPointer<DiskLensViewModel> vm = m_vm;
    const bool dark = isDark();
    for (DiskViewMode mode : DiskViewModes::allCases()) {
        QPushButton* button = m_modeButtons[mode == DiskViewMode::folders ? 0 : 1];
        const bool active = m_vm->viewMode() == mode;
        const QColor ink = active ? pick(Qt::white, Qt::black) : secondaryText();
        button->setFont(Typography::system(11, active ? QFont::Bold : QFont::Medium));
        button->setIcon(platform::symbolIcon(DiskViewModes::iconName(mode), 13, ink));
        button->setStyleSheet(QString("QPushButton{color:%1;background:%2;border:none;border-radius:5px;padding:4px 8px;}")
                                  .arg(css(ink), active ? css(pick(grey(0.22), Qt::white)) : QStringLiteral("transparent")));
        // The minimum width is taken from the size hint in the current weight. Since the active
        // mode turns bold, it is measured again on each refresh.
        button->setMinimumWidth(button->sizeHint().width());  // its word whole, in either weight
    }

    const DiskFileType filter = m_vm->fileTypeFilter();
    const bool filtered = filter != DiskFileType::all;
    const QColor kind = DiskFileTypes::badgeColor(filter);
    const QColor ink = filtered ? primaryText() : secondaryText();
    // The "↕" mark stands in for the menu indicator that menuStyle hides.
    m_filterMenu->setText(R::filterMenuTitle(filter) + QStringLiteral("  \u2195"));
    m_filterMenu->setIcon(platform::symbolIcon(DiskFileTypes::iconName(filter), 13, ink));
    // With a filter set, the button uses the kind's colour at 22% opacity for the fill and 50% for
    // the border. With no filter, it has a grey fill and no border.
    m_filterMenu->setStyleSheet(menuStyle(filtered ? Color::withOpacity(kind, 0.22) : pick(grey(0.12), grey(0.92)),
                                          filtered ? Color::withOpacity(kind, 0.5) : QColor(Qt::transparent), ink));
    QMenu* kinds = m_filterMenu->menu();
    // The menu is emptied and refilled each time, so only the current filter carries the check
    // mark.
    kinds->clear();
    for (DiskFileType type : DiskFileTypes::allCases()) {
        QAction* action = kinds->addAction(platform::symbolIcon(DiskFileTypes::iconName(type), 14, primaryText()),
                                           DiskFileTypes::rawValue(type), this, [vm, type] {
                                               if (!vm) return;
                                               vm->setFileTypeFilter(type);
                                               vm->play(Theme::SoundName::pop);
                                           });
        action->setCheckable(true);
        action->setChecked(type == filter);
    }
    m_resetFilter->setVisible(filtered);
    m_resetFilter->setIcon(platform::symbolIcon("xmark.circle.fill"_sym, 14, secondaryText()));

    m_sortMenu->setText(DiskSortModes::rawValue(m_vm->sortMode()) + QStringLiteral("  \u2195"));
    m_sortMenu->setIcon(platform::symbolIcon("arrow.up.arrow.down"_sym, 12, secondaryText()));
    m_sortMenu->setStyleSheet(menuStyle(pick(grey(0.12), grey(0.92)), QColor(Qt::transparent), secondaryText()));
    QMenu* sorts = m_sortMenu->menu();
    sorts->clear();
    for (DiskSortMode mode : DiskSortModes::allCases()) {
        QAction* action = sorts->addAction(DiskSortModes::rawValue(mode), this, [vm, mode] {
            if (!vm) return;
            vm->setSortMode(mode);
            vm->play(Theme::SoundName::pop);
        });
        action->setCheckable(true);
        action->setChecked(mode == m_vm->sortMode());
    }
    // Written only when the text differs, so typing does not reset the cursor as setText would.
    if (m_search->text() != m_vm->searchQuery()) m_search->setText(m_vm->searchQuery());
    m_clearSearch->setVisible(!m_vm->searchQuery().isEmpty());
    m_filterMenu->setToolTip(R::filterMenuTitle(filter));
    m_sortMenu->setToolTip(QStringLiteral("Sort: ") + DiskSortModes::rawValue(m_vm->sortMode()));
    (void)dark;
    // Runs last, because new titles and fonts change the widths it measures.
    fitControlRow();
}

// Never consumes the event: it refits on a resize of the bar, then hands the event on.
bool CenterStage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_controlBar && event->type() == QEvent::Resize) fitControlRow();
    return QWidget::eventFilter(watched, event);
}

void CenterStage::fitControlRow() {
    // The view modes keep their words whole at any width. When the row is too narrow for every
    // word, the search field gives up room first, then the sort menu and then the kind filter show
    // their symbols alone (their words stay in their tooltips).
    const int available = m_controlBar->width();
    // The steps are tried in order, stopping at the first one whose layout minimum width fits the
    // bar. If none fits, the last one (both symbols alone) stays. For example, a 500px bar that
    // needs 560px with both words and 510px with sort shown as a symbol stops at the third step.
    const struct {
        Qt::ToolButtonStyle filter, sort;
    } steps[] = {{Qt::ToolButtonTextBesideIcon, Qt::ToolButtonTextBesideIcon},
                 {Qt::ToolButtonTextBesideIcon, Qt::ToolButtonIconOnly},
                 {Qt::ToolButtonIconOnly, Qt::ToolButtonIconOnly}};
    for (const auto& step : steps) {
        m_filterMenu->setToolButtonStyle(step.filter);
        m_sortMenu->setToolButtonStyle(step.sort);
        if (m_controlBar->layout()->minimumSize().width() <= available) return;
    }
}

// Chooses the page from R::contentFace, but feeds the grid and the list first, whichever page ends
// up shown.
void CenterStage::refreshContent() {
    const auto folder = m_vm->currentNode();
    const auto face = R::contentFace(m_vm->isFilteringMedia(), !m_vm->filteredChildren().isEmpty(), m_vm->viewMode());
    // Both views get the current nodes on every refresh, so a change of view mode shows current
    // data.
    m_gridModel->setNodes(m_vm->filteredChildren());
    m_topSizes->setRootNode(folder);
    m_gridTitle->setText(R::gridTitle(m_vm->fileTypeFilter()));
    m_gridTitle->setStyleSheet("color:" + css(primaryText()) + ";background:transparent;");
    // The badge counts the filtered children as they are shown.
    m_gridCount->setText(QString::number(m_vm->filteredChildren().size()));
    m_gridCount->setFont(Typography::system(10, QFont::Bold));
    m_gridCount->setStyleSheet(QString("color:%1;background:%2;border-radius:7px;padding:1px 6px;")
                                   .arg(css(secondaryText()), css(Color::withOpacity(QColor(142, 142, 147), 0.18))));
    // The note comes from R::gridNote. When it is empty, the label is hidden.
    const QString note = R::gridNote(folder.get(), m_vm->fileTypeFilter(), m_vm->searchQuery(),
                                     m_vm->filteredChildren().size(), m_vm->filteredIsCut());
    m_gridCutNote->setText(note);
    m_gridCutNote->setStyleSheet("color:" + css(secondaryText()) + ";background:transparent;");
    m_gridCutNote->setVisible(!note.isEmpty());
    // The state pages are rebuilt before the page switch, so the page that appears already holds
    // its message.
    rebuildStates();
    switch (face) {
        case R::ContentFace::mediaDiscovery: m_content->setCurrentIndex(mediaPage); break;
        case R::ContentFace::grid: m_content->setCurrentIndex(gridPage); break;
        case R::ContentFace::list: m_content->setCurrentIndex(listPage); break;
        case R::ContentFace::noMatch: m_content->setCurrentIndex(noMatchPage); break;
    }
}

// Rebuilds the media and no-match pages from scratch. Both slots are cleared on every call, so a
// state that no longer applies does not linger.
void CenterStage::rebuildStates() {
    const auto folder = m_vm->currentNode();
    const QString folderName = folder ? folder->displayName() : QString();
    const DiskFileType filter = m_vm->fileTypeFilter();
    const QColor kind = DiskFileTypes::badgeColor(filter);
    QPointer<DiskLensViewModel> vm = m_vm;

    clearLayout(m_mediaSlot);
    // The media page gets its spinner and texts only while media filtering runs.
    if (m_vm->isFilteringMedia()) {
        auto* spinner = busyIndicator(13);
        spinner->setStyleSheet("QProgressBar{border:3px solid " + css(Color::withOpacity(kind, 0.15)) +
                               ";border-radius:3px;}");
        auto* state = centredState(14, {spinner,
                                        text(R::mediaDiscoveryTitle(filter), Typography::rounded(15, QFont::Bold),
                                             primaryText()),
                                        text(R::mediaDiscoveryMessage(folderName), Typography::system(11),
                                             secondaryText())});
        showIn(m_mediaSlot, state, 1);
    }

    clearLayout(m_noMatchSlot);
    // The no-match state is built only when nothing is shown and media filtering is not running.
    if (m_vm->filteredChildren().isEmpty() && !m_vm->isFilteringMedia()) {
        auto* message = text(R::noMatchMessage(filter, m_vm->searchQuery(), folderName), Typography::system(12),
                             secondaryText());
        message->setAlignment(Qt::AlignHCenter);
        message->setWordWrap(true);
        QWidget* button = nullptr;
        // Show All Items appears only when R::showsShowAllButton allows it. It clears both the
        // kind filter and the query.
        if (R::showsShowAllButton(filter, m_vm->searchQuery())) {
            button = plainButton(QString(), QStringLiteral("Show All Items"), Typography::system(12, QFont::DemiBold),
                                 Qt::white, Color::appBlue(), 6, 12, 5, [vm] {
                                     if (!vm) return;
                                     vm->setFileTypeFilter(DiskFileType::all);
                                     vm->setSearchQuery(QString());
                                     vm->play(Theme::SoundName::pop);
                                 });
        }
        // The two states differ only in whether the Show All button is present.
        auto* state = button ? centredState(12, {symbol(DiskFileTypes::iconName(filter), 40, Color::withOpacity(kind, 0.85)),
                                                 text(R::noMatchTitle(filter), Typography::rounded(16, QFont::Bold),
                                                      primaryText()),
                                                 message, button})
                             : centredState(12, {symbol(DiskFileTypes::iconName(filter), 40, Color::withOpacity(kind, 0.85)),
                                                 text(R::noMatchTitle(filter), Typography::rounded(16, QFont::Bold),
                                                      primaryText()),
                                                 message});
        showIn(m_noMatchSlot, state, 1);
    }
}

// The slot is cleared and m_drawer reset first, so nothing staged means no drawer and a null
// m_drawer.
void CenterStage::rebuildDrawer() {
    clearLayout(m_drawerSlot);
    m_drawer = nullptr;
    if (m_vm->stagedForTrash().isEmpty()) return;
    QPointer<DiskLensViewModel> vm = m_vm;
    // Permanent deletion picks the icon, the summary, the button title and whether the user is
    // asked first.
    const bool permanent = m_vm->deletionMode() == DeletionMode::permanentDelete;
    const qint64 total = m_vm->stagedTotalBytes();
    auto* drawer = new QWidget;
    drawer->setObjectName("drawer");
    drawer->setAttribute(Qt::WA_StyledBackground);
    drawer->setStyleSheet("QWidget#drawer{background:" + css(pick(grey(0.14), Qt::white)) + ";border-top:1px solid " +
                          css(hairline()) + ";}");
    auto* row = new QHBoxLayout(drawer);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(14);
    row->addWidget(symbol(R::drawerIcon(permanent), 14, Color::appRed()));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(text(R::drawerCountText(m_vm->stagedCount()), Typography::system(12, QFont::Bold),
                          pick(Qt::white, Qt::black)));
    texts->addWidget(text(R::drawerSummary(total, permanent), Typography::system(10), secondaryText()));
    row->addLayout(texts);
    row->addStretch();
    row->addWidget(plainButton(QString(), QStringLiteral("Cancel"), Typography::system(11, QFont::Medium), secondaryText(),
                               Qt::transparent, 6, 6, 4, [vm] {
                                   if (vm) vm->clearStage();
                               }));
    auto* clean = plainButton(R::drawerIcon(permanent), R::drawerButtonTitle(total, permanent),
                              Typography::system(11, QFont::Bold), Qt::white, Color::appRed(), 6, 14, 7, [this, vm] {
                                  if (!vm) return;
                                  // In Trash mode the staged items are cleaned at once. In
                                  // permanent mode IrreversibleGate asks first, using the count,
                                  // the bytes and the entries read at click time.
                                  if (vm->deletionMode() != DeletionMode::permanentDelete) return vm->cleanStagedItems();
                                  IrreversibleGate::ask(window(), R::stagePermanentQuestion(vm->stagedCount(),
                                                                                            vm->stagedTotalBytes(),
                                                                                            vm->stagedEntries()),
                                                        [vm](const platform::Consent& yes, int) {
                                                            // The guarded pointer is checked again, because the
                                                            // answer can arrive after the view model is gone.
                                                            // The consent is passed on to the clean.
                                                            if (vm) vm->cleanStagedItems(yes);
                                                        });
                              });
    clean->setObjectName("cleanStaged");
    row->addWidget(clean);
    // m_drawer is set only once the drawer is fully built.
    m_drawer = drawer;
    showIn(m_drawerSlot, drawer);
}
