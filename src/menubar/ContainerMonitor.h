// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the list of running containers for the companion's Containers tab: each refresh asks
// the container engine on a worker and publishes the answer on the main thread, dropping an
// answer that a newer refresh has overtaken; stopping uses the engine's own stop command, and only
// with the user's yes.

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "menubar/ContainerEngine.h"

class ContainerMonitor : public QObject {
    Q_OBJECT
public:
    struct Environment {
        std::function<container_engine::Listing()> list = &container_engine::listRunning;
        std::function<bool(const QString& id, const platform::Consent& yes)> stop = &container_engine::stop;
    };
    explicit ContainerMonitor(QObject* parent = nullptr);
    explicit ContainerMonitor(Environment environment, QObject* parent = nullptr);
    ~ContainerMonitor() override;

    const container_engine::Listing& listing() const { return m_listing; }
    void refresh();
    // Stops the container with the user's yes (asked through the irreversible gate).
    void stop(const QString& id, const platform::Consent& yes);

signals:
    void changed();

private:
    Environment m_env;
    container_engine::Listing m_listing;
    quint64 m_generation = 0;
    std::unique_ptr<QThreadPool> m_pool;  // last: waits for running work while the rest lives
};
