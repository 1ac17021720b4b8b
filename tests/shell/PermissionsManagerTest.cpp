// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/SettingsStore.h"
#include "shell/PermissionsManager.h"
#include "shell/ShellFakes.h"
#include "shell/state/Toasts.h"
#include "support/NoticeRecorder.h"

namespace {

using Sound = Theme::SoundName;
using T = AppPermissionType;

using Desk = shelltest::PermissionDesk;

TEST(PermissionsManager, CardTableOfTheFourPermissions) {
    ASSERT_EQ(AppPermissionTypes::allCases(), (QList<T>{T::fullDiskAccess, T::notifications, T::accessibility, T::automation}));
    EXPECT_EQ(AppPermissionTypes::rawValue(T::automation), "Automation & File Manager");
    EXPECT_EQ(AppPermissionTypes::fromRawValue("Notifications"), T::notifications);
    EXPECT_FALSE(AppPermissionTypes::fromRawValue("notifications").has_value());
    EXPECT_EQ(AppPermissionTypes::iconName(T::accessibility), "hand.raised.fill");
    EXPECT_TRUE(AppPermissionTypes::isEssential(T::fullDiskAccess));
    EXPECT_FALSE(AppPermissionTypes::isEssential(T::notifications));
    EXPECT_EQ(AppPermissionTypes::shortDescription(T::fullDiskAccess),
              "Required for scanning protected system caches, browser data, and developer build folders.");
}

TEST(PermissionsManager, FirstChecksCountGrantedPermissionsAsNewlyGranted) {
    Desk desk;
    desk.disk = desk.notify = desk.access = desk.automate = true;
    PermissionsManager manager(desk.environment());
    EXPECT_TRUE(manager.hasFullDiskAccess());
    EXPECT_TRUE(manager.hasAccessibilityAccess());
    EXPECT_TRUE(manager.hasAutomationAccess());
    EXPECT_FALSE(manager.hasNotificationAccess());  // its answer comes later
    EXPECT_EQ(desk.sounds, (QList<Sound>{Sound::complete, Sound::pop}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.hasNotificationAccess(); }, 5000));
    EXPECT_EQ(desk.sounds, (QList<Sound>{Sound::complete, Sound::pop, Sound::pop}));
    EXPECT_TRUE(manager.isPermissionGranted(AppPermissionType::notifications));

    // The same answers again publish nothing and play nothing; a withdrawal publishes silently.
    QSignalSpy spy(&manager, &PermissionsManager::hasFullDiskAccessChanged);
    manager.checkAllPermissions();
    desk.disk = false;
    manager.checkFullDiskAccess();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(manager.hasFullDiskAccess());
    QTest::qWait(20);
    EXPECT_EQ(desk.sounds.size(), 3);
}

// The notification answer needs the session bus: starting up, polling and coming back to the
// application never ask for it until something has looked at it; the first look asks once.
TEST(PermissionsManager, NotificationsAreAskedOnlyOnceSomeoneLooks) {
    Desk desk;
    desk.notify = true;
    int asked = 0;
    auto env = desk.environment();
    env.notificationsAllowed = [&asked](QObject* ctx, std::function<void(bool)> answer) {
        ++asked;
        QTimer::singleShot(0, ctx, [answer] { answer(true); });
    };
    PermissionsManager manager(env);
    manager.checkAllPermissions();
    manager.startLivePolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.isPolling(); }, 5000));  // all twenty polls
    EXPECT_EQ(asked, 0);

    EXPECT_FALSE(manager.isPermissionGranted(T::notifications));  // the first look asks
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(manager.hasNotificationAccess());                // a second look does not
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.hasNotificationAccess(); }, 5000));
    // From then on the checks include it.
    manager.checkAllPermissions();
    EXPECT_EQ(asked, 2);
}

TEST(PermissionsManager, OnboardingShowsUntilCompletedAndReopeningIsNotStored) {
    Desk desk;
    {
        PermissionsManager manager(desk.environment());
        EXPECT_TRUE(manager.showingOnboarding());
        manager.completeOnboarding();
        EXPECT_FALSE(manager.showingOnboarding());
        EXPECT_EQ(desk.sounds.last(), Sound::hero);
        EXPECT_EQ(desk.store.boolValue(PermissionsManager::hasCompletedOnboardingKey), true);
    }
    PermissionsManager again(desk.environment());
    EXPECT_FALSE(again.showingOnboarding());
    again.reopenOnboarding();
    EXPECT_TRUE(again.showingOnboarding());
    PermissionsManager third(desk.environment());
    EXPECT_FALSE(third.showingOnboarding());
}

TEST(PermissionsManager, OpeningAPanePollsTwentyTimesAndRestartsTheCount) {
    Desk desk;
    PermissionsManager manager(desk.environment());
    int checks = 0;
    desk.access = false;
    QObject::connect(&manager, &PermissionsManager::hasAccessibilityAccessChanged, [&] { ++checks; });

    manager.authorizePermission(AppPermissionType::fullDiskAccess);  // never asks, only opens its pane
    EXPECT_EQ(desk.panes, QStringList{PermissionsManager::fullDiskAccessLink});
    EXPECT_TRUE(manager.isPolling());
    QTest::qWait(30);
    manager.openAutomationSettings();  // a second pane restarts the poll
    desk.access = true;                // granted mid-poll: picked up, the poll keeps going
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.hasAccessibilityAccess(); }, 5000));
    EXPECT_TRUE(manager.isPolling());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.isPolling(); }, 2000));
    EXPECT_EQ(checks, 1);
}

