// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/SystemReaders.h"

#include "monitoring/processes/RamUsageDetails.h"
#include "platform/CommandRunner.h"
#include "platform/Locations.h"
#include "platform/machine/KernelFiles.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace SystemReaders {

using namespace platform::machine;

DiskFigures diskFiguresFrom(const QList<std::optional<VolumeCapacity>>& candidates,
                            const std::optional<VolumeCapacity>& homeFileSystem) {
    for (const auto& c : candidates) {
        if (c && c->totalBytes > 0 && c->availableBytes > 0)
            return {c->totalBytes, c->availableBytes, qBound<qint64>(0, c->usedBytes, c->totalBytes)};
    }
    if (homeFileSystem && homeFileSystem->totalBytes > 0) {
        const qint64 free = qMax<qint64>(0, homeFileSystem->availableBytes);
        return {homeFileSystem->totalBytes, free, qBound<qint64>(0, homeFileSystem->usedBytes, homeFileSystem->totalBytes)};
    }
    return {};
}

// The home capacity is read once and serves as both the first candidate and the fallback. If the
// home volume reports no free space but "/" does, the figures shown are those of "/".
DiskFigures fetchDiskMetrics(const QString& home, const QString& root) {
    const auto homeCapacity = volumeCapacity(joinRoot(root, home));
    return diskFiguresFrom({homeCapacity, volumeCapacity(joinRoot(root, "/"))}, homeCapacity);
}

namespace {

// Whether the mount at `mountPath` holds the folder `path` (the root holds every one).
bool holds(const QString& mountPath, const QString& path) {
    // The trailing slash keeps "/home" from holding "/homework", while "/home" itself and
    // "/home/ann" both match. A mount of "/" matches any path at all.
    return mountPath == QLatin1String("/") || path == mountPath || path.startsWith(mountPath + QLatin1Char('/'));
}

}  // namespace

QString volumeName(const QString& mountPath, const QString& label, const QString& home) {
    const QString labelled = label.trimmed();
    // The label is trimmed first, so a label of only spaces counts as missing, just as "+" does.
    if (!labelled.isEmpty() && labelled != QLatin1String("+")) return labelled;
    if (mountPath == QLatin1String("/")) return QStringLiteral("System Disk");
    // This is reached only for mounts other than "/". Any such mount that holds the home folder,
    // for example "/home" with home "/home/ann", is named "Home Disk".
    if (!home.isEmpty() && holds(mountPath, home)) return QStringLiteral("Home Disk");
    // The last path component is used, for example "/media/usb" gives "usb". A path whose file
    // name comes out empty falls back to "Storage Drive".
    const QString folder = QFileInfo(mountPath).fileName();
    return folder.isEmpty() ? QStringLiteral("Storage Drive") : folder;
}

QList<MountedDiskVolumeInfo> mountedVolumesFrom(const QList<MountedVolume>& mounts, const QString& home) {
    // 100 MiB, that is 100 × 1024 × 1024 bytes.
    constexpr qint64 minimumBytes = 104'857'600;
    QList<MountedDiskVolumeInfo> kept;
    QSet<QString> seen;
    for (const MountedVolume& m : mounts) {
        // A path is marked as seen before the size check. So a later duplicate of a small or
        // unreadable mount is skipped too, rather than getting a second chance.
        if (seen.contains(m.path)) continue;
        seen.insert(m.path);
        const QString name = volumeName(m.path, m.label, home);
        const qint64 total = m.capacity ? qMax<qint64>(0, m.capacity->totalBytes) : 0;
        const qint64 available = m.capacity ? qMax<qint64>(0, m.capacity->availableBytes) : 0;
        const qint64 used = m.capacity ? m.capacity->usedBytes : 0;
        bool internal = true;
        bool removable = false;
        // A mount without a capacity keeps the defaults, but its total of 0 always drops it at the
        // size check below. A network volume is never internal or removable. An unknown internal
        // flag counts only "/" as internal, and an unknown removable flag is the opposite of
        // internal.
        if (m.capacity) {
            internal = !m.isNetwork && m.isInternal.value_or(m.path == "/");
            removable = !m.isNetwork && m.isRemovable.value_or(!internal);
        }
        if (total < minimumBytes) continue;
        kept.append(MountedDiskVolumeInfo{m.path, name, total, available, internal, removable, used, m.fileSystemType,
                                          m.isNetwork, diskEncryptionFrom(m.encryption)});
    }
    // The sort is stable, so volumes of equal size keep their mount order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.totalBytes > b.totalBytes; });
    return kept;
}

