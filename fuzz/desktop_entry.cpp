// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: Desktop entries (applications folders): the entry and its raw keys.

#include "FuzzInput.h"

#include "platform/processes/DesktopEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    (void)platform::processes::parseDesktopEntry(input, QStringLiteral("fuzzed.desktop"));
    (void)platform::processes::desktopEntryKeys(input);
    return 0;
}
