// Measures what one sample of the machine costs: the mean processor time of fetchMetrics() over
// 200 calls, and the share of one processor the two sampling loops (every 5 s and every 7 s) take,
// computed and measured live beside a peer monitor (procps top) running at the same 5 s cadence.

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "monitoring/SystemMonitorService.h"
#include "style/Formatters.h"

#if __has_include("tools/vitals/VitalsSamplingPass.h")
#include <QApplication>
#include "monitoring/MetricsHistoryService.h"
#include "tools/vitals/DADIvideView.h"
#include "tools/vitals/DADIvideViewModel.h"
#include "tools/vitals/VitalsSamplingPass.h"
#define HARBORSTEAD_BENCH_VITALS 1
#endif

extern char** environ;

static double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

static double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// User plus system time of another process, in seconds, from /proc/<pid>/stat.
static double processCpuSeconds(pid_t pid) {
    QFile f(QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = f.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

static void printSample(const SystemMetrics& m) {
    std::printf("Sample of this machine:\n");
    std::printf("  processor   %s, %lld cores (%lld perf / %lld eff), load %.1f%% (user %.1f%%, system %.1f%%), load average %s\n",
                qPrintable(m.chipModel), (long long)m.coreCount, (long long)m.performanceCores,
                (long long)m.efficiencyCores, m.cpuUsagePercent, m.cpuUserPercent, m.cpuSystemPercent,
                qPrintable(m.loadAverage));
    std::printf("  memory      %s used of %s (%.1f%%), apps %s, wired %s, cached %s, free %s\n",
                qPrintable(Formatters::formatBytes(qint64(m.usedRamBytes))),
                qPrintable(Formatters::formatBytes(qint64(m.totalRamBytes))), m.memoryPressurePercent,
                qPrintable(Formatters::formatBytes(qint64(m.appRamBytes))),
                qPrintable(Formatters::formatBytes(qint64(m.wiredRamBytes))),
                qPrintable(Formatters::formatBytes(qint64(m.cachedRamBytes))),
                qPrintable(Formatters::formatBytes(qint64(m.freeRamBytes))));
    std::printf("  disk        %s free of %s; read %s, write %s, written since boot %s\n",
                qPrintable(Formatters::formatBytes(m.freeDiskBytes)), qPrintable(Formatters::formatBytes(m.totalDiskBytes)),
                qPrintable(m.formattedDiskRead()), qPrintable(m.formattedDiskWrite()),
                qPrintable(Formatters::formatBytes(m.diskBytesWrittenToday)));
    std::printf("  network     down %s, up %s, totals in %s / out %s\n", qPrintable(m.formattedDownloadSpeed()),
                qPrintable(m.formattedUploadSpeed()), qPrintable(Formatters::formatBytes(m.totalNetworkInBytes)),
                qPrintable(Formatters::formatBytes(m.totalNetworkOutBytes)));
    for (const auto& v : m.mountedVolumes)
        std::printf("  volume      %s (%s): %s free of %s%s\n", qPrintable(v.name), qPrintable(v.id),
                    qPrintable(Formatters::formatBytes(v.freeBytes)), qPrintable(Formatters::formatBytes(v.totalBytes)),
                    v.isInternal ? ", internal" : "");
    std::printf("  uptime      %s; thermal %s; graphics %s; power %s (%s); SIP %s; FileVault %s\n",
                qPrintable(m.uptimeString), qPrintable(m.thermalState), qPrintable(m.gpuName),
                qPrintable(m.powerSource), qPrintable(m.batteryTimeRemaining), qPrintable(m.sipStatus),
                qPrintable(m.fileVaultStatus));
    for (const auto& p : m.listeningPorts)
        std::printf("  port        %lld %s (pid %d) on %s\n", (long long)p.port, qPrintable(p.processName), p.pid,
                    qPrintable(p.interface));
    std::printf("  trash       %s in %lld items; installed apps %s\n",
                qPrintable(Formatters::formatBytes(m.realTrashBytes)), (long long)m.trashItemsCount,
                qPrintable(Formatters::formatBytes(m.installedAppsBytes)));
}

int main(int argc, char** argv) {
#ifdef HARBORSTEAD_BENCH_VITALS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    const int liveSeconds = argc > 1 ? std::atoi(argv[1]) : 35;

    SystemMonitorService& service = SystemMonitorService::shared();
    service.fetchMetrics();
    std::this_thread::sleep_for(std::chrono::seconds(1));  // let the first scans publish
    service.waitForBackgroundScans();
    printSample(service.fetchMetrics());

    constexpr int samples = 200;
    const double threadStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wallStart = wallSeconds();
    for (int i = 0; i < samples; ++i) service.fetchMetrics();
    const double perSample = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart) / samples;
    service.waitForBackgroundScans();
    const double processPerSample = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / samples;
    const double wallPerSample = (wallSeconds() - wallStart) / samples;

    std::printf("\nCPU per sample: %.2f ms\n", perSample * 1000.0);
    std::printf("  (wall %.2f ms per sample; %.2f ms with the background scans it started)\n", wallPerSample * 1000.0,
                processPerSample * 1000.0);
    const double share5 = perSample / 5.0 * 100.0;
    const double share7 = perSample / 7.0 * 100.0;
    std::printf("CPU share at the 5 s cadence: %.4f %%\n", share5);
    std::printf("CPU share at the 7 s cadence: %.4f %%\n", share7);
    std::printf("CPU share of both loops together: %.4f %%\n", share5 + share7);

#ifdef HARBORSTEAD_BENCH_VITALS
    {
        // The vitals screen's 5-second pass: memory split, application list, full sample, donuts,
        // history row and anomaly analysis, as the view model's worker runs it.
        runVitalsSamplingPass();
        constexpr int passes = 50;
        const double passThread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double passProcess = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < passes; ++i) runVitalsSamplingPass();
        const double threadPerPass = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - passThread) / passes;
        service.waitForBackgroundScans();
        MetricsHistoryService::shared().waitUntilIdle();
        const double processPerPass = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - passProcess) / passes;
        std::printf("\nVitals screen pass: %.2f ms CPU per pass on its worker (%.2f ms with the scans and history it "
                    "started)\n",
                    threadPerPass * 1000.0, processPerPass * 1000.0);

        // With the screen open: the main thread redraws the shown tab after every pass.
        DADIvideViewModel::Environment env;
        env.samplingPass = [] { return runVitalsSamplingPass(); };
        env.intervalMs = 3'600'000;
        DADIvideViewModel vm(env);
        while (vm.isRefreshInFlight()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        DADIvideView view(&vm, nullptr);
        view.resize(1100, 900);
        view.show();
        double redraw = 0;
        for (SubsystemTab tab : subsystem_tabs::allCases()) {
            vm.setSelectedTab(tab);
            const double t0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            for (int i = 0; i < 10; ++i) {
                view.rebuildNow();
                QCoreApplication::processEvents();
                view.grab();  // lay out and paint, as the screen does on screen
            }
            redraw = std::max(redraw, (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0) / 10);
        }
        std::printf("Vitals screen redraw after a pass (main thread, costliest tab): %.2f ms CPU\n", redraw * 1000.0);
    }
