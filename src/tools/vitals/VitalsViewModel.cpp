// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsViewModel.h"

#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>

#include "core/MainThreadHandoff.h"
#include "core/StatsTrackerService.h"
#include "core/WorkerPool.h"
#include "monitoring/processes/AnomalyDetectionService.h"
#include "monitoring/processes/MemoryPurge.h"
#include "monitoring/processes/ProcessEngine.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "platform/machine/ListeningSockets.h"
#include "platform/processes/ProcessTable.h"
#include "shell/AppState.h"
#include "style/Formatters.h"

namespace {

// The application state that owns the view model, or the shared one.
AppState& ownerState(const QPointer<QObject>& owner) {
    // A null or vanished owner, or one that is not an AppState, falls back to the shared state, so
    // a view model made without a parent publishes to the shared application state.
    if (auto* state = qobject_cast<AppState*>(owner.data())) return *state;
    return AppState::shared();
}

bool socketOnPort(const platform::machine::ListeningSocket& socket, qint64 port) {
    return socket.address.endsWith(QLatin1Char(':') + QString::number(port));
}

}  // namespace

VitalsViewModel::Environment VitalsViewModel::Environment::standard(QObject* owner) {
    // The lambdas below capture this QPointer rather than the raw owner, so once the owner is
    // destroyed ownerState sees null and turns to the shared state.
    const QPointer<QObject> guard(owner);
    Environment env;
    env.samplingPass = [] { return runVitalsSamplingPass(); };
    env.fetchHistory = [](HistoryTimeRange range, int maxPoints, QObject* context, MetricsHistoryService::Completion done) {
        MetricsHistoryService::shared().fetchHistory(range, maxPoints, context, std::move(done));
    };
    env.quitProcess = [](qint32 pid, bool force, quint64 ticks, const platform::Consent& yes) {
        return ProcessEngine::shared().quitProcess(pid, force, ticks, yes);
    };
    // Each call reads the whole listening-socket table and looks for one entry with both this pid
    // and this port; callers run it on a worker.
    env.holdsPort = [](qint32 pid, qint64 port) {
        const auto sockets = platform::machine::readListeningSockets();
        return std::any_of(sockets.begin(), sockets.end(),
                           [&](const auto& s) { return s.pid == pid && socketOnPort(s, port); });
    };
    env.processStart = [](qint32 pid) { return platform::processes::processStartTicks(pid); };
    env.stillRuns = [](qint32 pid, quint64 ticks) { return platform::processes::stillRuns(pid, ticks); };
    env.forgetListeners = [](qint32 pid) { SystemMonitorService::shared().forgetEndedProcess(pid); };
    // Copies the current metrics, drops every development server and listening port of the pid,
    // and republishes them, so the rows vanish before the next sampling pass replaces the sample.
    env.withdrawListeners = [guard](qint32 pid) {
        AppState& state = ownerState(guard);
        SystemMetrics metrics = state.systemMetrics();
        metrics.devProjects.removeIf([pid](const DevProjectServerInfo& s) { return s.pid == pid; });
        metrics.listeningPorts.removeIf([pid](const ListeningPortInfo& p) { return p.pid == pid; });
        state.publishMetrics(metrics);
    };
    env.listedServers = [guard] { return ownerState(guard).systemMetrics().devProjects; };
    env.purgeRAM = [] { return ProcessEngine::shared().purgeRAM(); };
    env.dismissAnomaly = [](const QString& id) { AnomalyDetectionService::shared().dismissAnomaly(id); };
    // The standard services are kept, and then toasts and the metrics refresh are rerouted through
    // the owning state found at call time.
    env.services = ToolServices::standard();
    env.services.showToast = [guard](const QString& title, const QString& message, bool ok) {
        ownerState(guard).showToast(title, message, ok);
    };
    env.services.refreshMetrics = [guard] { ownerState(guard).refreshMetrics(); };
    env.publishSample = [guard](const SystemMetrics& sample) { ownerState(guard).publishMetrics(sample); };
    // The Environment default is 0, which runs the first pass at once; the standard environment
    // delays it by 3 s instead.
    env.firstPassDelayMs = 3000;
    return env;
}

VitalsViewModel::VitalsViewModel(QObject* parent) : VitalsViewModel(Environment::standard(parent), parent) {}

