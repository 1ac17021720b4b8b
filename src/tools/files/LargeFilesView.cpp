// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/LargeFilesView.h"

#include "toolkit/SelectableList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"
#include "tools/files/FilesScreenRules.h"
#include "tools/files/FilesWidgets.h"
#include "tools/files/LargeFileRowDelegate.h"
#include "tools/files/LargeFilesListModel.h"
#include "tools/files/LargeFilesViewModel.h"

using namespace ToolWidgets;
namespace R = FilesScreenRules;

// The column is laid out top to bottom: header slot, filter slot, divider, page stack, bottom-bar
// slot. The slots are emptied and refilled by rebuild.
LargeFilesView::LargeFilesView(LargeFilesViewModel* viewModel, QWidget* parent) : QWidget(parent), m_vm(viewModel) {
    QVBoxLayout* root = screenColumn(this);
    m_header = slot(root);
    m_filters = slot(root);
    root->addWidget(divider(hairline()));

    // The header, with the search field, is made once and its subtitle changed in place: every
    // change of the view model (each letter typed included) rebuilds the rest of the screen, and a
    // header made again would take the field away from under the typing hand.
    m_search = new QLineEdit;
    m_search->setPlaceholderText("Search filename...");
    m_search->setFrame(false);
    m_search->setFont(Typography::system(12));
    // textEdited fires only for the user's own edits, so the setText in rebuild does not send the
    // query back to the view model.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_vm) m_vm->setSearchQuery(t);
    });

    // The pages must be added in this order: loading, empty, no match, list. rebuild uses the
    // value of R::largeFilesContent directly as the stack index, and contentPage reports that same
    // index.
    m_stack = new QStackedWidget;
    m_stack->addWidget(centredState(12, {busyIndicator(12), text("Scanning storage directories for large files...",
                                                                 Typography::system(13), secondaryText())}));
    // Button lambdas hold a QPointer copy, so a click after the view model is gone does nothing.
    QPointer<LargeFilesViewModel> vm = m_vm;
    m_stack->addWidget(centredState(
        12, {symbol("doc.badge.ellipsis"_sym, 40, secondaryText()),
             m_emptyTitle = text(R::largeFilesEmptyTitle(false), Typography::system(14, QFont::DemiBold),
                                 primaryText()),
             // What the search left out is said on the empty page too, not only above a list.
             m_emptyNote = text(QString(), Typography::system(12), secondaryText()),
             plainButton({}, "Scan Large Files", Typography::system(13, QFont::DemiBold), Qt::white, QColor("#0A84FF"), 6,
                         16, 8, [vm] {
                             if (vm) vm->scanLargeFiles();
                         })}));
    m_stack->addWidget(centredState(
        12, {symbol("doc.badge.checkmark"_sym, 40, secondaryText()),
             text("No files match the selected filter", Typography::system(14, QFont::DemiBold), primaryText())}));

    auto* listPage = new QWidget;
    auto* listColumn = new QVBoxLayout(listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_listHeader = slot(listColumn);
    listColumn->addWidget(divider(hairline()));
    m_model = new LargeFilesListModel(this);
    auto* delegate = new LargeFileRowDelegate(m_model);
    m_list = FilesWidgets::rowList(m_model, delegate);
    // Ticks and reveals go straight to the view model. The changed row comes back through its
    // signals and a rebuild, not by editing the model here.
    connect(delegate, &LargeFileRowDelegate::tickClicked, this, [this](const QString& id) {
        if (m_vm) m_vm->toggleItemSelection(id);
    });
    connect(delegate, &LargeFileRowDelegate::revealClicked, this, [this](const QString& path) {
        if (m_vm) m_vm->revealInFileManager(path);
    });
    listColumn->addWidget(m_list, 1);
    m_stack->addWidget(listPage);
    root->addWidget(m_stack, 1);
    m_bottom = slot(root);

    // Every one of these signals only requests a rebuild through m_rebuildSoon rather than calling
    // rebuild directly.
    for (auto signal : {&LargeFilesViewModel::itemsChanged, &LargeFilesViewModel::displayChanged,
                        &LargeFilesViewModel::isLoadingChanged, &LargeFilesViewModel::isCleaningChanged,
                        &LargeFilesViewModel::filtersChanged, &LargeFilesViewModel::lastScannedDateChanged,
                        &LargeFilesViewModel::deletionModeChanged})
        connect(m_vm, signal, this, [this] { m_rebuildSoon.request(); });
    // A permanent clean, from the button or the shortcut, asks here first.
    FilesWidgets::askBeforePermanentClean(
        this, m_vm, m_confirmation,
        [this] { return R::permanentDeletionMessage(m_vm->selectedFilteredCount(), m_vm->totalSelectedBytes(),
                                                      selection::selected(m_vm->filteredItems())); },
        [vm](const platform::Consent& yes) {
            if (vm) vm->cleanSelectedConfirmed(yes);
        });
    // The header must exist before the first rebuild, because rebuild writes to m_subtitle and
    // only buildHeader sets it.
    showIn(m_header, buildHeader());
    rebuild();
}

