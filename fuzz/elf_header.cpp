// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: The first bytes of a program: its ELF architecture.

#include "FuzzInput.h"

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::apps::elfArchitecture(fuzz::bytes(data, size));
    return 0;
}
