// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <mutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

#include "core/CoreLinks.h"
#include "monitoring/MonitoringLinks.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "platform/Locations.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"
#include "monitoring/sampling/InstalledAppsSize.h"
#include <QSemaphore>

namespace {

// A fixture machine: proc and sys files in a scratch folder, a clock the test moves, and counting
// stand-ins for the scans' sources.
class FixtureMachine {
public:
    FixtureMachine() {
        put("/proc/stat", "cpu  0 0 0 0\ncpu0 100 0 100 800 0 0 0\ncpu1 100 0 100 800 0 0 0\n");
        put("/proc/loadavg", "0.52 0.40 0.30 1/100 42\n");
        put("/proc/uptime", "3725.5 100.0\n");
        put("/proc/meminfo", "MemTotal: 1000 kB\nMemFree: 200 kB\nMemAvailable: 750 kB\n");
        put("/proc/cpuinfo", "processor\t: 0\nmodel name\t: Fixture CPU 9000\n");
        setNetwork(1000, 500);
        put("/sys/class/net/eth0/flags", "0x1003\n");
        QDir().mkpath(root() + "/sys/class/net/eth0/device");  // a physical interface
        setDisk(0, 0);
        QDir().mkpath(root() + "/sys/block/sda/device");
        QDir().mkpath(root() + "/home/u");
    }
    QString root() const { return m_dir.path(); }
    void put(const QString& path, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(root() + path).path());
        QFile f(root() + path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }
    void remove(const QString& path) const { QFile::remove(root() + path); }
    void setNetwork(qint64 in, qint64 out) const {
        put("/proc/net/dev", "Inter-| Receive | Transmit\n face |bytes packets|bytes\n"
                             "  eth0: " + QByteArray::number(in) + " 1 0 0 0 0 0 0 " + QByteArray::number(out) +
                                 " 1 0 0 0 0 0 0\n");
    }
    void setDisk(qint64 readSectors, qint64 writtenSectors) const {
        put("/proc/diskstats", "   8 0 sda 1 0 " + QByteArray::number(readSectors) + " 0 1 0 " +
                                   QByteArray::number(writtenSectors) + " 0 0 0 0\n");
    }

    SystemMonitorService::Environment environment() {
        SystemMonitorService::Environment env;
        env.machineRoot = root();
        env.home = root() + "/home/u";
        env.clock = [this] { return clock.load(); };
        env.trashFolders = [this] {
            ++trashScans;
            return QStringList{root() + "/trash"};
        };
        env.listeningSockets = [this] {
            ++portScans;
            return QList<platform::machine::ListeningSocket>{{"node", 4120, "127.0.0.1:3000"}, {"sshd", 1, "*:22"}};
        };
        env.peripheralBatteries = [this] {
            ++bluetoothScans;
            return QList<platform::machine::PeripheralBattery>{{"Magic Mouse", 60}};
        };
        env.startScansOnCreation = false;
        return env;
    }

    std::atomic<double> clock{1000.0};
    std::atomic<int> trashScans{0}, portScans{0}, bluetoothScans{0};

private:
    testenv::ScratchDir m_dir;
};

}  // namespace

