// SPDX-License-Identifier: GPL-3.0-or-later
// The three cleaner screens with fixture data: each shows its rows, and the texts and visibility
// rules they use.

#include <gtest/gtest.h>

#include "toolkit/CatalogueSupport.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <mutex>

#include "support/QtPrinters.h"
#include "shell/PermissionsManager.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "tools/cleaners/AIHubView.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerView.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/CleanerRowList.h"
#include "tools/cleaners/CleanerRows.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/DeveloperCleanerView.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"
#include "support/EngineAnswers.h"

namespace {

namespace R = CleanerScreenRules;

// A SelectionClean that goes through the real cleanSelection but hands each batch to
// testenv::removesAll. The deletion mode is passed on to cleanSelection and ignored by the batch
// lambda.
SelectionClean silentClean() {
    return [](const QList<ScannedItem>& items, DeletionMode mode) {
        return cleanSelection(items, mode,
                              [](const QList<ScannedItem>& batch, DeletionMode) { return testenv::removesAll(batch); });
    };
}

// Only deletionMode is set, always answering moveToTrash; every other service keeps its default.
ToolServices silentServices() {
    ToolServices services;
    services.deletionMode = [] { return DeletionMode::moveToTrash; };
    return services;
}

// Collects the text of every QLabel under the widget. findChildren searches recursively and
// ignores visibility, so hidden labels are included. Callers only test membership, so the order
// does not matter.
QStringList labelTexts(const QWidget& w) {
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>()) out << l->text();
    return out;
}

// Saves a PNG of the widget to a "screens" folder under the build directory, creating the folder
// first. The results of mkpath and save are not checked, so a failed write never fails a test.
void save(QWidget& w, const QString& name) {
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    w.grab().save(folder + "/cleaners-" + name + ".png");
}

// Builds a developer-junk item at the given path and size with safety level safe; the note is the
// text the row carries.
ScannedItem dev(const QString& path, qint64 size, const QString& note) {
    return ScannedItem(path, size, true, std::nullopt, ScanCategoryID::developerJunk, SafetyLevel::safe, false, note);
}

// The scan returns two toolchain groups. The counter shows that showing the view again after the
// groups are loaded does not start a second scan.
TEST(CleanerScreens, DeveloperScreenShowsGroupsAndScansOnlyWhenEmpty) {
    std::atomic<int> scans{0};
    DeveloperCleanerViewModel vm({[&] {
                                      ++scans;
                                      DeveloperScanOutput out;
                                      const auto& cat = DeveloperCleanerEngine::catalogue();
                                      // Uses catalogue positions 2 and 3. The expand id
                                      // "web_package_caches" and the expected first title both
                                      // assume position 2 is the web package group, so reordering
                                      // the catalogue breaks this test.
                                      out.toolchainGroups = {
                                          {cat[2].id, cat[2].title, cat[2].subtitle, cat[2].iconName, cat[2].categoryType,
                                           cat[2].whySafeExplanation,
                                           {dev("/home/u/.npm/_cacache", 1'400'000'000, "npm Global Content Addressable Cache"),
                                            dev("/home/u/.yarn/cache", 320'000'000, "Yarn Shared Package Cache")}},
                                          {cat[3].id, cat[3].title, cat[3].subtitle, cat[3].iconName, cat[3].categoryType,
                                           cat[3].whySafeExplanation,
                                           {dev("/home/u/.cache/pip", 870'000'000, "Pip Wheel Download Cache")}}};
                                      return out;
                                  },
                                  silentClean(), silentServices()});
    DeveloperCleanerView view(&vm);
    view.resize(1000, 700);
    view.show();
    // The scan runs asynchronously; the wait ends once loading is over and both groups have
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.toolchainGroups().size() == 2; }, 5000));
    // Expanding adds the first group's two children right after it, giving the four rows checked
    // below.
    view.toggleExpand("web_package_caches");
    QTest::qWait(20);
    const QList<CleanerRow>& rows = view.list()->model()->rows();
    ASSERT_EQ(rows.size(), 4);  // two cards, the first expanded to its two items
    EXPECT_EQ(rows[0].title, "JavaScript & Node Package Caches (npm, pnpm, Bun)");
    EXPECT_EQ(rows[1].title, "_cacache");
    EXPECT_EQ(rows[1].kind, CleanerRow::Kind::child);
    EXPECT_EQ(rows[3].kind, CleanerRow::Kind::group);
    // The header shows the sum of the three item sizes: 1,400,000,000 + 320,000,000 + 870,000,000
    // = 2,590,000,000 bytes, shown as "2.59 GB".
    EXPECT_TRUE(labelTexts(view).contains("2.59 GB"));
    // The chevron collapses the card again.
    const QRect first = view.list()->view()->visualRect(view.list()->model()->index(0));
    // The delegate's layout gives the chevron's rectangle inside the row's visual rect. A real
    // mouse click at its centre goes through the view's event handling rather than a direct
    // toggleExpand call.
    const QPoint chevron = CleanerRowDelegate::layout(rows[0], first).chevron.center();
    QTest::mouseClick(view.list()->view()->viewport(), Qt::LeftButton, {}, chevron);
    // Collapsing the first group removes its two children, leaving the two group cards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.list()->model()->rows().size() == 2; }, 2000));
    // Expanded again so that the saved screenshot shows the children.
    view.toggleExpand("web_package_caches");
    QTest::qWait(20);
    save(view, "developer");
    view.hide();
    view.show();  // groups are loaded: no second scan
    QTest::qWait(20);
    // Exactly one scan across the first show, the collapse, and the hide and re-show.
    EXPECT_EQ(scans.load(), 1);
}

