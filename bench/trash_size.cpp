// SPDX-License-Identifier: GPL-3.0-or-later
// Times the Trash size (what the monitor shows and the companion reads) on a Trash holding 100,000
// entries, against the size scanner's measure of that Trash's files/ folder and du on it.
// Usage: bench_trash_size [runs]
// Each is run once to warm the caches, then `runs` times in turn; the medians are compared.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <unistd.h>
#include <vector>

#include "BenchTree.h"
#include "core/SizeScanner.h"
#include "monitoring/sampling/TrashScan.h"

using namespace benchtree;

namespace {

constexpr int kEntries = 100'000;
constexpr int kFolderEvery = 10;     // every tenth entry is a trashed folder
constexpr int kFilesPerFolder = 5;

void writeFile(const QByteArray& path, const QByteArray& data) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (!data.isEmpty()) (void)::write(fd, data.constData(), size_t(data.size()));
    ::close(fd);
}

// A Trash of `kEntries` entries in files/ (files of up to two blocks, and folders of a few files),
// each with its record in info/.
void buildTrash(const QString& trash) {
    QDir().mkpath(trash + "/files");
    QDir().mkpath(trash + "/info");
    const QByteArray files = QFile::encodeName(trash) + "/files/";
    const QByteArray info = QFile::encodeName(trash) + "/info/";
    const QByteArray block(9000, 't');
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray name = "item-" + QByteArray::number(i);
        if (i % kFolderEvery == 0) {
            ::mkdir((files + name).constData(), 0755);
            for (int f = 0; f < kFilesPerFolder; ++f)
                writeFile(files + name + "/part" + QByteArray::number(f), block.left((i * 31 + f * 977) % 9000));
        } else {
            writeFile(files + name, block.left((i * 7919) % 9000));
        }
        writeFile(info + name + ".trashinfo",
                  "[Trash Info]\nPath=/home/me/" + name + "\nDeletionDate=2024-05-01T10:00:00\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir dir(QDir::tempPath() + "/harborstead-bench-XXXXXX");
    if (!dir.isValid()) return 1;
    const QString trash = dir.path() + "/Trash";
    QElapsedTimer built;
    built.start();
    buildTrash(trash);
    std::printf("Trash: %d entries in files/ (%d folders of %d files) under %s (built in %.1f s)\n", kEntries,
                kEntries / kFolderEvery, kFilesPerFolder, qPrintable(trash), built.elapsed() / 1000.0);
    printLoad("before the runs");

    const QString files = trash + "/files";
    TrashScan::TrashTotals totals;
    qint64 scanned = 0;
    qint64 duTotal = -1;
    const Peer du{"du", "/usr/bin/du", {"-s", "-x", "-B1", files}};
    const auto timed = [](auto&& work) {
        QElapsedTimer t;
        t.start();
        work();
        return t.nsecsElapsed() / 1e6;
    };
    const auto trashSize = [&] { totals = TrashScan::measureTrashFolders({trash}); };
    const auto sizeScan = [&] { scanned = SizeScanner::shared().calculateSize(files, std::numeric_limits<qint64>::max()); };
    const auto peer = [&] { duTotal = runPeer(du); };

    timed(trashSize);  // warm-up: each reads the tree once
    timed(sizeScan);
    timed(peer);
    std::vector<double> ours, scans, dus;
    for (int r = 0; r < runs; ++r) {
        ours.push_back(timed(trashSize));
        scans.push_back(timed(sizeScan));
        if (duTotal >= 0) dus.push_back(timed(peer));
    }
    printLoad("after the runs");
    std::printf("runs: %d (median reported)\n", runs);
    std::printf("Trash size      : %8.1f ms  %lld bytes in %lld entries\n", median(ours), (long long)totals.bytes,
                (long long)totals.count);
    std::printf("size scan       : %8.1f ms  %lld bytes\n", median(scans), (long long)scanned);
    if (!dus.empty()) std::printf("du -sxB1        : %8.1f ms  %lld bytes (counts the folders' own blocks too)\n", median(dus), (long long)duTotal);
    std::printf("Trash size vs size scan: %.2fx (goal <= 1.10x)%s\n", median(ours) / median(scans),
                totals.bytes == scanned ? "" : "  TOTALS DIFFER");
    if (!dus.empty()) std::printf("Trash size vs du: %.2fx\n", median(ours) / median(dus));
    return totals.bytes == scanned && totals.count == kEntries ? 0 : 1;
}
