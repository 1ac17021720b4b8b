#pragma once
// Decides, just before a duplicate clean, which selected copies may go: a copy that changed since
// the scan stays (its size, time or content), and a group keeps all its selected copies unless at least one unselected copy
// is still exactly as the scan saw it.

#include <QList>
#include <QStringList>
#include <functional>

#include "tools/files/DuplicateGroup.h"

struct DuplicateCleanPlan {
    QList<ScannedItem> toDelete;
    QStringList leftInPlace;  // selected, but changed or without an unchanged copy to keep
};

// A copy counts as unchanged when `isUnchanged` says so and, when `holdsContent` is given, it still
// holds its group's content (size and time can be put back after a rewrite; the bytes cannot).
DuplicateCleanPlan planDuplicateClean(
    const QList<DuplicateGroup>& groups, const std::function<bool(const ScannedItem&)>& isUnchanged,
    const std::function<bool(const ScannedItem&, const QString& digestHex)>& holdsContent = {});
