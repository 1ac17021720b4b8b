// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include "platform/Symbols.h"
#include "shell/PaintChecks.h"
#include "shell/ShellFakes.h"
#include "shell/hub/AllToolsHubView.h"
#include "shell/hub/HubHeader.h"
#include "shell/hub/ToolCardLook.h"
#include "shell/hub/ToolCatalogue.h"
#include "shell/hub/ToolGridCard.h"
#include "style/Color.h"
#include "style/FittedLabel.h"

namespace {

QStringList titles(const QList<ToolCardItem>& cards) {
    QStringList out;
    for (const auto& card : cards) out << card.title;
    return out;
}

// Pins the catalogue's exact titles and order, then checks each card: it never targets the hub
// itself or the "All" category, its category is one the chip row offers, any badge it has carries
// text, and its icon names a symbol the platform has.
TEST(ToolCatalogue, FourteenCardsCoverEverySectionButTheHubOnce) {
    const auto& tools = ToolCatalogue::tools();
    EXPECT_EQ(titles(tools),
              (QStringList{"Zeruv Iror", "Disk Lens", "Applications", "Duplicate Files", "Large Files",
                           "AI Space Hub", "Developer Cleaner", "File Shredder", "Savings & Intelligence",
                           "System Vitals & Monitor", "Maintenance", "Browser Privacy", "Extensions",
                           "Startup Speed"}));
    // Collecting ids and sections into sets turns any repeat into a size below 14, so the two size
    // checks below prove that no id and no section appears twice.
    QSet<QString> ids;
    QSet<NavigationSection> sections;
    for (const auto& tool : tools) {
        ids.insert(tool.id());
        sections.insert(tool.section);
        EXPECT_NE(tool.section, NavigationSection::allTools);
        EXPECT_NE(tool.category, "All");
        EXPECT_TRUE(ToolCatalogue::categories().contains(tool.category)) << tool.category.toStdString();
        // A card without a badge has none at all, never an empty text.
        if (tool.badge) {
            EXPECT_FALSE(tool.badge->isEmpty());
        }
        EXPECT_TRUE(platform::hasSymbol(tool.icon)) << tool.icon.toStdString();
    }
    EXPECT_EQ(ids.size(), 14);
    EXPECT_EQ(sections.size(), 14);
    // Index 9 is "System Vitals & Monitor" in the order above, so this pins an id that does not
    // follow from the card's title.
    EXPECT_EQ(tools[9].id(), "ram_turbo");
    EXPECT_EQ(tools[0].badge, QString("POPULAR"));
    // A card without a badge holds std::nullopt, which the loop's `if` skips; this pins one such
    // card.
    EXPECT_FALSE(tools[1].badge.has_value());
    EXPECT_EQ(tools[0].color, tools[8].color);  // Zeruv Iror and Savings & Stats share FF6B4A
    // "All" leads the list as the no-filter choice, and the per-card check above keeps it off
    // every card.
    EXPECT_EQ(ToolCatalogue::categories(),
              (QStringList{"All", "Cleaning", "Performance", "Analytics", "Privacy", "Security"}));
}

TEST(ToolCatalogue, CategoryAndSearchTogetherPickTheCardsInCatalogueOrder) {
    struct Case {
        QString category, search;
        QStringList expected;  // empty with count set: only the count is checked
        int count;
    };
    // Category and search narrow together: "Cleaning" with "cleaner" keeps the same 2 cards that
    // "All" with "CLEANER" finds, while "Performance" with "cleaner" keeps 0 because neither match
    // is a Performance card.
    const Case cases[] = {
        {"All", "", {}, 14},
        {"Cleaning", "", {}, 7},
        {"Performance", "", {"System Vitals & Monitor", "Maintenance", "Extensions", "Startup Speed"}, 4},
        {"Analytics", "", {"Savings & Intelligence"}, 1},
        {"Privacy", "", {"Browser Privacy"}, 1},
        {"Security", "", {"File Shredder"}, 1},
        {"All", "plug-in", {"Extensions"}, 1},                        // through the subtitle
        {"All", "CLEANER", {"Applications", "Developer Cleaner"}, 2},        // any case, title or subtitle
        {"All", " ", {}, 14},                                                // a blank is a search too
        {"All", "nothing like this", {}, 0},
        {"Cleaning", "cleaner", {"Applications", "Developer Cleaner"}, 2},
        {"Performance", "cleaner", {}, 0},
        {"cleaning", "", {}, 0},                                             // category names match exactly
    };
    for (const auto& c : cases) {
        // filter takes the card list as an argument, and the expected titles appear in catalogue
        // order, so the result keeps the input's order.
        const auto shown = ToolCatalogue::filter(ToolCatalogue::tools(), c.category, c.search);
        EXPECT_EQ(shown.size(), c.count) << c.category.toStdString() << " / " << c.search.toStdString();
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(titles(shown), c.expected);
        }
    }
    // summaryLine builds its sentence from the count passed in, not from the catalogue's size.
    EXPECT_EQ(ToolCatalogue::summaryLine(14),
              "Explore all 14 native Linux maintenance, optimization, and privacy modules");
}

