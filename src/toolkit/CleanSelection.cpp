// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CleanSelection.h"

#include <algorithm>

#include "core/TrashEngine.h"
#include "toolkit/NestedPaths.h"

namespace {

// One round's batch: the outermost items, and the rest split into copies of a batch item (settled
// with it) and items for later rounds.
struct Round {
    QList<ScannedItem> batch;
    QList<ScannedItem> duplicates;
    QList<ScannedItem> later;
};

Round nextRound(const QList<ScannedItem>& remaining) {
    Round round;
    QStringList paths;
    for (const ScannedItem& item : remaining) paths << item.path;
    const QList<int> outer = NestedPaths::outermost(paths);
    for (int i = 0; i < remaining.size(); ++i) (outer.contains(i) ? round.batch : round.later) << remaining[i];
    // Equal paths beyond the first are the same item listed twice: settle them with it.
    for (auto it = round.later.begin(); it != round.later.end();) {
        const bool duplicate = std::any_of(round.batch.begin(), round.batch.end(),
                                           [&](const ScannedItem& b) { return b.path == it->path; });
        if (duplicate) {
            round.duplicates << *it;
            it = round.later.erase(it);
        } else {
            ++it;
        }
    }
    return round;
}

// Runs the rounds; `settle` records one batch's outcomes and answers the paths removed by it.
CleanOutcome runRounds(const QList<ScannedItem>& items, DeletionMode mode,
                       const std::function<QStringList(const QList<ScannedItem>&, CleanOutcome&)>& settle) {
    CleanOutcome outcome;
    outcome.mode = mode;
    QList<ScannedItem> remaining = items;
    for (ScannedItem& item : remaining) item.isSelected = true;

    while (!remaining.isEmpty()) {
        const Round round = nextRound(remaining);
        const QStringList removedNow = settle(round.batch, outcome);
        for (const ScannedItem& item : round.duplicates)
            if (removedNow.contains(item.path)) outcome.goneWithFolder << item.path;

        remaining.clear();
        for (const ScannedItem& item : round.later) {
            const bool goneWithFolder = std::any_of(removedNow.begin(), removedNow.end(), [&](const QString& folder) {
                return NestedPaths::isSameOrInside(item.path, folder);
            });
            if (goneWithFolder) outcome.goneWithFolder << item.path;
            else remaining << item;
        }
    }
    return outcome;
}

}  // namespace

CleanOutcome cleanSelection(const QList<ScannedItem>& items, DeletionMode mode, const EngineBatch& engine) {
    return runRounds(items, mode, [&](const QList<ScannedItem>& batch, CleanOutcome& outcome) {
        const CleanResult result = engine(batch, mode);
        QStringList removedNow;
        for (const ScannedItem& item : batch) {
            const CleanItemResult* report = result.resultFor(item.path);
            // An item the engine says nothing about was not removed by it.
            const CleanItemStatus status = report ? report->status : CleanItemStatus::refused;
            if (report) outcome.freedBytes += report->freedBytes;
            // Why it stayed, as the engine said: the toast names it, and a reason that holds for
            // good unticks the row.
            if (report) outcome.keepWhy(*report);
            // A Trash entry this program had moved there was counted when it went in.
            if (report && report->countedBefore) {
                ++outcome.countedBeforeCount;
                outcome.countedBeforeBytes += report->countedBeforeBytes;
            }
            switch (status) {
                case CleanItemStatus::removed:
                    outcome.removed << item.path;
                    removedNow << item.path;
                    break;
                case CleanItemStatus::removedWithFolder:
                    outcome.goneWithFolder << item.path;
                    removedNow << item.path;
                    break;
                case CleanItemStatus::alreadyGone: outcome.alreadyGone << item.path; break;
                case CleanItemStatus::failed:
                    outcome.failed << item.path;
                    if (report && report->freedBytes > 0) outcome.freedInPart[item.path] += report->freedBytes;
                    break;
                case CleanItemStatus::refused:
                    (report && report->reason == CleanItemReason::onIgnoreList ? outcome.ignored : outcome.refused)
                        << item.path;
                    break;
            }
        }
        return removedNow;
    });
}

SelectionClean catalogueClean() {
    return [](const QList<ScannedItem>& items, DeletionMode mode) {
        return cleanSelection(items, mode, [](const QList<ScannedItem>& batch, DeletionMode m) {
            return TrashEngine::shared().cleanItems(batch, m, /*allowUserOverride=*/false, /*dryRun=*/false);
        });
    };
}
