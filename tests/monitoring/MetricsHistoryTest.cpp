// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QThread>
#include <sqlite3.h>

#include "monitoring/history/MetricsHistoryService.h"
#include "support/TestEnvironment.h"

namespace {

using std::chrono::steady_clock;
using Seconds = std::chrono::seconds;

// Fixed wall-clock base for every fake clock and seeded row, so timestamps and range windows in
// the tests are computed relative to one known instant.
constexpr double kNow = 1'700'000'000.0;

// Each range must map to its raw text and length in seconds, and parse back from that text.
// Parsing matches exactly, so "live" in lower case is rejected like the unknown "1h".
TEST(HistoryTimeRange, RawValuesAndSeconds) {
    struct Case {
        HistoryTimeRange range;
        const char* raw;
        double seconds;
    };
    const Case cases[] = {{HistoryTimeRange::live, "Live", 60},
                          {HistoryTimeRange::hours12, "12h", 43200},
                          {HistoryTimeRange::hours24, "24h", 86400},
                          {HistoryTimeRange::days7, "7d", 604800},
                          {HistoryTimeRange::days30, "30d", 2592000}};
    QList<HistoryTimeRange> order;
    for (const Case& c : cases) {
        EXPECT_EQ(rawValue(c.range), c.raw);
        EXPECT_EQ(seconds(c.range), c.seconds);
        EXPECT_EQ(historyTimeRangeFromRawValue(c.raw), c.range);
        order.append(c.range);
    }
    // The list is built in the table's order, so this also checks the order in which all ranges
    // are returned.
    EXPECT_EQ(allHistoryTimeRanges(), order);
    EXPECT_FALSE(historyTimeRangeFromRawValue("1h"));
    EXPECT_FALSE(historyTimeRangeFromRawValue("live"));
}

// The expected figures match floor(k × rows / maxPoints) for k from 0. For 120 rows into 50, the
// step is 2.4, giving 0, 2, 4 (4.8), 7 (7.2), 9 (9.6), 12, and 117 for k = 49. For 7 into 3, it
// gives 0, 2, 4. Fewer rows than points returns every row, and zero rows or zero points returns
// nothing.
TEST(HistoryThinning, PicksEvenlySpacedRowsStartingWithTheOldest) {
    struct Case {
        qsizetype rows, maxPoints;
        QList<qsizetype> prefix;
        qsizetype size;
        qsizetype last;
    };
    const Case cases[] = {
        {120, 50, {0, 2, 4, 7, 9, 12}, 50, 117},
        {30, 50, {0, 1, 2}, 30, 29},
        {50, 50, {0, 1, 2}, 50, 49},
        {3, 2, {0, 1}, 2, 1},
        {100, 1, {0}, 1, 0},
        {7, 3, {0, 2, 4}, 3, 4},
        {0, 50, {}, 0, -1},
        {10, 0, {}, 0, -1},
    };
    for (const Case& c : cases) {
        const auto indices = metrics_history::thinnedIndices(c.rows, c.maxPoints);
        // The rows/maxPoints suffix identifies which case failed.
        EXPECT_EQ(indices.size(), c.size) << c.rows << "/" << c.maxPoints;
        EXPECT_EQ(indices.mid(0, c.prefix.size()), c.prefix) << c.rows << "/" << c.maxPoints;
        // last() on an empty list is not allowed, so the -1 in the empty cases is never compared.
        if (!indices.isEmpty()) {
            EXPECT_EQ(indices.last(), c.last) << c.rows << "/" << c.maxPoints;
        }
        EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
    }
}

// The lambdas capture this, so a test moves time by assigning the fields and the store reads the
// new values on its next call. The FakeClock must therefore outlive the store, which is why each
// test declares it before the store.
struct FakeClock {
    steady_clock::time_point monotonic{Seconds(5000)};
    double unix = kNow;
    MetricsHistoryService::Clock clock() {
        return {[this] { return monotonic; }, [this] { return unix; }};
    }
};

// The answer comes through a callback tied to context. The helper spins the event loop for up to
// five seconds until it arrives, and checks it was delivered on the main thread. If the wait times
// out, context is destroyed on return, and a late answer for a destroyed context is dropped.
QList<MetricDataPoint> fetch(MetricsHistoryService& store, HistoryTimeRange range, int maxPoints = 50) {
    bool done = false;
    QList<MetricDataPoint> rows;
    bool onMainThread = false;
    QObject context;
    store.fetchHistory(range, maxPoints, &context, [&](const QList<MetricDataPoint>& result) {
        rows = result;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_TRUE(onMainThread);
    return rows;
}

// Every field but CPU and name is fixed, so the first test can assert each one back.
void record(MetricsHistoryService& store, double cpu, const QString& name = "Editor") {
    store.recordMetrics(cpu, 8000, 16000, 500, 1, 2, 3, 4, 12.5, 3.25, name, 40.0, 700);
}

// Writes rows straight into a database file, as an earlier run would have left them; the test
// asserts that every statement ran.
[[nodiscard]] ::testing::AssertionResult seed(const QString& path, const QList<QByteArray>& statements) {
    // sqlite3_open can hand back a handle even when it fails, so it is closed on that path too.
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return ::testing::AssertionFailure() << "cannot open " << path.toStdString();
    }
    MetricsHistoryService creator(path);  // creates the table through the store itself
    // The store creates the schema itself. Waiting for it to go idle ensures the table exists
    // before the INSERTs run on this separate connection.
    creator.waitUntilIdle();
    for (const QByteArray& sql : statements) {
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return ::testing::AssertionFailure() << "failed: " << sql.constData();
        }
    }
    sqlite3_close(db);
    return ::testing::AssertionSuccess();
}

// The gap is measured on the monotonic clock from the last kept sample, not the last offer. 59 is
// 29 s after 0-then-30's kept 30, so it is dropped. 60 is only 1 s after the offer at 59 but 30 s
// after 30, so it is kept. With cpu incremented per offer, the kept samples are 1, 3, 6 and 7.
TEST(MetricsHistoryStore, KeepsOneSampleEveryThirtySeconds) {
    testenv::ScratchDir dir;
    FakeClock clock;
    MetricsHistoryService store(dir / "Harborstead/metrics_history.sqlite", clock.clock());
    struct Offer {
        int atSecond;
        bool kept;
    };
    const Offer offers[] = {{0, true}, {10, false}, {30, true}, {45, false}, {59, false}, {60, true}, {100, true}};
    const auto start = clock.monotonic;
    int cpu = 0;
    for (const Offer& offer : offers) {
        clock.monotonic = start + Seconds(offer.atSecond);
        clock.unix = kNow + offer.atSecond;
        record(store, ++cpu);
    }
    // The wall clock going backwards (a clock change) does not disturb the monotonic gap.
    clock.unix = kNow - 3600;
    // At 130 s, 30 s after the sample kept at 100 s, this one is kept. Its wall time of kNow −
    // 3600 sorts it before all the others, hence 99 first.
    clock.monotonic = start + Seconds(130);
    record(store, 99);

    const auto rows = fetch(store, HistoryTimeRange::hours24);
    QList<double> cpus;
    for (const auto& row : rows) cpus << row.cpuPercent;
    EXPECT_EQ(cpus, (QList<double>{99, 1, 3, 6, 7}));  // ordered by timestamp

    // Row 0 is the backwards-clock sample, so rows[1] is the one offered at second 0. Its
    // timestamp was stored in seconds and comes back in milliseconds.
    const MetricDataPoint& first = rows[1];
    EXPECT_EQ(first.timestamp.toMSecsSinceEpoch(), qint64(kNow * 1000));
    EXPECT_EQ(first.ramUsedBytes, 8000u);
    EXPECT_EQ(first.ramTotalBytes, 16000u);
    EXPECT_EQ(first.diskUsedBytes, 500);
    EXPECT_EQ(first.diskReadBps, 1);
    EXPECT_EQ(first.diskWriteBps, 2);
    EXPECT_EQ(first.downloadBps, 3);
    EXPECT_EQ(first.uploadBps, 4);
    EXPECT_EQ(first.gpuPercent, 12.5);
    EXPECT_EQ(first.batteryWatts, 3.25);
    EXPECT_EQ(first.topAppName, "Editor");
    EXPECT_DOUBLE_EQ(first.topAppCpu, 40.0);
    EXPECT_EQ(first.topAppRamBytes, 700u);
}

// A machine without a graphics or power reading stores none (NULL in the file): no row says 0 % or
// 0 W for what was never measured. A measured 0 % is a reading; a 0 W draw is none, as the live
// card shows it, so the rows earlier versions wrote with 0 W where there was no reading read as none.
TEST(MetricsHistoryStore, AReadingNotTakenIsStoredAsNone) {
    testenv::ScratchDir dir;
    const QString path = dir / "h.sqlite";
    ASSERT_TRUE(seed(path, {"INSERT INTO system_telemetry (timestamp, cpu_percent, ram_used, ram_total, gpu_percent, "
                            "battery_watts, top_app_name) VALUES (" + QByteArray::number(kNow - 60, 'f', 0) +
                            ", 4, 8000, 16000, NULL, 0.0, 'Earlier');"}));
    FakeClock clock;
    MetricsHistoryService store(path, clock.clock());
    store.recordMetrics(5, 8000, 16000, 500, 1, 2, 3, 4, std::nullopt, std::nullopt, "Editor", 1, 2);
    // Both clocks advance 30 s so the second sample is not dropped by the one-per-thirty-seconds
    // rule.
    clock.monotonic += Seconds(30);
    clock.unix += 30;
    store.recordMetrics(6, 8000, 16000, 500, 1, 2, 3, 4, 0.0, 7.5, "Editor", 1, 2);
    const auto rows = fetch(store, HistoryTimeRange::hours12);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows[0].batteryWatts) << "an earlier file's 0 W is no reading";
    EXPECT_FALSE(rows[1].gpuPercent);
    EXPECT_FALSE(rows[1].batteryWatts);
    EXPECT_EQ(rows[2].gpuPercent, 0.0) << "a measured 0 % is a reading";
    EXPECT_EQ(rows[2].batteryWatts, 7.5);
    // Waits for the store's pending writes before the file is read over a separate connection.
    store.waitUntilIdle();

