// SPDX-License-Identifier: GPL-3.0-or-later
// The shredder's texts and states as plain rules, and the screen over a real view model: drops,
// the confirmation, a run to the completion card and its buttons, with pictures of each state
// under build/screens/.

#include <gtest/gtest.h>

#include "support/AppearanceSwitch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QPointer>
#include <unistd.h>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/files/TreeWalk.h"
#include "style/Formatters.h"
#include "support/NoticeRecorder.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "toolkit/PlacesPanel.h"
#include "tools/shredder/ShredDropCanvas.h"
#include "tools/shredder/ShredderCompletionView.h"
#include "tools/shredder/ShredderScreenRules.h"
#include "tools/shredder/ShredderView.h"
#include "tools/shredder/ShredderViewModel.h"

using namespace ShredderScreenRules;

namespace {

TEST(ShredderScreenRules, TextsAndPercentages) {
    EXPECT_EQ(countBadge(1), "1 Item");
    EXPECT_EQ(confirmTitle(1), "Permanently Shred 1 Item?");
    EXPECT_EQ(confirmTitle(2), "Permanently Shred 2 Items?");
    EXPECT_EQ(totalsLine(3, 12'400'000), "3 items selected (12.4 MB on disk)");
    EXPECT_EQ(totalsLine(1, 1000), "1 item selected (1 KB on disk)");

    EXPECT_EQ(percentage(0.999), "99%");
    EXPECT_EQ(percentage(1.0), "100%");
    EXPECT_EQ(percentage(0.0), "0%");
    EXPECT_EQ(filesErasedValue(1), "1 Item");
    EXPECT_EQ(filesErasedValue(0), "0 Items");
    EXPECT_EQ(filesErasedValue(2), "2 Items");
    // The message after a run agrees with how many items went.
    EXPECT_EQ(shreddedMessage(19'300'000, ShredMethod::dod5220, 1), "Overwrote 19.3 MB 3 times, then removed it.");
    EXPECT_EQ(shreddedMessage(19'300'000, ShredMethod::dod5220, 4), "Overwrote 19.3 MB 3 times, then removed them.");
    EXPECT_EQ(ShredMethods::fromRawValue("DoD 5220.22-M (3-Pass Military Grade)"), ShredMethod::dod5220);
    EXPECT_FALSE(ShredMethods::fromRawValue("dod").has_value());
    EXPECT_EQ(ShredMethods::passes(ShredMethod::dod5220).size(), 3u);
    EXPECT_TRUE(ShredMethods::passes(ShredMethod::dod5220)[2].random);
    EXPECT_EQ(ShredMethods::passes(ShredMethod::dod5220)[1].value, 0xFF);
}

// The question names what goes: how many items, the files they are and hold and their bytes, then
// the largest items first (five, then how many more), each with its size and a folder's files, with
// names drawn as they are.
TEST(ShredderScreenRules, TheQuestionNamesWhatGoes) {
    const auto item = [](const QByteArray& path, qint64 bytes, qint64 files, bool folder) {
        ShredItem i;
        i.nativePath = path;
        i.path = QFile::decodeName(path);
        i.id = i.path;
        i.size = bytes;
        i.fileCount = files;
        i.isDirectory = folder;
        return i;
    };
    const QString start(QChar(0x2068)), end(QChar(0x2069));
    const QString method = "Each file is overwritten using Quick Overwrite (1-Pass Zeroing), then removed; this cannot be "
                           "undone or recovered.\n\n";
    struct Case {
        QList<ShredItem> items;
        QString expected;
    };
    const QList<Case> cases = {
        {{item("/h/Documents", 31'800'000, 412, true)},
         "Shreds 1 item: 412 files, 31.8 MB on disk. " + method + "\u2022 " + start + "/h/Documents" + end +
             " (31.8 MB): 412 files"},
        {{item("/h/tax.pdf", 4096, 1, false), item("/h/caf\xE9.txt", 8192, 1, false)},
         "Shreds 2 items: 2 files, 12 KB on disk. " + method + "\u2022 " + start + "/h/caf\\xE9.txt" + end +
             " (8 KB)\n\u2022 " + start + "/h/tax.pdf" + end + " (4 KB)"},
        {{item("/h/a", 1000, 1, false), item("/h/b", 1000, 1, false), item("/h/c", 1000, 1, false),
          item("/h/d", 1000, 1, false), item("/h/e", 9000, 1, false), item("/h/f", 1000, 1, false),
          item("/h/g", 1000, 1, false)},
         "Shreds 7 items: 7 files, 15 KB on disk. " + method + "\u2022 " + start + "/h/e" + end + " (9 KB)\n\u2022 " +
             start + "/h/a" + end + " (1 KB)\n\u2022 " + start + "/h/b" + end + " (1 KB)\n\u2022 " + start + "/h/c" +
             end + " (1 KB)\n\u2022 " + start + "/h/d" + end + " (1 KB)\nand 2 more"},
        {{item("/h/empty", 4096, 0, true)},
         "Shreds 1 item: 0 files, 4 KB on disk. " + method + "\u2022 " + start + "/h/empty" + end + " (4 KB): 0 files"},
    };
    for (const Case& c : cases) EXPECT_EQ(confirmMessage(c.items, ShredMethod::quick), c.expected);
}

// A file whose every listed name has another name outside what is shredded is only unlinked: the
// question promises no overwrite.
TEST(ShredderScreenRules, TheQuestionPromisesNoOverwriteForAFileKeptUnderAnotherName) {
    ShredItem only;
    only.nativePath = "/h/report.pdf";
    only.path = only.id = "/h/report.pdf";
    only.size = 8192;
    only.fileCount = 1;
    only.linkedFiles = {ShredLinkedFile{1, 7, 2, 1}};
    const QString message = confirmMessage({only}, ShredMethod::quick);
    EXPECT_TRUE(message.contains(": 1 file, 8 KB on disk. It has another name (a hard link) outside what is shredded, "
                                 "so it is only unlinked here and its data stays under that name, not overwritten. "
                                 "This cannot be undone.\n\n"))
        << message.toStdString();
    EXPECT_FALSE(message.contains("overwritten using"));
}

// The toast after a run claims only the overwrite that happened: a name only unlinked says why.
TEST(ShredderScreenRules, TheRunsToastSaysWhatEachFileUnderwent) {
    struct Case {
        const char* what;
        int overwritten, unlinkedOnly, otherNames;
        qint64 bytesOverwritten, bytesFreed;
        QString message;
    } cases[] = {
        {"overwritten", 2, 0, 0, 8192, 8192, "Overwrote 8 KB 3 times, then removed them."},
        {"a hard-linked file only unlinked", 0, 1, 1, 0, 0,
         "1 file had other names (hard links), so it was only unlinked, not overwritten: the data stays under those "
         "names."},
        {"a file that could not be written", 0, 1, 0, 0, 4096,
         "1 file could not be opened for writing and was removed without overwriting; the data may still be "
         "recoverable. 4 KB freed in all, folders included."},
        {"both beside an overwrite", 1, 3, 2, 4096, 8192,
         "Overwrote 4 KB 3 times, then removed it. 2 files had other names (hard links), so they were only unlinked, "
         "not overwritten: the data stays under those names. 1 file could not be opened for writing and was removed "
         "without overwriting; the data may still be recoverable. 8 KB freed in all, folders included."},
        {"nothing at all", 0, 0, 0, 0, 0, "No file was overwritten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShredCompletionSummary s;
        s.method = ShredMethod::dod5220;
        s.overwrittenFiles = c.overwritten;
        s.removedWithoutOverwrite = c.unlinkedOnly;
        s.withOtherNames = c.otherNames;
        s.bytesOverwritten = c.bytesOverwritten;
        s.bytesFreed = c.bytesFreed;
        EXPECT_EQ(runMessage(s), c.message);
    }
}

TEST(ShredderScreenRules, TheCompletionCardTellsWhatTheRunReallyDid) {
    struct Case {
        const char* what;
        ShredCompletionSummary summary;
        QString title, security;
        QStringList explanationHolds;
    };
    auto run = [](int attempted, int erased, int overwritten, int unlinkedOnly, int left) {
        ShredCompletionSummary s;
        s.method = ShredMethod::quick;
        s.attemptedCount = attempted;
        s.itemsCount = erased;
        s.overwrittenFiles = overwritten;
        s.removedWithoutOverwrite = unlinkedOnly;
        s.leftCount = left;
        return s;
    };
    const QList<Case> cases = {
        {"all erased", run(3, 3, 5, 0, 0), "Files Overwritten & Removed", "1 Pass",
         {"Each file's blocks were overwritten once using Quick Overwrite (1-Pass Zeroing), then the file was "
          "removed."}},
        {"only unlinked", run(1, 0, 0, 1, 0), "Nothing Was Shredded", "Incomplete",
         {"No file was overwritten.", "1 file removed without being overwritten"}},
        {"refused and kept", run(2, 0, 0, 0, 2), "Nothing Was Shredded", "Incomplete",
         {"2 items could not be fully erased and stay listed."}},
        {"part", run(3, 1, 4, 1, 1), "Shredding Incomplete", "Incomplete",
         {"1 of 3 items overwritten once using Quick Overwrite (1-Pass Zeroing) and removed.",
          "1 file removed without being overwritten", "2 items could not be fully erased, 1 of them stays listed."}},
        {"files of a folder overwritten, folder kept", run(1, 0, 2, 0, 1), "Shredding Incomplete", "Incomplete",
         {"2 files overwritten once", "no item was erased completely"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(completionTitle(c.summary), c.title);
        EXPECT_EQ(securityStandardValue(c.summary), c.security);
        const QString explanation = completionExplanation(c.summary);
        for (const QString& part : c.explanationHolds)
            EXPECT_TRUE(explanation.contains(part)) << explanation.toStdString();
        EXPECT_EQ(explanation.contains("then the file was removed"), completedFully(c.summary));
        for (const QString promise : {"forensic", "cannot be restored", "Zero-Recovery"})
            EXPECT_FALSE(explanation.contains(promise) || securityStandardValue(c.summary).contains(promise));
    }
    ShredCompletionSummary three = run(1, 1, 1, 0, 0);
    three.method = ShredMethod::dod5220;
    EXPECT_EQ(securityStandardValue(three), "3 Passes");
    EXPECT_TRUE(completionExplanation(three).startsWith("Each file's blocks were overwritten 3 times using DoD"));
}

TEST(ShredderScreenRules, TheCaveatNamesWhatKeepsOldBlocksAndIsAbsentWhereNothingDoes) {
    using platform::machine::OldBlockKeeping;
    struct Case {
        OldBlockKeeping keeping;
        QStringList holds;
    };
    const QList<Case> cases = {
        {{}, {}},
        {{"btrfs", false, false}, {"btrfs writes changed data to new blocks"}},
        {{{}, true, false}, {"the file system keeps a journal of file data"}},
        {{{}, false, true}, {"solid-state drive"}},
        {{"zfs", true, true}, {"zfs writes", "journal", "solid-state drive"}},
    };
    for (const Case& c : cases) {
        const QString caveat = storageCaveat(c.keeping);
        SCOPED_TRACE(caveat.toStdString());
        EXPECT_EQ(caveat.isEmpty(), c.holds.isEmpty());
        for (const QString& part : c.holds) EXPECT_TRUE(caveat.contains(part));
        if (!caveat.isEmpty()) {
            EXPECT_TRUE(caveat.startsWith("Earlier copies of the data may remain"));
        }
    }
}

TEST(ShredderScreenRules, EachStateShowsItsParts) {
    struct Case {
        ScreenState state;
        Content content;
        bool badge, mode, clear, progress, bottom, removable, editing;
    };
    const QList<Case> cases = {
        {{0, false, false}, Content::dropCanvas, false, true, false, false, false, true, true},
        {{2, false, false}, Content::itemsList, true, true, true, false, true, true, true},
        {{2, true, false}, Content::itemsList, true, true, false, true, false, false, false},
        {{0, true, false}, Content::dropCanvas, false, true, false, true, false, false, false},
        {{0, false, true}, Content::completionCard, false, false, false, false, false, true, true},
        {{1, false, true}, Content::itemsList, true, true, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state.itemCount << c.state.isShredding << c.state.hasSummary);
        EXPECT_EQ(content(c.state), c.content);
        EXPECT_EQ(showsCountBadge(c.state), c.badge);
        EXPECT_EQ(showsModeSelector(c.state), c.mode);
        EXPECT_EQ(showsClearList(c.state), c.clear);
        EXPECT_EQ(showsProgressBar(c.state), c.progress);
        EXPECT_EQ(showsBottomBar(c.state), c.bottom);
        EXPECT_EQ(showsRemoveButtons(c.state), c.removable);
        EXPECT_EQ(editingEnabled(c.state), c.editing);
    }
}

struct ScreenFixture {
    testenv::ScratchDir dir;
    ShredderService service{[](const QString&) { return true; }};
    testenv::NoticeRecorder notices;
    ShredderViewModel vm{env(), nullptr};
    ShredderView view{&vm};

    ShredderViewModel::Environment env() {
        ShredderViewModel::Environment e;
        e.service = &service;
        e.isProtected = [](const QString&) { return false; };
        // The standard measure: one walk gives a folder's bytes and files.
        e.measure = ShredderViewModel::Environment::standard().measure;
        e.services.showToast = notices.toastSink();
        return e;
    }
    ScreenFixture() {
        view.resize(1000, 700);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void picture(const QString& name) {
        const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
        QDir().mkpath(folder);
        for (bool dark : {true, false}) {
            AppearanceSwitch appearance(dark);
            QTest::qWait(30);
            EXPECT_TRUE(view.grab().save(folder + QString("/shredder-%1-%2.png").arg(name, dark ? "dark" : "light")));
        }
    }
};

void drop(QWidget* target, const QList<QUrl>& urls, bool* accepted) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    *accepted = enter.isAccepted();
    if (!*accepted) return;
    QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
}

// Whether every text label of the card shows all its lines inside the card, none over another.
void expectTextsWhole(ShredderCompletionView* card) {
    QList<QRect> placed;
    for (QLabel* label : card->textLabels()) {
        SCOPED_TRACE(label->text().left(30).toStdString());
        EXPECT_GE(label->height(), ShredderCompletionView::linesHeight(label, label->width()));  // no line cut
        const QRect inCard(label->mapTo(card, QPoint(0, 0)), label->size());
        EXPECT_TRUE(card->rect().contains(inCard)) << inCard.x() << "," << inCard.y() << " " << inCard.width() << "x"
                                                   << inCard.height();
        for (const QRect& other : placed) EXPECT_FALSE(inCard.intersects(other));
        placed << inCard;
    }
}

TEST(ShredderScreen, FromDropToCompletionCardAndBack) {
    ScreenFixture fx;
    EXPECT_EQ(fx.view.shownContent(), fx.view.dropCanvas());
    EXPECT_FALSE(fx.view.bottomBar()->isVisible());
    fx.picture("empty");

    // Plain text is not taken; files are, one call each.
    QMimeData text;
    text.setText("hello");
    QDragEnterEvent enterText(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fx.view.dropCanvas(), &enterText);
    EXPECT_FALSE(enterText.isAccepted());
    EXPECT_FALSE(fx.view.dropCanvas()->isTargeted());
    bool accepted = false;
    drop(fx.view.dropCanvas(),
         {QUrl::fromLocalFile(fx.dir.writeFile("tax-return.pdf", 120'000)),
          QUrl::fromLocalFile(fx.dir.writeFile("passport-scan.jpg", 80'000)),
          QUrl::fromLocalFile(fx.dir.writeFile("old-keys/backup.txt", 4000))},
         &accepted);
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 3 && !fx.vm.isAdding(); }, 5000));
    EXPECT_EQ(fx.view.shownContent(), fx.view.itemsList());
    EXPECT_EQ(fx.view.itemsList()->model()->rowCount(), 3);
    EXPECT_EQ(fx.view.countBadge()->text(), "3 Items");
    EXPECT_TRUE(fx.view.bottomBar()->isVisible());
    EXPECT_TRUE(fx.view.totalsLabel()->text().startsWith("3 items selected ("));
    fx.picture("list");

    // The confirmation names the method chosen when it opens; cancelling keeps the list.
    fx.view.methodPicker()->setCurrentIndex(0);
    EXPECT_EQ(fx.vm.selectedMethod(), ShredMethod::quick);
    QTest::mouseClick(fx.view.shredButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.confirmAlert() && fx.view.confirmAlert()->isVisible(); }, 3000));
    EXPECT_EQ(fx.view.confirmAlert()->windowTitle(), "Permanently Shred 3 Items?");
    EXPECT_TRUE(fx.view.confirmAlert()->text().contains("Quick Overwrite (1-Pass Zeroing)"));
    // The destructive button is never the default: Enter cancels.
    EXPECT_EQ(fx.view.confirmAlert()->defaultButton()->text(), "Cancel");
    EXPECT_EQ(fx.view.confirmAlert()->objectName(), "irreversibleQuestion");
    QTest::keyClick(fx.view.confirmAlert(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.view.confirmAlert(); }, 3000));
    EXPECT_EQ(fx.vm.items().size(), 3);

    QTest::mouseClick(fx.view.shredButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.confirmAlert() && fx.view.confirmAlert()->isVisible(); }, 3000));
    for (QAbstractButton* b : fx.view.confirmAlert()->buttons())
        if (b->text() == "Shred Now") b->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.completionCard() && fx.view.shownContent() == fx.view.completionCard(); },
                                10000));
    EXPECT_FALSE(fx.view.modeBar()->isVisible());
    EXPECT_EQ(fx.view.completionCard()->metricTexts().first(), "Files Erased: 3 Items");
    EXPECT_TRUE(fx.view.completionCard()->explanation().contains("Quick Overwrite (1-Pass Zeroing)"));
    EXPECT_EQ(fx.notices.titles(), QStringList{"Files Shredded"});
    QTest::qWait(600);  // let the card's entrance finish before its picture
    expectTextsWhole(fx.view.completionCard());
    fx.picture("complete");

    QTest::mouseClick(fx.view.completionCard()->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.shownContent() == fx.view.dropCanvas(); }, 3000));
    EXPECT_TRUE(fx.view.modeBar()->isVisible());
}

