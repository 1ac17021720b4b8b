// The right panel on the fixture home: what it inspects, the dock's confirmation and removal, the
// quick actions, the Storage tab's choices, and the live preview on a real selection.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "DiskLensFixture.h"
#include "tools/disklens/DiskLensView.h"
#include "tools/disklens/DiskRightPanel.h"
#include "tools/disklens/LiveItemPreviewView.h"
#include "tools/disklens/QuickLookDialog.h"

using namespace disklenstest;

namespace {

QPushButton* findButton(QWidget* root, const QString& objectName) {
    for (auto* b : root->findChildren<QPushButton*>())
        if (b->objectName() == objectName) return b;
    return nullptr;
}

QPushButton* buttonWithText(QWidget* root, const QString& text) {
    for (auto* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text || b->accessibleName() == text) return b;
        for (auto* label : b->findChildren<QLabel*>())
            if (label->text() == text) return b;
    }
    return nullptr;
}

bool showsText(QWidget* root, const QString& text) {
    for (auto* label : root->findChildren<QLabel*>())
        if (label->text() == text) return true;
    return false;
}

struct PanelFixture : Fixture {
    std::unique_ptr<DiskLensView> view;
    PanelFixture() {
        EXPECT_TRUE(loadHome()) << "the fixture home was not analysed";
        view = std::make_unique<DiskLensView>(vm.get(), panelServices());
        view->resize(1100, 760);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    DiskRightPanel* panel() const { return view->rightPanel(); }
    void settle() { QTest::qWait(30); }
};

void save(QWidget& widget, const QString& name) {
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + "/disklens-" + name + ".png"));
}

}  // namespace

TEST(DiskRightPanel, ItInspectsTheSelectionElseTheFolderOnView) {
    PanelFixture fx;
    EXPECT_EQ(fx.panel()->inspectedNode()->name, "big.bin");
    fx.vm->setSelectedNode(nullptr);
    fx.settle();
    EXPECT_EQ(fx.panel()->inspectedNode(), fx.vm->currentNode());
    EXPECT_TRUE(showsText(fx.panel(), "Folder / Directory"));
    EXPECT_TRUE(showsText(fx.panel(), "4 items (3 folders, 1 files)"));
    // The folder on view is an analysed root: its dock never reaches the engine.
    fx.confirmAnswer = true;
    if (auto* remove = findButton(fx.panel()->dock(), "removeItem")) remove->click();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.cleaned.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(fx.home));

    fx.vm->setActiveRightTab(DiskRightPanelTab::overview);
    fx.settle();
    EXPECT_EQ(fx.panel()->dock(), nullptr);  // no dock on the Storage tab
}

TEST(DiskRightPanel, TheDockAsksFirstAndCancelDeletesNothing) {
    PanelFixture fx;
    const auto big = fx.child(fx.vm->rootNode(), "big.bin");
    fx.vm->setSelectedNode(big);
    fx.settle();
    auto* remove = findButton(fx.panel()->dock(), "removeItem");
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->text(), "Move to Trash (102 KB)");
    fx.confirmAnswer = false;
    remove->click();
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(fx.confirmations.size(), 1);
    EXPECT_EQ(fx.confirmations[0].title, "Move 'big.bin' to Trash?");
    EXPECT_TRUE(fx.cleaned.isEmpty());

    fx.mode = DeletionMode::permanentDelete;
    fx.panel()->refresh();
    fx.settle();
    remove = findButton(fx.panel()->dock(), "removeItem");
    EXPECT_EQ(remove->text(), "Permanent Delete (102 KB)");
    fx.confirmAnswer = true;
    remove->click();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.confirmations.back().title, "Permanently Delete 'big.bin'?");
    EXPECT_FALSE(QFileInfo::exists(fx.at("big.bin")));
    fx.settle();
    EXPECT_NE(fx.panel()->inspectedNode()->name, "big.bin");  // the selection moved on
}

