// SPDX-License-Identifier: GPL-3.0-or-later
// The quit key reaches the application from wherever the user is: over the first-run walkthrough
// (and quitting there leaves the walkthrough due, from its first step, for the next start), from
// the Settings sheet, from a dialog that is not a question; a question keeps its keys.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "BuiltWindow.h"
#include "ShellFakes.h"
#include "onboarding/OnboardingView.h"
#include "platform/SettingsStore.h"
#include "platform/files/TreeWalk.h"
#include "shell/AppCommands.h"
#include "shell/ConfirmationBox.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowView.h"
#include "shell/OnboardingOverlay.h"
#include "shell/PermissionsManager.h"

using namespace shelltest;

namespace {

QAction* quitAction(QWidget& window) {
    return window.findChild<QAction*>(QString::fromLatin1(AppCommands::quitActionName));
}

// Ctrl+Q as the keyboard gives it: to whatever has the focus in the active window.
void pressQuitKey() {
    QWidget* window = QApplication::activeWindow();
    ASSERT_NE(window, nullptr);
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
}

void showActive(MainWindow& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The quit itself ends every walk of this process: the next test's walks run again.
struct WalksResume {
    ~WalksResume() { platform::files::resumeWalks(); }
};

TEST(QuitKey, QuitsFromTheWalkthroughWhichTheNextStartShowsFromItsFirstStep) {
    WalksResume resume;
    BuiltWindow built(false, QSize(1024, 700));
    MainWindow& window = built.window;
    ASSERT_NO_FATAL_FAILURE(showActive(window));
    OnboardingOverlay* overlay = window.view()->onboardingOverlay();
    ASSERT_NE(overlay, nullptr);
    auto* walkthrough = qobject_cast<OnboardingView*>(overlay->content());
    ASSERT_NE(walkthrough, nullptr);
    walkthrough->pressPrimary();
    walkthrough->pressPrimary();
    ASSERT_EQ(walkthrough->currentStep(), 2);

    QSignalSpy quits(quitAction(window), &QAction::triggered);
    pressQuitKey();
    EXPECT_EQ(quits.count(), 1) << "Ctrl+Q over the walkthrough did not quit";

    // The next start over the same settings: the walkthrough is due again, from its first step.
    platform::SettingsStore elsewhere(built.fx.dir.path() + QStringLiteral("/elsewhere.conf"));
    PermissionsManager::Environment desk = grantedDesk(&elsewhere, true);
    desk.settings = built.fx.store.get();  // as the quit left it
    PermissionsManager nextPermissions(desk);
    MainWindow next(built.state, nextPermissions);
    ASSERT_NE(next.view()->onboardingOverlay(), nullptr);
    auto* again = qobject_cast<OnboardingView*>(next.view()->onboardingOverlay()->content());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentStep(), 0);
}

TEST(QuitKey, QuitsFromTheSettingsSheetButNotFromAQuestion) {
    WalksResume resume;
    BuiltWindow built(true, QSize(1024, 700));
    MainWindow& window = built.window;
    ASSERT_NO_FATAL_FAILURE(showActive(window));
    QSignalSpy quits(quitAction(window), &QAction::triggered);

    // A question keeps its keys: Ctrl+Q there neither quits nor answers it.
    QPushButton* destructive = nullptr;
    QMessageBox* question = ConfirmationBox::make(&window, QStringLiteral("Empty Trash?"), QStringLiteral("Gone for good."),
                                                  QStringLiteral("Empty Trash"), &destructive, true);
    question->open();
    question->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == question; }, 5000));
    pressQuitKey();
    EXPECT_EQ(quits.count(), 0) << "Ctrl+Q in a question quit";
    EXPECT_TRUE(question->isVisible());
    question->reject();

    built.state.setShowingSettings(true);
    QDialog* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sheet = qobject_cast<QDialog*>(QApplication::activeWindow());
            return sheet && sheet->isVisible();
        },
        5000));
    pressQuitKey();
    EXPECT_EQ(quits.count(), 1) << "Ctrl+Q in the Settings sheet did not quit";
}

}  // namespace
