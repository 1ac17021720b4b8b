// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/ExtensionsManagerView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "shell/ConfirmationBox.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/ShownNames.h"
#include "toolkit/ToolWidgets.h"
#include "tools/system/ExtensionsManagerViewModel.h"
#include "tools/system/SystemScreenRules.h"
#include "tools/system/SystemWidgets.h"

using namespace ToolWidgets;
using SystemWidgets::grey;
namespace R = SystemScreenRules;

// Builds the fixed parts once: the header row with search and Rescan, the chip bar, a three-page
// stack and a bottom slot; rebuild refills the parts that follow the view model.
ExtensionsManagerView::ExtensionsManagerView(ExtensionsManagerViewModel* viewModel, QWidget* parent)
    : QWidget(parent), m_vm(viewModel) {
    QVBoxLayout* root = screenColumn(this);

    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 28, 0);
    headerRow->setSpacing(8);
    auto* headerHolder = new QWidget;
    m_header = new QVBoxLayout(headerHolder);
    m_header->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(headerHolder, 1);
    auto* searchBox = searchField("Search extensions...", 12,
                                  {.fill = grey(0.18, 0.94), .width = 170, .padding = QMargins(10, 5, 10, 5)}, &m_search);
    // textEdited fires only on the user's typing, not on setText, so rebuild's mirroring of the
    // query back into the field never loops into setSearchQuery.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_vm) m_vm->setSearchQuery(t);
    });
    headerRow->addWidget(searchBox, 0, Qt::AlignVCenter);
    // The Rescan callback holds a QPointer, so a click after the view model is gone does nothing.
    QPointer<ExtensionsManagerViewModel> vm = m_vm;
    headerRow->addWidget(plainButton("arrow.clockwise"_sym, "Rescan", Typography::system(11, QFont::DemiBold),
                                     primaryText(), grey(0.16, 0.94), 6, 10, 5,
                                     [vm] {
                                         if (vm) vm->scanExtensions();
                                     }),
                         0, Qt::AlignVCenter);
    root->addLayout(headerRow);

    auto* chipBar = new QWidget;
    m_chips = new QHBoxLayout(chipBar);
    m_chips->setContentsMargins(28, 0, 28, 12);
    m_chips->setSpacing(8);
    root->addWidget(chipBar);
    root->addWidget(divider(hairline()));
    m_stack = new QStackedWidget;
    // Page order is relied on: rebuild selects 0 for loading, 1 for empty and 2 for the list by
    // index.
    m_stack->addWidget(centredState(12, {busyIndicator(20), text("Scanning extensions and add-ons...",
                                                                 Typography::system(13), secondaryText())}));
    m_stack->addWidget(centredState(
        12, {symbol("puzzlepiece.extension"_sym, 40, secondaryText()),
             text("No third-party extensions found", Typography::system(14, QFont::DemiBold), primaryText()),
             text("Your system is clean and contains no residual extensions or add-ons.", Typography::system(12),
                  secondaryText())}));
    QVBoxLayout* col = nullptr;
    m_scroll = scrollColumn(QMargins(24, 24, 24, 24), 8, &col);
    m_scroll->setObjectName("extensionsList");
    // An always-shown scroll bar keeps the rows' width the same whether or not the list overflows.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rows = col;
    // The trailing stretch takes the spare height, so a short list stays packed at the top.
    m_rows->addStretch();
    m_stack->addWidget(m_scroll);
    root->addWidget(m_stack, 1);
    // m_bottom holds the selection bar, which rebuild clears and fills again.
    m_bottom = slot(root);
    // The view model asks for confirmation through this signal; the question is raised here, not
    // in the view model.
    connect(m_vm, &ExtensionsManagerViewModel::confirmationNeeded, this, &ExtensionsManagerView::askToRemoveUsersOwnWork);
    // Each change signal queues a rebuild with a zero delay, so rebuild runs after the emitting
    // call returns rather than inside it; each signal queues its own.
    for (auto signal : {&ExtensionsManagerViewModel::itemsChanged, &ExtensionsManagerViewModel::isLoadingChanged,
                        &ExtensionsManagerViewModel::selectedKindChanged,
                        &ExtensionsManagerViewModel::lastScannedDateChanged})
        connect(m_vm, signal, this, [this] { QTimer::singleShot(0, this, &ExtensionsManagerView::rebuild); });
    // Draws the current state at once, before any signal arrives.
    rebuild();
}

// Scans on a show only while the list is empty, so returning to a filled screen keeps its results,
// while a scan that found nothing runs again.
void ExtensionsManagerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_vm && m_vm->items().isEmpty()) m_vm->scanExtensions();
}

