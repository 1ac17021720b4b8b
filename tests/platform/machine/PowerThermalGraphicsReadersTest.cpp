// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/machine/FixtureTree.h"
#include "platform/machine/Graphics.h"
#include "platform/machine/Power.h"
#include "platform/machine/Thermal.h"

using namespace platform::machine;

// Each value is written with a trailing newline, as sysfs writes it, under
// /sys/class/power_supply/<name>.
static void putSupply(const FixtureTree& t, const QString& name, const QList<std::pair<const char*, const char*>>& files) {
    for (const auto& [file, value] : files) t.put("/sys/class/power_supply/" + name + "/" + file, QByteArray(value) + "\n");
}

// The energy files are in µWh and power in µW: 40,000,000 µWh at 10,000,000 µW is 4 h = 240 min. A
// capacity file makes the reading a percentage out of 100. temp 305 tenths gives 3050 hundredths,
// voltage 12,000,000 µV gives 12000 mV, and the current 10 W / 12 V = 0.8333 A is truncated to 833
// mA. AC online 0 means no external power.
TEST(PowerReader, LaptopBatteryDischargingWithEnergyFigures) {
    FixtureTree t;
    putSupply(t, "AC", {{"type", "Mains"}, {"online", "0"}});
    putSupply(t, "BAT0", {{"type", "Battery"}, {"present", "1"}, {"status", "Discharging"}, {"capacity", "81"},
                          {"energy_now", "40000000"}, {"energy_full", "50000000"}, {"energy_full_design", "57000000"},
                          {"power_now", "10000000"}, {"voltage_now", "12000000"}, {"cycle_count", "312"},
                          {"temp", "305"}});
    const auto b = readBattery(t.root());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->currentCapacity, 81);
    EXPECT_EQ(b->maxCapacity, 100);
    EXPECT_EQ(b->isCharging, false);
    EXPECT_EQ(b->onExternalPower, false);
    EXPECT_EQ(b->minutesToEmpty, 240);  // 40 Wh at 10 W
    EXPECT_EQ(b->cycleCount, 312);
    EXPECT_EQ(b->designCapacity, 57000000);
    EXPECT_EQ(b->fullChargeCapacity, 50000000);
    EXPECT_EQ(b->temperatureHundredthsCelsius, 3050);
    EXPECT_EQ(b->voltageMillivolts, 12000);
    EXPECT_EQ(b->currentMilliamps, 833);  // 10 W / 12 V
    EXPECT_FALSE(b->healthCondition);
}

// Without a capacity file, current and max capacity are the raw charge_now and charge_full. The
// driver's time_to_full_now of 5700 s becomes 95 min, and a cycle_count of 0 is taken as unknown
// rather than as zero cycles.
TEST(PowerReader, ChargingBatteryWithChargeFiguresAndDriverEstimate) {
    FixtureTree t;
    putSupply(t, "ADP1", {{"type", "Mains"}, {"online", "1"}});
    putSupply(t, "BAT1", {{"type", "Battery"}, {"status", "Charging"}, {"charge_now", "2000000"},
                          {"charge_full", "4000000"}, {"charge_full_design", "4400000"}, {"current_now", "1000000"},
                          {"time_to_full_now", "5700"}, {"health", "Good"}, {"cycle_count", "0"}});
    const auto b = readBattery(t.root());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->currentCapacity, 2000000);
    EXPECT_EQ(b->maxCapacity, 4000000);
    EXPECT_EQ(b->isCharging, true);
    EXPECT_EQ(b->onExternalPower, true);
    EXPECT_EQ(b->minutesToFull, 95);
    EXPECT_EQ(b->healthCondition, "Good");
    EXPECT_FALSE(b->cycleCount);  // 0 means the driver does not know
    EXPECT_EQ(b->designCapacity, 4400000);
}

