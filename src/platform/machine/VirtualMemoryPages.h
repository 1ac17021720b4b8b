#pragma once
// How the machine's physical memory is divided, in page counts, from the kernel's memory table
// (/proc/meminfo), for the memory split; and a bounded way to put the memory under pressure.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::machine {

// Page counts in the terms the memory split uses. On Linux: free = MemFree; active and inactive
// = the anonymous (application) pages of each list; wired = memory the kernel cannot reclaim
// (Unevictable, SUnreclaim, KernelStack, PageTables); compressor = the compressed swap cache
// (Zswap), 0 without one. Page cache is never counted as application memory.
struct VirtualMemoryPages {
    quint64 totalBytes = 0;  // MemTotal
    quint64 availableBytes = 0;  // MemAvailable
    quint64 freePages = 0;
    quint64 activePages = 0;
    quint64 inactivePages = 0;
    quint64 wiredPages = 0;
    quint64 compressorPages = 0;
    quint64 pageSize = 4096;
};

// Parses the text of a memory table; nothing when MemTotal is missing.
std::optional<VirtualMemoryPages> parseMemoryTable(const QByteArray& text, quint64 pageSize);

// Reads `<procRoot>/meminfo`; nothing when it cannot be read.
std::optional<VirtualMemoryPages> readVirtualMemoryPages(const QString& procRoot = QStringLiteral("/proc"));

// Physical memory of the machine in bytes (0 when unknown).
quint64 physicalMemoryBytes();

// Reads `bytes` bytes from the zero device into a fresh buffer, so that every page of it is
// really taken from the system. An empty buffer when the device cannot be read.
QByteArray readZeroedMemory(qint64 bytes);

// Hands memory this program freed back to the system.
void returnFreedMemory();

}  // namespace platform::machine
