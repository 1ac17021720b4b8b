// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /proc/[pid]/stat lines.

#include "FuzzInput.h"

#include "platform/processes/ProcessTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::processes::parseStatLine(fuzz::bytes(data, size));
    return 0;
}
