// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance view model: selection, the run of all selected routines, single runs, and the
// toasts and sounds that close them.

#include <gtest/gtest.h>

#include <QMutex>
#include <QSet>
#include <QTest>
#include <atomic>
#include <future>

#include "support/NoticeRecorder.h"
#include "tools/system/MaintenanceViewModel.h"
#include "tools/system/SystemScreenRules.h"

using M = MaintenanceTaskID;

namespace {

struct Recorder : testenv::NoticeRecorder {
    QMutex mutex;
    QList<M> executed;
    std::function<MaintenanceOutcome(M)> answer = [](M task) {
        return MaintenanceOutcome::success("done " + MaintenanceTasks::rawValue(task));
    };

    MaintenanceViewModel::Dependencies deps() {
        MaintenanceViewModel::Dependencies d;
        d.execute = [this](M task, DeletionMode) {
            {
                QMutexLocker lock(&mutex);
                executed << task;
            }
            return answer(task);
        };
        d.services.showToast = toastSink();
        d.services.playSound = soundSink();
        return d;
    }
};

// Where a routine is in the listed routines; -1 when it is not listed.
int rowOf(const MaintenanceViewModel& vm, M task) {
    for (int i = 0; i < vm.tasks().size(); ++i)
        if (vm.tasks()[i].task == task) return i;
    return -1;
}

bool waitUntilIdle(MaintenanceViewModel& vm) {
    return QTest::qWaitFor([&] {
        if (vm.isRunningAll()) return false;
        for (const auto& s : vm.tasks())
            if (s.isRunning) return false;
        return true;
    }, 5000);
}

}  // namespace

TEST(MaintenanceViewModel, StartsWithEverythingButTheSweepSelectedAndRunsNothingWithNoneSelected) {
    Recorder rec;
    MaintenanceViewModel vm(rec.deps());
    // Only the routines this system has are listed: not the other system's simulators, mail
    // database, local snapshots or periodic scripts.
    const QList<M> offered = {M::flushDNS,      M::purgeRAM,
                              M::rebuildSpotlight, M::rebuildLaunchServices,
                              M::clearQuickLook, M::cleanEmptyFoldersBrokenSymlinks,
                              M::purgeFontCaches};
    EXPECT_EQ(MaintenanceTasks::offeredCases(), offered);
    ASSERT_EQ(vm.tasks().size(), offered.size());
    // The sweep removes without a question in the Trash mode: it is never ticked for the user.
    EXPECT_EQ(vm.selectedCount(), offered.size() - 1);
    EXPECT_FALSE(vm.tasks()[rowOf(vm, M::cleanEmptyFoldersBrokenSymlinks)].isSelected);
    for (int i = 0; i < offered.size(); ++i) EXPECT_EQ(vm.tasks()[i].task, offered[i]);
    for (M task : {M::cleanupXcodeSimulators, M::speedUpMail, M::purgeTimeMachineSnapshots, M::runPeriodicScripts})
        EXPECT_EQ(rowOf(vm, task), -1);
    vm.selectAll(false);
    vm.runSelectedTasks();
    EXPECT_FALSE(vm.isRunningAll());
    EXPECT_TRUE(rec.toasts.isEmpty());
    EXPECT_TRUE(rec.sounds.isEmpty());
}

TEST(MaintenanceViewModel, RunsTheSelectedRoutinesInOrderAndKeepsTheirResults) {
    Recorder rec;
    MaintenanceViewModel vm(rec.deps());
    vm.selectAll(false);
    vm.toggleTaskSelection(M::purgeFontCaches);
    vm.toggleTaskSelection(M::flushDNS);
    vm.runSelectedTasks();
    EXPECT_TRUE(vm.isRunningAll());
    vm.runSelectedTasks();  // a second start during the run does nothing
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_EQ(rec.executed, (QList<M>{M::flushDNS, M::purgeFontCaches}));
    EXPECT_EQ(rec.lines(), QStringList{"Maintenance Done | Successfully executed 2 optimization routines. | ok"});
    EXPECT_EQ(rec.sounds, (QList<Theme::SoundName>{Theme::SoundName::pop, Theme::SoundName::hero}));
    const auto& dns = vm.tasks()[0];
    EXPECT_TRUE(dns.isCompleted);
    EXPECT_EQ(dns.resultMessage, "done flush_dns");
    EXPECT_FALSE(vm.tasks()[1].isCompleted);
}

