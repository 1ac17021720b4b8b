// SPDX-License-Identifier: GPL-3.0-or-later
// Texts longer than their room: a path keeps its file name behind an ellipsis, a name wraps between
// words and elides its last line.

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "style/Typography.h"
#include "support/QtPrinters.h"
#include "toolkit/TextFitting.h"

namespace {

using TextFitting::elidedPath;
using TextFitting::wrappedLines;

const QChar kEllipsis(0x2026);

TEST(TextFitting, APathGivesUpFoldersInTheMiddleAndKeepsItsFileName) {
    const QFont font = Typography::monospaced(10, QFont::Medium);
    const QFontMetricsF metrics(font);
    const QString path = "/home/ana/Documents/Quarterly reports archive 2019/Regional/notes.txt";
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    EXPECT_EQ(elidedPath(path, font, width(path)), path);
    struct Case { QString room; QString shown; };
    const QList<Case> cases{
        {"/home/…/Regional/notes.txt", "/home/…/Regional/notes.txt"},
        {"/home/…/Regional/notes.tx", "/home/…/notes.txt"},
        {"…/notes.txt", "…/notes.txt"},
    };
    for (const Case& c : cases) {
        const QString shown = elidedPath(path, font, width(c.room));
        EXPECT_EQ(shown, c.shown) << c.room.toStdString();
        EXPECT_LE(width(shown), width(c.room));
    }
    // A file name that alone is too long loses its own middle, never its end.
    const QString tight = elidedPath(path, font, width("…/no…xt"));
    EXPECT_TRUE(tight.contains(kEllipsis)) << tight.toStdString();
    EXPECT_TRUE(tight.endsWith("t")) << tight.toStdString();
    EXPECT_LE(width(tight), width("…/no…xt"));
}

TEST(TextFitting, ANameWrapsBetweenWordsAndElidesItsLastLine) {
    const QFont font = Typography::rounded(13, QFont::Bold);
    const QFontMetricsF metrics(font);
    const QString name = "Quarterly reports archive 2019";
    // Room for "Quarterly reports archi" but not "archive": the word goes whole to the second line.
    const qreal room = metrics.horizontalAdvance("Quarterly reports archi");
    EXPECT_EQ(wrappedLines(name, font, room, 2), (QStringList{"Quarterly reports", "archive 2019"}));
    EXPECT_EQ(wrappedLines(name, font, metrics.horizontalAdvance(name) + 1, 2), QStringList{name});
    // Longer than two lines: the second ends in an ellipsis within the room.
    const QStringList cut = wrappedLines(name + " with every regional summary and appendix", font, room, 2);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0], "Quarterly reports");
    EXPECT_TRUE(cut[1].endsWith(kEllipsis)) << cut[1].toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut[1]), room);
    // One word wider than a line is broken where it must be.
    const QStringList word = wrappedLines("Supercalifragilisticexpialidocious", font, metrics.horizontalAdvance("Supercali"), 2);
    ASSERT_EQ(word.size(), 2);
    EXPECT_TRUE(word[0].startsWith("Super"));
    EXPECT_TRUE(wrappedLines(QString(), font, room, 2).isEmpty());
}

}  // namespace