TEST(CleanerScreens, AIAndBrowserScreensShowTheirRows) {
    AIHubViewModel ai({[] {
                           return QList<AIItem>{
                               AIItem("Ollama Model Weights & Blobs", "Ollama", "/home/u/.ollama/models", 8'400'000'000,
                                      AICategoryType::models, "Local neural network weights.", false, std::nullopt,
                                      QString("/Applications/Ollama.app")),
                               AIItem("Hugging Face Model Cache", "Hugging Face", "/home/u/.cache/huggingface/hub",
                                      2'100'000'000, AICategoryType::models, "Safetensors checkpoints.", false,
                                      std::nullopt, std::nullopt)};
                       },
                       silentClean(), silentServices()});
    AIHubView aiView(&ai);
    aiView.resize(1000, 600);
    aiView.show();
    // Both the row count and the end of loading are waited on, so the click below lands on a
    // settled list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return aiView.list()->model()->rows().size() == 2 && !ai.isLoading(); }, 5000));
    // A click on a row's check box marks it.
    const CleanerRow firstRow = aiView.list()->model()->rows().value(0);
    // A row's id is the item's path. The selection is then checked through the view model's count
    // rather than by id.
    ASSERT_EQ(firstRow.id, "/home/u/.ollama/models");
    const QRect rect = aiView.list()->view()->visualRect(aiView.list()->model()->index(0));
    // The click goes to the check box's centre from the delegate's layout, not to the row as a
    // whole.
    QTest::mouseClick(aiView.list()->view()->viewport(), Qt::LeftButton, {},
                      CleanerRowDelegate::layout(firstRow, rect).checkBox.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ai.selectedCount() == 1; }, 2000));
    QTest::qWait(20);
    EXPECT_TRUE(aiView.list()->model()->rows().value(0).checked);
    // The singular wording appears with exactly one row selected.
    EXPECT_TRUE(labelTexts(aiView).contains("1 item selected"));
    save(aiView, "ai_hub");

    BrowserCleanerViewModel browsers({[] {
                                          return QList<BrowserItem>{
                                              BrowserItem("Firefox", "Profile Cache2 (ab12.default)",
                                                          "/home/u/Library/Application Support/Firefox/Profiles/ab12.default/cache2",
                                                          310'000'000, true, "flame.fill"),
                                              BrowserItem("Google Chrome", "Web Assets & Media Cache",
                                                          "/home/u/Library/Caches/Google/Chrome", 95'000'000, false,
                                                          "globe")};
                                      },
                                      silentClean(), silentServices()});
    // Built with no permissions object.
    BrowserCleanerView browserView(&browsers, nullptr);
    browserView.resize(1000, 600);
    browserView.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browsers.items().size() == 2 && !browsers.isLoading(); }, 5000));
    QTest::qWait(20);
    // Only the first item is built with its flag set to true, so the footer sums its 310 MB over
    // one item and leaves out the 95 MB item.
    EXPECT_TRUE(labelTexts(browserView).contains("310 MB selected across 1 buffer item"));
    save(browserView, "privacy");
}

