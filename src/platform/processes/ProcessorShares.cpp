// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/ProcessorShares.h"

namespace platform::processes {

// Created on the first call and never destroyed, so every caller shares one baseline for the life
// of the program.
ProcessorShares& ProcessorShares::shared() {
    static ProcessorShares* instance = new ProcessorShares;
    return *instance;
}

QHash<qint32, double> ProcessorShares::update(const QList<ProcessInfo>& pass, std::optional<double> secondsSinceBoot,
                                              std::chrono::steady_clock::time_point now, long ticksPerSecond) {
    QMutexLocker locker(&m_mutex);
    // Falls back to 100 ticks a second when the given rate is zero or negative.
    const double ticks = ticksPerSecond > 0 ? double(ticksPerSecond) : 100.0;
    const double interval =
        m_previousTime ? std::chrono::duration<double>(now - *m_previousTime).count() : 0.0;
    // Two passes a moment apart would give noise; keep the last answer and the older baseline.
    const bool baselineUsable = m_previousTime && interval >= 0.25;

    QHash<qint32, double> shares;
    QHash<qint32, Previous> next;
    shares.reserve(pass.size());
    next.reserve(pass.size());
    for (const ProcessInfo& process : pass) {
        next.insert(process.pid, {process.startTicks, process.cpuTicks});
        const auto known = m_previous.constFind(process.pid);
        const bool sameProcess = known != m_previous.constEnd() && known->startTicks == process.startTicks;
        double share = 0;
        if (sameProcess && baselineUsable) {
            const quint64 used = process.cpuTicks >= known->cpuTicks ? process.cpuTicks - known->cpuTicks : 0;
            // Worked example: 50 ticks used at 100 ticks a second over a 2-second interval gives
            // 50 / 100 / 2 × 100 = 25 percent.
            share = double(used) / ticks / interval * 100.0;
        } else if (sameProcess && m_lastShares.contains(process.pid)) {
            share = m_lastShares.value(process.pid);
        } else if (secondsSinceBoot) {
            // Lifetime average: with 1000 seconds since boot and startTicks 50000 at 100 a second,
            // the process has lived 500 seconds, so 25000 ticks give 50 percent.
            const double alive = *secondsSinceBoot - double(process.startTicks) / ticks;
            if (alive > 0) share = double(process.cpuTicks) / ticks / alive * 100.0;
        }
        shares.insert(process.pid, share < 0 ? 0.0 : share);
    }
    // A pass too soon after the baseline leaves the baseline, its time and the last shares
    // untouched.
    if (!m_previousTime || baselineUsable) {
        m_previous = std::move(next);
        m_previousTime = now;
        m_lastShares = shares;
    }
    return shares;
}

}  // namespace platform::processes
