// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/SmartScanDeletion.h"

#include "core/TrashEngine.h"
#include "toolkit/AdmissionSource.h"

namespace smartscan {

namespace {

// One engine answer for a batch the engine saw in two calls.
CleanResult joined(CleanResult first, const CleanResult& second) {
    first.freedBytes += second.freedBytes;
    first.deletedCount += second.deletedCount;
    first.failedItems += second.failedItems;
    first.refusedItems += second.refusedItems;
    first.alreadyGoneItems += second.alreadyGoneItems;
    first.itemResults += second.itemResults;
    return first;
}

}  // namespace

CleanOutcome deleteSelection(const QList<ScannedItem>& items, DeletionMode mode) {
    // The engine's own per-item answer decides what was removed and how many bytes really went.
    const auto deleteBatch = [](const QList<ScannedItem>& batch, DeletionMode m) {
        QList<ScannedItem> junk;
        QList<ScannedItem> leftovers;
        // A leftover the uninstaller's rules refuse never reaches the engine and stays in place,
        // refused with the reason its admission gave.
        CleanResult kept;
        const catalogue::AdmissionSource::Admission admitsLeftover = catalogue::AdmissionSource::leftoverRemoval().beginRun();
        for (const ScannedItem& item : batch) {
            if (item.category != ScanCategoryID::appLeftovers) {
                junk << item;
            } else if (const catalogue::AdmissionVerdict verdict = admitsLeftover(item.path)) {
                leftovers << item;
            } else {
                kept.refusedItems << item.path;
                kept.itemResults << CleanItemResult{item.path, CleanItemStatus::refused, verdict.refusal};
            }
        }
        CleanResult result = kept;
        if (!junk.isEmpty())
            result = joined(result, TrashEngine::shared().cleanItems(junk, m, /*allowUserOverride=*/false, /*dryRun=*/false));
        if (!leftovers.isEmpty())
            result = joined(result, TrashEngine::shared().cleanItems(leftovers, m, /*allowUserOverride=*/true,
                                                                     /*dryRun=*/false));
        return result;
    };
    return cleanSelection(items, mode, EngineBatch(deleteBatch));
}

CleanOutcome deleteTrashItems(const QList<ScannedItem>& items, const platform::Consent& yes) {
    if (!yes.covers(platform::IrreversibleAct::emptyTrash)) {
        CleanOutcome untouched;
        untouched.mode = DeletionMode::permanentDelete;
        for (const ScannedItem& item : items) untouched.refused << item.path;
        return untouched;
    }
    // Moving the Trash into the Trash frees nothing: these go for good, and the engine takes each
    // with its record, only while the record is there.
    return cleanSelection(items, DeletionMode::permanentDelete,
                          EngineBatch([](const QList<ScannedItem>& batch, DeletionMode mode) {
                              return TrashEngine::shared().cleanItems(batch, mode, false, false);
                          }));
}

}  // namespace smartscan
