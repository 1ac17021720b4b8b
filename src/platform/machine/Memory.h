// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's memory, split the way the monitor shows it, from the kernel's memory report.

#include <QString>
#include <optional>

namespace platform::machine {

// Bytes of each kind. `available` is what could be handed to programs without swapping; the
// page cache counts as available, never as used.
struct MemoryReading {
    quint64 total = 0;
    quint64 available = 0;
    quint64 free = 0;
    quint64 wired = 0;       // memory the kernel cannot reclaim: locked pages, its own unreclaimable data
    quint64 active = 0;      // programs' anonymous memory recently used
    quint64 inactive = 0;    // programs' anonymous memory not recently used
    quint64 compressed = 0;  // memory held compressed in RAM (zswap)
    quint64 purgeable = 0;   // kernel caches that are dropped under pressure
    quint64 fileBacked = 0;  // page cache of files
    bool hasAvailable = false;
    quint64 swapTotal = 0;   // swap space configured (partitions, files, zram)
    quint64 swapFree = 0;    // of it, not in use
    quint64 swapUsed() const { return swapFree >= swapTotal ? 0 : swapTotal - swapFree; }
};

// From `root`/proc/meminfo; nothing when the file is missing or has no MemTotal.
std::optional<MemoryReading> readMemory(const QString& root = "/");

}  // namespace platform::machine

namespace platform::machine {

// The machine's physical memory in bytes (0 when the system cannot say).
quint64 physicalMemoryBytes();

}  // namespace platform::machine
