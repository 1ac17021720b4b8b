// SPDX-License-Identifier: GPL-3.0-or-later
// A history file that is not a database is moved aside, kept, and replaced by a fresh store; one
// another process keeps locked at start is waited for a moment, and opened again later when the
// lock outlasts that wait. The user's own links are the user's layout: a linked data folder above the
// file and a link at the file to a regular file of the user's are followed, anything else behind a
// link turns history off with one line and leaves the link alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>
#include <thread>

#include "HistoryFetch.h"
#include "monitoring/history/HistoryFileMark.h"
#include "monitoring/history/MetricsHistoryService.h"
#include "support/FileChecks.h"
#include "support/HeardNotices.h"
#include "support/SentenceNames.h"
#include "support/TestEnvironment.h"

namespace {

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool link(const QString& target, const QString& at) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

TEST(MetricsHistoryRecovery, TheUsersLinksAboveTheFileAndAtItAreFollowed) {
    testenv::ScratchDir dir;
    // ~/.local/share kept on another disk (or in a dotfiles repository), linked the way Stow links.
    dir.makeDir("disk/share");
    dir.makeDir("home/.local");
    ASSERT_TRUE(link("../../disk/share", dir / "home/.local/share"));
    // The database itself linked to a file of the user's elsewhere, which holds an earlier sample.
    dir.makeDir("dotfiles");
    {
        MetricsHistoryService earlier(dir / "dotfiles/history.sqlite");
        earlier.recordMetrics(5, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Earlier", 1, 2);
        ASSERT_EQ(fetch24h(earlier).size(), 1);
    }
    dir.makeDir("home/elsewhere/Harborstead");
    ASSERT_TRUE(link(dir / "dotfiles/history.sqlite", dir / "home/elsewhere/Harborstead/metrics_history.sqlite"));

    struct Case {
        const char* name;
        QString path;
        QString file;  // where the samples land
        int rows;
    };
    const QList<Case> cases{
        {"a linked data folder", dir / "home/.local/share/Harborstead/metrics_history.sqlite",
         dir / "disk/share/Harborstead/metrics_history.sqlite", 1},
        {"a linked database", dir / "home/elsewhere/Harborstead/metrics_history.sqlite", dir / "dotfiles/history.sqlite", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        {
            MetricsHistoryService store(c.path);
            store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
            EXPECT_EQ(fetch24h(store).size(), c.rows) << "history is on";
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(QFileInfo(c.file).isFile());
        MetricsHistoryService again(c.file);
        EXPECT_EQ(fetch24h(again).size(), c.rows) << "the samples are in the user's file";
    }
    EXPECT_TRUE(isLink(dir / "home/.local/share"));
    EXPECT_TRUE(isLink(dir / "home/elsewhere/Harborstead/metrics_history.sqlite")) << "the link stays a link";
}

// The history linked into a dotfiles folder named in Latin-1 (not UTF-8) is followed by its exact
// bytes: its samples land there, and nothing is made under a lookalike name.
TEST(MetricsHistoryRecovery, ALinkIntoAFolderNamedInLatin1IsFollowed) {
    testenv::ScratchDir dir;
    const QByteArray dotfiles = QFile::encodeName(dir.makeDir("dotfiles"));
    const QByteArray folder = dotfiles + "/caf\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray kept = folder + "/history.sqlite";
    const int made = ::open(kept.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    const QString path = dir.makeDir("share/Harborstead") + "/metrics_history.sqlite";
    ASSERT_EQ(::symlink(kept.constData(), QFile::encodeName(path).constData()), 0);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        testing::internal::CaptureStdout();
        {
            MetricsHistoryService store(path);
            store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
            EXPECT_EQ(fetch24h(store).size(), start) << "history is on, and kept from one start to the next";
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    struct stat st {};
    ASSERT_EQ(::stat(kept.constData(), &st), 0);
    EXPECT_GT(st.st_size, 0) << "the samples are in the user's file";
    EXPECT_TRUE(isLink(path));
    QList<QByteArray> names;
    if (DIR* listing = ::opendir(dotfiles.constData())) {
        while (const dirent* entry = ::readdir(listing))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0) names << entry->d_name;
        ::closedir(listing);
    }
    EXPECT_EQ(names, QList<QByteArray>{"caf\xE9"}) << "no folder made under another name";
}

TEST(MetricsHistoryRecovery, ALinkToAnythingButARegularFileTurnsHistoryOffAndStaysAndSaysWhereItLed) {
    struct Case {
        const char* name;
        std::function<bool(const testenv::ScratchDir&)> makeTarget;  // made at "target"
        const char* what;  // what the notice says stands where the link leads
    };
    const QList<Case> cases{
        {"a folder", [](const testenv::ScratchDir& d) { return QDir().mkpath(d / "target"); }, ", which is a folder"},
        {"a FIFO", [](const testenv::ScratchDir& d) { return ::mkfifo(QFile::encodeName(d / "target").constData(), 0600) == 0; },
         ", which is a FIFO"},
        {"nothing", [](const testenv::ScratchDir&) { return true; }, ", where nothing is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchDir dir;
        ASSERT_TRUE(c.makeTarget(dir));
        const QString path = dir / "Harborstead/metrics_history.sqlite";
        dir.makeDir("Harborstead");
        ASSERT_TRUE(link(dir / "target", path));
        testenv::HeardNotices heard;
        testing::internal::CaptureStdout();
        {
            MetricsHistoryService store(path);
            store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
            EXPECT_TRUE(fetch24h(store).isEmpty());
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  ("Failed to open SQLite metrics history database: " + path + " is a link to " + dir / "target" + c.what +
                   "; left it as it is\n")
                      .toStdString());
        EXPECT_TRUE(isLink(path)) << "the user's link is left as it is";
        ASSERT_EQ(heard.notices.size(), 1);
        EXPECT_TRUE(heard.notices.first().message.contains("is a link to " + testenv::named(dir / "target") + c.what))
            << heard.notices.first().message.toStdString();
    }
}

TEST(MetricsHistoryRecovery, DamagedFileIsSetAsideAndAFreshStoreKeepsSamples) {
    testenv::ScratchDir dir;
    const QByteArray garbage = QByteArray("this is not a database, just some text\n").repeated(200);
    const QString path = dir / "Harborstead/metrics_history.sqlite";
    QDir().mkpath(dir / "Harborstead");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    const QString aside = MetricsHistoryService::corruptFilePath(path, QDate::currentDate());

    testing::internal::CaptureStdout();
    {
        MetricsHistoryService store(path);
        store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
        EXPECT_EQ(fetch24h(store).size(), 1) << "the fresh database keeps samples";
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("moved it aside"), std::string::npos) << output;
    EXPECT_EQ(output.find("Failed to open"), std::string::npos) << output;

    EXPECT_EQ(testenv::contents(aside), garbage) << "the damaged file is kept untouched";

    // The next start opens the fresh database quietly and finds the sample again.
    testing::internal::CaptureStdout();
    MetricsHistoryService again(path);
    EXPECT_EQ(fetch24h(again).size(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(MetricsHistoryRecovery, SetAsideNamesNeverReplaceAnEarlierOne) {
    testenv::ScratchDir dir;
    const QString path = dir / "metrics_history.sqlite";
    const QDate day(2026, 12, 12);
    EXPECT_EQ(MetricsHistoryService::corruptFilePath(path, day), path + ".corrupt-2026-12-12");
    dir.writeFile("metrics_history.sqlite.corrupt-2026-12-12", 1);
    EXPECT_EQ(MetricsHistoryService::corruptFilePath(path, day), path + ".corrupt-2026-12-12-2");
    dir.writeFile("metrics_history.sqlite.corrupt-2026-12-12-2", 1);
    EXPECT_EQ(MetricsHistoryService::corruptFilePath(path, day), path + ".corrupt-2026-12-12-3");
}

// Another process's connection holding the database's exclusive lock until `release()`.
class LockingConnection {
public:
    explicit LockingConnection(const QString& path) {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        // Another run of this program: its history carries the mark.
        const QByteArray mark = "PRAGMA application_id = " + QByteArray::number(metrics_history::kApplicationId) + ";";
        sqlite3_exec(m_db, mark + "CREATE TABLE IF NOT EXISTS other (x); BEGIN EXCLUSIVE; INSERT INTO other VALUES (1);",
                     nullptr, nullptr, nullptr);
    }
    ~LockingConnection() { release(); }
    void release() {
        if (!m_db) return;
        sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    bool holdsLock(const QString& path) const {
        sqlite3* probe = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &probe);
        const int rc = sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        sqlite3_close(probe);
        return rc == SQLITE_BUSY;
    }

private:
    sqlite3* m_db = nullptr;
};

// A clock the test moves on by hand.
struct HandClock {
    std::atomic<double> seconds{1000};
    MetricsHistoryService::Clock clock() {
        return {[this] {
                    return std::chrono::steady_clock::time_point(
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds.load())));
                },
                [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }};
    }
};

TEST(MetricsHistoryRecovery, ALockHeldAMomentAtStartIsWaitedFor) {
    testenv::ScratchDir dir;
    const QString path = dir / "metrics_history.sqlite";
    auto lock = std::make_unique<LockingConnection>(path);
    ASSERT_TRUE(lock->holdsLock(path));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        lock->release();
    });
    testing::internal::CaptureStdout();
    MetricsHistoryService store(path);
    store.waitUntilIdle();
    releaser.join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the open waited for the lock";
    store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
    EXPECT_EQ(fetch24h(store).size(), 1);
}

TEST(MetricsHistoryRecovery, ALockOutlastingTheWaitIsRetriedLater) {
    testenv::ScratchDir dir;
    const QString path = dir / "metrics_history.sqlite";
    LockingConnection lock(path);
    HandClock hand;
    testing::internal::CaptureStdout();
    MetricsHistoryService store(path, hand.clock());
    store.waitUntilIdle();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("locked"), std::string::npos) << output;
    lock.release();

    // Before the gap has passed the store still keeps nothing; after it, it opens and keeps samples.
    hand.seconds += 5;
    store.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
    EXPECT_EQ(fetch24h(store).size(), 0);
    hand.seconds += MetricsHistoryService::kReopenGapSeconds;
    store.recordMetrics(11, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
    const QList<MetricDataPoint> rows = fetch24h(store);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().cpuPercent, 11);
    EXPECT_FALSE(QFile::exists(MetricsHistoryService::corruptFilePath(path, QDate::currentDate())))
        << "a locked database is no damaged one";
}

}  // namespace
