// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list's rows judged again by their act's admission once the ignore list changed: a row the act
// would now refuse stays listed, unticked and kept, saying why; a row kept so earlier that the act
// now admits is offered again, unticked (the user ticks it). Rows kept for reasons of their own (a
// credential inside) stay as they are.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/CleanResult.h"
#include "core/ScannedItem.h"
#include "toolkit/AdmissionVerdict.h"

namespace recheck {

// Why the admission refuses each of `paths` it refuses. The guard reads the disk: run on a worker.
QHash<QString, CleanItemReason> refusals(const QStringList& paths, const catalogue::Admission& admits);

// The rows a recheck keeps, by id, with the note each showed before.
using KeptRows = QHash<QString, std::optional<QString>>;

// Applies the verdicts on `judged` (the paths that were asked) to the rows; true when a row changed.
bool apply(QList<ScannedItem>& rows, const QStringList& judged, const QHash<QString, CleanItemReason>& refused,
           KeptRows& keptHere);

}  // namespace recheck
