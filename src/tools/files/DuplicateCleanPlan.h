#pragma once
// Decides, just before a duplicate clean, which selected copies may go: a copy that changed since
// the scan stays, and a group keeps all its selected copies unless at least one unselected copy
// is still exactly as the scan saw it.

#include <QList>
#include <QStringList>
#include <functional>

#include "tools/files/DuplicateGroup.h"

struct DuplicateCleanPlan {
    QList<ScannedItem> toDelete;
    QStringList leftInPlace;  // selected, but changed or without an unchanged copy to keep
};

DuplicateCleanPlan planDuplicateClean(const QList<DuplicateGroup>& groups,
                                      const std::function<bool(const ScannedItem&)>& isUnchanged);
