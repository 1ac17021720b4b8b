// SPDX-License-Identifier: GPL-3.0-or-later
// A history file that is not a database is moved aside, kept, and replaced by a fresh store.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "monitoring/history/MetricsHistoryService.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace {

QList<MetricDataPoint> fetch24h(MetricsHistoryService& store) {
    bool done = false;
    QList<MetricDataPoint> rows;
    QObject context;
    store.fetchHistory(HistoryTimeRange::hours24, 50, &context, [&](const QList<MetricDataPoint>& result) {
        rows = result;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    return rows;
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

}  // namespace
