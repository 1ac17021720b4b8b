// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figure a stat card or a ring's slice shows, found by what names it; a note that it is
// missing otherwise, so a comparison of two figures says which one was not there.

#include <QList>
#include <QString>

#include "monitoring/processes/DonutSlices.h"
#include "tools/vitals/VitalsCardContent.h"

namespace testenv {

inline QString statValue(const QList<StatCardContent>& stats, const QString& title) {
    for (const StatCardContent& stat : stats)
        if (stat.title == title) return stat.mainVal;
    return QStringLiteral("(no card ") + title + QLatin1Char(')');
}

// By the slice's id ("app", "wired") or, with `byLabel`, by the label it shows ("App", "Kernel").
inline QString sliceValue(const QList<DonutSliceItem>& slices, const QString& key, bool byLabel = false) {
    for (const DonutSliceItem& slice : slices)
        if ((byLabel ? slice.label : slice.id) == key) return slice.valueFormatted;
    return QStringLiteral("(no slice ") + key + QLatin1Char(')');
}

}  // namespace testenv
