// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/SystemScreenRules.h"

#include "core/PathText.h"
#include "style/Formatters.h"
#include "toolkit/IrreversibleQuestions.h"

namespace SystemScreenRules {

// Selects whenever the counts differ. For example, 2 of 5 selected gives true ("Select All"),
// while 5 of 5 gives false. With no tasks and none selected it is false, so the button reads
// "Deselect All".
bool selectionButtonSelects(int selectedCount, int taskCount) { return selectedCount != taskCount; }

QString selectionButtonTitle(int selectedCount, int taskCount) {
    return selectionButtonSelects(selectedCount, taskCount) ? "Select All" : "Deselect All";
}

// While everything runs, the count is ignored. Otherwise 3 selected gives "Run " followed by the
// counted form for 3 tasks.
QString runButtonTitle(bool isRunningAll, int selectedCount) {
    return isRunningAll ? QString("Running Tasks...") : "Run " + Formatters::counted(selectedCount, "Task", "Tasks");
}

bool runButtonEnabled(bool isRunningAll, int selectedCount) { return !isRunningAll && selectedCount > 0; }

// A row's own run button needs the task to be available and not already running, with no run-all
// in progress.
bool rowRunEnabled(const MaintenanceTaskState& state, bool isRunningAll) {
    return state.isAvailable && !state.isRunning && !isRunningAll;
}

// The order of the checks sets precedence: running beats completed, completed beats an error, and
// an error beats unavailable. A state flagged completed with an error set therefore reads as
// completed. A nothing-to-do result and a declined one both show as nothing to do.
RowStatus rowStatus(const MaintenanceTaskState& state) {
    if (state.isRunning) return RowStatus::running;
    if (state.isCompleted)
        return state.lastResult == MaintenanceResult::nothingToDo || state.lastResult == MaintenanceResult::declined
                   ? RowStatus::nothingToDo
                   : RowStatus::completed;
    // With an error set, a partly-done result is told apart from every other result, which all
    // read as failed.
    if (state.error) return state.lastResult == MaintenanceResult::partlyDone ? RowStatus::partlyDone : RowStatus::failed;
    if (!state.isAvailable) return RowStatus::unavailable;
    return RowStatus::none;
}

QString rowStatusText(const MaintenanceTaskState& state) {
    switch (rowStatus(state)) {
    case RowStatus::running: return "Running...";
    case RowStatus::completed:
    // The result message when there is one, else "Complete".
    case RowStatus::nothingToDo: return state.resultMessage.value_or("Complete");
    case RowStatus::partlyDone:
    // These statuses arise only when an error is set, so this is the error text itself.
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
    // Loading wins, so a list still filling in is never shown as empty.
    if (isLoading) return Content::loading;
    return hasFilteredItems ? Content::list : Content::empty;
}

QString extensionsSelectionSummary(int selectedCount) {
    return Formatters::counted(selectedCount, "extension", "extensions") + " selected";
}

// Items that cannot be removed are not counted. Each adds its own "stays" sentence with the given
// reason, or a default one. Only removable items add to the count, the byte total and the own-work
// flag. For example, removable items of 1,000 and 3,000 bytes plus one kept item give the plural
// sentence for 2 extensions with the formatted size of 4,000 bytes, then one "stays" sentence.
IrreversibleGate::Question extensionsPermanentQuestion(const QList<ExtensionItem>& measured) {
    QList<IrreversibleQuestions::QuestionEntry> going;
    QStringList kept;
    qint64 bytes = 0;
    bool ownWork = false;
    for (const ExtensionItem& item : measured) {
        if (!item.canRemove) {
            kept << PathText::inSentence(item.name) + QStringLiteral(" stays: ") +
                        (item.keptBecause.isEmpty() ? QStringLiteral("the removal keeps it") : item.keptBecause);
            continue;
        }
        going << IrreversibleQuestions::QuestionEntry{
            item.name, item.size, item.isUsersOwnWork() ? QStringLiteral("A script of your own") : QString()};
        bytes += item.size;
        ownWork = ownWork || item.isUsersOwnWork();
    }
    // The count picks singular or plural wording. With nothing removable it is 0, which takes the
    // plural branch, so going[0] is read only when exactly one item goes.
    const int count = int(going.size());
    QStringList sentences{
        count == 1 ? PathText::inSentence(going[0].name) + QStringLiteral(" (%1)").arg(Formatters::formatBytes(bytes)) +
                         QStringLiteral(" will be deleted permanently, not moved to the Trash")
                   : QStringLiteral("These will be deleted permanently, not moved to the Trash: %1 (%2)")
                         .arg(Formatters::counted(count, "extension", "extensions"), Formatters::formatBytes(bytes))};
    // The kept items' sentences come after the deletion sentence and before the own-work warning
    // and the closing "cannot be undone".
    sentences << kept;
    if (ownWork)
        sentences << (count == 1 ? QStringLiteral("It is a script you wrote or copied yourself, which cannot be installed again")
                                 : QStringLiteral("Among them are scripts you wrote or copied yourself, which cannot be "
                                                  "installed again"));
    sentences << QStringLiteral("This cannot be undone");
    // Several are named below, the largest first, each with its size.
    const QString lines = count > 1 ? QStringLiteral("\n\n") + IrreversibleQuestions::entryLines(going) : QString();
    return {platform::IrreversibleAct::permanentDelete,
            count == 1 ? QStringLiteral("Remove Extension Permanently?") : QStringLiteral("Remove Extensions Permanently?"),
            Formatters::sentences(sentences) + lines, QStringLiteral("Remove Permanently")};
}

// Only items that are both selected and removable count. They are split into the user's own
// scripts and everything else, and kNamed caps how many names each list shows.
OwnWorkQuestion extensionsOwnWorkTrashQuestion(const QList<ExtensionItem>& selected) {
    constexpr int kNamed = 4;
    QStringList scripts;
    QStringList others;
    qint64 bytes = 0;
    for (const ExtensionItem& item : selected) {
        if (!item.isSelected || !item.canRemove) continue;
        (item.isUsersOwnWork() ? scripts : others) << PathText::inSentence(item.name);
        bytes += item.size;
    }
    // The first sentence's form follows the total of both lists. The second sentence and the title
    // follow the script count alone, so one script moved with two other items reads "These 3
    // items" yet "The script is your own work".
    const qsizetype total = scripts.size() + others.size();
    // The script names come first, then the other items after a "; and" only when there are any.
    QString what = Formatters::nounFor(scripts.size(), QStringLiteral("your script "), QStringLiteral("your scripts ")) +
                   Formatters::namedList(scripts, kNamed);
    if (!others.isEmpty())
        what += QStringLiteral("; and ") +
                Formatters::counted(others.size(), QStringLiteral("other extension: "), QStringLiteral("other extensions: ")) +
                Formatters::namedList(others, kNamed);
    // Names are joined in, never formatted through: a name may hold "%1".
    const QString size = QStringLiteral(" (") + Formatters::formatBytes(bytes) + QLatin1Char(')');
    const QStringList sentences{
        total == 1 ? QStringLiteral("This moves ") + what + size + QStringLiteral(" to the Trash")
                   : QStringLiteral("These ") + Formatters::counted(total, QStringLiteral("item"), QStringLiteral("items")) + size +
                         QStringLiteral(" go to the Trash: ") + what,
        scripts.size() == 1 ? QStringLiteral("The script is your own work, written or copied into the file manager's scripts "
                                             "folder, not an add-on that can be installed again")
                            : QStringLiteral("The scripts are your own work, written or copied into the file manager's "
                                             "scripts folder, not add-ons that can be installed again")};
    return {scripts.size() == 1 ? QStringLiteral("Move Your Own Script to the Trash?")
                                : QStringLiteral("Move Your Own Scripts to the Trash?"),
            Formatters::sentences(sentences), QStringLiteral("Move to Trash")};
}

// Only permanent deletion gets the permanent wording; any other mode promises the Trash.
QString extensionsRemovalNote(DeletionMode mode) {
    return mode == DeletionMode::permanentDelete ? "Selected extensions will be permanently removed."
                                                 : "Selected extensions will be moved safely to the Trash.";
}

// Walks the kinds in catalogue order. The selected kind stays even when no item has it, so the
// active filter keeps its chip.
QList<ExtensionKind> extensionChipKinds(const QList<ExtensionItem>& items, std::optional<ExtensionKind> selected) {
    QList<ExtensionKind> kinds;
    for (ExtensionKind kind : ExtensionKinds::allCases()) {
        const bool present = std::any_of(items.begin(), items.end(), [kind](const ExtensionItem& i) { return i.kind == kind; });
        // The selected kind is kept even with no items of that kind.
        if (present || selected == kind) kinds << kind;
    }
    return kinds;
}

QString startupSubtitle(const std::optional<QDateTime>& lastScanned) {
    return "Manage apps, autostart entries and services that start with your computer • " +
           Formatters::formatLastUpdated(lastScanned);
}

// The count goes in as it is, with no singular form: 1 gives "1 Start at Login".
QString startupActiveBadge(int enabledCount) { return QString("%1 Start at Login").arg(enabledCount); }

// `hasItems` means anything was found at all, not what the filter leaves shown.
Content startupContent(bool isLoading, bool hasItems) {
    if (isLoading) return Content::loading;
    return hasItems ? Content::list : Content::empty;
}

}  // namespace SystemScreenRules
