// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `dpkg-query -W` lines: version, installed size and architecture.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& package : platform::apps::parseDpkgQuery(fuzz::bytes(data, size)))
        if (package.installedBytes < 0) std::abort();  // a size is never negative
    return 0;
}
