// SPDX-License-Identifier: GPL-3.0-or-later
// The painted pieces that keep their picture: a rounded box draws what its colours, stroke and
// size say after each change (never a kept picture of an earlier state), a repaint of a part
// shows the same pixels as a whole repaint, a fitted label draws its latest text at its latest
// width, and the spinner turns only while it can be seen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "toolkit/PaintedWidgets.h"

using namespace ToolWidgets;

namespace {

QImage picture(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(PaintedWidgets, ARoundedBoxDrawsItsLatestColoursStrokeAndSize) {
    QWidget window;
    window.resize(200, 120);
    auto* box = new RoundedBox(Qt::red, Qt::transparent, 8, &window);
    box->setGeometry(10, 10, 80, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Step {
        const char* what;
        std::function<void()> change;
        QPoint at;
        QColor expected;
    };
    const QList<Step> steps = {
        {"the first picture", [] {}, QPoint(40, 20), QColor(Qt::red)},
        {"a new fill", [box] { box->setColors(Qt::blue, Qt::transparent); }, QPoint(40, 20), QColor(Qt::blue)},
        {"a wider stroke", [box] { box->setColors(Qt::blue, Qt::green); box->setStrokeWidth(6); }, QPoint(1, 20),
         QColor(Qt::green)},
        {"a thin stroke again", [box] { box->setStrokeWidth(1); }, QPoint(3, 20), QColor(Qt::blue)},
        {"a larger box", [box] { box->resize(160, 90); }, QPoint(120, 70), QColor(Qt::blue)},
    };
    for (const Step& step : steps) {
        step.change();
        QApplication::processEvents();
        const QImage shot = picture(box);
        ASSERT_TRUE(QRect(QPoint(), shot.size()).contains(step.at)) << step.what;
        EXPECT_EQ(shot.pixelColor(step.at), step.expected)
            << step.what << ": " << shot.pixelColor(step.at).name(QColor::HexArgb).toStdString();
    }
}

TEST(PaintedWidgets, ARepaintOfAPartShowsTheSamePixelsAsAWholeRepaint) {
    QWidget window;
    window.resize(220, 140);
    auto* box = new RoundedBox(QColor(20, 120, 200), QColor(250, 200, 0), 14, &window);
    box->setGeometry(5, 5, 150, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage whole = picture(box);
    // The corners are where a part drawn from the wrong place of the picture shows: a rounded
    // corner is transparent, the middle is filled.
    for (const QRect part : {QRect(0, 0, 16, 16), QRect(134, 74, 16, 16), QRect(60, 30, 20, 20), QRect(0, 70, 30, 20)}) {
        const QImage drawn = box->grab(part).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(drawn, whole.copy(part)) << part.x() << "," << part.y();
    }
    EXPECT_NE(whole.pixelColor(0, 0), QColor(20, 120, 200)) << "a rounded corner is left clear";
    EXPECT_NE(whole.pixelColor(0, 0), QColor(250, 200, 0)) << "a rounded corner is left clear";
    EXPECT_EQ(whole.pixelColor(75, 45), QColor(20, 120, 200));
}

// A fitted label that lived through changes draws exactly what a new label with its final text,
// font and width draws: its shortened text is never one measured for an earlier state.
TEST(PaintedWidgets, AFittedLabelDrawsItsLatestTextAtItsLatestWidth) {
    const QString longText = QStringLiteral("Firefox Developer Edition with a long window title");
    struct Step {
        const char* what;
        std::function<void(FittedLabel*)> change;
    };
    const QList<Step> steps = {
        {"a new text", [](FittedLabel* l) { l->setText(QStringLiteral("Terminal")); }},
        {"a long text again", [longText](FittedLabel* l) { l->setText(longText); }},
        {"less room", [](FittedLabel* l) { l->resize(90, l->height()); }},
        {"more room", [](FittedLabel* l) { l->resize(260, l->height()); }},
        {"a bolder font", [](FittedLabel* l) { QFont f = l->font(); f.setBold(true); l->setFont(f); }},
    };
    FittedLabel* living = fitted(longText, QFont(), Qt::black);
    living->resize(160, 20);
    living->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(living));
    picture(living);
    for (const Step& step : steps) {
        step.change(living);
        QApplication::processEvents();
        const QImage shot = picture(living);
        FittedLabel* fresh = fitted(living->text(), living->font(), Qt::black);
        fresh->resize(living->size());
        fresh->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh));
        EXPECT_EQ(shot, picture(fresh)) << step.what;
        delete fresh;
    }
    delete living;
}

TEST(PaintedWidgets, TheSpinnerTurnsOnlyWhileItCanBeSeen) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QWidget* turning = spinner(12, Qt::black);
    layout->addWidget(turning);
    const auto running = [turning] {
        const QList<QTimer*> timers = turning->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); });
    };
    EXPECT_FALSE(running()) << "not shown yet";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(running());
    turning->hide();
    EXPECT_FALSE(running()) << "hidden inside a shown window";
    turning->show();
    EXPECT_TRUE(running());
    window.hide();
    EXPECT_FALSE(running()) << "its window hidden";
}

}  // namespace
