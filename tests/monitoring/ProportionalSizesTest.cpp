// SPDX-License-Identifier: GPL-3.0-or-later
// Each listed application holds its processes' proportional shares: the entries are summed again
// from the shares and ordered by them, so a process sharing its pages with many siblings no longer
// outweighs one holding as much of its own.

#include <gtest/gtest.h>

#include "monitoring/processes/ProportionalSizes.h"

namespace {

AggregatedAppProcessInfo entry(qint32 pid, const QString& name, QList<std::pair<qint32, qint64>> processes) {
    AggregatedAppProcessInfo app;
    app.id = pid;
    app.name = name;
    for (const auto& [id, resident] : processes) {
        app.childProcesses.append({id, name, resident, 0});
        app.totalMemoryBytes += resident;
    }
    return app;
}

QStringList names(const QList<AggregatedAppProcessInfo>& apps) {
    QStringList out;
    for (const AggregatedAppProcessInfo& app : apps) out << app.name;
    return out;
}

}  // namespace

TEST(ProportionalSizes, EntriesAreSummedAgainFromTheSharesAndOrderedByThem) {
    constexpr qint64 MB = 1'000'000;
    // The engine's list, by resident size: the browser (four helpers holding the same 600 MB) first.
    const QList<AggregatedAppProcessInfo> listed = {
        entry(10, "Browser", {{10, 700 * MB}, {11, 650 * MB}, {12, 640 * MB}, {13, 630 * MB}}),
        entry(20, "Editor", {{20, 900 * MB}}),
        entry(40, "Idle", {{40, 300 * MB}}),
        entry(30, "Player", {{30, 100 * MB}, {31, 80 * MB}}),
    };
    const QHash<qint32, qint64> shares = {
        {10, 250 * MB}, {11, 40 * MB}, {12, 30 * MB}, {13, 180 * MB},  // the shared pages split four ways
        {20, 850 * MB},
        {30, 90 * MB},  // 31 has no share read: its own figure stands
        {40, 170 * MB},  // equal to the player's: the engine's order holds
    };
    const QList<AggregatedAppProcessInfo> apps = proportional_sizes::apply(listed, shares);
    EXPECT_EQ(names(apps), (QStringList{"Editor", "Browser", "Idle", "Player"}));
    EXPECT_EQ(apps[0].totalMemoryBytes, 850 * MB);
    EXPECT_EQ(apps[1].totalMemoryBytes, 500 * MB);
    EXPECT_EQ(apps[2].totalMemoryBytes, 170 * MB);
    EXPECT_EQ(apps[3].totalMemoryBytes, 170 * MB);
    // The processes of an entry follow their shares too, and add up to the entry.
    QList<qint32> order;
    qint64 sum = 0;
    for (const ChildProcessInfo& child : apps[1].childProcesses) {
        order << child.id;
        sum += child.memoryBytes;
    }
    EXPECT_EQ(order, (QList<qint32>{10, 13, 11, 12}));
    EXPECT_EQ(sum, apps[1].totalMemoryBytes);
    // Nothing read at all: the list stays as it was.
    EXPECT_EQ(names(proportional_sizes::apply(listed, {})), names(listed));
    EXPECT_EQ(proportional_sizes::apply(listed, {})[0].totalMemoryBytes, listed[0].totalMemoryBytes);
}
