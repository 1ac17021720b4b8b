// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/MaintenanceViewModel.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/RecordedRemoval.h"
#include "platform/Symbols.h"

#include "shell/AppState.h"
#include "core/MainThreadHandoff.h"
#include <QPointer>
#include <algorithm>
#include "tools/system/MaintenanceService.h"

MaintenanceViewModel::Dependencies MaintenanceViewModel::Dependencies::standard() {
    Dependencies deps;
    deps.execute = [](MaintenanceTaskID task, DeletionMode mode) {
        return MaintenanceService::shared().executeTask(task, mode);
    };
    deps.services = ToolServices::standard();
    deps.isAvailable = [](MaintenanceTaskID task) { return MaintenanceService::shared().isAvailable(task); };
    deps.planSweep = [] { return MaintenanceService::shared().planSweep(); };
    deps.sweep = [](const SweepPlan& plan, std::optional<platform::Consent> yes) {
        const MaintenanceService& service = MaintenanceService::shared();
        return yes ? MaintenanceService::sweepOutcome(service.sweepForGood(plan, *yes), false)
                   : MaintenanceService::sweepOutcome(service.sweepToTrash(plan), true);
    };
    deps.ask = [](const IrreversibleGate::Question& question, IrreversibleGate::OnYes onYes, std::function<void()> onNo) {
        IrreversibleGate::ask(nullptr, question, std::move(onYes), std::move(onNo));
    };
    return deps;
}

MaintenanceViewModel::MaintenanceViewModel(QObject* parent) : MaintenanceViewModel(Dependencies::standard(), parent) {}

MaintenanceViewModel::MaintenanceViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    for (MaintenanceTaskID task : MaintenanceTasks::offeredCases()) {
        const bool available = !m_deps.isAvailable || m_deps.isAvailable(task);
        // The sweep removes without a question in the Trash mode: it is never ticked for the user.
        const bool ticked = available && task != MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks;
        m_tasks << MaintenanceTaskState{task, ticked, false, false, std::nullopt, std::nullopt, available};
    }
}

QString MaintenanceViewModel::sweepPreview() const {
    // The first look starts the listing: it walks the user's folders, which nothing does before
    // the window's first picture or for a screen nobody opened.
    if (!m_sweepListingAsked) const_cast<MaintenanceViewModel*>(this)->refreshSweepPreview();
    return m_sweepPlan ? MaintenanceService::planText(*m_sweepPlan) : QStringLiteral("Looking for empty folders and broken links…");
}

void MaintenanceViewModel::screenShown() {
    if (m_sweepListingAsked) refreshSweepPreview();
}

void MaintenanceViewModel::refreshSweepPreview() {
    m_sweepListingAsked = true;
    if (!m_deps.planSweep) return;
    const quint64 listing = ++m_sweepListing;
    // A listing of the sweep: removes nothing.
    runOffMainThread(this, [plan = m_deps.planSweep] { return plan(); }, [this, listing](SweepPlan plan) {
        if (listing != m_sweepListing) return;
        m_sweepPlan = std::move(plan);
        emit tasksChanged();
    });
}

QString MaintenanceViewModel::subtitle() const {
    if (availableCount() == 0) return QStringLiteral("None of these routines can run on this computer");
    QString named = MaintenanceTasks::promise(
        [this](MaintenanceTaskID task) {
            return std::any_of(m_tasks.begin(), m_tasks.end(),
                               [task](const MaintenanceTaskState& s) { return s.task == task && s.isAvailable; });
        },
        3);
    named[0] = named[0].toLower();
    return QStringLiteral("Safe routines that ") + named;
}

int MaintenanceViewModel::availableCount() const {
    return int(std::count_if(m_tasks.begin(), m_tasks.end(), [](const MaintenanceTaskState& s) { return s.isAvailable; }));
}

int MaintenanceViewModel::selectedCount() const {
    return int(std::count_if(m_tasks.begin(), m_tasks.end(), [](const MaintenanceTaskState& s) { return s.isSelected; }));
}

int MaintenanceViewModel::indexOf(MaintenanceTaskID task) const {
    for (int i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i].task == task) return i;
    return -1;
}

void MaintenanceViewModel::toggleTaskSelection(MaintenanceTaskID task) {
    const int i = indexOf(task);
    if (i < 0 || !m_tasks[i].isAvailable) return;
    m_tasks[i].isSelected = !m_tasks[i].isSelected;
    emit tasksChanged();
}

void MaintenanceViewModel::selectAll(bool selected) {
    for (MaintenanceTaskState& state : m_tasks) state.isSelected = selected && state.isAvailable;
    emit tasksChanged();
}

