// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the battery-powered peripherals (headphones, mice, keyboards, trackpads) and their
// charge, from a registry listing or from the batteries the kernel reports for devices.

#include <QList>
#include <QString>

#include "monitoring/SystemMetrics.h"
#include "platform/machine/Power.h"

namespace BluetoothScan {

// "airpods", "mouse", "keyboard", "trackpad" or "headphones" from the product name.
QString deviceTypeFor(const QString& productName);

// The entries of `ioreg -r -l -c AppleDeviceManagementHIDEventService` that carry both a
// "BatteryPercent" and a "Product".
QList<BluetoothPeripheralInfo> parseIoregOutput(const QString& output);

// The same records from the peripheral batteries the kernel reports.
QList<BluetoothPeripheralInfo> fromPeripheralBatteries(const QList<platform::machine::PeripheralBattery>& batteries);

}  // namespace BluetoothScan
