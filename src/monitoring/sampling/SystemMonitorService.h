// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one sampler of the machine's vitals: each fetchMetrics() call takes a complete sample,
// turning cumulative counters into rates and keeping the histories, and keeps the background
// scans of listening ports, peripheral batteries, the Trash and the installed applications going.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "monitoring/sampling/NvidiaSmi.h"
#include "monitoring/sampling/SamplingMath.h"
#include "monitoring/SystemMetrics.h"
#include "platform/machine/ListeningSockets.h"
#include "platform/machine/Power.h"
#include "platform/machine/Volumes.h"

class SystemMonitorService {
public:
    // Where the service reads the machine. The defaults read this machine; tests point the
    // folders at a fixture tree and drive the clock themselves.
    struct Environment {
        QString machineRoot = QStringLiteral("/");  // /proc, /sys and /Applications are read below it
        QString home;                               // empty: the user's home folder
        std::function<QStringList()> trashFolders;  // Trash folders (holding files/); empty: every Trash the engine uses
        std::function<QList<platform::machine::ListeningSocket>()> listeningSockets;  // empty: the kernel's table
        std::function<QList<platform::machine::PeripheralBattery>()> peripheralBatteries;  // empty: the kernel's
        std::function<qint64(const QStringList&)> measureApplications;  // empty: InstalledAppsSize::measure
        std::function<double()> clock;  // monotonic seconds; empty: the steady clock
        // The vendor tool's graphics readings; empty: nvidia-smi when the machine root is "/".
        std::function<QList<NvidiaSmi::Reading>()> vendorGraphics;
        bool startScansOnCreation = true;
    };

    static SystemMonitorService& shared();

    explicit SystemMonitorService(Environment environment);
    ~SystemMonitorService();
    SystemMonitorService(const SystemMonitorService&) = delete;
    SystemMonitorService& operator=(const SystemMonitorService&) = delete;

    // One complete sample. Never call it on the main thread: it reads many kernel files.
    SystemMetrics fetchMetrics();

    // How often each slow reading is refreshed at most, in seconds. A sample every few seconds
    // reuses the last result of each; only how often it is refreshed differs, never what is shown.
    static constexpr double kPortsScanGap = 15.0;       // walks every process's descriptors
    static constexpr double kBluetoothScanGap = 30.0;   // asks BlueZ over D-Bus
    static constexpr double kTrashScanGap = 30.0;       // walks the Trash; a change the program makes forces one
    static constexpr double kAppsSizingGap = 300.0;     // walks every installed application
    static constexpr double kVendorGraphicsGap = 30.0;  // starts nvidia-smi, which takes a good part of a second
    static constexpr int kThreadKeptIdleMs = 90'000;  // longer than any gap between scans but the sizing

    // Background scans: each starts unless one of its kind runs or started within its minimum gap
    // (the constants above); a forced Trash scan always starts. They never wait.
    void triggerBackgroundPortsScan();
    void triggerBackgroundBluetoothScan();
    void triggerBackgroundTrashScan(bool force);

    // The results of the last completed scans.
    qint64 fetchRealTrashBytes();  // also asks for a Trash scan
    qint64 fetchTrashItemCount();
    QList<BluetoothPeripheralInfo> fetchBluetoothPeripherals();
    QList<ListeningPortInfo> fetchListeningPorts();
    QList<DevProjectServerInfo> fetchDevProjectServers(const QList<ListeningPortInfo>& listeningPorts = {});

    // Forgets the listening ports of a process that has ended (a server that was stopped): samples
    // from now on list none of them, though the last ports scan did, and a scan that was already
    // running when it ended publishes without them too. A later scan lists what it finds.
    void forgetEndedProcess(qint32 pid);

    // The installed application bundles' size as last measured; asks for a new measurement, which
    // runs in the background at most every kAppsSizingGap seconds, so no caller ever waits on the walk.
    qint64 fetchInstalledAppsBytes();
    void triggerInstalledAppsSizing();

