// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/SystemScreenRules.h"

#include "style/Formatters.h"

namespace SystemScreenRules {

bool selectionButtonSelects(int selectedCount, int taskCount) { return selectedCount != taskCount; }

QString selectionButtonTitle(int selectedCount, int taskCount) {
    return selectionButtonSelects(selectedCount, taskCount) ? "Select All" : "Deselect All";
}

QString runButtonTitle(bool isRunningAll, int selectedCount) {
    return isRunningAll ? QString("Running Tasks...") : "Run " + Formatters::counted(selectedCount, "Task", "Tasks");
}

bool runButtonEnabled(bool isRunningAll, int selectedCount) { return !isRunningAll && selectedCount > 0; }

bool rowRunEnabled(const MaintenanceTaskState& state, bool isRunningAll) {
    return state.isAvailable && !state.isRunning && !isRunningAll;
}

RowStatus rowStatus(const MaintenanceTaskState& state) {
    if (state.isRunning) return RowStatus::running;
    if (state.isCompleted)
        return state.lastResult == MaintenanceResult::nothingToDo ? RowStatus::nothingToDo : RowStatus::completed;
    if (state.error) return state.lastResult == MaintenanceResult::partlyDone ? RowStatus::partlyDone : RowStatus::failed;
    if (!state.isAvailable) return RowStatus::unavailable;
    return RowStatus::none;
}

QString rowStatusText(const MaintenanceTaskState& state) {
    switch (rowStatus(state)) {
    case RowStatus::running: return "Running...";
    case RowStatus::completed:
    case RowStatus::nothingToDo: return state.resultMessage.value_or("Complete");
    case RowStatus::partlyDone:
    case RowStatus::failed: return state.error.value_or(QString());
    case RowStatus::unavailable: return "Not available on this computer";
    case RowStatus::none: break;
    }
    return {};
}

QString extensionsSubtitle(const std::optional<QDateTime>& lastScanned) {
    return "Manage settings panels, plugins, and add-ons • " + Formatters::formatLastUpdated(lastScanned);
}

Content extensionsContent(bool isLoading, bool hasFilteredItems) {
    if (isLoading) return Content::loading;
    return hasFilteredItems ? Content::list : Content::empty;
}

QString extensionsSelectionSummary(int selectedCount) {
    return Formatters::counted(selectedCount, "extension", "extensions") + " selected";
}

IrreversibleGate::Question extensionsPermanentQuestion(int count, bool ownWork) {
    const QString what = count == 1 ? QStringLiteral("The selected extension")
                                    : "The " + Formatters::counted(count, "selected extension", "selected extensions");
    const QString text = Formatters::sentences(
        {what + QStringLiteral(" will be deleted permanently, not moved to the Trash"),
         ownWork ? QStringLiteral("Among them are scripts you wrote or copied yourself, which cannot be installed again")
                 : QString(),
         QStringLiteral("This cannot be undone")});
    return {platform::IrreversibleAct::permanentDelete, QStringLiteral("Remove Extensions Permanently?"), text,
            QStringLiteral("Remove Permanently")};
}

QString extensionsRemovalNote(DeletionMode mode) {
    return mode == DeletionMode::permanentDelete ? "Selected extensions will be permanently removed."
                                                 : "Selected extensions will be moved safely to the Trash.";
}

QList<ExtensionKind> extensionChipKinds(const QList<ExtensionItem>& items, std::optional<ExtensionKind> selected) {
    QList<ExtensionKind> kinds;
    for (ExtensionKind kind : ExtensionKinds::allCases()) {
        const bool present = std::any_of(items.begin(), items.end(), [kind](const ExtensionItem& i) { return i.kind == kind; });
        if (present || selected == kind) kinds << kind;
    }
    return kinds;
}

QString startupSubtitle(const std::optional<QDateTime>& lastScanned) {
    return "Manage apps, autostart entries and services that start with your computer • " +
           Formatters::formatLastUpdated(lastScanned);
}

QString startupActiveBadge(int enabledCount) { return QString("%1 Start at Login").arg(enabledCount); }

Content startupContent(bool isLoading, bool hasItems) {
    if (isLoading) return Content::loading;
    return hasItems ? Content::list : Content::empty;
}

}  // namespace SystemScreenRules
