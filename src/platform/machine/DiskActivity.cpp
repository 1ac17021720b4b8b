#include "platform/machine/DiskActivity.h"

#include "platform/machine/KernelFiles.h"

#include <QFileInfo>
#include <QSet>

namespace platform::machine {

std::optional<DiskTotals> readDiskTotals(const QString& root) {
    const auto data = readProcFile(root, "/proc/diskstats");
    if (!data) return std::nullopt;
    QSet<QByteArray> physical;
    const QString blockFolder = joinRoot(root, "/sys/block");
    for (const QByteArray& name : listFolder(blockFolder)) {
        if (QFileInfo::exists(blockFolder + '/' + QString::fromUtf8(name) + "/device")) physical.insert(name);
    }
    DiskTotals totals;
    constexpr qint64 sectorBytes = 512;  // the kernel counts in 512-byte sectors whatever the disk's own size
    for (const QByteArray& line : data->split('\n')) {
        const QList<QByteArray> f = splitFields(line);
        // major minor name reads merged sectorsRead msRead writes merged sectorsWritten ...
        if (f.size() < 10 || !physical.contains(f[2])) continue;
        totals.readBytes += f[5].toLongLong() * sectorBytes;
        totals.writtenBytes += f[9].toLongLong() * sectorBytes;
    }
    return totals;
}

}  // namespace platform::machine
