// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one vitals view model: from the moment it is made it runs a sampling pass every 5 s on a
// worker (one pass at a time; a tick that finds one running is dropped) and publishes the
// per-application list, the memory donuts and the anomalies. It also loads stored history for the
// chosen range, quits applications, stops development servers, purges memory and remembers which
// tab and which expanded rows the screen shows. The vitals screen and the menu-bar companion
// share it; everything here runs on the main thread.

#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "monitoring/history/MetricsHistoryService.h"
#include "monitoring/SystemMetrics.h"
#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "platform/processes/ProcessSignals.h"
#include "style/Theme.h"
#include "toolkit/VitalsFeed.h"
#include "tools/vitals/BenchmarkState.h"
#include "tools/vitals/SubsystemTab.h"
#include "tools/vitals/VitalsSamplingPass.h"

class QThreadPool;

class VitalsViewModel : public VitalsFeed {
    Q_OBJECT
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool isPurging READ isPurging NOTIFY isPurgingChanged)
    Q_PROPERTY(bool showingSnapshotModal READ showingSnapshotModal WRITE setShowingSnapshotModal NOTIFY showingSnapshotModalChanged)

public:
    // What the view model reaches outside itself; standard() uses the shared services.
    struct Environment {
        std::function<VitalsPassResult()> samplingPass;  // runs on the view model's worker
        std::function<void(HistoryTimeRange, int maxPoints, QObject* context, MetricsHistoryService::Completion)> fetchHistory;
        // Signals a verified process; what became of the signal.
        std::function<platform::processes::SignalOutcome(qint32 pid, bool force, quint64 expectedStartTicks,
                                                         const platform::Consent& yes)>
            quitProcess;
        // Whether `pid` still holds the listening TCP `port` (runs on a worker).
        std::function<bool(qint32 pid, qint64 port)> holdsPort;
        // The start time of a process now (nothing when it is gone), and whether the process that
        // started then still runs (one that ended and waits for its parent does not); on a worker.
        std::function<std::optional<quint64>(qint32 pid)> processStart;
        std::function<bool(qint32 pid, quint64 startTicks)> stillRuns;
        // A stopped server's process has ended: the monitor forgets its ports (on a worker), and the
        // published sample lists none of them (on the main thread), so its row goes at once.
        std::function<void(qint32 pid)> forgetListeners;
        std::function<void(qint32 pid)> withdrawListeners;
        // The servers the figures list now (main thread): while a screen holds the view model,
        // their processes are looked at every `serverWatchMs`, and one that ended is withdrawn.
        std::function<QList<DevProjectServerInfo>()> listedServers;
        int serverWatchMs = 1000;
        std::function<QFuture<qint64>()> purgeRAM;
        std::function<void(const QString& id)> dismissAnomaly;
        // Toasts, sounds and the shell's guarded metrics refresh.
        ToolServices services;
        // Hands the machine sample of a pass to the shell, which shows it instead of taking its own.
        std::function<void(const SystemMetrics&)> publishSample;
        int intervalMs = 5000;
        // The first pass waits this long after the view model is made (0: at once), so that the
        // application's first picture does not share the processor with it; a screen that shows
        // the figures before then gets its pass at once.
        int firstPassDelayMs = 0;
        int quitFollowUpMs = 300;
        int stopFollowUpMs = 400;
        // How long a server asked to stop is given before it is said to still run, and how often
        // it is looked at meanwhile.
        int stopGraceMs = 5000;
        int stopPollMs = 150;
        // Starts a disk benchmark; empty: the shared service, with the screen's 256 MB.
        BenchmarkState::Runner runBenchmark;
        static Environment standard(QObject* owner);
    };

    // With the standard environment; `parent` is the application state that owns it.
    explicit VitalsViewModel(QObject* parent = nullptr);
    VitalsViewModel(Environment environment, QObject* parent = nullptr);

    // --- The shell's commands (see ToolViewModel) ---------------------------------------------
    Commands answeredCommands() const override { return Command::scanOrRefresh | Command::primaryAction; }
    bool hasWorkFor(Command command) const override { return command != Command::primaryAction || !m_isPurging; }
    void scanOrRefresh() override;
    void primaryAction(DeletionMode mode) override;
    ~VitalsViewModel() override;

    static constexpr int kHistoryPoints = 50;

    // --- Published state ----------------------------------------------------------------------
    SubsystemTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(SubsystemTab tab);
    HistoryTimeRange selectedHistoryRange() const { return m_range; }
    const QList<MetricDataPoint>& historicalDataPoints() const { return m_points; }
    const QList<SystemAnomaly>& activeAnomalies() const override { return m_anomalies; }
    const QList<AggregatedAppProcessInfo>& aggregatedApps() const override { return m_apps; }
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    bool isPurging() const override { return m_isPurging; }
    const QSet<qint32>& expandedAppPids() const { return m_expanded; }
    bool showingSnapshotModal() const { return m_showingSnapshot; }
    void setShowingSnapshotModal(bool showing);
    const QList<DonutSliceItem>& memoryTypeSlices() const { return m_typeSlices; }
    const QList<DonutSliceItem>& memoryAppSlices() const { return m_appSlices; }
    // What the application slices divide: the Memory by App ring's centre, never less than its rows.
    qint64 memoryAppWholeBytes() const { return m_appWhole; }
    // The bytes the last finished purge reclaimed; nothing before the first one.
    // The bytes the last purge held for a moment; nothing before the first purge.
    std::optional<qint64> lastPurgeHeldBytes() const { return m_lastPurgeHeld; }
    bool isRefreshInFlight() const { return m_refreshInFlight; }

    // `aggregatedApps` whose name contains the search text (ignoring case; a text of only blanks
    // and tabs shows all), in the order of the column shown: largest memory first, or with `cpu`
    // most CPU first; equal figures in the engine's order.
    QList<AggregatedAppProcessInfo> filteredAggregatedApps(bool cpu = false) const;

    // --- Operations ---------------------------------------------------------------------------
    // Starts one sampling pass unless one is running (the request is then dropped).
    void refresh();
    // Passes run from the start, one at once and then every interval, whatever is on screen: they
    // record the history and watch for anomalies in the background. A screen that shows the
    // figures holds the view model while shown; one shown before the first pass gets it at once.
    void holdSampling(const QObject* holder) override;
    void releaseSampling(const QObject* holder) override;
    bool isSampling() const { return m_timer.isActive(); }
    void setHistoryRange(HistoryTimeRange range);
    void dismissAnomaly(const SystemAnomaly& anomaly);
    void toggleAppExpansion(qint32 pid);
    void quitApp(const AggregatedAppProcessInfo& app, bool force, const platform::Consent& yes) override;
    // What the toast after a quit says: what was asked of how many processes, or why nothing was.
    struct QuitToast {
        QString title, message;
        bool success = false;
    };
    // `outcomes`: one for each process the entry counts, in the order they were signalled.
    static QuitToast quitToast(const AggregatedAppProcessInfo& app, bool force,
                               const QList<platform::processes::SignalOutcome>& outcomes);

    // Quits the process an anomaly is about, when it is still listed; the anomaly is dismissed.
    void quitAnomalyApp(const SystemAnomaly& anomaly, bool force, const platform::Consent& yes);
    // The listed application an anomaly is about (none when it is no longer listed).
    std::optional<AggregatedAppProcessInfo> appOfAnomaly(const SystemAnomaly& anomaly) const;
    // Without `force`: the server's process, while it holds the server's port, is asked to stop
    // (SIGTERM) and watched; once it has ended its row goes at once and "Dev Server Stopped" is
    // said; still running after `stopGraceMs`, it is said and serverStopEnded(stillRunning) lets
    // the screen that asked offer to force it. With `force`: the process that did not stop (the
    // same start time), else the one holding the port, is ended (SIGKILL).
    void stopDevProject(const DevProjectServerInfo& project, bool force, const platform::Consent& yes) override;
    // The same stop for the process holding a listening port; no toast when it ends (its row goes).
    void freePort(const ListeningPortInfo& port, const platform::Consent& yes) override;
    QList<DevProjectServerInfo> stillRunningServers(const QList<DevProjectServerInfo>& servers) override;
    // Whether a stop of this server is being watched.
    bool isStopping(const QString& serverId) const { return m_stops.contains(serverId); }
    void purgeMemory() override;

    // Sounds of the screens' own controls (a tab, a snapshot copied), through the tool's services.
    void play(Theme::SoundName sound) const;
    // The disk benchmark's run and last result: kept here, so they outlive the screen that shows them.
    BenchmarkState& benchmark() { return *m_benchmark; }

