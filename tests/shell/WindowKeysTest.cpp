// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keys: every key has exactly one owner whatever section is shown, and on the
// catalogue cleaner screens Ctrl+R, Ctrl+A and Ctrl+Return reach the screen's scan, selection and
// clean through the window's own menu commands.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include "BuiltWindow.h"
#include "ShellFakes.h"
#include "app/ToolRegistration.h"
#include "shell/AppCommands.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowView.h"
#include "shell/OnboardingOverlay.h"
#include "shell/WindowPlacement.h"
#include "onboarding/OnboardingView.h"
#include "shell/PermissionsManager.h"
#include "shell/SectionArea.h"
#include "support/TestEnvironment.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"
#include "shell/tools/ToolViewModel.h"

using namespace shelltest;
using S = NavigationSection;

namespace {


// Every key sequence the window answers to, with who answers it: its actions (menus included)
// and any shortcut a screen made.
QMap<QString, QStringList> keyOwners(QWidget& window) {
    QMap<QString, QStringList> owners;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (!action->isEnabled()) continue;
        for (const QKeySequence& key : action->shortcuts())
            owners[key.toString()] << QStringLiteral("action \"%1\"").arg(action->text());
    }
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        if (!shortcut->isEnabled()) continue;
        for (const QKeySequence& key : shortcut->keys())
            owners[key.toString()] << QStringLiteral("shortcut of %1").arg(shortcut->parent()->metaObject()->className());
    }
    return owners;
}

QAction* actionTitled(QWidget& window, const QString& title) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == title) return action;
    return nullptr;
}

// The window's own action for a tool command (a screen may have an action of the same title).
QAction* commandAction(QWidget& window, ToolViewModel::Command command) {
    for (QAction* action : window.findChildren<QAction*>())
        if (AppCommands::toolCommandOf(action) == command) return action;
    return nullptr;
}

TEST(WindowKeys, EveryKeyHasOneOwnerInEverySection) {
    BuiltWindow built;
    MainWindow& window = built.window;
    AppState& state = built.state;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (S section : NavigationSections::allCases()) {
        SCOPED_TRACE(NavigationSections::rawValue(section).toStdString());
        state.navigateTo(section);
        ASSERT_EQ(window.view()->sectionArea()->shownSection(), section);
        const auto owners = keyOwners(window);
        EXPECT_FALSE(owners.isEmpty());
        for (auto it = owners.begin(); it != owners.end(); ++it)
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " is owned by "
                                            << it.value().join(", ").toStdString();
    }
}

// The real tools on the shared state, in the test home filled with caches the cleaners find.
struct CleanerWindow {
    Fixture fx;
    std::unique_ptr<PermissionsManager> permissions;
    std::unique_ptr<MainWindow> window;

    CleanerWindow() {
        registerAllTools();
        const QString home = testenv::home();
        auto cache = [&](const QString& relative) {
            const QString file = home + "/" + relative + "/blob.bin";
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile f(file);
            if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(2'000'000, 'x'));
        };
        cache(".npm/_cacache");
        cache(".cache/pip");
        cache(".ollama/models");
        cache("Library/Caches/Firefox");
        cache("Library/Application Support/Firefox/Profiles/ab12.default-release/cache2");
        permissions = std::make_unique<PermissionsManager>(grantedDesk(fx.store.get()));
        window = std::make_unique<MainWindow>(AppState::shared(), *permissions);
        window->resize(1280, 820);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Shows the section and waits for the scan its screen starts on first showing; the test
    // asserts it ended.
    [[nodiscard]] bool show(S section) {
        AppState::shared().navigateTo(section);
        QObject* vm = AppState::shared().viewModel(section);
        return QTest::qWaitFor([&] { return !vm->property("isLoading").toBool(); }, 15000);
    }

    // Presses the key where a user's key goes (the control with the focus, else the shown screen);
    // the window's action with that title takes it, once.
    [[nodiscard]] ::testing::AssertionResult press(const QString& actionTitle, Qt::Key key) {
        QAction* action = actionTitled(*window, actionTitle);
        if (!action) return ::testing::AssertionFailure() << "no action " << actionTitle.toStdString();
        QSignalSpy triggered(action, &QAction::triggered);
        QWidget* focused = QApplication::focusWidget();
        QWidget* target = focused && focused->window() == window.get() ? focused
                                                                        : window->view()->sectionArea()->currentScreen();
        QTest::keyClick(target, key, Qt::ControlModifier);
        if (triggered.count() == 1) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actionTitle.toStdString() << " did not take its key";
    }

