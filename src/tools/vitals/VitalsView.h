// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vitals screen: the header bar, the tab pill bar and the selected tab's content in a
// scrolling column, the quit confirmation and the snapshot sheet. It holds no timers of its own:
// it updates when the view model or the application state publishes. Its header, pill bar and
// page are built once and change their values in place; a page is built anew only when another
// tab is chosen or the page's shape changes (another volume, server or anomaly), and never while
// a menu or a dialog is open. The disk benchmark's state is the view model's, so a run and its
// result outlive the screen. It asks the view model to sample only while it is shown.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "monitoring/ProcessRecords.h"
#include "monitoring/SystemMetrics.h"

class AppState;
class BenchmarkState;
class VitalsViewModel;
class QScrollArea;
class QVBoxLayout;
#include <functional>

#include "tools/vitals/SnapshotSheet.h"
#include "tools/vitals/VitalsHeader.h"
#include "tools/vitals/VitalsTabPages.h"

class VitalsView : public QWidget {
    Q_OBJECT
public:
    VitalsView(VitalsViewModel* viewModel, AppState* appState, QWidget* parent = nullptr);
    ~VitalsView() override;

    BenchmarkState& benchmarkState() { return *m_benchmark; }
    SnapshotSheet* snapshotSheet() const { return m_sheet; }
    // Asks before quitting, as the row's close button does.
    void confirmQuit(const AggregatedAppProcessInfo& app);
    // Asks before force-stopping every listed development server.
    void confirmStopAll(const QList<DevProjectServerInfo>& servers);
    // Updates at once instead of on the next turn of the event loop (tests, screenshots).
    void rebuildNow();
    // The page on screen (tests compare it across refreshes).
    QWidget* currentPage() const { return m_page; }
    vitals_header::HeaderBar* header() const { return m_header; }
    QScrollArea* scrollArea() const { return m_scroll; }
    int pageBuilds() const { return m_pageBuilds; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRebuild();
    void syncSnapshotSheet();
    void buildFrame();
    bool mustWait() const;

    QPointer<VitalsViewModel> m_vm;
    QPointer<AppState> m_state;
    BenchmarkState* m_benchmark = nullptr;
    QVBoxLayout* m_headerSlot = nullptr;
    QVBoxLayout* m_contentSlot = nullptr;
    QScrollArea* m_scroll = nullptr;
    vitals_header::HeaderBar* m_header = nullptr;
    vitals_header::PillBar* m_pills = nullptr;
    QPointer<QWidget> m_page;
    std::function<void(const vitals_pages::PageContext&)> m_updatePage;
    std::function<void(const vitals_pages::PageContext&)> m_growPage;
    QString m_pageShape;
    bool m_frameStale = true;  // the appearance changed: colours are baked into the widgets
    int m_pageBuilds = 0;
    bool m_behind = false;  // something changed while hidden
    QTimer m_rebuild;
    QPointer<SnapshotSheet> m_sheet;
};
