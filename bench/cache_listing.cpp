// SPDX-License-Identifier: GPL-3.0-or-later
// Times the smart scan's listing of a generated home's caches beside BleachBit's preview of the
// same caches, and counts the system calls that describe an entry per file of the listing.
// Usage: bench_cache_listing [files] [runs]
// The home (kept between runs under $HARBORSTEAD_BENCH_TREES, else /work/tmp/harborstead-bench)
// holds `files` cache files (100,000 by default) laid out as real caches keep them: pip's HTTP
// cache (five levels of one-letter folders, a record and its body), the thumbnails of the
// freedesktop cache, a shader cache (a folder per first byte of the hash) and a browser's disk
// cache (a flat folder of entries beside its index). HOME and the XDG folders point into it.
// The listing is the System Junk and developer-cache phases of the smart scan, which between them
// list every one of those files; BleachBit 4.4 is run as
// `bleachbit --preview system.cache thumbnails.cache google_chrome.cache` with the same HOME, when
// it is installed. Each is run once to warm the caches, then `runs` times in turn; the medians and
// their ratio are printed. Last, the listing runs once more in a child under `strace -f -c` (when
// strace is installed), and the calls that describe an entry (statx, stat, lstat, newfstatat,
// fstat) are counted per file of the home.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "BenchTree.h"
#include "app/SmartScanWiring.h"
#include "platform/CommandRunner.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/smartscan/SystemJunkTargets.h"

using namespace benchtree;

namespace {

// A small, fixed stream of bytes, so every run writes the same home and no two files share a head.
struct Bytes {
    quint64 state = 0x9E3779B97F4A7C15ull;
    quint64 next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    QByteArray take(qsizetype count) {
        QByteArray out(count, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; i += 8) {
            const quint64 word = next();
            std::memcpy(out.data() + i, &word, size_t(std::min<qsizetype>(8, count - i)));
        }
        return out;
    }
    QByteArray hex(int digits) {
        static const char kDigits[] = "0123456789abcdef";
        QByteArray out(digits, Qt::Uninitialized);
        for (int i = 0; i < digits; ++i) out[i] = kDigits[next() % 16];
        return out;
    }
};

void writeFile(const QByteArray& path, const QByteArray& head, const QByteArray& body) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!::write(fd, head.constData(), size_t(head.size()));
    (void)!::write(fd, body.constData(), size_t(body.size()));
    ::close(fd);
}

// Writes the caches; returns the number of files made.
qint64 buildCacheHome(const QString& home, qint64 files) {
    Bytes bytes;
    const QByteArray cache = QFile::encodeName(home) + "/.cache";
    qint64 made = 0;
    const qint64 pipPairs = files * 15 / 100, thumbnails = files * 30 / 100, shaders = files * 20 / 100;
    const qint64 browser = files - 2 * pipPairs - thumbnails - shaders - 3;
    // pip's HTTP cache: http-v2/a/b/c/d/e/<sha224>, a record, and its body beside it.
    for (qint64 i = 0; i < pipPairs; ++i) {
        const QByteArray name = bytes.hex(56);
        QByteArray folder = cache + "/pip/http-v2";
        for (int level = 0; level < 5; ++level) folder += '/' + name.mid(level, 1);
        QDir().mkpath(QFile::decodeName(folder));
        writeFile(folder + '/' + name, "\x82\xa8response", bytes.take(400 + qsizetype(bytes.next() % 800)));
        writeFile(folder + '/' + name + ".body", "PK\x03\x04", bytes.take(2000 + qsizetype(bytes.next() % 14000)));
        made += 2;
    }
    // The freedesktop thumbnails: normal/ and large/, <md5>.png.
    QDir().mkpath(QFile::decodeName(cache + "/thumbnails/normal"));
    QDir().mkpath(QFile::decodeName(cache + "/thumbnails/large"));
    for (qint64 i = 0; i < thumbnails; ++i) {
        const QByteArray folder = cache + (i % 3 == 0 ? "/thumbnails/large/" : "/thumbnails/normal/");
        writeFile(folder + bytes.hex(32) + ".png", "\x89PNG\r\n\x1a\n", bytes.take(3000 + qsizetype(bytes.next() % 9000)));
        ++made;
    }
    // Mesa's shader cache: a folder per first byte of the hash, the rest of it as the name.
    writeFile(cache + "/mesa_shader_cache/index", {}, bytes.take(1300000));
    ++made;
    for (qint64 i = 0; i < shaders; ++i) {
        const QByteArray hash = bytes.hex(40);
        const QByteArray folder = cache + "/mesa_shader_cache/" + hash.left(2);
        if (!QFileInfo::exists(QFile::decodeName(folder))) QDir().mkpath(QFile::decodeName(folder));
        writeFile(folder + '/' + hash.mid(2), {}, bytes.take(1000 + qsizetype(bytes.next() % 7000)));
        ++made;
    }
    // A browser's disk cache: Cache_Data/<16 hex>_0 entries beside its index.
    const QByteArray data = cache + "/google-chrome/Default/Cache/Cache_Data";
    QDir().mkpath(QFile::decodeName(data + "/index-dir"));
    writeFile(data + "/index", "\x30\x5c\x72\xa7\x1b\x6d\xfb\xfc", bytes.take(16));
    writeFile(data + "/index-dir/the-real-index", {}, bytes.take(20 * browser));
    made += 2;
    for (qint64 i = 0; i < browser; ++i) {
        writeFile(data + '/' + bytes.hex(16) + "_0", "\x30\x5c\x72\xa7\x1b\x6d\xfb\xfc",
                  bytes.take(800 + qsizetype(bytes.next() % 20000)));
        ++made;
    }
    return made;
}

