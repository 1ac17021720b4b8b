// SPDX-License-Identifier: GPL-3.0-or-later
// A rest of the pointer is judged by where the pointer is, never by a widget's hover flag, which a
// menu or a question that took the pointer's events leaves set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "support/RestingPointer.h"
#include "toolkit/PointerRest.h"

TEST(PointerRest, ARestIsWhereThePointerIsNotWhatTheHoverFlagSays) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QWidget;
    list->setFixedSize(200, 100);
    auto* other = new QWidget;
    other->setFixedSize(200, 100);
    layout->addWidget(list);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    testenv::RestingPointer pointer;

    list->setAttribute(Qt::WA_UnderMouse, true);  // left set, as after a menu and a question
    EXPECT_FALSE(pointer_rest::restsOn(list)) << "no pointer at all";
    pointer.restOn(other);
    EXPECT_FALSE(pointer_rest::restsOn(list)) << "the pointer is on the other widget";
    EXPECT_TRUE(pointer_rest::restsOn(other));

    pointer.restOn(list, QPoint(199, 99));
    EXPECT_TRUE(pointer_rest::restsOn(list)) << "its last pixel";
    EXPECT_TRUE(pointer_rest::restsOn(&window));
    list->hide();
    EXPECT_FALSE(pointer_rest::restsOn(list)) << "a hidden widget holds no pointer";
}

// A page scrolled up under what lies above its scroll area is not under the pointer there.
TEST(PointerRest, APartScrolledOutOfViewHoldsNoPointer) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget;
    header->setFixedHeight(60);
    layout->addWidget(header);
    auto* scroll = new QScrollArea;
    scroll->setFixedHeight(200);
    auto* page = new QWidget;
    page->setFixedSize(300, 1000);
    scroll->setWidget(page);
    layout->addWidget(scroll);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    scroll->verticalScrollBar()->setValue(400);
    QApplication::processEvents();
    testenv::RestingPointer pointer;

    pointer.restOn(header, QPoint(10, 30));
    ASSERT_TRUE(page->rect().contains(page->mapFromGlobal(header->mapToGlobal(QPoint(10, 30)))))
        << "the page's own rect reaches under the header";
    EXPECT_FALSE(pointer_rest::restsOn(page));
    pointer.restOn(scroll->viewport(), QPoint(10, 30));
    EXPECT_TRUE(pointer_rest::restsOn(page));
}
