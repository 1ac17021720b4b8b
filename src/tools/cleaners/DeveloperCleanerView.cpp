#include "tools/cleaners/DeveloperCleanerView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/components/GlowingButton.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "tools/cleaners/CleanerWidgets.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

using namespace CleanerWidgets;

namespace R = CleanerScreenRules;

DeveloperCleanerView::DeveloperCleanerView(DeveloperCleanerViewModel* viewModel, QWidget* parent)
    : QWidget(parent), m_vm(viewModel) {
    setAutoFillBackground(true);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    for (auto signal : {&DeveloperCleanerViewModel::toolchainGroupsChanged, &DeveloperCleanerViewModel::displayChanged,
                        &DeveloperCleanerViewModel::isLoadingChanged,
                        &DeveloperCleanerViewModel::isPerformingActionChanged,
                        &DeveloperCleanerViewModel::actionMessageChanged,
                        &DeveloperCleanerViewModel::lastScannedDateChanged})
        connect(m_vm, signal, this, [this] { QTimer::singleShot(0, this, &DeveloperCleanerView::rebuild); });
    rebuild();
}

void DeveloperCleanerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_vm && m_vm->toolchainGroups().isEmpty()) m_vm->loadFullScan();
}

void DeveloperCleanerView::toggleExpand(const QString& id) {
    if (!m_expanded.remove(id)) m_expanded.insert(id);
    Theme::playHaptic(Theme::SoundName::pop);
    rebuild();
}

void DeveloperCleanerView::rebuild() {
    if (!m_vm) return;
    setStyleSheet("DeveloperCleanerView{background:" + css(screenBackground()) + ";}");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, screenBackground());
    setPalette(pal);
    clearLayout(m_root);
    showIn(m_root, buildHeader());
    showIn(m_root, divider(hairline()));
    showIn(m_root, buildTabs());
    showIn(m_root, buildContent(), 1);
}

QWidget* DeveloperCleanerView::buildHeader() {
    QPointer<DeveloperCleanerViewModel> vm = m_vm;
    const bool hasJunk = m_vm->totalToolchainsSize() >= 1;
    const QString total = m_vm->formattedTotalReclaimableSize();
    const ToolHeader header =
        toolHeader(QMargins(28, 16, 28, 16), "Developer & Code Cleaner", pick(Qt::white, Qt::black),
                   hasJunk ? std::optional<QString>(total) : std::nullopt, R::developerSubtitle(m_vm->lastScannedDate()),
                   pick(white(0.65), black(0.55)), [vm] {
                       if (vm) vm->loadFullScan();
                   });
    if (hasJunk)
        header.actions->addWidget(new GlowingButton(R::developerCleanAllTitle(total), "sparkles"_sym, std::nullopt, [vm] {
            if (vm) vm->cleanAllDeveloperJunk();
        }));
    return header.bar;
}

QWidget* DeveloperCleanerView::buildTabs() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(28, 14, 28, 6);
    row->setSpacing(8);
    for (DevTabCategory tab : DevTabCategories::allCases()) {
        const bool selected = tab == m_vm->selectedTab();
        const int count = m_vm->groupCount(tab);
        QString title = DevTabCategories::title(tab);
        if (count >= 1) title += QString("  %1").arg(count);
        QPointer<DeveloperCleanerViewModel> vm = m_vm;
        auto* button = chipButton(DevTabCategories::iconName(tab), title, 11, selected, 11, 10, 4.5, [vm, tab] {
                                       if (!vm) return;
                                       vm->setSelectedTab(tab);
                                       Theme::playHaptic(Theme::SoundName::pop);
                                   });
        row->addWidget(button);
    }
    row->addStretch();
    return bar;
}

