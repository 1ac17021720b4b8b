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
    ignored += other.ignored;
    freedBytes += other.freedBytes;
    countedBeforeCount += other.countedBeforeCount;
    countedBeforeBytes += other.countedBeforeBytes;
    for (auto it = other.freedInPart.begin(); it != other.freedInPart.end(); ++it) freedInPart[it.key()] += it.value();
    keptWhole.insert(other.keptWhole);
}

void CleanOutcome::take(const QStringList& attempted, const CleanResult& result) {
    // Refused because what is there now is not what the scan saw: the user's words for it differ.
    QSet<QString> changedSince;
    QSet<QString> onIgnoreList;
    for (const CleanItemResult& item : result.itemResults) {
        if (item.reason == CleanItemReason::changedSinceScan) changedSince.insert(item.path);
        if (item.reason == CleanItemReason::onIgnoreList) onIgnoreList.insert(item.path);
        if (item.reason == CleanItemReason::holdsCredential && attempted.contains(item.path))
            keptWhole.insert(item.path, item.heldCredential);
    }
    for (const QString& path : attempted) {
        if (changedSince.contains(path)) changed << path;
        else if (onIgnoreList.contains(path)) ignored << path;
        else if (result.refusedItems.contains(path)) refused << path;
        else if (result.failedItems.contains(path)) failed << path;
        else removed << path;
    }
    freedBytes += result.freedBytes;
    countedBeforeCount += result.countedBeforeCount;
    countedBeforeBytes += result.countedBeforeBytes;
}