TEST(ShredderScreen, RemoveButtonsListAndProgressFollowTheRun) {
    ScreenFixture fx;
    fx.vm.addFiles({fx.dir.writeFile("a.bin", 64 << 20), fx.dir.writeFile("b.txt", 10)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 2 && !fx.vm.isAdding(); }, 5000));
    // A click on a row's remove button takes that row out.
    QListView* list = fx.view.itemsList();
    const QRect row = list->visualRect(list->model()->index(1, 0));
    const QPoint button = QRectF(row).adjusted(0, 0, 0, -8).center().toPoint();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 14 - 9, button.y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 1; }, 2000));
    EXPECT_EQ(fx.vm.items()[0].name, "a.bin");

    fx.vm.executeShred(yesTo(platform::IrreversibleAct::shred));
    ASSERT_TRUE(fx.vm.isShredding());
    EXPECT_TRUE(fx.view.progressBar()->isVisible());
    EXPECT_FALSE(fx.view.addFilesButton()->isEnabled());
    EXPECT_FALSE(fx.view.methodPicker()->isEnabled());
    EXPECT_FALSE(fx.view.clearListButton()->isVisible());
    EXPECT_FALSE(fx.view.bottomBar()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm.isShredding(); }, 20000));
    EXPECT_EQ(fx.view.percentageLabel()->text(), "100%");
}

