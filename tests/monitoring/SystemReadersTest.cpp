// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>

#include "monitoring/sampling/SystemReaders.h"

using namespace SystemReaders;
using platform::machine::VolumeCapacity;

TEST(SystemReaders, DiskFiguresFromTheFirstCandidateWithFreeSpace) {
    // Used is what the file system counts as used: a root reservation (here 100 of 500) is neither
    // used nor available, so used is not total - available.
    EXPECT_EQ(diskFiguresFrom({std::nullopt, VolumeCapacity{1000, 0, 900}, VolumeCapacity{500, 200, 200}}, std::nullopt),
              (DiskFigures{500, 200, 200}));
    // A full home disk is reported as it is, not replaced by another volume's or made-up figures.
    EXPECT_EQ(diskFiguresFrom({VolumeCapacity{1000, 0, 950}, std::nullopt, std::nullopt}, VolumeCapacity{1000, 0, 950}),
              (DiskFigures{1000, 0, 950}));
    EXPECT_EQ(diskFiguresFrom({std::nullopt, std::nullopt, std::nullopt}, std::nullopt), (DiskFigures{0, 0, 0}));
    const DiskFigures here = fetchDiskMetrics(QDir::homePath());
    EXPECT_GT(here.total, 0);
    EXPECT_GE(here.total - here.used, here.free);  // never counts reserved blocks as used
    EXPECT_GT(here.used, 0);
}

TEST(SystemReaders, VolumesAreListedOnceLargestFirstWithTheirNames) {
    using platform::machine::MountedVolume;
    constexpr qint64 GiB = 1LL << 30;
    const QList<MountedVolume> mounts = {
        {"/", "", VolumeCapacity{500 * GiB, 100 * GiB}, true, false, {}},
        {"/media/u/Photos", "+", VolumeCapacity{1000 * GiB, 10 * GiB, 940 * GiB}, false, true, {}},
        {"/media/u/Photos", "Other", VolumeCapacity{5 * GiB, 1 * GiB}, false, true, {}},
        {"/mnt/image", "Tiny", VolumeCapacity{64LL << 20, 1 << 20}, false, true, {}},
        {"/mnt/backup", "Backup", VolumeCapacity{500 * GiB, 400 * GiB}, std::nullopt, std::nullopt, {}},
        {"/mnt/unreadable", "X", std::nullopt, true, false, {}},
        {"/", "", VolumeCapacity{500 * GiB, 100 * GiB}, false, true, {}},
    };
    const QList<MountedDiskVolumeInfo> v = mountedVolumesFrom(mounts);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].id, "/media/u/Photos");
    EXPECT_EQ(v[0].name, "Photos");  // a "+" label falls back to the folder name
    EXPECT_EQ(v[0].usedBytes(), 940 * GiB);  // as the file system counts it, not total - available
    EXPECT_TRUE(v[0].isRemovable);
    EXPECT_EQ(v[1].id, "/");  // equal capacities keep the listing order
    EXPECT_EQ(v[1].name, "System Disk");  // the root volume without a label
    EXPECT_EQ(v[2].id, "/mnt/backup");
    EXPECT_EQ(v[2].name, "Backup");
    EXPECT_FALSE(v[2].isInternal);  // unknown device: not "/" or a system path, so external
    EXPECT_TRUE(v[2].isRemovable);

    const auto unnamed = mountedVolumesFrom({{"/mnt/", "", VolumeCapacity{GiB, GiB / 2}, true, false, {}}});
    EXPECT_EQ(unnamed[0].name, "Storage Drive");
}

