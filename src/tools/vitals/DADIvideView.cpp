/*
 * Builds the vitals screen from the view model and the application state's metrics, and builds it
 * again from scratch whenever either one publishes or the palette changes. A publish only starts a
 * zero-length single-shot timer, so several publishes in one turn of the event loop cost one
 * rebuild. That rebuild clears the header and content slots, builds them again for the selected
 * tab and puts the scroll position back. The benchmark state is made once here and handed to every
 * rebuilt panel. The quit and stop-all confirmations run modal dialogs and then call the view
 * model, and the snapshot sheet is opened or closed to follow the view model's flag.
 */
#include "tools/vitals/DADIvideView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "shell/AppState.h"
#include "style/Theme.h"
#include "tools/vitals/DADIvideViewModel.h"
#include "tools/vitals/DiskBenchmarkPanel.h"
#include "tools/vitals/SnapshotSheet.h"
#include "tools/vitals/VitalsHeader.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsTabContent.h"
#include "tools/vitals/VitalsTabPages.h"
#include "tools/vitals/VitalsWidgets.h"

DADIvideView::DADIvideView(DADIvideViewModel* viewModel, AppState* appState, QWidget* parent)
    : QWidget(parent), m_vm(viewModel), m_state(appState), m_benchmark(new BenchmarkState({}, this)) {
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
    m_contentSlot = new QVBoxLayout(column);
    m_contentSlot->setContentsMargins(24, 14, 24, 28);
    m_contentSlot->setSpacing(16);
    m_scroll->setWidget(column);
    root->addWidget(m_scroll, 1);

    // Single shot with a zero interval: the rebuild runs once, on the next turn of the event loop,
    // however many publishes came before it.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &DADIvideView::rebuildNow);
    if (m_vm) {
        connect(m_vm, &DADIvideViewModel::changed, this, &DADIvideView::scheduleRebuild);
        connect(m_vm, &DADIvideViewModel::showingSnapshotModalChanged, this, &DADIvideView::syncSnapshotSheet);
    }
    if (m_state) connect(m_state, &AppState::systemMetricsChanged, this, &DADIvideView::scheduleRebuild);
    // The first build runs at once, so the screen has content before it is first shown.
    rebuildNow();
}

DADIvideView::~DADIvideView() {
    if (m_sheet) m_sheet->deleteLater();
}

void DADIvideView::scheduleRebuild() {
    // A timer that is already pending is left alone; the publish is covered by the rebuild it will
    // run.
    if (!m_rebuild.isActive()) m_rebuild.start();
}

void DADIvideView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change rebuilds everything, so the content is built again under the new palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) scheduleRebuild();
}

void DADIvideView::rebuildNow() {
    // Stopping a pending rebuild means a direct call is not followed by a second, identical
    // rebuild.
    m_rebuild.stop();
    if (!m_vm) return;
    const SystemMetrics metrics = m_state ? m_state->systemMetrics() : SystemMetrics::placeholder();
    // The position is read before the content is cleared and set back after adjustSize, once the
    // scroll range covers the new column; otherwise it would be clamped to the emptied one.
    const int scroll = m_scroll->verticalScrollBar()->value();

    vitals_ui::clearLayout(m_headerSlot);
    // The refresh callback lives on in the rebuilt header, and the guard makes it do nothing once
    // the application state is gone.
    QPointer<AppState> state(m_state);
    m_headerSlot->addWidget(vitals_header::headerBar(*m_vm, metrics, [state] {
        if (state) state->refreshMetrics();
    }));

    vitals_ui::clearLayout(m_contentSlot);
    auto* barRow = new QHBoxLayout;
    barRow->addWidget(vitals_header::subsystemPillBar(*m_vm, vitals_content::hasBattery(metrics)));
    barRow->addStretch(1);
    m_contentSlot->addLayout(barRow);

    vitals_pages::PageContext context;
    context.vm = m_vm;
    context.metrics = metrics;
    context.askQuit = [this](const AggregatedAppProcessInfo& app) { confirmQuit(app); };
    // Every rebuild makes a new panel over the same BenchmarkState, so a run's progress and its
    // result carry over.
    context.benchmarkPanel = [this] { return diskBenchmarkPanel(*m_benchmark); };
    context.stopAll = [this](const QList<DevProjectServerInfo>& servers) { confirmStopAll(servers); };
    m_contentSlot->addWidget(vitals_pages::tabPage(m_vm->selectedTab(), context));
    m_contentSlot->addStretch(1);
    m_scroll->widget()->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scroll);
    if (m_sheet) m_sheet->setMetrics(metrics);
}

void DADIvideView::confirmQuit(const AggregatedAppProcessInfo& app) {
    QMessageBox box(QMessageBox::Question, vitals_rules::quitDialogTitle(app.name), vitals_rules::quitDialogTitle(app.name),
                    QMessageBox::NoButton, this);
    box.setInformativeText(vitals_rules::quitDialogMessage(app.name));
    QPushButton* graceful = box.addButton(QStringLiteral("Quit Gracefully"), QMessageBox::AcceptRole);
    QPushButton* force = box.addButton(QStringLiteral("Force Terminate"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(graceful);
    box.setEscapeButton(cancel);
    box.exec();
    // The dialog's own loop can outlive the view model, so the view model is only used if it is
    // still there.
    if (!m_vm) return;
    if (box.clickedButton() == graceful) m_vm->quitApp(app, false);
    else if (box.clickedButton() == force) m_vm->quitApp(app, true);
}

void DADIvideView::confirmStopAll(const QList<DevProjectServerInfo>& servers) {
    // An empty list skips the dialog and only plays the completion haptic.
    if (servers.isEmpty()) {
        Theme::playHaptic(Theme::SoundName::complete);
        return;
    }
    QStringList names;
    for (const DevProjectServerInfo& s : servers) names.append(s.projectName + QStringLiteral(" (:") + QString::number(s.port) + ')');
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Stop All Dev Servers?"), QStringLiteral("Stop All Dev Servers?"),
                    QMessageBox::NoButton, this);
    box.setInformativeText(QStringLiteral("These servers will be force-stopped, and unsaved work in them is lost: ") +
                           names.join(QStringLiteral(", ")) + QLatin1Char('.'));
    QPushButton* stop = box.addButton(QStringLiteral("Stop All"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Cancel is the default for this destructive question, and any close other than Stop All,
    // Escape included, stops nothing.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() != stop || !m_vm) return;
    for (const DevProjectServerInfo& s : servers) m_vm->stopDevProject(s, true);
    Theme::playHaptic(Theme::SoundName::complete);
}

void DADIvideView::syncSnapshotSheet() {
    if (!m_vm) return;
    // A sheet is made only when the flag is set and none is open. With WA_DeleteOnClose, closing
    // deletes it and the QPointer turns null, so the next request builds a fresh sheet.
    if (m_vm->showingSnapshotModal() && !m_sheet) {
        const SystemMetrics metrics = m_state ? m_state->systemMetrics() : SystemMetrics::placeholder();
        m_sheet = new SnapshotSheet(*m_vm, metrics, vitals_ui::isDark(), this);
        m_sheet->setAttribute(Qt::WA_DeleteOnClose);
        m_sheet->open();
    } else if (!m_vm->showingSnapshotModal() && m_sheet) {
        m_sheet->close();
    }
}
