// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TrashEmptier.h"

#include "core/MainThreadHandoff.h"
#include "core/StatsTrackerService.h"
#include "core/TrashEngine.h"
#include <QPointer>
#include <QWidget>

#include "toolkit/RecordedRemoval.h"
#include "toolkit/TrashQuestion.h"
#include "toolkit/TrashEmptiedNotice.h"
#include "shell/AppState.h"

TrashEmptier::TrashEmptier(AppState& state, EmptyFunction empty, QObject* parent, MeasureFunction measure)
    : QObject(parent), m_state(state), m_empty(std::move(empty)), m_measure(std::move(measure)) {}

void TrashEmptier::ask(QWidget* window) {
    // A press while a run or a measure is under way, or with no empty function, does nothing; this
    // keeps a second question from opening during the measure.
    if (m_running || m_measuring || !m_empty) return;
    m_measuring = true;
    emit isMeasuringChanged();
    // The callbacks outlive this call, so they hold a guarded pointer and check that the emptier
    // still exists before touching it.
    QPointer<TrashEmptier> self(this);
    // The figures arrive with the question: the measure ends when it opens.
    TrashQuestion::askMeasured(
        this, window,
        [measure = m_measure, self] {
            // The measure function is captured by copy, so the worker never reads the member;
            // without one, TrashQuestion::measureNow does the measuring.
            TrashScan::TrashTotals totals = measure ? measure() : TrashQuestion::measureNow();
            // The flag may only change on the main thread, so clearing it is posted there rather
            // than done on the worker.
            postToMainThread(self, [](TrashEmptier& emptier) {
                emptier.m_measuring = false;
                emit emptier.isMeasuringChanged();
            });
            return totals;
        },
        [self](const platform::Consent& yes, int) {
            if (self) self->start(yes);
        });
}

TrashEmptier& TrashEmptier::of(AppState& state) {
    // Only direct children of the state are searched, so the emptier created below with the state
    // as its parent is the one found on every later call.
    if (auto* existing = state.findChild<TrashEmptier*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
    return *new TrashEmptier(
        state, [](const platform::Consent& yes) { return TrashEngine::shared().emptyAllTrashBins(yes); }, &state);
}

bool TrashEmptier::start(const platform::Consent& yes) {
    // Unlike ask, this does not wait for a measure to end; only a run already under way, or a
    // missing empty function, refuses.
    if (m_running || !m_empty) return false;
    m_running = true;
    emit isRunningChanged();
    // The quit waits until the ledger holds what went.
    runRemoval(this, [empty = m_empty, yes] { return empty(yes); }, [this](EmptiedTrash emptied) {
        m_running = false;
        emit isRunningChanged();
        // The run is recorded in the stats before the toast and the metrics refresh, and
        // `finished` is emitted last, once the flag is already false.
        StatsTrackerService::shared().recordTrashEmptied(emptied);
        const TrashEmptiedNotice notice = trashEmptiedNotice(emptied);
        m_state.showToast(notice.title, notice.message, notice.isSuccess);
        m_state.refreshMetrics();
        emit finished(emptied);
    });
    return true;
}
