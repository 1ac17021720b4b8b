#include "tools/files/DuplicateCleanPlan.h"

DuplicateCleanPlan planDuplicateClean(const QList<DuplicateGroup>& groups,
                                      const std::function<bool(const ScannedItem&)>& isUnchanged,
                                      const std::function<bool(const ScannedItem&, const QString&)>& holdsContent) {
    DuplicateCleanPlan plan;
    for (const DuplicateGroup& group : groups) {
        auto unchanged = [&](const ScannedItem& file) {
            return isUnchanged(file) && (!holdsContent || holdsContent(file, group.id));
        };
        QList<ScannedItem> selected;
        bool keepsUnchangedCopy = false;
        for (const ScannedItem& file : group.files) {
            if (file.isSelected) selected << file;
            else if (!keepsUnchangedCopy && unchanged(file)) keepsUnchangedCopy = true;
        }
        for (const ScannedItem& file : selected) {
            if (keepsUnchangedCopy && unchanged(file)) plan.toDelete << file;
            else plan.leftInPlace << file.path;
        }
    }
    return plan;
}
