// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the duplicate finder screen shows and does: the groups of the last scan of the chosen
// folder with their selection, the kind-of-file filter, the smart-selection rules, the scan's
// progress, and the clean of the selected copies that always leaves an unchanged copy of every
// group in place.

#include <QDateTime>
#include <QList>
#include <optional>

#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "toolkit/CleanFlow.h"
#include "toolkit/ScanRunner.h"
#include "tools/files/DuplicateFinderChoices.h"
#include "tools/files/DuplicateFinderService.h"
#include "tools/files/FilesEnvironment.h"

class DuplicateFinderViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(qint64 totalReclaimableBytes READ totalReclaimableBytes NOTIFY displayChanged)
    Q_PROPERTY(int totalDuplicatesCount READ totalDuplicatesCount NOTIFY displayChanged)

public:
    struct Dependencies {
        // Runs on a worker thread; reports progress from it.
        std::function<DuplicatesFound(const QString& folder, const DuplicateFinderService::ProgressHandler&)> scan;
        std::function<QString(DuplicateScanTarget)> folderOf;
        FilesEnvironment environment;
        ToolServices services;
        // Whether a folder exists here (the first preset falls back to the home folder when its
        // folder is missing); none: every preset is taken to exist.
        std::function<bool(const QString&)> folderExists;
        // Where a chosen folder really is (links resolved once, when it is chosen); none: as given.
        std::function<QString(const QString&)> resolve;
        // Whether a folder is the system's own (the guard lists nothing there), so it is not
        // searched; none: no folder is.
        std::function<bool(const QString&)> isSystemFolder;
        static Dependencies standard();
    };

    explicit DuplicateFinderViewModel(QObject* parent = nullptr);
    DuplicateFinderViewModel(Dependencies dependencies, QObject* parent = nullptr);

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

    const QList<DuplicateGroup>& groups() const { return m_groups; }
    // Files of the last search that have an identical file in the folder but are on the user's
    // ignore list, so not listed.
    int ignoredCopies() const { return m_ignoredCopies; }
    // What the screen says the last search kept out (the ignore list's copies; everything, when the
    // links of a protected place were not all read), on the results page and the empty page alike;
    // empty when it kept nothing out.
    QString keptOutNote() const;
    bool isLoading() const { return m_scans.isRunning(); }
    bool isCleaning() const { return m_clean.isCleaning(); }
    DuplicateScanTarget selectedTarget() const { return m_selectedTarget; }
    // A different target is stored and scanned at once; the current one changes nothing.
    void setSelectedTarget(DuplicateScanTarget target);
    // Searches a folder the user picked instead of a preset: resolved once, here, and scanned.
    void chooseFolder(const QString& folder);
    // The folder picked with chooseFolder while it is the scope; empty while a preset is.
    QString chosenFolder() const { return m_chosenFolder; }
    // The scope's name as shown ("Downloads", or the picked folder's own name).
    QString targetName() const;
    // Whether the last scan's folder is a system folder, which is not searched.
    bool searchedSystemFolder() const;
    // The folder the last scan searched, resolved.
    QString searchedFolder() const { return m_searchedFolder; }
    DuplicateFileTypeFilter selectedTypeFilter() const { return m_selectedTypeFilter; }
    void setSelectedTypeFilter(DuplicateFileTypeFilter filter);
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }
    const DuplicateScanProgress& scanProgress() const { return m_progress; }
    DeletionMode deletionMode() const;

    QList<DuplicateGroup> filteredGroups() const;
    int totalDuplicatesCount() const;
    qint64 totalReclaimableBytes() const;

    void applySmartSelectionRule(SmartSelectRule rule);
    void toggleItemSelection(const QString& groupId, const QString& itemId);
    void revealInFileManager(const QString& path) const;

    void scanDuplicates();
    // The clean of the ticked copies, from the button or the shortcut. A permanent deletion
    // cannot be undone: it only asks for confirmation (confirmationRequested), and the screen
    // calls cleanSelectedDuplicatesConfirmed() once the user agreed. Refused while a clean runs.
    void cleanSelectedDuplicates();
    // In permanent mode only with the user's yes to a permanent delete; without it nothing goes.
    void cleanSelectedDuplicatesConfirmed(std::optional<platform::Consent> yes = std::nullopt);

    int groupCount() const { return int(m_groups.size()); }
    int fileCount(int group) const;
    void setFileSelected(int group, int file, bool selected);

    // Drops every listed copy that is, or lies below, a path removed elsewhere (another screen's
    // clean, an emptied Trash); the totals follow from what is left, and a group left with one
    // file is no longer a duplicate.
    void dropRemovedPaths(const QList<QByteArray>& paths);

signals:
    void groupsChanged();
    void displayChanged();
    void isLoadingChanged();
    void isCleaningChanged();
    void selectedTargetChanged();
    void selectedTypeFilterChanged();
    void lastScannedDateChanged();
    void scanProgressChanged();
    void deletionModeChanged();
    void cleanFinished();

private:
    void changed();
    void keepOneCopyOfEachGroup();
    // Drops every copy that is, or lies below, one of `paths`, then the groups left with one copy.
    // Drops the rows that went (texts from an outcome, or exact bytes as announced).
    template <class Paths>
    bool dropGone(const Paths& paths);
    void finishClean(const CleanOutcome& outcome);

    Dependencies m_deps;
    QList<DuplicateGroup> m_groups;
    int m_ignoredCopies = 0;
    QString m_linksUnread;  // the last search's sentence on links it could not all read
    int m_secretSets = 0;   // the last search's sets left out whole for a secret among them
    int m_keptSets = 0;     // and those the safety rules keep out
    DuplicateScanTarget m_selectedTarget = DuplicateScanTarget::downloads;
    QString m_chosenFolder;
    QString m_searchedFolder;
    DuplicateFileTypeFilter m_selectedTypeFilter = DuplicateFileTypeFilter::all;
    std::optional<QDateTime> m_lastScannedDate;
    DuplicateScanProgress m_progress;
    ScanRunner m_scans{this, [this] { emit isLoadingChanged(); }};
    CleanFlow m_clean{this, m_scans, [this] { emit isCleaningChanged(); }, [this](const QHash<QString, QString>& refused) {
                          bool any = false;
                          // Kept, its line saying why (its badge still says which copy it is).
                          for (DuplicateGroup& group : m_groups)
                              any |= recheck::keepRefused(group.files, refused, recheck::rowsKeepingWhy<ScannedItem>());
                          if (any) changed();
                      }};
    quint64 m_latestScan = 0;  // the newest scan's number, whose progress is shown
};
