#include "tools/cleaners/AIHubView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/components/GlowingButton.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/CleanerRowList.h"
#include "tools/cleaners/CleanerRows.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "toolkit/ToolWidgets.h"

using namespace ToolWidgets;

namespace R = CleanerScreenRules;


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
    QWidget* search = searchField("Search AI items...", 11, {.fill = controlGrey(), .width = 170}, &m_search);
    m_search->setText(m_vm->searchQuery());
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_vm) m_vm->setSearchQuery(t);
    });
    row->addWidget(search);
    root->addWidget(filterBar);

    m_list = new CleanerRowList(QMargins(28, 8, 28, 8));
    QPointer<AIHubViewModel> vm = m_vm;
    m_list->delegate()->onToggle = [vm](const QString& id) {
        if (vm) vm->toggleSelection(id);
    };
    m_list->delegate()->onReveal = [vm](const QString& path) {
        if (vm) vm->revealInFileManager(path);
    };
    root->addWidget(m_list, 1);
    m_bottom = slot(root);
    for (auto signal : {&AIHubViewModel::itemsChanged, &AIHubViewModel::isLoadingChanged,
                        &AIHubViewModel::selectedFilterChanged, &AIHubViewModel::searchQueryChanged,
                        &AIHubViewModel::lastScannedDateChanged})
        connect(m_vm, signal, this, [this] { QTimer::singleShot(0, this, &AIHubView::rebuild); });
    // Icons change only the rows, in place.
    connect(m_vm, &AIHubViewModel::iconsChanged, this, [this] {
        if (m_vm && !m_vm->isLoading() && !m_vm->items().isEmpty()) updateContent();
    });
    rebuild();
}

void AIHubView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_vm && m_vm->items().isEmpty()) m_vm->scanAIStorage();
}

void AIHubView::rebuild() {
    if (!m_vm) return;
    paintScreenBackground(this);
    if (m_search->text() != m_vm->searchQuery()) m_search->setText(m_vm->searchQuery());
    clearLayout(m_header);
    showIn(m_header, buildHeader());
    clearLayout(m_filterButtons);
    fillFilterButtons();
    showAll(m_filterButtons);
    updateContent();
    clearLayout(m_bottom);
    if (m_vm->selectedSize() >= 1) showIn(m_bottom, buildBottomBar());
}

QWidget* AIHubView::buildHeader() {
    QPointer<AIHubViewModel> vm = m_vm;
    const qint64 total = m_vm->totalAISize();
    return toolHeader(QMargins(28, 16, 28, 16), "AI Models & Hub", pick(Qt::white, Qt::black),
                      total > 0 ? std::optional<QString>(Formatters::formatBytes(total)) : std::nullopt,
                      R::aiSubtitle(m_vm->lastScannedDate()), pick(white(0.65), black(0.55)),
                      [vm] {
                          if (vm) vm->scanAIStorage();
                      })
        .bar;
}

void AIHubView::fillFilterButtons() {
    QPointer<AIHubViewModel> vm = m_vm;
    auto addButton = [&](const QString& title, int count, std::optional<AICategoryType> type) {
        const bool selected = m_vm->selectedFilter() == type;
        m_filterButtons->addWidget(chipButton(QString(), title, 11, selected, 11, 10, 4.5,
                                              [vm, type] {
                                                   if (!vm) return;
                                                   vm->setSelectedFilter(type);
                                                   vm->play(Theme::SoundName::pop);
                                               },
                                              count));
    };
    addButton("All", m_vm->count(std::nullopt), std::nullopt);
    for (AICategoryType type : AICategoryTypes::allCases())
        if (m_vm->count(type) > 0) addButton(AICategoryTypes::title(type), m_vm->count(type), type);
}

void AIHubView::updateContent() {
    switch (R::aiContent(m_vm->isLoading(), !m_vm->items().isEmpty())) {
    case R::Content::loading:
        m_list->showState(centredState(
            12, {busyIndicator(20), text("Scanning ChatGPT, Claude, Grok, Meta AI, Cursor, Ollama, LM Studio, Apple MLX, "
                                         "and AI model storage...",
                                         Typography::system(12), secondaryText())}));
        return;
    case R::Content::empty:
        m_list->model()->setRows({});
        m_list->showState(centredState(
            12, {symbol("brain.head.profile"_sym, 36, primaryText()),
                 text("No AI Models or Large Cache Found", Typography::system(15, QFont::Bold), primaryText()),
                 text("ChatGPT, Claude, Grok, Meta AI, Ollama, LM Studio, Cursor, and model weight directories are "
                      "clean.",
                      Typography::system(12), secondaryText())}));
        return;
    case R::Content::list: break;
    }
    QPointer<AIHubViewModel> vm = m_vm;
    m_list->showRows(CleanerRows::aiRows(m_vm->filteredItems(), [vm](const AIItem& item) {
        return vm ? vm->appIcon(item) : QIcon();
    }));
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
    texts->addWidget(text(R::aiSelectionSummary(m_vm->selectedCount()), Typography::system(12, QFont::Medium),
                          secondaryText()));
    texts->addWidget(text(Formatters::formatBytes(m_vm->selectedSize()), Typography::rounded(14, QFont::Bold),
                          primaryText()));
    row->addLayout(texts);
    row->addStretch();
    QPointer<AIHubViewModel> vm = m_vm;
    auto* clean = new GlowingButton("Clean Selected AI Storage", "trash"_sym, std::nullopt, [vm] {
        if (vm) vm->cleanSelected();
    });
    clean->playSoundsThrough(m_vm.data());
    row->addWidget(clean);
    return bar;
}
