// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `snap list` output.

#include "FuzzInput.h"

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::apps::parseSnapList(fuzz::bytes(data, size));
    return 0;
}
