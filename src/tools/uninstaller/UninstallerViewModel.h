// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the uninstaller screen shows and does: the installed applications and orphaned leftovers
// of the last load, the list's filter and search, the batch selection, the inspected application
// and its tab, and the batch and single uninstalls with their toasts, sounds and savings.
//
// Loads and uninstalls run off the main thread. The newest load decides the lists; an uninstall
// while another runs is refused.

#include <QDateTime>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

#include "core/CleanResult.h"
#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "style/Theme.h"
#include "toolkit/AdmissionRecheck.h"
#include "tools/uninstaller/AppUninstallerEngine.h"
#include "tools/uninstaller/InstalledAppInfo.h"
#include "tools/uninstaller/UninstallPlan.h"
#include "tools/uninstaller/UninstallerCategories.h"

class RecordedRemoval;

class UninstallerViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isUninstalling READ isUninstalling NOTIFY isUninstallingChanged)
    Q_PROPERTY(bool isCheckingRemovals READ isCheckingRemovals NOTIFY isCheckingRemovalsChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY listChanged)

public:
    struct Dependencies {
        // Each runs on a worker thread.
        std::function<QList<InstalledAppInfo>()> scanApps;
        std::function<QList<ScannedItem>(const QList<InstalledAppInfo>&)> scanOrphans;
        // With the user's yes to the uninstall.
        std::function<UninstallResult(const InstalledAppInfo&, DeletionMode, const platform::Consent& yes)> uninstall;
        // The same once the user also agreed to force an application that did not quit when asked.
        std::function<UninstallResult(const InstalledAppInfo&, DeletionMode, const platform::Consent& yes,
                                      const platform::Consent& forceYes)>
            forceUninstall;
        std::function<CleanResult(const QList<ScannedItem>&, DeletionMode)> removeOrphans;
        // What uninstalling an application removes, as the engine will remove it.
        std::function<UninstallPlan(const InstalledAppInfo&)> plan;
        // The same with what stops it found (it asks the package tools): runs on a worker thread.
        // Without it nothing is checked before the question; the uninstall checks again anyway.
        std::function<UninstallPlan(const InstalledAppInfo&)> checkedPlan;
        // Why a ticked leftover (an application's or an orphan) cannot be removed whole, read by
        // the check before the question (on a worker thread); none: not read before it, the
        // removal reads it again anyway.
        std::function<std::optional<QString>(const QString& path)> leftoverObstacle;
        // On the main thread.
        ToolServices services;
        // What the leftovers' own removal rule refuses now of the listed leftovers, asked again
        // each time the ignore list changes (runs on a worker); none: never asked again.
        recheck::RefusalsNow leftoversRefusedNow;
        static Dependencies standard();
    };

    explicit UninstallerViewModel(QObject* parent = nullptr);
    UninstallerViewModel(Dependencies dependencies, QObject* parent = nullptr);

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

    const QList<InstalledAppInfo>& apps() const { return m_apps; }
    const QList<ScannedItem>& orphanedResiduals() const { return m_orphans; }
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    AppFilterCategory appFilter() const { return m_appFilter; }
    void setAppFilter(AppFilterCategory filter);
    AppInspectorTab activeInspectorTab() const { return m_activeTab; }
    void setActiveInspectorTab(AppInspectorTab tab);
    bool isLoading() const { return m_runningLoads > 0; }
    bool isUninstalling() const { return m_isUninstalling; }
    std::optional<QString> uninstallingAppName() const { return m_uninstallingAppName; }
    const std::optional<InstalledAppInfo>& selectedApp() const { return m_selectedApp; }
    void setSelectedApp(const std::optional<InstalledAppInfo>& app);
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }

    QList<InstalledAppInfo> filteredApps() const;
    // Ticked removals among the shown applications: launchers of one package count once.
    int selectedAppsCount() const;
    bool isAllAppsSelected() const;
    // Ticked applications (with the leftovers still ticked) and ticked orphans, hidden ones too; a
    // package two launchers stand for, and a leftover both name, counted once.
    qint64 totalSelectedCleanableBytes() const;
    // The ticked applications as removals: one per package, Flatpak or snap (launchers of one are
    // named together and bring their ticked leftovers), in list order; removals whose Debian
    // packages overlap are one removal of all their packages, each counted once. What a batch removes.
    QList<InstalledAppInfo> selectedRemovals() const;
    // The application as its removal: with the other launchers of its package, Flatpak or snap,
    // whose programs the removal takes too (their processes are asked to quit with its own).
    InstalledAppInfo withOtherLaunchers(const InstalledAppInfo& app) const;
    // What uninstalling the application removes: itself and its leftovers still ticked.
    static qint64 removableBytes(const InstalledAppInfo& app);

    void loadApps();
    void selectAllApps(bool selected);
    void selectAllOrphans(bool selected);
    void toggleAppSelection(const QString& id);
    // Unticks or ticks one leftover of an application (kept on disk when unticked).
    void toggleLeftoverSelection(const QString& appId, const QString& leftoverId);
    // Both need the user's yes to the uninstall (the screens ask through the irreversible gate);
    // a yes to another act uninstalls nothing.
    void uninstallSelected(const platform::Consent& yes);
    void uninstallSingleApp(const InstalledAppInfo& app, const platform::Consent& yes);
    // The question asked before uninstalling the application: what goes and how, in the user's
    // deletion mode of this moment, from the plan the engine acts on.
    UninstallerTexts::Question uninstallQuestion(const InstalledAppInfo& app) const;
    // The files the application's removal itself takes, from the same plan: its Files tab.
    QList<RemovedFile> filesItsRemovalTakes(const InstalledAppInfo& app) const;
    // The batch question's text: what each ticked application's removal takes, and how; then the
    // applications taken out of the batch because their removal cannot go ahead, with why.
    QString batchQuestionMessage(const QStringList& refused = {}) const;
    // Before a question: finds on a worker what stops each removal and each ticked leftover of
    // them (with `orTickedOrphans`, each ticked orphaned leftover too); on the main thread unticks
    // the applications that cannot go and calls `ask` with "Name: why" of those refused. A leftover
    // that cannot go whole is unticked, kept with why on its row, and named by the question
    // (keptBeforeAsking). When nothing is left to go it says why in the window and asks nothing.
    void checkBeforeAsking(const QList<InstalledAppInfo>& apps, std::function<void(QStringList refused)> ask,
                           bool orTickedOrphans = false);
    // The ticked leftovers the last check before a question unticked, each as why it stays: the
    // questions name them after what goes.
    const QStringList& keptBeforeAsking() const { return m_keptBeforeAsking; }
    // From the moment a question is asked for until it comes (or the refusal is said): the check
    // asks the package tools and may take seconds, so the screens show at once that it runs.
    bool isCheckingRemovals() const { return m_checkingRemovals; }
    // What the check is about, in a line ("Checking what removing Vim takes..."); empty when none runs.
    QString checkingLine() const { return m_checkingLine; }
    // The user's answer to forceQuitRequested: their yes to force the application (and uninstall
    // it), or none to keep it (nothing is removed).
    void answerForceQuit(std::optional<platform::Consent> forceYes);
    bool isAwaitingForceQuitAnswer() const { return bool(m_forceContinuation); }

    // Sounds of the screen's own controls (a tab, a filter, a tick), through the tool's services.
    void play(Theme::SoundName sound) const;

