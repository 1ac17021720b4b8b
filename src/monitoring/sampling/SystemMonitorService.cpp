// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/SystemMonitorService.h"

#include <atomic>

#include "core/WorkerPool.h"
#include "monitoring/sampling/BluetoothScan.h"
#include "monitoring/sampling/InstalledAppsSize.h"
#include "monitoring/sampling/ListeningPortsScan.h"
#include "monitoring/sampling/NvidiaSmi.h"
#include "monitoring/sampling/SystemReaders.h"
#include "monitoring/sampling/TrashScan.h"
#include "platform/Locations.h"
#include "platform/machine/BluetoothBatteries.h"
#include "platform/machine/DiskActivity.h"
#include "platform/machine/Graphics.h"
#include "platform/machine/KernelFiles.h"
#include "platform/machine/Network.h"
#include "platform/machine/Processors.h"
#include "platform/machine/Thermal.h"
#include "platform/processes/SessionProcesses.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>

using namespace SamplingMath;
namespace machine = platform::machine;

namespace {
// Local copies of the class's gap constants, in seconds, which openGate compares with differences
// of now().
constexpr double portsScanGap = SystemMonitorService::kPortsScanGap;
constexpr double bluetoothScanGap = SystemMonitorService::kBluetoothScanGap;
constexpr double trashScanGap = SystemMonitorService::kTrashScanGap;
constexpr double appsSizingGap = SystemMonitorService::kAppsSizingGap;
}  // namespace

namespace {
// Set by shared() so that waitForSharedBackgroundScans can reach the service without creating it;
// it stays null while shared() has never been called.
std::atomic<SystemMonitorService*> sharedService{nullptr};
}  // namespace

SystemMonitorService& SystemMonitorService::shared() {
    // Created once on first use and never released.
    static SystemMonitorService* service = [] {
        auto* created = new SystemMonitorService(Environment{});
        sharedService.store(created);
        return created;
    }();
    return *service;
}

void SystemMonitorService::waitForSharedBackgroundScans() {
    // Does nothing before shared() has been called, so it never builds a service just to wait on
    // it.
    if (SystemMonitorService* service = sharedService.load()) service->waitForBackgroundScans();
}

SystemMonitorService::SystemMonitorService(Environment environment)
    : m_env(std::move(environment)), m_pool(std::make_unique<QThreadPool>()), m_socketsReader(m_env.machineRoot), m_volumesReader(m_env.machineRoot) {
    // At most four jobs run at once; with five kinds of background job (ports, Bluetooth, trash,
    // apps sizing, vendor graphics) and one of each at a time under their gates, one may queue.
    m_pool->setMaxThreadCount(4);
    waitForAtApplicationEnd(*m_pool);
    m_pool->setThreadPriority(QThread::LowPriority);
    // The scans come back every 15 to 30 s: a thread that waited out the pool's default 30 s
    // would be ended just before the next scan and a new one started for it.
    m_pool->setExpiryTimeout(kThreadKeptIdleMs);

    // The last and the initial totals start from the same reading, so bytesToday begins at 0 and
    // counts traffic since this service was created; a failed read starts them all at 0.
    const auto network = getNetworkBytes().value_or(std::pair<qint64, qint64>{0, 0});
    m_lastNetworkInBytes = m_initialNetworkInBytes = network.first;
    m_lastNetworkOutBytes = m_initialNetworkOutBytes = network.second;
    m_lastNetworkTimestamp = now();

    // Seeding the disk totals here keeps the first sample from reporting the whole cumulative
    // count as one interval's traffic.
    const auto disk = readDiskTotals().value_or(std::pair<qint64, qint64>{0, 0});
    m_lastDiskReadBytes = disk.first;
    m_lastDiskWriteBytes = disk.second;
    m_lastDiskTimestamp = now();

    // With this flag off no scan starts until the first fetchMetrics call; with it on, the trash
    // scan is forced past its gate.
    if (m_env.startScansOnCreation) {
        triggerBackgroundPortsScan();
        triggerBackgroundBluetoothScan();
        triggerBackgroundTrashScan(true);
        triggerInstalledAppsSizing();
    }
}

