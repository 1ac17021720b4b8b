// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/MetricsRefresher.h"

#include "core/MainThreadHandoff.h"

MetricsRefresher::MetricsRefresher(std::function<SystemMetrics()> fetch, int intervalMs, QObject* parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_intervalMs(intervalMs), m_metrics(SystemMetrics::placeholder()) {}

void MetricsRefresher::start() {
    if (m_started) return;
    m_started = true;
    // The first fetch starts at once, so the figure does not wait a full interval after start().
    refresh();
    m_timer.setInterval(m_intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &MetricsRefresher::refresh);
    m_timer.start();
}

void MetricsRefresher::refresh() {
    // While a fetch runs, timer ticks and direct calls are dropped, not queued. The flag falls
    // only when a result comes back.
    if (m_inFlight || !m_fetch) return;
    m_inFlight = true;
    // Should the state go away first, the result is dropped.
    runOffMainThread(this, m_fetch, [this](SystemMetrics metrics) {
        m_metrics = std::move(metrics);
        emit metricsChanged();
        // The flag is cleared after the emit, so a slot on metricsChanged that calls refresh() is
        // still dropped.
        m_inFlight = false;
    });
}

void MetricsRefresher::publish(const SystemMetrics& sample) {
    m_metrics = sample;
    emit metricsChanged();
    // Restarting only an active timer means publish() before start() does not start the periodic
    // fetch.
    if (m_timer.isActive()) m_timer.start();  // restarts the interval
}
