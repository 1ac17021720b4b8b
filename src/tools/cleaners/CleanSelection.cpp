/*
 * Deletes scanned items in rounds and sorts them into the outcome's lists. Each round sends the
 * outermost of the remaining paths to the delete callback as one batch. Items whose path lies
 * inside a folder just removed leave as gone with it, without being sent, and the rest wait for
 * the next round. Outcomes of several parts of one clean add up through merge.
 */
#include "tools/cleaners/CleanSelection.h"

#include "tools/cleaners/NestedPaths.h"

// mode is not merged; the receiver keeps its own.
void CleanOutcome::merge(const CleanOutcome& other) {
    removed += other.removed;
    goneWithFolder += other.goneWithFolder;
    failed += other.failed;
    refused += other.refused;
    freedBytes += other.freedBytes;
}

CleanOutcome cleanSelection(const QList<ScannedItem>& items, DeletionMode mode, const DeleteBatch& deleteBatch,
                            const std::function<bool(const QString&)>& exists) {
    CleanOutcome outcome;
    outcome.mode = mode;
    QList<ScannedItem> remaining = items;
    // The engine gets every item as selected, whatever the caller ticked.
    for (ScannedItem& item : remaining) item.isSelected = true;

    while (!remaining.isEmpty()) {
        QStringList paths;
        for (const ScannedItem& item : remaining) paths << item.path;
        // The returned indices point into paths, which is built in the order of remaining.
        const QList<int> outer = NestedPaths::outermost(paths);

        QList<ScannedItem> batch;
        QList<ScannedItem> later;
        for (int i = 0; i < remaining.size(); ++i) (outer.contains(i) ? batch : later) << remaining[i];
        // Equal paths beyond the first are the same item listed twice: settle them with it.
        QList<ScannedItem> duplicates;
        for (auto it = later.begin(); it != later.end();) {
            const bool duplicate = std::any_of(batch.begin(), batch.end(),
                                               [&](const ScannedItem& b) { return b.path == it->path; });
            if (duplicate) {
                duplicates << *it;
                it = later.erase(it);
            } else {
                ++it;
            }
        }

        // freedBytes counts only items sent in a batch, so bytes inside a removed folder are
        // counted once, with the folder.
        const QStringList failed = deleteBatch(batch, mode);
        QStringList removedNow;
        for (const ScannedItem& item : batch) {
            if (failed.contains(item.path)) {
                outcome.failed << item.path;
            } else if (exists(item.path)) {
                outcome.refused << item.path;
            } else {
                outcome.removed << item.path;
                outcome.freedBytes += item.size;
                removedNow << item.path;
            }
        }
        for (const ScannedItem& item : duplicates)
            if (removedNow.contains(item.path)) outcome.goneWithFolder << item.path;

        remaining.clear();
        for (const ScannedItem& item : later) {
            const bool goneWithFolder = std::any_of(removedNow.begin(), removedNow.end(), [&](const QString& folder) {
                return NestedPaths::isSameOrInside(item.path, folder);
            });
            // Items under a failed or refused folder stay, and may be outermost in the next round.
            if (goneWithFolder) outcome.goneWithFolder << item.path;
            else remaining << item;
        }
    }
    return outcome;
}