TEST(ToolCardLook, PinAndHoverLooks) {
    const QColor tool = Color::hex(u"10B981");
    // As the calls show, the second argument is hover and the third is pinned; the fourth changes
    // only the unpinned pin's opacity, giving 0.26 when true and 0.22 when false.
    const auto pinned = ToolCardLook::forCard(tool, false, true, true);
    EXPECT_EQ(pinned.pinSymbol, "pin.fill");
    EXPECT_EQ(pinned.pinTooltip, "Unpin from Sidebar");
    EXPECT_EQ(pinned.pinColor, Color::hex(u"0A84FF"));
    EXPECT_NEAR(pinned.pinBackground.alphaF(), 0.15, 0.005);

    const auto loose = ToolCardLook::forCard(tool, false, false, true);
    EXPECT_EQ(loose.pinSymbol, "pin");
    EXPECT_EQ(loose.pinTooltip, "Pin to Sidebar");
    EXPECT_NEAR(loose.pinColor.alphaF(), 0.26, 0.005);
    EXPECT_NEAR(ToolCardLook::forCard(tool, false, false, false).pinColor.alphaF(), 0.22, 0.005);
    // An unpinned pin has a fully transparent background, while a pinned one sits on a 15% tint of
    // its blue.
    EXPECT_EQ(loose.pinBackground.alpha(), 0);

    const auto hovered = ToolCardLook::forCard(tool, true, false, true);
    EXPECT_DOUBLE_EQ(hovered.borderWidth, 1.5);
    // A hovered card's border takes the tool's own accent at 40% opacity and 1.5 wide, and it
    // gains a shadow that the resting card lacks.
    EXPECT_EQ(hovered.border.rgb(), tool.rgb());
    EXPECT_NEAR(hovered.border.alphaF(), 0.4, 0.005);
    EXPECT_GT(hovered.shadow.alpha(), 0);
    EXPECT_EQ(loose.shadow.alpha(), 0);
    // between blends two looks by a fraction; at 0 and at 1 it must return each endpoint unchanged
    // under ==.
    EXPECT_EQ(ToolCardLook::between(loose, hovered, 0.0), loose);
    EXPECT_EQ(ToolCardLook::between(loose, hovered, 1.0), hovered);
}