TEST(MaintenanceViewModel, ARunWithAFailedRoutineIsNotReportedAsFullSuccess) {
    Recorder rec;
    rec.answer = [](M task) {
        return task == M::purgeFontCaches ? MaintenanceOutcome::failure("fc-cache could not be started.")
                                          : MaintenanceOutcome::success("ok");
    };
    MaintenanceViewModel vm(rec.deps());
    vm.selectAll(false);
    vm.toggleTaskSelection(M::purgeFontCaches);
    vm.toggleTaskSelection(M::flushDNS);
    vm.runSelectedTasks();
    ASSERT_TRUE(waitUntilIdle(vm));
    const auto& fonts = vm.tasks()[rowOf(vm, M::purgeFontCaches)];
    EXPECT_FALSE(fonts.isCompleted);
    EXPECT_EQ(fonts.error, "fc-cache could not be started.");
    EXPECT_EQ(rec.lines(),
              QStringList{"Maintenance Partly Done | Successfully executed 1 optimization routine; 1 could not run. | failed"});
    EXPECT_EQ(rec.sounds.last(), Theme::SoundName::error);

    // When none could do its job, nothing is called done.
    rec.toasts.clear();
    rec.answer = [](M) { return MaintenanceOutcome::failure("no"); };
    vm.runSelectedTasks();
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_EQ(rec.lines(), QStringList{"Maintenance Not Done | 2 optimization routines could not run. | failed"});
}

namespace {

// An outcome that removed one entry and kept another, as a sweep that met a folder written to.
MaintenanceOutcome partlyDone() {
    CleanOutcome removal;
    removal.removed = {"/h/Downloads/a"};
    return MaintenanceOutcome{false, "Deleted permanently 1 empty folder: a. 1 listed entry stayed: b.", removal};
}

}  // namespace

// A routine says how far its run got, on its row, in its own toast and in the run of all: a green
// check and "successfully executed" only for one that did its job; one that had nothing to do says
// so; one that did part of its job is partly done, never "could not run".
TEST(MaintenanceViewModel, EachRunSaysWhetherItDidItsJobPartOfItNothingOrCouldNot) {
    namespace R = SystemScreenRules;
    struct Case {
        M task;
        MaintenanceOutcome outcome;
        QString toast;  // the single run's toast, "title | message | ok/failed"
        R::RowStatus row;
    };
    const QList<Case> cases = {
        {M::flushDNS, MaintenanceOutcome::success("flushed"), MaintenanceTasks::title(M::flushDNS) + " | flushed | ok",
         R::RowStatus::completed},
        {M::rebuildLaunchServices, MaintenanceOutcome::nothingToDo("no folders"), "Nothing to Do | no folders | failed",
         R::RowStatus::nothingToDo},
        {M::clearQuickLook, partlyDone(), "Task Partly Done | " + partlyDone().text + " | failed", R::RowStatus::partlyDone},
        {M::purgeFontCaches, MaintenanceOutcome::failure("no fc-cache"), "Task Failed | no fc-cache | failed",
         R::RowStatus::failed},
    };
    Recorder rec;
    rec.answer = [&cases](M task) {
        for (const Case& c : cases)
            if (c.task == task) return c.outcome;
        return MaintenanceOutcome::failure("unexpected");
    };
    MaintenanceViewModel vm(rec.deps());
    for (const Case& c : cases) {
        SCOPED_TRACE(MaintenanceTasks::rawValue(c.task).toStdString());
        rec.toasts.clear();
        vm.runSingleTask(c.task);
        ASSERT_TRUE(waitUntilIdle(vm));
        EXPECT_EQ(rec.lines(), QStringList{c.toast});
        EXPECT_EQ(R::rowStatus(vm.tasks()[rowOf(vm, c.task)]), c.row);
        EXPECT_EQ(R::rowStatusText(vm.tasks()[rowOf(vm, c.task)]), c.outcome.text);
    }

    // The run of all counts each ending as what it was.
    struct Run {
        QList<M> selected;
        QString toast;
    };
    const QList<Run> runs = {
        {{M::flushDNS, M::rebuildLaunchServices, M::clearQuickLook, M::purgeFontCaches},
         "Maintenance Partly Done | Successfully executed 1 optimization routine; 1 was partly done; 1 had nothing "
         "to do; 1 could not run. | failed"},
        {{M::clearQuickLook}, "Maintenance Partly Done | 1 optimization routine was partly done. | failed"},
        {{M::flushDNS, M::rebuildLaunchServices},
         "Maintenance Done | Successfully executed 1 optimization routine; 1 had nothing to do. | ok"},
        {{M::rebuildLaunchServices}, "Nothing to Do | 1 optimization routine had nothing to do. | failed"},
        {{M::rebuildLaunchServices, M::purgeFontCaches},
         "Maintenance Not Done | 1 optimization routine had nothing to do; 1 could not run. | failed"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.toast.toStdString());
        vm.selectAll(false);
        for (M task : run.selected) vm.toggleTaskSelection(task);
        rec.toasts.clear();
        vm.runSelectedTasks();
        ASSERT_TRUE(waitUntilIdle(vm));
        EXPECT_EQ(rec.lines(), QStringList{run.toast});
    }
}

