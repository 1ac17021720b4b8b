// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the folder benchmarks share: the generated tree of about 200,000 files in 20,000 folders,
// the median of a run series, and the peer tools (du, gdu) run on the same tree.

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/CommandRunner.h"

namespace benchtree {

constexpr int kTopFolders = 20;
constexpr int kMiddleFolders = 10;     // per top folder
constexpr int kLeafFolders = 100;      // per middle folder
constexpr int kFilesPerLeaf = 10;

// Writes the tree; returns the number of files and folders made.
inline std::pair<int, int> buildTree(const QString& root) {
    int files = 0;
    int folders = 0;
    const QByteArray block(9000, 'x');
    for (int t = 0; t < kTopFolders; ++t) {
        for (int m = 0; m < kMiddleFolders; ++m) {
            for (int l = 0; l < kLeafFolders; ++l) {
                const QString leaf = QString("%1/top%2/mid%3/leaf%4").arg(root).arg(t).arg(m).arg(l);
                QDir().mkpath(leaf);
                ++folders;
                for (int f = 0; f < kFilesPerLeaf; ++f) {
                    QFile file(QString("%1/file%2.dat").arg(leaf).arg(f));
                    if (!file.open(QIODevice::WriteOnly)) continue;
                    // Sizes from empty to two blocks, so allocated sizes vary.
                    file.write(block.constData(), (t * 7919 + m * 104729 + l * 1299709 + f * 15485863) % 9000);
                    ++files;
                }
            }
            ++folders;
        }
        ++folders;
    }
    return {files, folders};
}

// Writes a tree of `files` files (ten per folder, folders under twenty top folders and ten middle
// ones each), every tenth holding 100 bytes and the rest empty, so a million files stay small on
// disk. Returns the number of entries made (files and folders).
inline qint64 buildScalingTree(const QString& root, int files) {
    const int leaves = std::max(1, files / 10);
    qint64 entries = 0;
    const QByteArray hundred(100, 's');
    for (int leaf = 0; leaf < leaves; ++leaf) {
        const int top = leaf % 20;
        const int mid = (leaf / 20) % 10;
        const QString folder = QString("%1/top%2/mid%3/leaf%4").arg(root).arg(top).arg(mid).arg(leaf);
        QDir().mkpath(folder);
        ++entries;
        const QByteArray base = QFile::encodeName(folder) + "/f";
        for (int f = 0; f < 10; ++f) {
            const QByteArray path = base + QByteArray::number(f);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) continue;
            if ((leaf * 10 + f) % 10 == 0) (void)::write(fd, hundred.constData(), size_t(hundred.size()));
            ::close(fd);
            ++entries;
        }
    }
    return entries + 20 + std::min(leaves, 200);
}

// Writes a tree of `files` files a hundred to a folder, a hundred folders to a top folder
// (root/t00/d0000/f00), so every file lies three levels down: the levels the disk lens keeps as
// nodes. Every tenth file holds 100 bytes, the rest are empty. Returns the entries made.
// With `shallow`, the files lie two levels down instead, a thousand to a folder (root/dNNNN/fN):
// every entry is then within the levels the lens shows first.
inline qint64 buildLensTree(const QString& root, int files, bool shallow = false) {
    const int perFolder = shallow ? 1000 : 100;
    const int folders = std::max(1, files / perFolder);
    qint64 entries = 0;
    const QByteArray hundred(100, 'l');
    for (int d = 0; d < folders; ++d) {
        const QString folder = shallow ? QString("%1/d%2").arg(root).arg(d, 4, 10, QChar('0'))
                                       : QString("%1/t%2/d%3").arg(root).arg(d / 100, 2, 10, QChar('0')).arg(d, 4, 10, QChar('0'));
        QDir().mkpath(folder);
        entries += shallow || d % 100 != 0 ? 1 : 2;
        const QByteArray base = QFile::encodeName(folder) + "/f";
        for (int f = 0; f < perFolder && d * perFolder + f < files; ++f) {
            const QByteArray path = base + QByteArray::number(f);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) continue;
            if (f % 10 == 0) (void)::write(fd, hundred.constData(), size_t(hundred.size()));
            ::close(fd);
            ++entries;
        }
    }
    return entries;
}

