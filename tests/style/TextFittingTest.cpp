// SPDX-License-Identifier: GPL-3.0-or-later
// Texts longer than their room: a path keeps its file name behind an ellipsis, a name wraps between
// words and elides its last line; a fitted label draws by that rule and keeps its whole text.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <algorithm>

#include "style/Typography.h"
#include "support/QtPrinters.h"
#include "style/FittedLabel.h"
#include "style/TextFitting.h"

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

// A name wider than a line, alone or held by a sentence, is shortened as a name: its own middle
// goes and no "…/" is put before it; a path in a sentence still gives up its folders.
TEST(TextFitting, ANameTooLongForALineIsShortenedAsANameAndAPathAsAPath) {
    const QFont font = Typography::system(11);
    const QFontMetricsF metrics(font);
    const QString name = "GnuPG cryptographic agent and passphrase cache (access for web browsers)";
    const qreal room = metrics.horizontalAdvance(name) / 2;
    struct Case {
        QString text;  // the name or path as it is given
        QString start, end;  // what the shortened form starts and ends with
        bool folders;  // whether "…/" stands for folders left out
    };
    const QList<Case> cases{
        {name, "GnuPG", "browsers)", false},
        // The file name alone is wider than the room: the folders go behind "…/", then its middle.
        {"/home/ana/Documents/Quarterly reports archive 2019/" + name, "…/GnuPG", "browsers)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString shown = elidedPath(c.text, font, room);
        EXPECT_TRUE(shown.startsWith(c.start)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.end)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(kEllipsis));
        EXPECT_EQ(shown.contains(QString(kEllipsis) + u'/'), c.folders) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), room);
        // Held by a sentence, between its isolates, the name is shortened the same way.
        const QString sentence = QChar(0x2068) + c.text + QChar(0x2069) + " will no longer launch at login.";
        const QString lines = wrappedLines(sentence, font, room, 4).join(u' ');
        EXPECT_TRUE(lines.contains(shown)) << lines.toStdString();
        EXPECT_TRUE(lines.endsWith("will no longer launch at login.")) << lines.toStdString();
    }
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

// A size keeps its unit and a port its colon on one line, wherever the room would end: the lines
// given back are the text's own characters.
TEST(TextFitting, ANumberKeepsItsUnitAndAPortItsColonOnOneLine) {
    const QFont font = Typography::system(13);
    const QFontMetricsF metrics(font);
    struct Case {
        QString text;
        QString endsFirstLine;  // room for this much, so a plain wrap would break inside the token
        QString token;
    };
    const QList<Case> cases{
        {"Moved 3 files (19.3 MB) to the Trash.", "Moved 3 files (19.3 M", "19.3 MB"},
        {"Moved 1 file (640 bytes) to the Trash.", "Moved 1 file (640 by", "640 bytes"},
        {"Stop the server of webapp (:8765) and lose unsaved work?", "Stop the server of webapp (:87", "(:8765)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QStringList lines = wrappedLines(c.text, font, metrics.horizontalAdvance(c.endsFirstLine), 3);
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(c.token); }))
            << lines.join(" | ").toStdString();
        EXPECT_EQ(lines.join(' '), c.text);
        for (const QString& line : lines) EXPECT_FALSE(line.contains(QChar(0x00A0)) || line.contains(QChar(0x2060)));
    }
}

}  // namespace

namespace {

// What a fitted label draws at `width`: its lines, each within the room.
QStringList drawnAt(FittedLabel& label, int width) {
    label.resize(width, label.heightForWidth(width) > 0 ? label.heightForWidth(width) : label.sizeHint().height());
    const QStringList lines = label.shownLines();
    for (const QString& line : lines)
        EXPECT_LE(QFontMetricsF(label.font()).horizontalAdvance(line), label.contentsRect().width() + 0.5)
            << line.toStdString();
    return lines;
}

}  // namespace

TEST(FittedLabel, ShowsItsTextWholeElidedOrWrappedButNeverCut) {
    const QFont font = Typography::system(11);
    const QFontMetricsF metrics(font);
    const QString sentence = "Other hard links to a file keep its data; SSDs and copy-on-write file systems may keep older "
                             "copies of its blocks.";
    const int whole = int(metrics.horizontalAdvance(sentence)) + 2;
    struct Case { FittedLabel::Fit fit; int width; bool elided; };
    for (const Case& c : {Case{FittedLabel::Fit::line, whole, false}, Case{FittedLabel::Fit::line, whole / 3, true},
                          Case{FittedLabel::Fit::wrap, whole, false}, Case{FittedLabel::Fit::wrap, whole / 3, false}}) {
        SCOPED_TRACE(c.width);
        FittedLabel label(c.fit);
        label.setFont(font);
        label.setText(sentence);
        const QStringList lines = drawnAt(label, c.width);
        EXPECT_EQ(label.text(), sentence) << "the label keeps the whole text";
        EXPECT_EQ(label.isElided(), c.elided);
        if (c.elided) {
            EXPECT_TRUE(lines.last().endsWith(kEllipsis)) << lines.last().toStdString();
        }
        if (c.fit == FittedLabel::Fit::wrap) {
            // Every word is drawn, the last one included, over as many lines as the width needs.
            EXPECT_EQ(lines.join(QString()).remove(' '), QString(sentence).remove(' '));
            EXPECT_EQ(label.heightForWidth(c.width), int(lines.size()) * QFontMetrics(font).lineSpacing());
        }
    }
    // Wrapped within a limit of lines: the last allowed line ends in an ellipsis.
    FittedLabel limited(FittedLabel::Fit::wrap);
    limited.setFont(font);
    limited.setText(sentence);
    limited.setMaximumLines(2);
    const QStringList two = drawnAt(limited, whole / 4);
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two.last().endsWith(kEllipsis));
    EXPECT_TRUE(limited.isElided());
    // A path keeps its file name.
    FittedLabel path(FittedLabel::Fit::path);
    path.setFont(font);
    path.setText("/home/ana/Downloads/Installers and images of 2024/debian-12.8.0-amd64-netinst.iso");
    const QStringList shown = drawnAt(path, int(metrics.horizontalAdvance("/home/…/debian-12.8.0-amd64-netinst.iso")) + 2);
    EXPECT_EQ(shown, QStringList{"/home/…/debian-12.8.0-amd64-netinst.iso"});
}

TEST(FittedLabel, AOneLineTextWithALineBreakIsWholeAtItsOwnSizeHint) {
    // Drawn on one line, the break shows as a blank: the label's hint is that line's width, and a
    // text drawn whole is not said to be elided.
    for (const FittedLabel::Fit fit : {FittedLabel::Fit::line, FittedLabel::Fit::path}) {
        SCOPED_TRACE(int(fit));
        FittedLabel label(fit);
        label.setFont(Typography::system(11));
        label.setText("Downloads of the office\nand the photos of the summer");
        const QStringList lines = drawnAt(label, label.sizeHint().width());
        EXPECT_EQ(lines, QStringList{"Downloads of the office and the photos of the summer"});
        EXPECT_FALSE(label.isElided());
        drawnAt(label, label.sizeHint().width() / 2);
        EXPECT_TRUE(label.isElided());
    }
}