TEST(SystemMonitorService, FirstSampleHasNoLoadThenLoadAndRatesFollowTheCounters) {
    FixtureMachine m;
    SystemMonitorService service(m.environment());
    SystemMetrics first = service.fetchMetrics();
    EXPECT_EQ(first.cpuUsagePercent, 0.0);
    EXPECT_EQ(first.loadAverage, "0.52");
    EXPECT_EQ(first.chipModel, "Fixture CPU 9000");
    EXPECT_EQ(first.uptimeString, "1h 2m");
    EXPECT_EQ(first.totalRamBytes, 1000u * 1024);
    EXPECT_EQ(first.usedRamBytes, 250u * 1024);
    EXPECT_DOUBLE_EQ(first.memoryPressurePercent, 25.0);
    EXPECT_EQ(first.totalNetworkInBytes, 1000);
    EXPECT_EQ(first.networkBytesToday, 0);

    m.clock = m.clock + 2.0;
    m.put("/proc/stat", "cpu0 130 10 120 840 0 0 0\ncpu1 100 0 100 800 0 0 0\n");  // 40 user, 20 system, 40 idle
    m.setNetwork(5000, 2500);
    m.setDisk(8, 16);
    const SystemMetrics second = service.fetchMetrics();
    EXPECT_DOUBLE_EQ(second.cpuUserPercent, 40.0);
    EXPECT_DOUBLE_EQ(second.cpuSystemPercent, 20.0);
    EXPECT_DOUBLE_EQ(second.cpuUsagePercent, 60.0);
    EXPECT_DOUBLE_EQ(second.cpuAverageTodayPercent, 60.0);  // the first sample measured nothing
    EXPECT_EQ(second.downloadSpeedBps, 2000);
    EXPECT_EQ(second.uploadSpeedBps, 1000);
    EXPECT_EQ(second.networkBytesToday, 4000 + 2000);
    EXPECT_EQ(second.diskReadSpeedBps, 8 * 512 / 2);
    EXPECT_EQ(second.diskWriteSpeedBps, 16 * 512 / 2);
    EXPECT_EQ(second.diskBytesWrittenToday, 16 * 512);
    EXPECT_EQ(second.cpuHistory, (QList<double>{60.0}));
    EXPECT_EQ(second.networkHistory, (QList<double>{0.0, 2000.0 / 1024.0}));
    EXPECT_EQ(second.diskHistory.last(), (2048.0 + 4096.0) / 1024.0);
}

