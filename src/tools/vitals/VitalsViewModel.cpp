// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsViewModel.h"

#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>

#include "core/MainThreadHandoff.h"
#include "core/StatsTrackerService.h"
#include "monitoring/processes/AnomalyDetectionService.h"
#include "monitoring/processes/MemoryPurge.h"
#include "monitoring/processes/ProcessEngine.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "platform/machine/ListeningSockets.h"
#include "shell/AppState.h"
#include "style/Formatters.h"

namespace {

// The application state that owns the view model, or the shared one.
AppState& ownerState(const QPointer<QObject>& owner) {
    if (auto* state = qobject_cast<AppState*>(owner.data())) return *state;
    return AppState::shared();
}

bool socketOnPort(const platform::machine::ListeningSocket& socket, qint64 port) {
    return socket.address.endsWith(QLatin1Char(':') + QString::number(port));
}

}  // namespace

VitalsViewModel::Environment VitalsViewModel::Environment::standard(QObject* owner) {
    const QPointer<QObject> guard(owner);
    Environment env;
    env.samplingPass = [] { return runVitalsSamplingPass(); };
    env.fetchHistory = [](HistoryTimeRange range, int maxPoints, QObject* context, MetricsHistoryService::Completion done) {
        MetricsHistoryService::shared().fetchHistory(range, maxPoints, context, std::move(done));
    };
    env.quitProcess = [](qint32 pid, bool force, quint64 ticks, const platform::Consent& yes) {
        return ProcessEngine::shared().quitProcess(pid, force, ticks, yes);
    };
    env.holdsPort = [](qint32 pid, qint64 port) {
        const auto sockets = platform::machine::readListeningSockets();
        return std::any_of(sockets.begin(), sockets.end(),
                           [&](const auto& s) { return s.pid == pid && socketOnPort(s, port); });
    };
    env.purgeRAM = [] { return ProcessEngine::shared().purgeRAM(); };
    env.dismissAnomaly = [](const QString& id) { AnomalyDetectionService::shared().dismissAnomaly(id); };
    env.services = ToolServices::standard();
    env.services.showToast = [guard](const QString& title, const QString& message, bool ok) {
        ownerState(guard).showToast(title, message, ok);
    };
    env.services.refreshMetrics = [guard] { ownerState(guard).refreshMetrics(); };
    env.publishSample = [guard](const SystemMetrics& sample) { ownerState(guard).publishMetrics(sample); };
    env.firstPassDelayMs = 3000;
    return env;
}

VitalsViewModel::VitalsViewModel(QObject* parent) : VitalsViewModel(Environment::standard(parent), parent) {}

VitalsViewModel::VitalsViewModel(Environment environment, QObject* parent)
    : VitalsFeed(parent), m_env(std::move(environment)), m_worker(std::make_unique<QThreadPool>()) {
    m_worker->setMaxThreadCount(1);
    m_timer.setInterval(m_env.intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &VitalsViewModel::refresh);
    if (m_env.firstPassDelayMs > 0) QTimer::singleShot(m_env.firstPassDelayMs, this, &VitalsViewModel::refresh);
    else refresh();
    m_timer.start();
}

void VitalsViewModel::holdSampling(const QObject* holder) {
    if (!holder || m_holders.contains(holder)) return;
    m_holders.insert(holder);
    // A holder that goes away without letting go lets go then.
    connect(holder, &QObject::destroyed, this, [this, holder] { releaseSampling(holder); });
    // A screen shown before the first pass (still waiting on the first picture) gets it at once;
    // after that the background passes keep the figures at most an interval old.
    if (!m_passStarted) refresh();
}

void VitalsViewModel::releaseSampling(const QObject* holder) { m_holders.remove(holder); }

VitalsViewModel::~VitalsViewModel() {
    m_timer.stop();
    m_worker->waitForDone();
}

void VitalsViewModel::play(Theme::SoundName sound) const {
    m_env.services.play(sound);
}

void VitalsViewModel::toast(const QString& title, const QString& message, bool isSuccess) {
    m_env.services.toast(title, message, isSuccess);
}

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
    if (m_refreshInFlight) return;
    m_refreshInFlight = true;
    m_passStarted = true;
    const QPointer<VitalsViewModel> guard(this);
    const auto pass = m_env.samplingPass;
    m_worker->start([guard, pass] {
        VitalsPassResult result = pass ? pass() : VitalsPassResult{};
        postToMainThread(guard, [result = std::move(result)](VitalsViewModel& vm) { vm.publish(result); });
    });
}

void VitalsViewModel::publish(const VitalsPassResult& result) {
    if (result.sample && m_env.publishSample) m_env.publishSample(*result.sample);
    m_apps = result.apps;
    emit aggregatedAppsChanged();
    m_typeSlices = result.memoryTypeSlices;
    emit memoryTypeSlicesChanged();
    m_appSlices = result.memoryAppSlices;
    emit memoryAppSlicesChanged();
    m_anomalies = result.anomalies;
    emit activeAnomaliesChanged();
    m_refreshInFlight = false;
    emit changed();
    // A stored range that had nothing yet is asked for again on every pass.
    if (m_range != HistoryTimeRange::live && m_points.isEmpty()) loadHistory(m_range);
}

void VitalsViewModel::setHistoryRange(HistoryTimeRange range) {
    m_range = range;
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
    m_env.fetchHistory(range, kHistoryPoints, this, [guard, generation, range](const QList<MetricDataPoint>& points) {
        if (!guard || guard->m_historyGeneration != generation || guard->m_range != range) return;
        guard->m_points = points;
        emit guard->historicalDataPointsChanged();
        emit guard->changed();
    });
}