// What a routine removes is in the ledger, in the deletion mode of the moment, whether or not
// everything went; a routine that removes nothing records nothing.
TEST(MaintenanceViewModel, WhatARoutineRemovedIsRecordedInTheLedger) {
    Recorder rec;
    QList<DeletionMode> modes;
    QStringList ledger;
    auto deps = rec.deps();
    deps.execute = [&](M task, DeletionMode mode) {
        modes << mode;
        if (task != M::clearQuickLook) return MaintenanceOutcome::success("ok");
        CleanOutcome removal;
        removal.mode = mode;
        removal.removed = {"/h/.cache/thumbnails/normal", "/h/.cache/thumbnails/large"};
        removal.failed = {"/h/.cache/thumbnails/fail"};
        removal.freedBytes = 1'069'056;
        return MaintenanceOutcome{false, "partly", removal};
    };
    DeletionMode mode = DeletionMode::moveToTrash;
    deps.services.deletionMode = [&mode] { return mode; };
    deps.services.recordCleanup = [&ledger](const QString& c, qint64 b, int n, const QString& notes, const QString& icon) {
        ledger << QString("%1|%2|%3|%4|%5").arg(c).arg(b).arg(n).arg(notes, icon);
    };
    MaintenanceViewModel vm(deps);
    vm.runSingleTask(M::flushDNS);
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_TRUE(ledger.isEmpty());
    vm.runSingleTask(M::clearQuickLook);
    ASSERT_TRUE(waitUntilIdle(vm));
    mode = DeletionMode::permanentDelete;
    vm.runSingleTask(M::clearQuickLook);
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_EQ(modes, (QList<DeletionMode>{DeletionMode::moveToTrash, DeletionMode::moveToTrash,
                                          DeletionMode::permanentDelete}));
    const QString line = "Maintenance|1069056|2|" + MaintenanceTasks::title(M::clearQuickLook) + "|wrench.and.screwdriver.fill";
    EXPECT_EQ(ledger, (QStringList{line, line}));
}

TEST(MaintenanceViewModel, DeselectingDuringARunSkipsTheRest) {
    Recorder rec;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    rec.answer = [released](M) {
        released.wait();
        return MaintenanceOutcome::success("ok");
    };
    MaintenanceViewModel vm(rec.deps());
    vm.runSelectedTasks();
    ASSERT_TRUE(vm.tasks()[0].isRunning);
    vm.selectAll(false);
    release.set_value();
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_EQ(rec.executed, QList<M>{M::flushDNS});
    // The count is of the routines that ran, not of those selected when the run ended.
    EXPECT_EQ(rec.lines(), QStringList{"Maintenance Done | Successfully executed 1 optimization routine. | ok"});
}

TEST(MaintenanceViewModel, SingleRunsAreNeverDoubledAndReportTheirOutcome) {
    Recorder rec;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    rec.answer = [released](M task) {
        released.wait();
        return task == M::clearQuickLook ? MaintenanceOutcome::failure("boom") : MaintenanceOutcome::success("fine");
    };
    MaintenanceViewModel vm(rec.deps());
    vm.selectAll(false);
    vm.toggleTaskSelection(M::flushDNS);
    vm.runSingleTask(M::flushDNS);
    vm.runSingleTask(M::flushDNS);  // already running: nothing
    vm.runSelectedTasks();          // the run of all does not start it a second time
    release.set_value();
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_EQ(rec.executed, QList<M>{M::flushDNS});
    EXPECT_TRUE(rec.lines().contains("Flush DNS Resolver Cache | fine | ok"));

    rec.toasts.clear();
    vm.runSingleTask(M::clearQuickLook);
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_EQ(rec.lines(), QStringList{"Task Failed | boom | failed"});
    EXPECT_EQ(vm.tasks()[int(M::clearQuickLook)].error, "boom");
    EXPECT_TRUE(vm.tasks()[int(M::flushDNS)].isCompleted);  // the earlier outcome stays
}