// A busy machine's counters as recorded one second apart. A sample taken right after another (a
// refresh after quitting an app or a memory purge) finds no tick passed: that is no reading, so the
// load shown stays the last one, and the chart and the session's average get no 0 from it.
TEST(SystemMonitorService, ASampleWithNoElapsedTicksIsNoReading) {
    const auto recorded = [](const char* name) {
        QFile f(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/monitoring/fixtures/") + QString::fromLatin1(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    };
    FixtureMachine m;
    m.put("/proc/stat", recorded("stat-loaded-before.txt"));
    SystemMonitorService service(m.environment());
    SystemMetrics s = service.fetchMetrics();
    EXPECT_TRUE(s.cpuHistory.isEmpty());

    m.clock = m.clock + 1.0;
    m.put("/proc/stat", recorded("stat-loaded-after.txt"));
    s = service.fetchMetrics();
    const double busy = s.cpuUsagePercent;
    const double user = s.cpuUserPercent;
    EXPECT_GT(busy, 99.0);  // no idle tick passed in that second
    for (int backToBack = 0; backToBack < 2; ++backToBack) {
        s = service.fetchMetrics();
        EXPECT_DOUBLE_EQ(s.cpuUsagePercent, busy);
        EXPECT_DOUBLE_EQ(s.cpuUserPercent, user);
        EXPECT_EQ(s.cpuHistory, (QList<double>{busy}));
        EXPECT_DOUBLE_EQ(s.cpuAverageTodayPercent, busy);
    }
    // The counters unreadable for a moment measure nothing either.
    m.remove("/proc/stat");
    s = service.fetchMetrics();
    EXPECT_DOUBLE_EQ(s.cpuUsagePercent, busy);
    EXPECT_EQ(s.cpuHistory.size(), 1);
}

TEST(SystemMonitorService, BackwardCountersAndFailedReadingsNeverSpike) {
    FixtureMachine m;
    m.setNetwork(1'000'000, 1'000'000);
    m.setDisk(100000, 100000);
    SystemMonitorService service(m.environment());
    service.fetchMetrics();

    // An interface went away: the totals drop. No negative and no spike.
    m.clock = m.clock + 1.0;
    m.setNetwork(10, 10);
    m.setDisk(50, 50);
    SystemMetrics s = service.fetchMetrics();
    EXPECT_EQ(s.downloadSpeedBps, 0);
    EXPECT_EQ(s.uploadSpeedBps, 0);
    EXPECT_EQ(s.diskReadSpeedBps, 0);
    EXPECT_EQ(s.diskWriteSpeedBps, 0);

    // The counters cannot be read: rate 0, previous totals kept ...
    m.clock = m.clock + 1.0;
    m.remove("/proc/net/dev");
    m.remove("/proc/diskstats");
    m.remove("/proc/stat");
    s = service.fetchMetrics();
    EXPECT_EQ(s.downloadSpeedBps, 0);
    EXPECT_EQ(s.diskWriteSpeedBps, 0);
    EXPECT_EQ(s.totalNetworkInBytes, 10);
    EXPECT_EQ(s.diskBytesWrittenToday, 50 * 512);
    EXPECT_EQ(s.cpuUsagePercent, 0.0);

    // ... so the next good reading measures only what happened since the last good one.
    m.clock = m.clock + 1.0;
    m.setNetwork(1010, 10);
    m.setDisk(50, 52);
    s = service.fetchMetrics();
    EXPECT_EQ(s.downloadSpeedBps, 1000);
    EXPECT_EQ(s.diskWriteSpeedBps, 1024);
    for (double v : s.networkHistory) EXPECT_LE(v, 1000.0 / 1024.0);
}

TEST(SystemMonitorService, HistoriesHold44SamplesAndNoBatteryOrGraphicsLeavesItsRingEmpty) {
    FixtureMachine m;
    SystemMonitorService service(m.environment());
    SystemMetrics s;
    for (int i = 0; i < 46; ++i) {
        m.clock = m.clock + 5.0;
        // The processors' counters move on between samples, as they do on a running machine.
        const QByteArray ticks = QByteArray::number(100 + i * 10);
        m.put("/proc/stat", "cpu0 " + ticks + " 0 " + ticks + " " + ticks + " 0 0 0\n");
        s = service.fetchMetrics();
    }
    for (const auto* ring : {&s.cpuHistory, &s.ramHistory, &s.networkHistory, &s.diskHistory})
        EXPECT_EQ(ring->size(), 44);
    EXPECT_TRUE(s.batteryHistory.isEmpty());
    // No graphics device gives no share: no sample of 0 % is invented for it, so none is drawn.
    EXPECT_TRUE(s.gpuHistory.isEmpty()) << s.gpuHistory.size() << " samples";
    EXPECT_FALSE(s.batteryPercent);
    EXPECT_EQ(s.powerSource, "AC Power");
    EXPECT_FALSE(s.gpuUsageAvailable);
    EXPECT_EQ(s.gpuName, "None");  // no graphics card: none, not the processor's name
    EXPECT_FALSE(s.hasGraphicsDevice);
    EXPECT_EQ(s.thermalState, "Unknown");  // no thermal zone, no sensor
    EXPECT_FALSE(s.temperatureCelsius);
    EXPECT_EQ(s.sipStatus, "N/A");
    EXPECT_EQ(s.installedAppsBytes, 0);  // no application bundles: no made-up size
}

// Two machines as they are, read through one sample each: this kind of virtual machine (identical
// cores, no sensors, no graphics, no swap, a plain disk) and a hybrid Intel laptop (two kinds of
// cores, swap in use, hwmon sensors, an Intel card named from pci.ids, LUKS under the root).
TEST(SystemMonitorService, SampleOfAVirtualMachineAndOfAHybridLaptop) {
    {
        FixtureMachine vm;
        vm.put("/proc/meminfo", "MemTotal: 1000 kB\nMemFree: 200 kB\nMemAvailable: 750 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
        vm.put("/sys/devices/cpu/type", "4\n");
        vm.put("/proc/self/mountinfo", "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n");
        QDir().mkpath(vm.root() + "/sys/devices/virtio1/block/vda");
        QDir().mkpath(vm.root() + "/sys/class/block");
        QDir().mkpath(vm.root() + "/sys/dev/block");
        QFile::link(vm.root() + "/sys/devices/virtio1/block/vda", vm.root() + "/sys/class/block/vda");
        QFile::link(vm.root() + "/sys/devices/virtio1/block/vda", vm.root() + "/sys/dev/block/254:0");
        auto env = vm.environment();
        env.home = "/home/u";
        SystemMonitorService service(env);
        const SystemMetrics s = service.fetchMetrics();
        EXPECT_FALSE(s.hasCoreKinds);
        EXPECT_EQ(s.performanceCores, s.coreCount);
        EXPECT_EQ(s.efficiencyCores, 0);
        EXPECT_EQ(s.coreSummaryText(), QString::number(s.coreCount) + (s.coreCount == 1 ? " Core" : " Cores"));
        EXPECT_EQ(s.swapBytes, 0u);
        EXPECT_EQ(s.swapTotalBytes, 0u);
        EXPECT_EQ(s.usedRamBytes, 250u * 1024);
        EXPECT_EQ(s.thermalState, "Unknown");
        EXPECT_EQ(s.temperatureText(), "Unknown");
        EXPECT_EQ(s.gpuName, "None");
        EXPECT_EQ(s.diskEncryption, DiskEncryption::none);
        EXPECT_EQ(s.fileVaultStatus, "Off");
        EXPECT_EQ(s.diskFileSystemType, "ext4");
        EXPECT_EQ(s.diskName, "System Disk");
    }
    {
        FixtureMachine laptop;
        laptop.put("/proc/meminfo", "MemTotal: 16000000 kB\nMemFree: 2000000 kB\nMemAvailable: 9000000 kB\n"
                                    "SwapTotal: 8388604 kB\nSwapFree: 7340028 kB\n");
        laptop.put("/sys/devices/cpu_core/cpus", "0-11\n");
        laptop.put("/sys/devices/cpu_atom/cpus", "12-19\n");
        laptop.put("/sys/class/hwmon/hwmon3/name", "coretemp\n");
        laptop.put("/sys/class/hwmon/hwmon3/temp1_input", "61000\n");
        laptop.put("/sys/class/hwmon/hwmon3/temp1_max", "100000\n");
        laptop.put("/sys/class/drm/card1/device/vendor", "0x8086\n");
        laptop.put("/sys/class/drm/card1/device/device", "0x46a6\n");
        laptop.put("/usr/share/misc/pci.ids", "8086  Intel Corporation\n\t46a6  Alder Lake-P GT2 [Iris Xe Graphics]\n");
        laptop.put("/proc/self/mountinfo", "26 1 253:0 / / rw,relatime - btrfs /dev/mapper/luks-3f1e rw\n");
        laptop.put("/sys/devices/virtual/block/dm-0/dm/uuid", "CRYPT-LUKS2-3f1e7c2a9b8d4e6f-luks-3f1e\n");
        QDir().mkpath(laptop.root() + "/sys/devices/virtual/block/dm-0/slaves/nvme0n1p3");
        QDir().mkpath(laptop.root() + "/sys/class/block");
        QDir().mkpath(laptop.root() + "/sys/dev/block");
        QFile::link(laptop.root() + "/sys/devices/virtual/block/dm-0", laptop.root() + "/sys/class/block/dm-0");
        QFile::link(laptop.root() + "/sys/devices/virtual/block/dm-0", laptop.root() + "/sys/dev/block/253:0");
        auto env = laptop.environment();
        env.home = "/home/u";
        SystemMonitorService service(env);
        const SystemMetrics s = service.fetchMetrics();
        EXPECT_TRUE(s.hasCoreKinds);
        EXPECT_EQ(s.performanceCores, 12);
        EXPECT_EQ(s.efficiencyCores, 8);
        EXPECT_EQ(s.swapTotalBytes, 8388604ull * 1024);
        EXPECT_EQ(s.swapBytes, 1048576ull * 1024);
        EXPECT_EQ(s.usedRamBytes, 7000000ull * 1024);
        EXPECT_EQ(s.thermalState, "Nominal (Cool)");
        EXPECT_EQ(s.temperatureText(), QString::fromUtf8("61 \u00B0C"));
        EXPECT_EQ(s.gpuName, "Intel Corporation Alder Lake-P GT2 [Iris Xe Graphics]");
        EXPECT_TRUE(s.hasGraphicsDevice);
        EXPECT_EQ(s.diskEncryption, DiskEncryption::dmCrypt);
        EXPECT_EQ(s.fileVaultStatus, "On");
        EXPECT_EQ(s.diskFileSystemType, "btrfs");
    }
}

TEST(SystemMonitorService, BatteryAndGraphicsFromTheMachine) {
    FixtureMachine m;
    m.put("/sys/class/power_supply/BAT0/type", "Battery\n");
    m.put("/sys/class/power_supply/BAT0/capacity", "77\n");
    m.put("/sys/class/power_supply/BAT0/status", "Discharging\n");
    m.put("/sys/class/drm/card0/device/gpu_busy_percent", "10\n");
    SystemMonitorService service(m.environment());
    SystemMetrics s = service.fetchMetrics();
    EXPECT_EQ(s.batteryPercent, 77);
    EXPECT_TRUE(s.isMacBook);
    EXPECT_EQ(s.batteryHistory, (QList<double>{77.0}));
    EXPECT_TRUE(s.gpuUsageAvailable);
    m.put("/sys/class/drm/card0/device/gpu_busy_percent", "90\n");
    service.fetchMetrics();
    m.put("/sys/class/drm/card0/device/gpu_busy_percent", "20\n");
    s = service.fetchMetrics();
    EXPECT_EQ(s.gpuUsagePercent, 20.0);  // median of 10, 90, 20
    EXPECT_EQ(s.gpuPeakPercent, 90.0);   // the second sample's median of 10 and 90 was the larger
    EXPECT_EQ(s.gpuHistory.size(), 3);
    EXPECT_EQ(s.gpuHistory.last(), 20.0);
    m.remove("/sys/class/drm/card0/device/gpu_busy_percent");
    s = service.fetchMetrics();
    EXPECT_FALSE(s.gpuUsageAvailable);
    EXPECT_EQ(s.gpuUsagePercent, 0.0);
    EXPECT_EQ(s.gpuPeakPercent, 90.0);
    EXPECT_EQ(s.gpuHistory.size(), 3) << "a sample without a reading adds nothing";
}

TEST(SystemMonitorService, ScansPublishIntoLaterSamplesAndRespectTheirGaps) {
    FixtureMachine m;
    QDir().mkpath(m.root() + "/trash/files");
    m.put("/trash/files/old.log", QByteArray(1234, 'x'));
    m.put("/trash/info/old.log.trashinfo", "[Trash Info]\nPath=/x/old.log\n");
    SystemMonitorService service(m.environment());
    SystemMetrics s = service.fetchMetrics();  // asks for all three scans
    service.waitForBackgroundScans();
    EXPECT_EQ(m.portScans, 1);
    EXPECT_EQ(m.bluetoothScans, 1);
    EXPECT_EQ(m.trashScans, 1);

    s = service.fetchMetrics();  // same moment: every gap still closed
    service.waitForBackgroundScans();
    EXPECT_EQ(m.portScans, 1);
    EXPECT_EQ(m.trashScans, 1);
    ASSERT_EQ(s.listeningPorts.size(), 1);
    EXPECT_EQ(s.listeningPorts[0].id, "4120_3000");
    EXPECT_EQ(s.devProjects[0].projectPath, m.root() + "/home/u");
    ASSERT_EQ(s.bluetoothPeripherals.size(), 1);
    EXPECT_EQ(s.bluetoothPeripherals[0].deviceType, "mouse");
    EXPECT_EQ(s.realTrashBytes, testenv::allocatedBytes(m.root() + "/trash/files/old.log"));
    EXPECT_EQ(s.trashItemsCount, 1);

    service.triggerBackgroundTrashScan(true);  // forced: starts at once
    service.waitForBackgroundScans();
    EXPECT_EQ(m.trashScans, 2);

    // Each slow reading has its own cadence: the ports every 15 s, the Trash and the peripherals
    // every 30 s, however often the machine is sampled.
    ASSERT_LT(SystemMonitorService::kPortsScanGap, SystemMonitorService::kTrashScanGap);
    const double start = m.clock;
    m.clock = start + SystemMonitorService::kPortsScanGap + 0.5;  // past the ports' gap only
    service.fetchMetrics();
    service.waitForBackgroundScans();
    EXPECT_EQ(m.portScans, 2);
    EXPECT_EQ(m.trashScans, 2);
    EXPECT_EQ(m.bluetoothScans, 1);
    for (double t = start + 20; t < start + SystemMonitorService::kTrashScanGap; t += 5) {
        m.clock = t;  // samples every 5 s in between start none of the slow scans again
        service.fetchMetrics();
        service.waitForBackgroundScans();
    }
    EXPECT_EQ(m.trashScans, 2);
    EXPECT_EQ(m.bluetoothScans, 1);
    m.clock = start + SystemMonitorService::kTrashScanGap + 0.5;
    service.fetchMetrics();
    service.waitForBackgroundScans();
    EXPECT_EQ(m.trashScans, 3);
    EXPECT_EQ(m.bluetoothScans, 2);
    EXPECT_EQ(m.portScans, 2) << "15 s after its last start: not yet";
    EXPECT_EQ(service.fetchListeningPorts().size(), 1);
    EXPECT_EQ(service.fetchDevProjectServers().size(), 1);
    EXPECT_EQ(service.fetchTrashItemCount(), 1);
}

// A stopped server's process has ended: its ports leave the lists at once, though the last scan
// found them, and a scan that read the table before it ended publishes without them too; a later
// scan lists what it finds (a new process under the same id included).
TEST(SystemMonitorService, AnEndedProcessLeavesThePortListsAtOnce) {
    FixtureMachine m;
    using Socket = platform::machine::ListeningSocket;
    std::mutex lock;
    QList<Socket> table{{"node", 4120, "127.0.0.1:3000"}, {"python3", 5000, "127.0.0.1:8000"}};
    std::atomic<bool> hold{false}, entered{false};
    auto env = m.environment();
    env.listeningSockets = [&] {
        QList<Socket> read;
        {
            std::lock_guard g(lock);
            read = table;
        }
        entered = true;
        while (hold) QThread::msleep(2);
        return read;
    };
    SystemMonitorService service(env);
    const auto pids = [&] {
        QList<qint32> ids;
        for (const DevProjectServerInfo& s : service.fetchDevProjectServers()) ids.append(s.pid);
        for (const ListeningPortInfo& p : service.fetchListeningPorts()) ids.append(-p.pid);
        return ids;
    };
    const auto scan = [&] {
        m.clock = m.clock + SystemMonitorService::kPortsScanGap + 1;
        service.triggerBackgroundPortsScan();
    };
    scan();
    service.waitForBackgroundScans();
    ASSERT_EQ(pids(), (QList<qint32>{4120, 5000, -4120, -5000}));

    service.forgetEndedProcess(4120);
    EXPECT_EQ(pids(), (QList<qint32>{5000, -5000})) << "at once, before any new scan";
    EXPECT_EQ(service.fetchMetrics().devProjects.size(), 1);

    {
        std::lock_guard g(lock);
        table = {{"python3", 5000, "127.0.0.1:8000"}};
    }
    hold = true;
    entered = false;
    scan();  // reads the table while the python server still holds its port...
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.load(); }, 3000));
    service.forgetEndedProcess(5000);  // ...which it no longer does when the scan publishes
    {
        std::lock_guard g(lock);
        table = {};
    }
    hold = false;
    service.waitForBackgroundScans();
    EXPECT_TRUE(pids().isEmpty());

    {
        std::lock_guard g(lock);
        table = {{"python3", 5000, "127.0.0.1:9000"}};  // a new process under the ended one's id
    }
    scan();
    service.waitForBackgroundScans();
    EXPECT_EQ(pids(), (QList<qint32>{5000, -5000}));
}

