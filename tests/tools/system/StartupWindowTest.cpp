// SPDX-License-Identifier: GPL-3.0-or-later
// Startup Speed in the application's own window, at the sizes a user's screen has: a switch
// clicked twice at one spot switches its entry off and on again, wherever the entry lies in the
// scrolled list, and nothing in the window moves under the pointer (the switch's notice included).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/PermissionsManager.h"
#include "shell/ToolRegistry.h"
#include "style/FittedLabel.h"
#include "support/TestEnvironment.h"
#include "tools/system/StartupManagerService.h"
#include "tools/system/StartupManagerView.h"
#include "tools/system/StartupManagerViewModel.h"

namespace {

using S = NavigationSection;

// Writes a minimal desktop entry with the given Name at a path relative to the scratch folder.
void writeEntry(const testenv::ScratchDir& dir, const QString& relative, const QString& name) {
    QFile f(dir.writeFile(relative));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("[Desktop Entry]\nType=Application\nName=%1\nExec=/bin/true\n").arg(name).toUtf8());
}

// The application's window on Startup Speed over a folder of `count` autostart entries (all on),
// read and switched by the real service; the switch's notices go to the window's own toast.
struct StartupWindow {
    testenv::ScratchDir dir;
    QTemporaryDir settingsDir;
    // The settings live in their own temporary folder, apart from the scanned scratch folder.
    platform::SettingsStore store{settingsDir.path() + "/Harborstead.conf"};
    ToolRegistry registry;
    std::shared_ptr<StartupManagerService> service;
    std::unique_ptr<AppState> state;
    std::unique_ptr<PermissionsManager> permissions;
    std::unique_ptr<MainWindow> window;
    // Static because the screen factory is registered on the shared registry with a captureless
    // lambda that outlives each fixture. The destructor clears it, so a later factory call builds
    // nothing.
    static inline AppState* shown = nullptr;  // the state whose view model the screen shows

    // `prepare` adds entries of its own to the folder before the first scan.
    StartupWindow(int count, QSize size, const std::function<void(const testenv::ScratchDir&)>& prepare = {}) {
        // Pads to two digits: i = 7 writes "entry07.desktop" named "Entry 07".
        for (int i = 0; i < count; ++i) writeEntry(dir, QString("autostart/entry%1.desktop").arg(i, 2, 10, QChar('0')),
                                                   QString("Entry %1").arg(i, 2, 10, QChar('0')));
        // Runs after the plain entries and before the service exists, so the first scan already
        // sees its files.
        if (prepare) prepare(dir);
        StartupManagerService::Environment env;
        // No system folders are set, so only the scratch autostart folder is read.
        env.home = dir.path();
        env.userAutostartFolder = dir / "autostart";
        env.run = [](const platform::CommandRequest&) { return platform::CommandResult{}; };
        env.programExists = [](const QString&) { return false; };
        service = std::make_shared<StartupManagerService>(env);
        // The view model is built on demand with the shared service. Its toasts go to the window's
        // state, which is created further down but exists before navigation asks for the view
        // model.
        registry.registerViewModel(S::startup, [this](QObject* parent) {
            StartupManagerViewModel::Dependencies deps;
            deps.scan = [s = service] { return s->scanStartupItems(); };
            deps.toggle = [s = service](const StartupItem& item, bool enable) { return s->toggleStartupItem(item, enable); };
            deps.services.showToast = [this](const QString& t, const QString& m, bool ok) { state->showToast(t, m, ok); };
            deps.services.playSound = [](Theme::SoundName) {};
            return new StartupManagerViewModel(deps, parent);
        });
        // Builds the screen from the view model of the state currently `shown`, or builds nothing
        // when there is none.
        ToolRegistry::shared().registerScreen(S::startup, [](QWidget* parent) -> QWidget* {
            auto* vm = shown ? qobject_cast<StartupManagerViewModel*>(shown->viewModel(S::startup)) : nullptr;
            return vm ? new StartupManagerView(vm, parent) : nullptr;
        });
        AppState::Environment app;
        app.settings = &store;
        app.registry = &registry;
        app.fetchMetrics = [] { return SystemMetrics::placeholder(); };
        app.playSound = [](Theme::SoundName) {};
        app.homeDirectory = [this] { return dir.path(); };
        // One hour, so no metrics refresh falls inside a test.
        app.metricsIntervalMs = 3'600'000;
        app.toastLifetimeMs = 60'000;  // the notice rests through both clicks
        state = std::make_unique<AppState>(app);
        // Set before the window exists, so the screen factory finds this state.
        shown = state.get();
        PermissionsManager::Environment desk;
        desk.fullDiskAccess = [] { return true; };
        desk.notificationsAllowed = [](QObject*, std::function<void(bool)>) {};
        desk.accessibilityTrusted = [] { return true; };
        desk.automationAllowed = [] { return true; };
        // Stored before the permissions manager is built from the same store.
        store.setBool(PermissionsManager::hasCompletedOnboardingKey, true);
        desk.settings = &store;
        desk.recheckWhenActivated = false;
        permissions = std::make_unique<PermissionsManager>(desk);
        // Built last, since it takes the state and the permissions by reference. Members are
        // destroyed in reverse order, so the window goes first.
        window = std::make_unique<MainWindow>(*state, *permissions);
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Navigates only after the window is exposed, so the screen is created inside a shown
        // window.
        state->navigateTo(S::startup);
    }
    ~StartupWindow() { shown = nullptr; }

