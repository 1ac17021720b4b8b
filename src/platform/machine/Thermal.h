// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How hot the machine runs: the temperatures its thermal zones and hardware-monitoring sensors
// report, judged against the trip points and limits those same sources define.

#include <QString>
#include <optional>

namespace platform::machine {

enum class ThermalLevel {
    unavailable,  // no thermal zone or temperature sensor could be read
    nominal,      // below every trip point and limit
    fair,         // a fan-switching ("active") trip point is reached
    serious,      // a throttling ("passive") or "hot" trip point, or a sensor's upper limit, is reached
    critical,     // a "critical" trip point or a sensor's critical limit is reached
};

// The worst level over the zones in `root`/sys/class/thermal and the temperature sensors in
// `root`/sys/class/hwmon.
ThermalLevel readThermalLevel(const QString& root = "/");

// The highest temperature any zone or sensor reports, in degrees Celsius; nothing when the
// machine has none (virtual machines usually have none).
std::optional<double> readHighestTemperature(const QString& root = "/");

// Both at once, from one survey of the zones and sensors.
struct ThermalReading {
    ThermalLevel level = ThermalLevel::unavailable;
    std::optional<double> highestCelsius;
};
ThermalReading readThermal(const QString& root = "/");

}  // namespace platform::machine
