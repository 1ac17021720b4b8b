// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/SystemScreenRules.h"

#include "core/PathText.h"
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
        return state.lastResult == MaintenanceResult::nothingToDo || state.lastResult == MaintenanceResult::declined
                   ? RowStatus::nothingToDo
                   : RowStatus::completed;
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

IrreversibleGate::Question extensionsPermanentQuestion(const QList<ExtensionItem>& measured) {
    constexpr int kNamed = 6;
    QStringList going;
    QStringList kept;
    qint64 bytes = 0;
    bool ownWork = false;
    for (const ExtensionItem& item : measured) {
        const QString name = PathText::inSentence(item.name);
        if (!item.canRemove) {
            kept << name + QStringLiteral(" stays: ") + (item.keptBecause.isEmpty() ? QStringLiteral("the removal keeps it")
                                                                                     : item.keptBecause);
            continue;
        }
        going << name;
        bytes += item.size;
        ownWork = ownWork || item.isUsersOwnWork();
    }
    const int count = int(going.size());
    QString named = going.mid(0, kNamed).join(QStringLiteral(", "));
    if (count > kNamed) named += QStringLiteral(" and %1 more").arg(count - kNamed);
    const QString what = count == 1 ? named + QStringLiteral(" (%1)").arg(Formatters::formatBytes(bytes))
                                    : QStringLiteral("%1 (%2): %3")
                                          .arg(Formatters::counted(count, "extension", "extensions"),
                                               Formatters::formatBytes(bytes), named);
    QStringList sentences{count == 1 ? what + QStringLiteral(" will be deleted permanently, not moved to the Trash")
                                     : QStringLiteral("These will be deleted permanently, not moved to the Trash: ") + what};
    sentences << kept;
    if (ownWork)
        sentences << (count == 1 ? QStringLiteral("It is a script you wrote or copied yourself, which cannot be installed again")
                                 : QStringLiteral("Among them are scripts you wrote or copied yourself, which cannot be "
                                                  "installed again"));
    sentences << QStringLiteral("This cannot be undone");
    return {platform::IrreversibleAct::permanentDelete,
            count == 1 ? QStringLiteral("Remove Extension Permanently?") : QStringLiteral("Remove Extensions Permanently?"),
            Formatters::sentences(sentences), QStringLiteral("Remove Permanently")};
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