QList<MountedDiskVolumeInfo> fetchMountedVolumes(const QString& home, const QString& root) {
    return mountedVolumesFrom(listMountedVolumes(root), home);
}

DiskEncryption diskEncryptionFrom(VolumeEncryption encryption) {
    switch (encryption) {
        case VolumeEncryption::none: return DiskEncryption::none;
        case VolumeEncryption::dmCrypt: return DiskEncryption::dmCrypt;
        case VolumeEncryption::fscrypt: return DiskEncryption::fscrypt;
        case VolumeEncryption::unknown: break;
    }
    // VolumeEncryption::unknown, and any value the switch does not list, ends here.
    return DiskEncryption::unknown;
}

HomeVolume homeVolumeFrom(const QList<MountedVolume>& mounts, const QString& home, const QString& fileSystemType,
                          VolumeEncryption encryption) {
    HomeVolume result;
    result.fileSystemType = fileSystemType;
    result.encryption = diskEncryptionFrom(encryption);
    // Starting at -1 lets even "/" (length 1) win when nothing longer holds the home folder. The
    // strict ">" keeps the first of two equally long paths. If no mount holds home, the name stays
    // the struct's default, "System Disk". With "/" and "/home" and home "/home/ann", "/home" wins
    // at length 5.
    qsizetype best = -1;
    for (const MountedVolume& m : mounts) {
        if (holds(m.path, home) && m.path.size() > best) {
            best = m.path.size();
            result.name = volumeName(m.path, m.label, home);
        }
    }
    return result;
}

HomeVolume fetchHomeVolume(const QString& home, const QString& root) {
    // The file-system type and encryption are asked of the home path itself, not of the mount that
    // homeVolumeFrom picks.
    return homeVolumeFrom(listMountedVolumes(root), home, fileSystemTypeOfPath(home, root), encryptionOfPath(home, root));
}

QString encryptionStatusWord(DiskEncryption encryption) {
    switch (encryption) {
        case DiskEncryption::dmCrypt:
        case DiskEncryption::fscrypt: return QStringLiteral("On");
        case DiskEncryption::none: return QStringLiteral("Off");
        case DiskEncryption::unknown: break;
    }
    return QStringLiteral("N/A");
}

RamFigures ramFiguresFrom(const std::optional<MemoryReading>& reading, quint64 physicalTotal) {
    RamFigures r;
    // With no reading, only the total is filled in, from the physical size; every other figure
    // stays 0.
    if (!reading) {
        r.total = physicalTotal;
        return r;
    }
    // The split the memory rings draw, so that a card and a ring never show one kind twice over.
    r.total = reading->total ? reading->total : physicalTotal;
    const RAMUsageDetails split = RAMUsageDetails::fromReading(qint64(r.total), reading);
    r.used = quint64(split.usedBytes);
    r.free = quint64(split.freeBytes);
    r.kernel = quint64(split.kernelBytes());
    r.apps = quint64(split.appMemoryBytes);
    r.compressed = quint64(split.compressedBytes);
    // The split's cached kind, as the kernel's reclaimable caches and the page cache beside them.
    r.purgeable = std::min(reading->purgeable, quint64(split.cachedBytes));
    r.cached = quint64(split.cachedBytes) - r.purgeable;
    r.swap = reading->swapUsed();
    r.swapTotal = reading->swapTotal;
    return r;
}

