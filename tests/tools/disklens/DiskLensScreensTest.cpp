// SPDX-License-Identifier: GPL-3.0-or-later
// The disk lens screen on a fixture tree: its faces (empty, loading, grid, list, drawer) in both
// appearances, saved under build/screens/, and what clicks on cards and rows do.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <unistd.h>
#include <QLabel>
#include <QToolButton>

#include "support/GateAnswers.h"
#include "support/AppearanceSwitch.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

#include "DiskLensFixture.h"
#include "style/Formatters.h"
#include "platform/Symbols.h"
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/CenterStage.h"
#include "tools/disklens/DiskLensModes.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskLensView.h"
#include "tools/disklens/DiskNodeListModel.h"
#include "tools/disklens/FolderCardDelegate.h"
#include "tools/disklens/FolderCardGrid.h"
#include "tools/disklens/TopSizesListView.h"

using namespace disklenstest;

namespace {

void save(QWidget& widget, const QString& name) {
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + "/disklens-" + name + ".png"));
}

// The texts shown inside `root` that do not fit: a button narrower than it asks for, a one-line
// label narrower than its text, a piece reaching past `root`'s right edge or cut by its parent.
QStringList cutTexts(QWidget* root) {
    QStringList cut;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            if (!text.isEmpty() && button->width() + 2 < button->sizeHint().width())
                cut << QString("button \"%1\": %2 of %3 px").arg(text).arg(button->width()).arg(button->sizeHint().width());
        } else if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && label->pixmap().isNull()) {
            text = label->text();
            const int needed = label->fontMetrics().horizontalAdvance(text);
            if (!text.isEmpty() && needed > label->contentsRect().width() + 1)
                cut << QString("label \"%1\": %2 of %3 px").arg(text).arg(label->contentsRect().width()).arg(needed);
        }
        if (text.isEmpty()) continue;
        if (w->mapTo(root, QPoint(w->width(), 0)).x() > root->width() + 1)
            cut << QString("\"%1\" runs past the right edge").arg(text);
        else if (w->visibleRegion().boundingRect().width() + 2 < w->width())
            cut << QString("\"%1\" is cut by a narrower parent").arg(text);
    }
    return cut;
}

QPushButton* buttonNamed(QWidget* root, const QString& text) {
    for (auto* b : root->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == text) return b;
    return nullptr;
}

}  // namespace

TEST(DiskLensScreens, EveryFaceInBothAppearances) {
    for (const bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        const QString tone = dark ? "dark" : "light";
        // Declared before the fixture so it outlives the worker that reads it; the worker never
        // waits longer than the test could.
        std::atomic<bool> release{false};
        Fixture fx;
        auto env = fx.environment();
        auto build = env.buildTree;
        env.buildTree = [&, build](const QString& folder, int depth) {
            QElapsedTimer waited;
            waited.start();
            while (!release && waited.elapsed() < 20000) QThread::msleep(5);
            return build(folder, depth);
        };
        struct Release {
            std::atomic<bool>& flag;
            ~Release() { flag = true; }
        } releaseOnExit{release};
        fx.vm = std::make_unique<DiskLensViewModel>(env);
        DiskLensView view(fx.vm.get(), fx.panelServices());
        view.resize(1000, 700);
        EXPECT_EQ(view.shownFace(), 0);
        save(view, tone + "-empty");

        view.show();  // the first showing starts the walk of the home folder
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_TRUE(fx.vm->isAnalyzing());
        EXPECT_EQ(view.shownFace(), 1);
        save(view, tone + "-loading");
        release = true;
        ASSERT_TRUE(fx.waitIdle());
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.shownFace() == 2; }, 5000));
        CenterStage* stage = view.centerStage();
        EXPECT_EQ(stage->content()->currentWidget()->isAncestorOf(stage->grid()), true);
        EXPECT_EQ(stage->grid()->nodeModel()->rowCount(), 4);
        QTest::qWait(50);
        save(view, tone + "-grid");

        fx.vm->setViewMode(DiskViewMode::topSizes);
        EXPECT_EQ(stage->content()->currentWidget(), stage->topSizes());
        QTest::qWait(50);
        save(view, tone + "-list");

        fx.vm->setViewMode(DiskViewMode::folders);
        fx.vm->stageItem(fx.child(fx.vm->rootNode(), "big.bin"));
        fx.vm->stageItem(fx.child(fx.vm->rootNode(), "Pictures"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return stage->drawer() && stage->drawer()->isVisible(); }, 3000));
        const qint64 staged = fx.child(fx.vm->rootNode(), "big.bin")->size + fx.child(fx.vm->rootNode(), "Pictures")->size;
        EXPECT_TRUE(buttonNamed(stage->drawer(), "Move to Trash (" + Formatters::formatBytes(staged) + ")")) << "drawer button";
        QTest::qWait(50);
        save(view, tone + "-drawer");

        fx.vm->setFileTypeFilter(DiskFileType::video);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isFilteringMedia(); }, 5000));
        QTest::qWait(50);
        save(view, tone + "-nomatch");
    }
}