TEST(SystemReaders, VolumeNamesKindsAndFileSystemsAreLinuxOnes) {
    using platform::machine::MountedVolume;
    using platform::machine::VolumeEncryption;
    constexpr qint64 GiB = 1LL << 30;
    MountedVolume root{"/", "", VolumeCapacity{500 * GiB, 100 * GiB, 380 * GiB}, true, false, "btrfs", false,
                       VolumeEncryption::dmCrypt};
    MountedVolume share{"/mnt/nas", "", VolumeCapacity{4000 * GiB, 1000 * GiB, 3000 * GiB}, std::nullopt, std::nullopt,
                        "nfs4", true, VolumeEncryption::unknown};
    MountedVolume stick{"/media/ana/KINGSTON", "KINGSTON", VolumeCapacity{32 * GiB, 30 * GiB, 2 * GiB}, false, true,
                        "vfat", false, VolumeEncryption::none};
    const QList<MountedDiskVolumeInfo> v = mountedVolumesFrom({root, share, stick});
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].name, "nas");
    EXPECT_EQ(v[0].kindText(), "Network nfs4");
    EXPECT_FALSE(v[0].isInternal);
    EXPECT_FALSE(v[0].isRemovable);
    EXPECT_EQ(v[0].fileSystemType, "nfs4");
    EXPECT_EQ(v[1].name, "System Disk");
    EXPECT_EQ(v[1].kindText(), "Internal btrfs");
    EXPECT_EQ(v[1].fileSystemType, "btrfs");
    EXPECT_EQ(v[1].encryption, DiskEncryption::dmCrypt);
    EXPECT_EQ(v[2].name, "KINGSTON");
    EXPECT_EQ(v[2].kindText(), "External vfat");
    EXPECT_EQ(v[2].encryption, DiskEncryption::none);

    // A labelled root volume is called by its label.
    root.label = "Fedora";
    EXPECT_EQ(mountedVolumesFrom({root})[0].name, "Fedora");

    // The home folder's volume: the volume with the longest mount path above it.
    struct Case {
        const char* home;
        const char* name;
    };
    for (const Case& c : {Case{"/home/ana", "Fedora"}, Case{"/mnt/nas/users/ana", "Home Disk"}, Case{"/mnt/nasty", "Fedora"}}) {
        const HomeVolume h = homeVolumeFrom({root, share, stick}, c.home, "btrfs", VolumeEncryption::dmCrypt);
        EXPECT_EQ(h.name, c.name) << c.home;
        EXPECT_EQ(h.encryption, DiskEncryption::dmCrypt);
        EXPECT_EQ(h.fileSystemType, "btrfs");
    }
    EXPECT_EQ(homeVolumeFrom({}, "/home/ana", "", VolumeEncryption::unknown).name, "System Disk");
}