void MaintenanceViewModel::start(int index, std::function<void(const MaintenanceOutcome&)> done) {
    MaintenanceTaskState& state = m_tasks[index];
    state.isRunning = true;
    state.isCompleted = false;
    state.error.reset();
    state.resultMessage.reset();
    emit tasksChanged();
    const MaintenanceTaskID task = state.task;
    if (task == MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks && m_deps.planSweep)
        return startSweep(task, std::move(done));
    // A routine may remove (the thumbnail cache): the quit waits until the ledger holds what went.
    runRemoval(
        this, [execute = m_deps.execute, task, mode = m_deps.services.mode()] { return execute(task, mode); },
        [this, task, done = std::move(done)](MaintenanceOutcome outcome) { finish(task, outcome, done); });
}

void MaintenanceViewModel::finish(MaintenanceTaskID task, const MaintenanceOutcome& outcome,
                                  const std::function<void(const MaintenanceOutcome&)>& done) {
    MaintenanceTaskState& finished = m_tasks[indexOf(task)];
    finished.isRunning = false;
    // What a routine removed is in the ledger, as every tool's removal is, whether or not all went.
    if (outcome.removal)
        m_deps.services.record(QStringLiteral("Maintenance"), *outcome.removal, MaintenanceTasks::title(task),
                               "wrench.and.screwdriver.fill"_sym);
    finished.lastResult = outcome.result();
    if (outcome.succeeded) {
        finished.isCompleted = true;
        finished.resultMessage = outcome.text;
    } else {
        finished.error = outcome.text;
    }
    emit tasksChanged();
    if (done) done(outcome);
}

void MaintenanceViewModel::startSweep(MaintenanceTaskID task, std::function<void(const MaintenanceOutcome&)> done) {
    const bool permanent = m_deps.services.deletionMode && m_deps.services.deletionMode() == DeletionMode::permanentDelete;
    // Without a question only what the card listed goes; for good, what the question lists.
    const std::optional<SweepPlan> shown = m_sweepPlan;
    const quint64 listing = ++m_sweepListing;
    // A listing of the sweep: removes nothing.
    runOffMainThread(this, [plan = m_deps.planSweep] { return plan(); }, [this, task, permanent, shown, done, listing](SweepPlan fresh) {
        SweepPlan acted = fresh;
        if (!permanent)
            acted.entries.removeIf([&](const platform::SweptEntry& e) { return !shown || !shown->entries.contains(e); });
        // What appeared since the card was drawn is listed now and left for a run that shows it.
        const int unshown = int(fresh.entries.size() - acted.entries.size());
        if (listing == m_sweepListing) m_sweepPlan = fresh;
        if (acted.entries.isEmpty()) {
            // Nothing listed to act on: the sweep did nothing, and says why.
            finish(task, MaintenanceOutcome::nothingToDo(unshown > 0 ? MaintenanceService::foundSinceShownText(unshown)
                                                                      : MaintenanceService::planText(acted)),
                   done);
            return;
        }
        const auto removeListed = [this, task, acted, done, unshown](std::optional<platform::Consent> yes) {
            runRemoval(this, [sweep = m_deps.sweep, acted, yes] {
                return sweep ? sweep(acted, yes) : MaintenanceOutcome::failure(MaintenanceService::notAvailableText());
            }, [this, task, done, unshown](MaintenanceOutcome outcome) {
                if (unshown > 0)
                    outcome.text = Formatters::withSentences(outcome.text, {MaintenanceService::foundSinceShownText(unshown)});
                finish(task, outcome, done);
                refreshSweepPreview();
            });
        };
        if (!permanent) return removeListed(std::nullopt);
        const QPointer<MaintenanceViewModel> self(this);
        const IrreversibleGate::Question question{platform::IrreversibleAct::permanentDelete,
                                                  MaintenanceService::questionTitle(acted),
                                                  MaintenanceService::questionText(acted),
                                                  QStringLiteral("Delete Permanently")};
        if (!m_deps.ask) return finish(task, MaintenanceOutcome::failure(QStringLiteral("Nothing was removed.")), done);
        m_deps.ask(
            question, [self, removeListed](const platform::Consent& yes, int) { if (self) removeListed(yes); },
            [self, task, done] {
                // The user's own No: nothing was removed, as they chose.
                if (self) self->finish(task, MaintenanceOutcome::declinedByUser(MaintenanceService::declinedText()), done);
            });
    });
}

void MaintenanceViewModel::runSelectedTasks() {
    if (m_isRunningAll || selectedCount() == 0) return;
    const bool anyIdle = std::any_of(m_tasks.begin(), m_tasks.end(),
                                     [](const MaintenanceTaskState& s) { return s.isSelected && !s.isRunning; });
    if (!anyIdle) {
        // Nothing to start: the one selected routine runs on its own and reports for itself.
        m_deps.services.toast("Already Running", "The selected routines are already running.", false);
        return;
    }
    m_isRunningAll = true;
    m_runCounts = {};
    emit isRunningAllChanged();
    m_deps.services.play(Theme::SoundName::pop);
    continueRun(0);
}

