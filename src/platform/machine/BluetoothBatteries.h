// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bluetooth accessories that report their charge through the desktop's Bluetooth service (BlueZ
// on the system bus: a connected org.bluez.Device1 with an org.bluez.Battery1 interface).

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include "platform/machine/Power.h"

namespace platform::machine {

// BlueZ's managed objects: object path -> interface name -> properties.
using BluezObjects = QMap<QString, QMap<QString, QVariantMap>>;

// The connected devices with a battery, named by their alias (else their name), in path order.
QList<PeripheralBattery> bluezBatteries(const BluezObjects& objects);

// Asks BlueZ over the system bus; empty when there is no bus, no BlueZ or no such device. Blocks
// for at most two seconds, so call it off the main thread.
QList<PeripheralBattery> readBluezBatteries();

// The kernel's peripheral batteries followed by BlueZ's, each name once (the kernel's first).
QList<PeripheralBattery> mergePeripheralBatteries(const QList<PeripheralBattery>& kernel,
                                                  const QList<PeripheralBattery>& bluez);

}  // namespace platform::machine
