// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of judging what a cache folder holds by the files' bytes, from a cold cache: a folder of
// 100,000 small files whose names cannot decide (so each one's bytes are read) against the same
// folder with names that decide without a read (".png"), each measured as a cleaner measures a
// folder before removing it whole (`measureForRemoval`, the smart scan's walk), with the kernel's
// caches dropped before every run (as root; otherwise it says so and the runs are warm).
// Usage: bench_cold_heads [files] [bytes per file] [runs]   (default 100000 files of 200 bytes, 3 runs)
// The bench makes its own scratch folders and removes nothing but them.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "BenchTree.h"
#include "core/SizeScanner.h"

namespace {

bool makeFolder(const QString& folder, int files, int bytes, const QByteArray& suffix) {
    if (!QDir().mkpath(folder)) return false;
    // Text that holds no secret, as a cache's small entries are.
    QByteArray content;
    while (content.size() < bytes) content += "{\"etag\":\"W/1f2e\",\"expires\":86400,\"vary\":\"accept\"}\n";
    content.truncate(bytes);
    const QByteArray base = QFile::encodeName(folder) + "/entry-";
    for (int i = 0; i < files; ++i) {
        const QByteArray name = base + QByteArray::number(i) + suffix;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        [[maybe_unused]] const ssize_t written = ::write(fd, content.constData(), size_t(content.size()));
        ::close(fd);
    }
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int bytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QTemporaryDir scratch(QDir::tempPath() + "/harborstead-bench-cold-XXXXXX");
    if (!scratch.isValid()) return 1;
    const QString read = scratch.path() + "/read", named = scratch.path() + "/named";
    if (!makeFolder(read, files, bytes, {}) || !makeFolder(named, files, bytes, ".png")) {
        std::fprintf(stderr, "could not make the folders\n");
        return 1;
    }
    std::printf("%d files of %d bytes in each of %s (names that cannot decide) and %s (\".png\")\n", files, bytes,
                qPrintable(read), qPrintable(named));
    benchtree::printLoad("before the runs");

    std::vector<double> readMs, namedMs;
    bool cold = true;
    const auto timed = [&](const QString& folder, std::vector<double>& into) {
        cold = benchtree::dropCaches() && cold;
        QElapsedTimer clock;
        clock.start();
        const SizeScanner::RemovalMeasure measure = SizeScanner::shared().measureForRemoval(QFile::encodeName(folder));
        into.push_back(clock.nsecsElapsed() / 1e6);
        if (measure.holds) std::printf("  unexpected: %s\n", qPrintable(measure.holds->reason()));
    };
    for (int run = 0; run < runs; ++run) {
        timed(read, readMs);
        timed(named, namedMs);
        std::printf("run %d: bytes read %.0f ms, names only %.0f ms\n", run + 1, readMs.back(), namedMs.back());
    }
    if (!cold) std::printf("the caches could not be dropped (not root?): the runs were warm\n");
    std::printf("median: bytes read %.0f ms, names only %.0f ms, ratio %.2f\n", median(readMs), median(namedMs),
                median(readMs) / median(namedMs));
    benchtree::printLoad("after the runs");
    return 0;
}
