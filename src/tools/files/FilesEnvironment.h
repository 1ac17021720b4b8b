#pragma once
// What the large-files and duplicate view models reach outside themselves: the deletion engine,
// the check that a file is still as the scan saw it, the user's deletion mode, toasts, the savings
// ledger, sounds, the metrics refresh and the file manager. The application uses standard();
// tests give their own.

#include <QList>
#include <QString>
#include <functional>

#include "core/CleanResult.h"
#include "core/DeletionMode.h"
#include "core/ScannedItem.h"
#include "style/Theme.h"

struct FilesEnvironment {
    // Both run on a worker thread.
    std::function<CleanResult(const QList<ScannedItem>& items, DeletionMode mode)> clean;
    std::function<bool(const ScannedItem& item)> isUnchanged;

    std::function<DeletionMode()> deletionMode;
    std::function<void(const QString& title, const QString& message, bool isSuccess)> showToast;
    std::function<void(const QString& category, qint64 bytesFreed, int itemsCount, const QString& notes,
                       const QString& icon)>
        recordCleanup;
    std::function<void(Theme::SoundName)> playSound;  // silent while sound effects are off
    std::function<void()> refreshMetrics;
    std::function<void(const QString& path)> revealInFileManager;

    static FilesEnvironment standard();
};

// True when a regular file is still at the item's path with the size and modification time the
// scan recorded (the recorded size may be the logical or the allocated one). A file without a
// recorded time cannot be vouched for and counts as changed.
bool isUnchangedSinceScan(const ScannedItem& item);