TEST(DiskRightPanel, TheStageToggleAndTheQuickActions) {
    PanelFixture fx;
    const auto pictures = fx.child(fx.vm->rootNode(), "Pictures");
    fx.vm->setSelectedNode(pictures);
    fx.settle();
    auto* toggle = findButton(fx.panel()->dock(), "stageToggle");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), "Add to Cleanup Selection");
    toggle->click();
    EXPECT_TRUE(fx.vm->isStaged(pictures->id));
    fx.settle();
    toggle = findButton(fx.panel()->dock(), "stageToggle");
    EXPECT_EQ(toggle->text(), "Remove from Cleanup Selection");
    toggle->click();
    EXPECT_FALSE(fx.vm->isStaged(pictures->id));

    buttonWithText(fx.panel(), "Copy Path")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), pictures->url);
    ASSERT_FALSE(fx.toasts.isEmpty());
    EXPECT_EQ(fx.toasts.back().title, "Path Copied");
    EXPECT_TRUE(fx.toasts.back().success);

    buttonWithText(fx.panel(), "Focus")->click();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->currentNode(), pictures);
    fx.settle();

    buttonWithText(fx.panel(), "Preview")->click();
    ASSERT_TRUE(fx.view->quickLook());
    EXPECT_EQ(fx.view->quickLook()->node(), fx.vm->selectedNode());
    EXPECT_TRUE(QFileInfo::exists(fx.vm->selectedNode()->url));  // previewed, never opened
}

TEST(DiskRightPanel, TheStorageTabAnalysesChosenFoldersAndFiltersByKind) {
    PanelFixture fx;
    fx.scratch.makeDir("home/Downloads");
    fx.vm->setActiveRightTab(DiskRightPanelTab::overview);
    fx.settle();
    EXPECT_TRUE(showsText(fx.panel(), "24% Used"));
    buttonWithText(fx.panel(), "PDFs")->click();
    EXPECT_EQ(fx.vm->fileTypeFilter(), DiskFileType::pdf);
    fx.vm->setFileTypeFilter(DiskFileType::all);
    fx.settle();

    fx.chosenFolder = QString();
    findButton(fx.panel(), "chooseFolder")->click();  // cancelled
    EXPECT_EQ(fx.vm->rootNode()->url, fx.home);
    fx.chosenFolder = fx.at("Pictures");
    findButton(fx.panel(), "chooseFolder")->click();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->rootNode()->url, fx.at("Pictures"));

    fx.settle();
    buttonWithText(fx.panel(), "Downloads")->click();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->rootNode()->url, fx.at("Downloads"));
    EXPECT_FALSE(buttonWithText(fx.panel(), "Xcode DerivedData"));  // not on this machine

    fx.figures = DiskFigures{};  // the disk could not be read
    fx.panel()->refresh();
    fx.settle();
    EXPECT_TRUE(showsText(fx.panel(), "Unavailable"));
}

TEST(DiskRightPanel, ALatePreviewNeverLandsOnAnotherItem) {
    PanelFixture fx;
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(fx.at("Pictures/photo.png")));
    fx.scratch.writeFile("home/Documents/readme.md", 0);
    {
        QFile f(fx.at("Documents/readme.md"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# Notes\nfirst\nsecond\n");
    }
    const auto pictures = fx.child(fx.vm->rootNode(), "Pictures");
    const auto png = fx.child(pictures, "photo.png");
    const auto docs = fx.child(fx.vm->rootNode(), "Documents");
    const auto notes = DiskNode::create(fx.at("Documents/readme.md"), false, 22, 2);
    notes->parent = docs;

    fx.vm->setSelectedNode(png);
    fx.settle();
    fx.vm->setSelectedNode(notes);  // before the image has loaded
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* p = fx.panel()->preview();
        return p && p->node() == notes && p->face() == LiveItemPreviewView::Face::snippet;
    }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(fx.panel()->preview()->node(), notes);
    EXPECT_EQ(fx.panel()->preview()->snippet(), "# Notes\nfirst\nsecond");
    EXPECT_TRUE(fx.panel()->preview()->image().isNull());

    fx.vm->setSelectedNode(png);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* p = fx.panel()->preview();
        return p && p->node() == png && p->face() == LiveItemPreviewView::Face::image;
    }, 5000));
    EXPECT_EQ(fx.panel()->preview()->badge(), "1600 \u00D7 1200");
    QTest::qWait(50);
    save(*fx.view, "inspector");
    fx.vm->setActiveRightTab(DiskRightPanelTab::overview);
    QTest::qWait(400);  // the pill's glide
    save(*fx.view, "storage");
}

TEST(DiskRightPanel, AMissingFileShowsItsNameAndAFolderHasNoPreview) {
    PanelFixture fx;
    const auto ghost = DiskNode::create(fx.at("gone.pdf"), false, 10, 1);
    fx.vm->setSelectedNode(ghost);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.panel()->preview() && fx.panel()->preview()->node() == ghost; }, 3000));
    EXPECT_EQ(fx.panel()->preview()->face(), LiveItemPreviewView::Face::placeholder);
    fx.vm->setSelectedNode(fx.child(fx.vm->rootNode(), "Documents"));
    fx.settle();
    EXPECT_EQ(fx.panel()->preview(), nullptr);
}

