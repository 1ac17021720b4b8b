// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-click smart scan: four phases one after another (system junk, developer caches, leftovers
// of removed applications, the Trash folders), each published as it ends, the selection held per
// category, and the clean of the selection through the deletion engine.
//
// Every byte is counted and removed once: totals ignore items lying inside other listed items, and
// a clean hands the whole selection to the engine in one go. What was already in a Trash is deleted
// outright whatever the mode. Items that were refused or failed stay listed and selected, and the
// toast and the ledger tell only what really went.

#include <QHash>
#include <QList>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>

#include "core/CleanResult.h"
#include "platform/Consent.h"
#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "toolkit/AdmissionRecheck.h"
#include "toolkit/AdmissionVerdict.h"
#include "toolkit/CleanSelection.h"
#include "toolkit/DeveloperCacheGroup.h"
#include "tools/smartscan/CategoryScanResult.h"

class SmartScanViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY scanStateChanged)
    Q_PROPERTY(double scanProgress READ scanProgress NOTIFY scanStateChanged)
    Q_PROPERTY(QString currentStatusMessage READ currentStatusMessage NOTIFY scanStateChanged)
    Q_PROPERTY(bool hasCompletedScan READ hasCompletedScan NOTIFY scanStateChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(qint64 totalSelectedCleanableSize READ totalSelectedCleanableSize NOTIFY categoryResultsChanged)
    Q_PROPERTY(qint64 totalScannedSize READ totalScannedSize NOTIFY categoryResultsChanged)

public:
    struct Dependencies {
        // Each runs on a worker thread.
        // The junk found; `leftOut` receives the places left out because the clean would refuse
        // them, each with why, for the card's note.
        std::function<QList<ScannedItem>(QStringList* leftOut)> scanSystemJunk;
        // The developer caches found; `leftOut` receives what the developer catalogue left out and
        // why (kept whole for a credential, refused by the clean's admission), as its screen says it.
        std::function<QList<DeveloperCacheGroup>(QString* leftOut)> scanDeveloperCaches;
        // Leftovers of applications that are no longer installed; `note` receives what was not
        // offered because what is installed could not be read in full, for the card.
        std::function<QList<ScannedItem>(QString* note)> scanOrphanedLeftovers;
        // The Trash entries found; `leftOut` receives those left out because the clean would refuse
        // them, each with why, for the card's note.
        std::function<QList<ScannedItem>(QStringList* leftOut)> scanTrash;
        // What the Trash scan leaves alone and why (a Trash that leads to the user's own folder,
        // entries without a record), for its card.
        std::function<QString()> trashNote;
        // Deletes items that are already in a Trash outright, with their Trash records: only with
        // the user's yes to emptying the Trash.
        std::function<CleanOutcome(const QList<ScannedItem>& items, const platform::Consent& yes)> cleanTrashItems;
        // Deletes the other items in the mode given.
        SelectionClean clean;
        // Toasts, ledger, sounds, the deletion mode and the shell's guarded metrics refresh.
        ToolServices services;
        // The clean's own admission of a category's items for a run that begins now (on a worker):
        // when the ignore list changes, every listed item is asked again. None: never asked again.
        std::function<catalogue::Admission(ScanCategoryID)> admissionNow;
        // What a folder listed whole frees now (on a worker): a kept folder that something listed
        // inside it left is measured again after a clean. None: never measured again.
        std::function<qint64(const ScannedItem&)> measureAgain;
    };

    // The application hands the standard dependencies (src/app/SmartScanWiring.h); tests their own.
    explicit SmartScanViewModel(Dependencies dependencies, QObject* parent = nullptr);

    // --- The shell's commands (see ToolViewModel) ---------------------------------------------
    Commands answeredCommands() const override {
        return Command::selectAll |
               Command::deselectAll |
               Command::scanOrRefresh |
               Command::primaryAction;
    }
    bool hasWorkFor(Command command) const override;
    void selectAll() override;
    void deselectAll() override;
    void scanOrRefresh() override;
    void primaryAction(DeletionMode mode) override;

    bool isScanning() const { return m_isScanning; }
    // Sounds of the screen's own controls, through the tool's services.
    void play(Theme::SoundName sound) const { m_deps.services.play(sound); }
    double scanProgress() const { return m_scanProgress; }
    QString currentStatusMessage() const { return m_statusMessage; }
    bool hasCompletedScan() const { return m_hasCompletedScan; }
    bool isCleaning() const { return m_isCleaning; }
    const std::optional<CleanResult>& lastCleanResult() const { return m_lastCleanResult; }
    const QMap<ScanCategoryID, CategoryScanResult>& categoryResults() const { return m_results; }

    // Bytes and counts over all categories, each location once (nested items add nothing).
    qint64 totalSelectedCleanableSize() const;
    qint64 totalScannedSize() const;
    int totalSelectedCount() const;
    // Whether the scan held back something it found: a card names what a rule or a bound kept
    // from it (its note), or lists a row its clean keeps.
    bool heldBack() const;
    // Whether the Trash card lists entries a clean moved there since the scan (offered after a Rescan).
    bool listsMovedToTrash() const;
    // What cleaning the selection, or everything offered, frees: a file whose data another name
    // keeps (a Trash entry with a name outside the Trash) adds nothing. The figures the screen
    // says; the sizes above decide what there is to tick and clean.
    qint64 selectedFreedSize() const;
    qint64 scannedFreedSize() const;
    // Bytes of the system junk and developer caches listed, each location once: what this scan
    // reports as the caches it found.
    qint64 foundCachesSize() const;
    // Bytes of the selected items that are already in a Trash: a clean deletes them for good.
    qint64 selectedTrashSize() const;
    // Whether any Trash entry is ticked: emptying it cannot be undone, whatever its size.
    bool selectsTrashEntry() const;
    // Of that, what removing them frees: a file with another name outside the Trash frees nothing.
    qint64 selectedTrashFreeableSize() const;
    // Whether a clean in `mode` cannot be undone for some of the selection, and so asks first.
    bool cleanNeedsConfirmation(DeletionMode mode) const;

    void startSmartScan();
    // A clean that needs confirmation (cleanNeedsConfirmation) runs only with the user's yes, given
    // to emptying the Trash when Trash items are ticked (confirmationAct); without it nothing goes.
    void performSafeClean(DeletionMode mode, std::optional<platform::Consent> yes = std::nullopt);
    // What the confirmation asks a yes to: emptying the Trash when Trash items are ticked, else a
    // permanent delete.
    platform::IrreversibleAct confirmationAct() const;
    // What that confirmation says before a clean in `mode`: the bytes that go for good, then the
    // largest of the selected items that do (every one in a permanent clean, else the Trash
    // entries), each with what its row says it holds.
    QString confirmationMessage(DeletionMode mode) const;
    void selectAllGlobal(bool selected);
    void toggleItemSelection(ScanCategoryID category, const QString& itemId);
    void toggleCategoryAll(ScanCategoryID category, bool select);
    // Drops every listed item that is, or lies below, a path removed elsewhere (another screen's
    // clean, an emptied Trash); the totals follow from what is left.
    void dropRemovedPaths(const QList<QByteArray>& paths);
    // Asks the clean's admission again of every listed item (the ignore list changed): what it
    // now refuses stays listed, unticked and out of every total, saying why.
    void recheckAdmission();

signals:
    void scanStateChanged();
    void categoryResultsChanged();
    void isCleaningChanged();
    void lastCleanResultChanged();
    void scanFinished();
    void cleanFinished();

private:
    using Phase = std::function<QList<ScannedItem>()>;
    void runPhase(int index, quint64 generation);
    void finishScan();
    void setPhase(double progress, const QString& status);
    void store(ScanCategoryID category, QList<ScannedItem> items, QString note = {});
    // The Trash scan, filling `note` with what its card says it leaves alone.
    std::function<QList<ScannedItem>()> withTrashNote(const std::shared_ptr<QString>& note) const;
    void applyClean(DeletionMode mode, const CleanOutcome& others, const CleanOutcome& trash,
                    const QHash<QString, qint64>& measuredAgain, double seconds);
    // Reads the Trash again (after a clean that moved items into it) and shows it in its card.
    // What arrived there since the scan (what the clean moved) is listed as kept, with why: the
    // scan did not find it, so it counts in no found figure and the header drops by what the clean
    // moved, as it drops by what a permanent clean deletes.
    void refreshTrash();
    QList<ScannedItem> allItems() const;

    Dependencies m_deps;
    bool m_isScanning = false;
    double m_scanProgress = 0;
    QString m_statusMessage;
    bool m_hasCompletedScan = false;
    bool m_isCleaning = false;
    std::optional<CleanResult> m_lastCleanResult;
    QMap<ScanCategoryID, CategoryScanResult> m_results;
    quint64 m_scanGeneration = 0;
    recheck::KeptRows m_keptByRecheck;  // the rows a recheck keeps, with their former notes
};
