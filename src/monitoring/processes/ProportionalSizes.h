// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each listed application holds of the programs' memory: its processes' own anonymous
// memory, a page that several processes share counted once, split between them (ProcessEngine
// reads the figures), so that the rows of the list add up to no more than the memory they are
// parts of.

#include <QHash>
#include <QList>

#include "monitoring/ProcessRecords.h"

namespace proportional_sizes {

// The list with every process's memory taken from `sizes` (a process missing there keeps its
// figure), each entry's total summed again from its processes, its processes and the list ordered
// by the new figures, largest first (equal ones keep their order).
QList<AggregatedAppProcessInfo> apply(QList<AggregatedAppProcessInfo> apps, const QHash<qint32, qint64>& sizes);

}  // namespace proportional_sizes
