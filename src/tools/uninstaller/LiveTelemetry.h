// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inspector's live readings of one application: every 3 seconds, off the main thread, the
// process engine's running applications are asked for the one with the inspected identifier; its
// CPU share, memory and processes become the latest sample and the last 24 samples are kept.

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "monitoring/ProcessRecords.h"

// The readings the inspector shows; plain state with the rule of one sample.
struct LiveTelemetryState {
    static constexpr int kHistoryLength = 24;
    double liveCPU = 0;
    qint64 liveMemoryBytes = 0;
    QList<double> liveCpuHistory;     // oldest first
    QList<double> liveMemoryHistory;  // MiB, oldest first
    QList<ChildProcessInfo> liveProcesses;
    qint32 liveProcessPID = 0;
    bool hasLiveTelemetry = false;

    // Takes one sample: the application's entry, or nothing when it is not running.
    void apply(const std::optional<AggregatedAppProcessInfo>& entry);
    // The highest CPU share and memory among the samples held (0 without one).
    double peakCPU() const;
    qint64 peakMemoryBytes() const;
};

// The first entry whose identifier equals `identifier` exactly.
std::optional<AggregatedAppProcessInfo> entryFor(const QList<AggregatedAppProcessInfo>& apps, const QString& identifier);

class LiveTelemetrySampler : public QObject {
    Q_OBJECT
public:
    using Fetch = std::function<QList<AggregatedAppProcessInfo>()>;  // runs on a worker thread
    static constexpr int kIntervalMs = 3000;

    explicit LiveTelemetrySampler(Fetch fetch = {}, QObject* parent = nullptr);

    // Starts sampling this application at once (and then every 3 s after each sample); an
    // application without identifier is not sampled and keeps the readings as they are.
    void setApplication(const std::optional<QString>& identifier);
    void stop();
    const LiveTelemetryState& state() const { return m_state; }
    int samplesTaken() const { return m_samples; }

signals:
    void sampled();

private:
    void sampleNow();

    Fetch m_fetch;
    std::optional<QString> m_identifier;
    LiveTelemetryState m_state;
    QTimer m_timer;
    quint64 m_generation = 0;
    bool m_inFlight = false;
    int m_samples = 0;
};
