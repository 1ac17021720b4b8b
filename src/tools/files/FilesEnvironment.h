// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the large-files and duplicate view models' cleans reach beyond the tool services: the
// deletion engine and the checks that a file is still as the scan saw it. The application uses
// standard(); tests give their own.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

#include "core/ChosenDeletion.h"
#include "core/CleanOutcome.h"
#include "core/CleanResult.h"
#include "core/DeletionMode.h"
#include "core/ScannedItem.h"


struct FilesEnvironment {
    // All three run on a worker thread.
    // Items the user picked: into the Trash, or outright with their yes.
    std::function<CleanResult(const QList<ScannedItem>& items, const ChosenDeletion& how)> clean;
    std::function<bool(const ScannedItem& item)> isUnchanged;
    // Whether a copy about to go and a copy that stays hold the same bytes now; none: not checked.
    std::function<bool(const ScannedItem& copy, const ScannedItem& kept)> sameBytes;
    // The paths the guard would not list at this moment (the ignore list as it is now), judged
    // against one snapshot of its context, each with why; none: every path is still listed.
    std::function<QHash<QString, CleanItemReason>(const QStringList& paths)> notListableNow;

    // Removes the items the guard would still list now (a file added to the ignore list since the
    // scan stays, refused) and adds what happened to `outcome`. Runs on a worker thread.
    void removeStillListed(const QList<ScannedItem>& items, const ChosenDeletion& how, CleanOutcome& outcome) const;

    static FilesEnvironment standard();
};

// True when a regular file is still at the item's path with the size and modification time the
// scan recorded (the recorded size may be the logical or the allocated one). A file without a
// recorded time cannot be vouched for and counts as changed.
bool isUnchangedSinceScan(const ScannedItem& item);

// True when the files at both items' paths hold the same bytes now, compared byte for byte. A copy
// rewritten with other bytes of the same length, its time put back (as `cp -p`, `rsync -t` or
// `tar x` do), passes isUnchangedSinceScan but not this.
bool holdSameContent(const ScannedItem& copy, const ScannedItem& kept);

// "Moved 3 files (1.2 MB) to Trash." or "Permanently deleted 3 files (1.2 MB).", with `noun` for
// what was removed and the sentence on what was left in place.
QString removedFilesMessage(const CleanOutcome& outcome, const QString& singular, const QString& plural);

class SafetyGuard;
// The guard's listing test of this moment for a batch of paths: those it would not list now, each
// with why (the ignore list, or the safety rules).
QHash<QString, CleanItemReason> notListableBy(const SafetyGuard& guard, const QStringList& paths);
