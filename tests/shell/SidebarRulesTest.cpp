// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "monitoring/SystemMetrics.h"
#include "shell/SidebarRules.h"
#include "shell/ToastView.h"
#include "style/Color.h"

using S = NavigationSection;
using namespace SidebarRules;

namespace {

// Five pins that include the current section give three groups: four pins in the first, the fifth
// as a pinned-tools group, then the explore group. A current section that is not pinned takes the
// middle slot as an active-tool group instead.
TEST(SidebarRules, GroupsFollowThePinsAndTheCurrentSection) {
    const QList<S> five{S::smartScan, S::explore, S::uninstaller, S::duplicates, S::stats};
    auto g = groups(five, S::smartScan);
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(g[0].sections.size(), 4);
    EXPECT_EQ(g[1], (Group{GroupKind::pinnedTools, "PINNED TOOLS", {S::stats}}));
    EXPECT_EQ(g[2].heading, "EXPLORE");

    g = groups({S::smartScan}, S::shredder);
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(g[1], (Group{GroupKind::activeTool, "ACTIVE TOOL", {S::shredder}}));
    EXPECT_EQ(groups({S::smartScan}, S::allTools).size(), 2);  // the hub never gets a temporary row
}

// With all three flags set, the card takes the selected look: an app-blue fill, a bold title and
// no growth. With only the second flag set, it grows to 1.02, and its symbol turns blue over a
// faint black fill.
TEST(SidebarRules, SelectedLooksWinOverHoveredAndHoverGrowsOnlyCards) {
    const QColor label = Qt::white, primary = Qt::white;
    const auto selected = favouriteCardLook(true, true, true, label, primary);
    EXPECT_EQ(selected.fill, Color::appBlue());
    EXPECT_EQ(selected.scale, 1.0);
    EXPECT_TRUE(selected.boldTitle);
    const auto hovered = favouriteCardLook(false, true, false, label, primary);
    EXPECT_EQ(hovered.scale, 1.02);
    EXPECT_EQ(hovered.symbol, Color::appBlue());
    EXPECT_EQ(hovered.fill, Color::withOpacity(Qt::black, 0.06));
    const auto rest = favouriteCardLook(false, false, false, label, primary);
    EXPECT_EQ(rest.fill, Color::withOpacity(Qt::white, 0.7));
    EXPECT_EQ(rest.outline, Color::withOpacity(Qt::black, 0.08));
    // Hover grows cards only. A tool row with the same flags stays at scale 1.0, and one at rest
    // has a fully transparent fill.
    EXPECT_EQ(toolRowLook(false, true, true, label, primary).scale, 1.0);
    EXPECT_EQ(toolRowLook(false, false, true, label, primary).fill.alpha(), 0);
}

TEST(SidebarRules, DiskCardShowsTheShareDfPrints) {
    // {total, free, used}: the card's share is of used + free, rounded up, as df's Use%.
    EXPECT_EQ(diskUsageText(DiskSpace{}), "0% used");
    // 123.4 GB used over 123.4 + 376.6 = 500 GB gives 24.68 %, which rounds up to 25 %.
    EXPECT_EQ(diskUsageText(DiskSpace{500'000'000'000, 376'600'000'000, 123'400'000'000}), "25% used");  // 24.68
    EXPECT_EQ(diskUsageText(DiskSpace{100, 0, 100}), "100% used");
    // A disk with blocks reserved for root: 9 % of the whole disk, 25 % as df counts it.
    const DiskSpace reserved{1'000'000, 270'000, 90'000};
    EXPECT_EQ(diskUsageText(reserved), "25% used");
    // The bar takes the same 25 % share of the 200 width, so it is 50 wide.
    EXPECT_DOUBLE_EQ(diskBarWidth(200, reserved), 50.0);
    // The bar never draws narrower than 4. Both an empty disk and 0.1 % used (0.2 of 200) draw 4.
    EXPECT_DOUBLE_EQ(diskBarWidth(200, DiskSpace{}), 4.0);
    EXPECT_DOUBLE_EQ(diskBarWidth(200, DiskSpace{1000, 999, 1}), 4.0);
    EXPECT_DOUBLE_EQ(diskBarWidth(200, DiskSpace{1000, 500, 500}), 100.0);
}

TEST(SidebarRules, DiskCardNamesTheRootVolumeByItsLabel) {
    const struct {
        const char* label;
        const char* title;
    } cases[] = {
        {"", "System Disk"}, {"   ", "System Disk"}, {"debian-root", "debian-root"}, {" Data ", "Data"},
    };
    // Blank or whitespace-only labels fall back to "System Disk", and other labels are trimmed.
    // The label is printed in quotes so that any spaces show in a failure.
    for (const auto& c : cases) EXPECT_EQ(SystemMetrics::shownVolumeName(c.label), c.title) << "'" << c.label << "'";
}

TEST(SidebarRules, ChipAndHistoryButtonTexts) {
    EXPECT_EQ(accessChipText(true), "Full Disk Access");
    EXPECT_EQ(accessChipText(false), "Grant Access");
    EXPECT_EQ(accessChipSymbol(false), "exclamationmark.shield.fill");
    // Where no gate exists, the chip claims no permission, granted or missing.
    for (const bool granted : {false, true}) {
        EXPECT_EQ(accessChipText(granted, true), "No Permission Needed");
        EXPECT_EQ(accessChipSymbol(granted, true), "info.circle");
        EXPECT_EQ(accessChipColor(granted, true), Color::appBlue());
    }
    EXPECT_EQ(historyButtonColor(false, true, Qt::gray), Color::withOpacity(Qt::gray, 0.25));
    EXPECT_EQ(historyButtonColor(true, false, Qt::gray), Color::withOpacity(Qt::black, 0.75));
    // A failed toast carries the warning-triangle symbol, and a successful one colours its symbol
    // app green.
    EXPECT_EQ(ToastLook::symbol(false), "exclamationmark.triangle.fill");
    EXPECT_EQ(ToastLook::symbolColor(true), Color::appGreen());
}

}  // namespace