// A metrics refresh or a signal that changes nothing the panel shows keeps every widget: a text
// selection in the Path row survives, and the capacity card's figures change in place.
TEST(DiskRightPanel, RefreshesUpdateInPlaceAndKeepTheWidgets) {
    PanelFixture fx;
    const auto node = fx.vm->selectedNode();
    ASSERT_TRUE(node);
    fx.settle();
    QLabel* path = nullptr;
    for (auto* label : fx.panel()->findChildren<QLabel*>())
        if (label->text() == node->url) path = label;
    ASSERT_TRUE(path);
    path->setSelection(0, 5);
    ASSERT_TRUE(path->hasSelectedText());
    QWidget* content = fx.panel()->content();
    fx.panel()->refreshMetrics();
    fx.panel()->refresh();
    emit fx.vm->sizesChanged();
    emit fx.vm->stagedChanged();
    fx.settle();
    EXPECT_EQ(fx.panel()->content(), content);
    ASSERT_TRUE(fx.panel()->findChildren<QLabel*>().contains(path));
    EXPECT_TRUE(path->hasSelectedText());
    EXPECT_EQ(path->selectedText(), node->url.left(5));

    // What the panel shows changes: rebuilt.
    fx.vm->stageItem(node);
    fx.settle();
    EXPECT_NE(fx.panel()->content(), content);

    // The Storage tab: new disk figures change the texts, not the widgets.
    fx.vm->setActiveRightTab(DiskRightPanelTab::overview);
    fx.settle();
    QWidget* storage = fx.panel()->content();
    auto* header = storage->findChild<QLabel*>("capacityHeader");
    auto* free = storage->findChild<QLabel*>("capacityFree");
    ASSERT_TRUE(header && free);
    const QString freeBefore = free->text();
    fx.figures = DiskFigures{500'000'000'000, 100'000'000'000, 400'000'000'000};
    fx.panel()->refreshMetrics();
    fx.panel()->refresh();
    fx.settle();
    EXPECT_EQ(fx.panel()->content(), storage);
    EXPECT_EQ(storage->findChild<QLabel*>("capacityHeader"), header);
    EXPECT_EQ(header->text(), "80% Used");
    EXPECT_NE(free->text(), freeBefore);
    EXPECT_EQ(free->text(), "100 GB");
}

// A re-total of the inspected item (a deletion inside it, a partial walk) changes its figures in
// place: the same widgets, new texts, and the user's selection in the Path row stays.
TEST(DiskRightPanel, NewSizesOfTheSameItemChangeTextsNotWidgets) {
    PanelFixture fx;
    fx.vm->setSelectedNode(fx.child(fx.vm->rootNode(), "Documents"));  // a folder with a largest-inside list
    fx.settle();
    const auto node = fx.panel()->inspectedNode();
    ASSERT_TRUE(node);
    ASSERT_EQ(node->name, "Documents");
    ASSERT_FALSE(node->children.empty());
    QWidget* content = fx.panel()->content();
    QWidget* dock = fx.panel()->dock();
    auto* size = content->findChild<QLabel*>("inspectorSize");
    auto* remove = dock ? dock->findChild<QPushButton*>("removeItem") : nullptr;
    const QList<QPushButton*> rows = content->findChildren<QPushButton*>("insideRow");
    ASSERT_TRUE(size);
    ASSERT_TRUE(remove);
    ASSERT_FALSE(rows.isEmpty());
    QLabel* path = nullptr;
    for (auto* label : content->findChildren<QLabel*>())
        if (label->text() == node->url) path = label;
    ASSERT_TRUE(path);
    path->setSelection(0, 4);
    ASSERT_TRUE(path->hasSelectedText());

    // The first child grows but stays the largest; the folder becomes a lower bound.
    const auto first = node->children.front();
    first->size += 7'000'000;
    node->size += 7'000'000;
    node->isPartial = true;
    emit fx.vm->sizesChanged();
    fx.settle();

    EXPECT_EQ(fx.panel()->content(), content);
    EXPECT_EQ(fx.panel()->dock(), dock);
    ASSERT_TRUE(content->findChildren<QLabel*>().contains(size));
    EXPECT_EQ(size->text(), "at least " + node->formattedSize());
    EXPECT_TRUE(size->toolTip().contains("could not be read"));
    EXPECT_EQ(rows.front()->findChild<QLabel*>("insideSize")->text(), first->formattedSize());
    EXPECT_TRUE(remove->text().contains(node->formattedSize())) << remove->text().toStdString();
    EXPECT_TRUE(path->hasSelectedText());
    EXPECT_EQ(path->selectedText(), node->url.left(4));
}
