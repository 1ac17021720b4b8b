// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `apt-get -s remove` output: every package the removal would take.

#include "FuzzInput.h"

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::apps::parseAptSimulationRemovals(fuzz::bytes(data, size));
    return 0;
}
