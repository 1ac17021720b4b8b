// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: Property lists (launch agents, bundles' Info.plist) in both encodings.

#include "FuzzInput.h"

#include "platform/PropertyList.h"
#include "platform/apps/BundleInfo.h"
#include "tools/system/StartupRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    if (const auto dict = platform::parsePropertyListDictionary(input)) (void)StartupRules::launchdProgram(*dict);
    (void)platform::apps::parseBundleInfo(input);
    return 0;
}