// A rescan and a change of filter change the header's total, the chips' counts and which chip is
// selected in place: the same header and chip objects stay, so hover, focus and tooltips survive.
TEST(CleanerScreens, TheAIHubChangesItsHeaderAndChipsInPlace) {
    QList<AIItem> found{AIItem("Ollama Model Weights & Blobs", "Ollama", "/home/u/.ollama/models", 8'400'000'000,
                               AICategoryType::models, "Local neural network weights.", false, std::nullopt, std::nullopt)};
    // The scan closure copies found under this lock while the test appends to it. The rescan below
    // therefore sees the added item whole.
    std::mutex lock;
    AIHubViewModel ai({[&] {
                           const std::lock_guard guard(lock);
                           return found;
                       },
                       silentClean(), silentServices()});
    AIHubView view(&ai);
    view.resize(1000, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.list()->model()->rows().size() == 1 && !ai.isLoading(); }, 5000));
    QTest::qWait(20);
    // A QPointer turns null if the header widget is deleted. This lets the test tell an update in
    // place from a replacement.
    QPointer<QWidget> header = view.headerBar();
    ASSERT_TRUE(header);
    const QList<QPushButton*> chips = view.filterChips();
    // One "All" chip plus one chip per category. Chips of categories with no items exist but are
    // hidden, as visibleChips shows.
    ASSERT_EQ(chips.size(), 1 + AICategoryTypes::allCases().size());
    QList<QPointer<QPushButton>> watched(chips.begin(), chips.end());
    const auto visibleChips = [&] {
        QStringList names;
        for (QPushButton* chip : view.filterChips())
            if (chip->isVisible()) names << chip->accessibleName();
        return names;
    };
    // The accessible name is the chip's title followed by its count. Only categories with at least
    // one item have a visible chip.
    EXPECT_EQ(visibleChips(), (QStringList{"All 1", "Model Weights 1"}));
    EXPECT_TRUE(labelTexts(*header).contains("8.4 GB"));

    {
        const std::lock_guard guard(lock);
        found << AIItem("Cursor Chat History", "Cursor", "/home/u/.cursor/history", 600'000'000,
                        AICategoryType::sessionHistory, "Saved conversations.", false, std::nullopt, std::nullopt);
    }
    // An explicit rescan; the closure now returns the two items.
    ai.scanAIStorage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.list()->model()->rows().size() == 2 && !ai.isLoading(); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(visibleChips(), (QStringList{"All 2", "Model Weights 1", "Chat History 1"}));
    ASSERT_TRUE(header) << "the header was not replaced";
    // The header total is now 8,400,000,000 + 600,000,000 = 9,000,000,000 bytes, which the header
    // shows as "9 GB".
    EXPECT_TRUE(labelTexts(*header).contains("9 GB"));
    // The "All" chip's font is recorded while it is still the selected chip, to compare its weight
    // after the filter changes.
    const QFont allBefore = chips[0]->font();
    ai.setSelectedFilter(AICategoryType::sessionHistory);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.list()->model()->rows().size() == 1; }, 2000));
    QTest::qWait(20);
    // chips.last() is taken as the session-history chip. This holds only while that category is
    // the last in allCases.
    EXPECT_EQ(chips.last()->font().weight(), QFont::DemiBold) << "the chosen chip is drawn selected";
    EXPECT_NE(chips[0]->font().weight(), allBefore.weight()) << "and \"All\" no longer";

    // Same header object, same chip objects, same list. Each would fail if the view had rebuilt
    // its header or chips during the rescan or the filter change.
    EXPECT_EQ(view.headerBar(), header.data());
    for (const auto& chip : watched) EXPECT_TRUE(chip) << "a chip was replaced";
    EXPECT_EQ(view.filterChips(), chips);
}

// The AI hub's select-all ticks every row shown and names the key that does the same. Its list,
// scrolled to its end, keeps its last row in sight when the clean bar comes below it, at the room
// the screen has in the smallest window and on a 1440x900 screen.
TEST(CleanerScreens, TheAIHubSelectsAllAndItsLastRowStaysAboveTheCleanBar) {
    // Twelve items sized 900,000,000 down to 899,999,989, one byte apart, so that no two share a
    // size.
    QList<AIItem> found;
    for (int i = 0; i < 12; ++i)
        found << AIItem(QString("Model Store %1").arg(i), "Ollama", QString("/home/u/.ollama/store%1").arg(i),
                        900'000'000 - i, AICategoryType::models, "Local neural network weights.", false, std::nullopt,
                        std::nullopt);
    // Each size gets a fresh model and view. SCOPED_TRACE labels any failure with the width of the
    // size being tested.
    for (const QSize room : {QSize(808, 630), QSize(1064, 800)}) {
        SCOPED_TRACE(room.width());
        AIHubViewModel ai({[found] { return found; }, silentClean(), silentServices()});
        AIHubView view(&ai);
        view.resize(room);
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.list()->model()->rows().size() == 12 && !ai.isLoading(); }, 5000));
        QListView* list = view.list()->view();
        // The list must overflow before it is scrolled to its end; otherwise the scroll would do
        // nothing and the placement checks below would pass trivially.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->verticalScrollBar()->maximum() > 0; }, 2000));
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QPushButton* selectAll = view.selectAllButton();
        ASSERT_TRUE(selectAll && selectAll->isVisible());
        EXPECT_EQ(selectAll->text(), "Select All (Ctrl+A)");
        QTest::mouseClick(selectAll, Qt::LeftButton);
        // Waits for both the model's state and the footer label, because the clean bar appears
        // with the selection and can change the room left to the list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ai.isAllSelected() && labelTexts(view).contains("12 items selected"); }, 2000));
        QTest::qWait(30);
        EXPECT_EQ(selectAll->text(), "Deselect All (Ctrl+Shift+A)");
        QWidget* bar = view.findChild<QWidget*>("bottom");
        ASSERT_TRUE(bar && bar->isVisible());
        // The last row's rect is in viewport coordinates. Its bottom-left corner is mapped into
        // the view so it can be compared with the bar's top edge in the same coordinates.
        const QRect last = list->visualRect(view.list()->model()->index(11));
        const QPoint lastBottom = list->viewport()->mapTo(&view, last.bottomLeft());
        EXPECT_LE(last.bottom(), list->viewport()->height()) << "the last row is cut at the list's edge";
        EXPECT_LT(lastBottom.y(), bar->mapTo(&view, QPoint(0, 0)).y()) << "the last row lies under the clean bar";
        // The second click deselects everything, checked through the selected count.
        QTest::mouseClick(selectAll, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ai.selectedCount() == 0; }, 2000));
    }
}