VitalsViewModel::VitalsViewModel(Environment environment, QObject* parent)
    : VitalsFeed(parent), m_env(std::move(environment)), m_worker(std::make_unique<QThreadPool>()) {
    // The benchmark state is parented to the view model, so Qt deletes it with the view model; its
    // sounds go through play and so through the tool's services.
    m_benchmark = new BenchmarkState(
        m_env.runBenchmark, [this](Theme::SoundName sound) { play(sound); }, this);
    // A single thread means a second task on this pool waits in its queue rather than running
    // alongside the first; refresh's in-flight flag keeps even the queue to one pass.
    m_worker->setMaxThreadCount(1);
    waitForAtApplicationEnd(*m_worker);
    m_timer.setInterval(m_env.intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &VitalsViewModel::refresh);
    // With the standard 3000 ms delay and 5000 ms interval, passes start at about 3 s, 5 s, 10 s
    // and so on; a tick that lands while a pass runs is dropped by refresh.
    if (m_env.firstPassDelayMs > 0) QTimer::singleShot(m_env.firstPassDelayMs, this, &VitalsViewModel::refresh);
    else refresh();
    m_timer.start();
    // The watch ticks from construction onwards, but watchServers returns at once until some
    // screen holds the view model.
    m_serverWatch.setInterval(m_env.serverWatchMs);
    connect(&m_serverWatch, &QTimer::timeout, this, &VitalsViewModel::watchServers);
    m_serverWatch.start();
}

void VitalsViewModel::holdSampling(const QObject* holder) {
    // Null and repeated holders are ignored, so each holder is counted once and a single release
    // frees it.
    if (!holder || m_holders.contains(holder)) return;
    m_holders.insert(holder);
    // A holder that goes away without letting go lets go then.
    connect(holder, &QObject::destroyed, this, [this, holder] { releaseSampling(holder); });
    // A screen shown before the first pass (still waiting on the first picture) gets it at once;
    // after that the background passes keep the figures at most an interval old.
    if (!m_passStarted) refresh();
}

// Releasing a holder that is not held does nothing; once the set is empty, watchServers stops
// looking.
void VitalsViewModel::releaseSampling(const QObject* holder) { m_holders.remove(holder); }

VitalsViewModel::~VitalsViewModel() {
    // The timers stop first so that no new pass or server look is queued while the destructor
    // blocks on the pass that is running.
    m_timer.stop();
    m_serverWatch.stop();
    m_worker->waitForDone();
}

void VitalsViewModel::play(Theme::SoundName sound) const {
    m_env.services.play(sound);
}

void VitalsViewModel::toast(const QString& title, const QString& message, bool isSuccess) {
    m_env.services.toast(title, message, isSuccess);
}

// Emits even when the tab is unchanged, so a screen that redraws on changed() redraws each time;
// the setters below behave the same way.
void VitalsViewModel::setSelectedTab(SubsystemTab tab) {
    m_selectedTab = tab;
    emit selectedTabChanged();
    emit changed();
}

void VitalsViewModel::setSearchQuery(const QString& query) {
    m_searchQuery = query;
    emit searchQueryChanged();
    emit changed();
}

void VitalsViewModel::setShowingSnapshotModal(bool showing) {
    m_showingSnapshot = showing;
    emit showingSnapshotModalChanged();
    emit changed();
}