// The home kept between runs: made once, reused while its marker says it was finished.
std::pair<QString, qint64> keptCacheHome(qint64 files) {
    const QByteArray env = qgetenv("HARBORSTEAD_BENCH_TREES");
    const QString base = env.isEmpty() ? QStringLiteral("/work/tmp/harborstead-bench") : QString::fromLocal8Bit(env);
    const QString home = QString("%1/cache-home-%2").arg(base).arg(files);
    QFile marker(home + ".files");
    if (marker.open(QIODevice::ReadOnly)) return {home, marker.readAll().trimmed().toLongLong()};
    QDir(home).removeRecursively();
    QElapsedTimer timer;
    timer.start();
    const qint64 made = buildCacheHome(home, files);
    if (!marker.open(QIODevice::WriteOnly)) return {};
    marker.write(QByteArray::number(made));
    std::printf("made %s: %lld files in %.1f s\n", qPrintable(home), (long long)made, timer.elapsed() / 1000.0);
    return {home, made};
}

void pointHomeAt(const QString& home) {
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + "/.cache"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home + "/.local/state"));
}

struct Listed {
    qint64 items = 0;
    qint64 bytes = 0;
};

// The smart scan's listing phases that read the caches: System Junk, then the developer caches.
Listed listCaches() {
    Listed listed;
    for (const ScannedItem& item : smartscan::scanSystemJunk(smartscan::standardJunkScanContext())) {
        ++listed.items;
        listed.bytes += item.size;
    }
    for (const DeveloperCacheGroup& group : DeveloperCleanerEngine::shared().scanAllDeveloperCaches())
        for (const ScannedItem& item : group.items) {
            ++listed.items;
            listed.bytes += item.size;
        }
    return listed;
}

// BleachBit's preview of the same caches; its count of files, or -1 when it could not run.
qint64 bleachBitPreview() {
    const auto result = platform::runCommand(
        "/usr/bin/bleachbit", {"--preview", "system.cache", "thumbnails.cache", "google_chrome.cache"},
        platform::OutputMode::Separate, std::chrono::seconds(600));
    if (!result.succeeded()) return -1;
    const QRegularExpressionMatch files = QRegularExpression("Files to be deleted: ([0-9,]+)").match(result.text());
    return files.hasMatch() ? files.captured(1).remove(',').toLongLong() : 0;
}

// The entry-describing calls of one listing in a child under strace, per file of the home.
void countDescribingCalls(const char* self, const QString& home, qint64 files) {
    if (!QFileInfo::exists("/usr/bin/strace")) {
        std::printf("strace: not installed, calls not counted\n");
        return;
    }
    const QString summary = home + ".strace";
    const auto result = platform::runCommand(
        "/usr/bin/strace", {"-f", "-c", "-o", summary, "--", QFile::decodeName(self), "--list-once", home},
        platform::OutputMode::Separate, std::chrono::seconds(600));
    QFile file(summary);
    if (!result.succeeded() || !file.open(QIODevice::ReadOnly)) {
        std::printf("strace: the traced listing did not run\n");
        return;
    }
    qint64 describing = 0;
    std::printf("entry-describing calls of one listing (strace -f -c):\n");
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5) continue;
        const QByteArray& call = fields.last();
        if (call != "statx" && call != "newfstatat" && call != "stat" && call != "lstat" && call != "fstat") continue;
        const qint64 calls = fields.at(3).toLongLong();
        describing += calls;
        std::printf("  %-12s %10lld  (%.2f a file)\n", call.constData(), (long long)calls, double(calls) / double(files));
    }
    std::printf("  all of them  %10lld  (%.2f a file; goal: at most 1.2)\n", (long long)describing,
                double(describing) / double(files));
}

}  // namespace

int main(int argc, char** argv) {
    // The traced child: one listing of the home it is given, nothing printed.
    if (argc == 3 && QByteArray(argv[1]) == "--list-once") {
        pointHomeAt(QFile::decodeName(argv[2]));
        QCoreApplication app(argc, argv);
        listCaches();
        return 0;
    }
    const qint64 files = argc > 1 ? std::max<qint64>(1000, std::atoll(argv[1])) : 100'000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const auto [home, made] = keptCacheHome(files);
    if (home.isEmpty()) return 1;
    pointHomeAt(home);
    QCoreApplication app(argc, argv);
    printLoad("before the runs");

    const bool peer = QFileInfo::exists("/usr/bin/bleachbit");
    if (!peer) std::printf("bleachbit: not installed, only the listing is timed\n");
    Listed listed;
    qint64 peerFiles = 0;
    auto timeOurs = [&] {
        QElapsedTimer t;
        t.start();
        listed = listCaches();
        return t.nsecsElapsed() / 1e6;
    };
    auto timePeer = [&] {
        QElapsedTimer t;
        t.start();
        peerFiles = bleachBitPreview();
        return t.nsecsElapsed() / 1e6;
    };
    timeOurs();
    if (peer) timePeer();
    std::vector<double> ours, theirs;
    for (int r = 0; r < runs; ++r) {
        ours.push_back(timeOurs());
        if (peer) theirs.push_back(timePeer());
    }
    printLoad("after the runs");
    std::printf("home: %s, %lld cache files\n", qPrintable(home), (long long)made);
    std::printf("runs: %d, alternating (median reported)\n", runs);
    std::printf("smart scan listing : %9.1f ms  (%lld items, %lld bytes)\n", median(ours), (long long)listed.items,
                (long long)listed.bytes);
    if (peer) {
        std::printf("bleachbit --preview: %9.1f ms  (%lld files)\n", median(theirs), (long long)peerFiles);
        std::printf("ratio: %.2fx BleachBit's preview (goal: at most 0.5x)\n", median(ours) / median(theirs));
    }
    countDescribingCalls(argv[0], home, made);
    return 0;
}
