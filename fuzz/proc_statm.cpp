// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: A process folder's statm, status, stat and smaps_rollup, read through the process reader.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/processes/ProcessTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input's parts, split at NUL bytes, are statm, status, stat and smaps_rollup.
    const QList<QByteArray> parts = fuzz::bytes(data, size).split('\0');
    fuzz::put("/proc/4242/statm", parts.value(0));
    fuzz::put("/proc/4242/status", parts.value(1));
    fuzz::put("/proc/4242/stat", parts.value(2));
    fuzz::put("/proc/4242/smaps_rollup", parts.value(3));
    if (const auto process = platform::processes::readProcess(4242, fuzz::scratchRoot() + "/proc"))
        // Memory is never negative, and the anonymous part never more than the whole.
        if (process->residentBytes < 0 || process->anonymousBytes < 0 || process->anonymousBytes > process->residentBytes)
            std::abort();
    if (const auto share = platform::processes::readProportionalAnonymousBytes(4242, fuzz::scratchRoot() + "/proc"))
        if (*share < 0) std::abort();
    return 0;
}
