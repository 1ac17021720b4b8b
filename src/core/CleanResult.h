#pragma once
// What one run of the deletion engine really did: bytes and items removed, the items that failed
// and the items the safety guard refused, with the time it took and the mode it ran in.

#include <QStringList>

#include "core/DeletionMode.h"

struct CleanResult {
    qint64 freedBytes = 0;     // recorded sizes of the items actually removed (dry run: that would be)
    int deletedCount = 0;      // items actually removed (dry run: that would be)
    QStringList failedItems;   // admitted items that are still there, in the order their attempts ended
    double duration = 0;       // seconds from the start of the call to its end
    DeletionMode mode = DeletionMode::moveToTrash;
    QStringList refusedItems;  // selected items the guard would not let go: input order, then any
                               // refused by the final check just before removal

    // True when everything attempted was removed and nothing was refused.
    bool isCompleteSuccess() const { return failedItems.isEmpty() && refusedItems.isEmpty(); }

    bool operator==(const CleanResult&) const = default;
};