    // Ctrl+A ticks every row the filters show, however often it is pressed; Deselect All none;
    // Ctrl+A all again.
    template <class ViewModel>
    void expectSelectAllAndNone(ViewModel* vm) {
        EXPECT_TRUE(press("Select All", Qt::Key_A));
        EXPECT_TRUE(vm->isAllSelected());
        EXPECT_TRUE(press("Select All", Qt::Key_A));
        EXPECT_TRUE(vm->isAllSelected());
        QAction* deselect = actionTitled(*window, "Deselect All");
        ASSERT_NE(deselect, nullptr);
        deselect->trigger();
        EXPECT_EQ(vm->selectedCount(), 0);
        EXPECT_TRUE(press("Select All", Qt::Key_A));
        EXPECT_TRUE(vm->isAllSelected());
        EXPECT_EQ(vm->selectedCount(), vm->filteredItems().size());
    }
};

TEST(WindowKeys, DeveloperCleanerScansAndCleansFromTheKeyboard) {
    CleanerWindow w;
    ASSERT_TRUE(w.show(S::developer));
    auto* vm = qobject_cast<DeveloperCleanerViewModel*>(AppState::shared().viewModel(NavigationSection::developer));
    ASSERT_NE(vm, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->toolchainGroups().isEmpty() && !vm->isLoading(); }, 15000));

    QSignalSpy scanned(vm, &DeveloperCleanerViewModel::lastScannedDateChanged);
    EXPECT_TRUE(w.press("Scan / Refresh", Qt::Key_R));
    EXPECT_TRUE(vm->isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanned.count() >= 1 && !vm->isLoading(); }, 15000));

    // The screen has no selection: the command rests and changes nothing.
    const qint64 before = vm->totalToolchainsSize();
    EXPECT_FALSE(w.press("Select All", Qt::Key_A));
    EXPECT_EQ(vm->totalToolchainsSize(), before);

    QSignalSpy cleaned(vm, &DeveloperCleanerViewModel::cleanFinished);
    EXPECT_TRUE(w.press("Clean / Uninstall Selected", Qt::Key_Return));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned.count() == 1 && !vm->isLoading(); }, 15000));
    EXPECT_FALSE(QFileInfo::exists(testenv::home() + "/.npm/_cacache/blob.bin"));
    EXPECT_EQ(vm->totalToolchainsSize(), 0);
}

TEST(WindowKeys, BrowserCleanerScansSelectsAndCleansFromTheKeyboard) {
    CleanerWindow w;
    ASSERT_TRUE(w.show(S::privacy));
    auto* vm = qobject_cast<BrowserCleanerViewModel*>(AppState::shared().viewModel(NavigationSection::privacy));
    ASSERT_NE(vm, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->filteredItems().isEmpty() && !vm->isLoading(); }, 15000));

    QSignalSpy scanned(vm, &BrowserCleanerViewModel::lastScannedDateChanged);
    EXPECT_TRUE(w.press("Scan / Refresh", Qt::Key_R));
    EXPECT_TRUE(vm->isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanned.count() >= 1 && !vm->isLoading(); }, 15000));

    w.expectSelectAllAndNone(vm);
    ASSERT_TRUE(vm->isAllSelected());

    QSignalSpy cleaned(vm, &BrowserCleanerViewModel::cleanFinished);
    EXPECT_TRUE(w.press("Clean / Uninstall Selected", Qt::Key_Return));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned.count() == 1; }, 15000));
    EXPECT_TRUE(vm->items().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(testenv::home() + "/Library/Caches/Firefox/blob.bin"));
}