int LargeFilesView::contentPage() const { return m_stack->currentIndex(); }

void LargeFilesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Nothing loaded and no scan under way: coming back during a scan must not start a second walk.
    if (m_vm && m_vm->allItems().isEmpty() && !m_vm->isLoading()) m_vm->scanLargeFiles();
}

void LargeFilesView::rebuild() {
    if (!m_vm) return;
    paintScreenBackground(this);
    m_search->setStyleSheet("QLineEdit{background:transparent;color:" + css(primaryText()) + ";}");
    // Setting equal text would still move the cursor to the end while the user is typing, so it is
    // set only when the query differs, for example after the view model clears it.
    if (m_search->text() != m_vm->searchQuery()) m_search->setText(m_vm->searchQuery());

    m_subtitle->setText(R::largeFilesSubtitle(m_vm->lastScannedDate()));
    clearLayout(m_filters);
    showIn(m_filters, buildFilterRow());

    const QList<ScannedItem> shown = m_vm->filteredItems();
    // Only the ticked files among those shown are counted, so the list header agrees with the
    // current filters.
    int ticked = 0;
    for (const ScannedItem& item : shown)
        if (item.isSelected) ++ticked;
    m_model->setItems(shown);
    clearLayout(m_listHeader);
    showIn(m_listHeader, buildListHeader(ticked, int(shown.size())));
    // After a search (or a clean that took the last file) the empty page says so; it never asks
    // for a first scan again.
    const bool searched = m_vm->lastScannedDate().has_value();
    m_emptyTitle->setText(R::largeFilesEmptyTitle(searched, searched && !m_vm->partialNote().isEmpty()));
    m_emptyNote->setText(searched ? m_vm->partialNote() : QString());
    m_emptyNote->setVisible(!m_emptyNote->text().isEmpty());
    // The page follows from three facts: a search is running, anything was found at all, and
    // anything passes the filters.
    m_stack->setCurrentIndex(int(R::largeFilesContent(m_vm->isLoading(), !m_vm->allItems().isEmpty(), !shown.isEmpty())));

    clearLayout(m_bottom);
    // The bar appears only while ticked files are among those shown; ticks hidden by a filter do
    // not bring it up.
    if (R::showsBottomBar(m_vm->selectedFilteredCount())) showIn(m_bottom, buildBottomBar());
}

QWidget* LargeFilesView::buildHeader() {
    QPointer<LargeFilesViewModel> vm = m_vm;
    const ToolHeader header = toolHeader(QMargins(28, 16, 28, 16), NavigationSections::title(NavigationSection::largeFiles), primaryText(), std::nullopt,
                                         R::largeFilesSubtitle(m_vm->lastScannedDate()), secondaryText(), [vm] {
                                             if (vm) vm->scanLargeFiles();
                                         });
    QWidget* searchBox = ToolWidgets::searchBox(
        m_search, {.fill = pick(QColor::fromRgbF(0.18, 0.18, 0.18), QColor::fromRgbF(0.94, 0.94, 0.94)),
                   .width = 170,
                   .padding = QMargins(10, 5, 10, 5),
                   .spacing = 5});
    // The search box goes just before the last action widget, which keeps that widget at the end
    // of the row.
    header.actions->insertWidget(header.actions->count() - 1, searchBox);
    m_subtitle = header.subtitle;
    return header.bar;
}

