// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: pci.ids: the names of a vendor's and a device's numbers (the first four bytes).

#include "FuzzInput.h"

#include "platform/machine/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const quint16 vendor = quint16(data[0] << 8 | data[1]);
    const quint16 device = quint16(data[2] << 8 | data[3]);
    (void)platform::machine::lookupPciName(fuzz::bytes(data + 4, size - 4), vendor, device);
    (void)platform::machine::lookupPciName(fuzz::bytes(data + 4, size - 4), 0x10de, 0x2684);
    return 0;
}
