// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateCleanPlan.h"

#include <algorithm>

DuplicateCleanPlan planDuplicateClean(
    const QList<DuplicateGroup>& groups, const std::function<bool(const ScannedItem&)>& isUnchanged,
    const std::function<bool(const ScannedItem& copy, const ScannedItem& kept)>& sameBytes) {
    DuplicateCleanPlan plan;
    for (const DuplicateGroup& group : groups) {
        QList<ScannedItem> selected;
        QList<ScannedItem> kept;  // unselected copies still as the scan saw them
        for (const ScannedItem& file : group.files) {
            if (file.isSelected) selected << file;
            else if (isUnchanged(file)) kept << file;
        }
        for (const ScannedItem& file : selected) {
            const bool keptElsewhere =
                isUnchanged(file) && std::any_of(kept.begin(), kept.end(), [&](const ScannedItem& other) {
                    return !sameBytes || sameBytes(file, other);
                });
            if (keptElsewhere) plan.toDelete << file;
            else plan.leftInPlace << file.path;
        }
    }
    return plan;
}