TEST(ShredderScreen, TheCompletionCardFitsAndFollowsTheAppearance) {
    ShredCompletionSummary summary;
    summary.method = ShredMethod::dod5220;
    summary.attemptedCount = 4;
    summary.itemsCount = 1;
    summary.overwrittenFiles = 3;
    summary.removedWithoutOverwrite = 2;
    summary.leftCount = 2;
    std::optional<AppearanceSwitch> appearance(std::in_place, true);
    ShredderCompletionView card(summary, true, {}, {});
    card.resize(1024 - 220, 700 - 80);  // the screen's content beside the sidebar, below the header
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QTest::qWait(700);  // the entrance
    EXPECT_EQ(card.title(), "Shredding Incomplete");
    expectTextsWhole(&card);
    EXPECT_EQ(card.metricTexts().last(), "Overwrite: Incomplete");
    QImage before = card.grab().toImage();
    appearance.reset();
    appearance.emplace(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isDark(); }, 2000));
    QTest::qWait(30);
    // The title's pixels are dark text on light now: the darkest pixel of the title is near black.
    QLabel* title = card.textLabels().first();
    const QImage light =
        card.grab().toImage().copy(QRect(title->mapTo(&card, QPoint(0, 0)), title->size()));
    int darkest = 255;
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x)
            if (qAlpha(light.pixel(x, y)) == 255) darkest = std::min(darkest, qGray(light.pixel(x, y)));
    EXPECT_LT(darkest, 60);
    EXPECT_NE(card.grab().toImage(), before);
    // Narrow and short: the texts wrap to the room there is and still show whole.
    card.resize(640, 620);
    QTest::qWait(30);
    expectTextsWhole(&card);
    appearance.reset();
}

