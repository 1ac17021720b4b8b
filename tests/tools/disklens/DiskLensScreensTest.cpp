// The disk lens screen on a fixture tree: its faces (empty, loading, grid, list, drawer) in both
// appearances, saved under build/screens/, and what clicks on cards and rows do.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "support/AppearanceSwitch.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

#include "DiskLensFixture.h"
#include "tools/disklens/CenterStage.h"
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
        EXPECT_TRUE(buttonNamed(stage->drawer(), "Move to Trash (164 KB)")) << "drawer button";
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

    // The drawer's clean button deletes the stage without asking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.centerStage()->drawer() != nullptr; }, 3000));
    auto* clean = view.centerStage()->drawer()->findChild<QPushButton*>("cleanStaged");
    ASSERT_TRUE(clean);
    clean->click();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fx.at("Pictures")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.centerStage()->drawer() == nullptr; }, 3000));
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
}
