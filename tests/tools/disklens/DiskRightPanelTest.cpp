// SPDX-License-Identifier: GPL-3.0-or-later
// The right panel on the fixture home: what it inspects, the dock's confirmation and removal, the
// quick actions, the Storage tab's choices, and the live preview on a real selection.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <optional>
#include <QPushButton>
#include <QUrl>
#include <fcntl.h>
#include <unistd.h>

#include "DiskLensFixture.h"
#include "support/AppearanceSwitch.h"
#include "support/GateAnswers.h"
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/InspectorRules.h"
#include "tools/disklens/DiskLensView.h"
#include "tools/disklens/DiskRightPanel.h"
#include "tools/disklens/LiveItemPreviewView.h"
#include "tools/disklens/QuickLookDialog.h"
#include "support/SentenceNames.h"

using namespace disklenstest;

namespace {

// The panel keeps its widgets and hides the pieces that do not apply: only what shows counts.
bool shown(QWidget* root, QWidget* w) { return w->isVisibleTo(root); }

QPushButton* findButton(QWidget* root, const QString& objectName) {
    if (!root) return nullptr;
    for (auto* b : root->findChildren<QPushButton*>())
        if (b->objectName() == objectName && shown(root, b)) return b;
    return nullptr;
}

QPushButton* buttonWithText(QWidget* root, const QString& text) {
    for (auto* b : root->findChildren<QPushButton*>()) {
        if (!shown(root, b)) continue;
        if (b->text() == text || b->accessibleName() == text) return b;
        for (auto* label : b->findChildren<QLabel*>())
            if (label->text() == text) return b;
    }
    return nullptr;
}

bool showsText(QWidget* root, const QString& text) {
    for (auto* label : root->findChildren<QLabel*>())
        if (label->text() == text && shown(root, label)) return true;
    return false;
}

// How many of the widget's pixels are within a few steps of the colour.
int pixelsNear(QWidget* widget, const QColor& colour) {
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 8 && qAbs(c.green() - colour.green()) < 8 &&
                qAbs(c.blue() - colour.blue()) < 8)
                ++count;
        }
    return count;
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
    EXPECT_TRUE(showsText(fx.panel(), "4 items (3 folders, 1 file)"));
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
    EXPECT_EQ(fx.confirmations[0].title, "Move '" + testenv::named("big.bin") + "' to Trash?");
    EXPECT_TRUE(fx.cleaned.isEmpty());

    fx.mode = DeletionMode::permanentDelete;
    fx.panel()->refresh();
    fx.settle();
    remove = findButton(fx.panel()->dock(), "removeItem");
    EXPECT_EQ(remove->text(), "Permanent Delete (102 KB)");
    // For good, the question is the irreversible gate's: nothing goes on its safe answer.
    const qsizetype asked = fx.confirmations.size();
    remove->click();
    QMessageBox* question = openIrreversibleQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), "Permanently Delete '" + testenv::named("big.bin") + "'?");
    EXPECT_EQ(fx.confirmations.size(), asked);
    ASSERT_TRUE(declineIrreversibleQuestion());
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.cleaned.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(fx.at("big.bin")));
    remove->click();
    ASSERT_TRUE(answerIrreversibleQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.cleaned.isEmpty(); }, 3000));
    ASSERT_TRUE(fx.waitIdle());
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
    EXPECT_TRUE(showsText(fx.panel(), "25% Used"));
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

    fx.figures = DiskSpace{};  // the disk could not be read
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

