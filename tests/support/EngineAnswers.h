// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a stand-in deletion engine answers for a batch: one report per item, as the real engine
// gives it, from a rule that says what happened to each item. A removed item frees its recorded size.

#include <QList>
#include <functional>

#include "core/CleanResult.h"
#include "core/ScannedItem.h"

namespace testenv {

inline CleanResult engineAnswer(const QList<ScannedItem>& batch,
                                const std::function<CleanItemStatus(const ScannedItem&)>& statusOf) {
    CleanResult result;
    for (const ScannedItem& item : batch) {
        const CleanItemStatus status = statusOf(item);
        const qint64 freed = status == CleanItemStatus::removed ? item.size : 0;
        result.itemResults << CleanItemResult{item.path, status, CleanItemReason::none, freed};
        result.freedBytes += freed;
        switch (status) {
            case CleanItemStatus::removed:
            case CleanItemStatus::removedWithFolder: ++result.deletedCount; break;
            case CleanItemStatus::failed: result.failedItems << item.path; break;
            case CleanItemStatus::refused: result.refusedItems << item.path; break;
            case CleanItemStatus::alreadyGone: result.alreadyGoneItems << item.path; break;
        }
    }
    return result;
}

// An engine that removes everything it is handed.
inline CleanResult removesAll(const QList<ScannedItem>& batch) {
    return engineAnswer(batch, [](const ScannedItem&) { return CleanItemStatus::removed; });
}

}  // namespace testenv
