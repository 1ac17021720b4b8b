// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "style/Color.h"
#include "style/Theme.h"

namespace {

// Each adaptive colour takes the appearance as its first argument, true for dark. Where the
// appearance changes the hue, the exact colour is compared. Where the colour is a translucent
// overlay, only its alpha is checked, with a 0.01 tolerance so a rounded alpha still passes. The
// chip colours take a second flag as well.
TEST(Theme, AdaptiveColoursFollowTheAppearance) {
    EXPECT_EQ(Theme::contentBackground(true), QColor(0x1E, 0x1E, 0x1E));
    EXPECT_EQ(Theme::contentBackground(false), QColor(Qt::white));
    EXPECT_EQ(Theme::cardBackground(false), QColor(Qt::white));
    EXPECT_EQ(Theme::sidebarBackground(true), QColor(0x14, 0x14, 0x14));
    EXPECT_EQ(Theme::primaryText(false), QColor(0x11, 0x18, 0x27));
    EXPECT_NEAR(Theme::secondaryText(true).alphaF(), 0.65, 0.01);
    EXPECT_NEAR(Theme::cardBorder(false).alphaF(), 0.08, 0.01);
    EXPECT_EQ(Theme::chipBackground(true, false), Color::appBlue());
    EXPECT_NEAR(Theme::chipForeground(false, true).alphaF(), 0.85, 0.01);
}

// forRect stretches the gradient from the rectangle's top-left corner to its bottom-right one, so
// a 100×50 rectangle gives start (0,0) and final stop (100,50). With three colours the middle stop
// is expected at 0.5.
TEST(Theme, GradientsRunDiagonallyWithEvenStops) {
    const auto gradient = Theme::sunsetGradient().forRect(QRectF(0, 0, 100, 50));
    EXPECT_EQ(gradient.start(), QPointF(0, 0));
    EXPECT_EQ(gradient.finalStop(), QPointF(100, 50));
    ASSERT_EQ(gradient.stops().size(), 3);
    EXPECT_DOUBLE_EQ(gradient.stops()[1].first, 0.5);
    EXPECT_EQ(gradient.stops()[2].second, QColor(0x38, 0xBD, 0xF8));
    // The colour list is compared whole, so an added, dropped or reordered colour fails.
    EXPECT_EQ(Theme::blueGradient().colors, (QList<QColor>{QColor(0x0A, 0x84, 0xFF), QColor(0x00, 0x66, 0xEE)}));
}

TEST(Theme, LiquidGlassCardInBothAppearances) {
    const Theme::LiquidGlassCard dark = Theme::liquidGlassCard(true);
    const Theme::LiquidGlassCard light = Theme::liquidGlassCard(false);
    EXPECT_EQ(dark.cornerRadius, 12.0);
    EXPECT_EQ(dark.borderWidth, 1.0);
    // rgb() drops the alpha channel, so hue and opacity are checked apart throughout this test.
    EXPECT_EQ(dark.fill.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(dark.fill.alphaF(), 0.04, 0.005);
    EXPECT_NEAR(light.fill.alphaF(), 0.85, 0.005);
    // The ASSERT ends the test before colors[0] and colors[1] are indexed if the border holds
    // fewer than two colours.
    ASSERT_EQ(dark.border.colors.size(), 2);
    EXPECT_EQ(dark.border.colors[0].rgb(), QColor(0x0A, 0x84, 0xFF).rgb());
    EXPECT_NEAR(dark.border.colors[0].alphaF(), 0.2, 0.005);
    EXPECT_NEAR(light.border.colors[0].alphaF(), 0.15, 0.005);
    EXPECT_EQ(dark.border.colors[1].rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(light.border.colors[1].rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(light.border.colors[1].alphaF(), 0.04, 0.005);

    // Painted on black: the faint fill inside, the border tinted blue at the top-leading corner,
    // nothing outside the rounded corner.
    QImage image(100, 60, QImage::Format_ARGB32);
    // On the 100×60 black image, pixel (0,0) lies outside the 12-pixel rounded corner and must
    // stay black. The centre gets the 4% white fill, about 0.04×255 ≈ 10 in red, hence the window
    // of 0 to 20. Pixel (12,0) sits on the top border, where the blue end of the border gradient
    // leads.
    image.fill(Qt::black);
    QPainter painter(&image);
    dark.paint(painter, QRectF(0, 0, 100, 60));
    // Ending the painter before reading pixels makes sure everything drawn has reached the image.
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    const QColor inside = image.pixelColor(50, 30);
    EXPECT_GT(inside.red(), 0);
    EXPECT_LT(inside.red(), 20);
    const QColor edge = image.pixelColor(12, 0);
    EXPECT_GT(edge.blue(), edge.red());
}

// The enumerator delete_ carries a trailing underscore because delete is a C++ keyword.
TEST(Theme, SoundCasesPlayTheirSystemSounds) {
    EXPECT_EQ(Theme::systemSoundName(Theme::SoundName::pop), "Tink");
    EXPECT_EQ(Theme::systemSoundName(Theme::SoundName::complete), "Hero");
    EXPECT_EQ(Theme::systemSoundName(Theme::SoundName::delete_), "Trash");
    EXPECT_EQ(Theme::systemSoundName(Theme::SoundName::hero), "Glass");
    EXPECT_EQ(Theme::systemSoundName(Theme::SoundName::error), "Basso");
}

// The enabled flag is shared state reached through static calls. The test expects it off at the
// start and turns it off again at the end, so later tests see the same starting state.
TEST(Theme, SoundEffectsStartOffAndPlayingNeverFails) {
    EXPECT_FALSE(Theme::soundEffectsEnabled());
    Theme::playSound(Theme::SoundName::hero);  // silent while off
    Theme::setSoundEffectsEnabled(true);
    EXPECT_TRUE(Theme::soundEffectsEnabled());
    Theme::playSound(Theme::SoundName::pop);  // no audio device here: silence, not an error
    Theme::setSoundEffectsEnabled(false);
}

}  // namespace
