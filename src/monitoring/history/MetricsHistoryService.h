// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rolling 30-day history of the machine's vitals in an SQLite database: at most one sample every
// 30 seconds is kept, and a chart asks for a range thinned to a number of points. All database
// work runs in order on one owner thread; callers never wait for it.

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "monitoring/history/MetricsHistoryRecords.h"

struct sqlite3;
class SerialWorkQueue;

class MetricsHistoryService {
public:
    struct Clock {
        std::function<std::chrono::steady_clock::time_point()> monotonic;  // the 30-second gap
        std::function<double()> unixSeconds;                               // stored timestamps
    };
    static Clock systemClock();

    // The store on "metrics_history.sqlite" in the application's "Harborstead" data folder.
    static MetricsHistoryService& shared();
    // "<Application Support>/Harborstead/metrics_history.sqlite"; nothing without that folder.
    static std::optional<QString> defaultDatabasePath();

    // Opens (creating when missing) the database at `databasePath`, then creates the table and
    // prunes rows older than 30 days, in that order, before any later work. Without a path, or
    // when the database cannot be opened, the store accepts every call and keeps nothing; a
    // database another process keeps locked is opened again with the first sample or fetch at
    // least `kReopenGapSeconds` later.
    explicit MetricsHistoryService(std::optional<QString> databasePath, Clock clock = systemClock());
    ~MetricsHistoryService();
    MetricsHistoryService(const MetricsHistoryService&) = delete;
    MetricsHistoryService& operator=(const MetricsHistoryService&) = delete;

    // Offers one sample; it is stored unless less than 30 seconds passed since the last one kept.
    // A graphics share or a power draw the machine did not give is stored as none, never as 0.
    void recordMetrics(double cpuPercent, quint64 ramUsed, quint64 ramTotal, qint64 diskUsed, qint64 diskReadBps,
                       qint64 diskWriteBps, qint64 downloadBps, qint64 uploadBps, std::optional<double> gpuPercent,
                       std::optional<double> batteryWatts, const QString& topAppName, double topAppCpu, quint64 topAppRam);

    using Completion = std::function<void(const QList<MetricDataPoint>&)>;
    // The range's rows, oldest first, thinned to at most `maxPoints`. The completion runs on the
    // main thread (dropped when a given `context` is destroyed first), except for `live`: then it
    // runs at once, on the calling thread, with an empty list.
    void fetchHistory(HistoryTimeRange range, int maxPoints, QObject* context, Completion completion);

    // Blocks until all work queued so far has run.
    void waitUntilIdle();

    // Where a damaged database file is moved aside: "<path>.corrupt-<YYYY-MM-DD>", with "-2",
    // "-3", ... added when that name is taken.
    static QString corruptFilePath(const QString& databasePath, const QDate& today);

    static constexpr double kMinimumGapSeconds = 30;
    static constexpr double kRetentionSeconds = 2592000;
    // How long after an open that found the database locked the next open is tried.
    static constexpr double kReopenGapSeconds = 30;

private:
    void openDatabase(const std::optional<QString>& path);
    // Whether the database is open, opening it again when it was locked and the gap has passed.
    bool reopenWhenDue();
    // Reads how a write went (an SQLite result code): a failure is said once, until one succeeds.
    void wrote(int rc);
    void createTable();
    void pruneOldRecords();
    QList<MetricDataPoint> selectSince(double since);

    Clock m_clock;
    sqlite3* m_db = nullptr;  // touched only on the owner thread
    // Owner thread only: where the database is, and whether and when an open found it locked.
    std::optional<QString> m_path;
    bool m_retryOpen = false;
    std::optional<std::chrono::steady_clock::time_point> m_lastOpenAttempt;
    std::optional<std::chrono::steady_clock::time_point> m_lastRecordedTimestamp;  // owner thread only
    bool m_writeFailureSaid = false;  // owner thread only: a write failed, was said, and none went since
    std::unique_ptr<SerialWorkQueue> m_queue;
};
