// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what one sample of the machine costs: the mean processor time of fetchMetrics() over
// 200 calls; the vitals screen's pass on its worker and on the main thread (the screen changing its
// values in place after a pass, on its costliest tab); and, live beside a peer monitor (procps top
// at the same 5 s cadence), the share of one processor the sampling takes: first as it is (the
// vitals pass every 5 s hands its sample to the shell, whose 7 s refresh then has nothing to do),
// then as it was (the shell sampling on its own every 7 s beside the vitals pass).

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "monitoring/sampling/SystemMonitorService.h"
#include "style/Formatters.h"

#if __has_include("tools/vitals/VitalsSamplingPass.h")
#include <QApplication>
#include "monitoring/history/MetricsHistoryService.h"
#include "tools/vitals/VitalsView.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/vitals/VitalsSamplingPass.h"
#include <QEventLoop>
#include <QTimer>
#include <string>
#include "shell/AppState.h"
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
    std::printf("  processor   %s, %s, load %.1f%% (user %.1f%%, system %.1f%%), load average %s; temperature %s\n",
                qPrintable(m.chipModel), qPrintable(m.coreSummaryText()), m.cpuUsagePercent, m.cpuUserPercent,
                m.cpuSystemPercent, qPrintable(m.loadAverage), qPrintable(m.temperatureText()));
    std::printf("  memory      %s used of %s (%.1f%%), apps %s, kernel %s, cached %s, free %s\n",
                qPrintable(Formatters::formatBytes(qint64(m.usedRamBytes))),
                qPrintable(Formatters::formatBytes(qint64(m.totalRamBytes))), m.memoryPressurePercent,
                qPrintable(Formatters::formatBytes(qint64(m.appRamBytes))),
                qPrintable(Formatters::formatBytes(qint64(m.kernelRamBytes))),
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
#ifdef HARBORSTEAD_BENCH_VITALS
    if (argc > 1 && std::string(argv[1]) == "idle") {
        // The application resting on the vitals screen: the shared state and the screen with the
        // standard environment, the event loop running; its whole processor time over the period.
        const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
        AppState state(AppState::Environment::standard());
        VitalsViewModel vm(VitalsViewModel::Environment::standard(&state), &state);
        VitalsView view(&vm, &state);
        view.resize(808, 674);
        view.show();
        QEventLoop settle;
        QTimer::singleShot(6000, &settle, &QEventLoop::quit);  // the first passes and scans
        settle.exec();
        const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double mainStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double wallStart = wallSeconds();
        QEventLoop idle;
        QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
        idle.exec();
        const double wall = wallSeconds() - wallStart;
        std::printf("Idle on the vitals screen over %.0f s: %.3f %% of one processor (main thread %.3f %%)\n", wall,
                    (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / wall * 100.0,
                    (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart) / wall * 100.0);
        return 0;
    }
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

        // With the screen open: after every pass the main thread changes the shown tab's values
        // and paints what changed. Passes alternate between two recorded results, so every value moves.
        VitalsPassResult results[2] = {runVitalsSamplingPass(), runVitalsSamplingPass()};
        for (AggregatedAppProcessInfo& a : results[1].apps) {
            a.totalMemoryBytes += 4096 * 1024;
            a.totalCpuPercent += 1.5;
        }
        int next = 0;
        VitalsViewModel::Environment env;
        env.samplingPass = [&results, &next] { return results[next++ % 2]; };
        env.intervalMs = 3'600'000;
        VitalsViewModel vm(env);
        const auto settle = [&vm] {
            while (vm.isRefreshInFlight()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            for (int i = 0; i < 4; ++i) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
        };
        settle();
        VitalsView view(&vm, nullptr);
        view.resize(808, 674);  // a 1024 x 700 window less the sidebar
        view.show();
        settle();
        double costliest = 0;
        QString costliestTab;
        for (SubsystemTab tab : subsystem_tabs::allCases()) {
            vm.setSelectedTab(tab);
            settle();
            view.grab();  // built and painted once
            constexpr int rounds = 20;
            double spent = 0;
            for (int i = 0; i < rounds; ++i) {
                // Only the main thread's time counts (the pass itself runs on the worker): taking the
                // result, the screen's update and its painting, plus this loop's own polling.
                // Waits asleep for the worker (a polling loop would count its own spinning).
                QEventLoop wait;
                QObject::connect(&vm, &VitalsViewModel::aggregatedAppsChanged, &wait, &QEventLoop::quit,
                                 Qt::SingleShotConnection);
                const double t0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                vm.refresh();
                wait.exec();
                for (int k = 0; k < 4; ++k) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                spent += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
            }
            if (spent / rounds > costliest) {
                costliest = spent / rounds;
                costliestTab = subsystem_tabs::rawValue(tab);
            }
        }
        std::printf("Vitals screen after a pass (main thread, costliest tab %s): %.2f ms CPU (goal at most 2 ms)\n",
                    qPrintable(costliestTab), costliest * 1000.0);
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
    // As it is: one loop samples (the vitals pass every 5 s, its sample shown everywhere); the
    // shell's 7 s refresh samples only when no sample has arrived within its interval.
    const auto live = [&](bool shared) {
        const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wallStart = wallSeconds();
        std::atomic<double> lastSample{wallSeconds()};
        std::atomic<int> shellSamples{0};
        std::atomic<int> vitalsPasses{0};
        const auto vitalsLoop = [&] {
            double next = wallSeconds();
            while (wallSeconds() - wallStart < liveSeconds) {
#ifdef HARBORSTEAD_BENCH_VITALS
                runVitalsSamplingPass();
#else
                service.fetchMetrics();
#endif
                lastSample = wallSeconds();
                ++vitalsPasses;
                next += 5.0;
                const double wait = next - wallSeconds();
                if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        };
        const auto shellLoop = [&] {
            double next = wallSeconds() + 7.0;
            while (true) {
                const double wait = next - wallSeconds();
                if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                if (wallSeconds() - wallStart >= liveSeconds) break;
                if (!shared || wallSeconds() - lastSample >= 7.0) {
                    service.fetchMetrics();
                    ++shellSamples;
                }
                next = (shared ? std::max(lastSample.load(), next) : next) + 7.0;
            }
        };
        std::thread vitals(vitalsLoop);
        std::thread shell(shellLoop);
        vitals.join();
        shell.join();
        service.waitForBackgroundScans();
        const double wall = wallSeconds() - wallStart;
        const double spent = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        const double share = spent / wall * 100.0;
        std::printf("Live over %.0f s, %s: %.4f %% of one processor (%d samples by the shell's loop; %.0f us per "
                    "vitals pass, everything the process spent included)\n",
                    wall,
                    shared ? "one sample per cycle (vitals pass every 5 s, shell refresh shares it)"
                           : "as before (vitals pass every 5 s and shell sampling every 7 s)",
                    share, shellSamples.load(), spent / std::max(1, vitalsPasses.load()) * 1e6);
        return wall;
    };
    double liveWall = live(true);
    if (peer > 0) {
        const double peerCpu = processCpuSeconds(peer);
        std::printf("Peer top -b -d 5 over the same time: %.4f %% of one processor (%.0f us per 5 s cycle, its start "
                    "included)\n",
                    peerCpu / liveWall * 100.0, peerCpu / (liveWall / 5.0) * 1e6);
    }
    const double peerBefore = peer > 0 ? processCpuSeconds(peer) : 0;
    liveWall = live(false);
    if (peer > 0)
        std::printf("Peer top -b -d 5 over that time: %.4f %% of one processor (%.0f us per 5 s cycle)\n",
                    (processCpuSeconds(peer) - peerBefore) / liveWall * 100.0,
                    (processCpuSeconds(peer) - peerBefore) / (liveWall / 5.0) * 1e6);
    if (peer > 0) {
        kill(peer, SIGTERM);
        waitpid(peer, nullptr, 0);
    }
    return 0;
}