QWidget* LargeFilesView::buildFilterRow() {
    QPointer<LargeFilesViewModel> vm = m_vm;
    const auto& kinds = LargeFileCategoryFilters::allCases();
    QStringList titles;
    for (LargeFileCategoryFilter kind : kinds) titles << LargeFileCategoryFilters::rawValue(kind);
    // The chip titles are the category raw values. If the chosen index were out of range,
    // QList::value would give a default-constructed filter, which is "all".
    const auto [bar, row] = FilesWidgets::chipRow(titles, int(kinds.indexOf(m_vm->selectedCategoryFilter())), [vm](int i) {
        if (vm) vm->setSelectedCategoryFilter(LargeFileCategoryFilters::allCases().value(i));
    });
    // The lambda captures row and bar by reference. It is safe because it runs only inside this
    // function. Each connection uses bar as its context, so it ends when the row is rebuilt.
    auto picker = [&](const QString& label, const QStringList& titles, int current, std::function<void(int)> chosen) {
        row->addSpacing(6);
        row->addWidget(text(label, Typography::system(11), secondaryText()));
        auto* box = new QComboBox;
        box->setFixedWidth(110);
        box->addItems(titles);
        // A current filter missing from the list gives indexOf -1, which leaves the box with
        // nothing chosen.
        box->setCurrentIndex(current);
        connect(box, &QComboBox::activated, bar, std::move(chosen));
        row->addWidget(box);
    };
    QStringList sizes, ages;
    for (SizeFilter f : SizeFilters::allCases()) sizes << SizeFilters::title(f);
    for (AgeFilter f : AgeFilters::allCases()) ages << AgeFilters::title(f);
    picker("Size", sizes, int(SizeFilters::allCases().indexOf(m_vm->selectedSizeFilter())), [vm](int i) {
        if (vm && i >= 0) vm->setSelectedSizeFilter(SizeFilters::allCases().value(i));
    });
    picker("Age", ages, int(AgeFilters::allCases().indexOf(m_vm->selectedAgeFilter())), [vm](int i) {
        if (vm && i >= 0) vm->setSelectedAgeFilter(AgeFilters::allCases().value(i));
    });
    return bar;
}

QWidget* LargeFilesView::buildListHeader(int ticked, int shown) {
    QPointer<LargeFilesViewModel> vm = m_vm;
    auto* strip = new QWidget;
    strip->setObjectName("strip");
    strip->setStyleSheet("QWidget#strip{background:" +
                         css(pick(QColor::fromRgbF(0.1, 0.1, 0.1), QColor::fromRgbF(0.98, 0.98, 0.98))) + ";}");
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(28, 8, 28, 8);
    const qint64 bytes = m_vm->totalSelectedBytes();
    const bool all = m_vm->isAllFilteredSelected();
    // all is captured at build time. The button then asks for the opposite, and it stays current
    // because every selection change rebuilds this strip.
    QPushButton* selectAll = plainButton(R::selectAllIcon(all, bytes), R::selectAllTitle(all),
                                         Typography::system(11, QFont::DemiBold), primaryText(),
                                         pick(QColor::fromRgbF(0.18, 0.18, 0.18), QColor::fromRgbF(0.94, 0.94, 0.94)),
                                         6, 8, 4, [vm, all] {
                                             if (vm) vm->selectAllFiltered(!all);
                                         });
    selectAll->setObjectName("selectAll");
    row->addWidget(selectAll);
    row->addStretch();
    // A note is shown only when the view model has one, and it takes the stretch so a long note
    // wraps rather than pushing the count away. The tooltip repeats it in full.
    if (!m_vm->partialNote().isEmpty()) {
        // A search that could not see everything says so where the count is read.
        QLabel* partial = text(m_vm->partialNote(), Typography::system(11, QFont::Medium), QColor("#FF9500"));
        partial->setObjectName("partialNote");
        partial->setWordWrap(true);
        partial->setToolTip(m_vm->partialNote());
        row->addWidget(partial, 1);
    }
    row->addWidget(text(R::largeFilesCount(ticked, shown, bytes), Typography::system(11), secondaryText()));
    return strip;
}

QWidget* LargeFilesView::buildBottomBar() {
    QPointer<LargeFilesViewModel> vm = m_vm;
    // The deletion mode picks both the note and the button title. isCleaning is handed to the bar
    // along with the selected bytes.
    const DeletionMode mode = m_vm->deletionMode();
    return FilesWidgets::cleanBar({Formatters::formatBytes(m_vm->totalSelectedBytes()) + " selected",
                                   R::largeFilesDeletionNote(mode), "trash.fill"_sym, R::largeFilesCleanTitle(mode),
                                   Qt::white, QColor("#0A84FF"), m_vm->isCleaning()},
                                  [vm] {
                                      if (vm) vm->cleanSelected();
                                  });
}
