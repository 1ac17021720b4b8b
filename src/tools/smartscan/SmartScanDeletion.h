// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the smart scan deletes what the user selected: through the deletion engine, each place once,
// leftovers of removed applications judged as the uninstaller judges leftovers, and the items in a
// Trash outright with their Trash records.

#include "platform/Consent.h"
#include "toolkit/CleanSelection.h"

namespace smartscan {

// Deletes the selection (all but the Trash items) in the mode given, each place once. Leftovers of
// removed applications are judged as the uninstaller judges leftovers (they lie beside settings,
// not in cache folders); everything else by the full cleaning rules. Blocks: call it from a worker.
CleanOutcome deleteSelection(const QList<ScannedItem>& items, DeletionMode mode);

// Deletes items lying in a Trash's files/ folder outright through the deletion engine, each with
// its Trash record and only while that record is there. Blocks: call it from a worker thread.
CleanOutcome deleteTrashItems(const QList<ScannedItem>& items, const platform::Consent& yes);

}  // namespace smartscan
