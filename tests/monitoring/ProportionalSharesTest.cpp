// SPDX-License-Identifier: GPL-3.0-or-later
// The proportional shares kept between passes: a process's pages are walked again only when the
// process, its family of forks or the reading's age says the share may have changed.

#include <gtest/gtest.h>

#include <vector>

#include <QHash>
#include <QList>

#include "monitoring/processes/ProportionalShares.h"

using proportional_shares::Asked;
using proportional_shares::Cache;

TEST(ProportionalShares, AShareIsReadAgainOnlyWhenItsProcessOrFamilyChanged) {
    Cache cache;
    QHash<qint32, qint64> reports{{10, 700}, {11, 300}};
    QList<qint32> read;
    const Cache::Reader reader = [&](qint32 pid) -> std::optional<qint64> {
        read << pid;
        if (!reports.contains(pid)) return std::nullopt;
        return reports.value(pid);
    };
    const QList<Asked> first{{10, 5, 1000, 77}, {11, 6, 1000, 77}};
    EXPECT_EQ(cache.shares(first, reader), (QHash<qint32, qint64>{{10, 700}, {11, 300}}));
    EXPECT_EQ(read, (QList<qint32>{10, 11}));

    struct Case {
        const char* what;
        QList<Asked> asked;
        QList<qint32> reads;
        QHash<qint32, qint64> shares;
    };
    const QList<Case> cases{
        {"nothing changed: nothing walked", first, {}, {{10, 700}, {11, 300}}},
        {"its own memory changed", {{10, 5, 1200, 77}, {11, 6, 1000, 77}}, {10}, {{10, 900}, {11, 300}}},
        {"its family changed (a fork ended)", {{10, 5, 1200, 78}}, {10}, {{10, 900}}},
        {"another process under the id", {{10, 9, 1200, 78}}, {10}, {{10, 900}}},
        {"a process that cannot be read counts its own", {{10, 9, 1200, 78}, {12, 4, 640, 78}}, {12},
         {{10, 900}, {12, 640}}},
        {"one forgotten is read afresh", {{10, 9, 1200, 78}, {11, 6, 1000, 78}}, {11}, {{10, 900}, {11, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports[10] = 900;  // what a walk would find now
        read.clear();
        EXPECT_EQ(cache.shares(c.asked, reader), c.shares);
        // As standard vectors: Qt's own comparison hands an empty list's null data to memcmp.
        EXPECT_EQ(std::vector<qint32>(read.begin(), read.end()), std::vector<qint32>(c.reads.begin(), c.reads.end()));
    }

    // However quiet the machine, a share is walked again once it is old enough.
    const QList<Asked> quiet{{10, 9, 1200, 78}};
    int walked = 0;
    for (int pass = 0; pass < Cache::kMaxAgePasses; ++pass) {
        read.clear();
        cache.shares(quiet, reader);
        walked += int(read.size());
    }
    EXPECT_EQ(walked, 1);
}