QWidget* DeveloperCleanerView::buildContent() {
    const auto groups = m_vm->displayToolchainGroups();
    switch (R::developerContent(m_vm->isLoading(), m_vm->isPerformingAction(), !groups.isEmpty())) {
    case R::Content::loading:
        return centredState(12, {busyIndicator(20),
                                 text(R::developerLoadingText(m_vm->isPerformingAction(), m_vm->actionMessage()),
                                      Typography::system(12), secondaryText())});
    case R::Content::empty:
        return centredState(
            12, {symbol("checkmark.circle.fill"_sym, 36, Color::appGreen()),
                 text("Developer Environment is Clean", Typography::system(15, QFont::Bold), primaryText()),
                 text("No accumulated build caches, simulator logs, or package manager cache bloat found.",
                      Typography::system(12), secondaryText())});
    case R::Content::list: break;
    }
    QVBoxLayout* col = nullptr;
    auto* scroll = scrollColumn(QMargins(28, 12, 28, 12), 14, &col);
    for (const DeveloperCacheGroup& group : groups) col->addWidget(buildGroupCard(group));
    col->addStretch();
    return scroll;
}

QWidget* DeveloperCleanerView::buildGroupCard(const DeveloperCacheGroup& group) {
    auto* frame = card(pick(Color::hex(u"252525"), Qt::white), hairline(), 10);
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const bool expanded = m_expanded.contains(group.id);
    QPointer<DeveloperCleanerViewModel> vm = m_vm;

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    header->setSpacing(12);
    const QString id = group.id;
    auto* chevron = plainButton(expanded ? "chevron.down"_sym : "chevron.right"_sym, QString(),
                                Typography::system(10, QFont::Bold), secondaryText(), Qt::transparent, 0, 0, 0,
                                [this, id] { toggleExpand(id); });
    chevron->setFixedSize(16, 16);
    header->addWidget(chevron);
    auto* icon = symbol(group.iconName, 18, primaryText());
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(text(group.title, Typography::system(14, QFont::Bold), primaryText()));
    titles->addWidget(text(group.subtitle, Typography::system(11), secondaryText()));
    header->addLayout(titles);
    header->addStretch();
    header->addWidget(text(group.formattedSize(), Typography::rounded(14, QFont::Bold), primaryText()));
    header->addWidget(plainButton(QString(), "Clean", Typography::system(11, QFont::DemiBold), Qt::white,
                                  Color::hex(u"0A84FF"), 6, 12, 5, [vm, group] {
                                      if (vm) vm->cleanGroup(group);
                                  }));
    col->addLayout(header);

    auto* safety = new QHBoxLayout;
    safety->setContentsMargins(14, 0, 14, 10);
    safety->setSpacing(6);
    safety->addWidget(symbol("checkmark.shield.fill"_sym, 10, Color::appGreen()));
    auto* why = text(group.whySafeExplanation, Typography::system(10.5), secondaryText());
    why->setWordWrap(true);
    safety->addWidget(why, 1);
    col->addLayout(safety);

    if (expanded) {
        col->addWidget(divider(hairline()));
        auto* items = new QWidget;
        items->setStyleSheet("background:" + css(pick(black(0.15), white(0.4))) + ";");
        auto* list = new QVBoxLayout(items);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        for (int i = 0; i < group.items.size(); ++i) {
            const ScannedItem& item = group.items[i];
            auto* row = new QHBoxLayout;
            row->setContentsMargins(14, 7, 14, 7);
            row->setSpacing(8);
            row->addWidget(symbol(item.isDirectory ? "folder"_sym : "doc"_sym, 11, secondaryText()));
            auto* names = new QVBoxLayout;
            names->setSpacing(1);
            names->addWidget(text(item.name, Typography::system(12, QFont::Medium), primaryText()));
            if (item.detailNote) names->addWidget(text(*item.detailNote, Typography::system(10), secondaryText()));
            row->addLayout(names);
            row->addStretch();
            row->addWidget(text(item.formattedSize(), Typography::rounded(11, QFont::DemiBold), secondaryText()));
            const QString path = item.path;
            auto* reveal = plainButton("arrow.up.forward.app"_sym, QString(), Typography::system(11), secondaryText(),
                                       Qt::transparent, 0, 0, 0, [vm, path] {
                                           if (vm) vm->revealInFinder(path);
                                       });
            reveal->setToolTip("Reveal in Finder");
            row->addWidget(reveal);
            list->addLayout(row);
            if (i + 1 < group.items.size()) {
                auto* line = new QHBoxLayout;
                line->setContentsMargins(32, 0, 0, 0);
                QColor c = hairline();
                c.setAlphaF(c.alphaF() / 2);
                line->addWidget(divider(c));
                list->addLayout(line);
            }
        }
        col->addWidget(items);
    }
    return frame;
}
