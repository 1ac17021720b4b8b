// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/Network.h"

#include "platform/CheckedArithmetic.h"
#include "platform/machine/KernelFiles.h"

#include <QFile>
#include <net/if.h>
#include <unistd.h>

namespace platform::machine {

bool isPhysicalInterfaceUp(const QString& root, const QByteArray& name) {
    // A name with a slash or a leading dot could lead the joined path out of the interface's own
    // folder ("..", "a/b"), so it never counts.
    if (name.isEmpty() || name.contains('/') || name.startsWith('.')) return false;
    const QString folder = joinRoot(root, "/sys/class/net/" + QString::fromUtf8(name));
    // Only interfaces with a device entry count; software interfaces have none.
    if (::access(QFile::encodeName(folder + "/device").constData(), F_OK) != 0) return false;
    const auto flags = readFirstLine(folder + "/flags");
    if (!flags) return false;
    bool ok = false;
    // The flags file holds the interface flags in hex; for example 0x1003 has IFF_UP set and
    // IFF_LOOPBACK clear, so it counts.
    const uint value = flags->toUInt(&ok, 16);
    return ok && (value & IFF_UP) && !(value & IFF_LOOPBACK);
}

std::optional<NetworkTotals> readNetworkTotals(const QString& root) {
    const auto data = readProcFile(root, "/proc/net/dev");
    if (!data) return std::nullopt;
    NetworkTotals totals;
    for (const QByteArray& line : data->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;  // the two header lines have no colon
        const QByteArray name = line.left(colon).trimmed();
        const QList<QByteArray> f = splitFields(line.mid(colon + 1));
        // After the colon, field 0 is bytes received and field 8 bytes sent; a line with fewer
        // fields is skipped.
        if (f.size() < 9 || !isPhysicalInterfaceUp(root, name)) continue;
        const auto received = parseDecimal(f[0].cbegin(), f[0].cend());
        const auto sent = parseDecimal(f[8].cbegin(), f[8].cend());
        // Counters that are no numbers, or totals beyond a byte count, make no reading rather than a false one.
        if (!received || !sent) return std::nullopt;
        // Totals build up across every counted interface; a sum beyond qint64 makes no reading at
        // all.
        const auto receivedTotal = checkedAdd(fittingInteger<qint64>(*received), totals.receivedBytes);
        const auto sentTotal = checkedAdd(fittingInteger<qint64>(*sent), totals.sentBytes);
        if (!receivedTotal || !sentTotal) return std::nullopt;
        totals.receivedBytes = *receivedTotal;
        totals.sentBytes = *sentTotal;
    }
    return totals;
}

}  // namespace platform::machine