// Files above and below Large Files' threshold (50 MiB), written whole (no holes), one of them
// in a dot-folder: what a search by size lists on a generated tree.
inline void addLargeFiles(const QString& root) {
    const QByteArray mebibyte(1 << 20, 'L');
    auto write = [&](const QString& path, int mebibytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        for (int i = 0; i < mebibytes; ++i) file.write(mebibyte);
        file.write("!", 1);  // just over the whole mebibytes
    };
    for (int i = 0; i < 6; ++i) write(QString("%1/t%2/d%3/big%4.bin").arg(root).arg(i, 2, 10, QChar('0')).arg(i * 100, 4, 10, QChar('0')).arg(i), 51 + i);
    write(root + "/.hidden/video.mkv", 60);
    write(root + "/t00/d0001/below.bin", 49);
}

// A generated tree kept between runs (under $HARBORSTEAD_BENCH_TREES, else /work/tmp/harborstead-bench):
// made once, reused while its marker says it was finished. With `largeFiles` it also holds the
// files of addLargeFiles. Returns the tree's path and its entries, or an empty path.
inline std::pair<QString, qint64> keptLensTree(int files, bool largeFiles, bool shallow = false) {
    const QByteArray env = qgetenv("HARBORSTEAD_BENCH_TREES");
    const QString base = env.isEmpty() ? QStringLiteral("/work/tmp/harborstead-bench") : QString::fromLocal8Bit(env);
    const QString name = QString("lens-%1%2%3").arg(files).arg(largeFiles ? "-large" : "").arg(shallow ? "-shallow" : "");
    const QString root = base + "/" + name;
    QFile marker(base + "/" + name + ".entries");
    if (marker.open(QIODevice::ReadOnly)) return {root, marker.readAll().trimmed().toLongLong()};
    QDir(root).removeRecursively();
    QElapsedTimer timer;
    timer.start();
    qint64 entries = buildLensTree(root, files, shallow);
    if (largeFiles) {
        addLargeFiles(root);
        entries += 9;  // eight files and the dot-folder
    }
    if (!marker.open(QIODevice::WriteOnly)) return {};
    marker.write(QByteArray::number(entries));
    std::printf("made %s: %lld entries in %.1f s\n", qPrintable(root), (long long)entries, timer.elapsed() / 1000.0);
    return {root, entries};
}

// This process's resident memory in bytes (VmRSS).
inline qint64 residentBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Writes back and drops the kernel's page, inode and folder caches, so the next run meets a cold
// disk; false when not allowed (not root).
inline bool dropCaches() {
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, "3", 1) == 1;
    ::close(fd);
    return written;
}

// The machine's load averages (1, 5 and 15 minutes): figures from a shared machine are read beside them.
inline void printLoad(const char* when) {
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) == 3) std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

// Processor time (user and system, milliseconds) used so far by this process's threads and by its
// finished children: on a loaded machine a walk's wall time says how much of the machine it got,
// its processor time how much work it did.
struct ProcessorTime {
    double own = 0;
    double children = 0;
};
inline ProcessorTime processorTime() {
    auto ms = [](const struct rusage& r) {
        return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
    };
    struct rusage self {}, children {};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return {ms(self), ms(children)};
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Peer {
    QString name;
    QString program;
    QStringList arguments;
};

// Runs a peer tool and returns the first number of its output (its total in bytes).
inline qint64 runPeer(const Peer& peer) {
    const auto result = platform::runCommand(peer.program, peer.arguments, platform::OutputMode::Separate,
                                             std::chrono::seconds(120));
    if (!result.succeeded()) return -1;
    const QString text = result.text().trimmed();
    return text.section(QRegularExpression("\\s+"), 0, 0).toLongLong();
}

// Writes the tree into the temporary folder and says so; the tree's path, or empty (with a
// message) when the folder could not be made.
inline QString makeBenchTree(const QTemporaryDir& dir) {
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return {};
    }
    const QString root = dir.path() + "/tree";
    QElapsedTimer timer;
    timer.start();
    const auto [files, folders] = buildTree(root);
    std::printf("tree: %d files in %d folders under %s (built in %.1f s)\n", files, folders, qPrintable(root),
                timer.elapsed() / 1000.0);
    return root;
}

inline std::vector<Peer> peersFor(const QString& root) {
    return {{"du", "/usr/bin/du", {"-s", "-B1", root}}, {"gdu", "/usr/bin/gdu", {"-n", "-p", "-s", "--no-prefix", root}}};
}

}  // namespace benchtree
