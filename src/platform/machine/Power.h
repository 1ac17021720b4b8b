// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's battery and power adapter, and the batteries that peripherals (wireless mice,
// keyboards, headsets) report, from the kernel's power-supply class.

#include <QList>
#include <QString>
#include <optional>

namespace platform::machine {

// The first present system battery, in the terms of a power-source description. Each value is
// nothing when the kernel does not report it.
struct BatteryReading {
    std::optional<qint64> currentCapacity;  // percent of full (maximum 100), or charge units
    std::optional<qint64> maxCapacity;      // 100, or the same charge units as current
    std::optional<bool> isCharging;
    std::optional<bool> onExternalPower;  // an adapter is plugged in
    std::optional<qint64> minutesToEmpty;
    std::optional<qint64> minutesToFull;
    std::optional<qint64> cycleCount;
    std::optional<qint64> designCapacity;      // energy or charge when new
    std::optional<qint64> fullChargeCapacity;  // energy or charge when full now, same units
    std::optional<QString> healthCondition;    // the driver's own word ("Good")
    std::optional<qint64> temperatureHundredthsCelsius;
    std::optional<qint64> voltageMillivolts;
    std::optional<qint64> currentMilliamps;
};

// Nothing when the machine has no present battery (a desktop, a virtual machine).
std::optional<BatteryReading> readBattery(const QString& root = "/");

// A battery a peripheral reports (scope "Device"), with its charge in percent.
struct PeripheralBattery {
    QString name;
    qint64 percent = 0;
};

// Peripherals that report a name and a charge percent, in the kernel's order.
QList<PeripheralBattery> readPeripheralBatteries(const QString& root = "/");

}  // namespace platform::machine
