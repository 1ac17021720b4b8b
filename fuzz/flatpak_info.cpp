// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: A Flatpak process's /.flatpak-info.

#include "FuzzInput.h"

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::apps::parseFlatpakInfoApplication(fuzz::bytes(data, size));
    return 0;
}