RamFigures fetchRamMetrics(const QString& root) { return ramFiguresFrom(readMemory(root), physicalMemoryBytes()); }

RAMUsageDetails memorySplitOf(const SystemMetrics& sample) {
    // ramFiguresFrom read backwards: each figure of the sample is one of the split's.
    RAMUsageDetails split;
    split.totalBytes = qint64(sample.totalRamBytes);
    split.usedBytes = qint64(sample.usedRamBytes);
    split.freeBytes = qint64(sample.freeRamBytes);
    split.appMemoryBytes = qint64(sample.appRamBytes);
    split.wiredBytes = qint64(sample.kernelRamBytes);  // kernelBytes(): what it cannot reclaim and the rest it holds
    split.compressedBytes = qint64(sample.compressedRamBytes);
    // Adding purgeable back restores the split's single cached kind, which ramFiguresFrom divided
    // in two.
    split.cachedBytes = qint64(sample.cachedRamBytes + sample.purgeableRamBytes);
    return split;
}

QString chipModelFrom(const QString& brand) {
    const QString trimmed = brand.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Unknown processor") : trimmed;
}

QString fetchChipModel(const QString& root) { return chipModelFrom(readProcessorBrand(root)); }

// The total comes from the active processor count, not from the sum of the two kinds. Total 16
// with 8 performance cores and no efficiency count gives {16, 16, 0, false}.
CoreCounts coreCountsFrom(qint64 total, const PerformanceLevels& levels) {
    const qint64 first = levels.performance.value_or(0);
    const qint64 second = levels.efficiency.value_or(0);
    if (first > 0 && second > 0) return {total, first, second, true};
    return {total, total, 0, false};
}

CoreCounts fetchCoreCounts(const QString& root) {
    return coreCountsFrom(activeProcessorCount(), readPerformanceLevels(root));
}

QString uptimeText(const std::optional<double>& seconds) {
    if (!seconds) return QStringLiteral("Unknown");
    // Fractions of a second are dropped. 93784 s gives 1 day and 1 h, so "1d 1h". 3700 s gives "1h
    // 1m". 30 s gives 0 minutes, which is raised to "1m".
    const qint64 s = qint64(*seconds);
    const qint64 days = s / 86400;
    const qint64 hours = (s % 86400) / 3600;
    const qint64 minutes = (s % 3600) / 60;
    if (days >= 1) return QString("%1d %2h").arg(days).arg(hours);
    if (hours >= 1) return QString("%1h %2m").arg(hours).arg(minutes);
    return QString("%1m").arg(qMax<qint64>(1, minutes));
}

QString fetchUptime(const QString& root) { return uptimeText(readUptimeSeconds(root)); }

static QString hoursAndMinutes(qint64 minutes, const char* suffix) {
    // The suffix carries its own leading space. 125 minutes with " to full" gives "2h 5m to full".
    return QString("%1h %2m%3").arg(minutes / 60).arg(minutes % 60).arg(QLatin1String(suffix));
}

