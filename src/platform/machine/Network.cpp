#include "platform/machine/Network.h"

#include "platform/machine/KernelFiles.h"

#include <QFile>
#include <net/if.h>
#include <unistd.h>

namespace platform::machine {

bool isPhysicalInterfaceUp(const QString& root, const QByteArray& name) {
    if (name.isEmpty() || name.contains('/') || name.startsWith('.')) return false;
    const QString folder = joinRoot(root, "/sys/class/net/" + QString::fromUtf8(name));
    if (::access(QFile::encodeName(folder + "/device").constData(), F_OK) != 0) return false;
    const auto flags = readFirstLine(folder + "/flags");
    if (!flags) return false;
    bool ok = false;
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
        if (f.size() < 9 || !isPhysicalInterfaceUp(root, name)) continue;
        totals.receivedBytes += f[0].toLongLong();
        totals.sentBytes += f[8].toLongLong();
    }
    return totals;
}

}  // namespace platform::machine
