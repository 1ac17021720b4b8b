// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: Desktop add-ons' metadata.json and metadata.desktop.

#include "FuzzInput.h"

#include "tools/system/AddOnNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    (void)AddOnNames::fromMetadataJson(input);
    (void)AddOnNames::fromDesktopText(input);
    return 0;
}
