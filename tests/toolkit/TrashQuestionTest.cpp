// SPDX-License-Identifier: GPL-3.0-or-later
// The Empty Trash question and the notice after it: the figure asked about is the space that comes
// back, the item count agrees with its noun, and a Trash that could not be opened is never emptied.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextLayout>
#include <QWidget>

#include "toolkit/IrreversibleGate.h"
#include "toolkit/IrreversibleQuestions.h"
#include "toolkit/SignalQuestions.h"
#include "toolkit/TrashEmptiedNotice.h"
#include "support/SentenceNames.h"

namespace {

TEST(EmptyTrashQuestion, SaysWhatEmptyingFreesBesideWhatTheTrashHolds) {
    struct Case {
        qint64 bytes, freeable, items, onOtherDrives;
        const char* opening;
    };
    for (const Case& c : {
             // A 60 MiB file whose other name stays in Downloads, and a small note.
             Case{62'916'608, 4096, 2, 1, "The 2 items in the Trash (holding 62.9 MB, of which 4 KB frees space), including"},
             Case{2'100'000, 2'100'000, 1, 1, "The 1 item in the Trash (2.1 MB), including"},
             Case{2'100'000, 2'100'000, 2, 1, "The 2 items in the Trash (2.1 MB), including"},
             Case{62'916'608, 0, 1, 1, "The 1 item in the Trash (holding 62.9 MB, of which Zero KB frees space), including"},
             Case{0, 0, 0, 1, "Everything in the Trash, including"},
         }) {
        const IrreversibleGate::Question q = IrreversibleQuestions::emptyTrash(c.bytes, c.freeable, c.items, c.onOtherDrives);
        EXPECT_TRUE(q.text.startsWith(c.opening)) << q.text.toStdString();
        EXPECT_TRUE(q.text.endsWith("This cannot be undone.")) << q.text.toStdString();
        EXPECT_EQ(q.act, platform::IrreversibleAct::emptyTrash);
    }
}

// The Trash folders of other drives are named only when one of them holds something.
TEST(EmptyTrashQuestion, NamesTheTrashOfOtherDrivesOnlyWhenOneHoldsSomething) {
    const struct {
        qint64 onOtherDrives;
        const char* text;
    } cases[] = {
        {0, "The 2 items in the Trash (2.1 MB) will be deleted permanently. This cannot be undone."},
        {3, "The 2 items in the Trash (2.1 MB), including the Trash folders of mounted drives, will be deleted "
            "permanently. This cannot be undone."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IrreversibleQuestions::emptyTrash(2'100'000, 2'100'000, 2, c.onOtherDrives).text, c.text);
}

// The largest entries measured are named after the sentence, largest first, each with its size.
TEST(EmptyTrashQuestion, NamesTheLargestEntriesMeasured) {
    TrashScan::TrashTotals measured{2'100'000, 2, 2'100'000, 0};
    measured.largest = {{QStringLiteral("holiday.mkv"), 2'000'000}, {QStringLiteral("notes"), 100'000}};
    EXPECT_EQ(IrreversibleQuestions::emptyTrash(measured).text,
              "The 2 items in the Trash (2.1 MB) will be deleted permanently. This cannot be undone.\n\n"
              "\u2022 \u2068holiday.mkv\u2069 (2 MB)\n\u2022 \u2068notes\u2069 (100 KB)");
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

// The lines a box's label breaks its text into at `width`, as the label lays it out.
QStringList boxLines(const QLabel& label, qreal width) {
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// A question's box wraps its sentences itself: at no width does a port lose its colon ("(:" /
// "8765)") or a size its unit ("62.9" / "MB").
TEST(QuestionBoxes, APortKeepsItsColonAndASizeItsUnitAtEveryWidth) {
    QWidget window;
    QList<DevProjectServerInfo> servers{{"web-app", "/w/web-app", 8765, 4242, "node", "node server.js", true},
                                        {"api", "/w/api", 3000, 4343, "node", "node api.js", true}};
    const QRegularExpression brokenToken(QStringLiteral("(\\(:|\\d)$"));
    const QRegularExpression unitFirst(QStringLiteral("^(MB|KB|GB|bytes)\\b"));
    for (const IrreversibleGate::Question& question :
         {SignalQuestions::stopServers(servers), IrreversibleQuestions::emptyTrash(62'916'608, 4096, 2)}) {
        QMessageBox* box = IrreversibleGate::ask(&window, question, [](const platform::Consent&, int) {});
        ASSERT_TRUE(box);
        int labels = 0;
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            const QLabel* label = box->findChild<QLabel*>(name);
            if (!label || label->text().isEmpty()) continue;
            ++labels;
            for (int width = 30; width < 600; width += 2) {
                const QStringList lines = boxLines(*label, width);
                for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                    const bool broken = lines[i].endsWith(QStringLiteral("(:")) ||
                                        (lines[i].contains(brokenToken) && lines[i + 1].contains(unitFirst));
                    EXPECT_FALSE(broken) << width << ": " << lines.join(" | ").toStdString();
                    if (broken) break;
                }
            }
        }
        EXPECT_GE(labels, 1);
        box->close();
    }
}

}  // namespace
