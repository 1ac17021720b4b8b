// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>

#include "shell/PaintChecks.h"
#include "shell/components/GlassCard.h"

namespace {

// A widget that paints itself in one palette colour, so its pixels show exactly where the card
// places its content.
QWidget* solidContent(QColor color) {
    auto* content = new QWidget;
    QPalette palette;
    palette.setColor(QPalette::Window, color);
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    return content;
}

TEST(GlassCard, PanelIsFaintInDarkAndMilkyInLight) {
    // The two numbers are the corner radius and the padding, as the next test's zero case shows.
    // The centre (80, 45) samples the panel's own fill.
    GlassCard card(12, 10, new QWidget);
    card.resize(160, 90);
    const QImage dark = painttest::grabIn(card, true);
    const QImage light = painttest::grabIn(card, false);

    const QColor darkCentre = dark.pixelColor(80, 45);
    const QColor lightCentre = light.pixelColor(80, 45);
    EXPECT_LT(darkCentre.alphaF(), 0.5);
    EXPECT_GT(lightCentre.alphaF(), 0.8);
    EXPECT_GT(lightCentre.lightness(), 200);

    // The border runs from bright at the top-left to faint at the bottom-right.
    for (const QImage& image : {dark, light}) {
        // Both samples lie on the outermost rows, y 0 and y 89, clear of the rounded corners.
        const QColor topLeft = image.pixelColor(30, 0);
        const QColor bottomRight = image.pixelColor(130, 89);
        EXPECT_GT(topLeft.lightness(), bottomRight.lightness());
    }
    // Rounded corners leave the very corner bare.
    EXPECT_EQ(qAlpha(dark.pixel(0, 0)), 0);
}

TEST(GlassCard, ZeroRadiusIsSquareAndZeroPaddingPutsTheBorderOverTheContent) {
    GlassCard square(0, 0, solidContent(Qt::red));
    square.resize(100, 60);
    const QImage image = painttest::grabIn(square, true);
    EXPECT_GT(qAlpha(image.pixel(0, 0)), 0);
    // The content fills the card; its outermost row carries the border, the inside is plain red.
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::red));
    // With no padding, the top row is content with the border drawn over it, so it differs from
    // plain red.
    EXPECT_NE(image.pixelColor(50, 0), QColor(Qt::red));

    GlassCard padded(12, 8, solidContent(Qt::red));
    padded.resize(100, 60);
    const QImage paddedImage = painttest::grabIn(padded, true);
    // With padding 8, y = 4 falls inside the padding and y = 10 falls on the content.
    EXPECT_NE(paddedImage.pixelColor(50, 4), QColor(Qt::red));
    EXPECT_EQ(paddedImage.pixelColor(50, 10), QColor(Qt::red));
}

TEST(GlassCard, StylesDifferOnlyByAppearance) {
    EXPECT_NE(GlassCardStyle::forAppearance(true), GlassCardStyle::forAppearance(false));
    // The light style's border fades to black at about 5 percent opacity.
    EXPECT_NEAR(GlassCardStyle::forAppearance(false).borderEnd.alphaF(), 0.05, 0.005);
    EXPECT_EQ(GlassCardStyle::forAppearance(false).borderEnd.rgb(), QColor(Qt::black).rgb());
}

}  // namespace
