// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskLensView.h"

#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/CenterStage.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskRightPanel.h"
#include "tools/disklens/QuickLookDialog.h"
#include "platform/files/TreeWalk.h"
#include "style/Theme.h"

using namespace ToolWidgets;
namespace R = DiskLensScreenRules;

// Puts the three faces in one stacked layout, builds the explorer as a splitter of the centre
// stage and the right panel, and shows whichever face the view model's state calls for.
DiskLensView::DiskLensView(DiskLensViewModel* viewModel, RightPanelServices services, QWidget* parent)
    : QWidget(parent), m_vm(viewModel), m_thumbnailCacheHome(services.thumbnailCacheHome) {
    setObjectName("DiskLensView");
    setAttribute(Qt::WA_StyledBackground);
    // showEvent sets this again, so the background colour is worked out anew each time the screen
    // is shown.
    setStyleSheet("QWidget#DiskLensView{background:" + css(screenBackground()) + ";}");
    m_faces = new QStackedLayout(this);
    auto* empty = new QWidget;
    m_emptySlot = new QVBoxLayout(empty);
    auto* loading = new QWidget;
    m_loadingSlot = new QVBoxLayout(loading);
    m_explorer = new QSplitter(Qt::Horizontal);
    // Neither the stage nor the panel can be dragged down to nothing.
    m_explorer->setChildrenCollapsible(false);
    m_stage = new CenterStage(m_vm);
    m_stage->setMinimumWidth(460);
    m_explorer->addWidget(m_stage);
    // The panel's quick look requests go through triggerQuickLook, so they and the Space key share
    // one window.
    m_panel = new DiskRightPanel(
        m_vm, [this](const DiskNode::Ptr& node) { triggerQuickLook(node); }, std::move(services));
    m_explorer->addWidget(m_panel);
    // Only the stage grows when the window widens; the panel keeps the width it has.
    m_explorer->setStretchFactor(0, 1);
    m_explorer->setStretchFactor(1, 0);
    m_explorer->setSizes({900, 315});
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    // Space fires only while the focus is inside this view, not anywhere in the window.
    space->setContext(Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, this, [this] {
        if (m_vm->selectedNode()) triggerQuickLook(m_vm->selectedNode());
    });
    // The order of these three calls fixes the indices 0, 1 and 2 that refreshFace and shownFace
    // use.
    m_faces->addWidget(empty);
    m_faces->addWidget(loading);
    m_faces->addWidget(m_explorer);
    // Must run before refreshFace: it creates m_analyzingLabel, which the loading case writes to.
    rebuildPlaceholders();
    for (auto signal : {&DiskLensViewModel::treeChanged, &DiskLensViewModel::isAnalyzingChanged})
        connect(m_vm, signal, this, &DiskLensView::refreshFace);
    refreshFace();
}

void DiskLensView::triggerQuickLook(const DiskNode::Ptr& node) {
    if (!node) return;
    // m_quickLook turns null once its dialog is destroyed, so only a window that still exists is
    // closed before the new one opens.
    if (m_quickLook) m_quickLook->close();
    m_quickLook = new QuickLookDialog(node, m_thumbnailCacheHome, this);
    m_quickLook->show();
    m_vm->play(Theme::SoundName::pop);
}

QuickLookDialog* DiskLensView::quickLook() const { return m_quickLook; }

int DiskLensView::shownFace() const { return m_faces->currentIndex(); }

void DiskLensView::rebuildPlaceholders() {
    clearLayout(m_emptySlot);
    clearLayout(m_loadingSlot);
    // The button holds a guarded pointer, so a click after the view model is gone does nothing.
    QPointer<DiskLensViewModel> vm = m_vm;
    auto* spinner = busyIndicator(16);
    showIn(m_loadingSlot,
           centredState(14, {spinner, m_analyzingLabel = text(R::analyzingText(QString()),
                                                               Typography::system(13, QFont::Medium), secondaryText())}),
           1);
    auto* scan = plainButton(QString(), QStringLiteral("Scan Home Folder"), Typography::system(13, QFont::DemiBold),
                             Qt::white, Color::hex(u"0A84FF"), 6, 16, 8, [vm] {
                                 // Not forced: a home tree already cached is shown again without a
                                 // new walk.
                                 if (vm) vm->analyzeDirectory(vm->homeDirectory(), false);
                             });
    showIn(m_emptySlot,
           centredState(14, {symbol("folder.fill"_sym, 40, secondaryText()),
                             text(QStringLiteral("Select a folder to start inspecting disk distribution"),
                                  Typography::system(13, QFont::Medium), secondaryText()),
                             scan}),
           1);
}

void DiskLensView::refreshFace() {
    switch (R::screenFace(m_vm->isAnalyzing(), m_vm->rootNode() != nullptr, m_vm->currentNode() != nullptr)) {
        case R::ScreenFace::empty: m_faces->setCurrentIndex(0); break;
        case R::ScreenFace::loading:
            // The file system of the folder being walked, as the kernel names it.
            if (m_analyzingLabel)
                m_analyzingLabel->setText(R::analyzingText(platform::files::fileSystemTypeAt(m_vm->analyzingFolder())));
            m_faces->setCurrentIndex(1);
            break;
        case R::ScreenFace::explorer: m_faces->setCurrentIndex(2); break;
    }
}

void DiskLensView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setStyleSheet("QWidget#DiskLensView{background:" + css(screenBackground()) + ";}");
    m_stage->rebuildDrawer();
    m_panel->refresh();
    // Only when nothing is loaded; a walk already running is left alone by analyzeDirectory.
    if (!m_vm->rootNode()) m_vm->analyzeDirectory(m_vm->homeDirectory(), false);
}