BatteryInfo batteryInfoFrom(const std::optional<BatteryReading>& reading) {
    BatteryInfo info;
    if (!reading) return info;
    // Missing capacities count as 100. Current 45 of maximum 60 gives 75. A maximum of 0 or less
    // makes the percent the raw current value.
    const qint64 current = reading->currentCapacity.value_or(100);
    const qint64 maximum = reading->maxCapacity.value_or(100);
    info.isCharging = reading->isCharging.value_or(false);
    info.source = reading->onExternalPower.value_or(false) ? QStringLiteral("Power Adapter (AC)") : QStringLiteral("Battery");
    info.percent = maximum > 0 ? qint64(double(current) / double(maximum) * 100.0) : current;

    const qint64 toEmpty = reading->minutesToEmpty.value_or(-1);
    // While charging, an unknown time or one under a minute shows "Charging"; off charge, the same
    // case shows "On Battery".
    if (info.isCharging) {
        const qint64 toFull = reading->minutesToFull.value_or(0);
        info.timeRemaining = toFull >= 1 ? hoursAndMinutes(toFull, " to full") : QStringLiteral("Charging");
    } else {
        info.timeRemaining = toEmpty < 1 ? QStringLiteral("On Battery") : hoursAndMinutes(toEmpty, " remaining");
    }

    info.cycleCount = reading->cycleCount;
    // Health needs both capacities and a design capacity of at least 1, which avoids dividing by
    // zero. A full charge of 5200 against a design of 5000 gives 104, which is clamped to 100.
    if (reading->designCapacity && reading->fullChargeCapacity && *reading->designCapacity >= 1) {
        const qint64 health = qint64(double(*reading->fullChargeCapacity) / double(*reading->designCapacity) * 100.0);
        info.healthPercent = std::clamp<qint64>(health, 0, 100);
    }
    info.condition = reading->healthCondition;
    const qint64 hundredths = reading->temperatureHundredthsCelsius.value_or(0);
    // A missing, zero or negative reading gives 0 °C.
    info.tempCelsius = hundredths >= 1 ? double(hundredths) / 100.0 : 0.0;
    const double volts = double(reading->voltageMillivolts.value_or(0));
    const double amps = double(reading->currentMilliamps.value_or(0));
    // Millivolts times milliamps divided by 10^6 is watts. The absolute value makes a negative
    // current still give a positive draw: 12000 mV × -1500 mA gives 18 W.
    info.wattsDrawing = std::abs(volts * amps / 1'000'000.0);
    info.isMacBook = true;
    return info;
}

BatteryInfo fetchBatteryInfo(const QString& root) { return batteryInfoFrom(readBattery(root)); }

QString thermalStateText(ThermalLevel level) {
    switch (level) {
        case ThermalLevel::nominal: return QStringLiteral("Nominal (Cool)");
        case ThermalLevel::fair: return QStringLiteral("Fair (Warm)");
        case ThermalLevel::serious: return QStringLiteral("Elevated (Throttling)");
        case ThermalLevel::critical: return QStringLiteral("Critical");
        case ThermalLevel::unavailable: break;
    }
    return QStringLiteral("Unknown");
}

QString commandOutput(const QString& executable, const QStringList& arguments) {
    // Standard error is merged into the output, so a tool that only reports on error still yields
    // text.
    const platform::CommandResult result = platform::runCommand(executable, arguments, platform::OutputMode::Merged);
    if (!result.started) return {};
    QString text = QString::fromUtf8(result.output);
    // Invalid UTF-8 decodes to U+FFFD, so any output containing it, even a genuine U+FFFD, is
    // dropped as empty.
    if (text.contains(QChar::ReplacementCharacter)) return {};
    return text;
}

QString sipStatusFrom(const QString& output) {
    // The match is a case-insensitive substring test: "System Integrity Protection status:
    // enabled." gives "Enabled". An empty output, such as a tool that failed to run, gives "N/A".
    return output.toLower().contains("enabled") ? QStringLiteral("Enabled") : QStringLiteral("N/A");
}

QString fetchSIPStatus() { return sipStatusFrom(commandOutput("/usr/bin/csrutil", {"status"})); }

QString fileVaultStatusFrom(const QString& output) {
    const QString lower = output.toLower();
    // "on" is tested before "off"; each phrase is matched case-insensitively anywhere in the
    // output.
    if (lower.contains("filevault is on")) return QStringLiteral("On");
    if (lower.contains("filevault is off")) return QStringLiteral("Off");
    return QStringLiteral("N/A");
}

QString fetchFileVaultStatus(const QString& home, const QString& root) {
    // An empty home falls back to the platform's home directory. The status comes from the path's
    // recorded encryption, not from any tool output.
    const QString path = home.isEmpty() ? platform::homeDirectory() : home;
    return encryptionStatusWord(diskEncryptionFrom(encryptionOfPath(path, root)));
}

}  // namespace SystemReaders