void ExtensionsManagerView::rebuild() {
    if (!m_vm) return;
    paintScreenBackground(this);
    // Writes only when the texts differ, so the field, and its cursor, are left alone while the
    // user types.
    if (m_search->text() != m_vm->searchQuery()) m_search->setText(m_vm->searchQuery());
    clearLayout(m_header);
    showIn(m_header, buildHeader());

    clearLayout(m_chips);
    QPointer<ExtensionsManagerViewModel> vm = m_vm;
    // The click callback copies the QPointer and the kind, and the chip is drawn selected when its
    // kind equals the selection; nullopt equals nullopt, so "All Extensions" is selected when no
    // kind is chosen.
    auto addChip = [&](const QString& title, std::optional<ExtensionKind> kind) {
        m_chips->addWidget(chipButton(QString(), title, 11, m_vm->selectedKind() == kind, 11, 10, 4, [vm, kind] {
            if (vm) vm->setSelectedKind(kind);
        }));
    };
    addChip("All Extensions", std::nullopt);
    for (ExtensionKind kind : R::extensionChipKinds(m_vm->items(), m_vm->selectedKind()))
        addChip(ExtensionKinds::title(kind), kind);
    m_chips->addStretch();
    showAll(m_chips);

    // The rule's answer picks the stack page; the list page needs at least one filtered item.
    switch (R::extensionsContent(m_vm->isLoading(), !m_vm->filteredItems().isEmpty())) {
    case R::Content::loading: m_stack->setCurrentIndex(0); break;
    case R::Content::empty: m_stack->setCurrentIndex(1); break;
    case R::Content::list: m_stack->setCurrentIndex(2); break;
    }
    syncRows();
    clearLayout(m_bottom);
    // The selection bar appears only with one or more entries selected; clearing it first removes
    // the old bar when the count drops to zero.
    if (m_vm->selectedCount() >= 1) showIn(m_bottom, buildSelectionBar());
}

QWidget* ExtensionsManagerView::buildHeader() {
    auto* bar = new QWidget;
    auto* col = new QVBoxLayout(bar);
    col->setContentsMargins(28, 16, 16, 16);
    col->setSpacing(3);
    col->addWidget(text(NavigationSections::title(NavigationSection::extensions), Typography::system(18, QFont::Bold), primaryText()));
    auto* subtitle = text(R::extensionsSubtitle(m_vm->lastScannedDate()), Typography::system(11), secondaryText());
    subtitle->setObjectName("subtitle");
    subtitle->setWordWrap(true);  // a second line at the smallest window, never a cut end
    col->addWidget(subtitle);
    return bar;
}

// An unknown id gives a null shared pointer from value(), so the result is nullptr.
QWidget* ExtensionsManagerView::rowFor(const QString& id) const {
    const std::shared_ptr<Row> row = m_rowById.value(id);
    return row ? row->frame : nullptr;
}

void ExtensionsManagerView::syncRows() {
    // Rows are keyed by item id, with makeRow given for building a row and fill for updating one.
    SystemWidgets::syncKeyedRows(
        m_rows, m_rowById, m_vm->filteredItems(), [](const ExtensionItem& item) { return item.id; },
        [this](const ExtensionItem& item) { return makeRow(item); }, &ExtensionsManagerView::fill);
}

std::shared_ptr<ExtensionsManagerView::Row> ExtensionsManagerView::makeRow(const ExtensionItem& item) {
    auto parts = std::make_shared<Row>();
    QPointer<ExtensionsManagerViewModel> vm = m_vm;
    auto* frame = card(grey(0.12, 1.0), hairline(), 8);
    parts->frame = frame;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    // The id and later the path are copied into the callbacks, so a click does not depend on
    // `item` outliving this call.
    const QString id = item.id;
    parts->check = plainButton("square"_sym, QString(), Typography::system(16), secondaryText(), Qt::transparent, 0, 0, 0,
                               [vm, id] {
                                   if (vm) vm->toggleSelection(id);
                               });
    parts->check->setObjectName("checkBox");
    row->addWidget(parts->check);
    row->addWidget(SystemWidgets::iconLabel(item.icon(), 24));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    parts->name = text(PathText::visibleName(item.name), Typography::system(13, QFont::DemiBold), primaryText());
    line->addWidget(parts->name);
    parts->kind = capsule(ExtensionKinds::title(item.kind), Typography::system(10, QFont::Bold), secondaryText(),
                          grey(0.2, 0.92), 6, 2);
    line->addWidget(parts->kind);
    line->addStretch();
    texts->addLayout(line);
    parts->path = text(ShownNames::path(item.path, item.nativePath), Typography::monospaced(10), secondaryText());
    parts->path->setObjectName("extensionPath");
    texts->addWidget(parts->path);
    parts->viewOnly = text(item.viewOnlyNote(), Typography::system(9, QFont::Medium), secondaryText());
    parts->viewOnly->setObjectName("viewOnlyNote");
    texts->addWidget(parts->viewOnly);
    row->addLayout(texts, 1);
    parts->size = text(item.formattedSize(), Typography::monospaced(11), secondaryText());
    row->addWidget(parts->size);
    const QString path = item.path;
    auto* reveal = plainButton("arrow.up.forward.app"_sym, QString(), Typography::system(12), secondaryText(),
                               Qt::transparent, 0, 0, 0, [vm, path] {
                                   if (vm) vm->revealInFileManager(path);
                               });
    reveal->setToolTip("Show in Folder");
    row->addWidget(reveal);
    parts->item = item;
    parts->item.isSelected = !item.isSelected;  // so the first fill draws the check box
    return parts;
}

