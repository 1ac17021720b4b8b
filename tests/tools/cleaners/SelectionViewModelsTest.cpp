// SPDX-License-Identifier: GPL-3.0-or-later
// Filters, selection and totals of the AI hub and browser cleaner view models.

#include <gtest/gtest.h>

#include <QSet>
#include <QTest>
#include <vector>

#include "support/NoticeRecorder.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "support/EngineAnswers.h"

namespace {

SelectionClean countingClean(int* cleans) {
    return [cleans](const QList<ScannedItem>& items, DeletionMode mode) {
        ++*cleans;
        return cleanSelection(items, mode,
                              [](const QList<ScannedItem>& batch, DeletionMode) { return testenv::removesAll(batch); });
    };
}

ToolServices quietServices(testenv::NoticeRecorder& notices) {
    ToolServices services;
    services.deletionMode = [] { return DeletionMode::moveToTrash; };
    services.showToast = notices.toastSink();
    return services;
}

AIItem ai(const QString& name, const QString& source, const QString& path, qint64 size, AICategoryType type) {
    return AIItem(name, source, path, size, type, "note", false, std::nullopt, std::nullopt);
}

TEST(AIHubViewModel, FilterSearchAndSelectionTotals) {
    testenv::NoticeRecorder notices;
    int cleans = 0;
    const QList<AIItem> found = {
        ai("Hugging Face Datasets & Transformers Cache", "Hugging Face", "/h/.cache/huggingface", 900, AICategoryType::models),
        ai("Hugging Face Model Cache", "Hugging Face", "/h/.cache/huggingface/hub", 800, AICategoryType::models),
        ai("Ollama Temporary Cache", "Ollama", "/h/Library/Caches/ollama", 300, AICategoryType::indexCache),
        ai("Claude Desktop Cache", "Claude", "/h/Library/Caches/com.anthropic", 200, AICategoryType::indexCache)};
    AIHubViewModel vm({[found] { return found; }, countingClean(&cleans), quietServices(notices)});
    vm.scanAIStorage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    EXPECT_EQ(vm.totalAISize(), 1400);  // the hub folder lies inside the folder above it

    vm.setSearchQuery("ollama");
    ASSERT_EQ(vm.filteredItems().size(), 1);
    vm.setSearchQuery("Claude");
    EXPECT_EQ(vm.filteredItems()[0].name, "Claude Desktop Cache");
    vm.setSearchQuery(" Cache");
    EXPECT_EQ(vm.filteredItems().size(), 4);
    vm.setSearchQuery("");
    vm.setSelectedFilter(AICategoryType::indexCache);
    EXPECT_EQ(vm.filteredItems().size(), 2);
    EXPECT_EQ(vm.count(AICategoryType::models), 2);
    EXPECT_EQ(vm.count(std::nullopt), 4);

    vm.toggleSelection("/h/.cache/huggingface");      // hidden by the filter, still counted
    vm.toggleSelection("/h/.cache/huggingface/hub");
    vm.toggleSelection("/nowhere");
    EXPECT_EQ(vm.selectedCount(), 2);
    EXPECT_EQ(vm.selectedSize(), 900);

    vm.cleanSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 1; }, 5000));
    EXPECT_EQ(cleans, 1);
    EXPECT_EQ(notices.toasts[0].text(), "AI Storage Cleaned | Moved 900 bytes of AI storage to Trash.");
    EXPECT_EQ(vm.selectedCount(), 0);  // the rescan brings fresh, unselected items
}

TEST(AIHubViewModel, CleanWithNothingSelectedDoesNothing) {
    testenv::NoticeRecorder notices;
    int cleans = 0;
    AIHubViewModel vm({[] { return QList<AIItem>{}; }, countingClean(&cleans), quietServices(notices)});
    vm.cleanSelected();
    QTest::qWait(30);
    EXPECT_EQ(cleans, 0);
    EXPECT_TRUE(notices.toasts.isEmpty());
    EXPECT_FALSE(vm.isLoading());
}

BrowserItem browser(const QString& name, const QString& category, const QString& path, qint64 size) {
    return BrowserItem(name, category, path, size, true, "globe");
}

TEST(BrowserCleanerViewModel, FamiliesSearchAndSelectAllWorkOnTheFilteredItems) {
    testenv::NoticeRecorder notices;
    int cleans = 0;
    const QList<BrowserItem> found = {browser("Google Chrome", "Web Assets & Media Cache", "/h/a", 500),
                                      browser("Google Chrome Canary", "Canary Web Cache", "/h/b", 400),
                                      browser("Mullvad Browser", "Mullvad Web Cache", "/h/c", 300),
                                      browser("Firefox", "HTTP Network Cache", "/h/d", 200),
                                      browser("google chrome", "odd case", "/h/e", 100)};
    BrowserCleanerViewModel vm({[found] { return found; }, countingClean(&cleans), quietServices(notices)});
    vm.scanBrowserCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    EXPECT_TRUE(vm.isAllSelected());

    vm.setSelectedFamily(BrowserFamily::chromium);
    EXPECT_EQ(vm.filteredItems().size(), 2);  // neither Mullvad nor a name in another case
    vm.setSelectedFamily(BrowserFamily::all);
    vm.setSearchQuery(" \tCHROME\t ");
    EXPECT_EQ(vm.filteredItems().size(), 3);
    vm.selectAll(false);
    EXPECT_EQ(vm.selectedCount(), 0);
    EXPECT_FALSE(vm.isAllSelected());
    vm.toggleItemSelection("/h/b");
    EXPECT_EQ(vm.totalSelectedSize(), 400);
    vm.setSearchQuery(" \t ");
    EXPECT_EQ(vm.filteredItems().size(), 5);
    EXPECT_EQ(vm.selectedCount(), 3);  // Mullvad, Firefox and the Canary item
    vm.setSearchQuery("zzz");
    EXPECT_FALSE(vm.isAllSelected());
    vm.toggleSelectAll();  // nothing shown, nothing changes
    vm.setSearchQuery("Cache");
    vm.setSelectedFamily(BrowserFamily::gecko);

    vm.cleanSelectedCaches();  // only Firefox is both shown and selected
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 5000));
    EXPECT_EQ(cleans, 1);
    EXPECT_EQ(vm.items().size(), 4);
    EXPECT_EQ(notices.toasts.last().text(), "Browser Caches Cleared | Moved 200 bytes of web caches & buffers to Trash.");

    vm.setSelectedFamily(BrowserFamily::webKit);
    EXPECT_FALSE(vm.canRun(ToolViewModel::Command::primaryAction));
    const qsizetype toasts = notices.toasts.size();
    vm.cleanSelectedCaches();  // nothing selected under this filter: nothing runs, nothing is said
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_EQ(cleans, 1);
    EXPECT_EQ(notices.toasts.size(), toasts);
    EXPECT_TRUE(vm.lastScannedDate().has_value());
}