TEST(DiskLensScreens, CardsSelectStageAndOpenAndTheDrawerCleans) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    DiskLensView view(fx.vm.get(), fx.panelServices());
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    FolderCardGrid* grid = view.centerStage()->grid();
    ASSERT_EQ(grid->nodeModel()->rowCount(), 4);
    auto rectOf = [&](const QString& name) {
        for (int r = 0; r < grid->nodeModel()->rowCount(); ++r)
            if (grid->nodeModel()->nodes()[r]->name == name) return grid->visualRect(grid->nodeModel()->index(r));
        return QRect();
    };
    const QRect pictures = rectOf("Pictures");
    ASSERT_TRUE(pictures.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, pictures.center());
    EXPECT_EQ(fx.vm->selectedNode()->name, "Pictures");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, FolderCardDelegate::stageToggleRect(pictures).center());
    EXPECT_TRUE(fx.vm->isStaged(fx.at("Pictures")));
    EXPECT_EQ(fx.vm->selectedNode()->name, "Pictures");  // the toggle is not a click on the card

    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rectOf("big.bin").center());
    EXPECT_EQ(fx.vm->currentNode(), fx.vm->rootNode());  // a file is not opened
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rectOf("Documents").center());
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->currentNode()->name, "Documents");

    // In permanent mode the drawer's clean button asks first, and the safe answer keeps the stage.
    fx.mode = DeletionMode::permanentDelete;
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.centerStage()->drawer() != nullptr; }, 3000));
    auto* clean = view.centerStage()->drawer()->findChild<QPushButton*>("cleanStaged");
    ASSERT_TRUE(clean);
    clean->click();
    QMessageBox* question = openIrreversibleQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(fx.cleaned.isEmpty());  // the engine is not reached before the answer
    EXPECT_TRUE(question->text().contains("cannot be undone")) << question->text().toStdString();
    ASSERT_TRUE(declineIrreversibleQuestion());
    QTest::qWait(50);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.cleaned.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(fx.at("Pictures")));
    EXPECT_TRUE(fx.vm->isStaged(fx.at("Pictures")));

    // The yes deletes the stage.
    clean = view.centerStage()->drawer()->findChild<QPushButton*>("cleanStaged");
    ASSERT_TRUE(clean);
    clean->click();
    ASSERT_TRUE(answerIrreversibleQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.cleaned.isEmpty(); }, 3000));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fx.at("Pictures")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.centerStage()->drawer() == nullptr; }, 3000));
}

// The window's own grid and list read a link as the inspector does, under the window's home: the
// card and the row of a linked folder, a linked file and a link to nothing are links, with where
// they lead (the pictures are saved for a look).
TEST(DiskLensScreens, TheWindowsCardsAndRowsShowALinkAsALink) {
    Fixture fx;
    fx.scratch.writeFile("home/dotfiles/config/app/settings.ini", 3000);
    ASSERT_EQ(::symlink("dotfiles/config", QFile::encodeName(fx.at(".config")).constData()), 0);
    ASSERT_EQ(::symlink("Documents/report.pdf", QFile::encodeName(fx.at("latest.pdf")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere/missing.txt", QFile::encodeName(fx.at("gone.txt")).constData()), 0);
    ASSERT_TRUE(fx.loadHome());
    DiskLensView view(fx.vm.get(), fx.panelServices());
    view.resize(1024, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QList<std::pair<QString, QString>> links{
        {".config", "~/dotfiles/config"}, {"latest.pdf", "~/Documents/report.pdf"}, {"gone.txt", "~/nowhere/missing.txt"}};
    const auto checkFaces = [&](DiskNodeListModel* model) {
        for (const auto& [name, leadsTo] : links) {
            SCOPED_TRACE(name.toStdString());
            const int row = model->rowOf(fx.at(name));
            ASSERT_GE(row, 0);
            const QModelIndex index = model->index(row);
            const auto face = DiskLensScreenRules::cardFace(*model->nodeAt(index), model->seenAt(index));
            EXPECT_EQ(face.chip, "LINK");
            EXPECT_EQ(face.icon, "link");
            EXPECT_EQ(face.meta, "\u2192 " + leadsTo);
        }
    };
    CenterStage* stage = view.centerStage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage->grid()->nodeModel()->rowCount() == 8; }, 3000));
    checkFaces(stage->grid()->nodeModel());
    const QList<QSize> sizes{{1024, 700}, {1280, 820}, {1440, 900}};
    const auto saveAtEverySize = [&](const QString& name) {
        for (const QSize& size : sizes) {
            view.resize(size);
            QTest::qWait(50);
            save(view, QString("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
    };
    saveAtEverySize("links-grid");
    fx.vm->setViewMode(DiskViewMode::topSizes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage->topSizes()->nodeModel()->rowCount() == 8; }, 3000));
    checkFaces(stage->topSizes()->nodeModel());
    saveAtEverySize("links-list");
}

TEST(DiskLensScreens, ListRowsSelectAndTheSearchFieldFilters) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.vm->setViewMode(DiskViewMode::topSizes);
    DiskLensView view(fx.vm.get(), fx.panelServices());
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TopSizesListView* list = view.centerStage()->topSizes();
    QListView* rows = list->listView();
    ASSERT_EQ(list->nodeModel()->rowCount(), 4);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(list->nodeModel()->index(2)).center());
    EXPECT_EQ(fx.vm->selectedNode()->name, "Pictures");
    QTest::keyClicks(view.centerStage()->searchField(), "zzz");
    EXPECT_EQ(fx.vm->searchQuery(), "zzz");
    EXPECT_EQ(view.centerStage()->content()->currentIndex(), 3);  // the no-match state, not the list
}

