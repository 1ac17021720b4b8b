// Runs the large files screen's own search on this machine's home (read-only) and sets what it
// lists beside `find -xdev -size +50M` on the same home and user folders, file by file, with the
// time each took. Usage: bench_large_files [runs]
// Files find lists that the search leaves out are printed, so a gap shows what was missed and why
// (a mount, a link, or a place the guard keeps off the list).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/CommandRunner.h"
#include "platform/Locations.h"
#include "tools/files/LargeFilesViewModel.h"

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const auto search = LargeFilesViewModel::Dependencies::standard().scan;
    const QString home = platform::homeDirectory();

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
        const auto result = platform::runCommand("/usr/bin/find", {home, "-xdev", "-type", "f", "-size", "+50M"},
                                                 platform::OutputMode::Separate, std::chrono::seconds(600));
        if (run > 0) peers.push_back(clock.nsecsElapsed() / 1e6);
        findLines = result.text().split('\n', Qt::SkipEmptyParts);
    }

    QSet<QString> listed;
    std::printf("Large Files lists %lld files%s\n", (long long)found.items.size(),
                found.partialNote.isEmpty() ? "" : qPrintable(" (" + found.partialNote + ")"));
    for (const ScannedItem& item : found.items) {
        listed.insert(item.path);
        std::printf("  %14lld  %s\n", (long long)item.size, qPrintable(item.path));
    }
    std::printf("find -xdev -size +50M under %s lists %lld files\n", qPrintable(home), (long long)findLines.size());
    int missing = 0;
    for (const QString& path : findLines)
        if (!listed.contains(path)) std::printf("  not listed by Large Files: %s\n", qPrintable(path)), ++missing;
    std::printf("listed by both: %lld, only by find: %d\n", (long long)(findLines.size() - missing), missing);
    std::printf("median of %d runs: Large Files %.1f ms, find %.1f ms (%.2fx)\n", runs, median(ours), median(peers),
                median(ours) / median(peers));
    return 0;
}
