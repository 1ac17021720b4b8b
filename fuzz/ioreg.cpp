// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `ioreg`'s Bluetooth peripherals.

#include "FuzzInput.h"

#include "monitoring/sampling/BluetoothScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)BluetoothScan::parseIoregOutput(fuzz::text(data, size));
    return 0;
}
