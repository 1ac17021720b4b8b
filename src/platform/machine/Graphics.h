// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graphics devices the kernel's display drivers expose, with the figures they report.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::machine {

struct GraphicsDevice {
    // The product's name: the driver's own when it reports one, else the PCI ids database's
    // "<vendor> <device>", else the driver's name; empty when nothing names it.
    QString name;
    std::optional<double> busyPercent;     // utilisation, when the driver reports it
    std::optional<quint64> dedicatedMemoryBytes;  // the device's own memory, when it has any
    quint16 vendorId = 0;  // PCI ids; 0 for devices that are not on a PCI bus
    quint16 deviceId = 0;
    QString driver;        // the kernel driver bound to it ("i915", "amdgpu"); empty when unknown
};

// Where distributions keep the PCI ids database (Debian's pci.ids package, hwdata elsewhere).
QStringList defaultPciIdsFiles();

// One entry per card in `root`/sys/class/drm (connectors such as card0-HDMI-A-1 are not cards).
// Unnamed PCI devices are looked up in the first of `pciIdsFiles` (below `root`) that exists.
QList<GraphicsDevice> readGraphicsDevices(const QString& root = "/", const QStringList& pciIdsFiles = defaultPciIdsFiles());

// "<vendor> <device>" for the ids in a pci.ids text; a vendor written "Long Name [Short]" is
// given by its short name. Empty when the vendor is not listed; the vendor alone when the device
// is not.
QString lookupPciName(const QByteArray& pciIds, quint16 vendorId, quint16 deviceId);

}  // namespace platform::machine
