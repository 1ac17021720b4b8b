// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /proc/net/dev, with two physical interfaces that are up.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/machine/Network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Prepared once per process: each interface gets a flags file and a device folder, which make
    // them the two physical interfaces that are up named in the file's comment, so only
    // /proc/net/dev differs between inputs.
    static const bool prepared = [] {
        for (const char* name : {"eth0", "wlan0"}) {
            fuzz::put(QStringLiteral("/sys/class/net/%1/flags").arg(name), "0x1003\n");
            fuzz::makeFolder(QStringLiteral("/sys/class/net/%1/device").arg(name));
        }
        return true;
    }();
    (void)prepared;
    fuzz::put("/proc/net/dev", fuzz::bytes(data, size));
    // A negative received or sent total aborts, so the fuzzer reports it as a crash.
    if (const auto totals = platform::machine::readNetworkTotals(fuzz::scratchRoot()))
        if (totals->receivedBytes < 0 || totals->sentBytes < 0) std::abort();
    return 0;
}
