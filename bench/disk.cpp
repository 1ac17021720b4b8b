// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the disk holding the home folder with the disk benchmark (the vitals screen's 256 MB
// run, with its progress texts) and, for comparison, with dd moving the same amount past the page
// cache in the same folder.
//
//   scripts/bench disk [size in MB, default 256]

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "monitoring/DiskBenchmarkService.h"
#include "platform/CommandRunner.h"

namespace {

// MiB per second from dd's "N bytes (...) copied, S s, ..." line; 0 when it cannot be read.
double ddSpeed(const QByteArray& output) {
    static const QRegularExpression line(R"((\d+) bytes .* copied, ([0-9.]+) s)");
    const auto match = line.match(QString::fromUtf8(output));
    if (!match.hasMatch()) return 0;
    const double seconds = match.captured(2).toDouble();
    return seconds > 0 ? match.captured(1).toDouble() / 1048576.0 / seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int sizeMB = argc > 1 ? std::max(1, atoi(argv[1])) : 256;
    const int blocks = DiskBenchmarkService::blockCount(sizeMB);
    const QString folder = DiskBenchmarkService::scratchFolder();
    std::printf("Disk benchmark in %s: %d blocks of 4 MiB (%d MiB)\n", qPrintable(folder), blocks, blocks * 4);

    auto future = DiskBenchmarkService::shared().runBenchmark(sizeMB, [](const QString& text, double fraction) {
        std::printf("  [%5.1f%%] %s\n", fraction * 100.0, text.toUtf8().constData());
        std::fflush(stdout);
    });
    future.waitForFinished();
    const BenchmarkResult result = future.result();
    std::printf("Harborstead: write %.0f MB/s, read %.0f MB/s (%s)\n", result.writeSpeedMBs, result.readSpeedMBs,
                qPrintable(DiskBenchmarkService::cacheNote(result)));

    QTemporaryDir scratch(folder + "/.harborstead-bench-XXXXXX");
    const QString file = scratch.path() + "/dd.dat";
    const QString count = QString::number(blocks);
    const auto write = platform::runCommand(
        {"/usr/bin/dd", {"if=/dev/zero", "of=" + file, "bs=4M", "count=" + count, "oflag=direct", "conv=fsync"},
         platform::OutputMode::Merged, std::chrono::minutes(5), {}});
    const auto read = platform::runCommand(
        {"/usr/bin/dd", {"if=" + file, "of=/dev/null", "bs=4M", "count=" + count, "iflag=direct"},
         platform::OutputMode::Merged, std::chrono::minutes(5), {}});
    const double ddWrite = write.succeeded() ? ddSpeed(write.output) : 0;
    const double ddRead = read.succeeded() ? ddSpeed(read.output) : 0;
    if (ddWrite > 0 && ddRead > 0) {
        std::printf("dd (direct, fsync): write %.0f MB/s, read %.0f MB/s\n", ddWrite, ddRead);
        std::printf("ratio Harborstead / dd: write %.2f, read %.2f\n", result.writeSpeedMBs / ddWrite,
                    result.readSpeedMBs / ddRead);
    } else {
        std::printf("dd comparison unavailable\n");
    }
    return 0;
}
