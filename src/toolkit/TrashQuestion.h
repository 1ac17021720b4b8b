// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question before emptying the Trash states what is in it when it is asked: the Trash folders
// are measured then, on a worker (never the last sample of the machine's figures, which may be
// half a minute old and miss what a clean just moved there), and the question opens once the
// figures are in.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "monitoring/sampling/TrashScan.h"
#include "toolkit/IrreversibleGate.h"

namespace TrashQuestion {

using Measure = std::function<TrashScan::TrashTotals()>;

// The Trash folders the deletion engine empties, measured now. Blocks: call it from a worker.
TrashScan::TrashTotals measureNow();

// Measures with `measure` (measureNow when empty) on a worker and then asks over `parent` (a
// window of its own when null), while `owner` exists; `onYes` runs with the user's yes.
void askMeasured(QObject* owner, QPointer<QWidget> parent, const Measure& measure, IrreversibleGate::OnYes onYes);

}  // namespace TrashQuestion
