#include "tools/files/DuplicateCleanPlan.h"

DuplicateCleanPlan planDuplicateClean(const QList<DuplicateGroup>& groups,
                                      const std::function<bool(const ScannedItem&)>& isUnchanged) {
    DuplicateCleanPlan plan;
    for (const DuplicateGroup& group : groups) {
        QList<ScannedItem> selected;
        bool keepsUnchangedCopy = false;
        for (const ScannedItem& file : group.files) {
            if (file.isSelected) selected << file;
            else if (!keepsUnchangedCopy && isUnchanged(file)) keepsUnchangedCopy = true;
        }
        for (const ScannedItem& file : selected) {
            if (keepsUnchangedCopy && isUnchanged(file)) plan.toDelete << file;
            else plan.leftInPlace << file.path;
        }
    }
    return plan;
}
