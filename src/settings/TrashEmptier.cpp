// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TrashEmptier.h"

#include "core/MainThreadHandoff.h"
#include "core/StatsTrackerService.h"
#include "core/TrashEngine.h"
#include "toolkit/TrashEmptiedNotice.h"
#include "shell/AppState.h"

TrashEmptier::TrashEmptier(AppState& state, EmptyFunction empty, QObject* parent)
    : QObject(parent), m_state(state), m_empty(std::move(empty)) {}

TrashEmptier& TrashEmptier::of(AppState& state) {
    if (auto* existing = state.findChild<TrashEmptier*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
    return *new TrashEmptier(
        state, [](const platform::Consent& yes) { return TrashEngine::shared().emptyAllTrashBins(yes); }, &state);
}

bool TrashEmptier::start(const platform::Consent& yes) {
    if (m_running || !m_empty) return false;
    m_running = true;
    emit isRunningChanged();
    runOffMainThread(this, [empty = m_empty, yes] { return empty(yes); }, [this](EmptiedTrash emptied) {
        m_running = false;
        emit isRunningChanged();
        StatsTrackerService::shared().recordTrashEmptied(emptied);
        const TrashEmptiedNotice notice = trashEmptiedNotice(emptied);
        m_state.showToast(notice.title, notice.message, notice.isSuccess);
        m_state.refreshMetrics();
        emit finished(emptied);
    });
    return true;
}
