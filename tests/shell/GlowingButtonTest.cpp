// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/Symbols.h"
#include "shell/components/GlowingButton.h"
#include "style/Color.h"
#include "shell/PaintChecks.h"
#include "support/NoticeRecorder.h"

namespace {

// at() takes the hover spring's progress, 0 at rest and 1 when fully hovered, and whether the
// button is pressed.
TEST(GlowingButtonLook, RestHoveredAndPressed) {
    const auto rest = GlowingButtonLook::at(0.0, false);
    EXPECT_DOUBLE_EQ(rest.glowOpacity, 0.0);
    EXPECT_DOUBLE_EQ(rest.glowBlur, 0.0);
    EXPECT_DOUBLE_EQ(rest.borderOpacity, 0.18);
    EXPECT_DOUBLE_EQ(rest.scale, 1.0);

    const auto hovered = GlowingButtonLook::at(1.0, false);
    EXPECT_DOUBLE_EQ(hovered.glowOpacity, 0.35);
    EXPECT_DOUBLE_EQ(hovered.glowBlur, 8.0);
    EXPECT_DOUBLE_EQ(hovered.borderOpacity, 0.35);
    EXPECT_DOUBLE_EQ(hovered.scale, 1.03);

    // Pressing wins over hovering; the spring's small swing below rest never gives a negative glow.
    EXPECT_DOUBLE_EQ(GlowingButtonLook::at(1.0, true).scale, 0.95);
    // A spring swing slightly below 0 must be clamped. Glow opacity and blur stay at 0, and border
    // opacity does not drop under its resting 0.18.
    const auto swing = GlowingButtonLook::at(-0.04, false);
    EXPECT_DOUBLE_EQ(swing.glowOpacity, 0.0);
    EXPECT_DOUBLE_EQ(swing.glowBlur, 0.0);
    EXPECT_GE(swing.borderOpacity, 0.18);
}

TEST(GlowingButton, WithoutIconTheRowHoldsOnlyTheTitle) {
    // The arguments are the title, an optional symbol, an optional gradient and the action; an
    // empty action is accepted.
    GlowingButton plain("Scan Mac", std::nullopt, std::nullopt, {});
    GlowingButton withIcon("Scan Mac", "wand.and.stars"_sym, std::nullopt, {});
    // The icon adds its 12 points and the 7-point gap, nothing more (give or take the rounding
    // of the hover margin).
    EXPECT_NEAR(withIcon.bodyRect().width() - plain.bodyRect().width(), 19.0, 0.01);
    // sizeHint is in whole pixels and includes the hover margin, so its width difference only
    // lands within 2 of the exact 19.
    EXPECT_NEAR(withIcon.sizeHint().width() - plain.sizeHint().width(), 19, 2);
    // 9 points above and below the title; 20 left and right.
    EXPECT_GT(plain.sizeHint().height(), 18 + 12);
    EXPECT_LT(plain.sizeHint().height(), 18 + 24);
}

TEST(GlowingButton, WithoutGradientFillsWithTheBlueGradient) {
    GlowingButton plain("Go", std::nullopt, std::nullopt, {});
    EXPECT_EQ(plain.fill(), Theme::blueGradient());
    GlowingButton amber("Go", std::nullopt, Theme::amberGradient(), {});
    EXPECT_EQ(amber.fill(), Theme::amberGradient());
}

TEST(GlowingButton, ClickRunsTheActionOnceAndADisabledButtonIgnoresClicks) {
    // With sound effects off, a click plays nothing, and only the action count is checked.
    ASSERT_FALSE(Theme::soundEffectsEnabled());
    QWidget parent;
    int runs = 0;
    auto* button = new GlowingButton("Clean", "trash"_sym, std::nullopt, [&] { ++runs; }, &parent);
    button->resize(button->sizeHint());
    parent.show();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(runs, 1);

    // Disabling the parent disables the button too, so the second click must not reach the action.
    parent.setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(runs, 1);
}

// A view model stand-in: the owner whose sound service the button plays through.
struct SoundOwner : QObject {
    // Must be set before any click, because play dereferences it without a check.
    testenv::NoticeRecorder* notices = nullptr;
    void play(Theme::SoundName sound) const { notices->soundSink()(sound); }
};

TEST(GlowingButton, AClickPlaysThePopThroughItsOwnerBeforeTheActionAndNothingOnceTheOwnerIsGone) {
    testenv::NoticeRecorder notices;
    QWidget parent;
    QList<Theme::SoundName> heardByAction;
    auto* button = new GlowingButton("Scan", "wand.and.stars"_sym, std::nullopt, [&] { heardByAction = notices.sounds; },
                                     &parent);
    auto owner = std::make_unique<SoundOwner>();
    owner->notices = &notices;
    // The button plays its sounds through this owner; once the owner is destroyed, it plays none.
    button->playSoundsThrough(owner.get());
    button->resize(button->sizeHint());
    parent.show();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(notices.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    // The action copies the sounds heard so far. Finding the pop in that copy proves the sound
    // played before the action ran.
    EXPECT_EQ(heardByAction, QList<Theme::SoundName>{Theme::SoundName::pop});  // the pop comes first

    owner.reset();
    notices.clear();
    // Seeded with a value the action will overwrite. Finding it empty after the click shows the
    // action still ran without an owner.
    heardByAction = {Theme::SoundName::error};
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(heardByAction.isEmpty());  // the action still runs
    EXPECT_TRUE(notices.sounds.isEmpty());
}

TEST(GlowingButton, HoverSpringsInAndOut) {
    GlowingButton button("Clean", std::nullopt, std::nullopt, {});
    button.resize(button.sizeHint());
    button.show();
    // The enter event is sent directly, so the hover starts without a real pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    // The hover progress must spring all the way to 1 within two seconds. At 1 the look carries
    // the fully hovered scale.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(1.0 + button.hoverProgress(), 1.0 + 1.0); }, 2000));
    EXPECT_DOUBLE_EQ(button.look().scale, 1.03);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(1.0 + button.hoverProgress(), 1.0 + 0.0); }, 2000));
}