TEST(AllToolsHubModel, StartsOnAllAndOpensAndPinsThroughTheApplicationState) {
    shelltest::Fixture fixture;
    auto state = fixture.makeState();
    // The model starts unfiltered, with "All", an empty search and no hovered card, and it acts
    // only through the AppState it wraps.
    AllToolsHubModel model(*state);
    EXPECT_EQ(model.selectedCategory(), "All");
    EXPECT_TRUE(model.searchText().isEmpty());
    EXPECT_FALSE(model.hoveredTool().has_value());
    EXPECT_EQ(model.filteredTools().size(), 14);

    state->navigateTo(NavigationSection::allTools);
    // Recording the history index first shows that opening a tool pushes exactly one new entry.
    const qint64 index = state->historyIndex();
    // Clearing the fake's recorded sounds leaves only the sounds openTool plays to compare.
    fixture.sounds.clear();
    model.openTool(NavigationSection::developer);
    EXPECT_EQ(state->currentSection(), NavigationSection::developer);
    EXPECT_EQ(state->historyIndex(), index + 1);
    EXPECT_EQ(fixture.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});

    // Pins go to the shared list; the last pin stays.
    state->setPinnedSections({NavigationSection::stats});
    // Trace: the list starts as [stats]; pinning shredder gives [stats, shredder]; unpinning it
    // gives [stats]; the unpin of stats, the last pin, is refused, so [stats] remains.
    model.togglePin(NavigationSection::shredder);
    EXPECT_TRUE(model.isPinned(NavigationSection::shredder));
    model.togglePin(NavigationSection::shredder);
    model.togglePin(NavigationSection::stats);
    EXPECT_TRUE(model.isPinned(NavigationSection::stats));
    EXPECT_EQ(state->pinnedSections(), QList<NavigationSection>{NavigationSection::stats});
}

