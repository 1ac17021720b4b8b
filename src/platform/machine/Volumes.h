#pragma once
// Mounted storage volumes a user would recognise (disks, partitions, network shares) and the
// capacity of the volume holding any folder.

#include <QList>
#include <QString>
#include <optional>

namespace platform::machine {

struct VolumeCapacity {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;  // available to an unprivileged user
    // Blocks in use: total less every free block. The blocks reserved for root are neither used
    // by anyone nor available to the user, so this is never total − available.
    qint64 usedBytes = 0;
};

// The capacity of the file system holding `path`; nothing when it cannot be asked.
std::optional<VolumeCapacity> volumeCapacity(const QString& path);

struct MountedVolume {
    QString path;   // the mount point as the system names it
    QString label;  // the file system's label; empty when it has none
    std::optional<VolumeCapacity> capacity;
    std::optional<bool> isInternal;   // nothing when the device behind it is unknown
    std::optional<bool> isRemovable;  // likewise
};

// The mounts listed in `root`/proc/self/mounts, in the kernel's order, leaving out the system's
// own (pseudo file systems, /proc, /sys, /dev, /run, /boot, /snap, container layers, files
// bind-mounted in place). Capacities are asked of the mount points below `root`.
QList<MountedVolume> listMountedVolumes(const QString& root = "/");

// Decodes the octal escapes ("\040" for a blank) the kernel writes into mount paths.
QString decodeMountField(const QByteArray& field);

}  // namespace platform::machine