TEST(WindowKeys, AIHubScansSelectsAndCleansFromTheKeyboardAsItsButtonsDo) {
    CleanerWindow w;
    ASSERT_TRUE(w.show(S::aiHub));
    auto* vm = qobject_cast<AIHubViewModel*>(AppState::shared().viewModel(NavigationSection::aiHub));
    ASSERT_NE(vm, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->items().isEmpty() && !vm->isLoading(); }, 15000));

    // The header's rescan.
    QSignalSpy scanned(vm, &AIHubViewModel::lastScannedDateChanged);
    EXPECT_TRUE(w.press("Scan / Refresh", Qt::Key_R));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanned.count() >= 1 && !vm->isLoading(); }, 15000));

    // The filter bar's select-all, from the keyboard.
    w.expectSelectAllAndNone(vm);
    ASSERT_TRUE(vm->isAllSelected());

    // The bottom bar's clean, on what is selected, in the default mode (the Trash).
    QSignalSpy cleaned(vm, &AIHubViewModel::cleanFinished);
    EXPECT_TRUE(w.press("Clean / Uninstall Selected", Qt::Key_Return));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned.count() == 1 && !vm->isLoading(); }, 15000));
    EXPECT_FALSE(QFileInfo::exists(testenv::home() + "/.ollama/models/blob.bin"));
}

// A screen arrives with the focus on no text field of its own, whatever control of the screen before
// held it: Ctrl+A ticks the rows it lists instead of selecting the text of its search field.
TEST(WindowKeys, AScreenArrivesWithCtrlAForItsRowsNotItsSearchText) {
    CleanerWindow w;
    ASSERT_TRUE(w.show(S::privacy));
    auto* browser = qobject_cast<BrowserCleanerViewModel*>(AppState::shared().viewModel(S::privacy));
    auto* ai = qobject_cast<AIHubViewModel*>(AppState::shared().viewModel(S::aiHub));
    ASSERT_TRUE(browser && ai);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser->filteredItems().isEmpty() && !browser->isLoading(); }, 15000));
    const auto focusOnText = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; };
    // A control of the shown screen holds the focus, as after a click on it.
    const auto focusSomeControl = [&] {
        for (QPushButton* button : w.window->view()->sectionArea()->currentScreen()->findChildren<QPushButton*>())
            if (button->isVisible() && button->focusPolicy() & Qt::ClickFocus) {
                button->setFocus(Qt::MouseFocusReason);
                return button->hasFocus();
            }
        return false;
    };
    ASSERT_TRUE(focusSomeControl());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_9, Qt::ControlModifier);
    ASSERT_EQ(w.window->view()->sectionArea()->shownSection(), S::aiHub);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ai->items().isEmpty() && !ai->isLoading(); }, 15000));
    EXPECT_FALSE(focusOnText());
    ai->selectAll(false);
    EXPECT_TRUE(w.press("Select All", Qt::Key_A));
    EXPECT_TRUE(ai->isAllSelected());

    ASSERT_TRUE(focusSomeControl());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_8, Qt::ControlModifier);
    ASSERT_EQ(w.window->view()->sectionArea()->shownSection(), S::privacy);
    EXPECT_FALSE(focusOnText());
    browser->selectAll(false);
    ASSERT_EQ(browser->selectedCount(), 0);
    EXPECT_TRUE(w.press("Select All", Qt::Key_A));
    EXPECT_TRUE(browser->isAllSelected());
}

// A command with nothing to act on is shown disabled and its key does nothing; it comes alive as
// soon as the screen has something for it, and rests again once that is gone.
TEST(WindowKeys, ACommandWithNothingToActOnRests) {
    CleanerWindow w;
    ASSERT_TRUE(w.show(S::privacy));
    auto* vm = qobject_cast<BrowserCleanerViewModel*>(AppState::shared().viewModel(NavigationSection::privacy));
    ASSERT_NE(vm, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->filteredItems().isEmpty() && !vm->isLoading(); }, 15000));
    QAction* clean = commandAction(*w.window, ToolViewModel::Command::primaryAction);
    QAction* deselect = commandAction(*w.window, ToolViewModel::Command::deselectAll);
    ASSERT_TRUE(clean && deselect);

    deselect->trigger();
    ASSERT_EQ(vm->selectedCount(), 0);
    EXPECT_FALSE(clean->isEnabled());
    EXPECT_FALSE(deselect->isEnabled());
    QSignalSpy toasted(&AppState::shared(), &AppState::currentToastChanged);
    QSignalSpy cleaned(vm, &BrowserCleanerViewModel::cleanFinished);
    EXPECT_FALSE(w.press("Clean / Uninstall Selected", Qt::Key_Return));
    clean->trigger();  // even asked directly, it acts on nothing: no clean has started, no toast is shown
    EXPECT_FALSE(vm->isCleaning());
    EXPECT_EQ(cleaned.count(), 0);
    EXPECT_EQ(toasted.count(), 0);
    EXPECT_TRUE(QFileInfo::exists(testenv::home() + "/Library/Caches/Firefox/blob.bin"));

    vm->toggleItemSelection(vm->filteredItems().first().id);
    EXPECT_TRUE(clean->isEnabled());
    EXPECT_TRUE(deselect->isEnabled());
    EXPECT_TRUE(w.press("Clean / Uninstall Selected", Qt::Key_Return));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned.count() == 1; }, 15000));
    EXPECT_GE(toasted.count(), 1);
}