    // Blocks until every queued scan has finished (for orderly tests and shutdown).
    void waitForBackgroundScans();
    // The same for the shared service, if it was ever created. The application calls it before it
    // ends: the shared service is never released, so a scan still running would otherwise go on
    // while the process tears down the libraries it uses.
    static void waitForSharedBackgroundScans();

private:
    struct CpuResult {
        double total = 0, user = 0, system = 0;
        bool measured = false;  // false: the shares are the last reading's (none, or no tick passed)
        QString loadAvg;
    };
    struct GpuResult {
        QString name;
        double usage = 0;
        quint64 memoryBytes = 0;
        bool usageAvailable = false;
        bool present = false;
        QString model;
    };
    struct NetworkResult {
        qint64 downloadBps = 0, uploadBps = 0, totalIn = 0, totalOut = 0, bytesToday = 0, bytes7Days = 0;
    };
    struct DiskIoResult {
        qint64 readBps = 0, writeBps = 0, writtenToday = 0;
    };
    struct ScanGate {
        int running = 0;  // scans of this kind under way (a forced Trash scan may overlap another)
        std::optional<double> lastStart;
    };

    CpuResult fetchCpuMetrics();
    GpuResult fetchGpuMetrics(const QString& chipModel);
    std::optional<std::pair<qint64, qint64>> getNetworkBytes();
    NetworkResult fetchNetworkMetrics();
    std::optional<std::pair<qint64, qint64>> readDiskTotals();
    DiskIoResult fetchDiskIOMetrics();
    double now() const;
    QString homePath() const;
    bool openGate(ScanGate& gate, double minimumGap, bool force);
    void runPortsScan();
    void runBluetoothScan();
    void runTrashScan();
    void runInstalledAppsSizing();
    void triggerVendorGraphicsReading();
    void runVendorGraphicsReading();

    Environment m_env;

    // Counters and histories, changed only inside fetchMetrics under m_lock.
    qint64 m_lastNetworkInBytes = 0;
    qint64 m_lastNetworkOutBytes = 0;
    double m_lastNetworkTimestamp = 0;
    qint64 m_initialNetworkInBytes = 0;
    qint64 m_initialNetworkOutBytes = 0;
    qint64 m_lastDiskReadBytes = 0;
    qint64 m_lastDiskWriteBytes = 0;
    double m_lastDiskTimestamp = 0;
    QList<double> m_cpuHistoryBuffer;
    QList<double> m_ramHistoryBuffer;
    QList<double> m_gpuHistoryBuffer;
    QList<double> m_networkHistoryBuffer;
    QList<double> m_diskHistoryBuffer;
    QList<double> m_batteryHistoryBuffer;
    QList<double> m_cpuAvgAccumulator;
    double m_cpuAverage = 0;
    SamplingMath::CpuLoad m_lastCpuLoad;
    double m_gpuPeakUsage = 0;
    QList<double> m_gpuAvgAccumulator;
    QList<double> m_gpuUsageSamples;
    std::optional<SamplingMath::TickSums> m_previousCPUTicks;

    // Results of the background scans, published under m_lock.
    QList<ListeningPortInfo> m_cachedPorts;
    QList<DevProjectServerInfo> m_cachedDevProjects;
    QList<BluetoothPeripheralInfo> m_cachedBluetooth;
    qint64 m_cachedRealTrashBytes = 0;
    qint64 m_cachedTrashCount = 0;
    qint64 m_cachedTrashFreeableBytes = 0;
    qint64 m_cachedTrashOnOtherVolumes = 0;
    qint64 m_cachedTrashKept = 0;
    qint64 m_cachedInstalledAppsBytes = 0;
    QList<NvidiaSmi::Reading> m_cachedVendorGraphics;
    // Ports scans started so far, and the processes whose ports were forgotten, each with the
    // number of scans started by then: a scan with a number up to that one read them still there.
    quint64 m_portsScansStarted = 0;
    QHash<qint32, quint64> m_endedListeners;

    // Guards one whole sample and each scan's publication. Not re-entrant.
    std::mutex m_lock;
    // Guards only the scans' running flags and start times, so a trigger never needs m_lock.
    std::mutex m_gateLock;
    ScanGate m_portsGate;
    ScanGate m_bluetoothGate;
    ScanGate m_trashGate;
    ScanGate m_appsGate;
    ScanGate m_vendorGraphicsGate;

    // Declared last: destroyed first, so it waits for running scans while the fields they use live.
    std::unique_ptr<QThreadPool> m_pool;
    // Kept between scans: it walks every process's descriptors only when the listening sockets changed.
    platform::machine::ListeningSocketsReader m_socketsReader;
    platform::machine::MountedVolumesReader m_volumesReader;
};
