#pragma once
// The application's own sources of the smart scan's items and its Trash clean, shared by the view
// model's standard wiring and the tests that run it over a fixture home.

#include "tools/cleaners/CleanSelection.h"
#include "tools/smartscan/SystemJunkTargets.h"

namespace smartscan {

// The user's home folder, the machine's root, the user's id, the size scanner, the safety guard and
// the places the AI and developer catalogues list.
JunkScanContext standardJunkScanContext();

// The existing places under `home` that the AI-store and developer-cache catalogues list.
QStringList placesOfOtherCatalogues(const platform::BaseFolders& home);

// Deletes the selection (all but the Trash items) in the mode given, each place once. Leftovers of
// removed applications are judged as the uninstaller judges leftovers (they lie beside settings,
// not in cache folders); everything else by the full cleaning rules. Blocks: call it from a worker.
CleanOutcome deleteSelection(const QList<ScannedItem>& items, DeletionMode mode);

// Deletes items lying in a Trash's files/ folder outright through the deletion engine, and the
// Trash records of those removed. Blocks: call it from a worker thread.
CleanOutcome deleteTrashItems(const QList<ScannedItem>& items);

}  // namespace smartscan