// Each section's Actions menu: a command is enabled exactly where the screen has the button it
// stands for and that button has something to act on, and rests elsewhere.
TEST(WindowKeys, EachSectionEnablesTheCommandsItsButtonsAnswer) {
    using C = ToolViewModel::Command;
    CleanerWindow w;
    AppState& state = AppState::shared();
    MainWindow& window = *w.window;
    const ToolViewModel::Commands all = C::selectAll | C::deselectAll | C::scanOrRefresh | C::primaryAction;
    const QMap<S, ToolViewModel::Commands> buttons = {
        {S::smartScan, all},
        {S::explore, C::scanOrRefresh},
        {S::uninstaller, all},
        {S::vitals, C::scanOrRefresh | C::primaryAction},
        {S::duplicates, all},
        {S::largeFiles, all},
        {S::developer, C::scanOrRefresh | C::primaryAction},
        {S::maintenance, C::scanOrRefresh | C::primaryAction},
        {S::privacy, C::selectAll | C::deselectAll | C::scanOrRefresh | C::primaryAction},
        // Each extension and startup entry is switched or removed on its own row, after its own
        // question: the screens answer only the rescan.
        {S::extensions, C::scanOrRefresh},
        {S::startup, C::scanOrRefresh},
        {S::aiHub, all},
        {S::shredder, {}},  // shreds only from its own button, after the gate's question
        {S::allTools, {}},
        {S::stats, {}},
    };
    for (S section : NavigationSections::allCases()) {
        SCOPED_TRACE(NavigationSections::rawValue(section).toStdString());
        state.navigateTo(section);
        ASSERT_EQ(window.view()->sectionArea()->shownSection(), section);
        ASSERT_TRUE(buttons.contains(section)) << "every section is in the table";
        for (auto [title, command] : {std::pair{"Select All", C::selectAll}, std::pair{"Deselect All", C::deselectAll},
                                      std::pair{"Scan / Refresh", C::scanOrRefresh},
                                      std::pair{"Clean / Uninstall Selected", C::primaryAction}}) {
            QAction* action = commandAction(window, command);
            ASSERT_NE(action, nullptr) << title;
            const ToolViewModel* tool = state.viewModel(section);
            const bool hasWork = tool && tool->hasWorkFor(command);
            EXPECT_EQ(action->isEnabled(), buttons.value(section).testFlag(command) && hasWork) << title;
        }
    }
}

