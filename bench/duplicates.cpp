// SPDX-License-Identifier: GPL-3.0-or-later
// Times the duplicate scan engine against jdupes, rdfind and rmlint on one generated tree of
// 10,000 files (15 GB by default, 30 % of them copies, equal sizes with different content among
// the rest), held in the page cache, and checks that its groups are jdupes' groups.
// First, the duplicate finder's walk on a tree of 200,000 small files (none large enough to be
// compared, kept between runs, see keptLensTree) beside the size scan of the same tree.
// Usage: bench_duplicates [runs] [gigabytes]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchTree.h"
#include "core/SafetyGuard.h"
#include "core/SizeScanner.h"
#include "platform/CommandRunner.h"
#include "tools/files/DuplicateFinderService.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kFolders = 100;
constexpr double kCopyShare = 0.30;
constexpr int kEqualSizePairs = 400;  // unique files that share a size with another unique file

using Groups = QSet<QStringList>;

// Fills a buffer with bytes from a fast generator seeded per file.
void fill(std::vector<char>& buffer, qint64 length, quint64 seed) {
    buffer.resize(size_t(length));
    quint64 x = seed * 0x9E3779B97F4A7C15ull + 1;
    qint64 i = 0;
    for (; i + 8 <= length; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        memcpy(buffer.data() + i, &x, 8);
    }
    for (; i < length; ++i) buffer[size_t(i)] = char(i);
}

bool writeFile(const QString& path, const std::vector<char>& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(content.data(), qint64(content.size())) == qint64(content.size());
}

struct Built {
    int files = 0;
    qint64 bytes = 0;
};

Built buildTree(const QString& root, qint64 totalBytes) {
    Built built;
    std::mt19937_64 random(20261212);
    const int copies = int(kFiles * kCopyShare);
    const int uniques = kFiles - copies;
    const qint64 mean = totalBytes / kFiles;
    std::uniform_int_distribution<qint64> sizeOf(16 * 1024, 2 * mean - 16 * 1024);
    std::vector<qint64> sizes(static_cast<size_t>(uniques));
    for (qint64& s : sizes) s = sizeOf(random);
    // Pairs of equal size: half differ only in the middle (same head and tail), half everywhere.
    for (int p = 0; p < kEqualSizePairs; ++p) sizes[size_t(2 * p + 1)] = sizes[size_t(2 * p)];

    for (int f = 0; f < kFolders; ++f) QDir().mkpath(QString("%1/folder%2").arg(root).arg(f, 3, 10, QChar('0')));
    auto pathOf = [&](int index) {
        return QString("%1/folder%2/file%3.bin").arg(root).arg(index % kFolders, 3, 10, QChar('0')).arg(index);
    };
    // Which unique file each copy repeats; some files are copied more than once.
    std::vector<std::vector<int>> copiesOf(static_cast<size_t>(uniques));
    std::uniform_int_distribution<int> pick(2 * kEqualSizePairs, uniques - 1);
    for (int c = 0; c < copies; ++c) copiesOf[size_t(pick(random))].push_back(uniques + c);

    std::vector<char> content;
    for (int u = 0; u < uniques; ++u) {
        const bool middleTwin = u < 2 * kEqualSizePairs && u % 2 == 1 && (u / 2) % 2 == 0;
        fill(content, sizes[size_t(u)], middleTwin ? quint64(u - 1) : quint64(u));
        if (middleTwin) content[content.size() / 2] ^= 1;
        if (!writeFile(pathOf(u), content)) continue;
        ++built.files;
        built.bytes += qint64(content.size());
        for (int copy : copiesOf[size_t(u)]) {
            if (!writeFile(pathOf(copy), content)) continue;
            ++built.files;
            built.bytes += qint64(content.size());
        }
    }
    return built;
}

using benchtree::median;

// The duplicate finder's walk (every entry read, files sized, hidden ones included) beside the
// size scan's walk of the same tree.
void walkBesideSizeScan(int runs) {
    const auto [root, entries] = benchtree::keptLensTree(200'000, false);
    if (root.isEmpty()) return;
    SafetyGuard guard(QFileInfo(root).absolutePath());
    DuplicateFinderService service(guard);
    std::vector<double> walks, scans;
    for (int r = 0; r <= runs; ++r) {  // the first run warms the caches and is not counted
        QElapsedTimer t;
        t.start();
        double walkMs = 0;
        const auto groups = service.scanDuplicates(root, [&](const DuplicateScanProgress& p) {
            if (p.stage == DuplicateScanProgress::Stage::walking) walkMs = t.nsecsElapsed() / 1e6;
        });
        const double wholeMs = t.nsecsElapsed() / 1e6;
        t.restart();
        SizeScanner::shared().calculateSize(root, std::numeric_limits<qint64>::max());
        const double scanMs = t.nsecsElapsed() / 1e6;
        if (r == 0) continue;
        walks.push_back(std::max(walkMs, wholeMs));  // nothing to compare: the search is its walk
        scans.push_back(scanMs);
        (void)groups;
    }
    std::printf("duplicate finder's walk of %lld entries: %.1f ms, size scan %.1f ms (%.2fx), median of %d runs\n",
                (long long)entries, median(walks), median(scans), median(walks) / median(scans), runs);
    benchtree::printLoad("after the walk runs");
}

// jdupes prints each group as its paths, one a line, with a blank line after it.
Groups parseJdupes(const QByteArray& output) {
    Groups groups;
    QStringList current;
    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty()) {
            if (current.size() >= 2) {
                current.sort();
                groups.insert(current);
            }
            current.clear();
        } else {
            current << QString::fromUtf8(line);
        }
    }
    if (current.size() >= 2) {
        current.sort();
        groups.insert(current);
    }
    return groups;
}

