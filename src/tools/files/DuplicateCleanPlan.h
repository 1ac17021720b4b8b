// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decides, just before a duplicate clean, which selected copies may go: a copy that changed since
// the scan stays (its size or time), and a selected copy goes only while an unselected copy that is
// still as the scan saw it holds the very same bytes.

#include <QList>
#include <QStringList>
#include <functional>

#include "tools/files/DuplicateGroup.h"

struct DuplicateCleanPlan {
    QList<ScannedItem> toDelete;
    QStringList leftInPlace;  // selected, but changed or without an unchanged copy to keep
};

// A copy counts as unchanged when `isUnchanged` says so. When `sameBytes` is given, a selected copy
// is compared byte for byte with the unchanged copies kept, and goes only when one of them holds
// its bytes (size and time can be put back after a rewrite; the bytes cannot).
DuplicateCleanPlan planDuplicateClean(
    const QList<DuplicateGroup>& groups, const std::function<bool(const ScannedItem&)>& isUnchanged,
    const std::function<bool(const ScannedItem& copy, const ScannedItem& kept)>& sameBytes = {});
