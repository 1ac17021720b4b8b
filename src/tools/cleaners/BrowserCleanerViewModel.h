// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the browser cleaner screen shows and does: the browser cache folders of the last scan with
// their selection, the family filter and search, and the clean of the selected folders that the
// filters show, one after another, each leaving the list as soon as it is gone.

#include <QDateTime>
#include <QList>
#include <optional>

#include "shell/tools/ToolViewModel.h"
#include "tools/cleaners/BrowserFamily.h"
#include "tools/cleaners/BrowserItem.h"
#include "shell/ToolServices.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/CleanFlow.h"
#include "toolkit/CleanSelection.h"
#include "toolkit/ScanRunner.h"

class BrowserCleanerViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(qint64 totalSelectedSize READ totalSelectedSize NOTIFY displayChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY displayChanged)
    Q_PROPERTY(bool isAllSelected READ isAllSelected NOTIFY displayChanged)

public:
    struct Dependencies {
        std::function<catalogue::ScanOutput<BrowserItem>()> scan;  // runs on a worker thread
        SelectionClean clean;                      // runs on a worker thread
        ToolServices services;
        // What the clean's own admission refuses now of the listed folders, asked again each time
        // the ignore list changes (runs on a worker); none: never asked again.
        recheck::RefusalsNow refusedNow = {};
        static Dependencies standard();
    };

    explicit BrowserCleanerViewModel(QObject* parent = nullptr);
    BrowserCleanerViewModel(Dependencies dependencies, QObject* parent = nullptr);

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

    const QList<BrowserItem>& items() const { return m_items; }
    // The places the last scan left out because they hold a credential, each with why.
    const QStringList& keptWhole() const { return m_keptWhole; }
    // What the last scan left out because the clean's admission refuses it, with the reason.
    const QStringList& refusedPlaces() const { return m_refusedPlaces; }
    bool isLoading() const { return m_scans.isRunning(); }
    bool isCleaning() const { return m_clean.isCleaning(); }
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    BrowserFamily selectedFamily() const { return m_selectedFamily; }
    void setSelectedFamily(BrowserFamily family);
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }

    QList<BrowserItem> filteredItems() const;
    // A folder inside another counted folder adds nothing of its own.
    qint64 totalSelectedSize() const;
    qint64 totalSize() const;
    int selectedCount() const;
    bool isAllSelected() const;

    void selectAll(bool select);
    void toggleSelectAll() { selectAll(!isAllSelected()); }
    void toggleItemSelection(const QString& id);
    // The select-all control: flips the filtered items' selection and plays "Pop"; nothing while
    // the filters show no item.
    void toggleSelectAllFiltered();

    void scanBrowserCaches();
    void cleanSelectedCaches();

    // Sounds of the screen's own controls (a filter, a tick), through the tool's services.
    void play(Theme::SoundName sound) const { m_deps.services.play(sound); }

signals:
    void itemsChanged();
    void displayChanged();
    void isLoadingChanged();
    void isCleaningChanged();
    void searchQueryChanged();
    void selectedFamilyChanged();
    void lastScannedDateChanged();
    void cleanFinished();

private:
    void changed();
    void removeGone(const QStringList& paths);
    void finishClean(const CleanOutcome& outcome);

    Dependencies m_deps;
    QList<BrowserItem> m_items;
    QStringList m_keptWhole;
    QStringList m_refusedPlaces;
    QString m_searchQuery;
    BrowserFamily m_selectedFamily = BrowserFamily::all;
    std::optional<QDateTime> m_lastScannedDate;
    ScanRunner m_scans{this, [this] { emit isLoadingChanged(); }};
    CleanFlow m_clean{this, m_scans, [this] { emit isCleaningChanged(); }, [this](const QHash<QString, QString>& refused) {
                          if (recheck::keepRefused(m_items, refused, recheck::rowsKeepingWhy<BrowserItem>())) changed();
                      }};
};
