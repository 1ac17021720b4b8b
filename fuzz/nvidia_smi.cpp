// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `nvidia-smi` CSV lines.

#include "FuzzInput.h"

#include "monitoring/sampling/NvidiaSmi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)NvidiaSmi::parseCsv(fuzz::text(data, size));
    return 0;
}
