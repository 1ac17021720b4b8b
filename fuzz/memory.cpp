// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /proc/meminfo.

#include "FuzzInput.h"

#include "platform/machine/Memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input overwrites the previous meminfo, which readMemory then reads under the scratch
    // root as its system root.
    fuzz::put("/proc/meminfo", fuzz::bytes(data, size));
    (void)platform::machine::readMemory(fuzz::scratchRoot());
    return 0;
}
