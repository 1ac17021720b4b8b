// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /proc/stat, loadavg, uptime, cpuinfo and the hybrid core lists.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/machine/Processors.h"

// Every file below gets the same input bytes, so each reader parses the whole input in its own
// format, and the CPU list is also counted straight from those bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    for (const char* file : {"/proc/stat", "/proc/loadavg", "/proc/uptime", "/proc/cpuinfo", "/sys/devices/cpu_core/cpus"})
        fuzz::put(QString::fromLatin1(file), input);
    const QString root = fuzz::scratchRoot();
    (void)platform::machine::readProcessorTicks(root);
    (void)platform::machine::readLoadAverages(root);
    (void)platform::machine::readUptimeSeconds(root);
    (void)platform::machine::readProcessorBrand(root);
    (void)platform::machine::readPerformanceLevels(root);
    // A CPU list the counter accepts must name at least one CPU; a count of zero or less aborts,
    // which the fuzzer reports as a crash.
    if (const auto count = platform::machine::countCpuList(input); count && *count <= 0) std::abort();
    return 0;
}
