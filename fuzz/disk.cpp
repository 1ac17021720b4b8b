// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /proc/diskstats, with two whole disks.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/machine/DiskActivity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The device folders are made once per process, on the first input, so each run finds the same
    // two whole disks under the scratch root and only /proc/diskstats changes between inputs.
    static const bool prepared = [] {
        for (const char* name : {"sda", "nvme0n1"}) fuzz::makeFolder(QStringLiteral("/sys/block/%1/device").arg(name));
        return true;
    }();
    (void)prepared;
    fuzz::put("/proc/diskstats", fuzz::bytes(data, size));
    // Totals may be absent; when present, a negative read or written byte count aborts, which the
    // fuzzer reports as a crash.
    if (const auto totals = platform::machine::readDiskTotals(fuzz::scratchRoot()))
        if (totals->readBytes < 0 || totals->writtenBytes < 0) std::abort();
    return 0;
}