TEST(AllToolsHubView, FiltersSearchesOpensAndPins) {
    shelltest::Fixture fixture;
    auto state = fixture.makeState();
    state->navigateTo(NavigationSection::allTools);
    AllToolsHubView hub(*state);
    // This drives the real widgets with simulated clicks and keystrokes, so the chips, search
    // field and clear button are checked through their own wiring.
    hub.resize(1000, 800);
    hub.show();
    ASSERT_EQ(hub.visibleCards().size(), 14);
    ASSERT_EQ(hub.header()->chips().size(), 6);

    // Chip indices follow the categories() order, so index 5 is Security and index 0 is All.
    QTest::mouseClick(hub.header()->chips()[5], Qt::LeftButton);  // "Security"
    ASSERT_EQ(hub.visibleCards().size(), 1);
    EXPECT_EQ(hub.visibleCards()[0]->tool().title, "File Shredder");
    EXPECT_TRUE(hub.visibleCards()[0]->isVisible());

    QTest::mouseClick(hub.header()->chips()[0], Qt::LeftButton);  // "All"
    EXPECT_FALSE(hub.header()->clearButton()->isVisible());
    // Typing "p" first shows the clear button appears on the first character; the rest of the text
    // then narrows the grid to the card whose subtitle matches.
    QTest::keyClicks(hub.header()->searchField(), "p");
    EXPECT_TRUE(hub.header()->clearButton()->isVisible());
    QTest::keyClicks(hub.header()->searchField(), "lug-in");
    ASSERT_EQ(hub.visibleCards().size(), 1);
    EXPECT_EQ(hub.visibleCards()[0]->tool().title, "Extensions");
    QTest::mouseClick(hub.header()->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(hub.header()->searchField()->text().isEmpty());
    EXPECT_FALSE(hub.header()->clearButton()->isVisible());
    EXPECT_EQ(hub.visibleCards().size(), 14);

    // The pin toggles the pin and stays on the hub; the card opens its tool.
    ToolGridCard* startup = hub.visibleCards()[13];
    // The pin's starting state comes from the fixture's stored pins, so the test checks for a flip
    // rather than assuming the card starts unpinned.
    const bool wasPinned = state->isSectionPinned(NavigationSection::startup);
    // A click on the pin must not also count as a click on the card: the section stays on
    // allTools.
    QTest::mouseClick(startup->pinButton(), Qt::LeftButton);
    EXPECT_NE(state->isSectionPinned(NavigationSection::startup), wasPinned);
    EXPECT_EQ(state->currentSection(), NavigationSection::allTools);
    EXPECT_EQ(startup->pinButton()->toolTip(), wasPinned ? "Pin to Sidebar" : "Unpin from Sidebar");

    // A point inside the card away from its pin opens the tool, in contrast with the pin click
    // above.
    QTest::mouseClick(startup, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(state->currentSection(), NavigationSection::startup);
}

// A search that matches nothing says so where the cards were, naming the search as typed (and the
// category when one is chosen); while any card shows, nothing is said.
TEST(AllToolsHubView, ASearchThatMatchesNothingSaysSo) {
    shelltest::Fixture fixture;
    auto state = fixture.makeState();
    const struct Case {
        QString category, search, says;
    } cases[] = {
        {"All", "disk", {}},
        {"All", "zzqx", "No tools match \u201C\u2068zzqx\u2069\u201D."},
        {"Security", "disk", "No tools in \u2068Security\u2069 match \u201C\u2068disk\u2069\u201D."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        // Each case gets a fresh model, so no category or search carries over from one case to the
        // next; all of them share one state.
        AllToolsHubModel model(*state);
        model.setSelectedCategory(c.category);
        model.setSearchText(c.search);
        // The search appears as typed inside curly quotes, wrapped in Unicode directional
        // isolates, and so does the category when one other than All is chosen.
        EXPECT_EQ(model.noMatchText(), c.says);
    }

    AllToolsHubView hub(*state);
    hub.resize(1024, 700);
    hub.show();
    // Waiting until the window is exposed settles layout and visibility before the label's
    // geometry is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hub));
    EXPECT_FALSE(hub.noMatchLabel()->isVisible());
    QTest::keyClicks(hub.header()->searchField(), "zzqx");
    EXPECT_TRUE(hub.visibleCards().isEmpty());
    ASSERT_TRUE(hub.noMatchLabel()->isVisible());
    EXPECT_EQ(hub.noMatchLabel()->shownLines().join(' '), "No tools match \u201C\u2068zzqx\u2069\u201D.");
    // In view, below the header, where the cards were.
    const QRect shown(hub.noMatchLabel()->mapTo(&hub, QPoint(0, 0)), hub.noMatchLabel()->size());
    EXPECT_TRUE(hub.rect().contains(shown)) << shown.y() << " " << shown.height();
    EXPECT_GT(shown.top(), hub.header()->height());
    QTest::mouseClick(hub.header()->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(hub.noMatchLabel()->isVisible());
    EXPECT_EQ(hub.visibleCards().size(), 14);
}

TEST(AllToolsHubView, PaintsItsBackgroundAndCardsInBothAppearances) {
    shelltest::Fixture fixture;
    auto state = fixture.makeState();
    AllToolsHubView hub(*state);
    hub.resize(1000, 700);
    hub.show();
    QApplication::processEvents();
    ToolGridCard* first = hub.visibleCards()[0];
    // The sampled point lies 4 pixels below the first card's top edge at its horizontal centre, so
    // it reads the card's fill and not the hub background.
    const QPoint inCard = first->mapTo(&hub, QPoint(first->width() / 2, 4));

    const QImage dark = painttest::grabIn(hub, true);
    // A pixel 3 pixels in from the bottom-right corner samples the hub's own background in each
    // appearance.
    EXPECT_EQ(dark.pixelColor(hub.width() - 3, hub.height() - 3), QColor(0x1E, 0x1E, 0x1E));
    EXPECT_TRUE(painttest::near(dark.pixelColor(inCard), QColor::fromRgbF(0.11f, 0.11f, 0.11f), 3));

    const QImage light = painttest::grabIn(hub, false);
    EXPECT_EQ(light.pixelColor(hub.width() - 3, hub.height() - 3), QColor(Qt::white));
    EXPECT_TRUE(painttest::near(light.pixelColor(inCard), QColor::fromRgbF(0.97f, 0.97f, 0.97f), 3));
    // The tool's accent colour shows in its icon tile.
    const QPoint tileCentre = first->mapTo(&hub, QPoint(12 + 22, first->height() / 2));
    // The check passes when some pixel in the 18 by 18 square around the point lies within 30 of
    // the first card's accent, which tolerates antialiasing and the glyph drawn over the tile.
    EXPECT_TRUE(painttest::contains(light, QRect(tileCentre - QPoint(9, 9), QSize(18, 18)),
                                    [](QColor c) { return painttest::near(c, Color::hex(u"FF6B4A"), 30); }));
}

}  // namespace
