// SPDX-License-Identifier: GPL-3.0-or-later
// Times how long the disk lens takes to show its first centre stage (the walk of the whole tree,
// the folder's entries and theirs as nodes, sized and sorted, and the root's entries filtered and
// sorted for the grid) on a generated
// tree of about 200,000 files in 20,000 folders, next to du -s, gdu and the size scanner's own
// total of the same tree. Usage: bench_disk_tree [runs]
// With --folder PATH it instead compares the lens's total of a real folder (a home) with
// du -sxB1 of it minus the folders' own blocks, which the lens leaves out by design.
// Each tool is run once to warm the caches, then `runs` times in turn; the medians are compared.
// Then a scaling row (unless --no-scaling): the first centre stage beside the size scan on trees of
// 20,000, 200,000 and 1,000,000 files a hundred to a folder, three levels down (kept between runs,
// see keptLensTree), with the memory the tree of every entry takes and the resident memory kept, du
// and gdu on the same tree; and a last row of 1,000,000 files a thousand to a folder two levels
// down, with a removal five levels down timed (the tree, the nodes made and the arcs).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>
#include <malloc.h>

#include "BenchTree.h"
#include "core/SizeScanner.h"
#include "platform/files/TreeWalk.h"
#include "tools/disklens/DiskLensFiltering.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskTreeBuilder.h"
#include "tools/disklens/DiskTreeEdits.h"

using namespace benchtree;

namespace {

// The work between "analyse this folder" and the first grid: the walk and the first filtering.
// The tree is handed back, as the lens keeps it while it is shown: freeing it is no part of the
// wait, so the caller frees it outside the timing.
DiskNode::Ptr firstCentreStage(const QString& root, size_t* shown) {
    auto tree = DiskTreeBuilder::build(root, DiskLensViewModel::kFirstLoadDepth);
    const auto entries = DiskLensFiltering::applySearchAndSort(
        DiskLensFiltering::entriesOfKind(tree->children, DiskFileType::all), QString(), DiskSortMode::bySize);
    *shown = size_t(entries.size());
    return tree;
}

}  // namespace

