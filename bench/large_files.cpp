// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the large files screen's own search beside `find -xdev -type f -size +50M`, file by file,
// with the time each took (median of the runs, warm cache): first on this machine's home
// (read-only), then on a generated tree of 1,000,000 files holding a few files past the threshold
// (kept between runs, see keptLensTree). Usage: bench_large_files [runs] [--no-tree]
// Files find lists that the search leaves out are printed, so a gap shows what was missed and why
// (a mount, a link, or a place the guard keeps off the list).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchTree.h"
#include "core/SafetyGuard.h"
#include "platform/CommandRunner.h"
#include "platform/Locations.h"
#include "tools/files/LargeFileSearch.h"
#include "tools/files/LargeFilesViewModel.h"

using namespace benchtree;

namespace {

void compare(const QString& label, const QString& findRoot, const std::function<LargeFilesFound()>& search, int runs) {
    std::vector<double> ours, peers;
    LargeFilesFound found;
    QStringList findLines;
    for (int run = 0; run <= runs; ++run) {  // the first run warms the caches and is not counted
        QElapsedTimer clock;
        clock.start();
        found = search();
        if (run > 0) ours.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        // -size +50M is "more than 50 MiB", the screen's own threshold.
        const auto result = platform::runCommand("/usr/bin/find", {findRoot, "-xdev", "-type", "f", "-size", "+50M"},
                                                 platform::OutputMode::Separate, std::chrono::seconds(600));
        if (run > 0) peers.push_back(clock.nsecsElapsed() / 1e6);
        findLines = result.text().split('\n', Qt::SkipEmptyParts);
    }

    std::printf("== %s\n", qPrintable(label));
    QSet<QString> listed;
    std::printf("Large Files lists %lld files%s\n", (long long)found.items.size(),
                found.partialNote.isEmpty() ? "" : qPrintable(" (" + found.partialNote + ")"));
    for (const ScannedItem& item : found.items) {
        listed.insert(item.path);
        std::printf("  %14lld  %s\n", (long long)item.size, qPrintable(item.path));
    }
    std::printf("find -xdev -type f -size +50M under %s lists %lld files\n", qPrintable(findRoot),
                (long long)findLines.size());
    int missing = 0;
    for (const QString& path : findLines)
        if (!listed.contains(path)) std::printf("  not listed by Large Files: %s\n", qPrintable(path)), ++missing;
    std::printf("listed by both: %lld, only by find: %d, only by Large Files: %lld\n",
                (long long)(findLines.size() - missing), missing,
                (long long)(listed.size() - (findLines.size() - missing)));
    std::printf("median of %d runs: Large Files %.1f ms, find %.1f ms (%.2fx)\n", runs, median(ours), median(peers),
                median(ours) / median(peers));
    printLoad("after these runs");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 && argv[1][0] != '-' ? std::max(1, std::atoi(argv[1])) : 5;
    bool tree = true;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--no-tree") tree = false;
    printLoad("at the start");

    const QString home = platform::homeDirectory();
    compare("this machine's home " + home, home, LargeFilesViewModel::Dependencies::standard().scan, runs);
    if (!tree) return 0;

    const auto [root, entries] = keptLensTree(1'000'000, true);
    if (root.isEmpty()) return 1;
    // The tree's folder stands for the home, as the screen's search is the home's.
    SafetyGuard guard(QFileInfo(root).absolutePath());
    const LargeFileSearchLimits limits{LargeFilesViewModel::kMinimumSize, LargeFilesViewModel::kMaximumItems,
                                       LargeFilesViewModel::kEntryBudget};
    compare(QString("generated tree of %1 entries").arg(entries), root,
            [&, root = root] { return searchLargeFiles({root}, limits, guard); }, runs);
    return 0;
}