// The walkthrough answers the keyboard: Enter and Right go on, Left goes back, Escape closes it
// but not on its first step; meanwhile the window's own keys (Ctrl+2) do not switch the screen
// behind it, and once it is gone they work again.
TEST(WindowKeys, WalkthroughMovesWithKeysAndHoldsTheWindowKeys) {
    BuiltWindow built(false, QSize(1024, 700));
    MainWindow& window = built.window;
    AppState& state = built.state;
    PermissionsManager& permissions = built.permissions;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    OnboardingOverlay* overlay = window.view()->onboardingOverlay();
    ASSERT_NE(overlay, nullptr);
    auto* walkthrough = qobject_cast<OnboardingView*>(overlay->content());
    ASSERT_NE(walkthrough, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }, 3000));
    auto focusInside = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == walkthrough || walkthrough->isAncestorOf(focus));
    };
    ASSERT_TRUE(focusInside());
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };

    const S before = state.currentSection();
    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(state.currentSection(), before) << "Ctrl+2 switched the screen behind the walkthrough";
    press(Qt::Key_Escape);  // not on the first step
    EXPECT_EQ(window.view()->onboardingOverlay(), overlay);
    EXPECT_EQ(walkthrough->currentStep(), 0);

    const struct {
        Qt::Key key;
        int step;
    } presses[] = {{Qt::Key_Right, 1}, {Qt::Key_Return, 2}, {Qt::Key_Left, 1}, {Qt::Key_Enter, 2},
                   {Qt::Key_Right, 3}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2}};
    for (const auto& p : presses) {
        ASSERT_TRUE(focusInside());
        press(p.key);
        EXPECT_EQ(walkthrough->currentStep(), p.step) << "after key " << p.key;
    }
    press(Qt::Key_Escape);
    EXPECT_FALSE(permissions.showingOnboarding());
    EXPECT_EQ(window.view()->onboardingOverlay(), nullptr);

    press(Qt::Key_2, Qt::ControlModifier);  // the window's keys are back
    EXPECT_EQ(state.currentSection(), S::explore);
}

TEST(WindowPlacement, StoredFramesAreReadStrictlyAndPlacedOnAScreen) {
    using namespace WindowPlacement;
    EXPECT_EQ(decode(encode({QRect(40, 60, 1100, 760), true})), (Frame{QRect(40, 60, 1100, 760), true}));
    for (const char* bad : {"", "1,2,3,4", "1,2,3,4,5", "a,2,300,400,0", "1,2,-3,400,0", "1,2,300,0,0", "1,2,3,4,0,0"})
        EXPECT_FALSE(decode(bad).has_value()) << bad;

    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize minimum(880, 590);
    const struct {
        const char* name;
        Frame stored;
        Placement expected;
    } cases[] = {
        {"kept", {QRect(100, 80, 1100, 760), false}, {QSize(1100, 760), QPoint(100, 80), false}},
        {"second screen", {QRect(2000, 50, 1000, 700), true}, {QSize(1000, 700), QPoint(2000, 50), true}},
        {"too small grows", {QRect(10, 10, 400, 300), false}, {QSize(880, 590), QPoint(10, 10), false}},
        {"on a removed screen", {QRect(4000, 100, 1000, 700), false}, {QSize(1000, 700), std::nullopt, false}},
        // A title bar above the screen's top is brought down into it.
        {"title bar above the screen", {QRect(100, -200, 1000, 700), false}, {QSize(1000, 700), QPoint(100, 0), false}},
        // Fitted into the screen's available area: nothing hangs past its right or bottom edge.
        {"past the right edge", {QRect(1500, 100, 1000, 700), false}, {QSize(1000, 700), QPoint(920, 100), false}},
        {"past the bottom edge", {QRect(100, 900, 1000, 700), false}, {QSize(1000, 700), QPoint(100, 380), false}},
        {"past the second screen's edge", {QRect(2800, 500, 1000, 700), false},
         {QSize(1000, 700), QPoint(2200, 324), false}},
    };
    for (const auto& c : cases) EXPECT_EQ(place(c.stored, screens, minimum), c.expected) << c.name;

    // A frame stored on a 1280×820 screen reopened on a 1024×700 one (a 32-pixel panel at the top):
    // it shrinks and moves into the available area, so the close button and the sidebar's disk card
    // are in reach.
    const QList<QRect> small = {QRect(0, 32, 1024, 668)};
    EXPECT_EQ(place({QRect(0, 0, 1280, 820), false}, small, QSize(880, 590)),
              (Placement{QSize(1024, 668), QPoint(0, 32), false}));
    EXPECT_EQ(place({QRect(200, 100, 1280, 820), true}, small, QSize(880, 590)),
              (Placement{QSize(1024, 668), QPoint(0, 32), true}));
    // On a removed screen the window manager places it, at a size the first screen can hold.
    EXPECT_EQ(place({QRect(4000, 100, 1280, 820), false}, small, QSize(880, 590)),
              (Placement{QSize(1024, 668), std::nullopt, false}));
    // A screen narrower than the window's minimum: the minimum width, the screen's height, at the
    // area's corner.
    EXPECT_EQ(place({QRect(10, 40, 1280, 820), false}, {QRect(0, 0, 800, 600)}, QSize(880, 590)),
              (Placement{QSize(880, 600), QPoint(0, 0), false}));
}

