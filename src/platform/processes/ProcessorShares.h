// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each process's share of one processor, from the difference of its processor ticks between two
// passes over the process table. A process not seen in the previous pass gets its lifetime
// average (processor time over time since it started), as the `ps` tool reports it.

#include <QHash>
#include <QList>
#include <QMutex>
#include <chrono>

#include "platform/processes/ProcessTable.h"

namespace platform::processes {

class ProcessorShares {
public:
    // The one tracker of the running program (it keeps the previous pass between calls).
    static ProcessorShares& shared();

    // Percent of one processor per process identifier (may exceed 100 for a process that keeps
    // several processors busy). `secondsSinceBoot` and `now` come from the same moment as the pass.
    QHash<qint32, double> update(const QList<ProcessInfo>& pass, std::optional<double> secondsSinceBoot,
                                 std::chrono::steady_clock::time_point now, long ticksPerSecond);

private:
    struct Previous {
        quint64 startTicks = 0;
        quint64 cpuTicks = 0;
    };
    QMutex m_mutex;
    QHash<qint32, Previous> m_previous;
    QHash<qint32, double> m_lastShares;
    std::optional<std::chrono::steady_clock::time_point> m_previousTime;
};

}  // namespace platform::processes
