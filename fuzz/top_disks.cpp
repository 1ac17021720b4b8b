// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `top`'s disk summary line.

#include "FuzzInput.h"

#include "monitoring/macos_output_parsers/TopDiskParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)TopDiskParser::parseTopDiskTotals(fuzz::text(data, size));
    return 0;
}
