#pragma once
// Runs one maintenance routine on request with this machine's own tools and answers with its
// one-line result text, or with the reason it could not do its job (a tool that is missing, cannot
// start or fails; a routine this system has no counterpart for). A routine already running is not
// started a second time. Every call blocks: run it on a worker, never on the main thread.

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/CleanResult.h"
#include "core/ScannedItem.h"
#include "platform/CommandRunner.h"
#include "platform/files/FolderSweep.h"
#include "toolkit/AdmissionSource.h"
#include "tools/system/MaintenanceTask.h"

class SafetyGuard;

struct SweepResult {
    int folders = 0;
    int symlinks = 0;
};

class MaintenanceService {
public:
    // What the routines reach outside the service; standard() gives the real ones.
    struct Environment {
        QString home;
        QStringList sweepRoots;  // Downloads, then Documents
        QString thumbnailsFolder;  // the desktop's preview thumbnails (~/.cache/thumbnails)
        std::function<platform::CommandResult(const platform::CommandRequest&)> run;
        std::function<bool(const QString& program)> programExists;
        std::function<qint64()> purgeMemory;  // bytes the purge held for a moment
        // Removes the preview thumbnails for good through the deletion engine.
        std::function<CleanResult(const QList<ScannedItem>& items)> deleteThumbnails;
        // The safety guard's verdict for a sweep candidate, bound to one snapshot per sweep;
        // without a rule nothing is removed.
        catalogue::AdmissionSource admitSweepCandidate;
        static Environment standard();
    };

    static MaintenanceService& shared();
    explicit MaintenanceService(Environment environment);

    MaintenanceOutcome executeTask(MaintenanceTaskID task);
    // Whether this machine has what the routine needs (its tools, or a counterpart at all).
    bool isAvailable(MaintenanceTaskID task) const;

    // Removes broken links and then empty folders below the sweep roots (never a root itself).
    SweepResult cleanEmptyFoldersAndBrokenSymlinks() const;

    static QString notAvailableText();

    // The sweep's verdict, bound to one snapshot of `guard` per sweep: an empty folder or a broken
    // link holds no data, so it is judged by the protected-locations test (and the ignore list),
    // not by the stricter personal-file test that refuses everything in Downloads or Documents.
    static catalogue::AdmissionSource sweepAdmission(const SafetyGuard& guard);

private:
    MaintenanceOutcome runRoutine(MaintenanceTaskID task);
    MaintenanceOutcome flushDNS();
    MaintenanceOutcome purgeRAM();
    MaintenanceOutcome rebuildSearchIndex();
    MaintenanceOutcome rebuildDesktopDatabases();
    MaintenanceOutcome clearThumbnails();
    MaintenanceOutcome purgeFontCaches();

    // The first of the usual absolute places of a tool that holds a program; empty when none.
    QString locate(const QString& tool) const;
    // Runs the tool; an empty text when it ran and succeeded, else why not.
    QString runTool(const QString& program, const QStringList& arguments, std::chrono::milliseconds timeout) const;

    Environment m_env;
    QMutex m_mutex;
    QSet<MaintenanceTaskID> m_running;
};
