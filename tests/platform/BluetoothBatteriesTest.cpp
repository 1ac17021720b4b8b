// SPDX-License-Identifier: GPL-3.0-or-later
// Which of BlueZ's objects count as a connected accessory with a battery, and how the kernel's
// and BlueZ's lists combine.

#include <gtest/gtest.h>

#include "platform/machine/BluetoothBatteries.h"

using namespace platform::machine;

namespace {

// Builds the interface map BlueZ reports for one object path. Device1 is always present, and
// Battery1 is added only when percent is a valid QVariant, so passing QVariant() stands for a
// device with no battery interface.
QMap<QString, QVariantMap> device(const QString& alias, const QString& name, bool connected, QVariant percent) {
    QMap<QString, QVariantMap> interfaces;
    interfaces.insert("org.bluez.Device1", QVariantMap{{"Alias", alias}, {"Name", name}, {"Connected", connected}});
    if (percent.isValid()) interfaces.insert("org.bluez.Battery1", QVariantMap{{"Percentage", percent}});
    return interfaces;
}

// Five of the six objects are dropped: /org/bluez has no Device1, dev_03 is not connected, dev_04
// has no Battery1, and dev_05 holds 140, which is above 100 and stored as an int rather than a
// uchar. Only dev_01 and dev_02 remain.
TEST(BluezBatteries, OnlyConnectedDevicesWithAChargeCount) {
    BluezObjects objects;
    objects.insert("/org/bluez", {{"org.bluez.AgentManager1", {}}});
    objects.insert("/org/bluez/hci0/dev_01", device("MX Master 3", "MX Master 3", true, QVariant::fromValue<uchar>(64)));
    objects.insert("/org/bluez/hci0/dev_02", device("", "WH-1000XM4", true, QVariant::fromValue<uchar>(15)));
    objects.insert("/org/bluez/hci0/dev_03", device("Old Keyboard", "", false, QVariant::fromValue<uchar>(80)));
    objects.insert("/org/bluez/hci0/dev_04", device("Speaker", "", true, QVariant()));
    objects.insert("/org/bluez/hci0/dev_05", device("Broken", "", true, 140));
    const auto list = bluezBatteries(objects);
    // The expected order follows the path order, dev_01 and then dev_02.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, "MX Master 3");
    EXPECT_EQ(list[0].percent, 64);
    EXPECT_EQ(list[1].name, "WH-1000XM4") << "no alias: the device's own name";
    EXPECT_EQ(list[1].percent, 15);
}

// An accessory named in both lists appears once, with the kernel's 63 rather than BlueZ's 64. A
// name only BlueZ knows is appended after the kernel's entries.
TEST(BluezBatteries, MergedListNamesEachAccessoryOnce) {
    const QList<PeripheralBattery> kernel{{"MX Master 3", 63}};
    const QList<PeripheralBattery> bluez{{"MX Master 3", 64}, {"Headset", 40}};
    const auto merged = mergePeripheralBatteries(kernel, bluez);
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].percent, 63);
    EXPECT_EQ(merged[1].name, "Headset");
}

}  // namespace
