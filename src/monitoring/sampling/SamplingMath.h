// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic that turns the sampler's cumulative counters into loads and rates, and keeps
// its fixed-length histories.

#include <QList>
#include <optional>

#include "platform/machine/Processors.h"

namespace SamplingMath {

constexpr qsizetype historyLength = 44;
constexpr qsizetype averageWindow = 100;
constexpr qsizetype gpuMedianWindow = 3;

// Appends to a history ring, dropping the oldest values beyond 44.
void appendSample(double value, QList<double>& ring);

// Appends to a window of at most `capacity` values, dropping the oldest; returns the mean.
double appendToWindow(double value, QList<double>& window, qsizetype capacity);

// Processor time summed over all processors: user (with nice), system, idle and stolen ticks.
struct TickSums {
    quint64 user = 0, system = 0, idle = 0, steal = 0;
    bool operator==(const TickSums&) const = default;
};
TickSums sumTicks(const QList<platform::machine::ProcessorTicks>& processors);

struct CpuLoad {
    double total = 0, user = 0, system = 0;
};
// The load between two readings, as shares of all the time that passed, stolen time included (as
// top counts it: a virtual machine's stolen time is not this machine's work); a counter that went
// backwards counts 0. No load at all without a previous reading or when no tick passed between the
// two (two samples back to back, as a refresh right after quitting an app takes): that is no
// reading, not an idle machine, and is neither shown, drawn nor averaged.
std::optional<CpuLoad> cpuLoadBetween(const std::optional<TickSums>& previous, const TickSums& current);

// Bytes per second between two cumulative counts; 0 when the counter went backwards. `elapsed`
// below half a second counts as half a second.
qint64 ratePerSecond(qint64 previous, qint64 current, double elapsedSeconds);

// Adds a graphics reading (limited to 0..100) to the median window and returns the median: the
// middle of the sorted window (with two values, the larger).
double medianOfRecent(double reading, QList<double>& window);

}  // namespace SamplingMath