// A toast's title says what the clean did, from the engine's report of each item: everything
// went, some of it, or nothing (a folder the engine could not remove).
TEST(CleanerToasts, TitlesSayWhatTheCleanDid) {
    struct Case {
        QSet<QString> failing;
        QString aiTitle;
        QString browserTitle;
        bool success;
    };
    const std::vector<Case> cases = {
        {{}, "AI Storage Cleaned", "Browser Caches Cleared", true},
        {{"/h/b"}, "AI Storage Partly Cleaned", "Browser Caches Partly Cleared", false},
        {{"/h/a", "/h/b"}, "AI Storage Not Cleaned", "Browser Caches Not Cleared", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringList(c.failing.begin(), c.failing.end()).join(", ").toStdString());
        const SelectionClean clean = [&c](const QList<ScannedItem>& items, DeletionMode mode) {
            return cleanSelection(items, mode, [&c](const QList<ScannedItem>& batch, DeletionMode) {
                return testenv::engineAnswer(batch, [&c](const ScannedItem& item) {
                    return c.failing.contains(item.path) ? CleanItemStatus::failed : CleanItemStatus::removed;
                });
            });
        };
        testenv::NoticeRecorder notices;
        const QList<AIItem> models = {ai("A", "Ollama", "/h/a", 300, AICategoryType::models),
                                      ai("B", "Ollama", "/h/b", 200, AICategoryType::models)};
        AIHubViewModel aiVM({[models] { return models; }, clean, quietServices(notices)});
        aiVM.scanAIStorage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aiVM.isLoading(); }, 5000));
        aiVM.selectAll(true);
        aiVM.cleanSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 1; }, 5000));
        EXPECT_EQ(notices.toasts[0].title, c.aiTitle) << notices.toasts[0].text().toStdString();
        EXPECT_EQ(notices.toasts[0].success, c.success);

        const QList<BrowserItem> caches = {browser("Firefox", "HTTP Network Cache", "/h/a", 300),
                                           browser("Chromium", "Web Cache", "/h/b", 200)};
        BrowserCleanerViewModel browserVM({[caches] { return caches; }, clean, quietServices(notices)});
        browserVM.scanBrowserCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browserVM.isLoading(); }, 5000));
        browserVM.cleanSelectedCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 2; }, 5000));
        EXPECT_EQ(notices.toasts[1].title, c.browserTitle) << notices.toasts[1].text().toStdString();
        EXPECT_EQ(notices.toasts[1].success, c.success);
    }
}

// One key, one meaning: the Actions menu's Select All (Ctrl+A) selects every shown item however
// often it is pressed, its Deselect All (Ctrl+Shift+A) selects none, and the screen's control names
// the key that does what its click does.
TEST(BrowserCleanerViewModel, SelectAllSelectsAndDeselectAllDeselectsAsTheirKeysSay) {
    testenv::NoticeRecorder notices;
    int cleans = 0;
    const QList<BrowserItem> found = {browser("Firefox", "HTTP Network Cache", "/h/d", 200),
                                      browser("Brave", "Web Cache", "/h/e", 100)};
    BrowserCleanerViewModel vm({[found] { return found; }, countingClean(&cleans), quietServices(notices)});
    vm.scanBrowserCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    ToolViewModel& commands = vm;
    ASSERT_TRUE(commands.answers(ToolViewModel::Command::selectAll));
    ASSERT_TRUE(commands.answers(ToolViewModel::Command::deselectAll));
    ASSERT_TRUE(vm.isAllSelected());
    commands.selectAll();
    EXPECT_TRUE(vm.isAllSelected()) << "Ctrl+A deselected";
    EXPECT_TRUE(CleanerScreenRules::selectAllText(vm.isAllSelected()).endsWith("(Ctrl+Shift+A)"));
    commands.deselectAll();
    EXPECT_EQ(vm.selectedCount(), 0);
    commands.deselectAll();
    EXPECT_EQ(vm.selectedCount(), 0);
    EXPECT_TRUE(CleanerScreenRules::selectAllText(vm.isAllSelected()).endsWith("(Ctrl+A)"));
    commands.selectAll();
    EXPECT_TRUE(vm.isAllSelected());
}

}  // namespace