// The family chips fit the filter bar at every width: their whole titles where there is room, the
// family's name alone (the whole title as its tooltip) in the smallest window; narrowing the
// screen again after a wide turn shortens them again.
TEST(CleanerScreens, BrowserFamilyChipsFitTheFilterBarAtEveryWidth) {
    // A single item of one browser family, so only that family's chip should be drawn beside the
    // others that have a place on this system.
    BrowserCleanerViewModel browsers({[] {
                                          return QList<BrowserItem>{BrowserItem(
                                              "Firefox", "Profile Cache2 (ab12.default)",
                                              "/home/u/.cache/mozilla/firefox/ab12.default/cache2", 310'000'000, true,
                                              "flame.fill")};
                                      },
                                      silentClean(), silentServices()});
    BrowserCleanerView view(&browsers, nullptr);
    // The test starts at the first case's width, 1024 - 216.
    view.resize(1024 - 216, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browsers.items().size() == 1 && !browsers.isLoading(); }, 5000));
    // The chips of the families with a place here fit the bar whole down to the smallest window.
    struct Case {
        int width;
        bool compact;
        QString chromium;
    };
    // The third case repeats the first after the wide one. Narrowing again must bring back the
    // same chips as the first narrow layout.
    for (const Case& c : {Case{1024 - 216, false, "Chromium (Chrome, Brave)"}, Case{1440 - 216, false, "Chromium (Chrome, Brave)"},
                          Case{1024 - 216, false, "Chromium (Chrome, Brave)"}}) {
        SCOPED_TRACE(c.width);
        view.resize(c.width, 600);
        // Waits for the resize to be applied, then processes pending events so the filter bar's
        // layout has settled before chips are measured.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.width() == c.width; }, 2000));
        QApplication::processEvents();
        EXPECT_EQ(view.hasCompactChips(), c.compact);
        QPushButton* chromium = nullptr;
        QStringList squeezed;
        for (QPushButton* button : view.findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(&view)) continue;
            // The family chip is found by its tooltip, which keeps the whole title whether or not
            // the text is shortened.
            if (button->toolTip() == "Chromium (Chrome, Brave)") chromium = button;
            // A family or browser with no place on this system is not drawn.
            EXPECT_FALSE(button->toolTip().contains("Arc") || button->toolTip().contains("Safari") ||
                         button->toolTip().startsWith("WebKit"))
                << button->toolTip().toStdString();
            const QRect at(button->mapTo(&view, QPoint(0, 0)), button->size());
            // A chip counts as squeezed when it is over 1 pixel narrower than its size hint or
            // reaches past the view's right edge. The 1-pixel allowance covers rounding in the
            // layout.
            if (button->width() + 1 < button->sizeHint().width() || at.right() >= view.width())
                squeezed << button->text();
        }
        ASSERT_NE(chromium, nullptr);
        EXPECT_EQ(chromium->text(), c.chromium);
        // No visible button may be squeezed at any of the widths.
        EXPECT_EQ(squeezed, QStringList{});
    }
    save(view, "privacy-compact");
}