// The drop area's line names the button beside it, and that button and the erase-mode picker wear
// the header button's grey fill in both appearances, not the toolkit's own look.
TEST(ShredderScreen, TheDropAreaNamesTheHeaderButtonAndTheControlsShareOneLook) {
    ScreenFixture fx;
    auto* canvas = fx.view.findChild<ShredDropCanvas*>();
    ASSERT_NE(canvas, nullptr);
    auto* canvasButton = canvas->findChild<QPushButton*>("canvasAddFiles");
    ASSERT_NE(canvasButton, nullptr);
    ASSERT_TRUE(canvasButton->isVisible());
    QStringList lines;
    for (QLabel* label : canvas->findChildren<QLabel*>()) lines << label->text();
    const QString named = "'" + fx.view.addFilesButton()->text() + "'";
    EXPECT_TRUE(lines.join('\n').contains(named)) << lines.join('\n').toStdString();
    EXPECT_EQ(fx.view.addFilesButton()->text(), "Add Files...");
    EXPECT_EQ(canvasButton->text(), "Select Files...");
    // The fill a few pixels in from the left edge, halfway down.
    const auto fill = [](QWidget* w) { return w->grab().toImage().pixel(6, w->height() / 2); };
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppearanceSwitch appearance(dark);
        QTest::qWait(30);
        const QRgb header = fill(fx.view.addFilesButton());
        const float level = dark ? 0.16f : 0.94f;
        EXPECT_EQ(qGray(header), qGray(QColor::fromRgbF(level, level, level).rgb()));
        EXPECT_EQ(fill(canvasButton), header);
        EXPECT_EQ(fill(fx.view.methodPicker()), header);
    }
}

