// SPDX-License-Identifier: GPL-3.0-or-later
// The rules behind the settings tabs: texts, colours, choices and which controls show.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "settings/SettingsPalette.h"
#include "settings/SettingsRules.h"
#include "settings/SettingsTab.h"
#include "style/Color.h"

using namespace SettingsRules;
using S = NavigationSection;

namespace {

TEST(SettingsTabs, SixTabsInRailOrderWithTheirTitlesAndSymbols) {
    QStringList titles, icons;
    for (SettingsTab tab : SettingsTabs::allCases()) {
        titles << SettingsTabs::title(tab);
        icons << SettingsTabs::iconName(tab);
    }
    EXPECT_EQ(titles, (QStringList{"General", "Safety & Rules", "Favorites", "Permissions", "More from Quillon", "About"}));
    EXPECT_EQ(icons, (QStringList{"gearshape.fill", "shield.lefthalf.filled", "star.fill", "lock.shield.fill",
                                  "square.grid.2x2.fill", "info.circle.fill"}));
}

TEST(SettingsRules, FreeSpaceLineTurnsRedBelowTheThreshold) {
    struct Case {
        qint64 freeBytes;
        int threshold;
        bool red;
    };
    // Each row is free bytes, threshold in GB and whether the line should be red. The boundary is
    // strict and decimal: 29.9 GB under 30 is red, while exactly 30,000,000,000 bytes is green. A
    // threshold of 0 stays green even with zero bytes free.
    const Case cases[] = {
        {29'900'000'000, 30, true},  {30'000'000'000, 30, false}, {1, 0, false},
        {0, 0, false},               {49'999'999'999, 50, true},  {400'000'000'000, 15, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(freeSpaceColor(c.freeBytes, c.threshold), c.red ? Color::appRed() : Color::appGreen())
            << c.freeBytes << " / " << c.threshold;
    // The line and the test notification both print 29,900,000,000 bytes as 29.9 GB, one decimal
    // place in decimal units; the notification adds the threshold in whole GB.
    EXPECT_EQ(freeSpaceLine(29'900'000'000), "Current Free Disk: 29.9 GB");
    EXPECT_EQ(testNotificationMessage(29'900'000'000, 0), "Free Space: 29.9 GB (Threshold: 0 GB)");
}

TEST(SettingsRules, ThresholdChoicesInMenuOrder) {
    // Choices compare as title and value pairs, in menu order, and 0 is the Disabled entry in both
    // menus.
    EXPECT_EQ(lowDiskChoices(), (QList<Choice>{{"Disabled", 0}, {"Below 15 GB", 15}, {"Below 30 GB", 30}, {"Below 50 GB", 50}}));
    EXPECT_EQ(trashReminderChoices(), (QList<Choice>{{"Disabled", 0}, {"Over 5 GB", 5}, {"Over 10 GB", 10}, {"Over 25 GB", 25}}));
}

TEST(SettingsRules, DeletionChoicesAndTheirLooks) {
    // The assert stops the test before the indexed lookups below when the list is not exactly two
    // long.
    ASSERT_EQ(deletionChoices().size(), 2);
    EXPECT_EQ(deletionChoices()[0].mode, DeletionMode::moveToTrash);
    EXPECT_EQ(deletionChoices()[0].title, "Move to Trash (Safe & Reversible)");
    EXPECT_EQ(deletionChoices()[1].mode, DeletionMode::permanentDelete);
    EXPECT_EQ(deletionChoices()[1].title, "Permanent Delete (Instant Free Space)");
    const QColor grey(0x8E, 0x8E, 0x93);
    // With the second and third arguments true, the permanent mode shows the filled checkmark in
    // red over a fill whose alpha is near 0.20.
    const auto permanent = deletionChoiceLook(DeletionMode::permanentDelete, true, true, grey);
    EXPECT_EQ(permanent.symbol, "checkmark.circle.fill");
    EXPECT_EQ(permanent.symbolColor, Color::appRed());
    EXPECT_NEAR(permanent.fill.alphaF(), 0.20, 0.01);
    // Clearing only the third argument lowers that fill's alpha to about 0.08.
    EXPECT_NEAR(deletionChoiceLook(DeletionMode::permanentDelete, true, false, grey).fill.alphaF(), 0.08, 0.01);
    // For the trash mode under the same flags the symbol is black, on a fill near 0.06 alpha.
    const auto trashLight = deletionChoiceLook(DeletionMode::moveToTrash, true, false, grey);
    EXPECT_EQ(trashLight.symbolColor, QColor(Qt::black));
    EXPECT_NEAR(trashLight.fill.alphaF(), 0.06, 0.01);
    // With the second argument false, the look is the plain circle in the given grey on a
    // transparent fill, even for the permanent mode with the third argument true.
    const auto off = deletionChoiceLook(DeletionMode::permanentDelete, false, true, grey);
    EXPECT_EQ(off, (DeletionChoiceLook{"circle", grey, QColor(Qt::transparent)}));
}

TEST(SettingsRules, MoveButtonsNeverReachPastTheTopFourOrTheList) {
    struct Case {
        int position, count;
        MoveButtons buttons;
    };
    // Each row is position, count and the expected pair. The first flag is set from position 1 on.
    // The second is set only while position + 1 is below both the count and four, so 3 of 14 and 2
    // of 3 both get false.
    const Case cases[] = {
        {0, 14, {false, true}}, {1, 14, {true, true}}, {2, 14, {true, true}}, {3, 14, {true, false}},
        {0, 2, {false, true}},  {1, 2, {true, false}}, {0, 1, {false, false}}, {2, 3, {true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveButtons(c.position, c.count), c.buttons) << c.position << " of " << c.count;
    // Positions print from one: index 0 gives #1 and index 3 gives #4, each followed by the
    // section's shown name.
    EXPECT_EQ(topFourLine(0, S::smartScan), "#1 Zeruv Iror");
    EXPECT_EQ(topFourLine(3, S::uninstaller), "#4 Applications");
    // Fourteen sections can be pinned; allTools is left out and smartScan comes first.
    const auto pinnable = pinnableSections();
    EXPECT_EQ(pinnable.size(), 14);
    EXPECT_FALSE(pinnable.contains(S::allTools));
    EXPECT_EQ(pinnable.first(), S::smartScan);
}

TEST(SettingsRules, ToolCellsShowTheirPin) {
    const QColor grey(0x8E, 0x8E, 0x93);
    // With both flags set, the cell gets the filled pin, a bold title and a fill near 0.12 alpha.
    // With both cleared, it gets the outline pin in the given grey on an opaque light fill.
    const auto pinned = toolCellLook(true, true, grey);
    EXPECT_EQ(pinned.pinSymbol, "pin.fill");
    EXPECT_TRUE(pinned.boldTitle);
    EXPECT_NEAR(pinned.fill.alphaF(), 0.12, 0.01);
    const auto loose = toolCellLook(false, false, grey);
    EXPECT_EQ(loose.pinSymbol, "pin");
    EXPECT_EQ(loose.pinColor, grey);
    EXPECT_FALSE(loose.boldTitle);
    EXPECT_EQ(loose.fill, QColor::fromRgbF(0.95f, 0.95f, 0.95f));
}

TEST(SettingsRules, ProductsAndAboutDescribeTheLinuxProductWithoutAddresses) {
    // The assert makes the loop check exactly two products, each with a name and a subtitle free
    // of http.
    ASSERT_EQ(moreFromProducts().size(), 2);
    for (const auto& product : moreFromProducts()) {
        EXPECT_FALSE(product.name.isEmpty());
        EXPECT_FALSE(product.subtitle.contains("http")) << product.subtitle.toStdString();
    }
    EXPECT_EQ(versionLine(), "Version 1.0.0 (Release)");
    const QStringList bullets = aboutBullets();
    ASSERT_EQ(bullets.size(), 3);
    EXPECT_TRUE(bullets[0].contains("Linux"));
    for (const QString& bullet : bullets) {
        // The word boundaries and case folding catch mac or macos only as whole words, so words
        // that merely start with those letters pass.
        EXPECT_FALSE(bullet.contains(QRegularExpression("\\bmac(os)?\\b", QRegularExpression::CaseInsensitiveOption)))
            << bullet.toStdString();
        EXPECT_FALSE(bullet.contains("product links")) << bullet.toStdString();
    }
}

TEST(SettingsPalette, BothAppearances) {
    EXPECT_EQ(SettingsPalette::railBackground(true), Color::hex(u"141414"));
    EXPECT_EQ(SettingsPalette::railBackground(false), Color::hex(u"F8F8F8"));
    EXPECT_EQ(SettingsPalette::contentBackground(true), Color::hex(u"1E1E1E"));
    // The first argument picks the appearance. With it true, the highlight alpha is about 0.12 or
    // 0.06 depending on the second argument; with it false, the highlight is fully transparent
    // even when the second is true.
    EXPECT_NEAR(SettingsPalette::tabHighlight(true, true).alphaF(), 0.12, 0.01);
    EXPECT_NEAR(SettingsPalette::tabHighlight(true, false).alphaF(), 0.06, 0.01);
    EXPECT_EQ(SettingsPalette::tabHighlight(false, true).alpha(), 0);
    EXPECT_NEAR(SettingsPalette::tabForeground(false, true).alphaF(), 0.65, 0.01);
    EXPECT_EQ(SettingsPalette::primaryText(false), Color::hex(u"1F2421"));
    EXPECT_EQ(SettingsPalette::cardFill(false), Color::hex(u"F9FAFB"));
    EXPECT_EQ(SettingsPalette::logoFallbackTile(true), QColor(Qt::white));
    EXPECT_EQ(SettingsPalette::logoFallbackSymbol(true), QColor(Qt::black));
}

}  // namespace
