// SPDX-License-Identifier: GPL-3.0-or-later
// Times the size scanner's folder sizing against du and gdu on one generated tree of about
// 200,000 files in 20,000 folders, then a scaling row: the scanner and du on trees of 20,000,
// 200,000 and 1,000,000 files, with the time per entry at each. Beside the plain sizing it times
// the measure a cleaner takes before removing a folder whole (`measureForRemoval`: the same walk,
// each entry also judged by the guard's credential rules, every undecided file's head read), which
// must cost at most half as much again as the walk on warm caches, twice as much on cold ones.
// Usage: bench_size_scan [runs] [--no-scaling] [--cold]
// Each tool is run once to warm the caches, then `runs` times in turn; the medians are compared,
// of the wall time and of the processor time (all threads, user and system) each run used. With
// --cold the kernel's caches are dropped before every timed run (as root), so each tool meets a
// cold disk.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include "BenchTree.h"
#include "core/SizeScanner.h"
#include "platform/CommandRunner.h"
#include "platform/files/TreeWalk.h"

using namespace benchtree;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, also into a file
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    bool scaling = true;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--no-scaling") scaling = false;
        if (QByteArray(argv[i]) == "--cold") cold = true;
    }

    QTemporaryDir dir(QDir::tempPath() + "/harborstead-bench-XXXXXX");
    const QString root = makeBenchTree(dir);
    if (root.isEmpty()) return 1;
    printLoad("before the runs");

    std::vector<Peer> peers = peersFor(root);

    const qint64 budget = std::numeric_limits<qint64>::max();
    std::vector<double> ourCpu;
    std::vector<double> judgedCpu;
    std::vector<std::vector<double>> theirCpu(peers.size());
    const QByteArray nativeRoot = QFile::encodeName(root);
    // Before each timed run of a cold series, the caches are dropped; false once they could not be.
    bool dropped = true;
    const auto meetCold = [&] {
        if (cold) dropped = dropCaches() && dropped;
    };
    auto timeJudged = [&](qint64& total) {
        meetCold();
        QElapsedTimer t;
        const ProcessorTime before = processorTime();
        t.start();
        total = SizeScanner::shared().measureForRemoval(nativeRoot).bytes;
        const double ms = t.nsecsElapsed() / 1e6;
        judgedCpu.push_back(processorTime().own - before.own);
        return ms;
    };
    auto timeOurs = [&](qint64& total) {
        meetCold();
        QElapsedTimer t;
        const ProcessorTime before = processorTime();
        t.start();
        total = SizeScanner::shared().calculateSize(root, budget);
        const double ms = t.nsecsElapsed() / 1e6;
        ourCpu.push_back(processorTime().own - before.own);
        return ms;
    };
    auto timePeer = [&](const Peer& peer, qint64& total) {
        meetCold();
        QElapsedTimer t;
        const ProcessorTime before = processorTime();
        t.start();
        total = runPeer(peer);
        const double ms = t.nsecsElapsed() / 1e6;
        theirCpu[size_t(&peer - peers.data())].push_back(processorTime().children - before.children);
        return ms;
    };

    // Warm-up: every tool reads the tree once so all of them meet warm caches.
    qint64 ourTotal = 0;
    qint64 judgedTotal = 0;
    timeOurs(ourTotal);
    timeJudged(judgedTotal);
    std::vector<qint64> peerTotals(peers.size(), -1);
    std::vector<bool> available(peers.size(), false);
    for (size_t i = 0; i < peers.size(); ++i) {
        timePeer(peers[i], peerTotals[i]);
        available[i] = peerTotals[i] >= 0;
        if (!available[i]) std::printf("%s: not available, skipped\n", qPrintable(peers[i].name));
    }
    ourCpu.clear();
    judgedCpu.clear();
    for (auto& cpu : theirCpu) cpu.clear();

    std::vector<double> ours;
    std::vector<double> judged;
    std::vector<std::vector<double>> theirs(peers.size());
    for (int r = 0; r < runs; ++r) {
        ours.push_back(timeOurs(ourTotal));
        judged.push_back(timeJudged(judgedTotal));
        for (size_t i = 0; i < peers.size(); ++i) {
            if (available[i]) theirs[i].push_back(timePeer(peers[i], peerTotals[i]));
        }
    }

    printLoad("after the runs");
    std::printf("runs: %d (median reported), %s\n", runs,
                !cold ? "warm caches" : dropped ? "caches dropped before each run" : "warm: the caches could not be dropped");
    std::printf("calculateSize: %8.1f ms  (processor %8.1f ms)  total %lld bytes\n", median(ours), median(ourCpu),
                (long long)ourTotal);
    std::printf("measureForRemoval: %8.1f ms  (processor %8.1f ms)  total %lld bytes  (%.2fx the plain sizing; "
                "goal: at most 1.5x warm, 2x cold)\n",
                median(judged), median(judgedCpu), (long long)judgedTotal, median(judged) / median(ours));
    for (size_t i = 0; i < peers.size(); ++i) {
        if (!available[i]) continue;
        std::printf("%-13s: %8.1f ms  (processor %8.1f ms)  total %lld bytes\n", qPrintable(peers[i].name),
                    median(theirs[i]), median(theirCpu[i]), (long long)peerTotals[i]);
    }
    // du and gdu also count each folder's own blocks, which the scanner leaves out by design.
    qint64 folderBlocks = platform::files::entryInfo(root)->allocatedSize;
    platform::files::walkInOrder(QFile::encodeName(root), {}, [&](const platform::files::DirectoryEntry& e) {
        if (e.info && e.info->isDirectory()) folderBlocks += e.info->allocatedSize;
        return platform::files::WalkStep::Continue;
    });
    std::printf("calculateSize + the folders' own blocks: %lld bytes (the peers' totals count those blocks)\n",
                (long long)(ourTotal + folderBlocks));
    for (size_t i = 0; i < peers.size(); ++i) {
        if (!available[i]) continue;
        std::printf("vs %s: %.2fx  (processor time %.2fx)\n", qPrintable(peers[i].name), median(ours) / median(theirs[i]),
                    median(ourCpu) / median(theirCpu[i]));
        std::printf("measureForRemoval vs %s: %.2fx  (processor time %.2fx)\n", qPrintable(peers[i].name),
                    median(judged) / median(theirs[i]), median(judgedCpu) / median(theirCpu[i]));
    }

    if (!scaling) return 0;
    std::printf("\nscaling (median of %d runs each, warm cache)\n", runs);
    std::printf("%10s %10s %12s %12s %12s %12s %8s %14s %14s\n", "files", "entries", "scan ms", "scan ns/ent",
                "du ms", "du ns/ent", "ratio", "scan cpu ns/e", "du cpu ns/e");
    for (int files : {20'000, 200'000, 1'000'000}) {
        QTemporaryDir scaleDir(QDir::tempPath() + "/harborstead-bench-XXXXXX");
        const QString scaleRoot = scaleDir.path() + "/tree";
        const qint64 entries = buildScalingTree(scaleRoot, files);
        const Peer du{"du", "/usr/bin/du", {"-s", "-x", "-B1", scaleRoot}};
        qint64 scanTotal = 0, duTotal = 0;
        std::vector<double> scanCpu, duCpu;
        auto scanOnce = [&] {
            QElapsedTimer t;
            const ProcessorTime before = processorTime();
            t.start();
            scanTotal = SizeScanner::shared().calculateSize(scaleRoot, budget);
            const double ms = t.nsecsElapsed() / 1e6;
            scanCpu.push_back(processorTime().own - before.own);
            return ms;
        };
        auto duOnce = [&] {
            QElapsedTimer t;
            const ProcessorTime before = processorTime();
            t.start();
            duTotal = runPeer(du);
            const double ms = t.nsecsElapsed() / 1e6;
            duCpu.push_back(processorTime().children - before.children);
            return ms;
        };
        scanOnce();
        duOnce();
        scanCpu.clear();
        duCpu.clear();
        std::vector<double> scanTimes, duTimes;
        for (int r = 0; r < runs; ++r) {
            scanTimes.push_back(scanOnce());
            duTimes.push_back(duOnce());
        }
        const double scanMs = median(scanTimes), duMs = median(duTimes);
        std::printf("%10d %10lld %12.1f %12.0f %12.1f %12.0f %7.2fx %14.0f %14.0f\n", files, (long long)entries,
                    scanMs, scanMs * 1e6 / double(entries), duMs, duMs * 1e6 / double(entries), scanMs / duMs,
                    median(scanCpu) * 1e6 / double(entries), median(duCpu) * 1e6 / double(entries));
        printLoad("after this row");
        (void)duTotal;
    }
    return 0;
}