void MaintenanceViewModel::continueRun(int from) {
    // The list is read afresh at every position, so a change of selection during the run counts.
    for (int i = from; i < m_tasks.size(); ++i) {
        if (!m_tasks[i].isSelected || m_tasks[i].isRunning) continue;
        start(i, [this, i](const MaintenanceOutcome& outcome) {
            ++m_runCounts[size_t(outcome.result())];
            continueRun(i + 1);
        });
        return;
    }
    m_isRunningAll = false;
    emit isRunningAllChanged();
    const int done = m_runCounts[size_t(MaintenanceResult::done)];
    const int partly = m_runCounts[size_t(MaintenanceResult::partlyDone)];
    const int failed = m_runCounts[size_t(MaintenanceResult::failed)];
    const int idle = m_runCounts[size_t(MaintenanceResult::nothingToDo)] + m_runCounts[size_t(MaintenanceResult::declined)];
    if (done + partly + failed + idle == 0) {
        m_deps.services.toast("Nothing Run", "No routine was run.", false);
        return;
    }
    const QString message = runSummary(m_runCounts);
    if (failed + partly == 0 && done > 0) {
        m_deps.services.toast("Maintenance Done", message, true);
        m_deps.services.play(Theme::SoundName::hero);
    } else if (failed + partly == 0) {
        // Nothing done: because nothing was there, or because the user said No.
        const bool onlyDeclined = m_runCounts[size_t(MaintenanceResult::nothingToDo)] == 0;
        m_deps.services.toast(onlyDeclined ? "Nothing Removed" : "Nothing to Do", message, false);
    } else {
        // A run in which some routine did not do its whole job is not titled as done: partly, or not at all.
        m_deps.services.toast(outcomeTitle(QStringLiteral("Maintenance"), QStringLiteral("Done"), done + partly, failed + partly),
                              message, false);
        m_deps.services.play(Theme::SoundName::error);
    }
}

QString MaintenanceViewModel::runSummary(const RunCounts& counts) {
    const auto of = [&counts](MaintenanceResult result) { return counts[size_t(result)]; };
    const auto routines = [](int n) { return Formatters::counted(n, "optimization routine", "optimization routines"); };
    // Each kind of ending once, in the order done, partly done, nothing to do, could not run; the
    // first names the routines, the others only count them.
    QStringList parts;
    const auto add = [&](MaintenanceResult result, const QString& one, const QString& many) {
        const int n = of(result);
        if (n > 0) parts << Formatters::nounFor(n, one, many).arg(parts.isEmpty() ? routines(n) : QString::number(n));
    };
    add(MaintenanceResult::done, QStringLiteral("Successfully executed %1"), QStringLiteral("Successfully executed %1"));
    add(MaintenanceResult::partlyDone, QStringLiteral("%1 was partly done"), QStringLiteral("%1 were partly done"));
    add(MaintenanceResult::nothingToDo, QStringLiteral("%1 had nothing to do"), QStringLiteral("%1 had nothing to do"));
    add(MaintenanceResult::declined, QStringLiteral("%1 was left undone at your answer"),
        QStringLiteral("%1 were left undone at your answer"));
    add(MaintenanceResult::failed, QStringLiteral("%1 could not run"), QStringLiteral("%1 could not run"));
    return parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

void MaintenanceViewModel::runSingleTask(MaintenanceTaskID task) {
    const int i = indexOf(task);
    if (i < 0 || m_tasks[i].isRunning || !m_tasks[i].isAvailable) return;
    m_deps.services.play(Theme::SoundName::pop);
    start(i, [this, task](const MaintenanceOutcome& outcome) {
        switch (outcome.result()) {
        case MaintenanceResult::done:
            m_deps.services.toast(MaintenanceTasks::title(task), outcome.text, true);
            m_deps.services.play(Theme::SoundName::complete);
            break;
        case MaintenanceResult::nothingToDo: m_deps.services.toast("Nothing to Do", outcome.text, false); break;
        // The user has just answered: the card says what was kept, with no toast of a failure.
        case MaintenanceResult::declined: break;
        case MaintenanceResult::partlyDone: m_deps.services.toast("Task Partly Done", outcome.text, false); break;
        case MaintenanceResult::failed: m_deps.services.toast("Task Failed", outcome.text, false); break;
        }
    });
}

// --- The shell's commands ---------------------------------------------------------------------

void MaintenanceViewModel::scanOrRefresh() { runSelectedTasks(); }
void MaintenanceViewModel::primaryAction(DeletionMode) { runSelectedTasks(); }
