// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: A process folder's statm, status and stat, read through the process reader.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/processes/ProcessTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input's three parts, split at the first two NUL bytes, are statm, status and stat.
    const QList<QByteArray> parts = fuzz::bytes(data, size).split('\0');
    fuzz::put("/proc/4242/statm", parts.value(0));
    fuzz::put("/proc/4242/status", parts.value(1));
    fuzz::put("/proc/4242/stat", parts.value(2));
    if (const auto process = platform::processes::readProcess(4242, fuzz::scratchRoot() + "/proc"))
        if (process->residentBytes < 0) std::abort();  // memory is never negative
    return 0;
}