void VitalsViewModel::dismissAnomaly(const SystemAnomaly& anomaly) {
    if (m_env.dismissAnomaly) m_env.dismissAnomaly(anomaly.id);
    m_anomalies.removeIf([&](const SystemAnomaly& a) { return a.id == anomaly.id; });
    emit activeAnomaliesChanged();
    emit changed();
    play(Theme::SoundName::pop);
}

void VitalsViewModel::toggleAppExpansion(qint32 pid) {
    if (!m_expanded.remove(pid)) m_expanded.insert(pid);
    emit expandedAppPidsChanged();
    emit changed();
    play(Theme::SoundName::pop);
}

void VitalsViewModel::followUpRefresh(int delayMs) {
    QTimer::singleShot(delayMs, this, [this] {
        refresh();
        m_env.services.refresh();
    });
}

void VitalsViewModel::quitApp(const AggregatedAppProcessInfo& app, bool force, const platform::Consent& yes) {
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
    // Only the process that was listed is signalled: a gone process or a reused id is refused.
    const auto outcome = m_env.quitProcess ? m_env.quitProcess(app.id, force, app.startTicks, yes)
                                           : platform::processes::SignalOutcome::Refused;
    play(Theme::SoundName::pop);
    followUpRefresh(m_env.quitFollowUpMs);
    const QuitToast said = quitToast(app, force, outcome);
    toast(said.title, said.message, said.success);
}

VitalsViewModel::QuitToast VitalsViewModel::quitToast(const AggregatedAppProcessInfo& app, bool force,
                                                      platform::processes::SignalOutcome outcome) {
    using platform::processes::SignalOutcome;
    switch (outcome) {
        case SignalOutcome::Sent: {
            // One signal goes to the entry's listed process: an entry of several processes (grouped
            // by name) says how many of them it reached.
            const qsizetype processes = app.childProcesses.size();
            if (processes <= 1)
                return {force ? QStringLiteral("Force Terminated") : QStringLiteral("App Closed"),
                        QStringLiteral("Closed ") + app.name + QStringLiteral(" to reclaim resources."), true};
            return {force ? QStringLiteral("Force Terminated") : QStringLiteral("Quit Requested"),
                    (force ? QStringLiteral("Forced 1 of ") : QStringLiteral("Asked 1 of ")) + app.name +
                        QStringLiteral("'s ") + Formatters::counted(processes, QStringLiteral("process"), QStringLiteral("processes")) +
                        (force ? QStringLiteral(" to end.") : QStringLiteral(" to quit.")),
                    true};
        }
        case SignalOutcome::NotPermitted:
            return {QStringLiteral("Not Closed"), app.name + QStringLiteral(" was not signalled: it belongs to another user."),
                    false};
        case SignalOutcome::Vanished:
            return {QStringLiteral("Not Closed"), app.name + QStringLiteral(" was not signalled: it has already quit."), false};
        case SignalOutcome::Refused:
            return {QStringLiteral("Not Closed"),
                    app.name + QStringLiteral(" was not signalled: its process changed since it was listed, or it is protected."),
                    false};
        case SignalOutcome::Failed: break;
    }
    return {QStringLiteral("Not Closed"), app.name + QStringLiteral(" was not signalled: the system refused the signal."), false};
}

std::optional<AggregatedAppProcessInfo> VitalsViewModel::appOfAnomaly(const SystemAnomaly& anomaly) const {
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
    play(Theme::SoundName::pop);
    const QPointer<VitalsViewModel> guard(this);
    const auto holdsPort = m_env.holdsPort;
    const auto quit = m_env.quitProcess;
    // The port check reads the kernel's socket table, so it runs off the main thread; the pid is
    // signalled only while it still holds the server's port.
    m_worker->start([guard, holdsPort, quit, project, force, yes] {
        const bool verified = holdsPort && holdsPort(project.pid, project.port);
        const bool sent =
            verified && quit && quit(project.pid, force, 0, yes) == platform::processes::SignalOutcome::Sent;
        postToMainThread(guard, [project, sent](VitalsViewModel& vm) {
            vm.followUpRefresh(vm.m_env.stopFollowUpMs);
            if (sent)
                vm.toast(QStringLiteral("Dev Server Stopped"),
                         QStringLiteral("Freed port :") + QString::number(project.port) +
                             QStringLiteral(" for project ") + project.projectName + QStringLiteral("."),
                         true);
            else
                vm.toast(QStringLiteral("Server Not Stopped"),
                         QStringLiteral("Port :") + QString::number(project.port) +
                             QStringLiteral(" is no longer held by that process."),
                         false);
        });
    });
}

void VitalsViewModel::freePort(const ListeningPortInfo& port, const platform::Consent& yes) {
    play(Theme::SoundName::pop);
    const QPointer<VitalsViewModel> guard(this);
    const auto holdsPort = m_env.holdsPort;
    const auto quit = m_env.quitProcess;
    m_worker->start([guard, holdsPort, quit, port, yes] {
        if (holdsPort && holdsPort(port.pid, port.port) && quit) quit(port.pid, true, 0, yes);
        postToMainThread(guard, [](VitalsViewModel& vm) { vm.followUpRefresh(vm.m_env.stopFollowUpMs); });
    });
}

void VitalsViewModel::purgeMemory() {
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
            return purge.isValid() && purge.resultCount() > 0 ? purge.result() : qint64(0);
        },
        [this](qint64 held) {
            // The purge held memory so the kernel would drop inactive caches; the free memory
            // afterwards is also what other programs released meanwhile, which cannot be told
            // apart, so no figure is credited to the purge nor recorded in the ledger.
            const qint64 bytes = std::max<qint64>(held, 0);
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
void VitalsViewModel::primaryAction(DeletionMode) { purgeMemory(); }
