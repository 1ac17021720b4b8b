#include "tools/shredder/ShredderScreenRules.h"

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

QString countBadge(int itemCount) { return QString::number(itemCount) + " Items"; }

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

QString completionExplanation(ShredMethod method) {
    return "All sectors overwritten using " + ShredMethods::rawValue(method) +
           ". The files cannot be restored by file recovery or forensic tools.";
}

QString filesErasedValue(int itemsCount) { return QString::number(itemsCount) + (itemsCount == 1 ? " Item" : " Items"); }

QString storageCaveat() {
    return QStringLiteral(
        "On SSDs and copy-on-write file systems (Btrfs, ZFS) the drive or file system may keep earlier copies of "
        "the data in blocks that no file points to any more; overwriting cannot reach those. Full-disk encryption "
        "protects them.");
}

}  // namespace ShredderScreenRules