// A first start (nothing stored) opens at the preferred size centred on the primary screen, and
// never larger than its available area: a laptop's screen under a panel holds the whole window.
TEST(WindowPlacement, AFirstStartOpensCentredAndWithinTheScreen) {
    using namespace WindowPlacement;
    const QSize preferred(1280, 820);
    const QSize minimum(880, 590);
    const struct {
        const char* name;
        QList<QRect> screens;
        Placement expected;
    } cases[] = {
        {"large screen", {QRect(0, 0, 1920, 1080)}, {QSize(1280, 820), QPoint(320, 130), false}},
        {"1440 x 900 under a top panel", {QRect(0, 28, 1440, 872)}, {QSize(1280, 820), QPoint(80, 54), false}},
        {"1366 x 768 over a bottom panel", {QRect(0, 0, 1366, 728)}, {QSize(1280, 728), QPoint(43, 0), false}},
        {"1024 x 700 under a top panel", {QRect(0, 32, 1024, 668)}, {QSize(1024, 668), QPoint(0, 32), false}},
        {"primary screen right of another", {QRect(1920, 0, 1280, 1024), QRect(0, 0, 1920, 1080)},
         {QSize(1280, 820), QPoint(1920, 102), false}},
        {"no screen known", {}, {QSize(1280, 820), std::nullopt, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(placeFirst(preferred, c.screens, minimum), c.expected) << c.name;
}

// Once framed, the whole frame fits the screen: a client sized to the area loses what the title
// bar and borders add, and the frame's corner moves into the area.
TEST(WindowPlacement, TheWholeFrameFitsTheScreenOnceTheWindowManagerFramedIt) {
    using namespace WindowPlacement;
    const QRect screen(0, 0, 1024, 700);
    const QMargins openbox(1, 24, 1, 1);
    const QSize minimum(880, 590);
    const struct {
        const char* name;
        QPoint frame;
        QSize client;
        QMargins margins;
        FramedPlacement expected;
    } cases[] = {
        {"the area's size with a title bar", {0, 0}, {1024, 700}, openbox, {{0, 0}, {1022, 675}}},
        {"pushed past the bottom", {0, 20}, {1000, 660}, openbox, {{0, 15}, {1000, 660}}},
        {"fits already", {10, 10}, {1000, 600}, openbox, {{10, 10}, {1000, 600}}},
        {"no decorations", {0, 0}, {1024, 700}, {}, {{0, 0}, {1024, 700}}},
        {"never below the minimum", {0, 0}, {1024, 700}, QMargins(0, 200, 0, 0), {{0, 0}, {1024, 590}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitFrame(c.frame, c.client, c.margins, screen, minimum), c.expected) << c.name;
}

// The window opens as large (and where) it was when it last closed.
TEST(WindowPlacement, TheWindowRemembersItsFrameBetweenRuns) {
    Fixture fx;
    AppState state(fx.environment());
    PermissionsManager permissions(grantedDesk(fx.store.get()));
    {
        MainWindow first(state, permissions);
        EXPECT_FALSE(first.restoredFrame());  // nothing stored yet
        first.resize(1111, 777);
        first.move(30, 40);
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        first.close();
    }
    ASSERT_TRUE(fx.store->stringValue(WindowPlacement::windowFrameKey).has_value());
    MainWindow second(state, permissions);
    EXPECT_TRUE(second.restoredFrame());
    // As stored, fitted into the screen it opens on (the test platform's screen may be smaller).
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const auto expected =
        WindowPlacement::place({QRect(30, 40, 1111, 777), false}, screens, second.minimumSize());
    EXPECT_EQ(second.size(), expected.size);
    ASSERT_TRUE(expected.position);
    EXPECT_EQ(second.pos(), *expected.position);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() >= 1111 + 30 && area.height() >= 777 + 40) {
        EXPECT_EQ(second.size(), QSize(1111, 777));
        EXPECT_EQ(second.pos(), QPoint(30, 40));
    } else {
        EXPECT_LE(second.width(), std::max(area.width(), second.minimumWidth()));
        EXPECT_LE(second.height(), std::max(area.height(), second.minimumHeight()));
    }
}

}  // namespace
