// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/DiskBenchmarkService.h"

#include <QUuid>
#include <QtConcurrent>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/WorkerPool.h"
#include "monitoring/DiskSpace.h"
#include "platform/Locations.h"
#include "platform/machine/Volumes.h"
#include "platform/storage/ScratchFile.h"
#include "style/Formatters.h"

namespace {

// Seconds on the steady clock as a double; only the difference between two calls is used, so the
// clock's epoch does not matter and changes to the wall clock cannot shrink or stretch a run.
double clockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Bytes in MiB (1048576 bytes) divided by seconds, with the time floored at 1 ms so a block that
// finishes at once gives a large but finite figure instead of a division by zero. Example: 8
// blocks of 4 MiB (32 MiB) in 0.5 s give 32 / 0.5 = 64 MB/s.
double megabytesPerSecond(qint64 bytes, double elapsed) {
    return (double(bytes) / 1048576.0) / std::max(elapsed, 0.001);
}

// The speed is truncated toward zero, not rounded: 63.9 shows as "Write: 63 MB/s".
QString speedText(const char* prefix, double speed) {
    return QString::fromLatin1(prefix) + QString::number(qint64(speed)) + QStringLiteral(" MB/s");
}

}  // namespace

DiskBenchmarkService& DiskBenchmarkService::shared() {
    // Allocated on first call and never deleted, so the reference stays valid during static
    // destruction; C++ makes this first initialisation thread-safe.
    static DiskBenchmarkService* instance = new DiskBenchmarkService;
    return *instance;
}

// Example: 100 MB gives 100 / 4 = 25 blocks of 4 MiB; any size below 32 gives 8 blocks (32 MiB),
// so small requests still write 32 MiB.
int DiskBenchmarkService::blockCount(int fileSizeMB) { return fileSizeMB >= 32 ? fileSizeMB / 4 : 8; }

// A fresh UUID on each call, so two runs in one folder do not share a scratch file name.
QString DiskBenchmarkService::scratchFileName() {
    return QStringLiteral("vellomar_ssd_benchmark_") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
           QStringLiteral(".dat");
}

QFuture<BenchmarkResult> DiskBenchmarkService::runBenchmark(int fileSizeMB, ProgressHandler progressHandler) const {
    // The lambda copies the size and the handler because it runs after this call has returned;
    // scratchFolder() is read on the worker when the run starts.
    return QtConcurrent::run(&workerPool(), [fileSizeMB, progressHandler] {
        return measure(fileSizeMB, progressHandler, scratchFolder());
    });
}

QString DiskBenchmarkService::scratchFolder() { return platform::homeDirectory(); }

QString DiskBenchmarkService::title() { return QStringLiteral("Sequential Disk Benchmark"); }

QString DiskBenchmarkService::cacheNote(const BenchmarkResult& result) {
    // The memory case is checked first, so a run on tmpfs is described as measuring memory even
    // when it also bypassed the cache.
    if (result.inMemory)
        return QStringLiteral("The scratch folder is kept in memory (tmpfs): these figures measure memory, not a disk");
    if (result.bypassedCache) return QStringLiteral("Page cache bypassed (direct I/O)");
    return QStringLiteral("This file system refused direct I/O: the figures may include the page cache");
}

qint64 DiskBenchmarkService::requiredFreeBytes(int fileSizeMB) {
    // Example: 100 MB gives 25 × 4194304 = 104857600 bytes plus the 1,000,000,000-byte margin,
    // 1104857600 bytes in all.
    return qint64(blockCount(fileSizeMB)) * kBlockBytes + kFreeSpaceMargin;
}

std::optional<QString> DiskBenchmarkService::freeSpaceRefusal(int fileSizeMB, std::optional<qint64> freeBytes) {
    const qint64 file = qint64(blockCount(fileSizeMB)) * kBlockBytes;
    // An unreadable free space refuses the run rather than letting it through, since the test file
    // could then fill the disk.
    if (!freeBytes)
        return QStringLiteral("The benchmark did not run: the free space of the disk could not be read, and its "
                              "%1 test file could fill it.")
            .arg(Formatters::formatBytes(file));
    if (*freeBytes >= requiredFreeBytes(fileSizeMB)) return std::nullopt;
    // The message states the file size and the margin; a negative reading is shown as 0 free.
    return QStringLiteral("The benchmark did not run: it writes a %1 test file and leaves at least %2 free, and the "
                          "disk has only %3 free.")
        .arg(Formatters::formatBytes(file), Formatters::formatBytes(kFreeSpaceMargin),
             Formatters::formatBytes(std::max<qint64>(*freeBytes, 0)));
}

