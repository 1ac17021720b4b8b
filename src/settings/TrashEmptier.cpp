#include "settings/TrashEmptier.h"

#include "core/MainThreadHandoff.h"
#include "core/TrashEngine.h"
#include "settings/SettingsRules.h"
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
    runOffMainThread(this, [empty = m_empty, yes] { return empty(yes); }, [this](qint64 freed) {
        m_running = false;
        emit isRunningChanged();
        m_state.showToast(QStringLiteral("Trash Emptied"), SettingsRules::trashEmptiedMessage(freed), true);
        m_state.refreshMetrics();
        emit finished(freed);
    });
    return true;
}
