#pragma once
// The graphics devices the kernel's display drivers expose, with the figures they report.

#include <QList>
#include <QString>
#include <optional>

namespace platform::machine {

struct GraphicsDevice {
    QString name;                          // the driver's product name; empty when not reported
    std::optional<double> busyPercent;     // utilisation, when the driver reports it
    std::optional<quint64> dedicatedMemoryBytes;  // the device's own memory, when it has any
};

// One entry per card in `root`/sys/class/drm (connectors such as card0-HDMI-A-1 are not cards).
QList<GraphicsDevice> readGraphicsDevices(const QString& root = "/");

}  // namespace platform::machine
