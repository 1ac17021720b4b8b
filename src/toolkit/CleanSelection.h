#pragma once
// Cleans a cleaner's selection through the deletion engine so that every byte is deleted and
// counted once, and reports exactly what happened to each item as the engine saw it: removed,
// gone with a removed folder that held it, already gone, failed, or refused and left in place.

#include <QList>
#include <QStringList>
#include <functional>

#include "core/CleanResult.h"
#include "core/DeletionMode.h"
#include "core/ScannedItem.h"

// Hands one batch to the deletion engine and answers what the engine did with each item.
using EngineBatch = std::function<CleanResult(const QList<ScannedItem>& items, DeletionMode mode)>;

// The older form of a batch: answers only the paths whose deletion failed.
using DeleteBatch = std::function<QStringList(const QList<ScannedItem>& items, DeletionMode mode)>;

struct CleanOutcome {
    DeletionMode mode = DeletionMode::moveToTrash;
    QStringList removed;        // handed to the engine and removed by it
    QStringList goneWithFolder; // listed inside a removed item, so gone with it (bytes counted there)
    QStringList failed;         // the engine tried and could not remove them (in whole or in part)
    QStringList refused;        // the engine would not touch them; still in place
    QStringList alreadyGone;    // nothing was there any more when the engine came to them
    qint64 freedBytes = 0;      // bytes the engine really freed

    int removedCount() const { return int(removed.size()); }
    int leftCount() const { return int(failed.size() + refused.size()); }
    // Whether a path the clean was given no longer needs listing.
    bool isGone(const QString& path) const {
        return removed.contains(path) || goneWithFolder.contains(path) || alreadyGone.contains(path);
    }
    // Adds another outcome of the same clean.
    void merge(const CleanOutcome& other);
};

// Deletes the given items (every one is treated as selected): first those inside no other given
// item, then, round by round, those whose enclosing item was not removed. Each item's outcome and
// the bytes freed are the engine's own report for it, never inferred from what exists afterwards.
CleanOutcome cleanSelection(const QList<ScannedItem>& items, DeletionMode mode, const EngineBatch& engine);

// The same over the older batch form: an item is removed when the batch did not report it failed
// and `exists` no longer finds it (bytes are the items' recorded sizes). Prefer the engine form.
CleanOutcome cleanSelection(const QList<ScannedItem>& items, DeletionMode mode, const DeleteBatch& deleteBatch,
                            const std::function<bool(const QString&)>& exists);
