// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the large files screen shows and does: the large files of the home folder, largest first,
// narrowed by size, age, kind and name; their selection; and the clean of the selected files that
// the filters show, each checked again just before it goes.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "toolkit/CleanFlow.h"
#include "toolkit/ScanRunner.h"

#include <QThreadPool>
#include <memory>
#include "tools/files/FilesEnvironment.h"
#include "tools/files/LargeFileSearch.h"
#include "tools/files/LargeFilesChoices.h"

class LargeFilesViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(qint64 totalSelectedBytes READ totalSelectedBytes NOTIFY displayChanged)

public:
    static constexpr qint64 kMinimumSize = 52428800;  // 50 MiB
    // cut shown by: partialNote (the list says "Showing the 3,000 largest of N files found.")
    static constexpr qint64 kMaximumItems = 3000;
    static constexpr qint64 kEntryBudget = 5'000'000;  // entries a search looks at before it says it stopped

    struct Dependencies {
        std::function<LargeFilesFound()> scan;  // runs on a worker thread
        FilesEnvironment environment;
        ToolServices services;
        // Where a listed file whose listed name went still stands: the first of its other names
        // that is still that file and listable (survivingName); none: never listed again. Runs on
        // a worker thread.
        std::function<std::optional<ScannedItem>(const ScannedItem& gone, const QList<QByteArray>& otherNames)>
            survivor;
        static Dependencies standard();
    };

    explicit LargeFilesViewModel(QObject* parent = nullptr);
    LargeFilesViewModel(Dependencies dependencies, QObject* parent = nullptr);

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

    const QList<ScannedItem>& allItems() const { return m_allItems; }
    bool isLoading() const { return m_scans.isRunning(); }
    bool isCleaning() const { return m_clean.isCleaning(); }
    SizeFilter selectedSizeFilter() const { return m_sizeFilter; }
    void setSelectedSizeFilter(SizeFilter filter);
    AgeFilter selectedAgeFilter() const { return m_ageFilter; }
    void setSelectedAgeFilter(AgeFilter filter);
    LargeFileCategoryFilter selectedCategoryFilter() const { return m_categoryFilter; }
    void setSelectedCategoryFilter(LargeFileCategoryFilter filter);
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }
    // What the last search had to leave out ("The search stopped after ..."); empty when it was whole.
    QString partialNote() const { return m_partialNote; }
    DeletionMode deletionMode() const;

    QList<ScannedItem> filteredItems() const;
    qint64 totalSelectedBytes() const;
    int selectedFilteredCount() const;
    // Whether every shown row Select All ticks is ticked: its control then offers Deselect All.
    bool isAllFilteredSelected() const;

    void selectAllFiltered(bool selected);
    void toggleItemSelection(const QString& id);
    void revealInFileManager(const QString& path) const;

    void scanLargeFiles();
    // The clean of the ticked files the filters show, from the button or the shortcut. A permanent
    // deletion cannot be undone: it only asks for confirmation (confirmationRequested), and the
    // screen calls cleanSelectedConfirmed() once the user agreed. Refused while a clean runs.
    void cleanSelected();
    // In permanent mode only with the user's yes to a permanent delete; without it nothing goes.
    void cleanSelectedConfirmed(std::optional<platform::Consent> yes = std::nullopt);

    // Drops every listed file that is, or lies below, a path removed elsewhere (another screen's
    // clean, an emptied Trash); the totals follow from what is left. A dropped file that has
    // another name is listed again where that name stands.
    void dropRemovedPaths(const QList<QByteArray>& paths);

signals:
    void itemsChanged();
    void displayChanged();
    void isLoadingChanged();
    void isCleaningChanged();
    void filtersChanged();
    void searchQueryChanged();
    void lastScannedDateChanged();
    void deletionModeChanged();
    void cleanFinished();

private:
    void changed();
    void finishClean(const CleanOutcome& outcome);
    // Lists the files among `dropped` that still have another name, each at that name, once the
    // survivor rule has found it on a worker.
    void listSurvivors(const QList<ScannedItem>& dropped);
    // Takes what the search leaves out again from a fresh search, keeping the list as it is: a
    // clean moved files into a Trash the search counts, so the note's counts changed with it.
    void refreshPartialNote();

    Dependencies m_deps;
    QList<ScannedItem> m_allItems;
    QHash<QByteArray, QList<QByteArray>> m_otherNames;  // a listed file's other names, by its exact bytes
    quint64 m_listing = 0;  // each search's list has its own; a survivor found for an older list is dropped
    SizeFilter m_sizeFilter = SizeFilter::fiftyMB;
    AgeFilter m_ageFilter = AgeFilter::all;
    LargeFileCategoryFilter m_categoryFilter = LargeFileCategoryFilter::all;
    QString m_searchQuery;
    std::optional<QDateTime> m_lastScannedDate;
    QString m_partialNote;
    quint64 m_noteGeneration = 0;  // a note from before the latest search or clean is dropped
    ScanRunner m_scans{this, [this] { emit isLoadingChanged(); }};
    CleanFlow m_clean{this, m_scans, [this] { emit isCleaningChanged(); }, [this](const QHash<QString, QString>& refused) {
                          // Kept, saying why, until the next search.
                          if (recheck::keepRefused(m_allItems, refused, recheck::scannedItems())) changed();
                      }};
    // Last: the note's recount still running when the view model goes ends before the rest goes.
    std::unique_ptr<QThreadPool> m_notePool = std::make_unique<QThreadPool>();
};