TEST(ShredderScreen, FitsTheNarrowestWindowWithNothingCutAtTheRightEdge) {
    ScreenFixture fx;
    fx.view.resize(1024 - 220, 700);  // the window's minimum less the sidebar
    fx.vm.addFiles({fx.dir.writeFile("a-very-long-name-for-a-confidential-tax-return-2026.pdf", 1000)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 1 && !fx.vm.isAdding(); }, 5000));
    QTest::qWait(30);
    int checked = 0;
    for (QWidget* w : fx.view.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() == 0) continue;
        const QPoint right = w->mapTo(&fx.view, QPoint(w->width(), 0));
        EXPECT_LE(right.x(), fx.view.width()) << w->metaObject()->className();
        ++checked;
    }
    EXPECT_GT(checked, 8);
    // "Add Files..." opens its panel in the home folder, never the process's working folder.
    QTest::mouseClick(fx.view.addFilesButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.filePanel() != nullptr; }, 2000));
    EXPECT_EQ(fx.view.filePanel()->directory().absolutePath(), QDir::homePath());
    fx.view.filePanel()->reject();
}

}  // namespace

namespace {

// The panel's accept button while it says what it does and takes a click; null otherwise.
QPushButton* enabledAddButton(QFileDialog* panel) {
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Add to Shredder") && button->isEnabled()) return button;
    return nullptr;
}

// "Add Files..." adds a folder as well as files: with a folder and a file chosen, its accept
// button adds both (Qt's own panel would go into the folder instead), and hidden entries are
// listed to choose from.
TEST(ShredderScreen, TheAddPanelAddsAFolderAndShowsHiddenEntries) {
    ScreenFixture fx;
    const QString folder = fx.dir.makeDir("Tax Returns");
    const QString hidden = fx.dir.writeFile(".secret-notes.txt", 300);
    fx.dir.writeFile("Tax Returns/2025.pdf", 1000);
    QTest::mouseClick(fx.view.addFilesButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.filePanel() != nullptr; }, 2000));
    QFileDialog* panel = fx.view.filePanel();
    EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(panel->filter().testFlag(QDir::Hidden));
    panel->setDirectory(fx.dir.path());
    auto* list = panel->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    const auto listed = [&](const QString& path) {
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
            if (index.data().toString() == QFileInfo(path).fileName()) return index;
        }
        return QModelIndex();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(folder).isValid(); }, 3000));
    ASSERT_TRUE(listed(hidden).isValid()) << "hidden entries are listed";

    // Both picked in the list, as a user picks them.
    list->selectionModel()->select(listed(folder), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(listed(hidden), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // With a folder chosen the button still says what it does.
    QPushButton* accept = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (accept = enabledAddButton(panel)) != nullptr; }, 2000));
    QTest::mouseClick(accept, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 2 && !fx.vm.isAdding(); }, 5000))
        << fx.vm.items().size();
    QStringList added;
    for (const ShredItem& item : fx.vm.items()) added << QFileInfo(item.path).canonicalFilePath() + (item.isDirectory ? "/" : "");
    added.sort();
    EXPECT_EQ(added, (QStringList{QFileInfo(hidden).canonicalFilePath(), QFileInfo(folder).canonicalFilePath() + "/"}));
    EXPECT_EQ(fx.view.filePanel(), nullptr) << "the panel closed";
}

}  // namespace