// A tab with nothing left to offer is not called clean while the scan left a folder out: it says
// that what is left is kept, under the note that names it.
TEST(CleanerScreens, TheDeveloperEndStateNamesWhatItKept) {
    // The scan offers nothing and reports one folder kept whole, so the view shows its end state
    // with a kept-whole note.
    DeveloperCleanerViewModel vm({[] {
                                      DeveloperScanOutput output;
                                      output.keptWhole = {"~/.cache/go-build holds a mounted folder: data"};
                                      return output;
                                  },
                                  silentClean(), silentServices()});
    DeveloperCleanerView view(&vm);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    QTest::qWait(20);
    const QStringList texts = labelTexts(view);
    EXPECT_FALSE(texts.contains("Developer Environment is Clean"));
    EXPECT_TRUE(texts.contains("Nothing Else to Clean"));
    // The note is found by object name; its text must carry the scan's note word for word.
    auto* note = view.findChild<QLabel*>("keptWholeNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains("~/.cache/go-build holds a mounted folder: data")) << note->text().toStdString();
}

TEST(CleanerScreens, PlacesThatExistOnlyOnMacOSSaySoOrAreNotShown) {
    // A tab is drawn only where a row of its catalogue lists a place on this system: no Xcode tab.
    DeveloperCleanerViewModel vm({[] { return DeveloperScanOutput{}; }, silentClean(), silentServices()});
    DeveloperCleanerView view(&vm);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    QTest::qWait(20);
    EXPECT_TRUE(labelTexts(view).contains("Developer Environment is Clean"));
    // Tab titles are gathered from label texts and button texts together, so the check holds
    // whichever widget draws a tab.
    QStringList tabs = labelTexts(view);
    for (const QPushButton* button : view.findChildren<QPushButton*>()) tabs << button->text();
    EXPECT_FALSE(tabs.contains(DevTabCategories::title(DevTabCategory::xcodeAndApple)));
    EXPECT_TRUE(tabs.contains(DevTabCategories::title(DevTabCategory::packageManagers)));
    // Recomputes the rule for each tab. A tab has places when it is "all" or when any row in a
    // group of that tab lists at least one Linux path. tabsWithPlaces must agree for every case.
    for (DevTabCategory tab : DevTabCategories::allCases()) {
        bool placed = tab == DevTabCategory::all;
        for (const auto& group : DeveloperCleanerEngine::catalogue())
            for (const auto& row : group.rows) placed = placed || (group.categoryType == tab && !row.linuxPaths.isEmpty());
        EXPECT_EQ(DeveloperCleanerEngine::tabsWithPlaces().contains(tab), placed) << DevTabCategories::rawValue(tab).toStdString();
    }

    // Without the macOS-only access gate's permission, the browser screen still shows no banner
    // about it: there is no such gate on Linux and the places it guards do not exist here.
    PermissionsManager permissions(PermissionsManager::Environment{});
    ASSERT_FALSE(permissions.hasFullDiskAccess());
    BrowserCleanerViewModel browsers({[] { return QList<BrowserItem>{}; }, silentClean(), silentServices()});
    BrowserCleanerView browserView(&browsers, &permissions);
    browserView.resize(1000, 600);
    browserView.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browsers.isLoading(); }, 5000));
    QTest::qWait(20);
    // No label, hidden ones included, may mention the permission or the other platform.
    for (const QString& label : labelTexts(browserView)) {
        EXPECT_FALSE(label.contains("Full Disk Access")) << label.toStdString();
        EXPECT_FALSE(label.contains("macOS")) << label.toStdString();
    }
}

TEST(CleanerRows, RowsEndingInTheSameFolderNameSayWhoseTheyAre) {
    // Each case pairs paths with the titles expected for them. A title adds parent folders only
    // while its tail matches another path's tail, ignoring letter case. For example, a/x/Cache and
    // b/x/Cache share x/Cache, so both need a third part; a lone path keeps just its last folder.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"/h/.config/Code/Cache", "/h/.config/Cursor/Cache", "/h/.cache/pip"}, {"Code/Cache", "Cursor/Cache", "pip"}},
        {{"/h/.yarn/cache", "/h/.config/Code/Cache"}, {".yarn/cache", "Code/Cache"}},  // letter case aside
        {{"/h/a/x/Cache", "/h/b/x/Cache"}, {"a/x/Cache", "b/x/Cache"}},
        {{"/h/.npm"}, {".npm"}},
    };
    for (const auto& [paths, titles] : cases) EXPECT_EQ(CleanerRows::distinctTitles(paths), titles) << paths.join(' ').toStdString();

    DeveloperCacheGroup ide{"ide_caches", "Editors", "", "folder", DevTabCategory::ideAndContainers, "",
                            {dev("/h/.config/Code/Cache", 9'000'000, "VS Code Internal Cache"),
                             dev("/h/.config/Cursor/Cache", 8'000'000, "Cursor IDE Internal Cache")}};
    // The group id is passed as expanded, so the result is the group row followed by its two
    // children with their distinct titles.
    const QList<CleanerRow> rows = CleanerRows::developerRows({ide}, {"ide_caches"});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].title, "Code/Cache");
    EXPECT_EQ(rows[2].title, "Cursor/Cache");

    // Two items share a name, so each title gains its file name in parentheses. The item whose
    // name is unique keeps its name alone.
    const QList<CleanerRow> ai = CleanerRows::aiRows(
        {AIItem("GPT4All Data Store", "GPT4All", "/h/GPT4All/a.gguf", 5, AICategoryType::models, "", false, std::nullopt, std::nullopt),
         AIItem("GPT4All Data Store", "GPT4All", "/h/GPT4All/b.gguf", 4, AICategoryType::models, "", false, std::nullopt, std::nullopt),
         AIItem("Ollama Model Weights & Blobs", "Ollama", "/h/.ollama/models", 3, AICategoryType::models, "", false, std::nullopt, std::nullopt)});
    ASSERT_EQ(ai.size(), 3);
    EXPECT_EQ(ai[0].title, "GPT4All Data Store (a.gguf)");
    EXPECT_EQ(ai[1].title, "GPT4All Data Store (b.gguf)");
    EXPECT_EQ(ai[2].title, "Ollama Model Weights & Blobs");
}

