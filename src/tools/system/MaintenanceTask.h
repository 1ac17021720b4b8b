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

struct MaintenanceTaskState {
    MaintenanceTaskID task;
    bool isSelected = true;
    bool isRunning = false;
    bool isCompleted = false;
    std::optional<QString> error;
    std::optional<QString> resultMessage;
    bool isAvailable = true;  // false: this machine has nothing to run it with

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
    bool succeeded = false;
    QString text;
    // What the routine removed from the disk, for the ledger; none for a routine that removes nothing.
    std::optional<CleanOutcome> removal = std::nullopt;

    static MaintenanceOutcome success(const QString& text) { return {true, text}; }
    static MaintenanceOutcome failure(const QString& text) { return {false, text}; }
    bool operator==(const MaintenanceOutcome&) const = default;
};