// 2,000 pictures found by the kind search (its cap): the grid holds them as rows of one model, and a deletion keeps the
// scroll position and the selection.
TEST(DiskLensScreens, TwoThousandHitsScrollAndADeletionKeepsPositionAndSelection) {
    Fixture fx;
    for (int i = 0; i < 2000; ++i) fx.scratch.writeFile(QString("home/Shots/s%1.png").arg(i, 4, 10, QChar('0')), i % 7);
    ASSERT_TRUE(fx.loadHome());
    DiskLensView view(fx.vm.get(), fx.panelServices());
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    fx.vm->setFileTypeFilter(DiskFileType::image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->filteredChildren().size() == 2000; }, 10000));
    FolderCardGrid* grid = view.centerStage()->grid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->nodeModel()->rowCount() == 2000; }, 3000));
    // The home holds 2,002 pictures: the screen says the list stops short.
    auto* cutNote = view.centerStage()->findChild<QLabel*>("cutNote");
    ASSERT_TRUE(cutNote);
    EXPECT_TRUE(fx.vm->filteredIsCut());
    EXPECT_TRUE(cutNote->isVisible());
    EXPECT_EQ(cutNote->text(), "Showing the first " + DiskLensScreenRules::formatNumber(2000) + " matches");
    QTest::qWait(50);
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10000);
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();
    const auto keep = fx.vm->filteredChildren()[1000];
    fx.vm->setSelectedNode(keep);
    fx.vm->quickCleanItem(fx.vm->filteredChildren()[1500]);
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->nodeModel()->rowCount() == 1999; }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(bar->value(), before);
    EXPECT_EQ(fx.vm->selectedNode(), keep);
    EXPECT_TRUE(cutNote->isVisible());  // one deleted, and still more than shown

    // A whole answer carries no note.
    fx.vm->setFileTypeFilter(DiskFileType::pdf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->filteredChildren().size() == 3; }, 10000));
    EXPECT_FALSE(fx.vm->filteredIsCut());
    EXPECT_FALSE(cutNote->isVisible());
}

