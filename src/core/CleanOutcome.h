// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a tool's clean did with each path it was given, in the terms its screen reports: removed,
// gone with a removed folder that held it, already gone, or left in place (changed since the scan,
// refused by the safety rules, or failed), with the bytes really freed. One clean may run the
// deletion engine several times; each run's answer is added here.

#include <QHash>
#include <QStringList>

#include "core/CleanResult.h"
#include "core/DeletionMode.h"

struct CleanOutcome {
    DeletionMode mode = DeletionMode::moveToTrash;
    QStringList removed;        // handed to the engine and removed by it
    QStringList goneWithFolder; // listed inside a removed item, so gone with it (bytes counted there)
    QStringList failed;         // the engine tried and could not remove them (in whole or in part)
    QStringList refused;        // the safety rules kept them; still in place
    QStringList alreadyGone;    // nothing was there any more when the engine came to them
    QStringList changed;        // not as the scan saw them, so not what the user chose; left in place
    qint64 freedBytes = 0;      // bytes the engine really freed
    // Failed items of which a part went (a folder that could not be emptied whole): the bytes
    // that did go, by path. They stay listed, with what is left of them.
    QHash<QString, qint64> freedInPart;

    int removedCount() const { return int(removed.size()); }
    // Items the clean took bytes from: those removed and those that went in part. What a record
    // of the clean counts beside its bytes.
    int clearedCount() const { return int(removed.size() + freedInPart.size()); }
    int leftCount() const { return int(failed.size() + refused.size() + changed.size()); }
    // Whether a path the clean was given no longer needs listing.
    bool isGone(const QString& path) const {
        return removed.contains(path) || goneWithFolder.contains(path) || alreadyGone.contains(path);
    }
    // Adds another outcome of the same clean.
    void merge(const CleanOutcome& other);
    // Adds the engine's answer for the paths it was handed: a path it reports neither refused nor
    // failed went.
    void take(const QStringList& attempted, const CleanResult& result);
};
