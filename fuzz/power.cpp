// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: A battery's power_supply files: each input line is the next file's value.

#include "FuzzInput.h"
#include <iterator>

#include "platform/machine/Power.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The battery's value files, in the order the input's lines fill them.
    static const char* const kFiles[] = {"type", "status", "present", "capacity", "energy_now", "energy_full",
                                         "energy_full_design", "charge_now", "charge_full", "charge_full_design",
                                         "power_now", "current_now", "voltage_now", "time_to_empty_now",
                                         "time_to_full_now", "cycle_count", "temp", "health", "scope", "online",
                                         "model_name"};
    const QList<QByteArray> lines = fuzz::bytes(data, size).split('\n');
    const QString folder = QStringLiteral("/sys/class/power_supply/BAT0/");
    // Line i becomes file i; value(i) answers an empty array past the last line, so all 21 files
    // are rewritten each run and none keeps the previous input's value. Example:
    // "Battery\nCharging" fills type and status and leaves the other 19 empty; lines past the 21st
    // are ignored.
    for (qsizetype i = 0; i < qsizetype(std::size(kFiles)); ++i) fuzz::put(folder + kFiles[i], lines.value(i));
    (void)platform::machine::readBattery(fuzz::scratchRoot());
    (void)platform::machine::readPeripheralBatteries(fuzz::scratchRoot());
    return 0;
}
