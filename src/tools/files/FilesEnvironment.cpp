#include "tools/files/FilesEnvironment.h"

#include "core/SafetyGuard.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "platform/files/ContentReader.h"
#include "platform/files/TreeWalk.h"

void FilesEnvironment::removeStillListed(const QList<ScannedItem>& items, const ChosenDeletion& how,
                                         CleanOutcome& outcome) const {
    QStringList paths;
    for (const ScannedItem& item : items) paths << item.path;
    const QStringList refused = notListableNow ? notListableNow(paths) : QStringList{};
    outcome.refused += refused;
    QList<ScannedItem> listed;
    QStringList attempted;
    for (const ScannedItem& item : items) {
        if (refused.contains(item.path)) continue;
        listed << item;
        attempted << item.path;
    }
    if (!listed.isEmpty()) outcome.take(attempted, clean(listed, how));
}

QString removedFilesMessage(const CleanOutcome& outcome, const QString& singular, const QString& plural) {
    const bool trash = outcome.mode == DeletionMode::moveToTrash;
    return QString("%1 %2 (%3)%4.")
               .arg(trash ? "Moved" : "Permanently deleted")
               .arg(Formatters::counted(outcome.removedCount(), singular, plural), Formatters::formatBytes(outcome.freedBytes),
                    trash ? " to Trash" : "") +
           leftInPlaceSentence(outcome);
}

bool isUnchangedSinceScan(const ScannedItem& item) {
    if (!item.dateModified) return false;
    const auto info = platform::files::entryInfo(item.path);
    if (!info || !info->isRegularFile() || !info->modified) return false;
    const bool sameSize = info->logicalSize == item.size || info->allocatedSize == item.size;
    return sameSize && *info->modified == *item.dateModified;
}

bool holdSameContent(const ScannedItem& copy, const ScannedItem& kept) {
    return platform::files::holdSameBytes(copy.path, kept.path);
}

QStringList notListableBy(const SafetyGuard& guard, const QStringList& paths) {
    const SafetyContext context = guard.snapshot();
    QStringList refused;
    for (const QString& path : paths)
        if (!guard.isUserScannableFile(path, context)) refused << path;
    return refused;
}
