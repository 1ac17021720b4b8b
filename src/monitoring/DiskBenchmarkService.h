// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures the sequential write and read speed of the disk that holds the home folder (not the
// temporary folder, which is often a tmpfs in memory): writes a scratch file past the page cache,
// forces it onto the device, reads it back and removes it, reporting progress on the way.

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <functional>
#include <optional>

struct BenchmarkResult {
    double writeSpeedMBs = 0;  // MB per second, a MB being 1048576 bytes
    double readSpeedMBs = 0;
    QDateTime timestamp;
    // Whether the transfers bypassed the page cache. False when the file system does not allow
    // it: the figures then may include the effect of caching.
    bool bypassedCache = false;
    // Whether the scratch file lay on a file system kept in memory (tmpfs): the figures then
    // measure memory, not a disk.
    bool inMemory = false;
    // Whether every block was written and read back. False when the scratch file could not be
    // made or a transfer fell short: the speeds then measure nothing and are not to be shown.
    bool succeeded = false;

    QString folder;  // where the scratch file was written
    // Why the run did not start, when it did not for a reason the user can act on (too little free
    // space: the run never fills a disk); empty otherwise.
    QString notRunReason;
    // The system's error that kept the scratch file from being made, written or read (errno), where
    // one was met; 0 otherwise.
    int error = 0;

    bool operator==(const BenchmarkResult&) const = default;
};

class DiskBenchmarkService {
public:
    using ProgressHandler = std::function<void(const QString& text, double fraction)>;

    static DiskBenchmarkService& shared();

    // Runs the measurement on a worker with a file of about `fileSizeMB` MB in scratchFolder().
    // The handler is called on that worker.
    QFuture<BenchmarkResult> runBenchmark(int fileSizeMB, ProgressHandler progressHandler = {}) const;

    // The home folder: the disk the user's files live on.
    static QString scratchFolder();

    // The panel's title: "Sequential Disk Benchmark".
    static QString title();
    // What the figures of a finished run measure: "Page cache bypassed (direct I/O)", or why not.
    static QString cacheNote(const BenchmarkResult& result);

    // The bytes free to the user on the volume holding a folder; none when it cannot be read.
    using FreeSpace = std::function<std::optional<qint64>(const QString& folder)>;

    // The measurement itself, on the calling thread, with the scratch file in `folder`. It writes
    // nothing unless the volume has the file's size plus kFreeSpaceMargin free.
    static BenchmarkResult measure(int fileSizeMB, const ProgressHandler& progressHandler, const QString& folder);
    static BenchmarkResult measure(int fileSizeMB, const ProgressHandler& progressHandler, const QString& folder,
                                   const FreeSpace& freeSpace);
    // The free space a run of that size needs: its scratch file plus the margin it leaves.
    static qint64 requiredFreeBytes(int fileSizeMB);
    // Why a run does not start with `freeBytes` free (none: unknown), or nothing when it may.
    static std::optional<QString> freeSpaceRefusal(int fileSizeMB, std::optional<qint64> freeBytes);

    // 4 MiB blocks written: a quarter of the size when it is 32 or more, else 8.
    static int blockCount(int fileSizeMB);
    // "vellomar_ssd_benchmark_" + a fresh UUID + ".dat"
    static QString scratchFileName();

    static constexpr qint64 kBlockBytes = 4194304;
    // What a run leaves free beside its scratch file, so that it never fills the disk.
    static constexpr qint64 kFreeSpaceMargin = 1'000'000'000;
    static constexpr char kFillByte = char(0xA5);

private:
    DiskBenchmarkService() = default;
};