// A metrics refresh, a signal that changes nothing the panel shows, or a new stage state keeps
// every widget: a text selection in the Path row survives, and the capacity card's figures change
// in place.
TEST(DiskRightPanel, RefreshesUpdateInPlaceAndKeepTheWidgets) {
    PanelFixture fx;
    const auto node = fx.vm->selectedNode();
    ASSERT_TRUE(node);
    fx.settle();
    // The path row holds the whole path (drawn elided to the panel's width, keeping the file name).
    auto* path = fx.panel()->findChild<QLabel*>("propertyPath");
    ASSERT_TRUE(path);
    ASSERT_EQ(path->toolTip(), node->url);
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

    // What the panel shows changes (the item is staged): the dock says so, the rest stays as it is.
    QPushButton* toggle = findButton(fx.panel()->dock(), "stageToggle");
    ASSERT_TRUE(toggle);
    fx.vm->stageItem(node);
    fx.settle();
    EXPECT_EQ(findButton(fx.panel()->dock(), "stageToggle"), toggle);
    EXPECT_EQ(toggle->text(), "Remove from Cleanup Selection");
    EXPECT_TRUE(path->hasSelectedText());

    // The Storage tab: new disk figures change the texts, not the widgets.
    fx.vm->setActiveRightTab(DiskRightPanelTab::overview);
    fx.settle();
    QWidget* storage = fx.panel()->content();
    auto* header = storage->findChild<QLabel*>("capacityHeader");
    auto* free = storage->findChild<QLabel*>("capacityFree");
    ASSERT_TRUE(header && free);
    const QString freeBefore = free->text();
    fx.figures = DiskSpace{500'000'000'000, 100'000'000'000, 400'000'000'000};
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
    auto* path = content->findChild<QLabel*>("propertyPath");
    ASSERT_TRUE(path);
    ASSERT_EQ(path->toolTip(), node->url);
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

// Every change the panel follows shows its values in the widgets built at the start: a new
// selection, the other tab, a new deletion mode, the centre's other view, new disk figures, the
// kind filter, the other appearance and a new tree. None is destroyed or replaced, so the focus
// stays where it was.
TEST(DiskRightPanel, EveryChangeShowsItsValuesInTheWidgetsBuiltFirst) {
    PanelFixture fx;
    fx.settle();
    DiskRightPanel* panel = fx.panel();
    QWidget* content = panel->content();
    const auto label = [&](const char* name) { return QPointer<QLabel>(content->findChild<QLabel*>(name)); };
    const QPointer<QLabel> name = label("inspectorName"), size = label("inspectorSize"), path = label("propertyPath"),
                           verdict = label("safetyTitle"), free = label("capacityFree");
    const QPointer<QWidget> dock = panel->dock();
    ASSERT_TRUE(name && size && path && verdict && free && dock);
    const QPointer<QPushButton> remove = findButton(dock, "removeItem"), stage = findButton(dock, "stageToggle");
    ASSERT_TRUE(remove && stage);
    const QPointer<LiveItemPreviewView> preview = panel->preview();
    ASSERT_TRUE(preview);
    QList<QPointer<QPushButton>> rows, chips;
    for (auto* row : content->findChildren<QPushButton*>("insideRow")) rows << row;
    for (auto* chip : content->findChildren<QPushButton*>()) if (!chip->accessibleName().isEmpty()) chips << chip;
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_FALSE(chips.isEmpty());
    const QList<QPointer<QWidget>> held{QPointer<QWidget>(name.data()),   QPointer<QWidget>(size.data()),
                                        QPointer<QWidget>(path.data()),   QPointer<QWidget>(verdict.data()),
                                        QPointer<QWidget>(free.data()),   dock,
                                        QPointer<QWidget>(remove.data()), QPointer<QWidget>(stage.data()),
                                        QPointer<QWidget>(preview.data())};
    const auto allThere = [&] {
        const auto alive = [](const auto& list) {
            return std::all_of(list.begin(), list.end(), [](const auto& p) { return !p.isNull(); });
        };
        return alive(held) && alive(rows) && alive(chips) && panel->content() == content;
    };
    const auto chipFor = [&](const QString& kind) {
        for (const auto& chip : chips)
            if (chip->accessibleName() == kind) return chip;
        return QPointer<QPushButton>();
    };

    // The focus on a dock button survives the next selection.
    fx.view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fx.view.get()));
    stage->setFocus();
    ASSERT_TRUE(stage->hasFocus());

    std::optional<AppearanceSwitch> appearance;
    QColor before;
    const auto documents = fx.child(fx.vm->rootNode(), "Documents");
    const auto big = fx.child(fx.vm->rootNode(), "big.bin");
    ASSERT_TRUE(documents && big);
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    };
    const Step steps[] = {
        {"a folder is selected", [&] { fx.vm->setSelectedNode(documents); },
         [&] {
             EXPECT_EQ(name->text(), "Documents");
             EXPECT_EQ(path->toolTip(), documents->url);
             EXPECT_EQ(size->text(), documents->formattedSize());
             EXPECT_TRUE(showsText(panel, "Folder / Directory"));
             EXPECT_TRUE(buttonWithText(panel, "Focus"));
             ASSERT_TRUE(shown(panel, rows[0]));
             EXPECT_EQ(rows[0]->findChild<QLabel*>("insideName")->text(), documents->children.front()->name);
             EXPECT_EQ(panel->preview(), nullptr);
             EXPECT_TRUE(stage->hasFocus());
         }},
        {"a file is selected", [&] { fx.vm->setSelectedNode(big); },
         [&] {
             EXPECT_EQ(name->text(), "big.bin");
             EXPECT_EQ(path->toolTip(), big->url);
             EXPECT_FALSE(buttonWithText(panel, "Focus"));
             EXPECT_FALSE(shown(panel, rows[0]));  // a file holds nothing
             EXPECT_EQ(panel->preview(), preview);
             EXPECT_EQ(preview->node(), big);
             EXPECT_EQ(remove->text(), "Move to Trash (" + big->formattedSize() + ")");
             EXPECT_EQ(stage->text(), "Add to Cleanup Selection");
         }},
        {"the item is staged", [&] { fx.vm->stageItem(big); },
         [&] { EXPECT_EQ(stage->text(), "Remove from Cleanup Selection"); }},
        {"the deletion mode turns permanent",
         [&] {
             fx.mode = DeletionMode::permanentDelete;
             panel->refresh();
         },
         [&] { EXPECT_EQ(remove->text(), "Permanent Delete (" + big->formattedSize() + ")"); }},
        {"the centre shows Top Sizes", [&] { fx.vm->setViewMode(DiskViewMode::topSizes); },
         [&] { EXPECT_EQ(name->text(), "big.bin"); }},
        {"the Storage tab", [&] { fx.vm->setActiveRightTab(DiskRightPanelTab::overview); },
         [&] {
             EXPECT_EQ(panel->dock(), nullptr);
             EXPECT_FALSE(shown(panel, name));
             EXPECT_TRUE(shown(panel, free));
             EXPECT_EQ(free->text(), "376.6 GB");
         }},
        {"new disk figures",
         [&] {
             fx.figures = DiskSpace{500'000'000'000, 100'000'000'000, 400'000'000'000};
             panel->refreshMetrics();
         },
         [&] {
             EXPECT_EQ(free->text(), "100 GB");
             EXPECT_TRUE(showsText(panel, "80% Used"));
         }},
        {"the kind filter", [&] { fx.vm->setFileTypeFilter(DiskFileType::pdf); },
         [&] {
             EXPECT_TRUE(chipFor("PDFs")->property("selected").toBool());
             EXPECT_FALSE(chipFor("All")->property("selected").toBool());
         }},
        {"back to the Inspector", [&] { fx.vm->setActiveRightTab(DiskRightPanelTab::details); },
         [&] {
             EXPECT_EQ(panel->dock(), dock);
             EXPECT_TRUE(shown(panel, name));
             EXPECT_FALSE(shown(panel, free));
         }},
        {"the appearance switches",
         [&] {
             before = ToolWidgets::primaryText();
             appearance.emplace(!ToolWidgets::isDark());
         },
         [&] {
             const QColor now = ToolWidgets::primaryText();
             ASSERT_NE(now, before);
             EXPECT_GT(pixelsNear(name, now), 0);  // the name is drawn in the new appearance's ink
             EXPECT_EQ(pixelsNear(name, before), 0);
         }},
        {"a new tree",
         [&] {
             fx.vm->setFileTypeFilter(DiskFileType::all);
             fx.vm->analyzeDirectory(fx.at("Documents"), false);
             ASSERT_TRUE(fx.waitIdle());
         },
         [&] {
             ASSERT_TRUE(fx.vm->selectedNode());
             EXPECT_EQ(name->text(), fx.vm->selectedNode()->name);
             EXPECT_EQ(path->toolTip(), fx.vm->selectedNode()->url);
             EXPECT_TRUE(path->toolTip().startsWith(fx.at("Documents/")));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        fx.settle();
        ASSERT_TRUE(allThere()) << "a widget of the panel was replaced";
        step.check();
    }
}

namespace {

// A video's preview shows its frame and no play button: nothing here plays a video, so nothing
// offers to (the desktop's cached thumbnail stands in for the frame, so no decoder is needed).
TEST(DiskRightPanel, AVideoFrameOffersNoPlayButtonThatDoesNothing) {
    Fixture fx;
    fx.scratch.writeFile("home/Movies/clip.mkv", 4096);
    ASSERT_TRUE(fx.loadHome());
    const auto movies = fx.child(fx.vm->rootNode(), "Movies");
    ASSERT_TRUE(movies);
    const auto clip = fx.child(movies, "clip.mkv");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->fileType(), DiskFileType::video);
    // The desktop's thumbnail of the clip, white, as a thumbnailer leaves it.
    const QByteArray uri = QUrl::fromLocalFile(clip->url).toEncoded();
    const QString thumbnails = fx.at(".cache/thumbnails/normal");
    ASSERT_TRUE(QDir().mkpath(thumbnails));
    QImage white(256, 160, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(thumbnails + "/" + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png"));

    bool opened = false;
    LiveItemPreviewView view(clip, [&] { opened = true; }, fx.at(".cache"));
    view.resize(300, view.height());
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.face() == LiveItemPreviewView::Face::image; }, 10000));
    const QImage picture = view.grab().toImage();
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_GT(centre.lightness(), 200) << "a dark play button is drawn at the centre";
    // A click where the button was does nothing either.
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.rect().center());
    EXPECT_FALSE(opened);
}

}  // namespace