    StartupManagerViewModel* vm() const { return qobject_cast<StartupManagerViewModel*>(state->viewModel(S::startup)); }
    StartupManagerView* view() const { return window->findChild<StartupManagerView*>(); }
    // Also false when no entry has that name.
    bool enabled(const QString& name) const {
        for (const StartupItem& item : vm()->items())
            if (item.name == name) return item.isEnabled;
        return false;
    }
};

TEST(StartupWindow, TwoClicksAtOneSpotSwitchTheLastEntryOffAndOnAtEverySize) {
    for (const QSize size : {QSize(1024, 700), QSize(1280, 820), QSize(1440, 900)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // Thirty entries make the list scroll at each size, which the bar's maximum below
        // confirms.
        StartupWindow w(30, size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.view() && w.vm()->items().size() == 30 && !w.vm()->isLoading(); }, 5000));
        StartupManagerView* view = w.view();
        const StartupItem last = w.vm()->items().last();
        // Waits for the row of the last entry to be built before scrolling to it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->rowFor(last) != nullptr; }, 2000));
        // Gives layout a moment to settle before the scroll range is read.
        QTest::qWait(50);
        QScrollBar* bar = view->listScroll()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the list scrolls";
        bar->setValue(bar->maximum());  // the entry at the bottom of the scrolled list
        QTest::qWait(50);
        // The switch is found by its object name "switch".
        auto* toggle = view->rowFor(last)->findChild<QAbstractButton*>("switch");
        ASSERT_TRUE(toggle && toggle->isVisible());
        QWidget* top = w.window.get();
        // The point is in window coordinates; the next line checks that nothing covers the switch
        // there.
        const QPoint spot = toggle->mapTo(top, toggle->rect().center());
        ASSERT_EQ(top->childAt(spot), toggle);
        // Moves the pointer first, so the clicks land where a hovering pointer would.
        QTest::mouseMove(top->windowHandle(), spot);

        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, spot);
        // The last entry started on, so the first click turns it off.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.enabled(last.name); }, 5000)) << "the first click switches it off";
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.state->hasToast(); }, 2000));
        QTest::qWait(600);  // the notice has come to rest, the rows have followed
        EXPECT_EQ(toggle->mapTo(top, toggle->rect().center()), spot) << "the switch stays where it was";
        EXPECT_EQ(top->childAt(spot), toggle) << "the pointer's point still holds the switch";

        // Clicks the same window point again, with no fresh lookup of the switch.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, spot);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.enabled(last.name); }, 5000)) << "the second click switches it on";
    }
}

