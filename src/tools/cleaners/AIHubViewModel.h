// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the AI hub screen shows and does: the AI storage folders of the last scan with their
// selection, the kind filter and search, the totals, and the clean of the selection (what went
// leaves the list; what the clean kept stays listed as kept, saying why).

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QList>
#include <optional>

#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/CleanFlow.h"
#include "toolkit/CleanSelection.h"
#include "toolkit/ScanRunner.h"
#include "tools/cleaners/AIItem.h"

class AIHubViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(qint64 totalAISize READ totalAISize NOTIFY itemsChanged)
    Q_PROPERTY(qint64 selectedSize READ selectedSize NOTIFY itemsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY itemsChanged)

public:
    struct Dependencies {
        std::function<catalogue::ScanOutput<AIItem>()> scan;  // runs on a worker thread
        SelectionClean clean;                 // runs on a worker thread
        ToolServices services;
        // The picture file of an item's owner application; empty when it has none. Runs on a
        // worker thread, once per owner for the life of the view model.
        std::function<QString(const AIItem&)> iconFile = {};
        // What the clean's own admission refuses now of the listed places, asked again each time
        // the ignore list changes (runs on a worker); none: never asked again.
        recheck::RefusalsNow refusedNow = {};
        static Dependencies standard();
    };

    explicit AIHubViewModel(QObject* parent = nullptr);
    AIHubViewModel(Dependencies dependencies, QObject* parent = nullptr);

    const QList<AIItem>& items() const { return m_items; }
    // The places the last scan left out because they hold a credential, each with why.
    const QStringList& keptWhole() const { return m_keptWhole; }
    // What the last scan left out because the clean's admission refuses it, with the reason.
    const QStringList& refusedPlaces() const { return m_refusedPlaces; }
    bool isLoading() const { return m_scans.isRunning(); }
    std::optional<AICategoryType> selectedFilter() const { return m_selectedFilter; }
    void setSelectedFilter(std::optional<AICategoryType> filter);
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }

    QList<AIItem> filteredItems() const;
    // Whatever the filter and search; a folder inside another listed (or selected) folder adds
    // nothing of its own.
    qint64 totalAISize() const;
    qint64 selectedSize() const;
    int selectedCount() const;
    int count(std::optional<AICategoryType> type) const;

    // --- The shell's commands (see ToolViewModel): the filter bar's select-all, the header's
    // rescan and the bottom bar's clean.
    Commands answeredCommands() const override {
        return Command::selectAll | Command::deselectAll | Command::scanOrRefresh | Command::primaryAction;
    }
    bool hasWorkFor(Command command) const override;
    // Ctrl+A ticks every row shown, however often it is pressed; Ctrl+Shift+A unticks them.
    void selectAll() override;
    void deselectAll() override;
    void scanOrRefresh() override { scanAIStorage(); }
    void primaryAction(DeletionMode) override { cleanSelected(); }

    void scanAIStorage();
    void cleanSelected();
    void cleanSelectedItems() { cleanSelected(); }
    void toggleSelection(const QString& id);
    // Marks (or clears) every item the filter and search show; the others keep their mark.
    void selectAll(bool select);
    bool isAllSelected() const;
    void revealInFileManager(const QString& path) const;
    // The icon of the item's owner application, once its picture file has been found; a null icon
    // until then and when the owner has none.
    QIcon appIcon(const AIItem& item) const { return m_icons.value(item.ownerId()); }
    bool isCleaning() const { return m_clean.isCleaning(); }

    // Drops every row that is, or lies below, a path removed elsewhere (another screen's clean, an
    // emptied Trash); a row this screen's own clean already took out is not found again.
    void dropRemovedPaths(const QList<QByteArray>& paths);

    // Sounds of the screen's own controls (a filter, a tick), through the tool's services.
    void play(Theme::SoundName sound) const { m_deps.services.play(sound); }

signals:
    void itemsChanged();
    void isLoadingChanged();
    void selectedFilterChanged();
    void searchQueryChanged();
    void lastScannedDateChanged();
    void cleanFinished();
    // Icons of owner applications arrived: rows may show them now.
    void iconsChanged();

private:
    void startScan(std::function<void()> afterPublish = {});
    // Looks up, off the main thread, the picture of each owner not asked about before.
    void findIcons();

    Dependencies m_deps;
    QList<AIItem> m_items;
    QStringList m_keptWhole;
    QStringList m_refusedPlaces;
    std::optional<AICategoryType> m_selectedFilter;
    QString m_searchQuery;
    std::optional<QDateTime> m_lastScannedDate;
    QSet<QString> m_iconOwnersAsked;  // owners whose picture was looked up or is on its way
    QHash<QString, QIcon> m_icons;    // built once per owner, on the main thread
    ScanRunner m_scans{this, [this] { emit isLoadingChanged(); }};
    CleanFlow m_clean{this, m_scans, {}, [this](const QHash<QString, QString>& refused) {
                          if (recheck::keepRefused(m_items, refused, recheck::rowsKeepingWhy<AIItem>())) emit itemsChanged();
                      }};
};