namespace {

QListView* panelList(QFileDialog* panel) { return panel->findChild<QListView*>(QStringLiteral("listView")); }

// The row of the panel's list that shows `name`, once it is listed.
QModelIndex panelRow(QFileDialog* panel, const QString& name) {
    QListView* list = panelList(panel);
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
        if (index.data().toString() == name) return index;
    }
    return {};
}

// Makes `folder` with the files given (relative paths, each its size in bytes); false when one
// could not be written.
bool fillFolder(const QString& folder, std::initializer_list<std::pair<const char*, int>> files) {
    for (const auto& [name, size] : files) {
        const QString path = folder + "/" + name;
        QFile f(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !f.open(QIODevice::WriteOnly) ||
            f.write(QByteArray(size, 'd')) != size)
            return false;
    }
    return true;
}

// Answers (by closing) any message box the panel puts up, so a test that meets one fails instead
// of waiting on it for good; counts them.
struct MessageBoxCatcher {
    int caught = 0;
    QTimer timer;
    MessageBoxCatcher() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    ++caught;
                    box->reject();
                }
        });
        timer.start(100);
    }
};

// Typing a folder in the name field and pressing Enter opens it, as a file panel does; nothing is
// added. What is then listed and asked about is named in the question: names, files and bytes.
TEST(ShredderScreen, ATypedFolderOpensAndTheQuestionNamesWhatGoes) {
    ScreenFixture fx;
    QTemporaryDir box(QDir::homePath() + "/typed-XXXXXX");
    ASSERT_TRUE(box.isValid());
    const QString boxName = QFileInfo(box.path()).fileName();
    const QString documents = box.path() + "/Documents";
    ASSERT_TRUE(fillFolder(documents, {{"letter.odt", 3000}, {"taxes/2025.pdf", 9000}, {"taxes/2024.pdf", 5000}}));
    QTest::mouseClick(fx.view.addFilesButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.filePanel() != nullptr; }, 2000));
    // Held so that a panel closing on the answer (the fault) fails the test instead of crashing it.
    QPointer<QFileDialog> panel = fx.view.filePanel();
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelRow(panel, boxName).isValid(); }, 3000));
    MessageBoxCatcher boxes;
    panel->activateWindow();
    name->setFocus();
    QTest::keyClicks(name, "~/" + boxName + "/Documents/");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel && panel->directory().absolutePath() == documents; }, 3000))
        << (panel ? panel->directory().absolutePath().toStdString() : "the panel closed") << ", "
        << fx.vm.items().size() << " added";
    QTest::qWait(100);
    EXPECT_EQ(fx.view.filePanel(), panel) << "the panel stays open inside the folder";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(fx.vm.items().isEmpty());
    EXPECT_FALSE(fx.vm.isAdding());
    EXPECT_EQ(boxes.caught, 0);
    // Inside it, a typed file is answered as a file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelRow(panel, "letter.odt").isValid(); }, 3000));
    QTest::keyClicks(name, "letter.odt");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 1 && !fx.vm.isAdding(); }, 5000));
    EXPECT_EQ(fx.vm.items()[0].name, "letter.odt");
    EXPECT_EQ(fx.view.filePanel(), nullptr);
    EXPECT_EQ(boxes.caught, 0);
    boxes.timer.stop();  // the question below is a message box of its own

    // The question over a folder and a file names both, their files and their bytes, measured
    // when it is asked: a file that came into the folder since it was listed is counted.
    fx.vm.addFiles({documents + "/taxes"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 2 && !fx.vm.isAdding(); }, 5000));
    {
        QFile late(documents + "/taxes/2023.pdf");
        ASSERT_TRUE(late.open(QIODevice::WriteOnly));
        late.write(QByteArray(7000, 'l'));
    }
    const qint64 bytes = platform::files::allocatedSizeOf(QFile::encodeName(documents + "/letter.odt")) +
                         platform::files::allocatedSizeOf(QFile::encodeName(documents + "/taxes"));
    QTest::mouseClick(fx.view.shredButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.confirmAlert() && fx.view.confirmAlert()->isVisible(); }, 3000));
    // The box keeps a figure and its unit on one line (a no-break space between them).
    const QString question = fx.view.confirmAlert()->text().replace(QChar(0x00A0), QLatin1Char(' '));
    const QString start(QChar(0x2068)), end(QChar(0x2069));
    EXPECT_TRUE(question.contains(start + documents + "/letter.odt" + end + " (")) << question.toStdString();
    EXPECT_TRUE(question.contains(start + documents + "/taxes" + end + " (")) << question.toStdString();
    EXPECT_TRUE(question.contains("): 3 files")) << "the folder with the files it holds now: " << question.toStdString();
    EXPECT_TRUE(question.contains("4 files, " + Formatters::formatBytes(bytes) + " on disk")) << question.toStdString();
    EXPECT_EQ(fx.vm.totalBytes(), bytes);  // and the list's figure with it
    fx.view.confirmAlert()->reject();
}

