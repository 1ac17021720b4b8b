// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inspector's live readings of one application: every 3 seconds, off the main thread, the
// process engine is asked for the application's processes, chosen by the one rule of what is an
// application's (processesOfApplication: the list, the check before the question and the quit use
// it too), every process of it however small; its CPU share, memory and processes become the
// latest sample and the last 24 samples are kept. Memory reads true from the first sample; a CPU
// share is a difference between two passes, so it is shown from the second sample on, 3 seconds
// later.

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "monitoring/ProcessRecords.h"
#include "tools/uninstaller/InstalledAppInfo.h"

// The readings the inspector shows; plain state with the rule of one sample.
struct LiveTelemetryState {
    static constexpr int kHistoryLength = 24;
    double liveCPU = 0;  // meaningful only with hasCpuReading
    qint64 liveMemoryBytes = 0;
    QList<double> liveCpuHistory;     // oldest first
    QList<double> liveMemoryHistory;  // MiB, oldest first
    QList<ChildProcessInfo> liveProcesses;
    qint32 liveProcessPID = 0;
    bool hasLiveTelemetry = false;
    // Whether the previous sample found the same process too, so the share measures the time
    // between them. The first sample's share is the process's average over its whole life (or 0
    // for one just started): never shown as the share now, nor kept in the CPU history.
    bool hasCpuReading = false;

    // Takes one sample: the application's entry, or nothing when it is not running.
    void apply(const std::optional<AggregatedAppProcessInfo>& entry);
    // The highest CPU share and memory among the samples held (0 without one).
    double peakCPU() const;
    qint64 peakMemoryBytes() const;
    // How many processes the application runs: its own process once, with every other process of
    // the entry (0 without a sample). The header and the process tree both show this count.
    int processCount() const;
    // The entry's processes other than the application's own, in the entry's order: the rows
    // below the application's own row.
    QList<ChildProcessInfo> otherProcesses() const;

    bool operator==(const LiveTelemetryState&) const = default;
};


// The application's processes now, chosen by processesOfApplication from one pass of the process
// engine, as one entry; nothing when none runs. The sampler's own fetch.
std::optional<AggregatedAppProcessInfo> applicationProcessesNow(const InstalledAppInfo& app);

class LiveTelemetrySampler : public QObject {
    Q_OBJECT
public:
    // The application's processes as one entry, or nothing when none runs; runs on a worker thread.
    using Fetch = std::function<std::optional<AggregatedAppProcessInfo>(const InstalledAppInfo& app)>;
    static constexpr int kIntervalMs = 3000;

    explicit LiveTelemetrySampler(Fetch fetch = {}, QObject* parent = nullptr);

    // Starts sampling this application at once (and then 3 s after each sample ends). The readings
    // belong to the application shown: another application starts with none, so no count, peak or
    // chart of the previous one is shown.
    void setApplication(const InstalledAppInfo& app);
    void stop();
    const LiveTelemetryState& state() const { return m_state; }
    int samplesTaken() const { return m_samples; }

signals:
    // The readings changed: a sample arrived, or another application's were cleared.
    void sampled();

private:
    void sampleNow();

    Fetch m_fetch;
    std::optional<InstalledAppInfo> m_app;
    LiveTelemetryState m_state;
    QTimer m_timer;
    quint64 m_generation = 0;
    bool m_inFlight = false;
    int m_samples = 0;
};