TEST(PermissionsManager, RequestsThatAreRefusedOpenTheirPanes) {
    Desk desk;
    PermissionsManager manager(desk.environment());
    manager.requestAccessibilityPermission();
    manager.requestAutomationPermission();
    manager.requestNotificationPermission();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.panes.size() == 3; }, 5000));
    EXPECT_EQ(desk.panes, (QStringList{PermissionsManager::accessibilityLink, PermissionsManager::automationLink,
                                       PermissionsManager::notificationsLink}));
    EXPECT_TRUE(desk.toasts.isEmpty());

    desk.notify = true;
    manager.requestNotificationPermission();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.titles() == QStringList{"Notifications Enabled"}; }, 5000));
    EXPECT_EQ(desk.sounds.last(), Sound::complete);
}

}  // namespace

namespace {

TEST(PermissionsManager, WithoutSettingsPagesAMissingPermissionIsExplainedNotOpened) {
    Desk desk;
    auto env = desk.environment();
    env.hasSettingsPanes = false;
    PermissionsManager manager(env);
    manager.requestNotificationPermission();  // no notification service answers
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(desk.titles(), QStringList{"No Notification Service"});
    EXPECT_TRUE(desk.panes.isEmpty());
    EXPECT_FALSE(manager.isPolling());
    EXPECT_FALSE(manager.hasNotificationAccess());
}

// Linux gates neither file access, accessibility nor automation: asking for them (from a card, the
// sidebar chip or the walkthrough) opens nothing, raises no notice and plays no failure; the
// notifications permission keeps its real check.
TEST(PermissionsManager, WithoutAGateAskingDoesNothingAndNotificationsKeepTheirCheck) {
    Desk desk;
    desk.disk = desk.access = desk.automate = true;  // what the platform answers for a gate it lacks
    auto env = desk.environment();
    env.hasSettingsPanes = false;
    env.gatesAccess = false;
    PermissionsManager manager(env);
    desk.sounds.clear();
    for (const T type : {T::fullDiskAccess, T::accessibility, T::automation}) {
        SCOPED_TRACE(AppPermissionTypes::rawValue(type).toStdString());
        EXPECT_TRUE(manager.needsNoPermission(type));
        manager.authorizePermission(type);
    }
    manager.openFullDiskAccessSettings();
    manager.openAccessibilitySettings();
    manager.openAutomationSettings();
    QTest::qWait(20);
    EXPECT_TRUE(desk.toasts.isEmpty()) << desk.titles().join(", ").toStdString();
    EXPECT_TRUE(desk.panes.isEmpty());
    EXPECT_FALSE(manager.isPolling());

    EXPECT_FALSE(manager.needsNoPermission(T::notifications));
    manager.authorizePermission(T::notifications);  // no service answers: that is explained
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(desk.titles(), QStringList{"No Notification Service"});

    // Where the system has gates, they are asked for as before.
    Desk gated;
    PermissionsManager asking(gated.environment());
    EXPECT_FALSE(asking.needsNoPermission(T::fullDiskAccess));
    asking.authorizePermission(T::fullDiskAccess);
    EXPECT_EQ(gated.panes, QStringList{PermissionsManager::fullDiskAccessLink});
}

// The notice that no notification service runs goes once one does: when its bus name gets an
// owner, or at the next look; the window's other notices stay.
TEST(PermissionsManager, TheMissingServiceNoticeGoesOnceAServiceRuns) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "the bus says the service started" : "the next look finds it");
        Desk desk;
        Toasts toasts(10000);
        auto env = desk.environment();
        env.hasSettingsPanes = false;
        env.showToast = [&toasts](const QString& title, const QString& message, bool ok) { toasts.show(title, message, ok); };
        env.withdrawToast = [&toasts](const QString& title) { toasts.withdraw(title); };
        std::function<void()> serviceChanged;
        env.watchNotifications = [&](QObject*, std::function<void()> changed) { serviceChanged = std::move(changed); };
        PermissionsManager manager(env);
        ASSERT_TRUE(serviceChanged);
        manager.requestNotificationPermission();
        ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.current().has_value(); }, 5000));
        EXPECT_EQ(toasts.current()->title, "No Notification Service");

        desk.notify = true;  // the desktop's notification service starts
        if (watched) serviceChanged();
        else manager.checkAllPermissions();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.current().has_value(); }, 5000));
        EXPECT_TRUE(manager.hasNotificationAccess());

        // Another notice is no business of the service's.
        toasts.show("Could Not Clean", "Something stayed.", false);
        serviceChanged();
        QTest::qWait(50);
        ASSERT_TRUE(toasts.current().has_value());
        EXPECT_EQ(toasts.current()->title, "Could Not Clean");
    }
}

}  // namespace
