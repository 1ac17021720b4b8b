// SPDX-License-Identifier: GPL-3.0-or-later
// The history is the program's own database by what it holds: a history it makes carries its mark,
// an earlier version's unmarked history is adopted with its samples, and anything else at its place
// (another program's database, its own settings, a user's document, behind a link or not) is left
// byte for byte as it was while the history stays off and the window says why.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <atomic>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

#include "HistoryFetch.h"
#include "monitoring/history/HistoryFileMark.h"
#include "monitoring/history/HistorySchema.h"
#include "monitoring/history/MetricsHistoryService.h"
#include "support/FileChecks.h"
#include "support/HeardNotices.h"
#include "support/HostileFiles.h"
#include "support/SentenceNames.h"
#include "support/TestEnvironment.h"

namespace {

bool runSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The mark in the header of the database at `path`.
quint32 markOf(const QString& path) {
    const QByteArray header = testenv::contents(path).left(100);
    if (header.size() < 100) return 0;
    return quint32(quint8(header[68])) << 24 | quint32(quint8(header[69])) << 16 | quint32(quint8(header[70])) << 8 |
           quint32(quint8(header[71]));
}

QStringList entriesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

const QByteArray kThesis = "This thesis studies how harbours silted up between 1700 and 1850.\n"
                           "Chapter one reads the pilots' logs.\nChapter two compares four towns.\n"
                           "The conclusion weighs cost against trade.\n";

struct Foreign {
    const char* name;
    std::function<bool(const QString&)> make;  // the user's file
    enum class Reach { link, secondName, itself } reach;
    const char* holds;
};

TEST(MetricsHistoryOwnFile, AFileThatIsNotItsHistoryIsLeftByteForByteAndTheHistoryIsOff) {
    // A browser's places database: another mark, a write-ahead log, its own tables.
    const auto browserDatabase = [](const QString& p) {
        return runSql(p, "PRAGMA application_id = 1; PRAGMA journal_mode = WAL;"
                         "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT);"
                         "INSERT INTO moz_places (url) VALUES ('https://example.org/');");
    };
    // A plain database of another program's, without a mark, in the same journal mode as the history.
    const auto unmarkedDatabase = [](const QString& p) {
        return runSql(p, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('shopping');");
    };
    // Its own settings file, with the ledger and the walkthrough's flag.
    const auto settings = [](const QString& p) {
        return testenv::writeBytes(p, "[General]\nharborstead.has_completed_onboarding_v4=bool:true\n"
                                      "harborstead.stats.storage_freed=int:123456\n");
    };
    const auto thesis = [](const QString& p) { return testenv::writeBytes(p, kThesis); };
    // Five readings of 2019, which a history's pruning would drop.
    const char* readings2019 = "INSERT INTO system_telemetry (timestamp) VALUES (1546300800), (1546387200), "
                               "(1546473600), (1546560000), (1546646400);";
    // A user's own database whose only table bears the history's name, with the user's columns.
    const auto sameTableName = [readings2019](const QString& p) {
        return runSql(p, "CREATE TABLE system_telemetry (id INTEGER PRIMARY KEY, timestamp REAL, station TEXT, "
                         "rainfall_mm REAL);") &&
               runSql(p, readings2019);
    };
    // The history's own tables, and a column the user added.
    const auto extraColumn = [readings2019](const QString& p) {
        return runSql(p, metrics_history::kSchema) && runSql(p, "ALTER TABLE system_telemetry ADD COLUMN note TEXT;") &&
               runSql(p, readings2019);
    };
    // The history's own tables, and a table of the user's beside them.
    const auto extraTable = [readings2019](const QString& p) {
        return runSql(p, metrics_history::kSchema) && runSql(p, "CREATE TABLE notes (body TEXT);") &&
               runSql(p, readings2019);
    };
    using Reach = Foreign::Reach;
    const QList<Foreign> cases{
        {"a link to a browser's database", browserDatabase, Reach::link, "another program's database"},
        {"a link to another program's unmarked database", unmarkedDatabase, Reach::link, "another program's database"},
        {"a link to its own settings file", settings, Reach::link, "something that is not a database"},
        {"a link to a thesis", thesis, Reach::link, "something that is not a database"},
        {"a second name of a thesis", thesis, Reach::secondName, "something that is not a database"},
        {"another program's database put in its place", browserDatabase, Reach::itself, "another program's database"},
        {"a link to a database whose only table bears the history's name", sameTableName, Reach::link,
         "another program's database"},
        {"a link to the history's tables with a column of the user's", extraColumn, Reach::link,
         "another program's database"},
        {"the history's tables with a column of the user's in its place", extraColumn, Reach::itself,
         "another program's database"},
        {"a link to the history's tables with a table of the user's beside them", extraTable, Reach::link,
         "another program's database"},
    };
    for (const Foreign& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchDir dir;
        dir.makeDir("data/Harborstead");
        dir.makeDir("elsewhere");
        const QString path = dir / "data/Harborstead/metrics_history.sqlite";
        const QString target = c.reach == Reach::itself ? path : dir / "elsewhere/users-file";
        ASSERT_TRUE(c.make(target));
        if (c.reach == Reach::link) {
            ASSERT_TRUE(QFile::link(target, path));
        } else if (c.reach == Reach::secondName) {
            ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        }
        const QByteArray before = testenv::contents(target);
        const QStringList beside = entriesIn(dir / "elsewhere");
        testenv::HeardNotices heard;
        testing::internal::CaptureStdout();
        {
            MetricsHistoryService store(path);
            store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
            EXPECT_TRUE(fetch24h(store).isEmpty()) << "nothing is recorded";
        }
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testenv::contents(target), before) << "the file is byte for byte as it was";
        EXPECT_EQ(entriesIn(dir / "elsewhere"), beside) << "nothing set aside or left beside it";
        EXPECT_EQ(entriesIn(dir / "data/Harborstead"), QStringList{"metrics_history.sqlite"});
        if (c.reach == Reach::link) {
            EXPECT_EQ(QFile::symLinkTarget(path), target) << "the link stays as the user made it";
        }
        EXPECT_EQ(heard.notices.size(), 1) << output;
        if (heard.notices.size() != 1) continue;
        const platform::Notice& notice = heard.notices.first();
        EXPECT_EQ(notice.title, "History Is Off");
        EXPECT_TRUE(notice.message.contains(path)) << notice.message.toStdString();
        EXPECT_TRUE(notice.message.contains(c.holds)) << notice.message.toStdString();
        if (c.reach == Reach::link) {
            EXPECT_TRUE(notice.message.contains("is a link to " + testenv::named(target))) << notice.message.toStdString();
        }
    }
}

TEST(MetricsHistoryOwnFile, ANewHistoryCarriesTheMarkAndAnEarlierVersionsIsAdoptedWithItsSamples) {
    testenv::ScratchDir dir;
    const QString fresh = dir / "fresh/metrics_history.sqlite";
    {
        MetricsHistoryService store(fresh);
        store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
        ASSERT_EQ(fetch24h(store).size(), 1);
    }
    EXPECT_EQ(markOf(fresh), quint32(metrics_history::kApplicationId));

    // An earlier version's history: the same tables, no mark; at its own place and behind a link.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "behind a link" : "at its place");
        testenv::ScratchDir home;
        const QString earlier = home / (linked ? "dotfiles/history.sqlite" : "Harborstead/metrics_history.sqlite");
        home.makeDir("Harborstead");
        home.makeDir("dotfiles");
        ASSERT_TRUE(QFile::copy(fresh, earlier));
        ASSERT_TRUE(runSql(earlier, "PRAGMA application_id = 0;"));
        ASSERT_EQ(markOf(earlier), 0u);
        const QString path = home / "Harborstead/metrics_history.sqlite";
        if (linked) {
            ASSERT_TRUE(QFile::link(earlier, path));
        }
        testenv::HeardNotices heard;
        {
            MetricsHistoryService store(path);
            EXPECT_EQ(fetch24h(store).size(), 1) << "its samples are kept";
        }
        EXPECT_TRUE(heard.notices.isEmpty());
        EXPECT_EQ(markOf(earlier), quint32(metrics_history::kApplicationId)) << "and it carries the mark from now on";
    }
}

