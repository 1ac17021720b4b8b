// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/LiveTelemetry.h"

#include "monitoring/processes/ProcessEngine.h"
#include "platform/processes/ProcessTable.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "core/MainThreadHandoff.h"

#include <algorithm>
#include <cmath>

namespace {

// When the list already holds kHistoryLength entries, the oldest is dropped before appending, so a
// history never grows past 24 entries.
void push(QList<double>& history, double value) {
    if (history.size() >= LiveTelemetryState::kHistoryLength) history.removeFirst();
    history.append(value);
}

}  // namespace

// An empty entry resets everything, histories included, to the default state.
void LiveTelemetryState::apply(const std::optional<AggregatedAppProcessInfo>& entry) {
    if (!entry) {
        *this = LiveTelemetryState{};
        return;
    }
    // This must be computed before liveProcessPID is overwritten. With pid 100 then 100, the
    // second sample has a CPU reading. When the pid changes to 200 the reading is lost and the CPU
    // history restarts, while the memory history keeps running.
    hasCpuReading = hasLiveTelemetry && liveProcessPID == entry->id;
    hasLiveTelemetry = true;
    liveCPU = hasCpuReading ? entry->totalCpuPercent : 0.0;
    liveMemoryBytes = entry->totalMemoryBytes;
    liveProcesses = entry->childProcesses;
    liveProcessPID = entry->id;
    if (!hasCpuReading) liveCpuHistory.clear();  // another process than the one sampled before
    if (hasCpuReading) push(liveCpuHistory, liveCPU);
    // The value is stored in MiB: 52428800 bytes becomes 50.0. A negative byte count is clamped to
    // 0.
    push(liveMemoryHistory, double(std::max<qint64>(liveMemoryBytes, 0)) / 1048576.0);
}

double LiveTelemetryState::peakCPU() const {
    return liveCpuHistory.isEmpty() ? 0.0 : *std::max_element(liveCpuHistory.cbegin(), liveCpuHistory.cend());
}

qint64 LiveTelemetryState::peakMemoryBytes() const {
    // 50.0 × 1048576 rounds back to exactly 52428800.
    if (liveMemoryHistory.isEmpty()) return 0;
    // The history holds MiB as bytes ÷ 2^20, which a double keeps exactly.
    return std::llround(*std::max_element(liveMemoryHistory.cbegin(), liveMemoryHistory.cend()) * 1048576.0);
}

// The application's own process is counted once, whether or not the entry lists it.
int LiveTelemetryState::processCount() const {
    if (!hasLiveTelemetry) return 0;
    return int(otherProcesses().size()) + 1;
}

QList<ChildProcessInfo> LiveTelemetryState::otherProcesses() const {
    // The engine lists the application's own process among its processes; it is the parent row.
    QList<ChildProcessInfo> others;
    for (const ChildProcessInfo& process : liveProcesses)
        if (process.id != liveProcessPID && !others.contains(process)) others.append(process);
    return others;
}

std::optional<AggregatedAppProcessInfo> applicationProcessesNow(const InstalledAppInfo& app) {
    namespace pp = platform::processes;
    // app is captured by copy, so the pick stays valid on the worker thread after the caller's
    // object changes.
    const auto pick = [app](const QList<pp::ProcessInfo>& processes, const QList<pp::RunningApplication>& running) {
        QList<qint32> pids;
        for (const pp::ProcessInfo& process :
             processesOfApplication(processes, app, pp::currentUserId(), pp::currentProcessId(), running))
            pids << process.pid;
        return pids;
    };
    // The engine is keyed by the bundle identifier when there is one, else by the app's id.
    return ProcessEngine::shared().fetchPicked(app.bundleIdentifier.value_or(app.id), pick);
}

LiveTelemetrySampler::LiveTelemetrySampler(Fetch fetch, QObject* parent)
    : QObject(parent),
      m_fetch(fetch ? std::move(fetch) : Fetch(applicationProcessesNow)) {
    // The timer is single-shot and restarted only when a sample lands, so two fetches never
    // overlap on the timer's account.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &LiveTelemetrySampler::sampleNow);
}

void LiveTelemetrySampler::setApplication(const InstalledAppInfo& app) {
    // This is captured before m_app is replaced. Re-setting the same application keeps its
    // readings and histories.
    const bool other = !m_app || m_app->id != app.id;
    m_app = app;
    ++m_generation;  // a sample of the previous application is dropped when it arrives
    // The flag is cleared so a new fetch can start now; any fetch still running for the old
    // generation is discarded when it returns.
    m_inFlight = false;
    m_timer.stop();
    if (other && m_state != LiveTelemetryState{}) {
        m_state = LiveTelemetryState{};
        emit sampled();
    }
    sampleNow();
}

// A fetch already running still completes, but the generation bump makes its result a no-op.
void LiveTelemetrySampler::stop() {
    ++m_generation;
    m_inFlight = false;
    m_timer.stop();
}

void LiveTelemetrySampler::sampleNow() {
    if (!m_app || m_inFlight) return;
    m_inFlight = true;
    const quint64 generation = m_generation;
    runOffMainThread(
        this, [fetch = m_fetch, app = *m_app] { return fetch(app); },
        [this, generation](std::optional<AggregatedAppProcessInfo> entry) {
            // This is a stale result from before setApplication or stop; it leaves m_inFlight
            // untouched because that call already reset it.
            if (generation != m_generation) return;
            m_inFlight = false;
            m_state.apply(entry);
            ++m_samples;
            emit sampled();
            // The next sample follows 3 s after this one finished.
            m_timer.start(kIntervalMs);
        });
}
