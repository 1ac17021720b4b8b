/*
 * Turns the kernel's memory table into byte totals and page counts. parseMemoryTable works on text
 * alone, so any table can be fed to it, while readVirtualMemoryPages supplies the meminfo file and
 * the system page size. The file also sizes physical memory, fills a buffer from /dev/zero so its
 * pages are really taken, and trims the allocator's free heap.
 */
#include "platform/machine/VirtualMemoryPages.h"

#include <QFile>
#include <QHash>
#include <malloc.h>
#include <unistd.h>

namespace platform::machine {

std::optional<VirtualMemoryPages> parseMemoryTable(const QByteArray& text, quint64 pageSize) {
    QHash<QByteArray, quint64> kib;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        // Only the first word after the colon is kept, and the "kB" unit is dropped: "MemTotal:
        // 16384 kB" stores 16384.
        const QList<QByteArray> words = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 value = words.value(0).toULongLong(&ok);
        if (ok) kib.insert(line.left(colon), value);
    }
    if (!kib.contains("MemTotal")) return std::nullopt;
    // Falls back to 4096 so the division in pages never divides by zero.
    if (pageSize == 0) pageSize = 4096;
    auto pages = [&](std::initializer_list<const char*> keys) {
        quint64 bytes = 0;
        // Keys missing from the table add 0. The byte sum is divided by the page size and rounded
        // down, so 10 kB with 4096-byte pages gives 2 pages.
        for (const char* key : keys) bytes += kib.value(key) * 1024;
        return bytes / pageSize;
    };
    VirtualMemoryPages result;
    result.pageSize = pageSize;
    result.totalBytes = kib.value("MemTotal") * 1024;
    result.availableBytes = kib.value("MemAvailable", kib.value("MemFree")) * 1024;
    result.freePages = pages({"MemFree"});
    result.activePages = pages({"Active(anon)"});
    result.inactivePages = pages({"Inactive(anon)"});
    result.wiredPages = pages({"Unevictable", "SUnreclaim", "KernelStack", "PageTables"});
    result.compressorPages = pages({"Zswap"});
    return result;
}

std::optional<VirtualMemoryPages> readVirtualMemoryPages(const QString& procRoot) {
    QFile file(procRoot + "/meminfo");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Reads at most 1 MiB of the table.
    return parseMemoryTable(file.read(1 << 20), pageSize > 0 ? quint64(pageSize) : 4096);
}

quint64 physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return quint64(pages) * quint64(pageSize);
}

QByteArray readZeroedMemory(qint64 bytes) {
    if (bytes <= 0) return {};
    QFile zero(QStringLiteral("/dev/zero"));
    if (!zero.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
    QByteArray buffer;
    buffer.resize(bytes);
    qint64 filled = 0;
    // A single read may return fewer bytes than asked, so reading repeats until the buffer is
    // full. A short total yields an empty buffer.
    while (filled < bytes) {
        const qint64 n = zero.read(buffer.data() + filled, bytes - filled);
        if (n <= 0) break;
        filled += n;
    }
    if (filled < bytes) return {};
    return buffer;
}

void returnFreedMemory() { malloc_trim(0); }

}  // namespace platform::machine
