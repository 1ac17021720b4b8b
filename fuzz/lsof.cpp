// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `lsof` listening sockets, and the classification that follows.

#include "FuzzInput.h"

#include "monitoring/sampling/ListeningPortsScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)ListeningPortsScan::classify(ListeningPortsScan::parseLsofOutput(fuzz::text(data, size)), QStringLiteral("/home/u"));
    return 0;
}