void ExtensionsManagerView::fill(Row& row, const ExtensionItem& item) {
    // The check icon is redrawn only when selection or removability changed; makeRow stores the
    // inverted selection, so an unselected item's first fill sees true against false and draws the
    // empty square.
    if (row.item.isSelected != item.isSelected || row.item.canRemove != item.canRemove) {
        const QColor colour = item.isSelected ? primaryText() : secondaryText();
        // The icon size is 1.3 times the point size of the 16-point font, truncated to an integer.
        const int size = int(Typography::system(16).pointSizeF() * 1.3);
        row.check->setIcon(platform::symbolIcon(item.isSelected ? "checkmark.square.fill"_sym : "square"_sym, size, colour));
    }
    // Entries that cannot be removed get a disabled check box, so they cannot be selected from the
    // row.
    row.check->setEnabled(item.canRemove);
    row.name->setText(PathText::visibleName(item.name));
    row.kind->setText(ExtensionKinds::title(item.kind));
    row.path->setText(ShownNames::path(item.path, item.nativePath));
    row.viewOnly->setText(item.viewOnlyNote());
    // The note stays hidden for removable entries, whose reason text is empty.
    row.viewOnly->setVisible(!item.canRemove);
    row.size->setText(item.formattedSize());
    // The stored item is what the next fill compares against.
    row.item = item;
}

void ExtensionsManagerView::askToRemoveUsersOwnWork() {
    // One question at a time: while a question is open, a further request is ignored.
    if (m_confirm) return;
    QPointer<ExtensionsManagerViewModel> vm = m_vm;
    if (m_vm->deletionMode() == DeletionMode::permanentDelete) {
        // For good: the one question, through the irreversible gate, covers the user's own scripts
        // too; it says what the removal does as the selection is measured now.
        QPointer<ExtensionsManagerView> self(this);
        // The answer comes back later through the callback, so both the view and the open question
        // are checked again before the gate is shown.
        m_vm->askToRemoveForGood([self, vm](const IrreversibleGate::Question& question) {
            if (!self || self->m_confirm) return;
            self->m_confirm = IrreversibleGate::ask(self, question, [vm](const platform::Consent& yes, int) {
                // The consent from the gate is passed on with the removal; the gate's integer
                // argument is not used.
                if (vm) vm->removeSelected(true, yes);
            });
        });
        return;
    }
    // It names everything the same click moves, the scripts apart, and its button says the act.
    const SystemScreenRules::OwnWorkQuestion question = m_vm->ownWorkTrashQuestion();
    // The destructive choice is never what Return picks.
    QPushButton* remove = nullptr;
    // `remove` receives the dialog's act button, which the finished handler compares against.
    QMessageBox* alert = ConfirmationBox::make(this, question.title, question.text, question.actLabel, &remove, true);
    alert->setObjectName(QStringLiteral("ownWorkQuestion"));
    // finished fires on any close; only a click on the act button removes, so Escape or the other
    // button leaves everything in place.
    connect(alert, &QMessageBox::finished, this, [alert, remove, vm] {
        if (alert->clickedButton() == remove && vm) vm->removeSelected(true);
    });
    // Kept before opening, so a second request while the box is open returns at the guard above.
    m_confirm = alert;
    alert->open();
}

QWidget* ExtensionsManagerView::buildSelectionBar() {
    auto* holder = new QWidget;
    auto* col = new QVBoxLayout(holder);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(divider(hairline()));
    auto* bar = new QWidget;
    bar->setObjectName("selectionBar");
    // The selector is scoped by object name, so the background is not inherited by the bar's child
    // widgets.
    bar->setStyleSheet("QWidget#selectionBar{background:" + css(grey(0.12, 1.0)) + ";}");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(28, 14, 28, 14);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(R::extensionsSelectionSummary(m_vm->selectedCount()), Typography::system(13, QFont::Bold),
                          primaryText()));
    texts->addWidget(text(R::extensionsRemovalNote(m_vm->deletionMode()), Typography::system(11), secondaryText()));
    row->addLayout(texts);
    row->addStretch();
    QPointer<ExtensionsManagerViewModel> vm = m_vm;
    auto* remove = plainButton("trash.fill"_sym, "Remove Selected Extensions", Typography::system(13, QFont::DemiBold),
                               Qt::white, Color::hex(u"0A84FF"), 6, 16, 7, [vm] {
                                   // The button calls removeSelected without the confirmed flag;
                                   // removeSelected(true) is called only after a question above
                                   // has been answered.
                                   if (vm) vm->removeSelected();
                               });
    remove->setObjectName("removeButton");
    row->addWidget(remove);
    col->addWidget(bar);
    return holder;
}
