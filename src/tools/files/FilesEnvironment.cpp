// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/FilesEnvironment.h"

#include <QFile>

#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "platform/files/ContentReader.h"
#include "platform/files/TreeWalk.h"

void FilesEnvironment::removeStillListed(const QList<ScannedItem>& items, const ChosenDeletion& how,
                                         CleanOutcome& outcome) const {
    // The guard's rules read text: a name that is not UTF-8 is judged in its decoded form.
    QStringList judged;
    for (const ScannedItem& item : items) judged << PathText::exactText(item.exactPath());
    // Without a notListableNow hook the map is empty and every item goes on to the engine.
    const QHash<QString, CleanItemReason> refusedNow = notListableNow ? notListableNow(judged) : QHash<QString, CleanItemReason>{};
    QList<ScannedItem> listed;
    QStringList attempted;
    // `judged[i]` is the text for `items[i]`, so both lists must stay the same length and order.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto refusal = refusedNow.constFind(judged[i]);
        // The guard's answer is keyed by judged text, but the outcome lists and reasons below use
        // the item's shown path.
        if (refusal != refusedNow.constEnd()) {
            // Said as the guard's reason: the user's own ignore list, or the safety rules.
            if (*refusal == CleanItemReason::onIgnoreList) outcome.ignored << items[i].path;
            else outcome.refused << items[i].path;
            outcome.reasons.insert(items[i].path, *refusal);
            continue;
        }
        listed << items[i];
        attempted << items[i].path;
    }
    // The engine is called only when something is still listed, and take gets exactly the paths
    // handed to clean; ignored and refused items never reach it.
    if (!listed.isEmpty()) outcome.take(attempted, clean(listed, how));
}

QString removedFilesMessage(const CleanOutcome& outcome, const QString& singular, const QString& plural) {
    const bool trash = outcome.mode == DeletionMode::moveToTrash;
    // %4 is the Trash suffix, so the full stop follows it; the left-in-place sentence starts with
    // its own space. For example, 3 files in trash mode give "Moved 3 files (1.2 MB) to Trash."
    // plus anything left.
    return QString("%1 %2 (%3)%4.")
               .arg(trash ? "Moved" : "Permanently deleted")
               .arg(Formatters::counted(outcome.removedCount(), singular, plural), Formatters::formatBytes(outcome.freedBytes),
                    trash ? " to Trash" : "") +
           leftInPlaceSentence(outcome);
}

bool isUnchangedSinceScan(const ScannedItem& item) {
    // Without a recorded time there is nothing to compare against, so the file counts as changed.
    if (!item.dateModified) return false;
    // A walked file is reached again as the walk reached it, and is that very file or has changed.
    if (item.walked) {
        const auto now = platform::walkedEntryNow(item.exactPath(), *item.walked);
        if (!now || !now->isRegularFile || !now->modified) return false;
        // Either measure may match, since the scan may have recorded the logical or the allocated
        // size.
        const bool sameSize = now->logicalSize == item.size || now->allocatedSize == item.size;
        return sameSize && *now->modified == *item.dateModified;
    }
    // Items the walk did not reach are looked up again by their path.
    const auto info = platform::files::entryInfo(item.path);
    if (!info || !info->isRegularFile() || !info->modified) return false;
    const bool sameSize = info->logicalSize == item.size || info->allocatedSize == item.size;
    return sameSize && *info->modified == *item.dateModified;
}

bool holdSameContent(const ScannedItem& copy, const ScannedItem& kept) {
    // The walked form is used only when both items have it; otherwise both files are compared by
    // path.
    if (copy.walked && kept.walked)
        return platform::files::holdSameBytes(copy.exactPath(), *copy.walked, kept.exactPath(), *kept.walked);
    return platform::files::holdSameBytes(copy.path, kept.path);
}

QHash<QString, CleanItemReason> notListableBy(const SafetyGuard& guard, const QStringList& paths) {
    // One snapshot serves the whole batch, so every path is judged against the same context.
    const SafetyContext context = guard.snapshot();
    QHash<QString, CleanItemReason> refused;
    // A path that fails the scannable test is put down to the ignore list when the list names it,
    // and to the safety rules otherwise.
    for (const QString& path : paths)
        if (!guard.isUserScannableFile(path, context))
            refused.insert(path, guard.isOnIgnoreList(path, context) ? CleanItemReason::onIgnoreList
                                                                     : CleanItemReason::notAdmitted);
    return refused;
}
