#include "platform/machine/Memory.h"

#include "platform/machine/KernelFiles.h"

#include <QHash>

namespace platform::machine {

std::optional<MemoryReading> readMemory(const QString& root) {
    const auto data = readProcFile(root, "/proc/meminfo");
    if (!data) return std::nullopt;
    QHash<QByteArray, quint64> kib;
    for (const QByteArray& line : data->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QList<QByteArray> f = splitFields(line.mid(colon + 1));
        if (f.isEmpty()) continue;
        bool ok = false;
        const quint64 v = f[0].toULongLong(&ok);
        if (ok) kib.insert(line.left(colon), v);
    }
    if (!kib.contains("MemTotal")) return std::nullopt;
    const auto bytes = [&](const char* key) { return kib.value(key, 0) * 1024; };
    MemoryReading m;
    m.total = bytes("MemTotal");
    m.hasAvailable = kib.contains("MemAvailable");
    m.available = bytes("MemAvailable");
    m.free = bytes("MemFree");
    m.wired = bytes("Unevictable") + bytes("SUnreclaim") + bytes("KernelStack") + bytes("PageTables");
    m.active = bytes("Active(anon)");
    m.inactive = bytes("Inactive(anon)");
    m.compressed = bytes("Zswap");
    m.purgeable = bytes("SReclaimable");
    m.fileBacked = bytes("Active(file)") + bytes("Inactive(file)");
    m.swapTotal = bytes("SwapTotal");
    m.swapFree = bytes("SwapFree");
    return m;
}

}  // namespace platform::machine

#include <unistd.h>

namespace platform::machine {

quint64 physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? quint64(pages) * quint64(size) : 0;
}

}  // namespace platform::machine