// The lens's root total of a real folder beside du's figure of it.
int compareWithDu(const QString& folder) {
    QElapsedTimer t;
    t.start();
    const auto tree = DiskTreeBuilder::build(folder, DiskLensViewModel::kFirstLoadDepth);
    const double lensMs = t.nsecsElapsed() / 1e6;
    t.restart();
    const qint64 du = runPeer({"du", "/usr/bin/du", {"-s", "-x", "-B1", folder}});
    const double duMs = t.nsecsElapsed() / 1e6;
    // The folders' own blocks, each folder once, on the same volume (what du adds on top).
    qint64 folderBlocks = platform::files::entryInfo(folder) ? platform::files::entryInfo(folder)->allocatedSize : 0;
    platform::files::walkInOrder(QFile::encodeName(folder), {}, [&](const platform::files::DirectoryEntry& e) {
        if (e.info && e.info->isDirectory()) folderBlocks += e.info->allocatedSize;
        return platform::files::WalkStep::Continue;
    });
    std::printf("folder: %s\n", qPrintable(folder));
    std::printf("lens root total          : %lld bytes (%.1f ms)%s\n", (long long)tree->size, lensMs,
                tree->isPartial ? "  [partial: something could not be read]" : "");
    std::printf("du -sxB1                 : %lld bytes (%.1f ms)\n", (long long)du, duMs);
    std::printf("folders' own blocks      : %lld bytes\n", (long long)folderBlocks);
    std::printf("du - folders' own blocks : %lld bytes (difference to the lens: %lld)\n",
                (long long)(du - folderBlocks), (long long)(tree->size - (du - folderBlocks)));
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, also into a file
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--folder") return compareWithDu(QString::fromLocal8Bit(argv[i + 1]));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    QTemporaryDir dir(QDir::tempPath() + "/harborstead-bench-XXXXXX");
    const QString root = makeBenchTree(dir);
    if (root.isEmpty()) return 1;
    printLoad("before the runs");

    const std::vector<Peer> peers = peersFor(root);
    auto timed = [](const std::function<void()>& work) {
        QElapsedTimer t;
        t.start();
        work();
        return t.nsecsElapsed() / 1e6;
    };
    qint64 treeTotal = 0;
    size_t shown = 0;
    qint64 scanTotal = 0;
    DiskNode::Ptr shownTree;
    auto runTree = [&] {
        shownTree = firstCentreStage(root, &shown);
        treeTotal = shownTree->size;
    };
    auto runScan = [&] { scanTotal = SizeScanner::shared().calculateSize(root, std::numeric_limits<qint64>::max()); };

    // Warm-up: every tool reads the tree once so all of them meet warm caches.
    runTree();
    shownTree.reset();
    runScan();
    std::vector<qint64> peerTotals(peers.size(), -1);
    std::vector<bool> available(peers.size(), false);
    for (size_t i = 0; i < peers.size(); ++i) {
        peerTotals[i] = runPeer(peers[i]);
        available[i] = peerTotals[i] >= 0;
        if (!available[i]) std::printf("%s: not available, skipped\n", qPrintable(peers[i].name));
    }

    std::vector<double> tree, scan;
    std::vector<std::vector<double>> theirs(peers.size());
    for (int r = 0; r < runs; ++r) {
        shownTree.reset();
        tree.push_back(timed(runTree));
        scan.push_back(timed(runScan));
        for (size_t i = 0; i < peers.size(); ++i)
            if (available[i]) theirs[i].push_back(timed([&] { peerTotals[i] = runPeer(peers[i]); }));
    }

    printLoad("after the runs");
    std::printf("runs: %d (median reported)\n", runs);
    std::printf("first centre stage: %8.1f ms  tree total %lld bytes, %zu entries shown\n", median(tree),
                (long long)treeTotal, shown);
    std::printf("size scan         : %8.1f ms  total %lld bytes\n", median(scan), (long long)scanTotal);
    for (size_t i = 0; i < peers.size(); ++i) {
        if (!available[i]) continue;
        std::printf("%-18s: %8.1f ms  total %lld bytes\n", qPrintable(peers[i].name), median(theirs[i]),
                    (long long)peerTotals[i]);
    }
    std::printf("vs size scan: %.2fx\n", median(tree) / median(scan));
    for (size_t i = 0; i < peers.size(); ++i) {
        if (!available[i]) continue;
        std::printf("vs %s: %.2fx\n", qPrintable(peers[i].name), median(tree) / median(theirs[i]));
    }
    shownTree.reset();

    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--no-scaling") return 0;
    std::printf("\nscaling (median of %d runs each, warm cache)\n", runs);
    std::printf("%10s %10s %10s %10s %8s %10s %10s %10s %12s %10s %10s\n", "files", "entries", "lens ms", "scan ms",
                "ratio", "nodes", "tree MB", "kept MB", "bytes/entry", "du ms", "gdu ms");
    struct Shape {
        int files;
        bool shallow;
    };
    for (const Shape shape : {Shape{20'000, false}, Shape{200'000, false}, Shape{1'000'000, false}, Shape{1'000'000, true}}) {
        const int files = shape.files;
        const auto [scaleRoot, entries] = keptLensTree(files, files >= 1'000'000 && !shape.shallow, shape.shallow);
        if (scaleRoot.isEmpty()) return 1;
        // A file five levels down, for the removal timed below (taken away again after the row).
        const QString chain = scaleRoot + "/z1/z2/z3/z4";
        if (shape.shallow) {
            QDir().mkpath(chain);
            QFile five(chain + "/five.bin");
            if (five.open(QIODevice::WriteOnly)) five.write(QByteArray(40'000, 'f'));
        }
        std::vector<double> lensTimes, scanTimes;
        qint64 kept = 0;
        qint64 nodes = 0;
        for (int r = 0; r <= runs; ++r) {  // the first run warms the caches and is not counted
            shownTree.reset();
            ::malloc_trim(0);
            const qint64 before = residentBytes();
            const double lensMs = timed([&] { shownTree = firstCentreStage(scaleRoot, &shown); });
            kept = residentBytes() - before;
            const double scanMs = timed([&] {
                scanTotal = SizeScanner::shared().calculateSize(scaleRoot, std::numeric_limits<qint64>::max());
            });
            if (r == 0) continue;
            lensTimes.push_back(lensMs);
            scanTimes.push_back(scanMs);
        }
        std::vector<double> duTimes, gduTimes;
        for (int r = 0; r < runs; ++r) {
            for (const Peer& peer : peersFor(scaleRoot)) {
                const double ms = timed([&] { runPeer(peer); });
                (peer.name == "du" ? duTimes : gduTimes).push_back(ms);
            }
        }
        std::function<qint64(const DiskNode::Ptr&)> count = [&](const DiskNode::Ptr& n) {
            qint64 c = 1;
            for (const auto& child : n->children) c += count(child);
            return c;
        };
        nodes = count(shownTree);
        if (shownTree->size != scanTotal)
            std::printf("  totals differ: lens %lld, size scan %lld\n", (long long)shownTree->size, (long long)scanTotal);
        const double treeMB = shownTree->tree ? shownTree->tree->memoryBytes() / 1e6 : 0;
        std::printf("%9d%s %10lld %10.1f %10.1f %7.2fx %10lld %10.1f %10.1f %12.0f %10.1f %10.1f\n", files,
                    shape.shallow ? "*" : " ", (long long)entries, median(lensTimes), median(scanTimes),
                    median(lensTimes) / median(scanTimes), (long long)nodes, treeMB, kept / 1e6,
                    double(kept) / double(entries), duTimes.empty() ? -1.0 : median(duTimes),
                    gduTimes.empty() ? -1.0 : median(gduTimes));
        if (shape.shallow) {
            // What the lens does with a removal anywhere: the tree lowers every folder above the
            // entry, the nodes made take the tree's figures, the arcs are laid out again.
            const qint64 before = shownTree->size;
            const double removeMs = timed([&] {
                DiskTreeEdits::removeFromTree(shownTree, QFile::encodeName(chain + "/five.bin"));
                shownTree->syncWithTree();
                SizeScanner::calculateAngles(shownTree, 0, 360);
            });
            const auto z1 = DiskTreeEdits::find(shownTree, scaleRoot + "/z1");
            std::printf("  removal five levels down: %.3f ms, root %lld -> %lld, z1 now %lld bytes\n", removeMs,
                        (long long)before, (long long)shownTree->size, z1 ? (long long)z1->size : -1LL);
            QDir(scaleRoot + "/z1").removeRecursively();
        }
        printLoad("after this row");
    }
    shownTree.reset();
    std::printf("* two levels down, a thousand to a folder\n");
    return 0;
}
