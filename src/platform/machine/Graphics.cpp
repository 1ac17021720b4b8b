#include "platform/machine/Graphics.h"

#include "platform/machine/KernelFiles.h"

#include <algorithm>

namespace platform::machine {

QList<GraphicsDevice> readGraphicsDevices(const QString& root) {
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
        devices.append(g);
    }
    return devices;
}

}  // namespace platform::machine