struct Peer {
    QString name;
    QString program;
    QStringList arguments;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const double gigabytes = argc > 2 ? std::max(0.1, atof(argv[2])) : 15.0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchtree::printLoad("at the start");
    walkBesideSizeScan(runs);

    QTemporaryDir dir(QDir::tempPath() + "/harborstead-bench-XXXXXX");
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QString root = dir.path() + "/tree";
    QElapsedTimer buildTimer;
    buildTimer.start();
    const Built built = buildTree(root, qint64(gigabytes * 1e9));
    std::printf("tree: %d files, %.2f GB under %s (built in %.1f s)\n", built.files, built.bytes / 1e9,
                qPrintable(root), buildTimer.elapsed() / 1000.0);

    SafetyGuard guard(dir.path());
    DuplicateFinderService service(guard);
    QList<DuplicateGroup> ourGroups;
    double walkMs = 0, guardMs = 0, partialMs = 0;  // when the walk, the guard and the head-and-tail stage ended
    auto timeOurs = [&] {
        QElapsedTimer t;
        t.start();
        walkMs = guardMs = partialMs = 0;
        ourGroups = service.scanDuplicates(root, [&](const DuplicateScanProgress& p) {
            if (p.stage == DuplicateScanProgress::Stage::walking) walkMs = t.nsecsElapsed() / 1e6;
            if (p.stage == DuplicateScanProgress::Stage::comparing && guardMs == 0) guardMs = t.nsecsElapsed() / 1e6;
            if (p.stage == DuplicateScanProgress::Stage::hashing && partialMs == 0) partialMs = t.nsecsElapsed() / 1e6;
        });
        return t.nsecsElapsed() / 1e6;
    };
    const QString scratch = dir.path();
    std::vector<Peer> peers{
        {"jdupes", "/usr/bin/jdupes", {"-r", "-q", root}},
        {"rdfind", "/usr/bin/rdfind", {"-dryrun", "true", "-outputname", scratch + "/rdfind.txt", root}},
        {"rmlint", "/usr/bin/rmlint", {"-T", "df", "-o", "fdupes:" + scratch + "/rmlint.txt", root}},
    };
    QByteArray jdupesOutput;
    auto timePeer = [&](const Peer& peer, bool& ok) {
        QElapsedTimer t;
        t.start();
        const auto result = platform::runCommand(peer.program, peer.arguments, platform::OutputMode::Separate,
                                                 std::chrono::minutes(10));
        const double ms = t.nsecsElapsed() / 1e6;
        ok = result.started && (result.exitCode == 0 || (peer.name == "rmlint" && result.exitCode >= 0));
        if (peer.name == "jdupes") jdupesOutput = result.output;
        return ms;
    };

    // Warm-up: every tool reads the tree once so all of them meet warm caches.
    timeOurs();
    std::vector<bool> available(peers.size(), false);
    for (size_t i = 0; i < peers.size(); ++i) {
        bool ok = false;
        timePeer(peers[i], ok);
        available[i] = ok;
        if (!ok) std::printf("%s: not available, skipped\n", qPrintable(peers[i].name));
    }

    std::vector<double> ours;
    std::vector<std::vector<double>> theirs(peers.size());
    for (int r = 0; r < runs; ++r) {
        ours.push_back(timeOurs());
        for (size_t i = 0; i < peers.size(); ++i) {
            bool ok = false;
            if (available[i]) theirs[i].push_back(timePeer(peers[i], ok));
        }
    }

    qint64 duplicateFiles = 0;
    for (const DuplicateGroup& g : ourGroups) duplicateFiles += g.files.size();
    std::printf("runs: %d (median reported), %d hashing threads\n", runs, QThread::idealThreadCount());
    std::printf("%-10s: %9.1f ms  %lld groups, %lld files in groups\n", "harborstead", median(ours),
                (long long)ourGroups.size(), (long long)duplicateFiles);
    std::printf("  last run: walk %.1f ms, guard %.1f ms, head-and-tail digests %.1f ms, whole-content digests %.1f ms\n",
                walkMs, guardMs - walkMs, partialMs - guardMs, ours.back() - partialMs);
    for (size_t i = 0; i < peers.size(); ++i)
        if (available[i]) std::printf("%-10s: %9.1f ms\n", qPrintable(peers[i].name), median(theirs[i]));

    if (available[0]) {
        Groups mine;
        for (const DuplicateGroup& g : ourGroups) {
            QStringList paths;
            for (const ScannedItem& f : g.files) paths << f.path;
            paths.sort();
            mine.insert(paths);
        }
        const Groups theirsGroups = parseJdupes(jdupesOutput);
        std::printf("groups equal to jdupes': %s (%lld ours, %lld jdupes)\n", mine == theirsGroups ? "yes" : "NO",
                    (long long)mine.size(), (long long)theirsGroups.size());
    }
    for (size_t i = 0; i < peers.size(); ++i)
        if (available[i]) std::printf("vs %s: %.2fx\n", qPrintable(peers[i].name), median(ours) / median(theirs[i]));
    benchtree::printLoad("after the runs");
    return 0;
}
