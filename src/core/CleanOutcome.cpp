// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CleanOutcome.h"

#include <QSet>

void CleanOutcome::merge(const CleanOutcome& other) {
    removed += other.removed;
    goneWithFolder += other.goneWithFolder;
    failed += other.failed;
    refused += other.refused;
    alreadyGone += other.alreadyGone;
    changed += other.changed;
    freedBytes += other.freedBytes;
    for (auto it = other.freedInPart.begin(); it != other.freedInPart.end(); ++it) freedInPart[it.key()] += it.value();
}

void CleanOutcome::take(const QStringList& attempted, const CleanResult& result) {
    // Refused because what is there now is not what the scan saw: the user's words for it differ.
    QSet<QString> changedSince;
    for (const CleanItemResult& item : result.itemResults)
        if (item.reason == CleanItemReason::changedSinceScan) changedSince.insert(item.path);
    for (const QString& path : attempted) {
        if (changedSince.contains(path)) changed << path;
        else if (result.refusedItems.contains(path)) refused << path;
        else if (result.failedItems.contains(path)) failed << path;
        else removed << path;
    }
    freedBytes += result.freedBytes;
}