// Every intermediate step is checked for overflow. now × 60 with now at the maximum overflows, and
// so do full − now with now at the minimum, tenths × 10 at either end, and µW × 1000. In the third
// case current_now of 1 µA truncates to 0 mA. In the last case 153722867280912930 × 60 =
// 9223372036854775800 just fits, giving that many minutes to empty and (full − now) × 60 / 60 = 1
// minute to full. Its milliamps stay empty because there is no voltage_now.
TEST(PowerReader, FiguresBeyondTheIntegerRangeGiveNoReadingRatherThanAWrappedOne) {
    constexpr const char* kMax = "9223372036854775807";
    constexpr const char* kMin = "-9223372036854775808";
    struct Case {
        QList<std::pair<const char*, const char*>> files;
        std::optional<qint64> minutesToEmpty, minutesToFull, hundredthsCelsius, milliamps;
    };
    const Case cases[] = {
        // amount × 60 beyond the range
        {{{"energy_now", kMax}, {"power_now", "1"}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        // full − now beyond the range
        {{{"energy_now", kMin}, {"energy_full", kMax}, {"power_now", "1"}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {{{"charge_now", kMin}, {"charge_full", "1"}, {"current_now", "1"}}, std::nullopt, std::nullopt, std::nullopt, 0},
        // temperature tenths × 10 and power × 1000 beyond the range
        {{{"temp", kMax}, {"power_now", kMax}, {"voltage_now", "1"}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {{{"temp", kMin}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        // the largest figures that still fit
        {{{"energy_now", "153722867280912930"}, {"energy_full", "153722867280912931"}, {"power_now", "60"}, {"temp", "922337203685477580"}},
         153722867280912930, 1, 9223372036854775800, std::nullopt},
    };
    for (const Case& c : cases) {
        FixtureTree t;
        QList<std::pair<const char*, const char*>> files{{"type", "Battery"}};
        files += c.files;
        putSupply(t, "BAT0", files);
        const auto b = readBattery(t.root());
        ASSERT_TRUE(b);
        // The cases carry no label, so the trace names each case by its first file.
        SCOPED_TRACE(c.files.first().first);
        EXPECT_EQ(b->minutesToEmpty, c.minutesToEmpty);
        EXPECT_EQ(b->minutesToFull, c.minutesToFull);
        EXPECT_EQ(b->temperatureHundredthsCelsius, c.hundredthsCelsius);
        EXPECT_EQ(b->currentMilliamps, c.milliamps);
    }
}

// An empty tree has no battery. A battery with present 0 is not the machine's, and one with scope
// Device is a peripheral. A peripheral is listed only if it reports a capacity, and it is named by
// its model_name.
TEST(PowerReader, NoBatteryAbsentBatteryAndPeripherals) {
    FixtureTree t;
    EXPECT_FALSE(readBattery(t.root()));
    putSupply(t, "AC", {{"type", "Mains"}, {"online", "1"}});
    putSupply(t, "BAT0", {{"type", "Battery"}, {"present", "0"}});
    putSupply(t, "hid-mouse-battery", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "55"},
                                       {"model_name", "MX Master 3 Mouse"}});
    putSupply(t, "hid-kbd-battery", {{"type", "Battery"}, {"scope", "Device"}, {"model_name", "K380 Keyboard"}});
    EXPECT_FALSE(readBattery(t.root()));  // absent battery and peripherals are not the machine's
    const auto peripherals = readPeripheralBatteries(t.root());
    ASSERT_EQ(peripherals.size(), 1);  // the keyboard reports no percent
    EXPECT_EQ(peripherals[0].name, "MX Master 3 Mouse");
    EXPECT_EQ(peripherals[0].percent, 55);
}

// Temperatures and trip points are in millidegrees. Passing an active trip gives fair, a passive
// trip serious, and a critical trip critical; no trip gives nominal. The worst zone wins: 65000 is
// past active 60000, 95000 past passive 90000, and 106000 past critical 105000.
TEST(ThermalReader, WorstTripPointReachedOverAllZones) {
    FixtureTree t;
    EXPECT_EQ(readThermalLevel(t.root()), ThermalLevel::unavailable);
    // Trip points are numbered from 0 in the order given, and calling zone again for the same
    // number overwrites that zone's files.
    const auto zone = [&](int n, const char* temp, QList<std::pair<const char*, const char*>> trips) {
        const QString base = "/sys/class/thermal/thermal_zone" + QString::number(n);
        t.put(base + "/temp", temp);
        int i = 0;
        for (const auto& [type, at] : trips) {
            t.put(base + "/trip_point_" + QString::number(i) + "_type", type);
            t.put(base + "/trip_point_" + QString::number(i) + "_temp", at);
            ++i;
        }
    };
    zone(0, "45000", {{"active", "60000"}, {"passive", "90000"}, {"critical", "105000"}});
    EXPECT_EQ(readThermalLevel(t.root()), ThermalLevel::nominal);
    zone(1, "65000", {{"active", "60000"}, {"critical", "105000"}});
    EXPECT_EQ(readThermalLevel(t.root()), ThermalLevel::fair);
    zone(2, "95000", {{"passive", "90000"}});
    EXPECT_EQ(readThermalLevel(t.root()), ThermalLevel::serious);
    zone(0, "106000", {{"active", "60000"}, {"passive", "90000"}, {"critical", "105000"}});
    EXPECT_EQ(readThermalLevel(t.root()), ThermalLevel::critical);
}

// Only bare cardN entries are cards: the connector card0-HDMI-A-1 and renderD128 are not. card1
// has a device directory but no figures, so its busy percent and memory stay empty rather than
// zero.
TEST(GraphicsReader, CardsWithTheirReportedFigures) {
    FixtureTree t;
    EXPECT_TRUE(readGraphicsDevices(t.root()).isEmpty());
    t.put("/sys/class/drm/card0/device/gpu_busy_percent", "37\n");
    t.put("/sys/class/drm/card0/device/mem_info_vram_total", "8589934592\n");
    t.put("/sys/class/drm/card0/device/product_name", "Radeon RX 6600\n");
    t.mkdir("/sys/class/drm/card0-HDMI-A-1");
    t.mkdir("/sys/class/drm/card1/device");
    t.mkdir("/sys/class/drm/renderD128");
    const auto devices = readGraphicsDevices(t.root());
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].name, "Radeon RX 6600");
    EXPECT_EQ(devices[0].busyPercent, 37.0);
    EXPECT_EQ(devices[0].dedicatedMemoryBytes, 8589934592ULL);
    EXPECT_FALSE(devices[1].busyPercent);
    EXPECT_FALSE(devices[1].dedicatedMemoryBytes);
}

TEST(ThermalReader, NoZonesAndNoSensorsIsUnavailableWithNoTemperature) {
    // A virtual machine: /sys/class/thermal exists but is empty, /sys/class/hwmon is missing.
    FixtureTree t;
    t.mkdir("/sys/class/thermal");
    // A cooling device lives under /sys/class/thermal but is no thermal zone, so it gives neither
    // a level nor a temperature.
    t.put("/sys/class/thermal/cooling_device0/type", "Processor\n");  // a cooling device is no sensor
    EXPECT_EQ(readThermalLevel(t.root()), ThermalLevel::unavailable);
    EXPECT_FALSE(readHighestTemperature(t.root()));
}

TEST(ThermalReader, HardwareMonitoringSensorsCountWhereThereAreNoZones) {
    // A desktop board: no ACPI thermal zones, the processor's sensor (k10temp) and an NVMe drive
    // under hwmon; an older driver keeps its files in device/.
    FixtureTree t;
    // hwmon inputs are in millidegrees, so 52250 is 52.25 °C. With no thermal zones, the hwmon
    // sensors alone decide both the level and the highest temperature.
    t.put("/sys/class/hwmon/hwmon0/name", "k10temp\n");
    t.put("/sys/class/hwmon/hwmon0/temp1_input", "52250\n");
    t.put("/sys/class/hwmon/hwmon0/temp1_label", "Tctl\n");
    t.put("/sys/class/hwmon/hwmon1/name", "nvme\n");
    t.put("/sys/class/hwmon/hwmon1/temp1_input", "41850\n");
    t.put("/sys/class/hwmon/hwmon1/temp1_max", "81850\n");
    t.put("/sys/class/hwmon/hwmon1/temp1_crit", "84850\n");
    t.put("/sys/class/hwmon/hwmon2/device/temp2_input", "-273000\n");  // a disconnected probe
    EXPECT_EQ(readThermalLevel(t.root()), ThermalLevel::nominal);
    EXPECT_DOUBLE_EQ(readHighestTemperature(t.root()).value_or(0), 52.25);

    struct Case {
        const char* input;
        ThermalLevel level;
    };
    for (const Case& c : {Case{"81850", ThermalLevel::serious}, Case{"84900", ThermalLevel::critical},
                          Case{"30000", ThermalLevel::nominal}}) {
        // Reaching temp1_max exactly (81850) already gives serious, passing temp1_crit 84850 gives
        // critical, and dropping below both gives nominal again.
        t.put("/sys/class/hwmon/hwmon1/temp1_input", c.input);
        EXPECT_EQ(readThermalLevel(t.root()), c.level) << c.input;
    }
    // A sensor whose files sit under device/ is read too, and its 64 °C now beats 52.25.
    t.put("/sys/class/hwmon/hwmon2/device/temp2_input", "64000\n");
    EXPECT_DOUBLE_EQ(readHighestTemperature(t.root()).value_or(0), 64.0);

    // A thermal zone and the sensors together: the hottest of all.
    t.put("/sys/class/thermal/thermal_zone0/temp", "71000\n");
    EXPECT_DOUBLE_EQ(readHighestTemperature(t.root()).value_or(0), 71.0);
}

// An excerpt of pci.ids in its own layout: vendors at column 0, devices after one tab,
// subsystems after two.
static const QByteArray kPciIds =
    "#\n#\tList of PCI ID's\n#\n"
    "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
    "\t73ff  Navi 23 [Radeon RX 6600/6600 XT/6600M]\n"
    "\t\t1462 5022  Radeon RX 6600 MECH 2X\n"
    "10de  NVIDIA Corporation\n"
    "\t2684  AD102 [GeForce RTX 4090]\n"
    "1af4  Red Hat, Inc.\n"
    "\t1050  Virtio 1.0 GPU\n"
    "8086  Intel Corporation\n"
    "\t1050  82562EZ 10/100 Ethernet Controller\n"
    "\t46a6  Alder Lake-P GT2 [Iris Xe Graphics]\n"
    "\t\t46a6 1234  Not a device line\n"
    "\t9a49  TigerLake-LP GT2 [Iris Xe Graphics]\n"
    "\n# List of known device classes\n"
    "C 03  Display controller\n"
    "\t00  VGA compatible controller\n";

// A vendor name with a bracketed short form gives only that short form, such as AMD/ATI, and
// otherwise the full name is used. A device id counts only under its own vendor, and a two-tab
// subsystem line is never read as a device. An unknown device gives the vendor name alone, an
// unknown vendor gives an empty name, and a "C" class line is never a vendor.
TEST(GraphicsReader, PciIdsLookup) {
    struct Case {
        quint16 vendor, device;
        const char* name;
    };
    const Case cases[] = {
        {0x8086, 0x46a6, "Intel Corporation Alder Lake-P GT2 [Iris Xe Graphics]"},
        {0x8086, 0x9a49, "Intel Corporation TigerLake-LP GT2 [Iris Xe Graphics]"},
        {0x1002, 0x73ff, "AMD/ATI Navi 23 [Radeon RX 6600/6600 XT/6600M]"},
        {0x10de, 0x2684, "NVIDIA Corporation AD102 [GeForce RTX 4090]"},
        {0x1af4, 0x1050, "Red Hat, Inc. Virtio 1.0 GPU"},  // the same device id under another vendor
        {0x8086, 0x1234, "Intel Corporation"},             // a device newer than the list
        {0x1234, 0x1111, ""},                              // a vendor the list does not know
        {0x0003, 0x0000, ""},                              // "C 03" is a class, not vendor 0003
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookupPciName(kPciIds, c.vendor, c.device), c.name) << std::hex << c.vendor << ":" << c.device;
}

// The pci.ids candidates are tried in order, so the missing /usr/share/misc file is skipped.
// vendor and device are read as hex. The driver name is the last part of the device/driver link
// target, and it names the card when pci.ids or a PCI id is missing.
TEST(GraphicsReader, UnnamedCardsAreNamedFromPciIdsElseByTheirDriver) {
    FixtureTree t;
    t.put("/usr/share/hwdata/pci.ids", kPciIds);
    // An Intel laptop's card: i915 reports no product name.
    t.put("/sys/class/drm/card0/device/vendor", "0x8086\n");
    t.put("/sys/class/drm/card0/device/device", "0x46a6\n");
    t.mkdir("/sys/bus/pci/drivers/i915");
    t.link("/sys/class/drm/card0/device/driver", t.root() + "/sys/bus/pci/drivers/i915");
    // A card on no PCI bus (simpledrm): named by its driver.
    t.mkdir("/sys/bus/platform/drivers/simple-framebuffer");
    t.link("/sys/class/drm/card1/device/driver", t.root() + "/sys/bus/platform/drivers/simple-framebuffer");
    const auto devices = readGraphicsDevices(t.root(), {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"});
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].name, "Intel Corporation Alder Lake-P GT2 [Iris Xe Graphics]");
    EXPECT_EQ(devices[0].vendorId, 0x8086);
    EXPECT_EQ(devices[0].deviceId, 0x46a6);
    EXPECT_EQ(devices[0].driver, "i915");
    EXPECT_EQ(devices[1].name, "simple-framebuffer");

    // Without a pci.ids file the driver still names the Intel card.
    const auto withoutIds = readGraphicsDevices(t.root(), {"/usr/share/misc/pci.ids"});
    ASSERT_EQ(withoutIds.size(), 2);
    EXPECT_EQ(withoutIds[0].name, "i915");
}