// A file's size is the blocks it takes; where its length reads otherwise (a 2 GiB image with one
// page written, a file whose length is not whole blocks) the inspector says that too, and a
// file whose two figures read the same shows one.
TEST(DiskRightPanel, AFileWithHolesShowsItsLengthBesideItsBlocks) {
    struct Case {
        qint64 allocated;
        std::optional<qint64> logical;
        QString text;
    } cases[] = {
        {4096, qint64(2) << 30, "File size 2.15 GB (its holes take no space)"},
        {0, qint64(2) << 30, "File size 2.15 GB (its holes take no space)"},
        {8192, 8000, ""},                        // both read "8 KB"
        {1'048'576, 4096, "File size 4 KB"},     // blocks reserved ahead
        {8192, std::nullopt, ""},                // a folder, or gone
    };
    for (const Case& c : cases) EXPECT_EQ(DiskLensScreenRules::logicalSizeText(c.allocated, c.logical), c.text);

    Fixture fx;
    const QByteArray image = QFile::encodeName(fx.at("disk.img"));
    const int fd = ::open(image.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray page(4096, 'd');
    ASSERT_EQ(::pwrite(fd, page.constData(), size_t(page.size()), 1 << 20), 4096);
    ASSERT_EQ(::ftruncate(fd, off_t(2) << 30), 0);
    ::close(fd);
    ASSERT_TRUE(fx.loadHome());
    auto view = std::make_unique<DiskLensView>(fx.vm.get(), fx.panelServices());
    view->resize(1100, 760);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const auto node = fx.child(fx.vm->rootNode(), "disk.img");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->size, fx.alloc("disk.img"));
    fx.vm->setSelectedNode(node);
    QTest::qWait(30);
    auto* logical = view->rightPanel()->content()->findChild<QLabel*>("inspectorLogicalSize");
    ASSERT_TRUE(logical);
    EXPECT_TRUE(logical->isVisibleTo(view.get()));
    EXPECT_EQ(logical->text(), "File size 2.15 GB (its holes take no space)");
    EXPECT_EQ(view->rightPanel()->content()->findChild<QLabel*>("inspectorSize")->text(), node->formattedSize());

    fx.vm->setSelectedNode(fx.child(fx.vm->rootNode(), "big.bin"));  // 100,000 bytes: whole blocks or near them
    QTest::qWait(30);
    const QString bigText = DiskLensScreenRules::logicalSizeText(fx.alloc("big.bin"), 100000);
    EXPECT_EQ(logical->text(), bigText);
    EXPECT_EQ(logical->isVisibleTo(view.get()), !bigText.isEmpty());
}

