// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <limits>

#include "shell/PaintChecks.h"
#include "shell/components/AmbientBackgroundView.h"
#include "shell/components/CircularProgress.h"
#include "shell/components/StorageBarView.h"
#include "style/Color.h"
#include "style/Theme.h"

namespace {

// Rough test for the blue gradient: mostly opaque, a strong blue channel and little red, so the
// faint track and the clear ground never pass.
bool isBlue(QColor c) { return c.alpha() > 150 && c.blue() > 180 && c.red() < 90; }

// The expected figures follow one rule: the circle is 0.8 of the shorter side, placed at minus a
// tenth of the width and height, and the gradient radius is half the shorter side. For 1000 by 600
// that gives 480 at (-100, -60) with radius 300.
TEST(AmbientGlow, SizeComesFromTheShorterSideAndSitsUpLeft) {
    struct Case {
        QSizeF size;
        QRectF circle;
        double radius;
    };
    const Case cases[] = {
        {{1000, 600}, {-100, -60, 480, 480}, 300},
        {{400, 900}, {-40, -90, 320, 320}, 200},  // taller than wide: the width decides
        {{1280, 820}, {-128, -82, 656, 656}, 410},
    };
    for (const auto& c : cases) {
        const AmbientGlow glow = AmbientGlow::forSize(c.size, true);
        EXPECT_EQ(glow.circle, c.circle);
        EXPECT_DOUBLE_EQ(glow.gradientRadius, c.radius);
    }
    // The flag picks the tint whatever the size: true gives white at about 3 percent opacity,
    // false gives black at about 1.5 percent.
    EXPECT_NEAR(AmbientGlow::forSize({10, 10}, true).color.alphaF(), 0.03, 0.002);
    EXPECT_EQ(AmbientGlow::forSize({10, 10}, true).color.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(AmbientGlow::forSize({10, 10}, false).color.alphaF(), 0.015, 0.002);
    EXPECT_EQ(AmbientGlow::forSize({10, 10}, false).color.rgb(), QColor(Qt::black).rgb());
}

TEST(AmbientBackgroundView, PaintsTheWindowColourWithAGlowUpLeft) {
    AmbientBackgroundView view;
    view.resize(500, 400);
    // For 500 by 400 the glow circle is 320 across at (-50, -40), so its centre is (110, 120),
    // which is sampled below. The point (490, 390) lies outside the circle and shows the bare
    // window colour.
    const QImage dark = painttest::grabIn(view, true);
    const QColor far = dark.pixelColor(490, 390);
    EXPECT_EQ(far, QColor(0x1E, 0x1E, 0x1E));
    // Near the glow's centre the window colour is lifted a little towards white.
    const QColor glow = dark.pixelColor(110, 120);
    EXPECT_GT(glow.red(), far.red());

    const QImage light = painttest::grabIn(view, false);
    // In the light appearance the glow is black, so near its centre the red channel drops instead
    // of rising.
    EXPECT_LT(light.pixelColor(110, 120).red(), light.pixelColor(490, 390).red());
}

TEST(CircularProgress, HoldsProgressWithinZeroAndOne) {
    // Each pair is the given value, then the held value. Values below zero and NaN become 0;
    // values above one and infinity become 1. The constructor holds values the same way as clamp.
    const std::pair<double, double> cases[] = {
        {-0.2, 0.0}, {0.0, 0.0}, {0.42, 0.42}, {1.0, 1.0}, {1.7, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0}, {std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& [given, held] : cases) {
        EXPECT_DOUBLE_EQ(CircularProgress::clamp(given), held) << given;
        EXPECT_DOUBLE_EQ(CircularProgress(given, 80, 8, Theme::blueGradient()).progress(), held);
    }
}

// Samples sit one pixel inside the ring frame at three, six and nine o'clock. A clockwise turn
// from the top reaches these at 0.25, 0.5 and 0.75. So 0.3 reaches only the right, and 0.6 the
// right and bottom.
TEST(CircularProgress, ArcStartsAtTheTopAndGrowsClockwise) {
    struct Case {
        double progress;
        bool right, bottom, left;
    };
    const Case cases[] = {
        {0.0, false, false, false},  // only the track
        {0.3, true, false, false},
        {0.6, true, true, false},
        {1.7, true, true, true},     // held at a full circle
    };
    for (const auto& c : cases) {
        CircularProgress gauge(c.progress, 80, 8, Theme::blueGradient());
        const QImage image = painttest::render(gauge);
        const QRectF frame = gauge.ringFrame();
        const QPointF centre = frame.center();
        EXPECT_EQ(isBlue(image.pixelColor(int(frame.right()) - 1, int(centre.y()))), c.right) << c.progress;
        EXPECT_EQ(isBlue(image.pixelColor(int(centre.x()), int(frame.bottom()) - 1)), c.bottom) << c.progress;
        EXPECT_EQ(isBlue(image.pixelColor(int(frame.left()) + 1, int(centre.y()))), c.left) << c.progress;
        // The faint track is there whatever the progress.
        EXPECT_GT(qAlpha(image.pixel(int(frame.left()) + 1, int(centre.y()))), 0);
    }
}

TEST(CircularProgress, NewProgressSpringsWhileShownAndJumpsWhileHidden) {
    CircularProgress gauge(0.2, 80, 8, Theme::blueGradient());
    // While the gauge is hidden, the displayed value takes the new progress at once.
    gauge.setProgress(0.9);
    EXPECT_DOUBLE_EQ(gauge.displayedProgress(), 0.9);  // hidden: no animation

    gauge.show();
    gauge.setProgress(0.4);
    EXPECT_DOUBLE_EQ(gauge.progress(), 0.4);
    // Once the gauge is shown, progress() holds the target at once. The displayed value still
    // starts from 0.9, so just after the call it lies above 0.4.
    EXPECT_GT(gauge.displayedProgress(), 0.4);
    // Adding 1.0 to both sides makes qFuzzyCompare's relative test usable for small values. The
    // spring has two seconds to settle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(1.0 + gauge.displayedProgress(), 1.0 + 0.4); }, 2000));
}

TEST(StorageBar, FractionAndFillFollowTheThresholds) {
    struct Case {
        qint64 used, total;
        double fraction;
        const Theme::Gradient* fill;
    };
    // The fraction is used over total, capped at 1. It is 0 when the total is 0 or the used figure
    // is negative. Up to 0.7 the fill is blue, above that amber up to 0.85, and above 0.85 rose.
    const Case cases[] = {
        {50, 0, 0.0, &Theme::blueGradient()},
        {-5, 100, 0.0, &Theme::blueGradient()},
        {150, 100, 1.0, &Theme::roseGradient()},
        {700, 1000, 0.7, &Theme::blueGradient()},
        {701, 1000, 0.701, &Theme::amberGradient()},
        {850, 1000, 0.85, &Theme::amberGradient()},
        {851, 1000, 0.851, &Theme::roseGradient()},
    };
    for (const auto& c : cases) {
        const double fraction = storageFraction(c.used, c.total);
        EXPECT_DOUBLE_EQ(fraction, c.fraction) << c.used << "/" << c.total;
        // Fills are compared by address, so storageFill must hand back the Theme's own gradient
        // objects rather than copies.
        EXPECT_EQ(&storageFill(fraction), c.fill) << c.used << "/" << c.total;
    }
}

TEST(StorageBar, PaintsTheFillToItsFractionAndSpringsToNewFigures) {
    StorageBarView bar(50, 100, 8);
    bar.resize(200, 8);
    // 50 of 100 over 200 pixels fills up to about x = 100. So x = 60 is in the blue fill and x =
    // 160 is only on the track.
    const QImage half = painttest::render(bar);
    EXPECT_TRUE(isBlue(half.pixelColor(60, 4)));
    EXPECT_FALSE(isBlue(half.pixelColor(160, 4)));
    EXPECT_GT(qAlpha(half.pixel(160, 4)), 0);  // the track

    bar.show();
    bar.setBytes(90, 100);
    // Once shown, the bar springs from 0.5, so right after setBytes the displayed fraction is
    // still below 0.9.
    EXPECT_LT(bar.displayedFraction(), 0.9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(1.0 + bar.displayedFraction(), 1.0 + 0.9); }, 2000));
    const QImage full = painttest::render(bar);
    // At rest, 0.9 is past the 0.85 threshold, so x = 160, at 80 percent of the width, lies inside
    // a rose fill, matched within a tolerance of 30.
    const QColor rose = full.pixelColor(160, 4);
    EXPECT_TRUE(painttest::near(rose, Color::hex(u"FF453A"), 30)) << rose.name().toStdString();
}

}  // namespace
