// SPDX-License-Identifier: GPL-3.0-or-later
// The sidebar's pointer work on the painted sections view: the right-click menus of a favourite
// card, a pinned row and the temporary row, the temporary row's pin button, and dragging a pin to
// another place, each changing the stored pins.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include "ShellFakes.h"
#include "shell/SidebarSectionsView.h"

using namespace shelltest;
using S = NavigationSection;
using Kind = SidebarSectionsView::EntryKind;

namespace {

const QString kPins = "vellomar.pinned_sections_v3";

struct Sidebar {
    Fixture fx;
    std::unique_ptr<AppState> state;
    std::unique_ptr<SidebarSectionsView> view;

    Sidebar() {
        fx.store->setStringList(kPins, {"smart_scan", "explore", "uninstaller", "duplicates", "stats", "ram_turbo"});
        state = fx.makeState();
        view = std::make_unique<SidebarSectionsView>(*state);
        view->resize(215, 600);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    const SidebarSectionsView::Entry* entry(Kind kind, S section) const {
        for (const auto& e : view->entries())
            if (e.kind == kind && e.section == section) return &e;
        return nullptr;
    }
    QStringList stored() const { return fx.store->stringListValue(kPins).value_or(QStringList{}); }

    // Right-clicks the entry, reads the menu's entries and chooses `choice` (none: closes it).
    QStringList rightClick(const SidebarSectionsView::Entry& e, const QString& choice) {
        QStringList shown;
        bool chosen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) return;
            poll.stop();
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) shown << action->text();
            for (QAction* action : menu->actions())
                if (action->text() == choice) {
                    chosen = true;
                    menu->setActiveAction(action);
                    action->trigger();
                }
            menu->close();
        });
        poll.start();
        const QPoint at = e.rect.center().toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view.get(), &event);
        poll.stop();
        EXPECT_TRUE(choice.isEmpty() || chosen) << "no entry " << choice.toStdString();
        return shown;
    }
};

TEST(SidebarMenus, ACardsMenuUnpinsItFromTheFavourites) {
    Sidebar s;
    const auto* card = s.entry(Kind::card, S::uninstaller);
    ASSERT_TRUE(card);
    EXPECT_EQ(s.rightClick(*card, "Unpin from Favorites"),
              (QStringList{"Unpin from Favorites", "Reset Favorites to Defaults"}));
    EXPECT_FALSE(s.state->isSectionPinned(S::uninstaller));
    EXPECT_EQ(s.stored(), (QStringList{"smart_scan", "explore", "duplicates", "stats", "ram_turbo"}));
    // The pinned row below moved up into the favourites' grid.
    EXPECT_TRUE(s.entry(Kind::card, S::stats));
}

TEST(SidebarMenus, APinnedRowsMenuMovesItToTheTopOrUnpinsIt) {
    Sidebar s;
    const auto* row = s.entry(Kind::row, S::vitals);
    ASSERT_TRUE(row);
    EXPECT_EQ(s.rightClick(*row, "Move to Top (Favorites)"),
              (QStringList{"Move to Top (Favorites)", "Unpin from Sidebar"}));
    EXPECT_EQ(s.stored().value(0), "ram_turbo");
    EXPECT_TRUE(s.entry(Kind::card, S::vitals));

    const auto* stats = s.entry(Kind::row, S::stats);
    ASSERT_TRUE(stats);
    s.rightClick(*stats, "Unpin from Sidebar");
    EXPECT_FALSE(s.state->isSectionPinned(S::stats));
    EXPECT_FALSE(s.stored().contains("stats"));
}

TEST(SidebarMenus, TheTemporaryRowOffersPinningAndItsPinButtonPins) {
    Sidebar s;
    s.state->navigateTo(S::shredder);
    const auto* temporary = s.entry(Kind::temporaryRow, S::shredder);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(s.rightClick(*temporary, QString()), QStringList{"Pin to Sidebar"});
    EXPECT_FALSE(s.state->isSectionPinned(S::shredder));

    // The pin button on the row: a click on it pins the section and leaves the screen as it is.
    ASSERT_TRUE(temporary->pinRect.isValid());
    QTest::mouseClick(s.view.get(), Qt::LeftButton, {}, temporary->pinRect.center().toPoint());
    EXPECT_TRUE(s.state->isSectionPinned(S::shredder));
    EXPECT_EQ(s.stored().last(), "shredder");
    EXPECT_EQ(s.state->currentSection(), S::shredder);
    EXPECT_FALSE(s.entry(Kind::temporaryRow, S::shredder));
    EXPECT_TRUE(s.entry(Kind::row, S::shredder));
}

TEST(SidebarMenus, DraggingAPinOntoAnotherMovesItThere) {
    Sidebar s;
    const auto* vitals = s.entry(Kind::row, S::vitals);
    ASSERT_TRUE(vitals);
    const QPoint from = vitals->rect.center().toPoint();
    const QPoint onto = s.entry(Kind::card, S::explore)->rect.center().toPoint();

    // Pressing and moving past the drag distance starts a drag of that entry; when the drag ends
    // (at once on this test platform) nothing stays dimmed.
    QTest::mousePress(s.view.get(), Qt::LeftButton, {}, from);
    QMouseEvent far(QEvent::MouseMove, QPointF(from + QPoint(0, -QApplication::startDragDistance() - 4)),
                    s.view->mapToGlobal(QPointF(from)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(s.view.get(), &far);
    EXPECT_FALSE(s.view->draggedItem());

    // The drag's events as the desktop delivers them: entering over the entry, moving onto the
    // "explore" card (the pin takes its place at once), letting go.
    QMimeData mime;
    mime.setData("application/x-harborstead-section", "ram_turbo");
    QDragEnterEvent enter(from, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(s.view.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(s.view->draggedItem(), S::vitals);
    QDragMoveEvent move(onto, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(s.view.get(), &move);
    EXPECT_EQ(s.stored(), (QStringList{"smart_scan", "ram_turbo", "explore", "uninstaller", "duplicates", "stats"}));
    EXPECT_TRUE(s.entry(Kind::card, S::vitals));
    QDropEvent drop(QPointF(onto), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(s.view.get(), &drop);
    EXPECT_FALSE(s.view->draggedItem()) << "nothing stays dimmed after the drop";

    // Text dragged in from another program moves nothing.
    QMimeData text;
    text.setText("stats");
    QDragEnterEvent other(onto, Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(s.view.get(), &other);
    EXPECT_FALSE(other.isAccepted());
    EXPECT_EQ(s.stored().indexOf("stats"), 5);
}

}  // namespace