// A file name found on disk cannot disguise itself in a row: a right-to-left override or a line
// break in a model file, a cache folder or a browser's path is drawn escaped.
TEST(CleanerRows, NamesFoundOnDiskAreDrawnAsTheyAre) {
    // The disguised name holds a real right-to-left override character. The expected text spells
    // it out as a backslash, "u" and four hex digits.
    const QString disguised = QString::fromUtf8("big\u202Eosi.exe"), shown = "big\\u202Eosi.exe";
    const QList<CleanerRow> ai = CleanerRows::aiRows(
        {AIItem("GPT4All Data Store", "GPT4All", "/h/GPT4All/" + disguised, 5, AICategoryType::models, "", false,
                std::nullopt, std::nullopt),
         AIItem("GPT4All Data Store", "GPT4All", "/h/GPT4All/b\n.gguf", 4, AICategoryType::models, "", false,
                std::nullopt, std::nullopt)});
    ASSERT_EQ(ai.size(), 2);
    EXPECT_EQ(ai[0].title, "GPT4All Data Store (" + shown + ")");
    // A line break is written out the same way, as its four-digit code.
    EXPECT_EQ(ai[1].title, "GPT4All Data Store (b\\u000A.gguf)");

    DeveloperCacheGroup group{"ide_caches", "Editors", "", "folder", DevTabCategory::ideAndContainers, "",
                              {dev("/h/.cache/" + disguised, 9'000'000, "A cache")}};
    const QList<CleanerRow> rows = CleanerRows::developerRows({group}, {"ide_caches"});
    ASSERT_EQ(rows.size(), 2);
    // A developer child's title, taken from its folder name, is escaped the same way.
    EXPECT_EQ(rows[1].title, shown);

    const QList<CleanerRow> browser = CleanerRows::browserRows(
        {BrowserItem("Firefox", "Cache", "/h/.cache/mozilla/" + disguised, 10, true, "globe")});
    ASSERT_EQ(browser.size(), 1);
    // For browser rows the escaped name appears in the detail line, the full path.
    EXPECT_EQ(browser[0].detail, "/h/.cache/mozilla/" + shown);
}

TEST(CleanerScreens, TheListKeepsItsScrollPositionAndCurrentRowThroughARescan) {
    QList<BrowserItem> found;
    // Eighty rows give the list a scroll range well past 1500. Sizes fall by one byte per row, so
    // each row has a distinct size.
    for (int i = 0; i < 80; ++i)
        found << BrowserItem("Google Chrome", "Shader & GPU Cache",
                             QString("/home/u/.config/google-chrome/Profile %1/GPUCache").arg(i), 90'000'000 - i, true,
                             "cpu");
    std::atomic<int> scans{0};
    BrowserCleanerViewModel vm({[&] {
                                    ++scans;
                                    return found;
                                },
                                silentClean(), silentServices()});
    BrowserCleanerView view(&vm, nullptr);
    view.resize(900, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.items().size() == 80 && !vm.isLoading(); }, 5000));
    QListView* list = view.list()->view();
    // Waits until 1500 is inside the scroll range, so setting it below is not clamped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->verticalScrollBar()->maximum() > 2000; }, 2000));
    list->setCurrentIndex(view.list()->model()->index(30));
    list->verticalScrollBar()->setValue(1500);
    // The current row's id is recorded; after the rescan the current index must point at a row
    // with the same id, wherever that row ends up.
    const QString currentId = view.list()->model()->rows()[30].id;

    vm.toggleItemSelection(found[31].id);  // a change of one row
    vm.scanBrowserCaches();               // and a whole rescan
    // Two scans: the one from showing the view and the explicit rescan.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans.load() == 2 && !vm.isLoading(); }, 5000));
    QTest::qWait(30);
    // The scroll value must survive both the single-row change and the full row replacement.
    EXPECT_EQ(list->verticalScrollBar()->value(), 1500);
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_EQ(view.list()->model()->rows()[list->currentIndex().row()].id, currentId);
}

TEST(CleanerRowModel, RowsUpdateInPlaceByIdentity) {
    CleanerRowModel model;
    auto row = [](const QString& id, const QString& size) {
        CleanerRow r;
        r.id = id;
        r.title = id;
        r.sizeText = size;
        return r;
    };
    // The first rows are set before any signal is connected, so only the second setRows is
    // counted.
    model.setRows({row("a", "1"), row("b", "2"), row("c", "3")});
    int resets = 0, inserts = 0, removes = 0, moves = 0, changes = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removes; });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++moves; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    // A persistent index on "c" at row 2, standing in for a view's current row.
    const QPersistentModelIndex c(model.index(2));
    // Going from a, b, c to c, a, d: b is removed, d inserted, c moved to the front, and a's size
    // changes from 1 to 9. That gives one signal of each kind and no reset.
    model.setRows({row("c", "3"), row("a", "9"), row("d", "4")});
    QStringList ids;
    for (const CleanerRow& r : model.rows()) ids << r.id;
    EXPECT_EQ(ids, (QStringList{"c", "a", "d"}));
    EXPECT_EQ(model.rows()[1].sizeText, "9");
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removes, 1);
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(c.row(), 0);  // a persistent index (the view's current row) follows its row
    // With no detail set, the tooltip is exactly "c", which is also the row's id and title.
    EXPECT_EQ(model.data(model.index(0), Qt::ToolTipRole).toString(), "c");
}

