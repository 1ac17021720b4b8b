// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/Power.h"

#include "platform/CheckedArithmetic.h"
#include "platform/machine/KernelFiles.h"

#include <algorithm>

namespace platform::machine {

namespace {

// One entry of the power-supply class: text reads the first line of a file in its folder, and
// number reads that file as an integer.
struct Supply {
    QString folder;
    QByteArray name;
    std::optional<QByteArray> text(const char* file) const { return readFirstLine(folder + '/' + file); }
    std::optional<qint64> number(const char* file) const { return readIntegerFile(folder + '/' + file); }
};

QList<Supply> supplies(const QString& root) {
    const QString base = joinRoot(root, "/sys/class/power_supply");
    QList<QByteArray> names = listFolder(base);
    // Sorted by name, so with BAT0 and BAT1 present, readBattery takes BAT0.
    std::sort(names.begin(), names.end());
    QList<Supply> list;
    for (const QByteArray& n : names) list.append(Supply{base + '/' + QString::fromUtf8(n), n});
    return list;
}

// A supply without a scope file counts as a system supply.
bool isDeviceScope(const Supply& s) { return s.text("scope").value_or("") == "Device"; }

// A driver's odd figures (a charge above the full charge, values near the 64-bit limit) give no
// reading rather than a wrapped one.
std::optional<qint64> minutesFrom(std::optional<qint64> amount, std::optional<qint64> rate) {
    // Minutes are amount × 60 / rate: for example 30000000 at a rate of 15000000 gives 120; a zero
    // or negative rate, a negative amount or an overflowing product gives nothing.
    if (!amount || !rate || *rate <= 0 || *amount < 0) return std::nullopt;
    const auto perHour = checkedMultiply<qint64>(*amount, 60);
    if (!perHour) return std::nullopt;
    return *perHour / *rate;
}

std::optional<qint64> shortfall(std::optional<qint64> full, std::optional<qint64> now) {
    // A charge above the full charge gives a negative shortfall, which minutesFrom then turns into
    // nothing.
    return full && now ? checkedSubtract(*full, *now) : std::nullopt;
}

}  // namespace

std::optional<BatteryReading> readBattery(const QString& root) {
    const QList<Supply> all = supplies(root);
    std::optional<bool> mainsOnline;
    for (const Supply& s : all) {
        const auto type = s.text("type");
        if (type && (*type == "Mains" || *type == "USB") && !isDeviceScope(s)) {
            const bool online = s.number("online").value_or(0) == 1;
            // Any one online adapter makes this true; it stays unset only when no system Mains or
            // USB supply exists.
            mainsOnline = mainsOnline.value_or(false) || online;
        }
    }
    for (const Supply& s : all) {
        if (s.text("type").value_or("") != "Battery" || isDeviceScope(s)) continue;
        // A battery with no present file counts as present.
        if (s.number("present").value_or(1) != 1) continue;

        BatteryReading b;
        const auto energyNow = s.number("energy_now");
        const auto chargeNow = s.number("charge_now");
        const auto energyFull = s.number("energy_full");
        const auto chargeFull = s.number("charge_full");
        const auto energyDesign = s.number("energy_full_design");
        const auto chargeDesign = s.number("charge_full_design");
        // The percent file wins; otherwise energy, then charge, with full as the maximum.
        if (const auto capacity = s.number("capacity")) {
            b.currentCapacity = capacity;
            b.maxCapacity = 100;
        } else if (energyNow && energyFull) {
            b.currentCapacity = energyNow;
            b.maxCapacity = energyFull;
        } else if (chargeNow && chargeFull) {
            b.currentCapacity = chargeNow;
            b.maxCapacity = chargeFull;
        }
        const auto status = s.text("status");
        if (status) b.isCharging = *status == "Charging";
        // A known adapter state wins; otherwise any status but "Discharging" (such as "Full")
        // counts as external power.
        if (mainsOnline) b.onExternalPower = mainsOnline;
        else if (status) b.onExternalPower = *status != "Discharging";

        // Minutes left: the driver's own estimate when it gives one, else charge over draw.
        const auto powerNow = s.number("power_now");
        const auto currentNow = s.number("current_now");
        const auto voltageNow = s.number("voltage_now");
        // Seconds are truncated to minutes: 5399 gives 89.
        if (const auto seconds = s.number("time_to_empty_now")) b.minutesToEmpty = *seconds / 60;
        else b.minutesToEmpty = energyNow ? minutesFrom(energyNow, powerNow) : minutesFrom(chargeNow, currentNow);
        if (const auto seconds = s.number("time_to_full_now")) b.minutesToFull = *seconds / 60;
        else if (energyNow && energyFull) b.minutesToFull = minutesFrom(shortfall(energyFull, energyNow), powerNow);
        else if (chargeNow && chargeFull) b.minutesToFull = minutesFrom(shortfall(chargeFull, chargeNow), currentNow);

        b.cycleCount = s.number("cycle_count");
        if (b.cycleCount && *b.cycleCount <= 0) b.cycleCount.reset();  // drivers write 0 when unknown
        b.designCapacity = energyDesign ? energyDesign : chargeDesign;
        // Full charge takes the same family as the design figure, so the two compare in the same
        // units.
        b.fullChargeCapacity = energyDesign ? energyFull : chargeFull;
        if (const auto health = s.text("health")) b.healthCondition = QString::fromUtf8(*health);
        // Tenths become hundredths: 305 gives 3050.
        if (const auto tenths = s.number("temp")) b.temperatureHundredthsCelsius = checkedMultiply<qint64>(*tenths, 10);
        // Kernel figures are in micro-units, so 12600000 gives 12600 mV.
        if (voltageNow) b.voltageMillivolts = *voltageNow / 1000;
        if (currentNow) b.currentMilliamps = *currentNow / 1000;
        else if (powerNow && voltageNow && *voltageNow > 0) {
            // Power over voltage gives the current: 15000000 × 1000 / 12000000 gives 1250 mA.
            if (const auto scaled = checkedMultiply<qint64>(*powerNow, 1000)) b.currentMilliamps = *scaled / *voltageNow;
        }
        return b;
    }
    return std::nullopt;
}

// Only Device-scope supplies that give both a percent and a model name are kept, in the name order
// of supplies.
QList<PeripheralBattery> readPeripheralBatteries(const QString& root) {
    QList<PeripheralBattery> list;
    for (const Supply& s : supplies(root)) {
        if (!isDeviceScope(s)) continue;
        const auto percent = s.number("capacity");
        const auto name = s.text("model_name");
        if (!percent || !name) continue;
        list.append(PeripheralBattery{QString::fromUtf8(*name), *percent});
    }
    return list;
}

}  // namespace platform::machine
