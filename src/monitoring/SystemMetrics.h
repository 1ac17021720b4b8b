// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One complete sample of the machine's vitals, plus the four small records it carries (volumes,
// listening ports, development servers, Bluetooth peripherals). Plain values copied between threads.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "monitoring/DiskSpace.h"

// How a volume's data is encrypted, as far as Linux records it.
enum class DiskEncryption {
    unknown,  // the device behind it could not be followed (network shares, memory file systems)
    none,
    dmCrypt,  // a dm-crypt (LUKS) mapping lies under the file system
    fscrypt,  // the file system encrypts the folder itself
};

// "Disk encryption on (LUKS/dm-crypt)", "Disk encryption on (fscrypt)", "Disk encryption off" or
// "Encryption status unavailable".
QString diskEncryptionText(DiskEncryption encryption);

// A mounted volume with its capacity; identity is its mount path.
struct MountedDiskVolumeInfo {
    QString id;  // the mount path
    QString name;
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
    bool isInternal = false;
    bool isRemovable = false;
    qint64 used = 0;  // blocks in use as the file system counts them (reserved blocks excluded)
    QString fileSystemType;  // as the kernel names it: "ext4", "btrfs", "nfs4"; empty when unknown
    bool isNetwork = false;  // a share reached over the network
    DiskEncryption encryption = DiskEncryption::unknown;

    qint64 usedBytes() const;
    // The volume's figures as every screen shows them.
    DiskSpace space() const;
    // The used share as df prints it: used ÷ (used + available to the user). Blocks reserved for
    // root are neither, so this is not used ÷ total.
    double usedRatio() const;
    // The used share as a whole percentage the way df prints Use%: rounded up, so a volume with
    // any byte used shows at least 1% and 27.4% shows 28%.
    int usedPercent() const;
    // "Network", "Internal" or "External", then the file system's type where it is known
    // ("Internal ext4", "External vfat", "Network nfs4").
    QString kindText() const;

    bool operator==(const MountedDiskVolumeInfo& other) const { return id == other.id; }
};

// A listening TCP port and the process behind it; identity is "<pid>_<port>".
struct ListeningPortInfo {
    ListeningPortInfo() = default;
    ListeningPortInfo(qint64 port, const QString& processName, qint32 pid, const QString& interface);

    QString id;
    qint64 port = 0;
    QString processName;
    qint32 pid = 0;
    QString interface;  // "localhost" or "all interfaces"

    bool operator==(const ListeningPortInfo& other) const { return id == other.id; }
};

// A local development server found among the listening ports; identity is "<pid>_<port>".
struct DevProjectServerInfo {
    DevProjectServerInfo() = default;
    DevProjectServerInfo(const QString& projectName, const QString& projectPath, qint64 port, qint32 pid,
                         const QString& processName, const QString& command, bool isLocalhost);

    QString id;
    QString projectName;
    QString projectPath;
    qint64 port = 0;
    qint32 pid = 0;
    QString processName;
    QString command;
    bool isLocalhost = false;
    // The process's start time when the server was found: with its id, the process's identity
    // (0: not known, the id alone is then all there is to go by).
    quint64 startTicks = 0;

    bool operator==(const DevProjectServerInfo& other) const { return id == other.id; }
};

// A battery-powered Bluetooth input or audio device; identity is its product name.
struct BluetoothPeripheralInfo {
    QString id;
    QString name;
    qint64 batteryPercent = 0;
    QString deviceType;  // "airpods", "mouse", "keyboard", "trackpad" or "headphones"

    // The symbol drawn for the device.
    QString iconName() const;

    bool operator==(const BluetoothPeripheralInfo& other) const { return id == other.id; }
};

