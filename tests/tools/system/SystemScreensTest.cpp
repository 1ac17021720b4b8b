// The rules behind the three screens' texts and states, and the maintenance and startup screens
// wired to their view models.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <future>

#include "tools/cleaners/QtPrinters.h"
#include "tools/system/MaintenanceView.h"
#include "tools/system/MaintenanceViewModel.h"
#include "tools/system/StartupManagerView.h"
#include "tools/system/StartupManagerViewModel.h"
#include "tools/system/SystemScreenRules.h"

namespace R = SystemScreenRules;

TEST(SystemScreenRules, MaintenanceTexts) {
    EXPECT_EQ(R::selectionButtonTitle(11, 11), "Deselect All");
    EXPECT_FALSE(R::selectionButtonSelects(11, 11));
    EXPECT_EQ(R::selectionButtonTitle(10, 11), "Select All");
    EXPECT_EQ(R::runButtonTitle(false, 1), "Run 1 Tasks");
    EXPECT_EQ(R::runButtonTitle(true, 3), "Running Tasks...");
    EXPECT_FALSE(R::runButtonEnabled(false, 0));
    EXPECT_FALSE(R::runButtonEnabled(true, 4));
    EXPECT_TRUE(R::runButtonEnabled(false, 4));

    MaintenanceTaskState state{MaintenanceTaskID::flushDNS, true, false, false, std::nullopt, std::nullopt};
    EXPECT_EQ(R::rowStatus(state), R::RowStatus::none);
    EXPECT_TRUE(R::rowRunEnabled(state, false));
    EXPECT_FALSE(R::rowRunEnabled(state, true));
    state.isRunning = true;
    EXPECT_EQ(R::rowStatusText(state), "Running...");
    EXPECT_FALSE(R::rowRunEnabled(state, false));
    state.isRunning = false;
    state.isCompleted = true;
    EXPECT_EQ(R::rowStatusText(state), "Complete");
    state.resultMessage = "Cleaned 1 empty folders and 0 broken symlinks.";
    EXPECT_EQ(R::rowStatusText(state), "Cleaned 1 empty folders and 0 broken symlinks.");
    state.isCompleted = false;
    state.error = "Not available on this system.";
    EXPECT_EQ(R::rowStatus(state), R::RowStatus::failed);
    EXPECT_EQ(R::rowStatusText(state), "Not available on this system.");
}

TEST(SystemScreenRules, ExtensionsAndStartupTexts) {
    EXPECT_EQ(R::extensionsSubtitle(std::nullopt), "Manage system preference panes, plugins, and add-ons • Ready to scan");
    EXPECT_EQ(R::extensionsContent(true, true), R::Content::loading);
    EXPECT_EQ(R::extensionsContent(false, false), R::Content::empty);
    EXPECT_EQ(R::extensionsSelectionSummary(1), "1 extension(s) selected");
    EXPECT_EQ(R::extensionsRemovalNote(DeletionMode::moveToTrash), "Selected extensions will be moved safely to macOS Trash.");
    EXPECT_EQ(R::extensionsRemovalNote(DeletionMode::permanentDelete), "Selected extensions will be permanently removed.");
    EXPECT_EQ(R::startupSubtitle(std::nullopt),
              "Manage apps, launch agents, and background daemons that start with your Mac • Ready to scan");
    EXPECT_EQ(R::startupActiveBadge(3), "3 Active on Boot");
    EXPECT_EQ(R::startupContent(false, true), R::Content::list);
    EXPECT_EQ(R::startupContent(false, false), R::Content::empty);
    EXPECT_EQ(R::startupContent(true, false), R::Content::loading);
}

namespace {

template <class W>
W* named(QWidget& root, const char* name) {
    return root.findChild<W*>(name);
}

}  // namespace

TEST(MaintenanceScreen, HeaderButtonsFollowTheSelectionAndTheRun) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    MaintenanceViewModel::Dependencies deps;
    deps.execute = [released](MaintenanceTaskID) {
        released.wait();
        return MaintenanceOutcome::success("ok");
    };
    deps.showToast = [](const QString&, const QString&, bool) {};
    deps.playSound = [](Theme::SoundName) {};
    MaintenanceViewModel vm(deps);
    MaintenanceView view(&vm);
    view.resize(1000, 700);
    view.show();
    auto* run = named<QPushButton>(view, "runButton");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->text(), "Run 11 Tasks");
    EXPECT_EQ(named<QPushButton>(view, "selectionButton")->text(), "Deselect All");

    named<QPushButton>(view, "selectionButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* b = named<QPushButton>(view, "runButton");
        return b && b->text() == "Run 0 Tasks";
    }, 2000));
    EXPECT_FALSE(named<QPushButton>(view, "runButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(view, "selectionButton")->text(), "Select All");

    vm.toggleTaskSelection(MaintenanceTaskID::flushDNS);
    vm.runSelectedTasks();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* b = named<QPushButton>(view, "runButton");
        return b && b->text() == "Running Tasks...";
    }, 2000));
    for (auto* rowRun : view.findChildren<QPushButton*>("rowRunButton"))
        EXPECT_FALSE(rowRun->isEnabled());
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* label = named<QLabel>(view, "statusText");
        return label && label->text() == "ok";
    }, 5000));
}

TEST(StartupScreen, SwitchesAndSystemRequiredEntries) {
    StartupManagerViewModel::Dependencies deps;
    using T = StartupItem::StartupType;
    deps.scan = [] {
        return QList<StartupItem>{StartupItem("Sync", "/a/sync.desktop", T::loginItem, true, QString("sync"), true,
                                              std::nullopt),
                                  StartupItem("Core", "/a/core.plist", T::daemon, true, QString("com.apple.core"),
                                              false, std::nullopt)};
    };
    std::atomic<int> toggles{0};
    deps.toggle = [&](const StartupItem&, bool) -> std::optional<StartupSwitchError> {
        ++toggles;
        return StartupSwitchError{1, "Authorization failed"};
    };
    deps.showToast = [](const QString&, const QString&, bool) {};
    deps.playSound = [](Theme::SoundName) {};
    StartupManagerViewModel vm(deps);
    StartupManagerView view(&vm);
    view.resize(1000, 700);
    view.show();  // the first appearance with an empty list scans
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.items().size() == 2 && !vm.isLoading(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* badge = named<QLabel>(view, "activeBadge");
        return badge && badge->text() == "2 Active on Boot";
    }, 2000));
    const auto switches = view.findChildren<QAbstractButton*>("switch");
    ASSERT_EQ(switches.size(), 1);  // the protected entry shows "System Required" instead
    EXPECT_TRUE(switches.first()->isChecked());
    switches.first()->click();
    EXPECT_TRUE(switches.first()->isChecked());  // the list, not the click, decides the position
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggles.load() == 1; }, 2000));
    QTest::qWait(50);
    EXPECT_TRUE(vm.items()[0].isEnabled);
}