SystemMonitorService::~SystemMonitorService() { waitForBackgroundScans(); }

double SystemMonitorService::now() const {
    // An injected clock replaces the steady clock; only differences of now() are used, so its
    // origin does not matter.
    if (m_env.clock) return m_env.clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

QString SystemMonitorService::homePath() const {
    // An empty home in the environment means the platform's home folder.
    return m_env.home.isEmpty() ? platform::homeDirectory() : m_env.home;
}

// QThreadPool::waitForDone blocks until every queued and running job has finished.
void SystemMonitorService::waitForBackgroundScans() { m_pool->waitForDone(); }

SystemMetrics SystemMonitorService::fetchMetrics() {
    const QString root = m_env.machineRoot;
    // m_lock is held across all readers and history updates so that the per-sample state (previous
    // ticks, last totals, histories, GPU window) is changed by one caller at a time; it is
    // released before the result is built.
    std::unique_lock guard(m_lock);

    const SystemReaders::DiskFigures disk = SystemReaders::fetchDiskMetrics(homePath(), root);
    const QList<platform::machine::MountedVolume> mounts = m_volumesReader.volumes();
    const QList<MountedDiskVolumeInfo> volumes = SystemReaders::mountedVolumesFrom(mounts, homePath());
    const SystemReaders::RamFigures ram = SystemReaders::fetchRamMetrics(root);
    const CpuResult cpu = fetchCpuMetrics();
    const QString chipModel = SystemReaders::fetchChipModel(root);
    const GpuResult gpu = fetchGpuMetrics(chipModel);
    const QString uptime = SystemReaders::fetchUptime(root);
    const SystemReaders::BatteryInfo battery = SystemReaders::fetchBatteryInfo(root);
    const machine::ThermalReading heat = machine::readThermal(root);
    const QString thermal = SystemReaders::thermalStateText(heat.level);
    const std::optional<double> temperature = heat.highestCelsius;
    const QString home = homePath();
    const SystemReaders::HomeVolume homeVolume = SystemReaders::homeVolumeFrom(
        mounts, home, m_volumesReader.fileSystemTypeOfPath(home), m_volumesReader.encryptionOfPath(home));
    const NetworkResult network = fetchNetworkMetrics();
    const DiskIoResult diskIo = fetchDiskIOMetrics();
    const SystemReaders::CoreCounts cores = SystemReaders::fetchCoreCounts(root);

    // Triggering here while m_lock is held works because the jobs take m_lock only briefly and
    // wait for it; values read below are the last published ones, so a scan started now shows in a
    // later sample.
    triggerBackgroundTrashScan(false);
    const qint64 trashBytes = m_cachedRealTrashBytes;
    triggerInstalledAppsSizing();
    const qint64 appsBytes = m_cachedInstalledAppsBytes;
    const QList<ListeningPortInfo> ports = m_cachedPorts;
    const QList<DevProjectServerInfo> servers = m_cachedDevProjects;
    const QList<BluetoothPeripheralInfo> peripherals = m_cachedBluetooth;
    triggerBackgroundPortsScan();
    triggerBackgroundBluetoothScan();

    // A sample that measured no processor time shows the last reading and adds nothing.
    if (cpu.measured) {
        appendSample(cpu.total, m_cpuHistoryBuffer);
        m_cpuAverage = appendToWindow(cpu.total, m_cpuAvgAccumulator, averageWindow);
    }
    const double cpuAverage = m_cpuAverage;
    // A zero memory total gives a fixed 50 % instead of a division by zero.
    const double memoryPercent = ram.total == 0 ? 50.0 : double(ram.used) / double(ram.total) * 100.0;
    appendSample(memoryPercent, m_ramHistoryBuffer);
    // A graphics share the machine does not give is neither kept nor drawn (no flat 0 % line).
    if (gpu.usageAvailable) appendSample(gpu.usage, m_gpuHistoryBuffer);
    // The average window grows only on samples that had a share; without one the reported average
    // is 0 while the window keeps its earlier values.
    const double gpuAverage =
        gpu.usageAvailable ? appendToWindow(gpu.usage, m_gpuAvgAccumulator, averageWindow) : 0.0;
    // The peak is checked on every sample, but without a share the usage is 0 and never raises it.
    if (gpu.usage > m_gpuPeakUsage) m_gpuPeakUsage = gpu.usage;
    // Histories are kept in KiB/s: 2048 B/s is stored as 2. The network history holds download
    // only, and the disk history holds reads plus writes.
    appendSample(double(network.downloadBps) / 1024.0, m_networkHistoryBuffer);
    appendSample(double(diskIo.readBps + diskIo.writeBps) / 1024.0, m_diskHistoryBuffer);
    // The battery history grows only on samples that read a percentage.
    if (battery.percent) appendSample(double(*battery.percent), m_batteryHistoryBuffer);

    const QString sip = SystemReaders::fetchSIPStatus();
    const QString fileVault = SystemReaders::encryptionStatusWord(homeVolume.encryption);
    const qint64 trashCount = m_cachedTrashCount;
    const qint64 trashFreeable = m_cachedTrashFreeableBytes;
    const qint64 trashOnOtherVolumes = m_cachedTrashOnOtherVolumes;
    const qint64 trashKept = m_cachedTrashKept;

    // Snapshots are taken under the lock; since QList copies on write, appends by a later sample
    // do not change the lists handed out here.
    const QList<double> cpuHistory = m_cpuHistoryBuffer;
    const QList<double> ramHistory = m_ramHistoryBuffer;
    const QList<double> gpuHistory = m_gpuHistoryBuffer;
    const QList<double> networkHistory = m_networkHistoryBuffer;
    const QList<double> diskHistory = m_diskHistoryBuffer;
    const QList<double> batteryHistory = m_batteryHistoryBuffer;
    const double gpuPeak = qMax(gpu.usage, m_gpuPeakUsage);
    guard.unlock();

    // Positional aggregate initialisation: the values must follow SystemMetrics' declaration
    // order, so a field added there needs its value at the same place here; the three trash fields
    // after it are set by name.
    SystemMetrics metrics{
        disk.total, disk.free, disk.used,
        diskIo.readBps, diskIo.writeBps, diskIo.writtenToday,
        volumes,
        ram.total, ram.used, ram.free, ram.purgeable, ram.kernel, ram.apps, ram.compressed, ram.cached, ram.swap,
        memoryPercent,
        cpu.total, cpu.user, cpu.system, cpuAverage, cpu.loadAvg,
        cpuHistory, ramHistory,
        gpu.name, gpu.usageAvailable, gpu.usage, gpu.memoryBytes, gpuAverage, gpuPeak, gpuHistory,
        network.downloadBps, network.uploadBps, network.totalIn, network.totalOut, network.bytesToday,
        network.bytes7Days,
        networkHistory, diskHistory, batteryHistory,
        ports, servers,
        battery.percent, battery.isCharging, battery.source, battery.cycleCount, battery.healthPercent,
        battery.condition, battery.timeRemaining, battery.tempCelsius, battery.wattsDrawing, battery.isMacBook,
        thermal, chipModel,
        cores.total, cores.perf, cores.eff,
        uptime, sip, fileVault,
        peripherals, trashBytes, trashCount, appsBytes,
        ram.swapTotal, cores.hasKinds, temperature, gpu.present,
        homeVolume.name, homeVolume.fileSystemType, homeVolume.encryption,
    };
    metrics.trashFreeableBytes = trashFreeable;
    metrics.trashItemsOnOtherVolumes = trashOnOtherVolumes;
    metrics.trashKeptCount = trashKept;
    return metrics;
}

SystemMonitorService::CpuResult SystemMonitorService::fetchCpuMetrics() {
    CpuResult result;
    const auto load = machine::readLoadAverages(m_env.machineRoot);
    // The one-minute load is formatted to two decimals and reads "0.00" when it is unreadable.
    result.loadAvg = QString::asprintf("%.2f", load ? load->one : 0.0);
    const auto ticks = machine::readProcessorTicks(m_env.machineRoot);
    // Without a new reading (the counters unreadable, or no tick since the last), the last
    // reading stands and the previous sums stay for the next one.
    const std::optional<TickSums> current = ticks ? std::optional(sumTicks(*ticks)) : std::nullopt;
    // The first call has no previous sums, so cpuLoadBetween gives nothing: that sample reports
    // m_lastCpuLoad's initial zeros with measured false, adds nothing to the history, and only
    // seeds the baseline for the next call.
    const std::optional<CpuLoad> shares = current ? cpuLoadBetween(m_previousCPUTicks, *current) : std::nullopt;
    if (current) m_previousCPUTicks = current;
    if (shares) m_lastCpuLoad = *shares;
    result.measured = shares.has_value();
    result.total = m_lastCpuLoad.total;
    result.user = m_lastCpuLoad.user;
    result.system = m_lastCpuLoad.system;
    return result;
}

SystemMonitorService::GpuResult SystemMonitorService::fetchGpuMetrics(const QString& chipModel) {
    GpuResult result;
    result.model = chipModel;
    // Where the kernel exposes no graphics card (a server, most virtual machines) there is none to
    // name; the processor's name is not a graphics device.
    result.name = QStringLiteral("None");
    // The busiest device's share is shown, while the name comes from the first device alone.
    double largest = 0;
    const QList<machine::GraphicsDevice> devices = machine::readGraphicsDevices(m_env.machineRoot);
    if (!devices.isEmpty()) {
        result.present = true;
        result.name = devices.first().name.isEmpty() ? QStringLiteral("Graphics device") : devices.first().name;
    }
    for (const machine::GraphicsDevice& device : devices) {
        if (device.busyPercent) {
            result.usageAvailable = true;
            largest = qMax(largest, *device.busyPercent);
        }
        // Memory is the largest dedicated memory of any single device, not a sum across devices.
        if (device.dedicatedMemoryBytes && *device.dedicatedMemoryBytes > result.memoryBytes)
            result.memoryBytes = *device.dedicatedMemoryBytes;
    }
    // NVIDIA's driver reports no utilisation in the kernel's files; its own tool does. Starting it
    // costs far more than the rest of a sample, so it runs on its own slower cadence, off the
    // sample and outside its lock; the sample shows its last answer.
    const bool vendorTool = m_env.vendorGraphics || m_env.machineRoot == QLatin1String("/");
    if (!result.usageAvailable && vendorTool) {
        triggerVendorGraphicsReading();
        // The list is whatever an earlier reading published, and it is empty until the first one
        // finishes: the reading just triggered cannot publish while this sample holds m_lock, so
        // usage stays unavailable on the first samples.
        for (const NvidiaSmi::Reading& card : m_cachedVendorGraphics) {
            // Only the first card can rename the device, and only when it has a name, because
            // usageAvailable is set on the first pass whatever that card's name is.
            if (!result.usageAvailable && !card.name.isEmpty()) result.name = card.name;
            result.usageAvailable = true;
            result.present = true;
            largest = qMax(largest, card.utilizationPercent);
            result.memoryBytes = qMax(result.memoryBytes, card.memoryTotalBytes);
        }
    }
    if (result.usageAvailable) {
        // The median runs over the last three samples; when the share goes away the window is
        // emptied so that old values do not carry into the next run of readings.
        result.usage = medianOfRecent(largest, m_gpuUsageSamples);
    } else {
        m_gpuUsageSamples.clear();
        result.usage = 0;
    }
    // The clamp also covers the zero branch; medianOfRecent already limits its inputs.
    result.usage = std::clamp(result.usage, 0.0, 100.0);
    return result;
}

std::optional<std::pair<qint64, qint64>> SystemMonitorService::getNetworkBytes() {
    const auto totals = machine::readNetworkTotals(m_env.machineRoot);
    if (!totals) return std::nullopt;
    return std::pair{totals->receivedBytes, totals->sentBytes};
}

SystemMonitorService::NetworkResult SystemMonitorService::fetchNetworkMetrics() {
    NetworkResult r;
    const double t = now();
    const auto totals = getNetworkBytes();
    if (totals) {
        const double elapsed = t - m_lastNetworkTimestamp;
        // ratePerSecond floors the elapsed time at half a second, so two samples taken back to
        // back do not inflate the rate.
        r.downloadBps = ratePerSecond(m_lastNetworkInBytes, totals->first, elapsed);
        r.uploadBps = ratePerSecond(m_lastNetworkOutBytes, totals->second, elapsed);
        m_lastNetworkInBytes = totals->first;
        m_lastNetworkOutBytes = totals->second;
    }
    // A failed reading keeps the previous totals and reports no traffic for this interval.
    m_lastNetworkTimestamp = t;
    r.totalIn = m_lastNetworkInBytes;
    r.totalOut = m_lastNetworkOutBytes;
    // This is traffic in and out since the service was created, floored at 0 each way when a
    // counter fell below its starting value.
    r.bytesToday = qMax<qint64>(0, m_lastNetworkInBytes - m_initialNetworkInBytes) +
                   qMax<qint64>(0, m_lastNetworkOutBytes - m_initialNetworkOutBytes);
    r.bytes7Days = 0;
    return r;
}

std::optional<std::pair<qint64, qint64>> SystemMonitorService::readDiskTotals() {
    const auto totals = machine::readDiskTotals(m_env.machineRoot);
    if (!totals) return std::nullopt;
    return std::pair{totals->readBytes, totals->writtenBytes};
}

SystemMonitorService::DiskIoResult SystemMonitorService::fetchDiskIOMetrics() {
    DiskIoResult r;
    const double t = now();
    const double elapsed = t - m_lastDiskTimestamp;
    const auto totals = readDiskTotals();
    if (totals) {
        r.readBps = ratePerSecond(m_lastDiskReadBytes, totals->first, elapsed);
        r.writeBps = ratePerSecond(m_lastDiskWriteBytes, totals->second, elapsed);
        m_lastDiskReadBytes = totals->first;
        m_lastDiskWriteBytes = totals->second;
    }
    // A failed reading keeps the previous totals, so the next good one does not report the whole
    // cumulative count as one interval's traffic.
    m_lastDiskTimestamp = t;
    // writtenToday is the cumulative write total as last read, not a difference from a starting
    // value.
    r.writtenToday = m_lastDiskWriteBytes;
    return r;
}

qint64 SystemMonitorService::fetchInstalledAppsBytes() {
    // Returns the cached figure at once; a sizing started by this call shows up only on a later
    // call.
    triggerInstalledAppsSizing();
    std::lock_guard guard(m_lock);
    return m_cachedInstalledAppsBytes;
}

void SystemMonitorService::triggerInstalledAppsSizing() {
    if (!openGate(m_appsGate, appsSizingGap, false)) return;
    m_pool->start([this] { runInstalledAppsSizing(); });
}

void SystemMonitorService::runInstalledAppsSizing() {
    // The walk runs here, on the service's own pool; the lock is held only to publish.
    // A home given by the environment (tests) keeps the default layout below it.
    const QStringList folders = InstalledAppsSize::folders(
        m_env.machineRoot, homePath(), m_env.home.isEmpty() ? platform::baseFolders().data : QString());
    // The figure is of the volume the disk figures are of (the home folder's): the part of its used
    // space the applications take. Applications on other volumes are not part of that space.
    const QString home = homePath();
    // An injected measurer replaces both the walk and the same-volume filter.
    const qint64 total = m_env.measureApplications
                             ? m_env.measureApplications(folders)
                             : InstalledAppsSize::measure(folders, [&home](const QString& place) {
                                   return InstalledAppsSize::onSameVolume(place, home);
                               });
    // The gate count drops only after the figure is published, under m_lock and then m_gateLock.
    // fetchMetrics calls openGate while holding m_lock, so every path that holds both locks takes
    // them in that order.
    std::lock_guard guard(m_lock);
    m_cachedInstalledAppsBytes = total;
    std::lock_guard gateGuard(m_gateLock);
    --m_appsGate.running;
}

void SystemMonitorService::triggerVendorGraphicsReading() {
    if (!openGate(m_vendorGraphicsGate, kVendorGraphicsGap, false)) return;
    m_pool->start([this] { runVendorGraphicsReading(); });
}

void SystemMonitorService::runVendorGraphicsReading() {
    // The tool runs outside any lock; only publishing the cards takes m_lock.
    const QList<NvidiaSmi::Reading> readings = m_env.vendorGraphics ? m_env.vendorGraphics() : NvidiaSmi::query();
    std::lock_guard guard(m_lock);
    m_cachedVendorGraphics = readings;
    std::lock_guard gateGuard(m_gateLock);
    --m_vendorGraphicsGate.running;
}

bool SystemMonitorService::openGate(ScanGate& gate, double minimumGap, bool force) {
    // Checking and updating the gate inside one m_gateLock section keeps two callers from both
    // starting a scan. Without force, a scan starts only when none of its kind is running and more
    // than minimumGap seconds have passed since the last start, measured from start to start: with
    // a 15 s gap, a start at 16 s passes and one at 15 s does not. force skips both checks, so a
    // forced run can start beside a running one and raise running to 2.
    std::lock_guard guard(m_gateLock);
    const double t = now();
    if (!force) {
        if (gate.running > 0) return false;
        if (gate.lastStart && t - *gate.lastStart <= minimumGap) return false;
    }
    ++gate.running;
    gate.lastStart = t;
    return true;
}

void SystemMonitorService::triggerBackgroundPortsScan() {
    if (!openGate(m_portsGate, portsScanGap, false)) return;
    m_pool->start([this] { runPortsScan(); });
}

void SystemMonitorService::triggerBackgroundBluetoothScan() {
    if (!openGate(m_bluetoothGate, bluetoothScanGap, false)) return;
    m_pool->start([this] { runBluetoothScan(); });
}

void SystemMonitorService::triggerBackgroundTrashScan(bool force) {
    if (!openGate(m_trashGate, trashScanGap, force)) return;
    m_pool->start([this] { runTrashScan(); });
}

void SystemMonitorService::forgetEndedProcess(qint32 pid) {
    std::lock_guard guard(m_lock);
    // Records how many ports scans had started when the process ended, then drops its cached
    // entries at once, so the lists change without waiting for the next scan.
    m_endedListeners.insert(pid, m_portsScansStarted);
    m_cachedPorts.removeIf([pid](const ListeningPortInfo& p) { return p.pid == pid; });
    m_cachedDevProjects.removeIf([pid](const DevProjectServerInfo& s) { return s.pid == pid; });
}

void SystemMonitorService::runPortsScan() {
    quint64 scanNumber = 0;
    {
        std::lock_guard guard(m_lock);
        // The number is taken under m_lock before the sockets are read, so it can be compared with
        // the counts forgetEndedProcess records.
        scanNumber = ++m_portsScansStarted;
    }
    const QList<machine::ListeningSocket> sockets =
        m_env.listeningSockets ? m_env.listeningSockets() : m_socketsReader.read();
    ListeningPortsScan::Result result =
        ListeningPortsScan::classify(ListeningPortsScan::linesFromSockets(sockets), homePath());
    // A port held by a process never quit (one the session runs on, an ancestor of this program)
    // is not listed: stopping or freeing it would signal that process.
    if (!m_env.listeningSockets) {
        const auto& finder = platform::processes::sessionProcessFinder();
        result.ports.removeIf([&](const ListeningPortInfo& p) { return finder.isProtected(p.pid); });
        result.servers.removeIf([&](const DevProjectServerInfo& s) { return finder.isProtected(s.pid); });
        ListeningPortsScan::noteStartTimes(result.servers);
    }
    ListeningPortsScan::orderByStart(result.servers);
    std::lock_guard guard(m_lock);
    // Example: a process that ends after scans 1 to 4 have started is recorded with 4. Scan 4 may
    // have read its sockets before the end, so it loses that pid's entries; scan 5 started
    // afterwards, so it erases the record, and a later process reusing the pid is listed again.
    for (auto it = m_endedListeners.begin(); it != m_endedListeners.end();) {
        const qint32 pid = it.key();
        if (scanNumber <= it.value()) {
            // Read before the process ended: what it held then is gone now.
            result.ports.removeIf([pid](const ListeningPortInfo& p) { return p.pid == pid; });
            result.servers.removeIf([pid](const DevProjectServerInfo& s) { return s.pid == pid; });
            ++it;
        } else {
            it = m_endedListeners.erase(it);
        }
    }
    // The lists are replaced whole, so entries from earlier scans do not linger.
    m_cachedPorts = result.ports;
    m_cachedDevProjects = result.servers;
    std::lock_guard gateGuard(m_gateLock);
    --m_portsGate.running;
}

void SystemMonitorService::runBluetoothScan() {
    // Kernel-file and BlueZ battery readings are merged before conversion unless an injected
    // source replaces both.
    const QList<machine::PeripheralBattery> batteries =
        m_env.peripheralBatteries ? m_env.peripheralBatteries()
                                  : machine::mergePeripheralBatteries(machine::readPeripheralBatteries(m_env.machineRoot),
                                                                      machine::readBluezBatteries());
    const QList<BluetoothPeripheralInfo> peripherals = BluetoothScan::fromPeripheralBatteries(batteries);
    std::lock_guard guard(m_lock);
    m_cachedBluetooth = peripherals;
    std::lock_guard gateGuard(m_gateLock);
    --m_bluetoothGate.running;
}

void SystemMonitorService::runTrashScan() {
    const QStringList folders = m_env.trashFolders ? m_env.trashFolders() : TrashScan::userTrashFolders();
    const TrashScan::TrashTotals totals = TrashScan::measureTrashFolders(folders);
    // All five trash figures are published under one lock, so a reader never pairs a count from
    // one scan with bytes from another.
    std::lock_guard guard(m_lock);
    m_cachedRealTrashBytes = totals.bytes;
    m_cachedTrashCount = totals.count;
    m_cachedTrashOnOtherVolumes = totals.otherVolumesCount;
    m_cachedTrashKept = totals.keptCount;
    m_cachedTrashFreeableBytes = totals.freeableBytes;
    std::lock_guard gateGuard(m_gateLock);
    --m_trashGate.running;
}

qint64 SystemMonitorService::fetchRealTrashBytes() {
    // Returns the last published size; a scan triggered here shows only in a later call.
    triggerBackgroundTrashScan(false);
    std::lock_guard guard(m_lock);
    return m_cachedRealTrashBytes;
}

qint64 SystemMonitorService::fetchTrashItemCount() {
    // Unlike fetchRealTrashBytes, this starts no scan.
    std::lock_guard guard(m_lock);
    return m_cachedTrashCount;
}

QList<BluetoothPeripheralInfo> SystemMonitorService::fetchBluetoothPeripherals() {
    // Reads the cache only; Bluetooth scans start from fetchMetrics or the constructor.
    std::lock_guard guard(m_lock);
    return m_cachedBluetooth;
}

QList<ListeningPortInfo> SystemMonitorService::fetchListeningPorts() {
    // Reads the cache only; ports scans start from fetchMetrics or the constructor.
    std::lock_guard guard(m_lock);
    return m_cachedPorts;
}

// The argument is ignored; the servers come from the last published ports scan.
QList<DevProjectServerInfo> SystemMonitorService::fetchDevProjectServers(const QList<ListeningPortInfo>&) {
    std::lock_guard guard(m_lock);
    return m_cachedDevProjects;
}