TEST(SystemMonitorService, InstalledApplicationsAreMeasuredInTheBackgroundOnTheirOwnSlowCadence) {
    FixtureMachine m;
    m.put("/Applications/Editor.app/Contents/MacOS/editor", QByteArray(3000, 'x'));
    m.put("/Applications/readme.txt", QByteArray(100, 'x'));
    m.put("/Applications/.Hidden.app/bin", QByteArray(900, 'x'));
    m.put("/home/u/Applications/Tool.app/Contents/Info.plist", QByteArray(200, 'x'));
    m.put("/home/u/Applications/Viewer-1.2-x86_64.AppImage", QByteArray(400, 'x'));
    m.put("/home/u/Applications/notes.AppImage.txt", QByteArray(50, 'x'));
    // Allocated sizes of the bundles and AppImages, as the tree walk counts them.
    const auto allocated = [&m](std::initializer_list<const char*> paths) {
        qint64 total = 0;
        for (const char* path : paths) total += testenv::allocatedBytes(m.root() + path);
        return total;
    };
    // A bundle is its files and its folders' own blocks, as du counts it.
    const auto bundle = [&m](const char* path) { return testenv::referenceAllocatedBytes(m.root() + path); };
    const qint64 first = bundle("/Applications/Editor.app") + bundle("/home/u/Applications/Tool.app") +
                         allocated({"/home/u/Applications/Viewer-1.2-x86_64.AppImage"});
    SystemMonitorService service(m.environment());
    // The first request starts the measurement and answers with what is known so far.
    EXPECT_EQ(service.fetchInstalledAppsBytes(), 0);
    service.waitForBackgroundScans();
    EXPECT_EQ(service.fetchInstalledAppsBytes(), first);
    m.put("/Applications/Second.app/bin", QByteArray(500, 'x'));
    const qint64 second = first + bundle("/Applications/Second.app");
    m.clock = m.clock + SystemMonitorService::kAppsSizingGap;
    service.fetchInstalledAppsBytes();
    service.waitForBackgroundScans();
    EXPECT_EQ(service.fetchInstalledAppsBytes(), first);
    m.clock = m.clock + 0.5;
    service.fetchInstalledAppsBytes();
    service.waitForBackgroundScans();
    EXPECT_EQ(service.fetchInstalledAppsBytes(), second);
    // A sample reports the same measurement.
    EXPECT_EQ(service.fetchMetrics().installedAppsBytes, second);
}

