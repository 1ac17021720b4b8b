// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/Graphics.h"

#include "platform/machine/KernelFiles.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <mutex>

namespace platform::machine {

QStringList defaultPciIdsFiles() {
    return {QStringLiteral("/usr/share/misc/pci.ids"), QStringLiteral("/usr/share/hwdata/pci.ids"),
            QStringLiteral("/usr/share/pci.ids")};
}

static std::optional<quint16> hexId(const std::optional<QByteArray>& text) {
    if (!text) return std::nullopt;
    bool ok = false;
    const uint v = (text->startsWith("0x") ? text->mid(2) : *text).toUInt(&ok, 16);
    if (!ok || v > 0xFFFF) return std::nullopt;
    return quint16(v);
}

static QString vendorShortName(const QString& name) {
    // "Advanced Micro Devices, Inc. [AMD/ATI]" is what lspci shortens to "AMD/ATI".
    const qsizetype open = name.lastIndexOf('[');
    if (open > 0 && name.endsWith(']')) return name.mid(open + 1, name.size() - open - 2).trimmed();
    return name;
}

QString lookupPciName(const QByteArray& pciIds, quint16 vendorId, quint16 deviceId) {
    // Vendor lines start at column 0 ("8086  Intel Corporation"), their devices follow indented
    // by one tab, subsystems by two; '#' starts a comment; the class list ("C 03 ...") ends them.
    const QByteArray vendorKey = QByteArray::number(vendorId, 16).rightJustified(4, '0');
    const QByteArray deviceKey = QByteArray::number(deviceId, 16).rightJustified(4, '0');
    QString vendor;
    bool inVendor = false;
    qsizetype start = 0;
    while (start < pciIds.size()) {
        qsizetype end = pciIds.indexOf('\n', start);
        if (end < 0) end = pciIds.size();
        const QByteArray line = pciIds.mid(start, end - start);
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line[0] != '\t') {
            if (inVendor) break;  // the vendor's devices ended without the one asked for
            if (line.size() > 6 && line.left(4).toLower() == vendorKey && (line[4] == ' ' || line[4] == '\t')) {
                inVendor = true;
                vendor = vendorShortName(QString::fromUtf8(line.mid(5)).trimmed());
            }
            continue;
        }
        if (!inVendor || line.startsWith("\t\t")) continue;
        if (line.size() > 6 && line.mid(1, 4).toLower() == deviceKey && (line[5] == ' ' || line[5] == '\t'))
            return vendor + ' ' + QString::fromUtf8(line.mid(6)).trimmed();
    }
    return vendor;
}

// The database is over a megabyte and the vitals read the cards every second or two: a name once
// looked up is kept for the life of the process (a card does not change its ids).
static QString cachedPciName(const QString& root, const QStringList& pciIdsFiles, quint16 vendorId, quint16 deviceId) {
    static std::mutex lock;
    static QHash<QString, QString> names;
    const QString key = root + '\n' + pciIdsFiles.join('\n') + '\n' + QString::number(vendorId) + ':' +
                        QString::number(deviceId);
    {
        std::lock_guard guard(lock);
        if (const auto it = names.constFind(key); it != names.constEnd()) return *it;
    }
    QString name;
    for (const QString& file : pciIdsFiles) {
        if (const auto pciIds = readKernelFile(joinRoot(root, file), 64 << 20)) {
            name = lookupPciName(*pciIds, vendorId, deviceId);
            break;
        }
    }
    std::lock_guard guard(lock);
    names.insert(key, name);
    return name;
}

QList<GraphicsDevice> readGraphicsDevices(const QString& root, const QStringList& pciIdsFiles) {
    QList<GraphicsDevice> devices;
    const QString base = joinRoot(root, "/sys/class/drm");
    QList<QByteArray> names = listFolder(base);
    std::sort(names.begin(), names.end());
    for (const QByteArray& name : names) {
        if (!name.startsWith("card") || name.contains('-')) continue;
        const QString device = base + '/' + QString::fromUtf8(name) + "/device";
        GraphicsDevice g;
        if (const auto product = readFirstLine(device + "/product_name")) g.name = QString::fromUtf8(*product);
        if (const auto busy = readIntegerFile(device + "/gpu_busy_percent")) g.busyPercent = double(*busy);
        if (const auto vram = readIntegerFile(device + "/mem_info_vram_total"); vram && *vram > 0)
            g.dedicatedMemoryBytes = quint64(*vram);
        g.vendorId = hexId(readFirstLine(device + "/vendor")).value_or(0);
        g.deviceId = hexId(readFirstLine(device + "/device")).value_or(0);
        g.driver = QFileInfo(QFileInfo(device + "/driver").symLinkTarget()).fileName();
        if (g.name.isEmpty() && g.vendorId != 0) g.name = cachedPciName(root, pciIdsFiles, g.vendorId, g.deviceId);
        if (g.name.isEmpty()) g.name = g.driver;
        devices.append(g);
    }
    return devices;
}

}  // namespace platform::machine
