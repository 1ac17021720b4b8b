// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts and visibility rules of the maintenance, extensions and startup screens, kept apart
// from the widgets so they can be checked without them.

#include <QDateTime>
#include <QString>
#include <optional>

#include "toolkit/IrreversibleGate.h"
#include "core/DeletionMode.h"
#include "tools/system/ExtensionItem.h"
#include "tools/system/MaintenanceTask.h"

namespace SystemScreenRules {

enum class Content { loading, list, empty };

// --- Maintenance ----------------------------------------------------------------------------
QString selectionButtonTitle(int selectedCount, int taskCount);
// true: "Select All" selects everything; false: "Deselect All" clears the selection.
bool selectionButtonSelects(int selectedCount, int taskCount);
QString runButtonTitle(bool isRunningAll, int selectedCount);
bool runButtonEnabled(bool isRunningAll, int selectedCount);
bool rowRunEnabled(const MaintenanceTaskState& state, bool isRunningAll);
// A routine's last run as its row shows it: done (a green check), nothing to do, partly done (what
// stayed named) and failed each look their own.
enum class RowStatus { none, running, completed, nothingToDo, partlyDone, failed, unavailable };
RowStatus rowStatus(const MaintenanceTaskState& state);
// The text beside the status symbol ("Running...", the result, "Complete" or the error).
QString rowStatusText(const MaintenanceTaskState& state);

// --- Extensions -----------------------------------------------------------------------------
QString extensionsSubtitle(const std::optional<QDateTime>& lastScanned);
Content extensionsContent(bool isLoading, bool hasFilteredItems);
QString extensionsSelectionSummary(int selectedCount);
// What the removal bar promises, true to the mode the removal will use.
QString extensionsRemovalNote(DeletionMode mode);
// The question before the selection is removed for good, from the selection as measured when
// asked: what goes, with its bytes; what the removal now keeps, and why; the user's own scripts
// among what goes; then, of several, the largest named with their sizes.
IrreversibleGate::Question extensionsPermanentQuestion(const QList<ExtensionItem>& measured);
// The question before a selection holding the user's own scripts goes to the Trash: it names the
// scripts and every other item the same click moves (the first few of each, then how many more),
// with their bytes, and its button says the act.
struct OwnWorkQuestion {
    QString title;
    QString text;
    QString actLabel;
    bool operator==(const OwnWorkQuestion&) const = default;
};
OwnWorkQuestion extensionsOwnWorkTrashQuestion(const QList<ExtensionItem>& selected);
// The kinds offered as filter chips, in catalogue order: those this machine has add-ons of, and the
// one selected (a kind with nothing here would only widen the bar).
QList<ExtensionKind> extensionChipKinds(const QList<ExtensionItem>& items, std::optional<ExtensionKind> selected);

// --- Startup items --------------------------------------------------------------------------
QString startupSubtitle(const std::optional<QDateTime>& lastScanned);
QString startupActiveBadge(int enabledCount);
// The list shows whenever anything was found, even when the filter hides every entry.
Content startupContent(bool isLoading, bool hasItems);

}  // namespace SystemScreenRules
