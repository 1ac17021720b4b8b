// The three cleaner screens with fixture data: each shows its rows, and the texts and visibility
// rules they use.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>

#include "QtPrinters.h"
#include "shell/PermissionsManager.h"
#include "tools/cleaners/AIHubView.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerView.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/CleanerScreenRules.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/DeveloperCleanerView.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

namespace {

namespace R = CleanerScreenRules;

CleanerEnvironment silentEnvironment() {
    CleanerEnvironment env;
    env.clean = [](const QList<ScannedItem>& items, DeletionMode mode) {
        return cleanSelection(items, mode, [](const QList<ScannedItem>&, DeletionMode) { return QStringList{}; },
                              [](const QString&) { return false; });
    };
    env.deletionMode = [] { return DeletionMode::moveToTrash; };
    env.showToast = [](const QString&, const QString&, bool) {};
    env.recordCleanup = [](const QString&, qint64, int, const QString&, const QString&) {};
    env.playSound = [](Theme::SoundName) {};
    return env;
}

QStringList labelTexts(const QWidget& w) {
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>()) out << l->text();
    return out;
}

void save(QWidget& w, const QString& name) {
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    w.grab().save(folder + "/cleaners-" + name + ".png");
}

ScannedItem dev(const QString& path, qint64 size, const QString& note) {
    return ScannedItem(path, size, true, std::nullopt, ScanCategoryID::developerJunk, SafetyLevel::safe, false, note);
}

TEST(CleanerScreens, DeveloperScreenShowsGroupsAndScansOnlyWhenEmpty) {
    std::atomic<int> scans{0};
    DeveloperCleanerViewModel vm({[&] {
                                      ++scans;
                                      DeveloperScanOutput out;
                                      const auto& cat = DeveloperCleanerEngine::catalogue();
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
                                  silentEnvironment()});
    DeveloperCleanerView view(&vm);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.toolchainGroups().size() == 2; }, 5000));
    view.toggleExpand("web_package_caches");
    QTest::qWait(20);
    const QStringList texts = labelTexts(view);
    EXPECT_TRUE(texts.contains("JavaScript & Node Package Caches (npm, pnpm, Bun)"));
    EXPECT_TRUE(texts.contains("_cacache"));
    EXPECT_TRUE(texts.contains("2.59 GB"));
    save(view, "developer");
    view.hide();
    view.show();  // groups are loaded: no second scan
    QTest::qWait(20);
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
                       silentEnvironment()});
    AIHubView aiView(&ai);
    aiView.resize(1000, 600);
    aiView.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ai.items().size() == 2 && !ai.isLoading(); }, 5000));
    ai.toggleSelection("/home/u/.ollama/models");
    QTest::qWait(20);
    EXPECT_TRUE(labelTexts(aiView).contains("1 items selected"));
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
                                      silentEnvironment()});
    BrowserCleanerView browserView(&browsers, nullptr);
    browserView.resize(1000, 600);
    browserView.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browsers.items().size() == 2 && !browsers.isLoading(); }, 5000));
    QTest::qWait(20);
    EXPECT_TRUE(labelTexts(browserView).contains("310 MB selected across 1 buffer item(s)"));
    save(browserView, "privacy");
}

TEST(CleanerScreenRules, TextsAndStates) {
    EXPECT_EQ(R::developerContent(false, true, true), R::Content::loading);
    EXPECT_EQ(R::developerContent(false, false, false), R::Content::empty);
    EXPECT_EQ(R::developerLoadingText(true, "Cleaning..."), "Cleaning...");
    EXPECT_TRUE(R::developerSubtitle(std::nullopt).endsWith(QString::fromUtf8("• Ready to scan")));
    EXPECT_EQ(R::browserEmptyMessage("zzz"), "No browser items match 'zzz'.");
    EXPECT_EQ(R::browserEmptyMessage(""), "All your installed browsers are clean and optimized.");
    EXPECT_EQ(R::browserSelectAllIcon(false, 0), "square");
    EXPECT_EQ(R::browserSelectAllIcon(false, 2), "minus.square.fill");
    EXPECT_EQ(R::browserSelectAllIcon(true, 2), "checkmark.square.fill");
    EXPECT_EQ(R::browserSelectAllText(true), QString::fromUtf8("Deselect All (⌘A)"));
    EXPECT_EQ(R::browserCleanButtonTitle(true, "5 MB"), "Cleaning...");
    EXPECT_EQ(R::browserCleanButtonTitle(false, "5 MB"), "Clear Web Buffers (5 MB)");
    EXPECT_EQ(R::aiContent(false, false), R::Content::empty);
}

}  // namespace
