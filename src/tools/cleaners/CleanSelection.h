#pragma once
// Cleans a cleaner's selection through the deletion engine so that every byte is deleted and
// counted once, and reports exactly what happened to each item: removed, gone with a removed
// folder that held it, failed, or refused by the safety guard and left in place.

#include <QList>
#include <QStringList>
#include <functional>

#include "core/DeletionMode.h"
#include "core/ScannedItem.h"

// Hands one batch to the deletion engine; answers the paths whose deletion failed.
using DeleteBatch = std::function<QStringList(const QList<ScannedItem>& items, DeletionMode mode)>;

struct CleanOutcome {
    DeletionMode mode = DeletionMode::moveToTrash;
    QStringList removed;        // handed to the engine and gone
    QStringList goneWithFolder; // listed inside a removed item, so gone with it (bytes counted there)
    QStringList failed;         // the engine tried and could not remove them
    QStringList refused;        // the safety guard kept them; still in place
    qint64 freedBytes = 0;      // sizes of the removed items

    int removedCount() const { return int(removed.size()); }
    int leftCount() const { return int(failed.size() + refused.size()); }
    // Whether a path the clean was given no longer needs listing.
    bool isGone(const QString& path) const { return removed.contains(path) || goneWithFolder.contains(path); }
    // Adds another outcome of the same clean.
    void merge(const CleanOutcome& other);
};

// Deletes the given items (every one is treated as selected): first those inside no other given
// item, then, round by round, those whose enclosing item was not removed. `exists` tells whether
// something is still at a path after the engine returned (it decides removed against refused).
CleanOutcome cleanSelection(const QList<ScannedItem>& items, DeletionMode mode, const DeleteBatch& deleteBatch,
                            const std::function<bool(const QString&)>& exists);
