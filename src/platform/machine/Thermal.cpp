// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/Thermal.h"

#include "platform/machine/KernelFiles.h"

#include <algorithm>

namespace platform::machine {

namespace {

// Temperatures are written in thousandths of a degree. Readings outside what a machine can run
// at (a disconnected probe reads -273 °C or 255 °C on some boards) are not temperatures.
std::optional<double> celsius(const std::optional<qint64>& milli) {
    if (!milli) return std::nullopt;
    // Values are in thousandths of a degree, so 45500 becomes 45.5 °C, while a probe reading
    // -273000 becomes -273 °C, falls outside the accepted range and yields nothing.
    const double c = double(*milli) / 1000.0;
    if (c <= -40.0 || c >= 200.0) return std::nullopt;
    return c;
}

// Collects the results of both surveys. Levels are compared by their place in ThermalLevel's
// declaration, so "worst" only moves towards critical. A survey that reads no usable temperature
// keeps unavailable and no hottest value.
struct Survey {
    ThermalLevel worst = ThermalLevel::unavailable;
    std::optional<double> hottest;

    void add(double temperature, ThermalLevel level) {
        // The first reading seeds the maximum through value_or, so hottest needs no starting
        // value.
        hottest = std::max(hottest.value_or(temperature), temperature);
        if (int(level) > int(worst)) worst = level;
    }
};

void surveyZones(const QString& root, Survey& survey) {
    const QString base = joinRoot(root, "/sys/class/thermal");
    for (const QByteArray& name : listFolder(base)) {
        if (!name.startsWith("thermal_zone")) continue;
        const QString zone = base + '/' + QString::fromUtf8(name);
        const auto raw = readIntegerFile(zone + "/temp");
        const auto temp = celsius(raw);
        if (!temp) continue;
        ThermalLevel level = ThermalLevel::nominal;
        // Trip points are numbered from 0. The scan stops at the first index without a _type file
        // and looks at no more than 32.
        for (int i = 0; i < 32; ++i) {
            const QString trip = zone + "/trip_point_" + QString::number(i);
            const auto type = readFirstLine(trip + "_type");
            if (!type) break;
            const auto tripTemp = readIntegerFile(trip + "_temp");
            // The comparison is in raw thousandths against the trip's thousandths. For example,
            // 85000 against a "passive" trip at 80000 reaches serious. Trip points at or below
            // zero, or unreadable ones, are skipped without ending the scan.
            if (!tripTemp || *tripTemp <= 0 || *raw < *tripTemp) continue;
            ThermalLevel reached = ThermalLevel::nominal;
            // Trip types other than these four leave the zone at nominal.
            if (*type == "critical") reached = ThermalLevel::critical;
            else if (*type == "hot" || *type == "passive") reached = ThermalLevel::serious;
            else if (*type == "active") reached = ThermalLevel::fair;
            // A zone takes the highest level among all the trip points it has reached.
            if (int(reached) > int(level)) level = reached;
        }
        survey.add(*temp, level);
    }
}

// hwmon devices carry temp<N>_input with optional temp<N>_max and temp<N>_crit limits. The
// sensor files sit in the device folder itself or, on older drivers, in its device/ folder.
void surveySensors(const QString& root, Survey& survey) {
    const QString base = joinRoot(root, "/sys/class/hwmon");
    for (const QByteArray& name : listFolder(base)) {
        const QString device = base + '/' + QString::fromUtf8(name);
        for (const QString& folder : {device, device + "/device"}) {
            for (const QByteArray& file : listFolder(folder)) {
                if (!file.startsWith("temp") || !file.endsWith("_input")) continue;
                // Removes the six characters of "_input", turning "temp1_input" into "temp1", so
                // that _crit and _max can be appended.
                const QString sensor = folder + '/' + QString::fromUtf8(file.left(file.size() - 6));
                const auto raw = readIntegerFile(sensor + "_input");
                const auto temp = celsius(raw);
                if (!temp) continue;
                ThermalLevel level = ThermalLevel::nominal;
                const auto crit = readIntegerFile(sensor + "_crit");
                const auto max = readIntegerFile(sensor + "_max");
                // The critical limit is checked first, so a reading past both limits counts as
                // critical.
                if (crit && *crit > 0 && *raw >= *crit) level = ThermalLevel::critical;
                else if (max && *max > 0 && *raw >= *max) level = ThermalLevel::serious;
                survey.add(*temp, level);
            }
        }
    }
}

Survey survey(const QString& root) {
    Survey s;
    surveyZones(root, s);
    surveySensors(root, s);
    return s;
}

}  // namespace

ThermalReading readThermal(const QString& root) {
    const Survey s = survey(root);
    return {s.worst, s.hottest};
}

// Each call runs a full survey. Use readThermal when both values are needed, so the files are read
// only once.
ThermalLevel readThermalLevel(const QString& root) { return readThermal(root).level; }

std::optional<double> readHighestTemperature(const QString& root) { return readThermal(root).highestCelsius; }

}  // namespace platform::machine
