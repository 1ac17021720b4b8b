// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the maintenance screen shows and does: the eleven routines with their selection, running
// state and last outcome; runs the selected ones one after another, or one on its own, on a
// worker, and closes each run with a toast and a sound.

#include <QList>
#include <array>
#include <functional>

#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "platform/Consent.h"
#include "style/Theme.h"
#include "toolkit/IrreversibleGate.h"
#include "tools/system/MaintenanceTask.h"

class MaintenanceViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isRunningAll READ isRunningAll NOTIFY isRunningAllChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY tasksChanged)

public:
    struct Dependencies {
        // Blocks; runs on a worker. The mode is the user's deletion mode when the routine began.
        std::function<MaintenanceOutcome(MaintenanceTaskID, DeletionMode)> execute;
        ToolServices services;
        // Whether the routine can run on this machine; none: every routine can.
        std::function<bool(MaintenanceTaskID)> isAvailable;
        // The sweep: what it would remove now (blocks; runs on a worker), and removing a listed
        // plan, to the Trash without a yes, for good only with one (blocks; runs on a worker).
        // Without planSweep the sweep runs through `execute` like any routine.
        std::function<SweepPlan()> planSweep;
        std::function<MaintenanceOutcome(const SweepPlan&, std::optional<platform::Consent> yes)> sweep;
        // The question before removing for good (the irreversible gate; none: nothing is removed).
        std::function<void(const IrreversibleGate::Question&, IrreversibleGate::OnYes, std::function<void()> onNo)> ask;
        static Dependencies standard();
    };

    explicit MaintenanceViewModel(QObject* parent = nullptr);
    MaintenanceViewModel(Dependencies dependencies, QObject* parent = nullptr);

    // --- The shell's commands (see ToolViewModel) ---------------------------------------------
    Commands answeredCommands() const override { return Command::scanOrRefresh | Command::primaryAction; }
    // Both run the ticked routines.
    bool hasWorkFor(Command) const override { return selectedCount() > 0 && !m_isRunningAll; }
    void scanOrRefresh() override;
    void primaryAction(DeletionMode mode) override;

    const QList<MaintenanceTaskState>& tasks() const { return m_tasks; }
    bool isRunningAll() const { return m_isRunningAll; }
    int selectedCount() const;
    int availableCount() const;
    // The header's promise: the routines this machine can run, as the hub's card names them.
    QString subtitle() const;
    // What the sweep's card lists: what a run removes now, and the user folders it leaves alone.
    // The first call starts the listing; tasksChanged() says when it is there.
    QString sweepPreview() const;
    // The screen came into view: what the sweep's card lists is listed again, so a run acts on
    // what is there now (after the first look; the first look lists by itself).
    void screenShown();

    // Routines that cannot run here are never selected.
    void toggleTaskSelection(MaintenanceTaskID task);
    void selectAll(bool selected);
    // Runs every selected routine in catalogue order; nothing while a run goes or none is selected.
    // A routine already running on its own is not started again by the run, and the run's report
    // counts only the routines it ran.
    void runSelectedTasks();
    // Runs one routine; nothing while that routine is running or when it cannot run here.
    void runSingleTask(MaintenanceTaskID task);

    // How many routines of a run ended each way, by MaintenanceResult.
    using RunCounts = std::array<int, 5>;
    // The run's toast: "Successfully executed 3 optimization routines; 1 had nothing to do; 1 could not run."
    static QString runSummary(const RunCounts& counts);

signals:
    void tasksChanged();
    void isRunningAllChanged();

private:
    int indexOf(MaintenanceTaskID task) const;
    // Marks the routine running and runs it on a worker; `done` gets the outcome on the main thread
    // after the state has been updated.
    void start(int index, std::function<void(const MaintenanceOutcome&)> done);
    void continueRun(int from);
    void finish(MaintenanceTaskID task, const MaintenanceOutcome& outcome, const std::function<void(const MaintenanceOutcome&)>& done);
    // The sweep: lists afresh, asks in permanent mode, then removes what was listed.
    void startSweep(MaintenanceTaskID task, std::function<void(const MaintenanceOutcome&)> done);
    void refreshSweepPreview();

    Dependencies m_deps;
    QList<MaintenanceTaskState> m_tasks;
    std::optional<SweepPlan> m_sweepPlan;  // what the card lists (none until the first listing)
    bool m_sweepListingAsked = false;
    quint64 m_sweepListing = 0;  // the newest listing asked for; an older one that ends later is dropped
    bool m_isRunningAll = false;
    RunCounts m_runCounts{};  // the run of all routines so far, by how each ended
};