BenchmarkResult DiskBenchmarkService::measure(int fileSizeMB, const ProgressHandler& report, const QString& folder) {
    // The default reader: the volume's capacity passed through DiskSpace::of, whose freeBytes is
    // never negative; a capacity that cannot be read gives no value, which refuses the run.
    return measure(fileSizeMB, report, folder, [](const QString& at) -> std::optional<qint64> {
        const auto capacity = platform::machine::volumeCapacity(at);
        if (!capacity) return std::nullopt;
        return DiskSpace::of(*capacity).freeBytes;
    });
}

BenchmarkResult DiskBenchmarkService::measure(int fileSizeMB, const ProgressHandler& report, const QString& folder,
                                              const FreeSpace& freeSpace) {
    BenchmarkResult result;
    result.timestamp = QDateTime::currentDateTime();
    result.folder = folder;
    // Removed when it goes out of scope, whatever happens in between. Made empty first: where it
    // lies (a disk, or memory) is named even when the run does not go on.
    const std::unique_ptr<platform::storage::ScratchFile> file =
        platform::storage::ScratchFile::create(folder + '/' + scratchFileName(), &result.error);
    // Creation failed: the result keeps whatever create() stored in result.error, succeeded stays
    // false and no speeds are set.
    if (!file) return result;
    // Read here, before the free-space check, so a refused run still reports whether the folder
    // lies in memory.
    result.inMemory = file->inMemory();
    // Nothing is written unless the file and the margin fit: a run never fills the disk.
    if (const auto refusal = freeSpaceRefusal(fileSizeMB, freeSpace ? freeSpace(folder) : std::nullopt)) {
        result.notRunReason = *refusal;
        file->closeAndRemove();
        return result;
    }
    // One 4 MiB aligned buffer, as direct I/O needs, reused for every write and every read.
    platform::storage::AlignedBuffer block{size_t(kBlockBytes)};
    if (!block.isValid()) return result;
    std::memset(block.data(), kFillByte, block.size());

    const int blocks = blockCount(fileSizeMB);
    if (report) report(QStringLiteral("Writing to disk\u2026"), 0.1);
    const double start = clockSeconds();
    qint64 written = 0;
    // A short or failed write does not stop the loop; only the first errno is kept, and the
    // shortfall makes succeeded false at the end.
    for (int i = 0; i < blocks; ++i) {
        const qint64 n = file->write(block.data(), kBlockBytes);
        if (n > 0) written += n;
        else if (n < 0 && result.error == 0) result.error = errno;
        if (report) {
            const double speed = megabytesPerSecond(written, clockSeconds() - start);
            // Writing fills the progress span 0.1 to 0.5; with 25 blocks, block 0 reports 0.1 and
            // block 24 reports 0.1 + 24 / 25 × 0.4 = 0.484.
            report(speedText("Write: ", speed), double(i) / double(blocks) * 0.4 + 0.1);
        }
    }
    // The write clock stops only after flushToDevice(), so the write speed includes that flush.
    file->flushToDevice();
    const double writeEnd = clockSeconds();
    // Back to the start, so the read loop reads the blocks just written.
    file->rewind();

    if (report) report(QStringLiteral("Reading from disk\u2026"), 0.55);
    // The speed uses the time up to the end of the flush, not the last per-block figure reported.
    const double writeSpeed = megabytesPerSecond(written, writeEnd - start);

    const double readStart = clockSeconds();
    qint64 readBytes = 0;
    for (int j = 0; j < blocks; ++j) {
        const qint64 n = file->read(block.data(), kBlockBytes);
        if (n > 0) readBytes += n;
        else if (n < 0 && result.error == 0) result.error = errno;
        if (report) {
            const double speed = megabytesPerSecond(readBytes, clockSeconds() - readStart);
            // Reading fills the span 0.55 to 1.0; the last block reports just under 1.0 and
            // "Complete" then reports 1.0.
            report(speedText("Read: ", speed), double(j) / double(blocks) * 0.45 + 0.55);
        }
    }
    const double readEnd = clockSeconds();
    // Both flags are taken from the file after the transfers and before it is removed.
    result.bypassedCache = file->bypassesCache();
    result.inMemory = file->inMemory();
    file->closeAndRemove();
    const double readSpeed = megabytesPerSecond(readBytes, readEnd - readStart);

    if (report) report(QStringLiteral("Complete"), 1.0);
    // Success needs every block written in full and exactly as many bytes read back: for 25
    // blocks, 104857600 bytes each way. The speeds are stored even when this is false.
    result.succeeded = written == qint64(blocks) * kBlockBytes && readBytes == written;
    result.writeSpeedMBs = writeSpeed;
    result.readSpeedMBs = readSpeed;
    // Set again so the result carries the time the run ended, not the time it began.
    result.timestamp = QDateTime::currentDateTime();
    return result;
}
