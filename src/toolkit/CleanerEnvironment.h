#pragma once
// What the three cleaner view models reach outside themselves: the deletion engine, the user's
// deletion mode, toasts, the savings ledger, sounds and the file manager. The application uses
// standard(); tests give their own.

#include <QString>
#include <functional>

#include "core/DeletionMode.h"
#include "style/Theme.h"
#include "toolkit/CleanSelection.h"

struct CleanerEnvironment {
    // Runs on a worker thread.
    std::function<CleanOutcome(const QList<ScannedItem>& items, DeletionMode mode)> clean;
    std::function<DeletionMode()> deletionMode;
    std::function<void(const QString& title, const QString& message, bool isSuccess)> showToast;
    std::function<void(const QString& category, qint64 bytesFreed, int itemsCount, const QString& notes,
                       const QString& icon)>
        recordCleanup;
    std::function<void(Theme::SoundName)> playSound;  // silent while sound effects are off
    std::function<void(const QString& path)> revealInFileManager;

    static CleanerEnvironment standard();
};

// The sentence added to a cleaner's toast when some items could not be removed; empty otherwise.
QString leftBehindSentence(const CleanOutcome& outcome);
