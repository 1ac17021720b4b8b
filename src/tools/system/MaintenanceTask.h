// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed catalogue of the eleven maintenance routines with the texts the screen shows, the
// per-routine display state the view model keeps, and the outcome of one run.

#include <QList>
#include <QString>
#include <functional>
#include <QStringList>
#include <optional>

#include "core/CleanOutcome.h"
#include "platform/files/FolderSweep.h"

enum class MaintenanceTaskID {
    flushDNS,
    purgeRAM,
    rebuildSpotlight,
    rebuildLaunchServices,
    clearQuickLook,
    cleanEmptyFoldersBrokenSymlinks,
    cleanupXcodeSimulators,
    purgeFontCaches,
    speedUpMail,
    purgeTimeMachineSnapshots,
    runPeriodicScripts,
};

namespace MaintenanceTasks {

// Every routine, in catalogue order (the order of every routine list).
const QList<MaintenanceTaskID>& allCases();
// The routines this system has, in catalogue order: the only ones the screen lists.
const QList<MaintenanceTaskID>& offeredCases();
QString rawValue(MaintenanceTaskID task);
// Exactly one of the eleven raw values; nothing for any other text.
std::optional<MaintenanceTaskID> fromRawValue(const QString& text);
QString title(MaintenanceTaskID task);
QString iconName(MaintenanceTaskID task);
QString executionTimeEstimate(MaintenanceTaskID task);
QString description(MaintenanceTaskID task);
// How the hub's card names the routine ("flush DNS"); empty for a routine it never names.
QString promiseWords(MaintenanceTaskID task);
// The card's promise: the first `count` named routines this machine can run, in catalogue order
// ("Flush DNS, rebuild the search index & clear thumbnails").
QString promise(const std::function<bool(MaintenanceTaskID)>& isAvailable, int count);

}  // namespace MaintenanceTasks

// How far a run of a routine got: it did its job; it found nothing to act on; it did part of it
// (its text names what stayed); it could not do it; or the user answered its question with No,
// which is their choice, not a failure.
enum class MaintenanceResult { done, nothingToDo, partlyDone, failed, declined };

struct MaintenanceTaskState {
    MaintenanceTaskID task;
    bool isSelected = true;
    bool isRunning = false;
    bool isCompleted = false;
    std::optional<QString> error;
    std::optional<QString> resultMessage;
    bool isAvailable = true;  // false: this machine has nothing to run it with
    std::optional<MaintenanceResult> lastResult = std::nullopt;  // how the last run ended; none before one

    QString id() const { return MaintenanceTasks::rawValue(task); }
    bool operator==(const MaintenanceTaskState&) const = default;
};

// What the empty-folder and broken-link sweep would remove now, listed before it acts, and the
// user folders it leaves alone because the user has none (set to the home folder).
// A user folder the sweep has no folder of: set to the home folder, or to a folder holding it.
struct MissingSweepFolder {
    QString name;   // "Downloads"
    QString setTo;  // the folder it is set to when that holds the home folder ("/"); empty when it is home
    bool operator==(const MissingSweepFolder&) const = default;
};

struct SweepPlan {
    QList<platform::SweptEntry> entries;
    QList<MissingSweepFolder> missingFolders;
    bool operator==(const SweepPlan&) const = default;
};

// How one run of a routine ended: its result text, or the readable reason it did not do its job.
struct MaintenanceOutcome {
    bool succeeded = false;  // nothing it set out to do was left undone
    QString text;
    // What the routine removed from the disk, for the ledger; none for a routine that removes nothing.
    std::optional<CleanOutcome> removal = std::nullopt;
    bool hadNothingToDo = false;  // succeeded with nothing to act on
    bool declined = false;        // the user answered its question with No: nothing was done, as asked

    static MaintenanceOutcome success(const QString& text) { return {true, text}; }
    static MaintenanceOutcome failure(const QString& text) { return {false, text}; }
    static MaintenanceOutcome nothingToDo(const QString& text) { return {true, text, std::nullopt, true}; }
    static MaintenanceOutcome declinedByUser(const QString& text) { return {true, text, std::nullopt, false, true}; }
    // A run that did not do all it set out to is partly done when it removed something, else failed.
    MaintenanceResult result() const {
        if (declined) return MaintenanceResult::declined;
        if (succeeded) return hadNothingToDo ? MaintenanceResult::nothingToDo : MaintenanceResult::done;
        return removal && removal->clearedCount() > 0 ? MaintenanceResult::partlyDone : MaintenanceResult::failed;
    }
    bool operator==(const MaintenanceOutcome&) const = default;
};
