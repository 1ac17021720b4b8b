// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a tool's clean did with each path it was given, in the terms its screen reports: removed,
// gone with a removed folder that held it, already gone, or left in place (changed since the scan,
// refused by the safety rules, or failed), with the bytes really freed. One clean may run the
// deletion engine several times; each run's answer is added here.

#include <QHash>
#include <algorithm>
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
    QStringList ignored;        // on the user's ignore list, which keeps them; left in place and no
                                // longer listed by a scan
    qint64 freedBytes = 0;      // bytes the engine really freed
    // Failed items of which a part went (a folder that could not be emptied whole): the bytes
    // that did go, by path. They stay listed, with what is left of them.
    QHash<QString, qint64> freedInPart;
    // Of the refused, the folders kept whole because they hold a credential, with what they hold
    // ("holds a private key: server.pem"), by path.
    QHash<QString, QString> keptWhole;
    // Of what went, the Trash entries this program had moved there itself and the part of
    // freedBytes counted when they went in: the ledger holds them already.
    int countedBeforeCount = 0;
    qint64 countedBeforeBytes = 0;
    // Of the failed, what the walk found keeping part of them in place ("holds a file marked
    // immutable: cache/lock"), by path: said over the system's bare error.
    QHash<QString, QString> heldInside;
    // Why each item left in place stayed, as the engine said it, by path.
    QHash<QString, CleanItemReason> reasons;
    // The system's error that kept a failed item in place (EACCES, EROFS...), by path, where the
    // engine knew one.
    QHash<QString, int> errors;

    int removedCount() const { return int(removed.size()); }
    // Items the clean took bytes from: those removed and those that went in part. What a record
    // of the clean counts beside its bytes.
    int clearedCount() const { return int(removed.size() + freedInPart.size()); }
    int leftCount() const { return int(failed.size() + refused.size() + changed.size() + ignored.size()); }
    // What the ledger records of this clean: every byte and item it freed or moved, less what it
    // took from a Trash that was counted when it went in.
    qint64 ledgerBytes() const { return std::max<qint64>(0, freedBytes - countedBeforeBytes); }
    int ledgerItems() const { return std::max(0, clearedCount() - countedBeforeCount); }
    // Whether a path the clean was given no longer needs listing.
    bool isGone(const QString& path) const {
        return removed.contains(path) || goneWithFolder.contains(path) || alreadyGone.contains(path);
    }
    // What the clean refused (the ignore list, the safety rules, a link or a mount in the way, a
    // change since the scan): a second try would be refused the same way, so the screen unticks
    // them. A failure of the file system (a busy entry) may go on a second try and is not here.
    QStringList refusedForGood() const;
    // Whether an item failed for a reason a second try would meet again (not a passing fault of
    // the file system): a reason of the engine's, or a system error that stays until the user
    // changes something (no permission, a read-only disk).
    static bool failedForGood(CleanItemReason reason, int error = 0);
    // What the clean said of the item at `path` it left in place: its reason, the system's error
    // and, for a folder kept whole, what it holds.
    CleanItemResult leftItem(const QString& path) const;
    // Adds another outcome of the same clean.
    void merge(const CleanOutcome& other);
    // Keeps why the engine left `item` in place, as it said it: its reason, the system's error,
    // what a folder kept whole holds. Nothing for an item that went.
    void keepWhy(const CleanItemResult& item);
    // Adds the engine's answer for the paths it was handed: a path it reports neither refused nor
    // failed went.
    void take(const QStringList& attempted, const CleanResult& result);

    bool operator==(const CleanOutcome&) const = default;
};
