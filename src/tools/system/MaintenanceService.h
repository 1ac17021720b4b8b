// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "platform/Consent.h"
#include "platform/files/FolderSweep.h"
#include "toolkit/AdmissionSource.h"
#include "tools/system/MaintenanceTask.h"

class SafetyGuard;

struct SweepResult {
    int folders = 0;
    int symlinks = 0;
    QList<platform::SweptEntry> removed;  // what went, as listed (a folder gone whole is one entry)
    int left = 0;         // listed empty folders and broken links that stayed (refused, changed meanwhile, or failed)
    QList<platform::SweptEntry> stayed;  // those entries, as listed
    qint64 freedBytes = 0;  // what went really held (moved to the Trash, or freed)
};

class MaintenanceService {
public:
    // What the routines reach outside the service; standard() gives the real ones.
    struct Environment {
        QString home;
        QStringList sweepRoots;  // Downloads, then Documents (those the user has)
        QList<MissingSweepFolder> missingSweepFolders;  // the user folders the user has none of
        QString thumbnailsFolder;  // the desktop's preview thumbnails (~/.cache/thumbnails)
        QString dataFolder;        // the user's data folder (~/.local/share when empty)
        std::function<platform::CommandResult(const platform::CommandRequest&)> run;
        std::function<bool(const QString& program)> programExists;
        std::function<qint64()> purgeMemory;  // bytes the purge held for a moment
        // Removes the preview thumbnails through the deletion engine, in the user's deletion mode.
        std::function<CleanResult(const QList<ScannedItem>& items, DeletionMode mode)> deleteThumbnails;
        // Moves the sweep's entries to the Trash through the deletion engine.
        std::function<CleanResult(const QList<ScannedItem>& items)> trashSweepEntries;
        // The safety guard's verdict for a sweep candidate, bound to one snapshot per sweep;
        // without a rule nothing is removed.
        catalogue::AdmissionSource admitSweepCandidate;
        // Of a folder that verdict refused, whether it refuses too what is reached from it through
        // names no rule reads (platform::FolderSweepRules::refusesUnreadBelow), bound to one
        // snapshot per sweep; not set, every entry below a refused folder is asked.
        std::function<std::function<bool(const QString& folder)>()> beginRefusesUnreadBelow;
        static Environment standard();
    };

    static MaintenanceService& shared();
    explicit MaintenanceService(Environment environment);

    // `mode` is the user's deletion mode when the routine was asked for: what a routine removes
    // goes to the Trash in the Trash mode, as every other removal does.
    MaintenanceOutcome executeTask(MaintenanceTaskID task, DeletionMode mode = DeletionMode::moveToTrash);
    // Whether this machine has what the routine needs (its tools, or a counterpart at all).
    bool isAvailable(MaintenanceTaskID task) const;

    // The sweep, listed before it acts: the broken links and the folders left empty below the
    // sweep roots (never a root itself) that the guard admits now.
    SweepPlan planSweep() const;
    // Removes for good, only with the user's yes to a permanent delete, what `plan` lists and still
    // is a broken link or an empty folder when it is reached (judged again just before). What the
    // plan lists is measured again first: an entry that no longer stands for what it listed (a
    // folder shown whole that holds more or less than it did) stays, for a run that shows it.
    SweepResult sweepForGood(const SweepPlan& plan, const platform::Consent& yes) const;
    // Moves what `plan` lists to the Trash.
    SweepResult sweepToTrash(const SweepPlan& plan) const;

    // The card's listing of a plan: what a run would remove, and the user folders it leaves alone.
    static QString planText(const SweepPlan& plan);
    // What a run in the Trash mode says of entries found since the card listed what it removes:
    // they are listed now and were not removed.
    static QString foundSinceShownText(int count);
    // The question before removing a plan for good: its title names what the plan lists (empty
    // folders, broken links or both), its text what goes.
    static QString questionTitle(const SweepPlan& plan);
    static QString questionText(const SweepPlan& plan);
    // What the card says once the user answered the question with No.
    static QString declinedText();
    // How a sweep ended, naming what went.
    static MaintenanceOutcome sweepOutcome(const SweepResult& result, bool toTrash);

    static QString notAvailableText();

    // Binds the sweep's verdict, and its word on what lies below a folder it refused, to `guard`.
    static void judgeSweepBy(Environment& environment, const SafetyGuard& guard);

private:
    // The sweep's verdict, bound to one snapshot of `guard` per sweep: only what the cleaning rules
    // admit (a place a safe-to-clean marker names, outside the ignore list and every protected
    // place); an ordinary empty folder or link of the user's in Downloads or Documents stays.
    static catalogue::AdmissionSource sweepAdmission(const SafetyGuard& guard);
    MaintenanceOutcome runRoutine(MaintenanceTaskID task, DeletionMode mode);
    MaintenanceOutcome flushDNS();
    MaintenanceOutcome purgeRAM();
    MaintenanceOutcome rebuildSearchIndex();
    MaintenanceOutcome rebuildDesktopDatabases();
    MaintenanceOutcome clearThumbnails(DeletionMode mode);
    MaintenanceOutcome purgeFontCaches();

    // Sweeps (or, listing only, lists) below every sweep root; `listed`, when given, admits only
    // the entries it knows by their exact bytes.
    // One sweep of every root, judging each entry shown by `admits` (one admission run).
    struct SweepVerdicts {
        catalogue::AdmissionSource::Admission admits;
        std::function<bool(const QString& folder)> refusesUnreadBelow;  // may be unset
    };
    // The verdicts of one sweep, bound to the guard's context as it stands when the sweep begins.
    SweepVerdicts beginSweep() const;
    platform::FolderSweepCounts sweepRoots(bool listOnly, const std::function<bool(const QByteArray&)>& listed,
                                           const SweepVerdicts& verdicts) const;

    // The first of the usual absolute places of a tool that holds a program; empty when none.
    QString locate(const QString& tool) const;
    // Runs the tool; an empty text when it ran and succeeded, else why not.
    QString runTool(const QString& program, const QStringList& arguments, std::chrono::milliseconds timeout) const;

    Environment m_env;
    QMutex m_mutex;
    QSet<MaintenanceTaskID> m_running;
};
