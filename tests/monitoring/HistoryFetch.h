// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last 24 hours of a history store, waited for on the main thread as a chart waits for them.

#include <QList>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include "monitoring/history/MetricsHistoryService.h"

inline QList<MetricDataPoint> fetch24h(MetricsHistoryService& store) {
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
