// SPDX-License-Identifier: GPL-3.0-or-later
// The Empty Trash question and the notice after it: the figure asked about is the space that comes
// back, the item count agrees with its noun, and a Trash that could not be opened is never emptied.

#include <gtest/gtest.h>

#include "toolkit/IrreversibleQuestions.h"
#include "toolkit/TrashEmptiedNotice.h"
#include "support/SentenceNames.h"

namespace {

TEST(EmptyTrashQuestion, SaysWhatEmptyingFreesBesideWhatTheTrashHolds) {
    struct Case {
        qint64 bytes, freeable, items;
        const char* opening;
    };
    for (const Case& c : {
             // A 60 MiB file whose other name stays in Downloads, and a small note.
             Case{62'916'608, 4096, 2, "The 2 items in the Trash (holding 62.9 MB, of which 4 KB frees space), including"},
             Case{2'100'000, 2'100'000, 1, "The 1 item in the Trash (2.1 MB), including"},
             Case{2'100'000, 2'100'000, 2, "The 2 items in the Trash (2.1 MB), including"},
             Case{62'916'608, 0, 1, "The 1 item in the Trash (holding 62.9 MB, of which Zero KB frees space), including"},
             Case{0, 0, 0, "Everything in the Trash, including"},
         }) {
        const IrreversibleGate::Question q = IrreversibleQuestions::emptyTrash(c.bytes, c.freeable, c.items);
        EXPECT_TRUE(q.text.startsWith(c.opening)) << q.text.toStdString();
        EXPECT_TRUE(q.text.endsWith("This cannot be undone.")) << q.text.toStdString();
        EXPECT_EQ(q.act, platform::IrreversibleAct::emptyTrash);
    }
}

TEST(TrashEmptiedNotice, ATrashThatCouldNotBeOpenedIsNeverReportedAsEmptied) {
    const TrashEmptiedNotice none = trashEmptiedNotice(EmptiedTrash{0, 0, 0, 1});
    EXPECT_FALSE(none.isSuccess);
    EXPECT_EQ(none.title, "Trash Not Emptied");
    EXPECT_FALSE(none.message.contains("Freed")) << none.message.toStdString();
    const TrashEmptiedNotice partly = trashEmptiedNotice(EmptiedTrash{4096, 1, 0, 2});
    EXPECT_FALSE(partly.isSuccess);
    EXPECT_TRUE(partly.message.contains("2 Trash folders could not be opened")) << partly.message.toStdString();
    EXPECT_TRUE(trashEmptiedNotice(EmptiedTrash{4096, 1, 0, 0}).isSuccess);
}

// What a Trash holds without a record is not emptied, and the notice names it.
TEST(TrashEmptiedNotice, EntriesWithoutARecordAreNamed) {
    QList<QByteArray> stray;
    for (int i = 1; i <= 7; ++i) stray << "/t/files/stray-" + QByteArray::number(i);
    const TrashEmptiedNotice notice = trashEmptiedNotice(EmptiedTrash{4096, 1, 0, 0, stray});
    EXPECT_TRUE(notice.message.endsWith(
        "7 items in the Trash folder have no Trash record and are left alone: " + testenv::named("stray-1") + ", " +
        testenv::named("stray-2") + ", " + testenv::named("stray-3") + ", " + testenv::named("stray-4") + ", " +
        testenv::named("stray-5") + " and 2 more."))
        << notice.message.toStdString();
}

}  // namespace
