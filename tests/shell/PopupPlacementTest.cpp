// SPDX-License-Identifier: GPL-3.0-or-later
// Where the companion opens from a tray icon: whole inside the screen's available area, beside the
// icon, whichever edge the panel is on.

#include <gtest/gtest.h>

#include <QList>
#include <QTest>
#include <QWidget>

#include "shell/HungPopup.h"
#include "shell/PopupPlacement.h"

namespace {

TEST(PopupPlacement, BesideTheTrayIconInsideTheAvailableAreaOnEveryEdge) {
    const QSize popup(324, 353);
    struct Case {
        const char* panel;
        QRect icon;       // the tray icon on a 1440 x 900 screen
        QRect available;  // the screen less the panel
        QPoint expected;
    };
    const QList<Case> cases{
        // A top panel: under the icon, kept off the right edge.
        {"top", QRect(1400, 2, 24, 24), QRect(0, 28, 1440, 872), QPoint(1440 - 324, 30)},
        // A bottom panel: above the icon, never under the screen's bottom (it opened at +902).
        {"bottom", QRect(1400, 874, 24, 24), QRect(0, 0, 1440, 872), QPoint(1440 - 324, 874 - 4 - 353)},
        // Panels on the sides: beside the icon, its centre at the icon's height where that fits.
        {"left", QRect(2, 400, 24, 24), QRect(28, 0, 1412, 900), QPoint(30, 411 - 176)},
        {"right", QRect(1414, 880, 24, 24), QRect(0, 0, 1412, 900), QPoint(1414 - 4 - 324, 900 - 353)},
        // A tray host that does not say where the icon is: at the pointer, still inside.
        {"unknown, pointer at the bottom", QRect(), QRect(0, 0, 1440, 872), QPoint(1440 - 324, 872 - 353)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        const QPoint pointer = c.icon.isEmpty() ? QPoint(1439, 899) : c.icon.center();
        const QPoint at = popup_placement::besideTrayIcon(c.icon, pointer, popup, c.available);
        EXPECT_EQ(at, c.expected) << at.x() << "," << at.y();
        EXPECT_TRUE(c.available.contains(QRect(at, popup))) << at.x() << "," << at.y();
        if (!c.icon.isEmpty()) { EXPECT_FALSE(QRect(at, popup).intersects(c.icon)); }
    }
    // A screen smaller than the popup: its top-left corner stays on the screen.
    EXPECT_EQ(popup_placement::besideTrayIcon(QRect(100, 870, 24, 24), {}, popup, QRect(0, 0, 300, 300)), QPoint(0, 0));
}

// A popup whose content grows after it opened above a bottom panel (the companion's first
// readings arriving) moves up with it: it stays whole above the panel, and a popup let go (a
// window of its own) is left where it is.
TEST(HungPopup, APopupThatGrowsAfterItOpenedStaysWholeAboveABottomPanel) {
    const QRect icon(1400, 876, 24, 24);
    const QRect available(0, 0, 1440, 872);
    QWidget popup(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    popup.resize(324, 356);
    auto* hung = new HungPopup(&popup, [&] { return HungPopup::Anchor{icon, icon.center(), available}; });
    hung->place();
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_TRUE(available.contains(popup.geometry()));
    popup.resize(324, 364);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.height() == 364; }));
    EXPECT_TRUE(available.contains(popup.geometry())) << popup.y() << " + " << popup.height();
    EXPECT_EQ(popup.geometry().bottom(), icon.top() - 4 - 1);
    hung->letGo();
    const QPoint before = popup.pos();
    popup.resize(324, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.height() == 400; }));
    EXPECT_EQ(popup.pos(), before);
}

}  // namespace
