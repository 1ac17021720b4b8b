// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "style/Color.h"

namespace {

// Each case gives the input text and the channel values the parsed colour must have, alpha
// included.
struct HexCase {
    const char16_t* text;
    int r, g, b, a;
};

class ColorHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorHexTest, ReadsComponents) {
    const HexCase c = GetParam();
    const QColor color = Color::hex(QStringView(c.text));
    // The input text is streamed only with the first expectation, which is enough to name the
    // failing case in the output.
    EXPECT_EQ(color.red(), c.r) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(color.green(), c.g);
    EXPECT_EQ(color.blue(), c.b);
    EXPECT_EQ(color.alpha(), c.a);
    // The colour must be in the RGB spec, so it compares equal to colours built from plain red,
    // green and blue values.
    EXPECT_EQ(color.spec(), QColor::Rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColorHexTest,
    ::testing::Values(
        HexCase{u"#0A84FF", 0x0A, 0x84, 0xFF, 255},
        HexCase{u"0A84FF", 0x0A, 0x84, 0xFF, 255},
        HexCase{u" 0a84ff ", 0x0A, 0x84, 0xFF, 255},
        HexCase{u"0A84FF;", 0x0A, 0x84, 0xFF, 255},
        HexCase{u"FFF", 255, 255, 255, 255},
        HexCase{u"F80", 255, 136, 0, 255},
        HexCase{u"800A84FF", 0x0A, 0x84, 0xFF, 128},
        HexCase{u"GGGGGG", 0, 0, 0, 255},
        HexCase{u"12345G", 0x01, 0x23, 0x45, 255},
        // Malformed lengths give the nearly invisible fallback, never an error.
        HexCase{u"12345", 1, 1, 0, 1},
        HexCase{u"", 1, 1, 0, 1},
        HexCase{u"0A 84FF", 1, 1, 0, 1},
        HexCase{u"##", 1, 1, 0, 1}));

// QColor built from three channels gets alpha 255, so equality here also proves each accent is
// opaque.
TEST(ColorNamed, AccentColoursAreOpaqueAndExact) {
    EXPECT_EQ(Color::appBlue(), QColor(0x0A, 0x84, 0xFF));
    EXPECT_EQ(Color::appCyan(), QColor(0x38, 0xBD, 0xF8));
    EXPECT_EQ(Color::appIndigo(), QColor(0x63, 0x66, 0xF1));
    EXPECT_EQ(Color::appGreen(), QColor(0x34, 0xC7, 0x59));
    EXPECT_EQ(Color::appOrange(), QColor(0xFF, 0x95, 0x00));
    EXPECT_EQ(Color::appRed(), QColor(0xFF, 0x45, 0x3A));
}

}  // namespace
