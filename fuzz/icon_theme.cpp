// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: An icon theme's index.theme, as the application icon lookup reads it.

#include "FuzzInput.h"

#include "platform/apps/AppIconLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::put("/icons/fuzzed/index.theme", fuzz::bytes(data, size));
    platform::apps::IconSearch search;
    search.theme = QStringLiteral("fuzzed");
    search.themeFolders = {fuzz::scratchRoot() + "/icons"};
    (void)platform::apps::iconFileForKey(QStringLiteral("missing-icon"), search);
    return 0;
}