signals:
    void listChanged();  // apps, orphans, filter, search or selection
    void selectedAppChanged();
    void activeInspectorTabChanged();
    void isLoadingChanged();
    void isUninstallingChanged();
    void isCheckingRemovalsChanged();
    void uninstallingAppNameChanged();
    void uninstallFinished();
    // An application did not quit when asked; the removal waits for answerForceQuit.
    void forceQuitRequested(const QString& appName);

private:
    UninstallPlan planOf(const InstalledAppInfo& app) const;
    // What the check before a question found, by application id.
    struct Checked {
        QHash<QString, QString> obstacles;  // why its removal cannot go ahead
        QHash<QString, bool> running;       // whether the program it takes runs now
        QHash<QString, QString> keptLeftovers;  // why a ticked leftover cannot go whole, by its path
    };
    // Unticks the leftovers the check found unable to go whole, wherever they are listed, each
    // kept with why; true when one was ticked.
    bool keepLeftovers(const QHash<QString, QString>& why);
    // `app` as the list holds it now: running as last seen, and without the leftovers kept since
    // the copy was taken.
    InstalledAppInfo asListedNow(const InstalledAppInfo& app) const;
    // The ticked applications as removals: launchers of one package, Flatpak or snap as one, and
    // Debian removals sharing a package joined into one removal of all their packages.
    QList<InstalledAppInfo> removalsOf(const QList<InstalledAppInfo>& ticked) const;
    struct Batch {
        DeletionMode mode = DeletionMode::moveToTrash;
        std::optional<platform::Consent> yes;
        QList<InstalledAppInfo> apps;
        QList<ScannedItem> orphans;
        qint64 freed = 0;
        int successes = 0;
        int orphansRemoved = 0;
        int keptLeftovers = 0;
        UninstallerTexts::RemovalKinds removed;  // the kinds that went, for where the toast says they went
        QStringList failedNames;
        QStringList notes;
        std::shared_ptr<RecordedRemoval> removal;  // the whole batch is one removal in the ledger
    };
    // One part of `removal`: the caller records it once its outcome is known.
    void runUninstall(const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes,
                      const std::optional<platform::Consent>& forceYes, std::shared_ptr<RecordedRemoval> removal,
                      std::function<void(UninstallResult)> done);
    void startLoad(std::function<void()> afterPublish = {});
    // Asks the leftovers' removal rule again of every listed leftover (the ignore list changed):
    // what it now refuses stays listed, unticked and out of every figure, saying why; a leftover
    // kept so earlier that it admits now is offered again, unticked.
    void recheckLeftovers();
    void uninstallNext(std::shared_ptr<Batch> batch);
    void finishBatch(std::shared_ptr<Batch> batch);
    void setUninstalling(bool uninstalling, std::optional<QString> name);
    void updateApp(const QString& id, const std::function<void(InstalledAppInfo&)>& change);

    Dependencies m_deps;
    QList<InstalledAppInfo> m_apps;
    QList<ScannedItem> m_orphans;
    QString m_searchQuery;
    AppFilterCategory m_appFilter = AppFilterCategory::all;
    AppInspectorTab m_activeTab = AppInspectorTab::activity;
    bool m_isUninstalling = false;
    bool m_checkingRemovals = false;
    QString m_checkingLine;
    QStringList m_keptBeforeAsking;
    void setChecking(bool checking, const QList<InstalledAppInfo>& apps = {});
    std::optional<QString> m_uninstallingAppName;
    std::optional<InstalledAppInfo> m_selectedApp;
    std::optional<QDateTime> m_lastScannedDate;
    int m_runningLoads = 0;
    quint64 m_loadGeneration = 0;
    quint64 m_published = 0;         // loads published: a verdict on an older list is dropped
    bool m_recheckOnPublish = false;  // the ignore list changed while a load ran
    recheck::KeptRows m_keptByRecheck;
    std::function<void(std::optional<platform::Consent>)> m_forceContinuation;
};
