// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/SamplingMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SamplingMath {

void appendSample(double value, QList<double>& ring) {
    // The trim follows the append, so at 44 entries each new value drops exactly one old value and
    // the ring never exceeds historyLength.
    ring.append(value);
    if (ring.size() > historyLength) ring.remove(0, ring.size() - historyLength);
}

double appendToWindow(double value, QList<double>& window, qsizetype capacity) {
    // The trim comes before the append, so the window holds at most `capacity` values afterwards:
    // at capacity 3, [1,2,3] plus 6 leaves [2,3,6] and returns 11/3. The mean is summed over the
    // whole window on each call.
    if (window.size() >= capacity) window.remove(0, window.size() - capacity + 1);
    window.append(value);
    double sum = 0;
    for (double v : window) sum += v;
    return sum / double(window.size());
}

TickSums sumTicks(const QList<platform::machine::ProcessorTicks>& processors) {
    TickSums s;
    for (const auto& p : processors) {
        // Only user, nice, system, idle and steal are read; nice is folded into user.
        s.user += p.user + p.nice;
        s.system += p.system;
        s.idle += p.idle;
        s.steal += p.steal;
    }
    return s;
}

// A counter that went backwards, for example after a reset, counts as no time passed instead of
// wrapping to a huge unsigned difference.
static quint64 forward(quint64 before, quint64 after) { return after >= before ? after - before : 0; }

std::optional<CpuLoad> cpuLoadBetween(const std::optional<TickSums>& previous, const TickSums& current) {
    if (!previous) return std::nullopt;
    const double user = double(forward(previous->user, current.user));
    const double system = double(forward(previous->system, current.system));
    const double idle = double(forward(previous->idle, current.idle));
    const double steal = double(forward(previous->steal, current.steal));
    const double total = user + system + idle + steal;
    if (total <= 0) return std::nullopt;
    CpuLoad load;
    load.user = user / total * 100.0;
    load.system = system / total * 100.0;
    // Steal is in the total but not in the load: 10 user, 10 system, 70 idle and 10 steal ticks
    // give 20 %.
    load.total = std::clamp(load.user + load.system, 0.0, 100.0);
    return load;
}

qint64 ratePerSecond(qint64 previous, qint64 current, double elapsedSeconds) {
    // The half-second floor comes before the division: 1000 bytes over 0.1 s reports 2000 B/s, not
    // 10000.
    const double elapsed = std::max(elapsedSeconds, 0.5);
    if (current <= previous) return 0;
    const double rate = double(current - previous) / elapsed;
    // A rate that is not finite or does not fit qint64 reports 0 instead of overflowing the
    // conversion.
    if (!std::isfinite(rate) || rate >= double(std::numeric_limits<qint64>::max())) return 0;
    return qint64(rate);
}

double medianOfRecent(double reading, QList<double>& window) {
    if (window.size() >= gpuMedianWindow) window.remove(0, window.size() - gpuMedianWindow + 1);
    window.append(std::clamp(reading, 0.0, 100.0));
    QList<double> sorted = window;
    std::sort(sorted.begin(), sorted.end());
    // With a window of 3, readings 10, 90 and 20 sort to [10,20,90] and give 20, so a single spike
    // does not show.
    return sorted[sorted.size() / 2];
}

}  // namespace SamplingMath