#endif

    if (liveSeconds <= 0) return 0;
    // Live: both loops on their own threads for a while, beside procps top refreshing every 5 s.
    pid_t peer = -1;
    if (access("/usr/bin/top", X_OK) == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        char a0[] = "/usr/bin/top", a1[] = "-b", a2[] = "-d", a3[] = "5";
        char* peerArgs[] = {a0, a1, a2, a3, nullptr};
        if (posix_spawn(&peer, "/usr/bin/top", &actions, nullptr, peerArgs, environ) != 0) peer = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    const double liveCpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double liveWallStart = wallSeconds();
    const auto loop = [&](double interval) {
        double next = wallSeconds();
        while (wallSeconds() - liveWallStart < liveSeconds) {
            service.fetchMetrics();
            next += interval;
            const double wait = next - wallSeconds();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    };
    std::thread vitals(loop, 5.0);
    std::thread appState(loop, 7.0);
    vitals.join();
    appState.join();
    service.waitForBackgroundScans();
    const double liveWall = wallSeconds() - liveWallStart;
    const double liveShare = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - liveCpuStart) / liveWall * 100.0;
    std::printf("Live over %.0f s, both loops and their scans: %.4f %% of one processor\n", liveWall, liveShare);
    if (peer > 0) {
        const double peerCpu = processCpuSeconds(peer);
        kill(peer, SIGTERM);
        waitpid(peer, nullptr, 0);
        std::printf("Peer top -b -d 5 over the same time: %.4f %% of one processor\n", peerCpu / liveWall * 100.0);
    }
    return 0;
}