// One entry with a name of 70 characters and one linked in from a deep dotfiles folder: their
// texts end in an ellipsis (the whole text in the tooltip) and every row's switch stays in the
// list's visible room at every size, the smallest window's included.
TEST(StartupWindow, ALongNameOrLinkLineLeavesEverySwitchInView) {
    // Cutting to 70 characters makes the length exact, which the next line asserts.
    const QString longName = QString("Background Synchronisation Helper for the Shared Team Calendar Service").left(70);
    ASSERT_EQ(longName.size(), 70);
    const QString deep = "dotfiles/desktop-session-configuration/autostart-entries/.config/autostart";
    // Adds a long-named entry and a desktop file deep in another folder, linked into the autostart
    // folder by a symbolic link.
    const auto prepare = [&](const testenv::ScratchDir& dir) {
        writeEntry(dir, "autostart/long.desktop", longName);
        writeEntry(dir, deep + "/linked-calendar-synchronisation-helper.desktop", "Linked");
        EXPECT_TRUE(QFile::link(dir / (deep + "/linked-calendar-synchronisation-helper.desktop"),
                                dir / "autostart/linked-calendar-synchronisation-helper.desktop"));
    };
    for (const QSize size : {QSize(1024, 700), QSize(1280, 820), QSize(1440, 900)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // Three plain entries plus the two from `prepare` give the five items waited for.
        StartupWindow w(3, size, prepare);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.view() && w.vm()->items().size() == 5 && !w.vm()->isLoading(); }, 5000));
        StartupManagerView* view = w.view();
        QTest::qWait(50);
        // The list's viewport is the room every row and switch must fit in.
        QWidget* room = view->listScroll()->viewport();
        int switches = 0;
        for (const StartupItem& item : w.vm()->items()) {
            SCOPED_TRACE(item.name.toStdString());
            QWidget* row = view->rowFor(item);
            ASSERT_NE(row, nullptr);
            EXPECT_LE(row->width(), room->width()) << "no row wider than the list";
            auto* toggle = row->findChild<QAbstractButton*>("switch");
            ASSERT_NE(toggle, nullptr);
            // A row whose switch is hidden is skipped; only the linked entry's row has one, as the
            // count below shows.
            if (!toggle->isVisibleTo(view)) continue;
            ++switches;
            // The switch's rectangle in viewport coordinates must lie wholly inside the viewport.
            const QRect shown(toggle->mapTo(room, QPoint(0, 0)), toggle->size());
            EXPECT_TRUE(room->rect().contains(shown)) << "the switch lies in the visible room";
        }
        EXPECT_EQ(switches, 4) << "every entry but the linked one has a switch";

        // Finds the label in the named entry's row whose text equals the given text. The label
        // keeps the whole text even when it shows less.
        const auto labelOf = [&](const QString& name, const QString& text) -> FittedLabel* {
            for (const StartupItem& item : w.vm()->items())
                if (item.name == name)
                    for (auto* label : view->rowFor(item)->findChildren<FittedLabel*>())
                        if (label->text() == text) return label;
            return nullptr;
        };
        FittedLabel* nameLabel = labelOf(longName, longName);
        ASSERT_NE(nameLabel, nullptr) << "the label holds the whole name";
        const StartupItem* linked = nullptr;
        for (const StartupItem& item : w.vm()->items())
            if (item.name == "Linked") linked = &item;
        ASSERT_TRUE(linked && linked->linkedTo);
        // The link line is the entry's path, an arrow, and the link's target.
        FittedLabel* linkLine = labelOf("Linked", linked->path + " \u2192 " + *linked->linkedTo);
        ASSERT_NE(linkLine, nullptr) << "the label holds the whole link line";
        // Only at the narrowest width must the line be cut; its first shown line then ends in an
        // ellipsis.
        if (size.width() == 1024) {
            EXPECT_TRUE(linkLine->isElided());
            EXPECT_TRUE(linkLine->shownLines().value(0).endsWith(QChar(0x2026))) << linkLine->shownLines().value(0).toStdString();
        }
    }
}

}  // namespace