// The view of the panel's entries that shows (the list or the detailed view; they share one
// selection) and the index of its row named `name`.
QAbstractItemView* shownPanelView(QFileDialog* panel) {
    for (const char* name : {"treeView", "listView"})
        if (auto* view = panel->findChild<QAbstractItemView*>(QLatin1String(name)); view && view->isVisible()) return view;
    return nullptr;
}

QModelIndex shownRow(QAbstractItemView* view, const QString& name) {
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
        if (index.data().toString() == name) return index;
    }
    return {};
}

// A folder clicked and a file Ctrl-clicked in the panel are both added, after a folder was typed
// in the name field to get there (typing is a place to go; the picks after it are the answer):
// the button keeps its own name and takes both. Return on several picks takes them all too, the
// folder under the cursor included, instead of opening it.
TEST(ShredderScreen, TheAddPanelAddsAFolderAndAFilePickedTogetherWithTheMouse) {
    QTemporaryDir box(QDir::homePath() + "/picked-XXXXXX");
    ASSERT_TRUE(box.isValid());
    const QString documents = box.path() + "/Documents";
    ASSERT_TRUE(fillFolder(documents, {{"letter.odt", 3000}, {"Taxes/2025.pdf", 9000}, {"notes.txt", 700}}));
    MessageBoxCatcher boxes;
    struct Case {
        QString first;   // clicked
        QString second;  // Ctrl-clicked
        bool byReturn;   // answered with Return in the view, else with the button (reached by
                         // typing the folder's name)
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"Taxes", "letter.odt", false, {"Taxes", "letter.odt"}},
        {"notes.txt", "Taxes", true, {"Taxes", "notes.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " then " + c.second.toStdString());
        ScreenFixture fx;
        QTest::mouseClick(fx.view.addFilesButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.filePanel() != nullptr; }, 2000));
        QPointer<QFileDialog> panel = fx.view.filePanel();
        auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        panel->activateWindow();
        if (c.byReturn) {
            panel->setDirectory(documents);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return panelRow(panel, QFileInfo(box.path()).fileName()).isValid(); }, 3000));
            name->setFocus();
            QTest::keyClicks(name, "~/" + QFileInfo(box.path()).fileName() + "/Documents/");
            QTest::keyClick(name, Qt::Key_Return);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel && panel->directory().absolutePath() == documents; }, 3000));
        QAbstractItemView* view = shownPanelView(panel);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownRow(view, c.first).isValid() && shownRow(view, c.second).isValid(); }, 3000));
        // After a typed folder, the user's first click may only close the name field's completion
        // list: both picks are Ctrl-clicks then, and an entry Qt selected out of sight stays beside them.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, c.byReturn ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                          view->visualRect(shownRow(view, c.first)).center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view->visualRect(shownRow(view, c.second)).center());
        if (c.byReturn) {
            QTest::keyClick(view, Qt::Key_Return);
        } else {
            QPushButton* accept = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (accept = enabledAddButton(panel)) != nullptr; }, 2000))
                << "the button does not say what it does";
            QTest::mouseClick(accept, Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 2 && !fx.vm.isAdding(); }, 5000))
            << (panel ? panel->directory().absolutePath().toStdString() : "the panel closed") << ", "
            << fx.vm.items().size() << " added";
        QStringList added;
        for (const ShredItem& item : fx.vm.items()) added << item.name;
        added.sort();
        EXPECT_EQ(added, c.expected);
        EXPECT_EQ(fx.view.filePanel(), nullptr) << "the panel closed";
        if (panel) panel->reject();
    }
    EXPECT_EQ(boxes.caught, 0);
}

