// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "shell/AppState.h"
#include "style/Theme.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/vitals/DiskBenchmarkPanel.h"
#include "tools/vitals/SnapshotSheet.h"
#include "tools/vitals/VitalsHeader.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsTabContent.h"
#include "tools/vitals/VitalsTabPages.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/PointerRest.h"
#include "toolkit/SignalQuestions.h"

VitalsView::VitalsView(VitalsViewModel* viewModel, AppState* appState, QWidget* parent)
    : QWidget(parent),
      m_vm(viewModel),
      m_state(appState),
      m_benchmark(viewModel ? &viewModel->benchmark() : new BenchmarkState({}, {}, this)) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_headerSlot = new QVBoxLayout;
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    root->addLayout(m_headerSlot);

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    // The column paints nothing of its own: when a page grows or shrinks (a row more in a list),
    // only what its pieces uncover or move is painted again, not the whole column.
    column->setAttribute(Qt::WA_StaticContents);
    m_contentSlot = new QVBoxLayout(column);
    m_contentSlot->setContentsMargins(24, 14, 24, 28);
    m_contentSlot->setSpacing(16);
    m_scroll->setWidget(column);
    root->addWidget(m_scroll, 1);

    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &VitalsView::rebuildNow);
    if (m_vm) {
        connect(m_vm, &VitalsViewModel::changed, this, &VitalsView::scheduleRebuild);
        connect(m_vm, &VitalsViewModel::showingSnapshotModalChanged, this, &VitalsView::syncSnapshotSheet);
    }
    if (m_state) connect(m_state, &AppState::systemMetricsChanged, this, &VitalsView::scheduleRebuild);
    rebuildNow();
}

VitalsView::~VitalsView() {
    if (m_vm) m_vm->releaseSampling(this);
    if (m_sheet) m_sheet->deleteLater();
}

void VitalsView::scheduleRebuild() {
    // A screen out of sight catches up when it is shown again.
    if (!isVisible()) {
        m_behind = true;
        return;
    }
    if (!m_rebuild.isActive()) m_rebuild.start();
}

void VitalsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        m_frameStale = true;
        scheduleRebuild();
    }
}

void VitalsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_vm) m_vm->holdSampling(this);
    if (m_behind) {
        m_behind = false;
        scheduleRebuild();
    }
}

void VitalsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_vm) m_vm->releaseSampling(this);
}

bool VitalsView::mustWait() const {
    // A menu or a dialog open over the screen may belong to a widget of the page. The snapshot
    // sheet belongs to the screen itself: the page behind it keeps its shape in step with its
    // figures (a hero counting an issue never stands above the list that lacks it).
    QWidget* modal = QApplication::activeModalWidget();
    return QApplication::activePopupWidget() || (modal && modal != m_sheet);
}

void VitalsView::buildFrame() {
    ToolWidgets::clearLayout(m_headerSlot);
    ToolWidgets::clearLayout(m_contentSlot);
    QPointer<AppState> state(m_state);
    m_header = new vitals_header::HeaderBar(*m_vm, [state] {
        if (state) state->refreshMetrics();
    });
    m_headerSlot->addWidget(m_header);
    m_pills = new vitals_header::PillBar(*m_vm);
    m_contentSlot->addWidget(m_pills);
    m_contentSlot->addStretch(1);
    // Shown now, not on the layout's next turn: a picture taken at once shows them.
    m_header->show();
    m_pills->show();
    m_page = nullptr;
    m_pageShape.clear();
    m_frameStale = false;
}

