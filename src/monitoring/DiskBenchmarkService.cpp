// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/DiskBenchmarkService.h"

#include <QUuid>
#include <QtConcurrent>
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/Locations.h"
#include "platform/storage/ScratchFile.h"

namespace {

double clockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double megabytesPerSecond(qint64 bytes, double elapsed) {
    return (double(bytes) / 1048576.0) / std::max(elapsed, 0.001);
}

QString speedText(const char* prefix, double speed) {
    return QString::fromLatin1(prefix) + QString::number(qint64(speed)) + QStringLiteral(" MB/s");
}

}  // namespace

DiskBenchmarkService& DiskBenchmarkService::shared() {
    static DiskBenchmarkService* instance = new DiskBenchmarkService;
    return *instance;
}

int DiskBenchmarkService::blockCount(int fileSizeMB) { return fileSizeMB >= 32 ? fileSizeMB / 4 : 8; }

QString DiskBenchmarkService::scratchFileName() {
    return QStringLiteral("vellomar_ssd_benchmark_") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
           QStringLiteral(".dat");
}

QFuture<BenchmarkResult> DiskBenchmarkService::runBenchmark(int fileSizeMB, ProgressHandler progressHandler) const {
    return QtConcurrent::run([fileSizeMB, progressHandler] {
        return measure(fileSizeMB, progressHandler, scratchFolder());
    });
}

QString DiskBenchmarkService::scratchFolder() { return platform::homeDirectory(); }

QString DiskBenchmarkService::title() { return QStringLiteral("Sequential Disk Benchmark"); }

QString DiskBenchmarkService::cacheNote(const BenchmarkResult& result) {
    if (result.inMemory)
        return QStringLiteral("The scratch folder is kept in memory (tmpfs): these figures measure memory, not a disk");
    if (result.bypassedCache) return QStringLiteral("Page cache bypassed (direct I/O)");
    return QStringLiteral("This file system refused direct I/O: the figures may include the page cache");
}

BenchmarkResult DiskBenchmarkService::measure(int fileSizeMB, const ProgressHandler& report, const QString& folder) {
    BenchmarkResult result;
    result.timestamp = QDateTime::currentDateTime();
    result.folder = folder;
    // Removed when it goes out of scope, whatever happens in between.
    const std::unique_ptr<platform::storage::ScratchFile> file =
        platform::storage::ScratchFile::create(folder + '/' + scratchFileName());
    if (!file) return result;
    platform::storage::AlignedBuffer block{size_t(kBlockBytes)};
    if (!block.isValid()) return result;
    std::memset(block.data(), kFillByte, block.size());

    const int blocks = blockCount(fileSizeMB);
    if (report) report(QStringLiteral("Writing to disk\u2026"), 0.1);
    const double start = clockSeconds();
    qint64 written = 0;
    for (int i = 0; i < blocks; ++i) {
        const qint64 n = file->write(block.data(), kBlockBytes);
        if (n > 0) written += n;
        if (report) {
            const double speed = megabytesPerSecond(written, clockSeconds() - start);
            report(speedText("Write: ", speed), double(i) / double(blocks) * 0.4 + 0.1);
        }
    }
    file->flushToDevice();
    const double writeEnd = clockSeconds();
    file->rewind();

    if (report) report(QStringLiteral("Reading from disk\u2026"), 0.55);
    const double writeSpeed = megabytesPerSecond(written, writeEnd - start);

    const double readStart = clockSeconds();
    qint64 readBytes = 0;
    for (int j = 0; j < blocks; ++j) {
        const qint64 n = file->read(block.data(), kBlockBytes);
        if (n > 0) readBytes += n;
        if (report) {
            const double speed = megabytesPerSecond(readBytes, clockSeconds() - readStart);
            report(speedText("Read: ", speed), double(j) / double(blocks) * 0.45 + 0.55);
        }
    }
    const double readEnd = clockSeconds();
    result.bypassedCache = file->bypassesCache();
    result.inMemory = file->inMemory();
    file->closeAndRemove();
    const double readSpeed = megabytesPerSecond(readBytes, readEnd - readStart);

    if (report) report(QStringLiteral("Complete"), 1.0);
    result.succeeded = written == qint64(blocks) * kBlockBytes && readBytes == written;
    result.writeSpeedMBs = writeSpeed;
    result.readSpeedMBs = readSpeed;
    result.timestamp = QDateTime::currentDateTime();
    return result;
}
