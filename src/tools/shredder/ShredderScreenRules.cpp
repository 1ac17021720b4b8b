#include "tools/shredder/ShredderScreenRules.h"

#include <QStringList>
#include <cmath>

#include "style/Formatters.h"

namespace ShredderScreenRules {

Content content(const ScreenState& s) {
    if (s.hasSummary && s.itemCount == 0 && !s.isShredding) return Content::completionCard;
    if (s.itemCount > 0) return Content::itemsList;
    return Content::dropCanvas;
}

bool showsCountBadge(const ScreenState& s) { return s.itemCount > 0; }
bool showsModeSelector(const ScreenState& s) { return !(s.hasSummary && s.itemCount == 0); }
bool showsClearList(const ScreenState& s) { return s.itemCount > 0 && !s.isShredding; }
bool showsProgressBar(const ScreenState& s) { return s.isShredding; }
bool showsBottomBar(const ScreenState& s) { return s.itemCount > 0 && !s.isShredding; }
bool showsRemoveButtons(const ScreenState& s) { return !s.isShredding; }
bool editingEnabled(const ScreenState& s) { return !s.isShredding; }

QString countBadge(int itemCount) { return Formatters::counted(itemCount, QStringLiteral("Item"), QStringLiteral("Items")); }

QString percentage(double progress) {
    const double value = std::isfinite(progress) ? progress : 0.0;
    return QString::number(qint64(std::trunc(value * 100.0))) + "%";
}

QString totalsLine(int itemCount, qint64 totalBytes) {
    return QString::number(itemCount) + " item(s) selected (" + Formatters::formatBytes(totalBytes) + ")";
}

QString confirmTitle(int itemCount) { return "Permanently Shred " + QString::number(itemCount) + " File(s)?"; }

QString confirmMessage(ShredMethod method) {
    return "This action will overwrite each file using " + ShredMethods::rawValue(method) +
           " and cannot be undone or recovered.";
}

bool completedFully(const ShredCompletionSummary& s) {
    return s.attemptedCount > 0 && s.itemsCount == s.attemptedCount && s.removedWithoutOverwrite == 0 && s.leftCount == 0;
}

QString completionTitle(const ShredCompletionSummary& s) {
    if (completedFully(s)) return QStringLiteral("Files Permanently Shredded & Destroyed");
    if (s.itemsCount == 0 && s.overwrittenFiles == 0) return QStringLiteral("Nothing Was Shredded");
    return QStringLiteral("Shredding Incomplete");
}

QString completionExplanation(const ShredCompletionSummary& s) {
    const QString method = ShredMethods::rawValue(s.method);
    if (completedFully(s))
        return "All sectors overwritten using " + method +
               ". The files cannot be restored by file recovery or forensic tools.";
    QStringList sentences;
    if (s.itemsCount > 0)
        sentences << QStringLiteral("%1 of %2 item(s) were overwritten using %3 and removed.")
                         .arg(s.itemsCount)
                         .arg(s.attemptedCount)
                         .arg(method);
    else if (s.overwrittenFiles > 0)
        sentences << QStringLiteral("%1 file(s) were overwritten using %2, but no item was erased completely.")
                         .arg(s.overwrittenFiles)
                         .arg(method);
    else
        sentences << QStringLiteral("No file was overwritten.");
    if (s.removedWithoutOverwrite > 0)
        sentences << QStringLiteral("%1 file(s) were removed without being overwritten (special files, files with "
                                    "other names, or files that could not be opened for writing); their data may "
                                    "still be recoverable.")
                         .arg(s.removedWithoutOverwrite);
    if (s.leftCount > 0)
        sentences << QStringLiteral("%1 item(s) could not be erased and stay in the list.").arg(s.leftCount);
    return sentences.join(QLatin1Char(' '));
}

QString securityStandardValue(const ShredCompletionSummary& s) {
    return completedFully(s) ? QStringLiteral("Zero-Recovery") : QStringLiteral("Incomplete");
}

QString filesErasedValue(int itemsCount) { return QString::number(itemsCount) + (itemsCount == 1 ? " Item" : " Items"); }

QString storageCaveat() {
    return QStringLiteral(
        "On SSDs and copy-on-write file systems (Btrfs, ZFS) the drive or file system may keep earlier copies of "
        "the data in blocks that no file points to any more; overwriting cannot reach those. Full-disk encryption "
        "protects them.");
}

}  // namespace ShredderScreenRules
