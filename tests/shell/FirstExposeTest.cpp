// SPDX-License-Identifier: GPL-3.0-or-later
// The main window says when its first picture reached the screen, once: work that the first
// picture does not need waits for that moment.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "BuiltWindow.h"
#include "ShellFakes.h"
#include "app/ToolRegistration.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowView.h"
#include "shell/PermissionsManager.h"
#include "shell/SectionArea.h"
#include "shell/SidebarView.h"

using namespace shelltest;

TEST(FirstExpose, IsAnnouncedOnceAfterTheWindowIsExposedAndNeverBeforeItIsShown) {
    BuiltWindow built;
    MainWindow& window = built.window;
    QSignalSpy exposed(&window, &MainWindow::firstExposed);

    // A window that is built but not shown has nothing on screen.
    QCoreApplication::processEvents();
    EXPECT_EQ(exposed.count(), 0);

    bool exposedWhenAnnounced = false;
    QObject::connect(&window, &MainWindow::firstExposed, &window,
                     [&] { exposedWhenAnnounced = window.windowHandle() && window.windowHandle()->isExposed(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return exposed.count() > 0; }, 5000));
    EXPECT_TRUE(exposedWhenAnnounced);

    // Hidden and shown again, the window is exposed again, but its first picture was long ago.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    EXPECT_EQ(exposed.count(), 1);
}

// The first-run walkthrough asks for every permission when it is shown; the notification
// permission asks the session bus, which waits for the window's first picture.
TEST(FirstExpose, TheFirstRunWalkthroughAsksTheSessionBusOnlyOnceThePictureIsOnScreen) {
    registerAllTools();
    Fixture fx;
    AppState state(fx.environment());
    auto desk = grantedDesk(fx.store.get(), false);
    MainWindow* shown = nullptr;
    int asked = 0;
    bool askedBeforeExposed = false;
    desk.notificationsAllowed = [&](QObject*, std::function<void(bool)>) {
        ++asked;
        askedBeforeExposed |= !(shown && shown->windowHandle() && shown->windowHandle()->isExposed());
    };
    PermissionsManager permissions(desk);
    MainWindow window(state, permissions);
    ASSERT_TRUE(permissions.showingOnboarding());
    window.resize(1280, 820);
    shown = &window;
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked > 0; }, 5000));
    EXPECT_FALSE(askedBeforeExposed);
}

// Nothing in the window is laid out or made before it is shown: a widget shown before its window
// would be laid out at once, at a size not yet its own, and again when the window shows.
TEST(FirstExpose, TheWindowIsLaidOutAndItsScreenMadeOnlyWhenItIsShown) {
    BuiltWindow built;
    MainWindow& window = built.window;
    SectionArea* area = window.view()->sectionArea();
    EXPECT_FALSE(window.view()->sidebar()->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(area->currentScreen(), nullptr);

    // A section chosen meanwhile is the one whose screen is made, once, at its own size.
    built.state.navigateTo(NavigationSection::allTools);
    QCoreApplication::processEvents();
    EXPECT_EQ(area->currentScreen(), nullptr);
    window.show();
    ASSERT_NE(area->currentScreen(), nullptr);
    EXPECT_EQ(area->shownSection(), NavigationSection::allTools);
    EXPECT_EQ(area->currentScreen()->size(), area->size());
    EXPECT_TRUE(area->currentScreen()->isVisible());
}
