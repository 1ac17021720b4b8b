// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processors this machine runs on: how many are online, their tick counters, the load
// average, the brand name, the split into performance and efficiency cores, and the uptime.

#include <QList>
#include <QString>
#include <optional>

namespace platform::machine {

// Processors currently online (at least 1).
int activeProcessorCount();

// Cumulative time one processor spent in each state, in kernel ticks.
struct ProcessorTicks {
    quint64 user = 0;    // user time (without nice time)
    quint64 system = 0;  // kernel time, including interrupt handling
    quint64 idle = 0;    // idle time, including time waiting for input and output
    quint64 nice = 0;    // user time at a lowered priority
    // Time the hypervisor gave this virtual processor to another guest: neither busy nor idle
    // here, but part of the time that passed, as top counts it.
    quint64 steal = 0;
    bool operator==(const ProcessorTicks&) const = default;
};

// One entry per processor from `root`/proc/stat; nothing when the file is missing or holds no
// processor line.
std::optional<QList<ProcessorTicks>> readProcessorTicks(const QString& root = "/");

// The one-, five- and fifteen-minute load averages from `root`/proc/loadavg.
struct LoadAverages {
    double one = 0, five = 0, fifteen = 0;
};
std::optional<LoadAverages> readLoadAverages(const QString& root = "/");

// The processor's brand name ("model name" of the first processor); empty when not reported.
QString readProcessorBrand(const QString& root = "/");

// Processors of the performance and efficiency kinds on hybrid machines; nothing for a kind the
// kernel does not report.
struct PerformanceLevels {
    std::optional<int> performance;
    std::optional<int> efficiency;
};
PerformanceLevels readPerformanceLevels(const QString& root = "/");

// Seconds since the machine started, from `root`/proc/uptime.
std::optional<double> readUptimeSeconds(const QString& root = "/");

// Counts the processors in a kernel CPU list such as "0-3,8,10-11"; nothing when malformed.
std::optional<int> countCpuList(const QByteArray& list);

}  // namespace platform::machine