// In the smallest window the lens is about 810 points wide. The view modes keep their words
// whole, the menus give up theirs (kept in their tooltips) rather than have anything cut, and a
// long folder name ends in "…" with the whole name in its tooltip. With room, every word shows.
// The pictures are saved as build/screens/disklens-fit-*.png.
TEST(DiskLensScreens, TheHeaderAndTheControlRowFitTheSmallestWindow) {
    Fixture fx;
    const QString longName = "Photographs of the summer holidays by the sea, sorted by day and by camera";
    fx.scratch.writeFile("home/" + longName + "/beach.jpg", 5000);
    DiskLensView view(fx.vm.get(), fx.panelServices());
    view.resize(808, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(fx.waitIdle());
    fx.vm->analyzeDirectory(fx.at(longName), false);
    ASSERT_TRUE(fx.waitIdle());
    CenterStage* stage = view.centerStage();
    auto* title = stage->findChild<QLabel*>("folderTitle");
    ASSERT_TRUE(title);
    QToolButton* filter = nullptr;
    for (auto* menu : stage->findChildren<QToolButton*>())
        if (menu->toolTip() == "Filter: All") filter = menu;
    ASSERT_TRUE(filter);
    QToolButton* sort = nullptr;
    for (auto* menu : stage->findChildren<QToolButton*>())
        if (menu->toolTip().startsWith("Sort: ")) sort = menu;
    ASSERT_TRUE(sort);

    // The lens's width in a window of 1024 x 700 and of 1440 x 900 (beside the sidebar), and wider.
    for (const QSize size : {QSize(808, 700), QSize(1224, 900), QSize(1600, 900)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.size() == size; }, 3000));
        QTest::qWait(50);  // the layouts settle
        save(view, QString("fit-%1x%2").arg(size.width()).arg(size.height()));
        EXPECT_EQ(cutTexts(stage).join('\n').toStdString(), "");
        EXPECT_EQ(title->toolTip(), longName);
        for (const QString& mode : {QString("Folders"), QString("Top Sizes")})
            EXPECT_TRUE(buttonNamed(stage, mode)) << mode.toStdString();
        if (size.width() < 1600) {
            ASSERT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
            EXPECT_TRUE(longName.startsWith(title->text().chopped(1)));
            EXPECT_GT(title->text().size(), 4);  // more than a stub of the name
        } else {
            EXPECT_EQ(title->text(), longName);
        }
        if (size.width() > 808) {
            EXPECT_EQ(filter->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);  // "Filter: All" beside its symbol
        }
        // Without its words the sort menu still shows the up-and-down arrows and names the order
        // in its tooltip.
        EXPECT_EQ(sort->toolTip(), "Sort: " + DiskSortModes::rawValue(fx.vm->sortMode()));
        const QImage arrows = sort->icon().pixmap(12, 12).toImage();
        EXPECT_EQ(arrows, platform::symbolIcon("arrow.up.arrow.down"_sym, 12, ToolWidgets::secondaryText()).pixmap(12, 12).toImage());
        int inked = 0;
        for (int y = 0; y < arrows.height(); ++y)
            for (int x = 0; x < arrows.width(); ++x) inked += qAlpha(arrows.pixel(x, y)) > 128;
        EXPECT_GE(inked, 8) << "the symbol is drawn";
    }
}

namespace {

// The lens from the keyboard: in the card grid and in Top Sizes the arrow keys move the selection
// (the inspector follows it) and Return opens the folder, as a click and a double click do.
TEST(DiskLensScreens, TheGridAndTopSizesMoveWithTheArrowsAndOpenWithReturn) {
    for (const DiskViewMode mode : {DiskViewMode::folders, DiskViewMode::topSizes}) {
        SCOPED_TRACE(DiskViewModes::rawValue(mode).toStdString());
        Fixture fx;
        ASSERT_TRUE(fx.loadHome());
        fx.vm->setViewMode(mode);
        DiskLensView view(fx.vm.get(), fx.panelServices());
        view.resize(1000, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.activateWindow();
        QAbstractItemView* list = mode == DiskViewMode::folders
                                      ? static_cast<QAbstractItemView*>(view.centerStage()->grid())
                                      : view.centerStage()->topSizes()->listView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && list->model()->rowCount() == 4; }, 5000));
        const DiskNode::Ptr root = fx.vm->currentNode();
        list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(list->hasFocus());
        const Qt::Key next = mode == DiskViewMode::folders ? Qt::Key_Right : Qt::Key_Down;
        QTest::keyClick(list, Qt::Key_Home);
        const DiskNode::Ptr first = fx.vm->selectedNode();
        ASSERT_TRUE(first) << "the first entry was not selected";
        QTest::keyClick(list, next);
        const DiskNode::Ptr second = fx.vm->selectedNode();
        ASSERT_TRUE(second);
        EXPECT_NE(second, first) << "the arrow did not move the selection";
        // On to a folder with something in it, and Return opens it.
        DiskNode::Ptr folder;
        for (int i = 0; i < 4 && !folder; ++i) {
            const DiskNode::Ptr selected = fx.vm->selectedNode();
            if (selected && selected->isDirectory && !selected->children.empty()) folder = selected;
            else QTest::keyClick(list, next);
        }
        ASSERT_TRUE(folder) << "no folder reached with the arrows";
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->currentNode() == folder; }, 5000))
            << "Return did not open " << folder->name.toStdString();
        EXPECT_NE(fx.vm->currentNode(), root);
    }
}

}  // namespace
