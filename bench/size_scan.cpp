// Times the size scanner's folder sizing against du and gdu on one generated tree of about
// 200,000 files in 20,000 folders. Usage: bench_size_scan [runs]
// Each tool is run once to warm the caches, then `runs` times in turn; the medians are compared.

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
#include "core/APFSScanner.h"
#include "platform/CommandRunner.h"
#include "platform/files/DirectoryWalker.h"

using namespace benchtree;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    QTemporaryDir dir(QDir::tempPath() + "/harborstead-bench-XXXXXX");
    const QString root = makeBenchTree(dir);
    if (root.isEmpty()) return 1;

    std::vector<Peer> peers = peersFor(root);

    const qint64 budget = std::numeric_limits<qint64>::max();
    auto timeOurs = [&](qint64& total) {
        QElapsedTimer t;
        t.start();
        total = APFSScanner::shared().calculateSize(root, budget);
        return t.nsecsElapsed() / 1e6;
    };
    auto timePeer = [&](const Peer& peer, qint64& total) {
        QElapsedTimer t;
        t.start();
        total = runPeer(peer);
        return t.nsecsElapsed() / 1e6;
    };

    // Warm-up: every tool reads the tree once so all of them meet warm caches.
    qint64 ourTotal = 0;
    timeOurs(ourTotal);
    std::vector<qint64> peerTotals(peers.size(), -1);
    std::vector<bool> available(peers.size(), false);
    for (size_t i = 0; i < peers.size(); ++i) {
        timePeer(peers[i], peerTotals[i]);
        available[i] = peerTotals[i] >= 0;
        if (!available[i]) std::printf("%s: not available, skipped\n", qPrintable(peers[i].name));
    }

    std::vector<double> ours;
    std::vector<std::vector<double>> theirs(peers.size());
    for (int r = 0; r < runs; ++r) {
        ours.push_back(timeOurs(ourTotal));
        for (size_t i = 0; i < peers.size(); ++i) {
            if (available[i]) theirs[i].push_back(timePeer(peers[i], peerTotals[i]));
        }
    }

    std::printf("runs: %d (median reported)\n", runs);
    std::printf("calculateSize: %8.1f ms  total %lld bytes\n", median(ours), (long long)ourTotal);
    for (size_t i = 0; i < peers.size(); ++i) {
        if (!available[i]) continue;
        std::printf("%-13s: %8.1f ms  total %lld bytes\n", qPrintable(peers[i].name), median(theirs[i]),
                    (long long)peerTotals[i]);
    }
    // du and gdu also count each folder's own blocks, which the scanner leaves out by design.
    qint64 folderBlocks = platform::files::entryInfo(root)->allocatedSize;
    platform::files::walk(root, [&](const platform::files::DirectoryEntry& e) {
        if (e.info && e.info->isDirectory()) folderBlocks += e.info->allocatedSize;
        return platform::files::WalkStep::Continue;
    });
    std::printf("calculateSize + the folders' own blocks: %lld bytes (the peers' totals count those blocks)\n",
                (long long)(ourTotal + folderBlocks));
    for (size_t i = 0; i < peers.size(); ++i) {
        if (!available[i]) continue;
        std::printf("vs %s: %.2fx\n", qPrintable(peers[i].name), median(ours) / median(theirs[i]));
    }
    return 0;
}
