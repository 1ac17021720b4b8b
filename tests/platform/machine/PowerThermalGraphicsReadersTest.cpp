#include <gtest/gtest.h>

#include "platform/machine/FixtureTree.h"
#include "platform/machine/Graphics.h"
#include "platform/machine/Power.h"
#include "platform/machine/Thermal.h"

using namespace platform::machine;

static void putSupply(const FixtureTree& t, const QString& name, const QList<std::pair<const char*, const char*>>& files) {
    for (const auto& [file, value] : files) t.put("/sys/class/power_supply/" + name + "/" + file, QByteArray(value) + "\n");
}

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

TEST(ThermalReader, WorstTripPointReachedOverAllZones) {
    FixtureTree t;
    EXPECT_EQ(readThermalLevel(t.root()), ThermalLevel::unavailable);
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
