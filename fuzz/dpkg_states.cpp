// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `dpkg-query` state abbreviations: installed and configuration-only packages.

#include "FuzzInput.h"

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::apps::parseDpkgStates(fuzz::bytes(data, size));
    return 0;
}
