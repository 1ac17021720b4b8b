// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the developer cleaner screen shows and does: the developer-cache groups of the last scan,
// the selected tab, the clean of one group or of everything, and revealing an item.
//
// Scans run off the main thread; the newest scan decides the list and a scan that was under way
// when a clean finished is replaced by a fresh one, so the list never shows what a clean removed.

#include <QDateTime>
#include <QList>
#include <optional>

#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "toolkit/CleanFlow.h"
#include "toolkit/CleanSelection.h"
#include "toolkit/DeveloperCacheGroup.h"
#include "toolkit/ScanRunner.h"

class DeveloperCleanerViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isPerformingAction READ isPerformingAction NOTIFY isPerformingActionChanged)
    Q_PROPERTY(QString actionMessage READ actionMessage NOTIFY actionMessageChanged)
    Q_PROPERTY(qint64 totalToolchainsSize READ totalToolchainsSize NOTIFY toolchainGroupsChanged)
    Q_PROPERTY(QString formattedTotalReclaimableSize READ formattedTotalReclaimableSize NOTIFY toolchainGroupsChanged)
    Q_PROPERTY(bool isCurrentTabEmpty READ isCurrentTabEmpty NOTIFY displayChanged)
    Q_PROPERTY(qint64 totalDevCacheSize READ totalDevCacheSize NOTIFY toolchainGroupsChanged)
    Q_PROPERTY(qint64 totalReclaimableSize READ totalReclaimableSize NOTIFY toolchainGroupsChanged)

public:
    struct Dependencies {
        std::function<DeveloperScanOutput()> scan;  // runs on a worker thread
        SelectionClean clean;                         // runs on a worker thread
        ToolServices services;
        // What the clean's own admission refuses now of the listed places, asked again each time
        // the ignore list changes (runs on a worker); none: never asked again.
        recheck::RefusalsNow refusedNow = {};
        static Dependencies standard();
    };

    explicit DeveloperCleanerViewModel(QObject* parent = nullptr);
    DeveloperCleanerViewModel(Dependencies dependencies, QObject* parent = nullptr);

    // --- The shell's commands (see ToolViewModel) ---------------------------------------------
    Commands answeredCommands() const override { return Command::scanOrRefresh | Command::primaryAction; }
    bool hasWorkFor(Command command) const override;
    void scanOrRefresh() override;
    void primaryAction(DeletionMode mode) override;

    DevTabCategory selectedTab() const { return m_selectedTab; }
    void setSelectedTab(DevTabCategory tab);
    const QList<DeveloperCacheGroup>& toolchainGroups() const { return m_groups; }
    // The places the last scan left out because they hold a credential, each with why.
    const QStringList& keptWhole() const { return m_keptWhole; }
    // What the last scan left out because the clean's admission refuses it, with the reason.
    const QStringList& refusedPlaces() const { return m_refusedPlaces; }
    bool isLoading() const { return m_scans.isRunning(); }
    bool isPerformingAction() const { return m_isPerformingAction; }
    QString actionMessage() const { return m_actionMessage; }
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }

    // Every byte of every group once, whatever the tab.
    qint64 totalToolchainsSize() const;
    QString formattedTotalReclaimableSize() const;
    QList<DeveloperCacheGroup> displayToolchainGroups() const;
    bool isCurrentTabEmpty() const { return displayToolchainGroups().isEmpty(); }
    // Groups of a tab that offer a row to clean, over all groups ("all" counts every such group).
    int groupCount(DevTabCategory tab) const;

    void loadFullScan();
    void cleanAllDeveloperJunk();
    void cleanGroup(const DeveloperCacheGroup& group);
    void revealInFileManager(const QString& path) const;

    // Other names of the same state and operations, for callers that know the cleaner by them.
    const QList<DeveloperCacheGroup>& groups() const { return m_groups; }
    void setGroups(const QList<DeveloperCacheGroup>& groups);
    qint64 totalDevCacheSize() const { return totalToolchainsSize(); }
    qint64 totalReclaimableSize() const { return totalToolchainsSize(); }
    void loadCaches() { loadFullScan(); }
    void cleanAllGroups() { cleanAllDeveloperJunk(); }

    // Whether a clean is under way (a second one is not started meanwhile).
    bool isCleaning() const { return m_clean.isCleaning(); }

    // Drops every row that is, or lies below, a path removed elsewhere (another screen's clean, an
    // emptied Trash); a row this screen's own clean already took out is not found again.
    void dropRemovedPaths(const QList<QByteArray>& paths);

    // Sounds of the screen's own controls (a filter, a tick), through the tool's services.
    void play(Theme::SoundName sound) const { m_deps.services.play(sound); }

signals:
    void selectedTabChanged();
    void toolchainGroupsChanged();
    void displayChanged();
    void isLoadingChanged();
    void isPerformingActionChanged();
    void actionMessageChanged();
    void lastScannedDateChanged();
    void cleanFinished();

private:
    void startScan(std::function<void()> afterPublish = {});
    // Drops every listed item that is, or lies below, one of `paths`, then the groups left empty.
    // Drops the rows that went (texts from an outcome, or exact bytes as announced).
    template <class Paths>
    bool dropGone(const Paths& paths);
    void setPerformingAction(bool performing, const QString& message);

    Dependencies m_deps;
    DevTabCategory m_selectedTab = DevTabCategory::all;
    QList<DeveloperCacheGroup> m_groups;
    // What a clean refused for good (a mount inside, the ignore list), each with why: listed as
    // kept, out of its group's figure and every total, until the user scans again.
    QHash<QString, QString> m_refused;
    // Marks the listed rows of m_refused kept; true when a row changed.
    bool keepRefused();
    static QList<ScannedItem> offered(const QList<ScannedItem>& items);
    QStringList m_keptWhole;
    QStringList m_refusedPlaces;
    bool m_isPerformingAction = false;
    QString m_actionMessage;
    std::optional<QDateTime> m_lastScannedDate;
    ScanRunner m_scans{this, [this] { emit isLoadingChanged(); }};
    // Its rows bear no ticks: what a clean refused is kept, out of what its cleans offer (m_refused).
    CleanFlow m_clean{this, m_scans, {}, [this](const QHash<QString, QString>& refused) { m_refused.insert(refused); }};
};