signals:
    void selectedTabChanged();
    void selectedHistoryRangeChanged();
    void historicalDataPointsChanged();
    void activeAnomaliesChanged();
    void searchQueryChanged();
    void isPurgingChanged();
    void expandedAppPidsChanged();
    void showingSnapshotModalChanged();
    void memoryTypeSlicesChanged();
    void memoryAppSlicesChanged();
    // Any published value changed (for screens that redraw as a whole).
    void changed();

private:
    void publish(const VitalsPassResult& result);
    void loadHistory(HistoryTimeRange range);
    void followUpRefresh(int delayMs);
    void toast(const QString& title, const QString& message, bool isSuccess);
    void stopListener(const DevProjectServerInfo& server, bool force, const platform::Consent& yes, bool announce);
    void watchStop(const DevProjectServerInfo& server, quint64 generation);
    void stopSettled(const DevProjectServerInfo& server, ServerStop outcome, bool announce, const QString& message);
    // Looks at the listed servers' processes on a worker and withdraws those that ended.
    void watchServers();

    Environment m_env;
    BenchmarkState* m_benchmark = nullptr;
    SubsystemTab m_selectedTab = SubsystemTab::overview;
    HistoryTimeRange m_range = HistoryTimeRange::live;
    QList<MetricDataPoint> m_points;
    QList<SystemAnomaly> m_anomalies;
    QList<AggregatedAppProcessInfo> m_apps;
    QString m_searchQuery;
    bool m_isPurging = false;
    QSet<qint32> m_expanded;
    bool m_showingSnapshot = false;
    QList<DonutSliceItem> m_typeSlices;
    QList<DonutSliceItem> m_appSlices;
    qint64 m_appWhole = 0;
    std::optional<qint64> m_lastPurgeHeld;

    // The stops being watched, by server id; a newer request for a server replaces its entry.
    struct StopWatch {
        quint64 generation = 0;
        quint64 startTicks = 0;   // of the process asked to stop
        bool announce = true;     // a server's row says what became of it; a port's row does not
        bool forced = false;
        bool stillRunning = false;  // asked, and it did not stop: a force reaches only this process
        QElapsedTimer since;
    };
    QHash<QString, StopWatch> m_stops;
    quint64 m_stopGeneration = 0;

    bool m_refreshInFlight = false;
    bool m_passStarted = false;  // a pass has been started since the view model was made
    quint64 m_historyGeneration = 0;  // identifies the latest history request
    QTimer m_timer;
    QTimer m_serverWatch;
    bool m_serverWatchInFlight = false;
    QSet<const QObject*> m_holders;
    // Declared last: destroyed first, waiting for a running pass while the fields above live.
    std::unique_ptr<QThreadPool> m_worker;
};
