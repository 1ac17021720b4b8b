#include "platform/machine/Thermal.h"

#include "platform/machine/KernelFiles.h"

namespace platform::machine {

ThermalLevel readThermalLevel(const QString& root) {
    const QString base = joinRoot(root, "/sys/class/thermal");
    ThermalLevel worst = ThermalLevel::unavailable;
    for (const QByteArray& name : listFolder(base)) {
        if (!name.startsWith("thermal_zone")) continue;
        const QString zone = base + '/' + QString::fromUtf8(name);
        const auto temp = readIntegerFile(zone + "/temp");
        if (!temp) continue;
        ThermalLevel level = ThermalLevel::nominal;
        for (int i = 0; i < 32; ++i) {
            const QString trip = zone + "/trip_point_" + QString::number(i);
            const auto type = readFirstLine(trip + "_type");
            if (!type) break;
            const auto tripTemp = readIntegerFile(trip + "_temp");
            if (!tripTemp || *tripTemp <= 0 || *temp < *tripTemp) continue;
            ThermalLevel reached = ThermalLevel::nominal;
            if (*type == "critical") reached = ThermalLevel::critical;
            else if (*type == "hot" || *type == "passive") reached = ThermalLevel::serious;
            else if (*type == "active") reached = ThermalLevel::fair;
            if (int(reached) > int(level)) level = reached;
        }
        if (int(level) > int(worst)) worst = level;
    }
    return worst;
}

}  // namespace platform::machine