// A home on an unlabelled volume of its own is never called by the root volume's name: not in the
// list of volumes, not where the home's volume is named, whatever the volume's size.
TEST(SystemReaders, AHomeOnAVolumeOfItsOwnIsNeverTheSystemDisk) {
    using platform::machine::MountedVolume;
    using platform::machine::VolumeEncryption;
    constexpr qint64 MiB = 1LL << 20;
    const MountedVolume root{"/", "", VolumeCapacity{500'000 * MiB, 100'000 * MiB}, true, false, "ext4", false, {}};
    struct Case {
        const char* what;
        MountedVolume home;
        const char* homeName;
    };
    const Case cases[] = {
        {"a partition at /home", {"/home", "", VolumeCapacity{200'000 * MiB, 50'000 * MiB}, true, false, "ext4", false, {}},
         "Home Disk"},
        {"a small volume, too small to be listed", {"/home/ana", "", VolumeCapacity{64 * MiB, 32 * MiB}, false, true, "ext4", false, {}},
         "Home Disk"},
        {"a labelled one", {"/home", "people", VolumeCapacity{200'000 * MiB, 50'000 * MiB}, true, false, "xfs", false, {}},
         "people"},
        {"a placeholder label", {"/home", "+", VolumeCapacity{200'000 * MiB, 50'000 * MiB}, true, false, "xfs", false, {}},
         "Home Disk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = "/home/ana";
        const QList<MountedDiskVolumeInfo> listed = mountedVolumesFrom({root, c.home}, home);
        const HomeVolume volume = homeVolumeFrom({root, c.home}, home, "ext4", VolumeEncryption::none);
        EXPECT_EQ(volume.name, c.homeName);
        QStringList names;
        for (const MountedDiskVolumeInfo& v : listed) {
            names << v.name;
            if (v.id == c.home.path) {
                EXPECT_EQ(v.name, volume.name) << "one name on every screen";
            }
        }
        EXPECT_EQ(names.count("System Disk"), 1) << names.join(", ").toStdString();
        EXPECT_NE(volume.name, "System Disk");
    }
}

TEST(SystemReaders, MemoryUsedIsWhatProgramsHoldNeverTheCache) {
    platform::machine::MemoryReading m;
    m.total = 16000;
    m.available = 9000;
    m.hasAvailable = true;
    m.free = 2000;
    m.wired = 300;
    m.active = 3000;
    m.inactive = 1000;
    m.compressed = 400;
    m.purgeable = 600;
    m.fileBacked = 4900;
    RamFigures r = ramFiguresFrom(m, 99);
    EXPECT_EQ(r.total, 16000u);
    EXPECT_EQ(r.used, 7000u);
    EXPECT_EQ(r.apps, 4000u);
    // What is not in use (the available 9000) is free memory and the caches beyond it; the kinds
    // in use make the used 7000, the kernel taking what the programs and zswap do not.
    EXPECT_EQ(r.free, 2000u);
    EXPECT_EQ(r.purgeable, 600u);
    EXPECT_EQ(r.cached, 6400u);
    EXPECT_EQ(r.kernel, 2600u);
    EXPECT_EQ(r.apps + r.kernel + r.compressed, r.used);
    EXPECT_EQ(r.swap, 0u);  // no swap configured
    m.swapTotal = 4000;
    m.swapFree = 2500;
    EXPECT_EQ(ramFiguresFrom(m, 99).swap, 1500u);
    EXPECT_EQ(ramFiguresFrom(m, 99).swapTotal, 4000u);
    m.swapTotal = m.swapFree = 0;
    m.hasAvailable = false;  // old kernels: the sum of the kinds programs hold, capped at the total
    EXPECT_EQ(ramFiguresFrom(m, 99).used, 4700u);
    m.wired = 20000;
    EXPECT_EQ(ramFiguresFrom(m, 99).used, 16000u);
    const RamFigures unread = ramFiguresFrom(std::nullopt, 8192);
    EXPECT_EQ(unread.total, 8192u);
    EXPECT_EQ(unread.used + unread.free + unread.apps + unread.cached, 0u);
}

TEST(SystemReaders, ProcessorModelCoresAndUptime) {
    EXPECT_EQ(chipModelFrom("  Intel(R) Core(TM) i7 \n"), "Intel(R) Core(TM) i7");
    EXPECT_EQ(chipModelFrom(" \n"), "Unknown processor");
    // Two kinds of cores only where the kernel lists both; otherwise all cores are one kind.
    EXPECT_EQ(coreCountsFrom(8, {}), (CoreCounts{8, 8, 0, false}));
    EXPECT_EQ(coreCountsFrom(1, {}), (CoreCounts{1, 1, 0, false}));
    EXPECT_EQ(coreCountsFrom(20, {12, 8}), (CoreCounts{20, 12, 8, true}));
    EXPECT_EQ(coreCountsFrom(4, {0, 0}), (CoreCounts{4, 4, 0, false}));
    EXPECT_EQ(coreCountsFrom(16, {16, std::nullopt}), (CoreCounts{16, 16, 0, false}));  // E-cores switched off

    struct Case {
        std::optional<double> seconds;
        const char* text;
    };
    for (const Case& c : {Case{59, "1m"}, Case{0, "1m"}, Case{3600, "1h 0m"}, Case{3725, "1h 2m"},
                          Case{90000, "1d 1h"}, Case{std::nullopt, "Unknown"}})
        EXPECT_EQ(uptimeText(c.seconds), c.text);
}

TEST(SystemReaders, BatteryTextsAndDetails) {
    using platform::machine::BatteryReading;
    const BatteryInfo none = batteryInfoFrom(std::nullopt);
    EXPECT_EQ(none.source, "AC Power");
    EXPECT_EQ(none.timeRemaining, "Continuous Power");
    EXPECT_FALSE(none.isMacBook);
    EXPECT_FALSE(none.percent);

    BatteryReading charging;
    charging.currentCapacity = 2000;
    charging.maxCapacity = 4000;
    charging.isCharging = true;
    charging.onExternalPower = true;
    charging.minutesToFull = 95;
    charging.designCapacity = 5000;
    charging.fullChargeCapacity = 5400;
    charging.temperatureHundredthsCelsius = 3050;
    charging.voltageMillivolts = 12000;
    charging.currentMilliamps = -1500;
    BatteryInfo b = batteryInfoFrom(charging);
    EXPECT_EQ(b.percent, 50);
    EXPECT_EQ(b.source, "Power Adapter (AC)");
    EXPECT_EQ(b.timeRemaining, "1h 35m to full");
    EXPECT_EQ(b.healthPercent, 100);
    EXPECT_DOUBLE_EQ(b.tempCelsius, 30.5);
    EXPECT_DOUBLE_EQ(b.wattsDrawing, 18.0);
    EXPECT_TRUE(b.isMacBook);
    charging.minutesToFull = 0;
    EXPECT_EQ(batteryInfoFrom(charging).timeRemaining, "Charging");

    BatteryReading discharging;
    discharging.currentCapacity = 81;
    discharging.isCharging = false;
    discharging.minutesToEmpty = 0;
    discharging.designCapacity = 0;
    discharging.fullChargeCapacity = 10;
    b = batteryInfoFrom(discharging);
    EXPECT_EQ(b.percent, 81);  // maximum defaults to 100
    EXPECT_EQ(b.source, "Battery");
    EXPECT_EQ(b.timeRemaining, "On Battery");
    EXPECT_FALSE(b.healthPercent);
    EXPECT_EQ(b.tempCelsius, 0.0);
    discharging.minutesToEmpty = 245;
    EXPECT_EQ(batteryInfoFrom(discharging).timeRemaining, "4h 5m remaining");
}

TEST(SystemReaders, StatusTextsFromToolOutputAndTheirFallbacks) {
    EXPECT_EQ(sipStatusFrom("System Integrity Protection status: enabled.\n"), "Enabled");
    EXPECT_EQ(sipStatusFrom("System Integrity Protection status: disabled.\n"), "N/A");
    EXPECT_EQ(fileVaultStatusFrom("FileVault is On.\n"), "On");
    EXPECT_EQ(fileVaultStatusFrom("FileVault is Off.\n"), "Off");
    EXPECT_EQ(fileVaultStatusFrom(""), "N/A");
    // Neither tool exists here: no output, so both fall back.
    EXPECT_EQ(commandOutput("/usr/bin/csrutil-missing", {"status"}), "");
    EXPECT_EQ(fetchSIPStatus(), "N/A");
    EXPECT_EQ(commandOutput("/bin/echo", {"FileVault is On."}).trimmed(), "FileVault is On.");
}

TEST(SystemReaders, ThermalTexts) {
    using platform::machine::ThermalLevel;
    EXPECT_EQ(thermalStateText(ThermalLevel::nominal), "Nominal (Cool)");
    EXPECT_EQ(thermalStateText(ThermalLevel::fair), "Fair (Warm)");
    EXPECT_EQ(thermalStateText(ThermalLevel::serious), "Elevated (Throttling)");
    EXPECT_EQ(thermalStateText(ThermalLevel::critical), "Critical");
    EXPECT_EQ(thermalStateText(ThermalLevel::unavailable), "Unknown");
}
