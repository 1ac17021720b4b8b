// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CleanOutcome.h"

#include <QSet>
#include <cerrno>

// Counts and byte totals add up, lists are appended (a path in both stays twice), and freedInPart
// adds per path; for the keyed maps, a path held by both takes the other outcome's value.
void CleanOutcome::merge(const CleanOutcome& other) {
    removed += other.removed;
    goneWithFolder += other.goneWithFolder;
    failed += other.failed;
    refused += other.refused;
    alreadyGone += other.alreadyGone;
    changed += other.changed;
    ignored += other.ignored;
    freedBytes += other.freedBytes;
    countedBeforeCount += other.countedBeforeCount;
    countedBeforeBytes += other.countedBeforeBytes;
    for (auto it = other.freedInPart.begin(); it != other.freedInPart.end(); ++it) freedInPart[it.key()] += it.value();
    keptWhole.insert(other.keptWhole);
    heldInside.insert(other.heldInside);
    reasons.insert(other.reasons);
    errors.insert(other.errors);
}

QStringList CleanOutcome::refusedForGood() const {
    // Refused, ignored and changed items are always kept; a failed item is kept only when a second
    // try would meet the same cause.
    QStringList kept = refused + ignored + changed;
    for (const QString& path : failed)
        if (failedForGood(reasons.value(path, CleanItemReason::error), errors.value(path))) kept << path;
    return kept;
}

// A partly removed item is always offered again; EACCES, EPERM or EROFS with any other reason
// count as for good; otherwise only a reason outside error, noRoomInTrash and none makes it so, as
// notAdmitted does.
bool CleanOutcome::failedForGood(CleanItemReason reason, int error) {
    // No permission or a read-only disk meets a second try the same way.
    if (error == EACCES || error == EPERM || error == EROFS) return reason != CleanItemReason::partlyRemoved;
    // A full disk passes once room is made: offered again like any failure of the moment.
    return reason != CleanItemReason::error && reason != CleanItemReason::partlyRemoved &&
           reason != CleanItemReason::noRoomInTrash && reason != CleanItemReason::none;
}

CleanItemResult CleanOutcome::leftItem(const QString& path) const {
    // The status is refused when the path is in any of the three refusal lists, else failed.
    CleanItemResult item{path, refused.contains(path) || changed.contains(path) || ignored.contains(path)
                                   ? CleanItemStatus::refused
                                   : CleanItemStatus::failed,
                         reasons.value(path, CleanItemReason::none), freedInPart.value(path)};
    // Changed since the scan takes precedence over the ignore list, which takes precedence over
    // any stored reason.
    if (changed.contains(path)) item.reason = CleanItemReason::changedSinceScan;
    else if (ignored.contains(path)) item.reason = CleanItemReason::onIgnoreList;
    // Refused with no reason of its own: the safety rules kept it.
    else if (item.status == CleanItemStatus::refused && item.reason == CleanItemReason::none)
        item.reason = CleanItemReason::notAdmitted;
    // A credential held by a refused item comes first, then one held inside a failed one, else
    // none.
    item.heldCredential = keptWhole.value(path, heldInside.value(path));
    item.error = errors.value(path);
    return item;
}

void CleanOutcome::keepWhy(const CleanItemResult& item) {
    // Only refused and failed items leave a reason behind; removed ones record nothing.
    if (item.status != CleanItemStatus::refused && item.status != CleanItemStatus::failed) return;
    if (item.reason != CleanItemReason::none) reasons.insert(item.path, item.reason);
    // The credential goes to keptWhole for a refused item and to heldInside for a failed one,
    // which is how leftItem tells them apart.
    if (item.status == CleanItemStatus::refused && !item.heldCredential.isEmpty())
        keptWhole.insert(item.path, item.heldCredential);
    if (item.status == CleanItemStatus::failed && item.error != 0) errors.insert(item.path, item.error);
    if (item.status == CleanItemStatus::failed && !item.heldCredential.isEmpty())
        heldInside.insert(item.path, item.heldCredential);
}

void CleanOutcome::take(const QStringList& attempted, const CleanResult& result) {
    // Refused because what is there now is not what the scan saw: the user's words for it differ.
    QSet<QString> changedSince;
    QSet<QString> onIgnoreList;
    for (const CleanItemResult& item : result.itemResults) {
        if (item.reason == CleanItemReason::changedSinceScan) changedSince.insert(item.path);
        if (item.reason == CleanItemReason::onIgnoreList) onIgnoreList.insert(item.path);
        if (attempted.contains(item.path)) keepWhy(item);
    }
    // Each attempted path lands in exactly one list, in this order of precedence; a path the
    // result names nowhere counts as removed.
    for (const QString& path : attempted) {
        if (changedSince.contains(path)) changed << path;
        else if (onIgnoreList.contains(path)) ignored << path;
        else if (result.refusedItems.contains(path)) refused << path;
        else if (result.failedItems.contains(path)) failed << path;
        else removed << path;
    }
    // Bytes are taken from the result as a whole, not per path.
    freedBytes += result.freedBytes;
    countedBeforeCount += result.countedBeforeCount;
    countedBeforeBytes += result.countedBeforeBytes;
}
