// SPDX-License-Identifier: GPL-3.0-or-later
// The header every list tool starts with: its subtitle uses the width the window gives it.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "toolkit/ToolWidgets.h"

namespace {

TEST(ToolHeader, TheSubtitleWrapsOnlyWhenTheWindowIsTooNarrowForIt) {
    const QString subtitle = "Firefox, Zen Browser, Arc, Brave, Chrome, Safari, Edge, Opera, Vivaldi & more • Last "
                             "updated: Today at 03:02:26";
    const struct {
        int width;
        bool oneLine;
    } cases[] = {{1230, true}, {520, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QWidget window;
        const ToolWidgets::ToolHeader header = ToolWidgets::toolHeader(
            QMargins(24, 14, 24, 14), "Browser Caches", Qt::black, QString("1.1 MB"), subtitle, Qt::gray, [] {});
        header.bar->setParent(&window);
        window.resize(c.width, 200);
        header.bar->resize(c.width, header.bar->layout()->heightForWidth(c.width));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QLabel* label = nullptr;
        for (QLabel* l : header.bar->findChildren<QLabel*>())
            if (l->text() == subtitle) label = l;
        ASSERT_NE(label, nullptr);
        const int lineHeight = QFontMetrics(label->font()).lineSpacing();
        EXPECT_EQ(label->height() < 2 * lineHeight, c.oneLine) << label->width() << "x" << label->height();
        // Either way the text stays left of the header's button, and nothing of it is cut.
        auto* button = header.bar->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr);
        EXPECT_LT(label->geometry().right(), button->geometry().left());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
}

}  // namespace
