#include "core/CleanOutcome.h"

void CleanOutcome::merge(const CleanOutcome& other) {
    removed += other.removed;
    goneWithFolder += other.goneWithFolder;
    failed += other.failed;
    refused += other.refused;
    alreadyGone += other.alreadyGone;
    changed += other.changed;
    freedBytes += other.freedBytes;
}

void CleanOutcome::take(const QStringList& attempted, const CleanResult& result) {
    for (const QString& path : attempted) {
        const CleanItemResult* item = result.resultFor(path);
        if (item && item->reason == CleanItemReason::changedSinceScan) changed << path;
        else if (result.refusedItems.contains(path)) refused << path;
        else if (result.failedItems.contains(path)) failed << path;
        else removed << path;
    }
    freedBytes += result.freedBytes;
}