TEST(MaintenanceViewModel, RunAllWhileTheSelectedRoutineRunsAloneClaimsNothing) {
    Recorder rec;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    rec.answer = [released](M) {
        released.wait();
        return MaintenanceOutcome::success("fine");
    };
    MaintenanceViewModel vm(rec.deps());
    vm.selectAll(false);
    vm.toggleTaskSelection(M::purgeFontCaches);
    vm.runSingleTask(M::purgeFontCaches);
    rec.sounds.clear();
    vm.runSelectedTasks();
    EXPECT_FALSE(vm.isRunningAll());
    release.set_value();
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_EQ(rec.executed, QList<M>{M::purgeFontCaches});
    for (const QString& toast : rec.lines()) EXPECT_FALSE(toast.startsWith("Maintenance Done")) << toast.toStdString();
    EXPECT_FALSE(rec.sounds.contains(Theme::SoundName::hero));
    EXPECT_TRUE(rec.lines().contains("Already Running | The selected routines are already running. | failed"));
}

TEST(MaintenanceViewModel, RoutinesThatCannotRunHereAreNeitherTickedNorRun) {
    Recorder rec;
    const QSet<M> missing = {M::rebuildSpotlight, M::purgeFontCaches};
    MaintenanceViewModel::Dependencies deps = rec.deps();
    deps.isAvailable = [&](M task) { return !missing.contains(task); };
    MaintenanceViewModel vm(deps);
    EXPECT_EQ(vm.selectedCount(), 4);  // the sweep is not ticked for the user
    EXPECT_EQ(vm.availableCount(), 5);
    for (const auto& state : vm.tasks()) {
        EXPECT_EQ(state.isAvailable, !missing.contains(state.task));
        EXPECT_EQ(state.isSelected, state.isAvailable && state.task != M::cleanEmptyFoldersBrokenSymlinks);
    }
    vm.toggleTaskSelection(M::purgeFontCaches);  // cannot be ticked
    EXPECT_FALSE(vm.tasks()[rowOf(vm, M::purgeFontCaches)].isSelected);
    vm.selectAll(false);
    vm.selectAll(true);
    EXPECT_EQ(vm.selectedCount(), 5);
    vm.runSingleTask(M::rebuildSpotlight);  // refused
    vm.runSelectedTasks();
    ASSERT_TRUE(waitUntilIdle(vm));
    EXPECT_EQ(rec.executed.size(), 5);
    for (M task : rec.executed) EXPECT_FALSE(missing.contains(task));
    EXPECT_TRUE(rec.lines().contains("Maintenance Done | Successfully executed 5 optimization routines. | ok"));
}

// The header promises what this machine can run, as the hub's card does: a routine with nothing
// to run it here is not named.
TEST(MaintenanceViewModel, TheHeaderNamesOnlyRoutinesThisMachineCanRun) {
    const struct {
        QSet<M> missing;
        QString subtitle;
    } cases[] = {
        {{}, "Safe routines that flush DNS, rebuild the search index & rebuild file-type databases"},
        {{M::flushDNS, M::rebuildSpotlight},
         "Safe routines that rebuild file-type databases, clear thumbnails & sweep broken links"},
    };
    for (const auto& c : cases) {
        Recorder rec;
        MaintenanceViewModel::Dependencies deps = rec.deps();
        deps.isAvailable = [&](M task) { return !c.missing.contains(task); };
        MaintenanceViewModel vm(deps);
        EXPECT_EQ(vm.subtitle(), c.subtitle);
    }
    Recorder rec;
    MaintenanceViewModel::Dependencies deps = rec.deps();
    deps.isAvailable = [](M) { return false; };
    EXPECT_EQ(MaintenanceViewModel(deps).subtitle(), "None of these routines can run on this computer");
}

// The shell's Ctrl+R, Ctrl+Return and "Run Maintenance Routine" all run the selected routines.
TEST(MaintenanceViewModel, TheShellsScanAndPrimaryCommandsRunTheSelectedRoutines) {
    for (const bool primary : {false, true}) {
        Recorder rec;
        MaintenanceViewModel vm(rec.deps());
        ToolViewModel& tool = vm;
        if (primary)
            tool.primaryAction(DeletionMode::moveToTrash);
        else
            tool.scanOrRefresh();
        ASSERT_TRUE(waitUntilIdle(vm));
        QMutexLocker lock(&rec.mutex);
        QList<M> ticked = MaintenanceTasks::offeredCases();
        ticked.removeAll(M::cleanEmptyFoldersBrokenSymlinks);
        EXPECT_EQ(rec.executed, ticked) << primary;
    }
}
