// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the system deletes what its cleaners found: re-checks every selected item with the safety
// guard just before it goes, removes it into the Trash or outright on a bounded pool of workers,
// and reports what really happened. Also empties the user's Trash.
//
// Every operation blocks until its work is done: call them from a worker thread (QtConcurrent::run
// or a pool of the caller's), never from the main thread. Calls may overlap; they share nothing but
// the guard and the engine's own worker pool.

#include <QList>
#include <QMutex>
#include <QString>
#include <QThreadPool>

#include "core/ChosenDeletion.h"
#include "core/CleanResult.h"
#include "core/DeletionMode.h"
#include "core/EmptiedTrash.h"
#include "core/SafetyContext.h"
#include "core/ScannedItem.h"
#include "platform/files/TrashFolders.h"

class SafetyGuard;

class TrashEngine {
public:
    // The engine every cleaner shares, over the shared guard and the user's own Trash.
    static TrashEngine& shared();

    // An engine over a given guard and Trash folder (the one holding files/ and info/); an empty
    // Trash folder means the user's Trash as the platform names it at each call.
    explicit TrashEngine(SafetyGuard& safetyGuard, QString trashDirectory = {});
    virtual ~TrashEngine();

    TrashEngine(const TrashEngine&) = delete;
    TrashEngine& operator=(const TrashEngine&) = delete;

    SafetyGuard& safetyGuard;

    // Moves one item to the Trash after the admission test. True when the item is gone from its
    // place; a refused item or a failed move gives false and leaves the item where it was.
    virtual bool trashItem(const QString& at, bool allowUserOverride);

    // Removes the selected items that pass the admission test, judged against one snapshot of the
    // guard's context taken at the start of the call. A selection holding a folder and something
    // inside it is reduced to the folder first. Each item is reached from the home folder (or "/"
    // outside it) without following a link and acted on by its exact bytes (`nativePath` when
    // given); a way through a link or a mount point is refused. An entry of a Trash's files/ goes
    // for good as emptying the Trash removes it: only while its record is there (else it stays,
    // reported changed), with the record. In Trash mode a failed move is a
    // failed item, never a permanent delete. Bytes are what really went (a file counts when its last
    // name goes); `itemResults` says what happened to every selected item. A dry run only totals
    // what would go.
    //
    // For the items the cleaners' catalogues find: the user's deletion mode in Settings is their
    // standing answer. Items the user picked by hand go through `removeChosen` instead
    // (scripts/check-irreversible keeps the callers of this one to the catalogue cleans).
    virtual CleanResult cleanItems(const QList<ScannedItem>& items, DeletionMode mode, bool allowUserOverride,
                                   bool dryRun);

    // Removes items the user picked by hand, as `cleanItems` does: into the Trash, or outright only
    // with the user's yes to a permanent delete. Without that yes nothing is touched and every item
    // is reported refused.
    CleanResult removeChosen(const QList<ScannedItem>& items, const ChosenDeletion& how, bool allowUserOverride);

    // Permanently empties the user's Trash (files/ and the matching info/ records) where the
    // user's layout places it (platform::homeTrashFolder: a linked ~/.local resolved once), reached
    // from there without following a link, and asks the monitoring service for a fresh Trash scan.
    // A Trash that is there but cannot be opened is reported (`unopenedCount`), never as emptied.
    // Folders of the user's own inside a Trash entry are made writable first, as their owner's
    // `rm -rf` would need. Reports what really went and what stayed; while it goes, each entry is
    // written to the record of the removal it is part of (RemovalJournal::Clean::current()), if
    // any. Only with the user's yes to emptying the Trash; any other answer empties nothing.
    virtual EmptiedTrash emptyTrashBin(const platform::Consent& yes);
    // The same for every Trash the engine moves items into: the user's and each mounted volume's
    // (`$top/.Trash/$uid`, `$top/.Trash-$uid`, tmpfs and FUSE volumes included), as
    // platform::trashFolders names them, each reached from its own volume's top folder.
    virtual EmptiedTrash emptyAllTrashBins(const platform::Consent& yes);
    // The same for exactly the Trash folders given.
    EmptiedTrash emptyTrashFolders(const QList<platform::TrashFolder>& trashes, const platform::Consent& yes);

    // Why a clean would keep the item at `path` without touching it, or `none` when it would act on
    // it: the test every selected item of `cleanItems` passes first, and the one every list asks
    // before it offers or ticks an item, so a list never offers what its act refuses. It holds the
    // guard's verdict (see isAdmitted), the ignore list, and the way to the item: reached from the
    // trusted root (or the mount holding the item) without a link or a mount on the way. The
    // user's standing links (a linked ~/.config) are resolved by the list when it names the item.
    CleanItemReason refusalOf(const QString& path, bool allowUserOverride, const SafetyContext& context) const;

    // With the user's override only the protected-system test applies; otherwise the full
    // deletion rules (not as an application uninstall).
    bool isAdmitted(const QString& path, bool allowUserOverride) const;
    bool isAdmitted(const QString& path, bool allowUserOverride, const SafetyContext& context) const;

private:
    QString trashDirectory() const;

    const QString m_trashDirectory;
    QThreadPool m_pool;
    // Emptyings run one after another, whoever asks (settings, companion, several taps).
    QMutex m_emptying;
};
