#pragma once
// The stateless readers behind one sample: disk capacity, volumes, memory, processor model and
// cores, uptime, battery, heat and the two security statuses. Each turns the platform's readings
// into the published figures and texts, with a defined fallback for every missing value.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "monitoring/SystemMetrics.h"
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
// Asks the home folder, "/System/Volumes/Data" and "/" below `root`.
DiskFigures fetchDiskMetrics(const QString& home, const QString& root = "/");

// Volumes of at least 100 MiB, each path once, largest first, named by label or folder name
// ("Macintosh HD" / "Storage Drive" for the root and for unnamed volumes).
QList<MountedDiskVolumeInfo> mountedVolumesFrom(const QList<platform::machine::MountedVolume>& mounts);
QList<MountedDiskVolumeInfo> fetchMountedVolumes(const QString& root = "/");

struct RamFigures {
    quint64 total = 0, used = 0, free = 0, purgeable = 0, wired = 0, apps = 0, compressed = 0, cached = 0, swap = 0;
};
// Used memory is what programs hold (total minus available), never the page cache.
RamFigures ramFiguresFrom(const std::optional<platform::machine::MemoryReading>& reading, quint64 physicalTotal);
RamFigures fetchRamMetrics(const QString& root = "/");

// The processor's brand, or "Apple Silicon (M-Series)" when it reports none.
QString chipModelFrom(const QString& brand);
QString fetchChipModel(const QString& root = "/");

struct CoreCounts {
    qint64 total = 0, perf = 0, eff = 0;
    bool operator==(const CoreCounts&) const = default;
};
// Reported levels when there are any; else three quarters of the processors count as performance.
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

// "Nominal (Cool)", "Fair (Warm)", "Elevated (Throttling)", "Critical", or "Nominal" when the
// machine reports no level.
QString thermalStateText(platform::machine::ThermalLevel level);

// Everything a tool wrote to standard output and error; empty when it cannot run or the output is
// not UTF-8.
QString commandOutput(const QString& executable, const QStringList& arguments);
// "Enabled" when the integrity tool's output says so, else "N/A".
QString sipStatusFrom(const QString& output);
QString fetchSIPStatus();
// "On", "Off" or "N/A" from the disk-encryption tool's output.
QString fileVaultStatusFrom(const QString& output);
QString fetchFileVaultStatus();

}  // namespace SystemReaders