TEST(CleanerRows, RowsCarryTheFullPathForTheTooltipAndTheMarks) {
    const QString longPath = "/home/u/.config/BraveSoftware/Brave-Browser/Profile 12/Service Worker/CacheStorage";
    const auto rows = CleanerRows::browserRows({BrowserItem("Brave Browser", "Service Worker Storage", longPath,
                                                            2'000'000, false, "network")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].detail, longPath);
    // The capsule carries the item's category, and the size "2 MB" comes from 2,000,000 bytes.
    EXPECT_EQ(rows[0].capsule, "Service Worker Storage");
    EXPECT_EQ(rows[0].sizeText, "2 MB");
    // The item was built with its flag false, so the row starts unchecked.
    EXPECT_FALSE(rows[0].checked);
    CleanerRowModel model;
    model.setRows(rows);
    EXPECT_TRUE(model.data(model.index(0), Qt::ToolTipRole).toString().contains(longPath));
    // In a narrow row the path is elided in the middle: both ends stay readable.
    const QRect text = CleanerRowDelegate::layout(rows[0], QRect(0, 0, 420, 62)).text;
    const QString shown =
        QFontMetrics(Typography::monospaced(10)).elidedText(longPath, Qt::ElideMiddle, text.width());
    EXPECT_TRUE(shown.startsWith("/home/u/"));
    EXPECT_TRUE(shown.endsWith("CacheStorage"));

    const auto ai = CleanerRows::aiRows({AIItem("Ollama Model Weights & Blobs", "Ollama", "/h/.ollama/models", 5,
                                                AICategoryType::models, "note", true, std::nullopt, std::nullopt)});
    ASSERT_EQ(ai.size(), 1);
    // For AI rows the capsule is the item's source and the tag is its category's title.
    EXPECT_EQ(ai[0].capsule, "Ollama");
    EXPECT_EQ(ai[0].tag, "Model Weights");
    EXPECT_TRUE(ai[0].checked);
    EXPECT_TRUE(ai[0].revealable);
}

// The note under each catalogue screen's header: what holds a credential, then what the clean
// would refuse with the reason, a few named and the rest counted so a long list never floods it.
TEST(CleanerScreenRules, TheNoteNamesWhatIsNotOfferedAndCountsBeyondAFew) {
    // One kept-whole note, reused across cases.
    const QString key = "~/.npm holds a private key: server.key";
    // Builds count refusal notes named ~/c1 up to ~/c<count>.
    const auto refused = [](int count) {
        QStringList notes;
        for (int i = 1; i <= count; ++i) notes << QString("~/c%1 (it is on your ignore list)").arg(i);
        return notes;
    };
    // The cases go from empty to both lists. Kept-whole notes come first, then refusals. Up to
    // three refusals are named, joined with "; ". Beyond three the rest are counted: four gives
    // "and 1 other", forty gives 40 - 3 = "and 37 others".
    const struct Case {
        QStringList keptWhole;
        QStringList refused;
        QString note;
    } cases[] = {
        {{}, {}, ""},
        {{key}, {}, "Not offered, never removed whole: " + key + "."},
        {{}, refused(1), "Not offered: ~/c1 (it is on your ignore list)."},
        {{key}, refused(1),
         "Not offered, never removed whole: " + key + ". Not offered: ~/c1 (it is on your ignore list)."},
        {{}, refused(3),
         "Not offered: ~/c1 (it is on your ignore list); ~/c2 (it is on your ignore list); ~/c3 (it is on your "
         "ignore list)."},
        {{}, refused(4),
         "Not offered: ~/c1 (it is on your ignore list); ~/c2 (it is on your ignore list); ~/c3 (it is on your "
         "ignore list) and 1 other."},
        {{}, refused(40),
         "Not offered: ~/c1 (it is on your ignore list); ~/c2 (it is on your ignore list); ~/c3 (it is on your "
         "ignore list) and 37 others."},
    };
    for (const Case& c : cases) EXPECT_EQ(catalogue::leftOutText(c.keptWhole, c.refused), c.note);
}

