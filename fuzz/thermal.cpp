// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: Thermal zones and hardware monitors: each input line is the next file's value.

#include "FuzzInput.h"
#include <iterator>

#include "platform/machine/Thermal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One thermal zone with one trip point and one hardware monitor with one sensor: eight files,
    // filled in this order.
    static const char* const kFiles[] = {"/sys/class/thermal/thermal_zone0/temp", "/sys/class/thermal/thermal_zone0/type",
                                         "/sys/class/thermal/thermal_zone0/trip_point_0_temp",
                                         "/sys/class/thermal/thermal_zone0/trip_point_0_type",
                                         "/sys/class/hwmon/hwmon0/temp1_input", "/sys/class/hwmon/hwmon0/temp1_crit",
                                         "/sys/class/hwmon/hwmon0/temp1_max", "/sys/class/hwmon/hwmon0/name"};
    const QList<QByteArray> lines = fuzz::bytes(data, size).split('\n');
    // Line i of the input becomes file i. `lines.value(i)` gives an empty array past the last
    // line, so "45000\nx" fills the zone's temp and type and puts empty values in the other six
    // files, while lines after the eighth are ignored.
    for (qsizetype i = 0; i < qsizetype(std::size(kFiles)); ++i) fuzz::put(QString::fromLatin1(kFiles[i]), lines.value(i));
    (void)platform::machine::readThermal(fuzz::scratchRoot());
    return 0;
}
