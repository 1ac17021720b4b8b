/*
 * Builds the application's cleaner environment by tying each hook to a shared service. Cleans go
 * through cleanSelection to the shared Trash engine, the deletion mode and toasts go to the app
 * state, and savings go to the stats tracker. It also writes the short sentence a toast adds for
 * items left behind.
 */
#include "toolkit/CleanerEnvironment.h"

#include "core/StatsTrackerService.h"
#include "core/TrashEngine.h"
#include "platform/RevealInFileManager.h"
#include "shell/AppState.h"

// Only the outcome's left count matters here. Zero gives an empty string, so a caller can always
// append it; the leading space lets it follow the toast's sentence directly. For example, 3 left
// gives " 3 items could not be removed and stay listed."
QString leftBehindSentence(const CleanOutcome& outcome) {
    const int left = outcome.leftCount();
    if (left == 0) return {};
    if (left == 1) return " 1 item could not be removed and stays listed.";
    return QString(" %1 items could not be removed and stay listed.").arg(left);
}

CleanerEnvironment CleanerEnvironment::standard() {
    CleanerEnvironment env;
    env.clean = [](const QList<ScannedItem>& items, DeletionMode mode) {
        return cleanSelection(items, mode, [](const QList<ScannedItem>& batch, DeletionMode m) {
            // Every batch that cleanSelection hands over goes to the engine with user override off
            // and dry run off, so each batch is really removed under the default rules.
            return TrashEngine::shared().cleanItems(batch, m, /*allowUserOverride=*/false, /*dryRun=*/false);
        });
    };
    // The mode is read each time the hook is called, so a change to the default applies to the
    // next clean without rebuilding the environment.
    env.deletionMode = [] { return AppState::shared().defaultDeletionMode(); };
    env.showToast = [](const QString& title, const QString& message, bool isSuccess) {
        AppState::shared().showToast(title, message, isSuccess);
    };
    env.recordCleanup = [](const QString& category, qint64 bytes, int items, const QString& notes,
                           const QString& icon) {
        StatsTrackerService::shared().recordCleanup(category, bytes, items, notes, icon);
    };
    env.playSound = [](Theme::SoundName sound) { Theme::playSound(sound); };
    env.revealInFileManager = [](const QString& path) { platform::revealInFileManager(path); };
    return env;
}