    // In the file, what was not read is NULL.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // The 'Editor' filter leaves out the seeded row. Each row contributes two flags, so the
    // expected four values are the first sample's two NULLs followed by the second sample's two
    // set values.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT battery_watts IS NULL, gpu_percent IS NULL FROM system_telemetry "
                                     "WHERE top_app_name = 'Editor' ORDER BY timestamp", -1, &statement, nullptr),
              SQLITE_OK);
    QList<int> nulls;
    while (sqlite3_step(statement) == SQLITE_ROW)
        nulls << sqlite3_column_int(statement, 0) << sqlite3_column_int(statement, 1);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(nulls, (QList<int>{1, 1, 0, 0}));
}

TEST(MetricsHistoryStore, TextIsBoundNeverSpliced) {
    testenv::ScratchDir dir;
    FakeClock clock;
    MetricsHistoryService store(dir / "h.sqlite", clock.clock());
    // Quotes, statement-like text and non-ASCII letters must come back unchanged, and the table
    // must still be there for the fetch to find the row.
    const QString name = "O'Brien\"); DROP TABLE system_telemetry; -- Ünïcode";
    record(store, 5, name);
    const auto rows = fetch(store, HistoryTimeRange::hours12);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].topAppName, name);
}

// The seeded rows sit at 30 days + 10 s, 29 days, 13 hours and 60 s before kNow. The store is
// opened only after seeding, so the oldest row is pruned at startup.
TEST(MetricsHistoryStore, ReadsOddRowsPrunesOldOnesAndFiltersByRange) {
    testenv::ScratchDir dir;
    const QString path = dir / "h.sqlite";
    // Three decimals keep sub-second precision in the seeded timestamps.
    auto at = [](double secondsAgo) { return QByteArray::number(kNow - secondsAgo, 'f', 3); };
    ASSERT_TRUE(seed(path, {
        "INSERT INTO system_telemetry (timestamp, cpu_percent) VALUES (" + at(2592000 + 10) + ", 1);",  // 30 days + 10 s
        "INSERT INTO system_telemetry (timestamp, cpu_percent, ram_total, ram_used, top_app_ram, top_app_name) VALUES (" +
            at(29 * 86400) + ", 2, 0, -5, -7, NULL);",
        "INSERT INTO system_telemetry (timestamp, cpu_percent, ram_total) VALUES (" + at(13 * 3600) + ", 3, NULL);",
        "INSERT INTO system_telemetry (timestamp, cpu_percent, ram_total, top_app_name) VALUES (" + at(60) +
            ", 4, -3, 'Shell');",
    }));

    FakeClock clock;
    MetricsHistoryService store(path, clock.clock());
    auto cpus = [](const QList<MetricDataPoint>& rows) {
        QList<double> values;
        for (const auto& row : rows) values << row.cpuPercent;
        return values;
    };
    const auto month = fetch(store, HistoryTimeRange::days30);
    EXPECT_EQ(cpus(month), (QList<double>{2, 3, 4}));  // the 30-day-old row was pruned at start
    ASSERT_EQ(month.size(), 3);
    // The 29-day row stored ram_total 0, ram_used −5, top_app_ram −7 and a NULL name. These read
    // back as a total of 1, zero used bytes, zero app bytes and the name "App". A NULL or negative
    // total (rows 3 and 4) also reads as 1.
    EXPECT_EQ(month[0].ramTotalBytes, 1u);
    EXPECT_EQ(month[0].ramUsedBytes, 0u);
    EXPECT_EQ(month[0].topAppRamBytes, 0u);
    EXPECT_EQ(month[0].topAppName, "App");
    EXPECT_EQ(month[1].ramTotalBytes, 1u);
    EXPECT_EQ(month[2].ramTotalBytes, 1u);
    EXPECT_EQ(month[2].topAppName, "Shell");

    // The 29-day row falls outside seven days, and the 13-hour row is inside 24 hours but outside
    // 12.
    EXPECT_EQ(cpus(fetch(store, HistoryTimeRange::days7)), (QList<double>{3, 4}));
    EXPECT_EQ(cpus(fetch(store, HistoryTimeRange::hours24)), (QList<double>{3, 4}));
    EXPECT_EQ(cpus(fetch(store, HistoryTimeRange::hours12)), (QList<double>{4}));
    // Thinning 3 rows to 2 picks indices 0 and floor(3/2) = 1, so the newest row is the one
    // dropped.
    EXPECT_EQ(cpus(fetch(store, HistoryTimeRange::days30, 2)), (QList<double>{2, 3}));
    EXPECT_TRUE(fetch(store, HistoryTimeRange::days30, 0).isEmpty());
}

