// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /var/log/dpkg.log: the packages removed.

#include "FuzzInput.h"

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::apps::parseDpkgLogRemovals(fuzz::bytes(data, size));
    return 0;
}
