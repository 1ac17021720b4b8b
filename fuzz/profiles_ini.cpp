// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: A Gecko browser's profiles.ini.

#include "FuzzInput.h"

#include "tools/cleaners/GeckoProfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)cleaners::geckoProfiles(fuzz::text(data, size));
    return 0;
}
