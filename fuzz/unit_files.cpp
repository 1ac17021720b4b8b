// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: systemd's unit file listing and a unit file's description.

#include "FuzzInput.h"

#include "tools/system/StartupRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    (void)StartupRules::parseUnitFileStates(input);
    (void)StartupRules::unitDescription(input);
    (void)StartupRules::withDesktopEntryKey(input, QStringLiteral("Hidden"), QStringLiteral("true"));
    return 0;
}
