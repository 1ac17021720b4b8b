/*
 * Sorts the paths a clean attempted into removed, refused or failed by the engine's answer, and
 * builds the sentence a toast appends about what was left. take() never fills `changed`; those
 * paths come from elsewhere.
 */
#include "tools/files/FilesCleanOutcome.h"

void FilesCleanOutcome::take(const QStringList& attempted, const CleanResult& result) {
    for (const QString& path : attempted) {
        // Refusal is checked first, so a path in both engine lists counts once, as refused; a path
        // in neither counts as removed.
        if (result.refusedItems.contains(path)) refused << path;
        else if (result.failedItems.contains(path)) failed << path;
        else removed << path;
    }
    // Bytes accumulate, so repeated calls add up rather than overwrite.
    freedBytes += result.freedBytes;
}

QString leftInPlaceSentence(const FilesCleanOutcome& outcome) {
    QStringList reasons;
    if (!outcome.changed.isEmpty()) reasons << QString("%1 changed since the scan").arg(outcome.changed.size());
    if (!outcome.refused.isEmpty()) reasons << QString("%1 refused by the safety rules").arg(outcome.refused.size());
    if (!outcome.failed.isEmpty()) reasons << QString("%1 could not be removed").arg(outcome.failed.size());
    // With nothing left the sentence is empty, so the toast ends with the removal sentence alone.
    if (reasons.isEmpty()) return {};
    return " Left in place: " + reasons.join(", ") + ".";
}
