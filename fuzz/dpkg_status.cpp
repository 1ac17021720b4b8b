// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: dpkg's status file: the installed size of each installed package.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/apps/SoftwareInventory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const qint64 bytes : platform::apps::parseDpkgStatusInstalledSizes(fuzz::bytes(data, size)))
        if (bytes <= 0) std::abort();  // only packages with a size are listed
    return 0;
}