// A marked history whose pages are damaged past its catalogue opens, and then no write goes in:
// that is said once in the window, however many samples follow.
TEST(MetricsHistoryOwnFile, AFailedWriteIsSaidOnce) {
    testenv::ScratchDir dir;
    const QString path = dir / "Harborstead/metrics_history.sqlite";
    {
        MetricsHistoryService store(path);
        store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
        ASSERT_EQ(fetch24h(store).size(), 1);
    }
    // Enough samples for the table and its index to take pages of their own past the first.
    ASSERT_TRUE(runSql(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                             "INSERT INTO system_telemetry (timestamp, top_app_name) "
                             "SELECT strftime('%s', 'now') - i, 'Editor with a long window title' FROM n;"));
    QList<int> roots;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE tbl_name = 'system_telemetry';", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) roots << sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    ASSERT_EQ(roots.size(), 2);
    // The pages of the table and its index overwritten; the first page, the catalogue, kept.
    QByteArray bytes = testenv::contents(path);
    const int pageSize = 4096;
    for (const int root : roots) {
        ASSERT_GT(root, 1);
        ASSERT_LE(qsizetype(root) * pageSize, bytes.size());
        bytes.replace(qsizetype(root - 1) * pageSize, pageSize, QByteArray(pageSize, '\x5a'));
    }
    ASSERT_TRUE(testenv::writeBytes(path, bytes));
    ASSERT_EQ(markOf(path), quint32(metrics_history::kApplicationId));

    std::atomic<double> seconds{1000};
    const MetricsHistoryService::Clock clock{
        [&seconds] {
            return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(seconds.load())));
        },
        [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }};
    testenv::HeardNotices heard;
    testing::internal::CaptureStdout();
    {
        MetricsHistoryService store(path, clock);
        for (int sample = 0; sample < 3; ++sample) {
            store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
            store.waitUntilIdle();
            seconds = seconds + 31;
        }
    }
    const std::string output = testing::internal::GetCapturedStdout();
    QList<platform::Notice> failed;
    for (const platform::Notice& notice : heard.notices)
        if (notice.title == "History Not Recorded") failed << notice;
    ASSERT_EQ(failed.size(), 1) << output;
    EXPECT_TRUE(failed.first().message.contains(testenv::named(path))) << failed.first().message.toStdString();
    EXPECT_TRUE(failed.first().message.contains("malformed")) << failed.first().message.toStdString();
}

}  // namespace
