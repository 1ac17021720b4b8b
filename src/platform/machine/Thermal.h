#pragma once
// How hot the machine runs, judged against the trip points its own thermal zones define.

#include <QString>

namespace platform::machine {

enum class ThermalLevel {
    unavailable,  // no thermal zone could be read
    nominal,      // below every trip point
    fair,         // a fan-switching ("active") trip point is reached
    serious,      // a throttling ("passive") or "hot" trip point is reached
    critical,     // a "critical" trip point is reached
};

// The worst level over the zones in `root`/sys/class/thermal.
ThermalLevel readThermalLevel(const QString& root = "/");

}  // namespace platform::machine