void VitalsView::rebuildNow() {
    m_rebuild.stop();
    if (!m_vm) return;
    const SystemMetrics metrics = m_state ? m_state->systemMetrics() : SystemMetrics::placeholder();

    vitals_pages::PageContext context;
    context.vm = m_vm;
    context.metrics = metrics;
    context.lowDiskThresholdGB = m_state ? m_state->lowDiskWarningThresholdGB() : 0;
    const qsizetype issues = system_health::assess(metrics, m_vm->activeAnomalies(), context.lowDiskThresholdGB).issues;
    context.askQuit = [this](const AggregatedAppProcessInfo& app) { confirmQuit(app); };
    context.benchmarkPanel = [this] { return diskBenchmarkPanel(*m_benchmark); };
    context.stopAll = [this](const QList<DevProjectServerInfo>& servers) { confirmStopAll(servers); };
    const QString shape = vitals_pages::pageShape(m_vm->selectedTab(), context);
    bool rebuild = m_frameStale || !m_page || shape != m_pageShape;
    const bool sameTab = m_pageShape.section(QLatin1Char('|'), 0, 0) == shape.section(QLatin1Char('|'), 0, 0);
    // A list that only grew at its end takes its new rows in place and at once: they move nothing
    // under the pointer or an open menu.
    if (rebuild && !m_frameStale && m_page && sameTab && m_growPage && vitals_pages::grewAtEnd(m_pageShape, shape)) {
        m_growPage(context);
        m_pageShape = shape;
        rebuild = false;
    }
    // The same tab in another new shape waits while the pointer rests on the page: the widget under
    // it stays until the pointer leaves (the values keep changing in place meanwhile).
    const bool pointerOnPage = m_page && sameTab && !m_frameStale && pointer_rest::restsOn(m_page);
    if (rebuild && m_page && (mustWait() || pointerOnPage)) {
        // Values change in place now; the new shape waits until the menu or dialog has closed.
        if (m_updatePage) m_updatePage(context);
        m_header->refresh(metrics, issues);
        m_pills->refresh(vitals_content::hasBattery(metrics), issues);
        QTimer::singleShot(250, this, &VitalsView::scheduleRebuild);
        return;
    }
    if (m_frameStale) buildFrame();
    m_header->refresh(metrics, issues);
    m_pills->refresh(vitals_content::hasBattery(metrics), issues);
    if (rebuild) {
        const int scroll = m_scroll->verticalScrollBar()->value();
        if (m_page) {
            m_contentSlot->removeWidget(m_page);
            m_page->hide();
            m_page->deleteLater();
        }
        vitals_pages::Page page = vitals_pages::tabPage(m_vm->selectedTab(), context);
        m_page = page.widget;
        m_updatePage = page.update;
        m_growPage = page.grow;
        m_pageShape = shape;
        ++m_pageBuilds;
        m_contentSlot->insertWidget(1, m_page);
        m_page->show();
        m_scroll->widget()->adjustSize();
        // The same tab in a new shape keeps its place; another tab starts at its top.
        m_scroll->verticalScrollBar()->setValue(sameTab ? scroll : 0);
    } else if (m_updatePage) {
        m_updatePage(context);
    }
    if (m_sheet) m_sheet->setMetrics(metrics);
    // Sizes that changed with a text are settled before anything is painted.
    if (layout()) layout()->activate();
}

void VitalsView::confirmQuit(const AggregatedAppProcessInfo& app) { SignalQuestions::askQuitApp(this, m_vm, app); }

void VitalsView::confirmStopAll(const QList<DevProjectServerInfo>& servers) {
    if (servers.isEmpty()) return;  // nothing to stop: the button is disabled then
    QPointer<VitalsViewModel> vm = m_vm;
    SignalQuestions::askStopServers(this, m_vm, servers, [vm] {
        if (vm) vm->play(Theme::SoundName::complete);
    });
}

void VitalsView::syncSnapshotSheet() {
    if (!m_vm) return;
    if (m_vm->showingSnapshotModal() && !m_sheet) {
        const SystemMetrics metrics = m_state ? m_state->systemMetrics() : SystemMetrics::placeholder();
        m_sheet = new SnapshotSheet(*m_vm, metrics, ToolWidgets::isDark(), this);
        m_sheet->setAttribute(Qt::WA_DeleteOnClose);
        m_sheet->open();
    } else if (!m_vm->showingSnapshotModal() && m_sheet) {
        m_sheet->close();
    }
}