QList<AggregatedAppProcessInfo> VitalsViewModel::filteredAggregatedApps(bool cpu) const {
    QList<AggregatedAppProcessInfo> list;
    // Only blanks and tabs count as empty; a query is matched as typed, untrimmed.
    const bool blank = std::all_of(m_searchQuery.begin(), m_searchQuery.end(),
                                   [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
    for (const AggregatedAppProcessInfo& app : m_apps)
        if (blank || app.name.contains(m_searchQuery, Qt::CaseInsensitive)) list.append(app);
    vitals_rules::sortForColumn(list, cpu);
    return list;
}

void VitalsViewModel::refresh() {
    // A request during a running pass is dropped, not queued: timer ticks, a new holder and
    // follow-up refreshes all fold into the pass already under way.
    if (m_refreshInFlight) return;
    m_refreshInFlight = true;
    m_passStarted = true;
    // The worker task captures the guard and a copy of the pass function, not this, and hands the
    // guard to postToMainThread along with the result.
    const QPointer<VitalsViewModel> guard(this);
    const auto pass = m_env.samplingPass;
    m_worker->start([guard, pass] {
        // With no sampling pass configured, an empty result is published: the lists are emptied
        // and the in-flight flag is cleared all the same.
        VitalsPassResult result = pass ? pass() : VitalsPassResult{};
        postToMainThread(guard, [result = std::move(result)](VitalsViewModel& vm) { vm.publish(result); });
    });
}

void VitalsViewModel::publish(const VitalsPassResult& result) {
    // The shell gets the machine sample before the lists are replaced; each list is replaced
    // whole, never merged.
    if (result.sample && m_env.publishSample) m_env.publishSample(*result.sample);
    m_apps = result.apps;
    emit aggregatedAppsChanged();
    m_typeSlices = result.memoryTypeSlices;
    emit memoryTypeSlicesChanged();
    m_appSlices = result.memoryAppSlices;
    m_appWhole = result.memoryAppWholeBytes;
    emit memoryAppSlicesChanged();
    m_anomalies = result.anomalies;
    emit activeAnomaliesChanged();
    // Cleared only here, so every refresh between the start of a pass and its publish is dropped.
    m_refreshInFlight = false;
    emit changed();
    // A stored range that had nothing yet is asked for again on every pass.
    if (m_range != HistoryTimeRange::live && m_points.isEmpty()) loadHistory(m_range);
}

void VitalsViewModel::setHistoryRange(HistoryTimeRange range) {
    m_range = range;
    // The generation is raised before any fetch, so every answer still due from earlier requests
    // fails the check in loadHistory; live clears the points and fetches nothing.
    ++m_historyGeneration;
    emit selectedHistoryRangeChanged();
    if (range == HistoryTimeRange::live) {
        m_points.clear();
        emit historicalDataPointsChanged();
    } else {
        loadHistory(range);
    }
    emit changed();
    play(Theme::SoundName::pop);
}

void VitalsViewModel::loadHistory(HistoryTimeRange range) {
    if (!m_env.fetchHistory) return;
    // Only the answer to the latest request is shown: a late answer for an earlier range, or for
    // the same range asked before a newer request, is dropped.
    const quint64 generation = m_historyGeneration;
    const QPointer<VitalsViewModel> guard(this);
    // Choosing range A (generation 1) and then B (generation 2) means A's answer, arriving late,
    // carries 1 ≠ 2 and is dropped; the guard also drops answers after destruction.
    m_env.fetchHistory(range, kHistoryPoints, this, [guard, generation, range](const QList<MetricDataPoint>& points) {
        if (!guard || guard->m_historyGeneration != generation || guard->m_range != range) return;
        guard->m_points = points;
        emit guard->historicalDataPointsChanged();
        emit guard->changed();
    });
}

void VitalsViewModel::dismissAnomaly(const SystemAnomaly& anomaly) {
    // The local removal happens even without a dismiss service, but it lasts only until the next
    // pass replaces the whole list.
    if (m_env.dismissAnomaly) m_env.dismissAnomaly(anomaly.id);
    m_anomalies.removeIf([&](const SystemAnomaly& a) { return a.id == anomaly.id; });
    emit activeAnomaliesChanged();
    emit changed();
    play(Theme::SoundName::pop);
}

void VitalsViewModel::toggleAppExpansion(qint32 pid) {
    // QSet::remove returns false when the pid is absent, and only then is it inserted, which makes
    // this a toggle.
    if (!m_expanded.remove(pid)) m_expanded.insert(pid);
    emit expandedAppPidsChanged();
    emit changed();
    play(Theme::SoundName::pop);
}

void VitalsViewModel::followUpRefresh(int delayMs) {
    // The timer's context is this, so Qt drops it if the view model is destroyed first; both the
    // view model's own pass and the shell's metrics are refreshed.
    QTimer::singleShot(delayMs, this, [this] {
        refresh();
        m_env.services.refresh();
    });
}

void VitalsViewModel::quitApp(const AggregatedAppProcessInfo& app, bool force, const platform::Consent& yes) {
    // These refusals come before any sound or signal, whatever consent the caller passed.
    if (app.isSessionProcess) {
        // The desktop itself, or what this program runs in: never signalled, whatever asked.
        toast(QStringLiteral("Not Closed"),
              app.name + QStringLiteral(" runs your desktop session or Harborstead itself; closing it would end them."),
              false);
        return;
    }
    if (app.belongsToAnotherUser) {
        // The kernel refuses a signal to another user's process; it is never offered, whatever asked.
        toast(QStringLiteral("Not Closed"), app.name + QStringLiteral(" was not signalled: it belongs to another user."),
              false);
        return;
    }
    play(Theme::SoundName::pop);
    // Every process the entry counts is signalled, each only while it is the process that was
    // listed (a gone process or a reused id is refused). The checks read the process folder, so
    // they run off the main thread.
    const QList<std::pair<qint32, quint64>> targets = app.processesToSignal();
    const auto quit = m_env.quitProcess;
    runOffMainThread(
        this,
        [quit, targets, force, yes] {
            QList<platform::processes::SignalOutcome> outcomes;
            for (const auto& [pid, ticks] : targets)
                outcomes.append(quit ? quit(pid, force, ticks, yes) : platform::processes::SignalOutcome::Refused);
            return outcomes;
        },
        [this, app, force](const QList<platform::processes::SignalOutcome>& outcomes) {
            // The refresh waits quitFollowUpMs (300 ms by default) so the list can show the
            // processes that have ended.
            followUpRefresh(m_env.quitFollowUpMs);
            const QuitToast said = quitToast(app, force, outcomes);
            toast(said.title, said.message, said.success);
        });
}

namespace {

using platform::processes::SignalOutcome;

// Why a process (or, `several`, the processes) of an entry was not signalled.
QString notSignalledBecause(SignalOutcome outcome, bool several) {
    // Failed, and any value not named here, reaches the generic reason after the switch.
    switch (outcome) {
        case SignalOutcome::NotPermitted:
            return several ? QStringLiteral("they belong to another user") : QStringLiteral("it belongs to another user");
        case SignalOutcome::Vanished:
            return several ? QStringLiteral("they had already quit") : QStringLiteral("it has already quit");
        case SignalOutcome::Refused:
            return several ? QStringLiteral("they changed since they were listed, or are protected")
                           : QStringLiteral("its process changed since it was listed, or it is protected");
        case SignalOutcome::Sent:
        case SignalOutcome::Failed: break;
    }
    return QStringLiteral("the system refused the signal");
}

// The outcome that says most about processes that were not signalled: a refusal before a process
// that had simply quit already.
SignalOutcome tellingOutcome(const QList<SignalOutcome>& outcomes) {
    // The order of preference is NotPermitted, then Refused, then Failed, and finally Vanished:
    // [Vanished, Refused] gives Refused, and an empty list gives Vanished.
    for (const SignalOutcome o : {SignalOutcome::NotPermitted, SignalOutcome::Refused, SignalOutcome::Failed})
        if (outcomes.contains(o)) return o;
    return SignalOutcome::Vanished;
}

}  // namespace

VitalsViewModel::QuitToast VitalsViewModel::quitToast(const AggregatedAppProcessInfo& app, bool force,
                                                      const QList<SignalOutcome>& outcomes) {
    const qsizetype processes = outcomes.size();
    const qsizetype sent = outcomes.count(SignalOutcome::Sent);
    QList<SignalOutcome> unsent = outcomes;
    unsent.removeAll(SignalOutcome::Sent);
    // processes ≤ 1 together with sent == 1 means exactly one process, and it was signalled.
    if (processes <= 1 && sent == 1)
        return {force ? QStringLiteral("Force Terminated") : QStringLiteral("App Closed"),
                QStringLiteral("Closed ") + app.name + QStringLiteral(" to reclaim resources."), true};
    // Nothing was sent: the wording stays singular even for an entry of several processes; with no
    // outcomes at all it says the app "has already quit".
    if (sent == 0)
        return {QStringLiteral("Not Closed"),
                app.name + QStringLiteral(" was not signalled: ") +
                    notSignalledBecause(tellingOutcome(unsent), /*several=*/false) + QLatin1Char('.'),
                false};
    // An entry of several processes says how many of them it reached, and why not the rest.
    const QString title = force ? QStringLiteral("Force Terminated") : QStringLiteral("Quit Requested");
    const QString verb = force ? QStringLiteral("Forced ") : QStringLiteral("Asked ");
    const QString ending = force ? QStringLiteral(" to end") : QStringLiteral(" to quit");
    const QString counted = Formatters::counted(processes, QStringLiteral("process"), QStringLiteral("processes"));
    // Every process was reached, so no reason is needed.
    if (sent == processes) return {title, verb + app.name + QStringLiteral("'s ") + counted + ending + QLatin1Char('.'), true};
    // For example, outcomes [Sent, Sent, Vanished] give sent 2 of 3, why Vanished, a message
    // naming 2 of the count and saying the others had already quit, and success true.
    const SignalOutcome why = tellingOutcome(unsent);
    return {title,
            verb + QString::number(sent) + QStringLiteral(" of ") + app.name + QStringLiteral("'s ") + counted + ending +
                QStringLiteral("; the others were not signalled: ") + notSignalledBecause(why, /*several=*/true) +
                QLatin1Char('.'),
            why == SignalOutcome::Vanished};
}

std::optional<AggregatedAppProcessInfo> VitalsViewModel::appOfAnomaly(const SystemAnomaly& anomaly) const {
    // The entry is found where its id equals the anomaly's pid, and a copy of it is returned.
    const auto it = std::find_if(m_apps.begin(), m_apps.end(), [&](const auto& app) { return app.id == anomaly.pid; });
    if (it == m_apps.end()) return std::nullopt;
    return *it;
}

void VitalsViewModel::quitAnomalyApp(const SystemAnomaly& anomaly, bool force, const platform::Consent& yes) {
    // A process no longer listed is never signalled: its id may belong to another program by now.
    if (const auto app = appOfAnomaly(anomaly)) quitApp(*app, force, yes);
    dismissAnomaly(anomaly);
    play(Theme::SoundName::complete);
}

void VitalsViewModel::stopDevProject(const DevProjectServerInfo& project, bool force, const platform::Consent& yes) {
    stopListener(project, force, yes, /*announce=*/true);
}

void VitalsViewModel::freePort(const ListeningPortInfo& port, const platform::Consent& yes) {
    // The port is wrapped as a server so the same stop path runs; with announce false, stopSettled
    // toasts only a stillRunning outcome.
    stopListener(DevProjectServerInfo(port.processName, QString(), port.port, port.pid, port.processName, QString(),
                                      port.interface == QLatin1String("localhost")),
                 /*force=*/false, yes, /*announce=*/false);
}

namespace {

// Whether the server's process is the one that was found and still runs; with no start time
// noted, whether a process of its id is there at all.
struct ProcessLook {
    std::function<std::optional<quint64>(qint32 pid)> processStart;
    std::function<bool(qint32 pid, quint64 startTicks)> stillRuns;

    bool serverRuns(const DevProjectServerInfo& server) const {
        // With neither function, every server counts as running and none is withdrawn; with start
        // ticks but no stillRuns, a server counts as ended.
        if (!processStart && !stillRuns) return true;  // an environment that cannot look at processes
        if (server.startTicks != 0) return stillRuns && stillRuns(server.pid, server.startTicks);
        // A start time of 0 means none was noted, so the presence of any process with the pid is
        // enough.
        return processStart && processStart(server.pid).has_value();
    }
};

}  // namespace

QList<DevProjectServerInfo> VitalsViewModel::stillRunningServers(const QList<DevProjectServerInfo>& servers) {
    QList<DevProjectServerInfo> running;
    for (const DevProjectServerInfo& server : servers) {
        // This runs on the calling thread; each server found not running is forgotten and
        // withdrawn, one republish of the metrics per pid.
        if (ProcessLook{m_env.processStart, m_env.stillRuns}.serverRuns(server)) {
            running << server;
            continue;
        }
        if (m_env.forgetListeners) m_env.forgetListeners(server.pid);
        if (m_env.withdrawListeners) m_env.withdrawListeners(server.pid);
    }
    return running;
}

void VitalsViewModel::watchServers() {
    // Only while a screen shows the figures, and one look at a time.
    if (m_holders.isEmpty() || m_serverWatchInFlight || !m_env.listedServers) return;
    const QList<DevProjectServerInfo> servers = m_env.listedServers();
    // Returns before the flag is set, so an empty list never blocks later looks.
    if (servers.isEmpty()) return;
    m_serverWatchInFlight = true;
    const ProcessLook look{m_env.processStart, m_env.stillRuns};
    const auto forget = m_env.forgetListeners;
    runOffMainThread(
        this,
        [look, forget, servers] {
            QList<qint32> ended;
            for (const DevProjectServerInfo& server : servers)
                if (!look.serverRuns(server)) {
                    if (forget) forget(server.pid);
                    ended << server.pid;
                }
            return ended;
        },
        [this](const QList<qint32>& ended) {
            m_serverWatchInFlight = false;
            for (const qint32 pid : ended)
                if (m_env.withdrawListeners) m_env.withdrawListeners(pid);
        });
}

void VitalsViewModel::stopListener(const DevProjectServerInfo& server, bool force, const platform::Consent& yes,
                                   bool announce) {
    play(Theme::SoundName::pop);
    // A force reaches only the process that was asked and did not stop (the same start time).
    std::optional<quint64> unstopped;
    // A force after a stillRunning outcome reuses that process's start ticks and its announce
    // flag, so a server first asked through stopDevProject stays announced even if forced through
    // freePort.
    if (const auto it = m_stops.constFind(server.id); force && it != m_stops.constEnd() && it->stillRunning) {
        unstopped = it->startTicks;
        announce = it->announce;
    }
    // The new generation replaces any entry for this server, so completions and polls of the
    // earlier request find a different generation and return.
    const quint64 generation = ++m_stopGeneration;
    StopWatch watch;
    watch.generation = generation;
    watch.announce = announce;
    watch.forced = force;
    m_stops.insert(server.id, watch);

    const auto holdsPort = m_env.holdsPort;
    const auto processStart = m_env.processStart;
    const auto stillRuns = m_env.stillRuns;
    const auto quit = m_env.quitProcess;
    // Which process it is, whether it still holds the server's port and the signal all read the
    // kernel's tables, so they run off the main thread.
    runOffMainThread(
        this,
        [holdsPort, processStart, stillRuns, quit, server, force, yes, unstopped]() -> std::optional<quint64> {
            // The ticks come from the earlier, unstopped process only if it still runs; otherwise
            // the pid must hold the port, and if processStart then finds no process, ticks stays
            // empty.
            std::optional<quint64> ticks;
            if (unstopped) {
                if (stillRuns && stillRuns(server.pid, *unstopped)) ticks = unstopped;
            } else if (holdsPort && holdsPort(server.pid, server.port)) {
                // Without processStart the ticks are 0, which quitProcess receives as the expected
                // start.
                ticks = processStart ? processStart(server.pid) : std::optional<quint64>(0);
            }
            // A missing quit function and any outcome other than Sent are reported just like a
            // port that is no longer held.
            if (!ticks || !quit || quit(server.pid, force, *ticks, yes) != platform::processes::SignalOutcome::Sent)
                return std::nullopt;
            return ticks;
        },
        [this, server, generation](const std::optional<quint64>& ticks) {
            const auto it = m_stops.find(server.id);
            // Without this check an older request's answer would overwrite the state of a newer
            // stop.
            if (it == m_stops.end() || it->generation != generation) return;  // a newer request took over
            if (!ticks) {
                const bool announce = it->announce;
                m_stops.erase(it);
                stopSettled(server, ServerStop::notStopped, announce,
                            QStringLiteral("Port :") + QString::number(server.port) +
                                QStringLiteral(" is no longer held by that process."));
                return;
            }
            // The signalled process's ticks are kept for the polls, and the grace clock starts
            // only now, after the signal was sent.
            it->startTicks = *ticks;
            it->since.start();
            watchStop(server, generation);
        });
}

void VitalsViewModel::watchStop(const DevProjectServerInfo& server, quint64 generation) {
    // Looked at every few moments on a worker; the main thread never waits for the process.
    QTimer::singleShot(m_env.stopPollMs, this, [this, server, generation] {
        const auto it = m_stops.constFind(server.id);
        if (it == m_stops.constEnd() || it->generation != generation) return;
        const quint64 ticks = it->startTicks;
        const bool pastGrace = it->since.elapsed() >= m_env.stopGraceMs;
        const auto stillRuns = m_env.stillRuns;
        const auto forget = m_env.forgetListeners;
        runOffMainThread(
            this,
            [stillRuns, forget, server, ticks] {
                // Without stillRuns, the process counts as ended at the first look.
                const bool running = stillRuns && stillRuns(server.pid, ticks);
                if (!running && forget) forget(server.pid);
                return running;
            },
            [this, server, generation, pastGrace](bool running) {
                const auto it = m_stops.find(server.id);
                if (it == m_stops.end() || it->generation != generation) return;
                const bool announce = it->announce;
                if (!running) {
                    m_stops.erase(it);
                    if (m_env.withdrawListeners) m_env.withdrawListeners(server.pid);
                    stopSettled(server, ServerStop::stopped, announce,
                                QStringLiteral("Freed port :") + QString::number(server.port) +
                                    QStringLiteral(" for project ") + server.projectName + QStringLiteral("."));
                    return;
                }
                // Still within the grace period: another look follows under the same generation.
                if (!pastGrace) return watchStop(server, generation);
                // A forced stop that outlives the grace is given up on; the entry goes, so
                // isStopping turns false.
                if (it->forced) {
                    m_stops.erase(it);
                    stopSettled(server, ServerStop::notStopped, announce,
                                server.projectName + QStringLiteral(" is still running, even after it was forced to end."));
                    return;
                }
                // The entry is kept and no further look is scheduled: isStopping stays true, and a
                // later forced stopListener reaches only this process.
                it->stillRunning = true;
                stopSettled(server, ServerStop::stillRunning, announce,
                            server.projectName + QStringLiteral(" did not stop when asked and is still running."));
            });
    });
}

void VitalsViewModel::stopSettled(const DevProjectServerInfo& server, ServerStop outcome, bool announce,
                                  const QString& message) {
    // A server still running stays listed, so there is nothing for a refresh to show.
    if (outcome != ServerStop::stillRunning) followUpRefresh(m_env.stopFollowUpMs);
    // stillRunning is always toasted, even for a port, since the screen that asked must offer to
    // force it.
    if (announce || outcome == ServerStop::stillRunning) {
        const QString title = outcome == ServerStop::stopped        ? QStringLiteral("Dev Server Stopped")
                              : outcome == ServerStop::stillRunning ? QStringLiteral("Server Still Running")
                                                                    : QStringLiteral("Server Not Stopped");
        toast(title, message, outcome == ServerStop::stopped);
    }
    emit serverStopEnded(server, outcome);
}

void VitalsViewModel::purgeMemory() {
    // A purge already running, or no purge function, returns before the flag, the sound or the
    // signals.
    if (m_isPurging || !m_env.purgeRAM) return;
    m_isPurging = true;
    emit isPurgingChanged();
    emit changed();
    play(Theme::SoundName::hero);
    // The purge answers with a future of its own; a worker waits for it and hands the bytes back.
    QFuture<qint64> purge = m_env.purgeRAM();
    runOffMainThread(
        this,
        [purge]() mutable {
            purge.waitForFinished();
            // An invalid future, or one without a result, counts as 0 bytes.
            return purge.isValid() && purge.resultCount() > 0 ? purge.result() : qint64(0);
        },
        [this](qint64 held) {
            // The purge held memory so the kernel would drop inactive caches; the free memory
            // afterwards is also what other programs released meanwhile, which cannot be told
            // apart, so no figure is credited to the purge nor recorded in the ledger.
            const qint64 bytes = std::max<qint64>(held, 0);
            // This pass is dropped if one is already in flight; the shell's refresh runs all the
            // same.
            refresh();
            m_env.services.refresh();
            m_lastPurgeHeld = bytes;
            m_isPurging = false;
            emit isPurgingChanged();
            emit changed();
            play(Theme::SoundName::complete);
            toast(QStringLiteral("Memory Purged"), memory_purge::sentence(bytes), true);
            emit purgeFinished(bytes);
        });
}

// --- The shell's commands ---------------------------------------------------------------------

void VitalsViewModel::scanOrRefresh() { purgeMemory(); }
// Both shell commands purge memory, and the deletion mode is ignored; hasWorkFor reports no work
// for primaryAction while a purge runs, and purgeMemory itself returns at once then.
void VitalsViewModel::primaryAction(DeletionMode) { purgeMemory(); }
