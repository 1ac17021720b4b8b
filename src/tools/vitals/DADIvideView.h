#pragma once
// The vitals screen: the header bar, the tab pill bar and the selected tab's content in a
// scrolling column, the quit confirmation and the snapshot sheet. It holds no timers of its own:
// it redraws when the view model or the application state publishes, and keeps the disk
// benchmark's state while it lives.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemMetrics.h"

class AppState;
class BenchmarkState;
class DADIvideViewModel;
class QScrollArea;
class QVBoxLayout;
#include "tools/vitals/SnapshotSheet.h"

class DADIvideView : public QWidget {
    Q_OBJECT
public:
    DADIvideView(DADIvideViewModel* viewModel, AppState* appState, QWidget* parent = nullptr);
    ~DADIvideView() override;

    BenchmarkState& benchmarkState() { return *m_benchmark; }
    SnapshotSheet* snapshotSheet() const { return m_sheet; }
    // Asks before quitting, as the row's close button does.
    void confirmQuit(const AggregatedAppProcessInfo& app);
    // Asks before force-stopping every listed development server.
    void confirmStopAll(const QList<DevProjectServerInfo>& servers);
    // Rebuilds at once instead of on the next turn of the event loop (tests, screenshots).
    void rebuildNow();

protected:
    void changeEvent(QEvent* event) override;

private:
    void scheduleRebuild();
    void syncSnapshotSheet();

    QPointer<DADIvideViewModel> m_vm;
    QPointer<AppState> m_state;
    BenchmarkState* m_benchmark = nullptr;
    QVBoxLayout* m_headerSlot = nullptr;
    QVBoxLayout* m_contentSlot = nullptr;
    QScrollArea* m_scroll = nullptr;
    QTimer m_rebuild;
    QPointer<SnapshotSheet> m_sheet;
};
