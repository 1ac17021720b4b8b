// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "shell/PaintChecks.h"
#include "shell/components/VisualEffectView.h"

namespace {

using VEV = VisualEffectView;

// The four calls cover each State: followsWindowActiveState copies the window's active flag, while
// active and inactive override that flag either way.
TEST(WindowMaterial, ActiveLookFollowsTheStateSetting) {
    EXPECT_TRUE(VEV::showsActive(VEV::State::followsWindowActiveState, true));
    EXPECT_FALSE(VEV::showsActive(VEV::State::followsWindowActiveState, false));
    EXPECT_TRUE(VEV::showsActive(VEV::State::active, false));
    EXPECT_FALSE(VEV::showsActive(VEV::State::inactive, true));
}

TEST(WindowMaterial, SurfaceFollowsThePaletteAndTheBlending) {
    for (const QColor window : {QColor(0x1E, 0x1E, 0x1E), QColor(0xEC, 0xEC, 0xEC), QColor(0x20, 0x30, 0x40)}) {
        // Dark means lightness below one half, so the first and third colours run as dark and the
        // light grey runs as light.
        const bool dark = window.lightnessF() < 0.5;
        const auto active = VEV::surface(VEV::Material::fullScreenUI, VEV::BlendingMode::behindWindow, dark, true, window);
        EXPECT_GT(active.top.lightness(), window.lightness());
        EXPECT_LE(active.bottom.lightness(), window.lightness());
        EXPECT_EQ(active.top.alpha(), 255);  // nothing behind the window shows through

        // With the flag after dark set to false, both ends of the gradient are exactly the window
        // colour.
        const auto flat = VEV::surface(VEV::Material::fullScreenUI, VEV::BlendingMode::behindWindow, dark, false, window);
        EXPECT_EQ(flat.top, window);
        EXPECT_EQ(flat.bottom, window);

        // With withinWindow blending, the top is translucent, unlike behindWindow.
        const auto within = VEV::surface(VEV::Material::fullScreenUI, VEV::BlendingMode::withinWindow, dark, true, window);
        EXPECT_LT(within.top.alpha(), 255);
    }
}

TEST(WindowMaterial, PaintsAFrostedSurfaceInTheWindowColour) {
    VisualEffectView view(VEV::Material::fullScreenUI, VEV::BlendingMode::behindWindow, VEV::State::active);
    view.resize(300, 200);
    for (const bool dark : {true, false}) {
        const QImage image = painttest::grabIn(view, dark);
        // The view is 200 high, so rows 1 and 198 sit one pixel inside each edge; the bottom
        // counts as dark when its lightness is below 128.
        const QColor top = image.pixelColor(150, 1);
        const QColor bottom = image.pixelColor(150, 198);
        EXPECT_GT(top.lightness(), bottom.lightness());
        EXPECT_EQ(top.alpha(), 255);
        EXPECT_EQ(dark, bottom.lightness() < 128);
    }
}

}  // namespace
