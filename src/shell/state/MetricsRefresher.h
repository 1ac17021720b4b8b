// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The latest machine snapshot, fetched on a worker thread every interval, or handed in by another
// loop that took a sample (the vitals pass), so the application takes one sample per cycle.

#include <QObject>
#include <QTimer>
#include <functional>

#include "monitoring/SystemMetrics.h"

class MetricsRefresher : public QObject {
    Q_OBJECT
public:
    // `fetch` runs on a worker thread, never the main one.
    MetricsRefresher(std::function<SystemMetrics()> fetch, int intervalMs, QObject* parent = nullptr);

    const SystemMetrics& metrics() const { return m_metrics; }
    // Fetches once now and then every interval; a second call changes nothing.
    void start();
    // Starts one fetch on a worker unless one is already running (the request is then dropped).
    void refresh();
    bool isRefreshInFlight() const { return m_inFlight; }
    // Shows a sample another loop took; the own refresh then waits a full interval from now.
    void publish(const SystemMetrics& sample);

signals:
    void metricsChanged();

private:
    std::function<SystemMetrics()> m_fetch;
    int m_intervalMs;
    SystemMetrics m_metrics;
    QTimer m_timer;
    bool m_inFlight = false;
    bool m_started = false;
};
