#pragma once
// What a clean of the file tools did with each file it was given: removed, or left in place
// because it changed since the scan, because no unchanged copy of its group would remain, because
// the safety guard refused it, or because removing it failed. Also the sentence the toasts add
// about what was left.

#include <QStringList>

#include "core/CleanResult.h"
#include "core/DeletionMode.h"

struct FilesCleanOutcome {
    DeletionMode mode = DeletionMode::moveToTrash;
    QStringList removed;
    QStringList changed;     // not as the scan saw it (or no unchanged copy of it would remain)
    QStringList refused;     // the safety guard kept them
    QStringList failed;      // the removal failed
    qint64 freedBytes = 0;

    int removedCount() const { return int(removed.size()); }
    int leftCount() const { return int(changed.size() + refused.size() + failed.size()); }
    bool isLeft(const QString& path) const {
        return changed.contains(path) || refused.contains(path) || failed.contains(path);
    }

    // Fills removed, refused, failed and the bytes from the engine's answer for `attempted`.
    void take(const QStringList& attempted, const CleanResult& result);
};

// " Left in place: 1 changed since the scan, 2 refused by the safety rules." with only the
// reasons that occurred; empty when nothing was left.
QString leftInPlaceSentence(const FilesCleanOutcome& outcome);