TEST(GlowingButton, PaintsTheGradientBodyTheSameInBothAppearances) {
    GlowingButton button("Clean All", "sparkles"_sym, std::nullopt, {});
    button.resize(button.sizeHint());
    const QRectF body = button.bodyRect();

    const QImage dark = painttest::grabIn(button, true);
    const QImage light = painttest::grabIn(button, false);
    // Grabbing the button in both appearances and comparing the whole images shows that the body
    // and title ignore the appearance.
    EXPECT_EQ(dark, light);

    // Just inside the left edge, half way down: the gradient's blue (no text there).
    const QColor left = dark.pixelColor(int(body.left() + 6), int(body.center().y()));
    // 6 pixels in from the body's left edge at mid height lands on the gradient before any icon or
    // text. The colour there must be within 40 of the expected blue.
    EXPECT_TRUE(painttest::near(left, Color::hex(u"0A84FF"), 40)) << left.name().toStdString();
    // The rounded corner leaves the widget's corner untouched.
    EXPECT_EQ(qAlpha(dark.pixel(0, 0)), 0);
    // White title pixels exist.
    EXPECT_TRUE(painttest::contains(dark, body.toRect(), [](QColor c) {
        return c.red() > 230 && c.green() > 230 && c.blue() > 230;
    }));
}

// A button that cannot be pressed looks it: no blue body, no white title, whether it or a parent
// is disabled; enabled again, it is blue again.
TEST(GlowingButton, ADisabledButtonIsDrawnGreyNotBlue) {
    QWidget parent;
    auto* button = new GlowingButton("Clean Zero KB", "wand.and.stars"_sym, std::nullopt, {}, &parent);
    button->resize(button->sizeHint());
    const QRect body = button->bodyRect().toRect();
    // Blue means a strong blue channel well above red; white means every channel above 230, the
    // way the title is drawn.
    const auto blue = [](QColor c) { return c.blue() > 170 && c.blue() - c.red() > 80; };
    const auto white = [](QColor c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; };
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        button->setEnabled(false);
        for (const bool throughParent : {false, true}) {
            button->setEnabled(!throughParent);
            parent.setEnabled(!throughParent ? true : false);
            if (!throughParent) button->setEnabled(false);
            // Each pass leaves the button disabled, either by its own flag or through the parent.
            // This is checked before grabbing.
            ASSERT_FALSE(button->isEnabled());
            const QImage off = painttest::grabIn(*button, dark);
            EXPECT_FALSE(painttest::contains(off, body, blue));
            EXPECT_FALSE(painttest::contains(off, body, white));
        }
        // Both flags are switched back on so the enabled button can be checked in the same
        // appearance.
        parent.setEnabled(true);
        button->setEnabled(true);
        const QImage on = painttest::grabIn(*button, dark);
        EXPECT_TRUE(painttest::contains(on, body, blue));
        EXPECT_TRUE(painttest::contains(on, body, white));
    }
}

}  // namespace
