// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: Autostart entries (~/.config/autostart, /etc/xdg/autostart).

#include "FuzzInput.h"

#include "platform/autostart/AutostartEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::autostart::parseAutostartEntry(fuzz::bytes(data, size));
    return 0;
}