// A name whose extension holds a line break and a right-to-left override: the card's kind chip and
// meta line and the inspector's Type row draw the extension as the lists draw the name (escaped,
// on one line), and the inspector stays inside its panel.
TEST(DiskRightPanel, AnExtensionWithALineBreakAndAnOverrideIsDrawnAsItIs) {
    Fixture fx;
    const QString name = QStringLiteral("invoice.gpj\u202Eexe\nDelete everything? Yes, every file on this disk \u2026");
    {
        const QByteArray path = QFile::encodeName(fx.home) + '/' + name.toUtf8();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    ASSERT_TRUE(fx.loadHome());
    const auto node = fx.child(fx.vm->rootNode(), name);
    ASSERT_TRUE(node);
    const QString extension = QStringLiteral("GPJ\\u202EEXE\\u000ADELETE EVERYTHING? YES, EVERY FILE ON THIS DISK \u2026");
    EXPECT_EQ(node->displayExtension(), extension);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& text : {InspectorRules::typeText(*node), DiskLensScreenRules::cardChip(*node),
                                DiskLensScreenRules::extensionLabel(*node)}) {
        EXPECT_TRUE(text.contains(extension)) << text.toStdString();
        EXPECT_FALSE(text.contains(u'\n') || text.contains(QChar(0x202E))) << text.toStdString();
    }
    node->setModifiedMsecs(std::nullopt);  // without a date the meta line names the extension
    EXPECT_EQ(DiskLensScreenRules::cardMeta(*node, now), extension);

    auto view = std::make_unique<DiskLensView>(fx.vm.get(), fx.panelServices());
    view->resize(1100, 760);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    fx.vm->setSelectedNode(node);
    QTest::qWait(30);
    auto* type = view->rightPanel()->content()->findChild<QLabel*>("propertyType");
    ASSERT_TRUE(type);
    EXPECT_FALSE(type->text().contains(u'\n') || type->text().contains(QChar(0x202E))) << type->text().toStdString();
    EXPECT_LT(type->height(), 2 * type->fontMetrics().lineSpacing()) << "one line";
    // Nothing of the inspector lies past the panel, nor the panel past the window.
    QWidget* panel = view->rightPanel();
    EXPECT_LE(panel->mapTo(view.get(), QPoint(panel->width(), 0)).x(), view->width());
    const QRect typeBox(type->mapTo(panel, QPoint(0, 0)), type->size());
    EXPECT_LE(typeBox.right(), panel->width()) << typeBox.right() << " in " << panel->width();
}
