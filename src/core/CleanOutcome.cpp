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
    reasons.insert(other.reasons);
}

QStringList CleanOutcome::refusedForGood() const {
    QStringList kept = refused + ignored + changed;
    for (const QString& path : failed)
        if (failedForGood(reasons.value(path, CleanItemReason::error))) kept << path;
    return kept;
}

bool CleanOutcome::failedForGood(CleanItemReason reason) {
    // A full disk passes once room is made: offered again like any failure of the moment.
    return reason != CleanItemReason::error && reason != CleanItemReason::partlyRemoved &&
           reason != CleanItemReason::noRoomInTrash && reason != CleanItemReason::none;
}

QString CleanOutcome::reasonPhrase(CleanItemReason reason) {
    switch (reason) {
        case CleanItemReason::notAdmitted: return QStringLiteral("is kept by the safety rules");
        case CleanItemReason::onIgnoreList: return QStringLiteral("is on your ignore list");
        case CleanItemReason::invalidPath: return QStringLiteral("is not a full path");
        case CleanItemReason::nameNotExact: return QStringLiteral("has a name that could not be kept exactly");
        case CleanItemReason::throughLink: return QStringLiteral("is reached through a symbolic link");
        case CleanItemReason::mountPoint: return QStringLiteral("is a mounted folder or lies beyond one");
        case CleanItemReason::holdsMount: return QStringLiteral("holds a mounted folder");
        case CleanItemReason::notConfirmed: return QStringLiteral("was not confirmed");
        case CleanItemReason::changedSinceScan: return QStringLiteral("changed since the scan");
        case CleanItemReason::noUsableTrash: return QStringLiteral("has no Trash to go to");
        case CleanItemReason::linksUnread:
            return QStringLiteral("might be where a protected place's link leads: those links could not all be read");
        case CleanItemReason::noRoomInTrash:
            return QStringLiteral("could not go to the Trash: its disk is full, with no room for the Trash's record of it");
        case CleanItemReason::markedImmutable:
            return QStringLiteral("is marked immutable or append-only (chattr), a mark only an administrator can take off");
        // Said with the file it holds (keptWhole), where the folder is named.
        case CleanItemReason::holdsCredential:
        case CleanItemReason::holdsUserData:
        case CleanItemReason::none:
        case CleanItemReason::partlyRemoved:
        case CleanItemReason::error: return {};
    }
    return {};
}

void CleanOutcome::take(const QStringList& attempted, const CleanResult& result) {
    // Refused because what is there now is not what the scan saw: the user's words for it differ.
    QSet<QString> changedSince;
    QSet<QString> onIgnoreList;
    for (const CleanItemResult& item : result.itemResults) {
        if (item.reason == CleanItemReason::changedSinceScan) changedSince.insert(item.path);
        if (item.reason == CleanItemReason::onIgnoreList) onIgnoreList.insert(item.path);
        if ((item.status == CleanItemStatus::refused || item.status == CleanItemStatus::failed) &&
            attempted.contains(item.path))
            reasons.insert(item.path, item.reason);
        if (!item.heldCredential.isEmpty() && item.status == CleanItemStatus::refused && attempted.contains(item.path))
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