TEST(SystemMonitorService, ASampleNeverWaitsOnTheApplicationsWalk) {
    FixtureMachine m;
    // A walk that cannot finish until the test lets it: samples must come back meanwhile.
    QSemaphore walking, release;
    auto env = m.environment();
    env.measureApplications = [&](const QStringList& folders) {
        walking.release();
        release.acquire();
        return InstalledAppsSize::measure(folders);
    };
    m.put("/Applications/Editor.app/bin", QByteArray(10, 'x'));
    SystemMonitorService service(env);
    service.triggerInstalledAppsSizing();
    ASSERT_TRUE(walking.tryAcquire(1, 5000));  // the walk has started and is stuck
    const SystemMetrics first = service.fetchMetrics();
    const SystemMetrics second = service.fetchMetrics();
    EXPECT_EQ(first.installedAppsBytes, 0);
    EXPECT_EQ(second.installedAppsBytes, 0);
    EXPECT_EQ(walking.available(), 0);  // and no second walk was started beside it
    release.release();
    service.waitForBackgroundScans();
    EXPECT_EQ(service.fetchInstalledAppsBytes(), testenv::referenceAllocatedBytes(m.root() + "/Applications/Editor.app"));
}

TEST(SystemMonitorService, TheVendorGraphicsToolRunsOnItsOwnCadenceOutsideTheSample) {
    FixtureMachine m;  // no DRM card in the kernel's files: only the vendor tool knows the card
    QSemaphore querying, release;
    std::atomic<bool> hold{true};
    std::atomic<int> queries{0};
    auto env = m.environment();
    env.vendorGraphics = [&] {
        ++queries;
        if (hold) {
            querying.release();
            release.acquire();
        }
        return QList<NvidiaSmi::Reading>{{"NVIDIA GeForce RTX 4070", 37, 12'884'901'888ull}};
    };
    SystemMonitorService service(env);
    const SystemMetrics first = service.fetchMetrics();  // starts the tool and does not wait for it
    ASSERT_TRUE(querying.tryAcquire(1, 5000));
    const SystemMetrics second = service.fetchMetrics();  // the tool still runs: the sample comes back
    EXPECT_EQ(first.gpuName, "None");
    EXPECT_FALSE(second.gpuUsageAvailable);
    EXPECT_EQ(queries, 1) << "no second start beside the running one";
    hold = false;
    release.release();
    service.waitForBackgroundScans();

    SystemMetrics s = service.fetchMetrics();
    EXPECT_EQ(s.gpuName, "NVIDIA GeForce RTX 4070");
    EXPECT_TRUE(s.hasGraphicsDevice);
    EXPECT_TRUE(s.gpuUsageAvailable);
    EXPECT_EQ(s.gpuUsagePercent, 37.0);
    for (int i = 0; i < 5; ++i) {
        m.clock = m.clock + 5.0;  // a sample every 5 s within the tool's gap reuses its answer
        s = service.fetchMetrics();
        service.waitForBackgroundScans();
        EXPECT_EQ(s.gpuName, "NVIDIA GeForce RTX 4070");
    }
    EXPECT_EQ(queries, 1);
    m.clock = m.clock + SystemMonitorService::kVendorGraphicsGap;
    service.fetchMetrics();
    service.waitForBackgroundScans();
    EXPECT_EQ(queries, 2);
}

TEST(SystemMonitorService, SamplesThisMachine) {
    SystemMonitorService::Environment env;
    env.startScansOnCreation = false;
    SystemMonitorService service(env);
    service.fetchMetrics();
    const SystemMetrics s = service.fetchMetrics();
    EXPECT_GT(s.totalRamBytes, 0u);
    EXPECT_GT(s.totalDiskBytes, 0);
    EXPECT_FALSE(s.mountedVolumes.isEmpty());
    EXPECT_GE(s.cpuUsagePercent, 0.0);
    EXPECT_LE(s.cpuUsagePercent, 100.0);
    EXPECT_NE(s.uptimeString, "Unknown");
    EXPECT_GE(s.coreCount, 1);
    EXPECT_EQ(s.coreCount, s.performanceCores + s.efficiencyCores);
}

TEST(MonitoringLinks, CoreReachesTheSharedTrashScan) {
    const QString trash = platform::userTrashFilesDirectory();
    QDir().mkpath(trash);
    QFile f(trash + "/notes.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4321, 'n'));
    f.close();
    const QString record = platform::userTrashInfoDirectory() + "/notes.txt.trashinfo";
    QDir().mkpath(platform::userTrashInfoDirectory());
    QFile info(record);
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("[Trash Info]\nPath=/x/notes.txt\n");
    info.close();

    installMonitoringCoreLinks();
    CoreLinks::forceTrashScan();
    SystemMonitorService::shared().waitForBackgroundScans();
    EXPECT_EQ(CoreLinks::cachedTrashSize(), testenv::allocatedBytes(trash + "/notes.txt"));
    QFile::remove(trash + "/notes.txt");
    QFile::remove(record);
    CoreLinks::setCachedTrashSize({});
    CoreLinks::setForceTrashScan({});
}
