#pragma once
// What the duplicate finder screen shows and does: the groups of the last scan of the chosen
// folder with their selection, the kind-of-file filter, the smart-selection rules, the scan's
// progress, and the clean of the selected copies that always leaves an unchanged copy of every
// group in place.

#include <QDateTime>
#include <QList>
#include <optional>

#include "shell/tools/DuplicateFinderViewModelBase.h"
#include "tools/cleaners/ScanSupersession.h"
#include "tools/files/DuplicateFinderChoices.h"
#include "tools/files/DuplicateFinderService.h"
#include "tools/files/FilesCleanOutcome.h"
#include "tools/files/FilesEnvironment.h"

class DuplicateFinderViewModel : public DuplicateFinderViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(qint64 totalReclaimableBytes READ totalReclaimableBytes NOTIFY displayChanged)
    Q_PROPERTY(int totalDuplicatesCount READ totalDuplicatesCount NOTIFY displayChanged)

public:
    struct Dependencies {
        // Runs on a worker thread; reports progress from it.
        std::function<QList<DuplicateGroup>(const QString& folder, const DuplicateFinderService::ProgressHandler&)>
            scan;
        std::function<QString(DuplicateScanTarget)> folderOf;
        FilesEnvironment environment;
        static Dependencies standard();
    };

    explicit DuplicateFinderViewModel(QObject* parent = nullptr);
    DuplicateFinderViewModel(Dependencies dependencies, QObject* parent = nullptr);

    const QList<DuplicateGroup>& groups() const { return m_groups; }
    bool isLoading() const { return m_scans.isRunning(); }
    bool isCleaning() const { return m_isCleaning; }
    DuplicateScanTarget selectedTarget() const { return m_selectedTarget; }
    // A different target is stored and scanned at once; the current one changes nothing.
    void setSelectedTarget(DuplicateScanTarget target);
    DuplicateFileTypeFilter selectedTypeFilter() const { return m_selectedTypeFilter; }
    void setSelectedTypeFilter(DuplicateFileTypeFilter filter);
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }
    const DuplicateScanProgress& scanProgress() const { return m_progress; }
    DeletionMode deletionMode() const;

    QList<DuplicateGroup> filteredGroups() const;
    int totalDuplicatesCount() const override;
    qint64 totalReclaimableBytes() const;

    void applySmartSelectionRule(SmartSelectRule rule);
    void toggleItemSelection(const QString& groupId, const QString& itemId);
    void revealInFileManager(const QString& path) const;

    void scanDuplicates() override;
    // Refused while a clean runs.
    void cleanSelectedDuplicates() override;

    int groupCount() const override { return int(m_groups.size()); }
    int fileCount(int group) const override;
    void setFileSelected(int group, int file, bool selected) override;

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
    void finishClean(const FilesCleanOutcome& outcome);

    Dependencies m_deps;
    QList<DuplicateGroup> m_groups;
    bool m_isCleaning = false;
    DuplicateScanTarget m_selectedTarget = DuplicateScanTarget::downloads;
    DuplicateFileTypeFilter m_selectedTypeFilter = DuplicateFileTypeFilter::all;
    std::optional<QDateTime> m_lastScannedDate;
    DuplicateScanProgress m_progress;
    ScanSupersession m_scans;
    quint64 m_latestScan = 0;  // the newest scan's ticket, whose progress is shown
};
