// SPDX-License-Identifier: GPL-3.0-or-later
// The history model turns a new cleanup into an inserted row (not a reset), so a view over it
// keeps its scroll position.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tools/savings/CleanupHistoryModel.h"

namespace {

// Each call draws a fresh random id and the current time, so two events with the same category are
// still different events; tests reuse an event only by passing the same value again.
CleanupEvent event(const QString& category, qint64 bytes = 100) {
    CleanupEvent e;
    e.id = QUuid::createUuid();
    e.timestamp = QDateTime::currentDateTime();
    e.category = category;
    e.bytesFreed = bytes;
    e.notes = category + " notes";
    return e;
}

// Reads each row through the default display role, which the expectations below show is the
// category text, giving a top-to-bottom list of the model's rows.
QStringList categories(const CleanupHistoryModel& model) {
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row) result << model.index(row).data().toString();
    return result;
}

TEST(CleanupHistoryModel, ANewCleanupIsInsertedAtTheTop) {
    CleanupHistoryModel model;
    const QList<CleanupEvent> first = {event("B"), event("A")};
    model.setEvents(first);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The old events are passed again with their ids unchanged, under one new event, so only row 0
    // is new; the spy checks a single insertion with first and last both 0 and no reset.
    model.setEvents(QList<CleanupEvent>{event("C")} + first);
    EXPECT_EQ(categories(model), (QStringList{"C", "B", "A"}));
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    EXPECT_EQ(reset.size(), 0);
}

TEST(CleanupHistoryModel, TheOldestEventFallsOffTheEndAsARemovedRow) {
    CleanupHistoryModel model;
    const QList<CleanupEvent> first = {event("C"), event("B"), event("A")};
    model.setEvents(first);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Two new events on a list kept at three: the two oldest go.
    model.setEvents({event("E"), event("D"), first[0]});
    EXPECT_EQ(categories(model), (QStringList{"E", "D", "C"}));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 2);
    EXPECT_EQ(reset.size(), 0);
}

TEST(CleanupHistoryModel, AnUnrelatedListResetsAndAnEmptyOneClears) {
    CleanupHistoryModel model;
    model.setEvents({event("B"), event("A")});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Neither X nor the empty list shares an event with what came before, so each is one reset:
    // two in all.
    model.setEvents({event("X")});
    EXPECT_EQ(categories(model), QStringList{"X"});
    model.setEvents({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reset.size(), 2);
}

TEST(CleanupHistoryModel, RowsCarryTheEventsFields) {
    CleanupHistoryModel model;
    // Passing 4096 also checks that BytesRole returns the whole qint64 and that notes follow the
    // helper's "category + notes" pattern.
    CleanupEvent e = event("RAM Turbo", 4096);
    e.toolIcon = "bolt.fill";
    model.setEvents({e});
    const QModelIndex row = model.index(0);
    EXPECT_EQ(row.data(CleanupHistoryModel::CategoryRole).toString(), "RAM Turbo");
    EXPECT_EQ(row.data(CleanupHistoryModel::BytesRole).toLongLong(), 4096);
    EXPECT_EQ(row.data(CleanupHistoryModel::IconRole).toString(), "bolt.fill");
    EXPECT_EQ(row.data(CleanupHistoryModel::NotesRole).toString(), "RAM Turbo notes");
    EXPECT_EQ(row.data(CleanupHistoryModel::TimestampRole).toDateTime(), e.timestamp);
}

}  // namespace
