// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/SystemMetrics.h"

#include "monitoring/MemoryFigures.h"
#include "platform/machine/Processors.h"
#include "style/Formatters.h"


// A negative total counts as 0, and used is clamped to the range 0 to total.
qint64 MountedDiskVolumeInfo::usedBytes() const { return qBound<qint64>(0, used, qMax<qint64>(0, totalBytes)); }

// Normalised as in DiskSpace::of, so volume figures and the system disk use the same rules.
DiskSpace MountedDiskVolumeInfo::space() const { return {qMax<qint64>(0, totalBytes), qMax<qint64>(0, freeBytes), usedBytes()}; }

// Goes through DiskSpace so the percentage is used ÷ (used + free), rounded up, as on every other
// disk screen.
int MountedDiskVolumeInfo::usedPercent() const { return space().usedPercent(); }

double MountedDiskVolumeInfo::usedRatio() const { return space().usedShare(); }

QString MountedDiskVolumeInfo::kindText() const {
    // Network takes precedence over internal; a volume that is neither is External.
    const QString kind = isNetwork    ? QStringLiteral("Network")
                         : isInternal ? QStringLiteral("Internal")
                                      : QStringLiteral("External");
    // The file system the kernel names (ext4, btrfs, vfat), so the chip says what the volume is.
    return fileSystemType.isEmpty() ? kind : kind + QLatin1Char(' ') + fileSystemType;
}

QString diskEncryptionText(DiskEncryption encryption) {
    // DiskEncryption::unknown breaks out of the switch, and any value not listed also reaches the
    // fallback text.
    switch (encryption) {
        case DiskEncryption::dmCrypt: return QStringLiteral("Disk encryption on (LUKS/dm-crypt)");
        case DiskEncryption::fscrypt: return QStringLiteral("Disk encryption on (fscrypt)");
        case DiskEncryption::none: return QStringLiteral("Disk encryption off");
        case DiskEncryption::unknown: break;
    }
    return QStringLiteral("Encryption status unavailable");
}

// The process id and the port joined by an underscore: pid 1234 on port 8080 gives "1234_8080".
// Ports and dev servers build ids the same way, so equal pid and port give equal ids.
static QString portIdentity(qint32 pid, qint64 port) { return QString::number(pid) + "_" + QString::number(port); }

ListeningPortInfo::ListeningPortInfo(qint64 port, const QString& processName, qint32 pid, const QString& interface)
    : id(portIdentity(pid, port)), port(port), processName(processName), pid(pid), interface(interface) {}

DevProjectServerInfo::DevProjectServerInfo(const QString& projectName, const QString& projectPath, qint64 port,
                                           qint32 pid, const QString& processName, const QString& command,
                                           bool isLocalhost)
    : id(portIdentity(pid, port)),
      projectName(projectName),
      projectPath(projectPath),
      port(port),
      pid(pid),
      processName(processName),
      command(command),
      isLocalhost(isLocalhost) {}

QString BluetoothPeripheralInfo::iconName() const {
    // Lower-cased first, so the match ignores case; any type not listed gets the headphones icon.
    const QString type = deviceType.toLower();
    if (type == "airpods" || type == "headphones") return QStringLiteral("airpodspro");
    if (type == "mouse") return QStringLiteral("magicmouse");
    if (type == "keyboard") return QStringLiteral("keyboard");
    if (type == "trackpad") return QStringLiteral("computermouse");
    return QStringLiteral("headphones");
}

QString SystemMetrics::shownVolumeName(const QString& label) {
    const QString name = label.trimmed();
    // Surrounding spaces are trimmed, so a label of only whitespace also falls back to "System
    // Disk".
    return name.isEmpty() ? QStringLiteral("System Disk") : name;
}

DiskSpace SystemMetrics::diskSpace() const {
    const qint64 total = qMax<qint64>(0, totalDiskBytes);
    // Same normalisation as MountedDiskVolumeInfo::space(): negatives become 0 and used is clamped
    // to the total.
    return {total, qMax<qint64>(0, freeDiskBytes), qBound<qint64>(0, usedDiskBytes, total)};
}

double SystemMetrics::diskUsedRatio() const { return diskSpace().usedShare(); }

int SystemMetrics::diskUsedPercent() const { return diskSpace().usedPercent(); }

QString SystemMetrics::coreSummaryText() const {
    QString text = Formatters::counted(coreCount, QStringLiteral("Core"), QStringLiteral("Cores"));
    // Appends, for example, " (6P / 2E)" only when the core kinds are known.
    if (hasCoreKinds)
        text += QStringLiteral(" (") + QString::number(performanceCores) + QStringLiteral("P / ") +
                QString::number(efficiencyCores) + QStringLiteral("E)");
    return text;
}

QString SystemMetrics::temperatureText() const {
    if (!temperatureCelsius) return QStringLiteral("Unknown");
    // Rounded to the nearest degree: 21.6 gives "22 °C".
    return QString::number(qRound(*temperatureCelsius)) + QStringLiteral(" \u00B0C");
}

double SystemMetrics::ramUsedRatio() const {
    // A zero total gives 0 instead of dividing by zero; the ratio is not capped, so used above
    // total gives more than 1.
    return totalRamBytes == 0 ? 0.0 : double(usedRamBytes) / double(totalRamBytes);
}

quint64 SystemMetrics::freeOrReclaimableRamBytes() const {
    // Used at or above total gives 0 rather than wrapping around, since both values are unsigned.
    return memory_figures::freeOrReclaimable(totalRamBytes, usedRamBytes);
}

QString SystemMetrics::formattedDownloadSpeed() const { return Formatters::formatSpeed(downloadSpeedBps); }
QString SystemMetrics::formattedUploadSpeed() const { return Formatters::formatSpeed(uploadSpeedBps); }
QString SystemMetrics::formattedDiskRead() const { return Formatters::formatSpeed(diskReadSpeedBps); }
QString SystemMetrics::formattedDiskWrite() const { return Formatters::formatSpeed(diskWriteSpeedBps); }

// The values shown before the first sample arrives: text fields read "Unknown" or a neutral
// default, and every active processor is counted as a performance core.
SystemMetrics SystemMetrics::placeholder() {
    SystemMetrics m;
    m.loadAverage = QStringLiteral("N/A");
    m.gpuName = QStringLiteral("GPU");
    m.powerSource = QStringLiteral("AC Power");
    m.batteryTimeRemaining = QStringLiteral("Estimate unavailable");
    const QString unknown = QStringLiteral("Unknown");
    m.thermalState = unknown;
    m.chipModel = unknown;
    m.uptimeString = unknown;
    m.sipStatus = unknown;
    m.fileVaultStatus = unknown;
    m.coreCount = platform::machine::activeProcessorCount();
    m.performanceCores = m.coreCount;
    m.diskName = QStringLiteral("System Disk");
    return m;
}