// No clock is given, so the store runs on its default clock. The row recorded first shows that
// live returns nothing even when data exists.
TEST(MetricsHistoryStore, LiveAnswersAtOnceWithNothing) {
    testenv::ScratchDir dir;
    MetricsHistoryService store(dir / "h.sqlite");
    record(store, 1);
    bool called = false;
    store.fetchHistory(HistoryTimeRange::live, 50, nullptr, [&](const QList<MetricDataPoint>& rows) {
        called = true;
        EXPECT_TRUE(rows.isEmpty());
    });
    // The callback ran inside fetchHistory itself, with a null context and no event loop run.
    EXPECT_TRUE(called);  // synchronously, before any event loop ran
}

TEST(MetricsHistoryStore, UnusableDatabasesLeaveAWorkingStoreAndOneLine) {
    testenv::ScratchDir dir;
    // A regular file stands where the data folder should be, so creating the folder beneath it
    // fails.
    const QString blocker = dir.writeFile("blocker", 3);  // a file where the folder should be

    struct Case {
        const char* what;
        std::optional<QString> path;
        bool printsLine;
    };
    const Case cases[] = {
        {"folder cannot be created", blocker + "/Harborstead/metrics_history.sqlite", true},
        {"no data folder", std::nullopt, false},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        MetricsHistoryService store(c.path);
        // Waiting for idle ensures the open attempt, and any line it prints, happens before the
        // capture ends.
        store.waitUntilIdle();
        const std::string output = testing::internal::GetCapturedStdout();
        // A failed open prints exactly this one line. Having no path at all is silent.
        EXPECT_EQ(output, c.printsLine ? "Failed to open SQLite metrics history database\n" : "") << c.what;
        record(store, 1);
        // Either way the store still accepts a sample and answers a fetch, with nothing stored.
        EXPECT_TRUE(fetch(store, HistoryTimeRange::hours24).isEmpty()) << c.what;
    }
}

TEST(MetricsHistoryStore, AnswersForAContextThatIsGoneAreDropped) {
    testenv::ScratchDir dir;
    MetricsHistoryService store(dir / "h.sqlite");
    record(store, 1);
    bool called = false;
    auto* context = new QObject;
    store.fetchHistory(HistoryTimeRange::hours24, 50, context, [&](const QList<MetricDataPoint>&) { called = true; });
    // The store has finished the query, but the answer has not yet been delivered through the
    // event loop.
    store.waitUntilIdle();
    delete context;
    // Running the loop briefly would deliver a pending answer. Since context is gone, none
    // arrives.
    QTest::qWait(50);
    EXPECT_FALSE(called);
}

// The default path lies in the data folder under the test's home.
TEST(MetricsHistoryStore, SharedStoreLivesInTheApplicationDataFolder) {
    EXPECT_EQ(MetricsHistoryService::defaultDatabasePath(),
              testenv::home() + "/.local/share/Harborstead/metrics_history.sqlite");
}

}  // namespace