// Every cleaner's empty list and header badge by the one rule, from the figures the header reads:
// with folders left out and named above the list, no cleaner calls what is left clean; a tab or a
// family emptied while the header still offers bytes says where those are, never "Nothing Else";
// a search that matches nothing says so; the badge counts only what is offered.
TEST(CleanerScreenRules, EveryCleanersEmptyStateAndBadgeComeFromTheHeadersFigures) {
    using C = R::Cleaner;
    // The end-state message shared by every cleaner whose folders were left out and named above
    // the list.
    const QString kept = "What is left is not offered: the folders named above are kept, with why.";
    // Uses the app's own formatter, so the expected texts do not depend on how bytes are rounded.
    const QString offered = Formatters::formatBytes(8'400'000);
    // The cases show the order of precedence. A mac-only tab wins over left-out and filtered. A
    // search query wins over left-out and offered bytes. Offered bytes under another tab win over
    // left-out, which is then added as "Besides". Kept rows under other tabs still prevent the
    // "clean" title.
    const struct Case {
        C cleaner;
        R::EmptyList list;
        QString title;
        QString message;
    } cases[] = {
        {C::developer, {}, "Developer Environment is Clean", "No accumulated build caches or package manager cache bloat found."},
        {C::developer, {.leftOut = true}, "Nothing Else to Clean", kept},
        {C::developer, {.leftOut = true, .filtered = true, .macOnlyTab = true}, "Xcode Exists Only on macOS",
         "Xcode's build caches, simulators and device symbols are made on macOS only; on this computer there is "
         "nothing of them to clean."},
        // A tab emptied while the header offers 8.4 MB under another, with kept folders named above.
        {C::developer, {.leftOut = true, .offeredBytes = 8'400'000, .filtered = true}, "Nothing Offered in This Tab",
         "The " + offered + " offered above lies under the other tabs. Besides, the folders named above are kept, with why."},
        {C::developer, {.offeredBytes = 8'400'000, .filtered = true}, "Nothing Offered in This Tab",
         "The " + offered + " offered above lies under the other tabs."},
        // Nothing offered anywhere, a kept row under another tab: never called clean.
        {C::developer, {.keptRows = true, .filtered = true}, "Nothing Else to Clean",
         "What is left is not offered: the rows kept under the other tabs say why."},
        {C::aiHub, {}, "No AI Models or Large Cache Found",
         "ChatGPT, Claude, Grok, Meta AI, Ollama, LM Studio, Cursor, and model weight directories are clean."},
        {C::aiHub, {.leftOut = true}, "Nothing Else to Clean", kept},
        {C::browser, {}, "No Web Buffers Detected", "All your installed browsers are clean and optimized."},
        {C::browser, {.leftOut = true}, "Nothing Else to Clean", kept},
        {C::browser, {.leftOut = true, .offeredBytes = 1'500'000, .filtered = true}, "Nothing Offered for This Family",
         "The " + Formatters::formatBytes(1'500'000) +
             " offered above lies under the other browser families. Besides, the folders named above are kept, with why."},
        {C::browser, {.searchQuery = "zzz"}, "No Web Buffers Detected", "No browser items match 'zzz'."},
        {C::browser, {.leftOut = true, .offeredBytes = 1'500'000, .searchQuery = "zzz"}, "No Web Buffers Detected",
         "No browser items match 'zzz'."},
    };
    // SCOPED_TRACE labels each failure with the case's expected message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const R::EmptyTexts texts = R::emptyTexts(c.cleaner, c.list);
        EXPECT_EQ(texts.title, c.title);
        EXPECT_EQ(texts.message, c.message);
    }
    // leavesOut is true when either list, kept-whole or refused, has an entry.
    EXPECT_FALSE(R::leavesOut({}, {}));
    EXPECT_TRUE(R::leavesOut({"~/.npm holds a private key: server.key"}, {}));
    EXPECT_TRUE(R::leavesOut({}, {"~/c1 (it is on your ignore list)"}));
    // No badge is shown for zero or negative bytes; positive sizes use the same formatter as the
    // header.
    EXPECT_EQ(R::sizeBadge(0), std::nullopt);
    EXPECT_EQ(R::sizeBadge(-1), std::nullopt);
    EXPECT_EQ(R::sizeBadge(1'100'000), std::optional<QString>(Formatters::formatBytes(1'100'000)));
}

TEST(CleanerScreenRules, TextsAndStates) {
    // Two of the content states: one argument set gives loading, and all arguments false give
    // empty.
    EXPECT_EQ(R::developerContent(false, true, true), R::Content::loading);
    EXPECT_EQ(R::developerContent(false, false, false), R::Content::empty);
    EXPECT_EQ(R::developerLoadingText(true, "Cleaning..."), "Cleaning...");
    EXPECT_TRUE(R::developerSubtitle(std::nullopt).endsWith(QString::fromUtf8("• Ready to scan")));
    // The icon follows the flag and the count. With the flag false, a count of 0 gives the empty
    // square and 2 the minus mark. With the flag true and 2, it gives the check mark.
    EXPECT_EQ(R::selectAllIcon(false, 0), "square");
    EXPECT_EQ(R::selectAllIcon(false, 2), "minus.square.fill");
    EXPECT_EQ(R::selectAllIcon(true, 2), "checkmark.square.fill");
    EXPECT_EQ(R::selectAllText(true), QString("Deselect All (Ctrl+Shift+A)"));
    // While cleaning, the button's title drops the size; otherwise the size goes in parentheses
    // after the action.
    EXPECT_EQ(R::browserCleanButtonTitle(true, "5 MB"), "Cleaning...");
    EXPECT_EQ(R::browserCleanButtonTitle(false, "5 MB"), "Clear Web Buffers (5 MB)");
    EXPECT_EQ(R::aiContent(false, false), R::Content::empty);
}

}  // namespace
