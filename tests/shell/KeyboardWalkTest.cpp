// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard-only walk through the whole window: every section opens by its key, Tab enters the
// sidebar and the arrows and Return open each of its entries, the tools hub's cards and the home
// screen's button take the focus with a ring and open with Return, and Alt alone or F10 opens the
// menus. Only key events are sent; the test asserts where the focus goes and what opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "BuiltWindow.h"
#include "shell/AppCommands.h"
#include "shell/KeyboardReach.h"
#include "shell/MainWindowView.h"
#include "shell/SectionArea.h"
#include "shell/SidebarSectionsView.h"
#include "shell/SidebarView.h"
#include "shell/components/GlowingButton.h"
#include "shell/hub/ToolGridCard.h"

namespace {

using S = NavigationSection;

QWidget* focused(QWidget& fallback) {
    QWidget* w = QApplication::focusWidget();
    return w ? w : &fallback;
}

// Presses Tab until `reached` holds for the focus widget, at most `limit` times; every press
// must move the focus.
template <class Test>
bool tabUntil(QWidget& window, Test reached, int limit = 120) {
    for (int i = 0; i < limit; ++i) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(focused(window), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(now && now != before) << "Tab did not move the focus from "
                                          << (before ? before->metaObject()->className() : "nothing");
        if (now && reached(now)) return true;
    }
    return false;
}

QWidget* ringOf(shelltest::BuiltWindow& w) {
    auto* reach = w.window.findChild<KeyboardReach*>();
    return reach ? reach->ring() : nullptr;
}

// The ring stands around the widget, a few pixels out.
bool ringsAround(QWidget* ring, QWidget* widget, QWidget& window) {
    if (!ring || !widget || !ring->isVisible()) return false;
    const QRect seen = widget->visibleRegion().boundingRect();
    const QRect at(widget->mapTo(&window, seen.topLeft()), seen.size());
    return !seen.isEmpty() && ring->geometry() == at.adjusted(-3, -3, 3, 3);
}

struct Walk : ::testing::Test {
    shelltest::BuiltWindow w;
    void SetUp() override {
        w.window.show();
        w.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.window; }, 3000));
    }
};

TEST_F(Walk, EverySectionOpensByItsKey) {
    QSet<S> keyed;
    for (const AppCommands::NavigateEntry& entry : AppCommands::navigateEntries()) {
        ASSERT_FALSE(entry.shortcut.isEmpty()) << entry.title.toStdString();
        w.state.navigateTo(entry.section == S::stats ? S::explore : S::stats);
        QTest::keySequence(focused(w.window), entry.shortcut);
        EXPECT_EQ(w.state.currentSection(), entry.section) << entry.shortcut.toString().toStdString();
        keyed.insert(entry.section);
    }
    for (S section : NavigationSections::allCases())
        EXPECT_TRUE(keyed.contains(section)) << NavigationSections::title(section).toStdString() << " has no key";
}

TEST_F(Walk, TabEntersTheSidebarWhoseArrowsAndReturnOpenEachEntry) {
    w.state.navigateTo(S::allTools);
    SidebarSectionsView* sidebar = w.window.view()->sidebar()->sections();
    ASSERT_TRUE(tabUntil(w.window, [&](QWidget* now) { return now == sidebar; })) << "Tab never reached the sidebar";
    ASSERT_TRUE(sidebar->focusedSection().has_value());
    EXPECT_EQ(*sidebar->focusedSection(), S::allTools);  // it starts on the section shown
    QTest::keyClick(sidebar, Qt::Key_Home);
    QSet<S> opened;
    std::optional<S> last;
    for (int i = 0; i < 40; ++i) {
        const auto entry = sidebar->focusedSection();
        ASSERT_TRUE(entry);
        if (entry == last) break;  // the end of the sidebar
        last = entry;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w.state.currentSection(), *entry) << NavigationSections::title(*entry).toStdString();
        opened.insert(*entry);
        // A screen that takes the focus when shown gives it back to the keyboard's place.
        if (QApplication::focusWidget() != sidebar) sidebar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sidebar, Qt::Key_Down);
    }
    // Every section is pinned on a fresh install, and the hub row is there: the sidebar opens all.
    for (S section : NavigationSections::allCases())
        EXPECT_TRUE(opened.contains(section)) << NavigationSections::title(section).toStdString();
}

TEST_F(Walk, TheHubsCardsAndTheHomeButtonShowTheirFocusAndOpenWithReturn) {
    QTest::keyClick(focused(w.window), Qt::Key_0, Qt::ControlModifier);
    ASSERT_EQ(w.state.currentSection(), S::allTools);
    ToolGridCard* card = nullptr;
    ASSERT_TRUE(tabUntil(w.window, [&](QWidget* now) { return (card = qobject_cast<ToolGridCard*>(now)) != nullptr; }))
        << "Tab never reached a tool card";
    QApplication::processEvents();
    EXPECT_TRUE(ringsAround(ringOf(w), card, w.window)) << "no ring around the focused card";
    // The card opens its tool (on the application's state, which the hub's cards speak to).
    QSignalSpy opened(card, &QAbstractButton::clicked);
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }, 2000))
        << "Return did not open " << card->tool().title.toStdString();

    // The home screen: its scan button takes the focus with a ring.
    QTest::keyClick(focused(w.window), Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(w.state.currentSection(), S::smartScan);
    GlowingButton* scan = nullptr;
    ASSERT_TRUE(tabUntil(w.window, [&](QWidget* now) {
        auto* button = qobject_cast<GlowingButton*>(now);
        if (button && button->title() == "Scan Computer") scan = button;
        return scan != nullptr;
    })) << "Tab never reached the Scan Computer button";
    QApplication::processEvents();
    EXPECT_TRUE(ringsAround(ringOf(w), scan, w.window)) << "no ring around the focused scan button";
    // A click elsewhere takes the ring away.
    QTest::mouseClick(w.window.view()->sectionArea(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ringOf(w), nullptr);
}

TEST_F(Walk, AltAloneAndF10OpenTheMenus) {
    for (const bool f10 : {false, true}) {
        SCOPED_TRACE(f10 ? "F10" : "Alt");
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        QWidget* target = focused(w.window);
        if (f10) {
            QTest::keyClick(target, Qt::Key_F10);
        } else {
            QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_EQ(menu, w.window.menuBar()->actions().first()->menu());
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        // A second Escape leaves the bar's keyboard mode.
        QTest::keyClick(w.window.menuBar(), Qt::Key_Escape);
    }
}

// Alt with a letter is that letter's menu, not the first.
TEST_F(Walk, AltAndALetterOpenThatMenu) {
    QTest::keyPress(focused(w.window), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(focused(w.window), Qt::Key_N, Qt::AltModifier);
    QTest::keyRelease(focused(w.window), Qt::Key_Alt, Qt::NoModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
    EXPECT_EQ(QString(qobject_cast<QMenu*>(QApplication::activePopupWidget())->title()).remove('&'), "Navigate");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

}  // namespace
