// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stateless readers behind one sample: disk capacity, volumes, memory, processor model and
// cores, uptime, battery, heat and the two security statuses. Each turns the platform's readings
// into the published figures and texts, with a defined fallback for every missing value.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "monitoring/SystemMetrics.h"
#include "monitoring/processes/RamUsageDetails.h"
#include "platform/machine/Memory.h"
#include "platform/machine/Power.h"
#include "platform/machine/Processors.h"
#include "platform/machine/Thermal.h"
#include "platform/machine/Volumes.h"

namespace SystemReaders {

struct DiskFigures {
    qint64 total = 0, free = 0, used = 0;
    bool operator==(const DiskFigures&) const = default;
};
// The first candidate with a capacity and free space wins; else the home folder's file system as
// it is (a full disk reports 0 free); else zeros.
DiskFigures diskFiguresFrom(const QList<std::optional<platform::machine::VolumeCapacity>>& candidates,
                            const std::optional<platform::machine::VolumeCapacity>& homeFileSystem);
// Asks the home folder's file system, then "/", below `root`.
DiskFigures fetchDiskMetrics(const QString& home, const QString& root = "/");

// The one name a volume is shown by, on every screen: its file-system label; without one (or
// with the placeholder label "+"), "System Disk" for the root volume, "Home Disk" for a volume of
// its own that holds the home folder `home`, else its folder's name ("Storage Drive" when it has
// none). Two volumes are never both the system disk.
QString volumeName(const QString& mountPath, const QString& label, const QString& home);

// Volumes of at least 100 MiB, each path once, largest first, named by volumeName.
QList<MountedDiskVolumeInfo> mountedVolumesFrom(const QList<platform::machine::MountedVolume>& mounts,
                                                const QString& home = {});
QList<MountedDiskVolumeInfo> fetchMountedVolumes(const QString& home, const QString& root = "/");

DiskEncryption diskEncryptionFrom(platform::machine::VolumeEncryption encryption);

// The volume holding the home folder, as the screens name it.
struct HomeVolume {
    QString name = QStringLiteral("System Disk");  // as volumeName names it
    QString fileSystemType;                        // empty when unknown
    DiskEncryption encryption = DiskEncryption::unknown;
    bool operator==(const HomeVolume&) const = default;
};
// The volume of `mounts` with the longest mount path above `home`, whatever its size, named by
// volumeName: a home on a volume of its own is never called by the root volume's name.
HomeVolume homeVolumeFrom(const QList<platform::machine::MountedVolume>& mounts, const QString& home,
                          const QString& fileSystemType, platform::machine::VolumeEncryption encryption);
HomeVolume fetchHomeVolume(const QString& home, const QString& root = "/");
// "On", "Off" or "N/A": the encryption word the saved figures use.
QString encryptionStatusWord(DiskEncryption encryption);

struct RamFigures {
    quint64 total = 0, used = 0, free = 0, purgeable = 0, kernel = 0, apps = 0, compressed = 0, cached = 0, swap = 0;
    quint64 swapTotal = 0;
};
// Used memory is what programs hold (total minus available), never the page cache; the one
// definition every memory figure uses. Every kind follows RAMUsageDetails, the split the memory
// rings draw (cached and purgeable together are its cached kind). Swap is the swap in use (SwapTotal − SwapFree).
RamFigures ramFiguresFrom(const std::optional<platform::machine::MemoryReading>& reading, quint64 physicalTotal);
RamFigures fetchRamMetrics(const QString& root = "/");
// The memory split a sample's memory figures were drawn from (the kernel's memory as one kind), so
// the rings of a refresh divide the reading its cards show rather than one taken moments apart.
RAMUsageDetails memorySplitOf(const SystemMetrics& sample);

// The processor's brand, or "Unknown processor" when it reports none.
QString chipModelFrom(const QString& brand);
QString fetchChipModel(const QString& root = "/");

struct CoreCounts {
    qint64 total = 0, perf = 0, eff = 0;
    bool hasKinds = false;
    bool operator==(const CoreCounts&) const = default;
};
// Performance and efficiency cores only where the kernel lists both kinds (hybrid Intel:
// /sys/devices/cpu_core and cpu_atom); otherwise every core is of one kind: {total, total, 0},
// without kinds.
CoreCounts coreCountsFrom(qint64 total, const platform::machine::PerformanceLevels& levels);
CoreCounts fetchCoreCounts(const QString& root = "/");

// "3d 4h", "2h 5m" or "7m" (at least 1m); "Unknown" when the uptime cannot be read.
QString uptimeText(const std::optional<double>& seconds);
QString fetchUptime(const QString& root = "/");

struct BatteryInfo {
    std::optional<qint64> percent;
    bool isCharging = false;
    QString source = QStringLiteral("AC Power");
    std::optional<qint64> cycleCount;
    std::optional<qint64> healthPercent;
    std::optional<QString> condition;
    QString timeRemaining = QStringLiteral("Continuous Power");
    double tempCelsius = 0;
    double wattsDrawing = 0;
    bool isMacBook = false;
};
BatteryInfo batteryInfoFrom(const std::optional<platform::machine::BatteryReading>& reading);
BatteryInfo fetchBatteryInfo(const QString& root = "/");

// "Nominal (Cool)", "Fair (Warm)", "Elevated (Throttling)", "Critical", or "Unknown" when the
// machine has no thermal zone or temperature sensor.
QString thermalStateText(platform::machine::ThermalLevel level);

// Everything a tool wrote to standard output and error; empty when it cannot run or the output is
// not UTF-8.
QString commandOutput(const QString& executable, const QStringList& arguments);
// "Enabled" when the integrity tool's output says so, else "N/A".
QString sipStatusFrom(const QString& output);
QString fetchSIPStatus();
// "On", "Off" or "N/A" from macOS's disk-encryption tool's output (kept for recorded output).
QString fileVaultStatusFrom(const QString& output);
// "On", "Off" or "N/A" for the volume holding `home`, from what Linux records (dm-crypt under the
// device, fscrypt on the folder).
QString fetchFileVaultStatus(const QString& home = {}, const QString& root = "/");

}  // namespace SystemReaders
