// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: `flatpak list` columns and the sizes it writes.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& app : platform::apps::parseFlatpakList(fuzz::bytes(data, size)))
        if (app.sizeBytes < 0) std::abort();  // a size is never negative
    (void)platform::apps::parseFlatpakSize(fuzz::text(data, size));
    return 0;
}