// A file whose name is not UTF-8, which Qt's own listing leaves out, is listed by the panel under
// Qt's list, picked there and shredded by its own bytes, never its neighbour whose name looks alike.
TEST(ShredderScreen, TheAddPanelPicksANameThatIsNotUtf8) {
    ScreenFixture fx;
    const QByteArray odd = QFile::encodeName(fx.dir.path()) + "/caf\xE9.txt";
    {
        QFile f;
        ASSERT_TRUE(f.open(::fopen(odd.constData(), "wb"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        f.write(QByteArray(3000, 'c'));
    }
    const QString utf8Twin = fx.dir.writeFile("caf\u00e9.txt", 100, 'u');  // a neighbour, valid UTF-8
    QTest::mouseClick(fx.view.addFilesButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view.filePanel() != nullptr; }, 2000));
    auto* panel = qobject_cast<PlacesPanel*>(fx.view.filePanel());
    ASSERT_NE(panel, nullptr);
    QListView* odds = panel->namesNotUtf8List();
    ASSERT_NE(odds, nullptr);
    EXPECT_FALSE(odds->isVisible());  // the home folder holds no such name
    panel->setDirectory(fx.dir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return odds->isVisible() && odds->model()->rowCount() == 1; }, 3000));
    const QModelIndex row = odds->model()->index(0, 0);
    EXPECT_EQ(row.data().toString(), "caf\\xE9.txt");  // drawn as it is
    MessageBoxCatcher boxes;
    QTest::mouseClick(odds->viewport(), Qt::LeftButton, {}, odds->visualRect(row).center());
    QPushButton* accept = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (accept = enabledAddButton(panel)) != nullptr; }, 2000));
    QTest::mouseClick(accept, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm.items().size() == 1 && !fx.vm.isAdding(); }, 5000));
    EXPECT_EQ(boxes.caught, 0);
    EXPECT_EQ(fx.vm.items()[0].nativePath, odd);
    EXPECT_EQ(fx.vm.items()[0].name, "caf\\xE9.txt");
    EXPECT_EQ(fx.vm.items()[0].size, platform::files::allocatedSizeOf(odd));
    fx.vm.executeShred(yesTo(platform::IrreversibleAct::shred));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm.isShredding(); }, 10000));
    EXPECT_NE(::access(odd.constData(), F_OK), 0);
    EXPECT_EQ(QFileInfo(utf8Twin).size(), 100);  // its neighbour stays
}

}  // namespace