// A sample has no identity: a new one always replaces the whole record. Built by aggregate
// initialisation with every field in declaration order (only the sampler and `placeholder()` do).
struct SystemMetrics {
    qint64 totalDiskBytes = 0;
    qint64 freeDiskBytes = 0;
    qint64 usedDiskBytes = 0;
    qint64 diskReadSpeedBps = 0;
    qint64 diskWriteSpeedBps = 0;
    qint64 diskBytesWrittenToday = 0;  // cumulative since the machine started
    QList<MountedDiskVolumeInfo> mountedVolumes;
    quint64 totalRamBytes = 0;
    quint64 usedRamBytes = 0;
    quint64 freeRamBytes = 0;
    quint64 purgeableRamBytes = 0;
    quint64 kernelRamBytes = 0;  // RAMUsageDetails::kernelBytes, as the memory ring shows it
    quint64 appRamBytes = 0;
    quint64 compressedRamBytes = 0;
    quint64 cachedRamBytes = 0;
    quint64 swapBytes = 0;  // swap in use: SwapTotal − SwapFree
    double memoryPressurePercent = 0;
    double cpuUsagePercent = 0;
    double cpuUserPercent = 0;
    double cpuSystemPercent = 0;
    double cpuAverageTodayPercent = 0;
    QString loadAverage;
    QList<double> cpuHistory;
    QList<double> ramHistory;
    QString gpuName;
    bool gpuUsageAvailable = false;
    double gpuUsagePercent = 0;
    quint64 gpuMemoryBytes = 0;
    double gpuAveragePercent = 0;
    double gpuPeakPercent = 0;
    QList<double> gpuHistory;
    qint64 downloadSpeedBps = 0;
    qint64 uploadSpeedBps = 0;
    qint64 totalNetworkInBytes = 0;
    qint64 totalNetworkOutBytes = 0;
    qint64 networkBytesToday = 0;  // since the sampler was created
    qint64 networkBytes7Days = 0;  // always 0
    QList<double> networkHistory;  // KiB per second
    QList<double> diskHistory;     // KiB per second
    QList<double> batteryHistory;
    QList<ListeningPortInfo> listeningPorts;
    QList<DevProjectServerInfo> devProjects;
    std::optional<qint64> batteryPercent;
    bool isCharging = false;
    QString powerSource;
    std::optional<qint64> batteryCycleCount;
    std::optional<qint64> batteryHealthPercent;
    std::optional<QString> batteryCondition;
    QString batteryTimeRemaining;
    double batteryTempCelsius = 0;
    double batteryWattsDrawing = 0;
    bool isMacBook = false;
    QString thermalState;
    QString chipModel;
    qint64 coreCount = 0;
    qint64 performanceCores = 0;
    qint64 efficiencyCores = 0;
    QString uptimeString;
    QString sipStatus;
    QString fileVaultStatus;
    QList<BluetoothPeripheralInfo> bluetoothPeripherals;
    qint64 realTrashBytes = 0;
    qint64 trashItemsCount = 0;
    qint64 installedAppsBytes = 0;
    // Fields added later stay after the ones above, so records built in order keep building.
    quint64 swapTotalBytes = 0;  // swap configured (0: the machine has no swap)
    // Whether the processor has performance and efficiency cores (hybrid Intel, as the kernel
    // lists them). Otherwise every core is of one kind: performanceCores is the core count and
    // efficiencyCores 0.
    bool hasCoreKinds = false;
    std::optional<double> temperatureCelsius;  // the hottest sensor; nothing where there is none
    bool hasGraphicsDevice = false;            // false: gpuName is "None"
    QString diskName;                          // the home volume's label, else "System Disk"
    QString diskFileSystemType;                // the home volume's file-system type ("ext4")
    DiskEncryption diskEncryption = DiskEncryption::unknown;  // the home volume's
    // Of realTrashBytes, what emptying the Trash frees: a file whose other name lies outside the
    // Trash keeps its blocks.
    qint64 trashFreeableBytes = 0;
    // Of trashItemsCount, the entries in the Trash folders of other mounted volumes.
    qint64 trashItemsOnOtherVolumes = 0;
    // Of trashItemsCount, the entries an emptying would leave (a marked file inside, a Trash this
    // user may not take entries out of), read from the Trash as it is: after any screen's emptying,
    // what it left.
    qint64 trashKeptCount = 0;

    // The home volume's figures as every screen shows them.
    DiskSpace diskSpace() const;
    // The home volume's name as every screen says it (shownVolumeName of diskName).
    QString shownDiskName() const { return shownVolumeName(diskName); }
    // A volume's label as it is shown: without its surrounding blanks; "System Disk" for a blank one.
    static QString shownVolumeName(const QString& label);
    // The used share of the home volume as df prints it: used ÷ (used + free).
    double diskUsedRatio() const;
    // The same share as a whole percentage rounded up, as df prints it.
    int diskUsedPercent() const;
    double ramUsedRatio() const;
    // Free and reclaimable memory: the rest of the total beside usedRamBytes (memory_figures).
    quint64 freeOrReclaimableRamBytes() const;
    QString formattedDownloadSpeed() const;
    QString formattedUploadSpeed() const;
    QString formattedDiskRead() const;
    QString formattedDiskWrite() const;
    // "8 Cores", or "20 Cores (12P / 8E)" on a processor with two kinds of cores.
    QString coreSummaryText() const;
    // "52 °C", or "Unknown" where the machine has no temperature sensor.
    QString temperatureText() const;

    // The record shown before the first sample arrives: zeros and empty lists, "N/A" load, "GPU",
    // "AC Power", "Estimate unavailable", "Unknown" texts, "System Disk" and the active processor
    // count.
    static SystemMetrics placeholder();
};
