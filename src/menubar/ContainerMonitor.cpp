// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubar/ContainerMonitor.h"

#include <QPointer>

#include "core/MainThreadHandoff.h"
#include "core/WorkerPool.h"

ContainerMonitor::ContainerMonitor(QObject* parent) : ContainerMonitor(Environment{}, parent) {}

ContainerMonitor::ContainerMonitor(Environment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment)), m_pool(std::make_unique<QThreadPool>()) {
    // With a single worker, tasks run in the order they were queued; stop() depends on this so its
    // follow-up listing runs only after the stop command.
    m_pool->setMaxThreadCount(1);
    waitForAtApplicationEnd(*m_pool);
}

// Blocks until the queued listing and stop tasks have run, so no worker is still running when the
// monitor's members are destroyed.
ContainerMonitor::~ContainerMonitor() { m_pool->waitForDone(); }

void ContainerMonitor::refresh() {
    // Every refresh takes a new number. An answer that arrives after a newer refresh has started
    // carries an older number and is discarded on the main thread.
    const quint64 generation = ++m_generation;
    const QPointer<ContainerMonitor> guard(this);
    // The list function is copied into the task, so the worker never reads m_env.
    const auto list = m_env.list;
    m_pool->start([guard, list, generation] {
        // A missing list function yields an empty Listing, which reads as "no engine found".
        container_engine::Listing listing = list ? list() : container_engine::Listing{};
        postToMainThread(guard, [generation, listing = std::move(listing)](ContainerMonitor& monitor) {
            // Only the answer of the latest refresh is published, and changed() is emitted once
            // for it.
            if (monitor.m_generation != generation) return;
            monitor.m_listing = listing;
            emit monitor.changed();
        });
    });
}

void ContainerMonitor::stop(const QString& id, const platform::Consent& yes) {
    // Repeats the engine's own checks, so an invalid id or missing consent queues no work and
    // triggers no refresh.
    if (!container_engine::isContainerId(id) || !yes.covers(platform::IrreversibleAct::signalProcess)) return;
    const auto stopCommand = m_env.stop;
    m_pool->start([stopCommand, id, yes] {
        if (stopCommand) stopCommand(id, yes);
    });
    refresh();  // queued behind the stop on the same single worker
}
