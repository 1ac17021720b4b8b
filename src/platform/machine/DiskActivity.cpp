// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/DiskActivity.h"

#include "platform/CheckedArithmetic.h"
#include "platform/machine/KernelFiles.h"

#include <QFileInfo>
#include <QSet>
#include <mutex>

namespace platform::machine {

namespace {

// The block devices that are disks of their own (a `device` link: not loop, RAM or mapper
// devices). Whether a device has one is settled when it appears, so the devices are looked at
// again only when the list of them changed.
QSet<QByteArray> physicalDisks(const QString& root) {
    static std::mutex lock;
    static QString lastRoot;
    static QList<QByteArray> lastNames;
    static QSet<QByteArray> lastPhysical;
    const QString blockFolder = joinRoot(root, "/sys/block");
    const QList<QByteArray> names = listFolder(blockFolder);
    std::lock_guard guard(lock);
    if (root == lastRoot && names == lastNames) return lastPhysical;
    QSet<QByteArray> physical;
    for (const QByteArray& name : names) {
        if (QFileInfo::exists(blockFolder + '/' + QString::fromUtf8(name) + "/device")) physical.insert(name);
    }
    lastRoot = root;
    lastNames = names;
    lastPhysical = physical;
    return physical;
}

}  // namespace

std::optional<DiskTotals> readDiskTotals(const QString& root) {
    const auto data = readProcFile(root, "/proc/diskstats");
    if (!data) return std::nullopt;
    const QSet<QByteArray> physical = physicalDisks(root);
    DiskTotals totals;
    constexpr qint64 sectorBytes = 512;  // the kernel counts in 512-byte sectors whatever the disk's own size
    for (const QByteArray& line : data->split('\n')) {
        const QList<QByteArray> f = splitFields(line);
        // major minor name reads merged sectorsRead msRead writes merged sectorsWritten ...
        if (f.size() < 10 || !physical.contains(f[2])) continue;
        const auto sectorsRead = parseDecimal(f[5].cbegin(), f[5].cend());
        const auto sectorsWritten = parseDecimal(f[9].cbegin(), f[9].cend());
        // Counts that are no numbers, or totals beyond a byte count, make no reading rather than a false one.
        if (!sectorsRead || !sectorsWritten) return std::nullopt;
        const auto bytesRead = fittingInteger<qint64>(*sectorsRead);
        const auto bytesWritten = fittingInteger<qint64>(*sectorsWritten);
        const auto read = bytesRead ? checkedAdd(checkedMultiply(*bytesRead, sectorBytes), totals.readBytes) : std::nullopt;
        const auto written =
            bytesWritten ? checkedAdd(checkedMultiply(*bytesWritten, sectorBytes), totals.writtenBytes) : std::nullopt;
        if (!read || !written) return std::nullopt;
        totals.readBytes = *read;
        totals.writtenBytes = *written;
    }
    return totals;
}

}  // namespace platform::machine
