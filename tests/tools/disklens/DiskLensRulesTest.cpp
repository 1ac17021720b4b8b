// SPDX-License-Identifier: GPL-3.0-or-later
// The screens' rules: faces, texts, the item theme, the folder outline and the grid's columns.

#include <gtest/gtest.h>

#include "DiskLensFixture.h"
#include "style/Color.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/ItemVisualTheme.h"

namespace R = DiskLensScreenRules;

// Each mode has a raw value and a title that can differ from its case name. The lookups accept
// only the exact raw string, so a case name such as "details" or a title-like word such as
// "Folders" finds nothing.
TEST(DiskLensModes, RawValuesTitlesAndLookUps) {
    EXPECT_EQ(DiskViewModes::rawValue(DiskViewMode::topSizes), "top_sizes");
    EXPECT_EQ(DiskViewModes::title(DiskViewMode::topSizes), "Top Sizes");
    EXPECT_EQ(DiskSortModes::rawValue(DiskSortMode::byFolder), "By folder");
    EXPECT_EQ(DiskRightPanelTabs::rawValue(DiskRightPanelTab::overview), "Storage");
    EXPECT_EQ(DiskRightPanelTabs::fromRawValue("Inspector"), DiskRightPanelTab::details);
    EXPECT_FALSE(DiskRightPanelTabs::fromRawValue("details"));
    EXPECT_EQ(DiskSortModes::fromRawValue("By age"), DiskSortMode::byAge);
    EXPECT_FALSE(DiskViewModes::fromRawValue("Folders"));
}

TEST(DiskLensRules, ScreenAndContentFaces) {
    using F = R::ScreenFace;
    // The three flags pick the whole screen: all off gives the empty face, and the first flag
    // alone gives loading.
    EXPECT_EQ(R::screenFace(false, false, false), F::empty);
    EXPECT_EQ(R::screenFace(true, false, false), F::loading);
    EXPECT_EQ(R::screenFace(true, true, true), F::explorer);  // a rescan keeps the explorer
    using C = R::ContentFace;
    // The first flag outranks the view mode and shows media discovery. Without it, the second flag
    // lets the mode choose, grid for folders and list for top sizes; with the second flag off,
    // either mode gives no match.
    EXPECT_EQ(R::contentFace(true, true, DiskViewMode::folders), C::mediaDiscovery);
    EXPECT_EQ(R::contentFace(false, true, DiskViewMode::folders), C::grid);
    EXPECT_EQ(R::contentFace(false, true, DiskViewMode::topSizes), C::list);
    EXPECT_EQ(R::contentFace(false, false, DiskViewMode::topSizes), C::noMatch);
}

TEST(DiskLensRules, NoMatchAndDiscoveryTexts) {
    // Each row checks the title, the message and the show-all button for the same kind and query.
    // Any non-empty query, even " x " with its spaces kept and quoted as typed, switches to the
    // search message. Only the all kind with an empty query hides the show-all button.
    struct Case {
        DiskFileType kind;
        QString query;
        QString title, message;
        bool showAll;
    } cases[] = {
        {DiskFileType::all, "", "No Items Found", "No items found in 'Music'.", false},
        {DiskFileType::pdf, "", "No PDFs Found", "No pdfs found in 'Music'.", true},
        {DiskFileType::pdf, " x ", "No PDFs Found", "No items match your search ' x '.", true},
        {DiskFileType::all, "zz", "No Items Found", "No items match your search 'zz'.", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::noMatchTitle(c.kind), c.title);
        EXPECT_EQ(R::noMatchMessage(c.kind, c.query, "Music"), c.message);
        EXPECT_EQ(R::showsShowAllButton(c.kind, c.query), c.showAll);
    }
    EXPECT_EQ(R::mediaDiscoveryTitle(DiskFileType::image), "Scanning for Images...");
    EXPECT_EQ(R::mediaDiscoveryMessage("Pictures"), "Discovering matching files in 'Pictures'");
    // The filter menu names a group for the kind, so zip reads "Archives", while the grid title
    // for all reads "All Items".
    EXPECT_EQ(R::filterMenuTitle(DiskFileType::all), "Filter: All");
    EXPECT_EQ(R::filterMenuTitle(DiskFileType::zip), "Filter: Archives");
    EXPECT_EQ(R::gridTitle(DiskFileType::all), "All Items");
    EXPECT_EQ(R::gridTitle(DiskFileType::video), "Videos");
    EXPECT_EQ(R::selectAllTitle(true), "Deselect All");
    EXPECT_EQ(R::selectAllTitle(false), "Select All");
}

TEST(DiskLensRules, DrawerTexts) {
    // Sizes use decimal units: 1,200,000,000 bytes gives "1.2 GB", 5,000 gives "5 KB", and zero is
    // spelled "Zero KB". The boolean switches every text to the permanent-delete wording and icon.
    EXPECT_EQ(R::drawerCountText(1), "1 item staged for cleanup");
    EXPECT_EQ(R::drawerSummary(1'200'000'000, false), "Total: 1.2 GB \u2022 Move to Trash");
    EXPECT_EQ(R::drawerSummary(0, true), "Total: Zero KB \u2022 Permanent Delete");
    EXPECT_EQ(R::drawerButtonTitle(5'000, false), "Move to Trash (5 KB)");
    EXPECT_EQ(R::drawerButtonTitle(5'000, true), "Permanently Delete (5 KB)");
    EXPECT_EQ(R::drawerIcon(true), "bolt.slash.fill");
    EXPECT_EQ(R::drawerIcon(false), "trash.fill");
}

TEST(DiskLensRules, CardTexts) {
    // A fixed now at 15:00 keeps the relative dates below the same on every run.
    const QDateTime now(QDate(2026, 12, 12), QTime(15, 0));
    const auto png = DiskNode::create("/f/shot.png", false, 10, 1, now.addSecs(-3600));
    const auto bare = DiskNode::create("/f/README", false, 10, 1);
    const auto folder = DiskNode::create("/f/Stuff", true, 10, 1);
    // The folder's meta counts its direct children, two here, hence "2 items"; one child below
    // gives the singular "1 item".
    folder->children = {bare, png};
    // A folder named like an app bundle is still chipped "FOLDER".
    const auto bundle = DiskNode::create("/f/Tool.app", true, 10, 1);
    EXPECT_EQ(R::cardChip(*png), "IMAGE \u2022 PNG");
    EXPECT_EQ(R::cardChip(*bare), "FILE");
    EXPECT_EQ(R::cardChip(*folder), "FOLDER");
    EXPECT_EQ(R::cardChip(*bundle), "FOLDER");
    // The picture changed an hour before now, so its meta is only the time, "2:00 PM"; the file
    // created without a date shows no meta.
    EXPECT_EQ(R::cardMeta(*png, now), "2:00 PM");
    EXPECT_EQ(R::cardMeta(*bare, now), "");
    EXPECT_EQ(R::cardMeta(*folder, now), "2 items");
    const auto lone = DiskNode::create("/f/Lone", true, 10, 1);
    lone->children = {bare};
    EXPECT_EQ(R::cardMeta(*lone, now), "1 item");
    // One day back reads "Yesterday", and a date in an earlier year shows no year. A date three
    // days ahead is written as its day, "Dec 15", not as a relative word.
    EXPECT_EQ(R::cardDate(now.addDays(-1), now), "Yesterday");
    EXPECT_EQ(R::cardDate(QDateTime(QDate(2025, 3, 4), QTime(9, 0)), now), "Mar 4");
    EXPECT_EQ(R::cardDate(now.addDays(3), now), "Dec 15");
    EXPECT_EQ(R::stageToggleTooltip(true), "Remove from cleanup selection");
    EXPECT_EQ(R::stageMenuTitle(false), "Select for Cleanup");
    EXPECT_EQ(R::openMenuTitle(false), "Open File");
}

TEST(DiskLensRules, TopSizesTexts) {
    // The share is part over total, so 123 of 1000 gives 12.3%. A zero or negative total gives
    // 0.0% rather than a division.
    EXPECT_EQ(R::shareText(R::share(123, 1000)), "12.3%");
    EXPECT_EQ(R::shareText(R::share(5, 0)), "0.0%");
    EXPECT_EQ(R::shareText(R::share(5, -3)), "0.0%");
    const auto folder = DiskNode::create("/f/Stuff", true, 10, 1);
    // A folder with no children counts "0", while a file counts itself as "1".
    EXPECT_EQ(R::itemsText(*folder), "0");
    EXPECT_EQ(R::itemsText(*DiskNode::create("/f/a", false, 1, 1)), "1");
}

// A row of the top sizes list says what its card says: a folder something is mounted on shows no
// size, share or count (its card: "Mounted folder, not counted"), a link no size of its own, a
// lower bound is said as one, and a plain item keeps its figures.
TEST(DiskLensRules, ATopSizesRowSaysWhatItsCardSays) {
    // The folder's size of 1000 is the total every row's share is taken from: 123 of it gives
    // 12.3% and 400 gives 40.0%.
    const auto folder = DiskNode::create("/h", true, 1000, 0);
    const auto file = DiskNode::create("/h/a.bin", false, 123, 1);
    const auto mounted = DiskNode::create("/h/media", true, 0, 1);
    mounted->isMountPoint = true;
    const auto partial = DiskNode::create("/h/locked", true, 400, 1);
    partial->isPartial = true;
    const auto link = DiskNode::create("/h/to-data", false, 0, 1);
    // The seen value pairs the home with an optional link target, and only the link's case carries
    // one.
    const InspectorRules::Seen plain{"/h", std::nullopt};
    const InspectorRules::Seen leads{"/h", QStringLiteral("/srv/data")};
    // The em dash is the row's mark for a figure it does not show.
    const QString none = QStringLiteral("\u2014");
    const struct Case {
        const char* name;
        DiskNode::Ptr node;
        InspectorRules::Seen seen;
        QString items, share, size, note;
        double fraction;
    } cases[] = {
        {"a file", file, plain, "1", "12.3%", file->formattedSize(), "", 0.123},
        {"a mounted folder", mounted, plain, none, none, none, "Mounted folder, not counted", 0.0},
        {"a folder read in part", partial, plain, "0", "40.0%", "\u2265 " + partial->formattedSize(), "", 0.4},
        {"a link", link, leads, "1", none, none, R::cardFace(*link, leads).meta, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const R::CardFace card = R::cardFace(*c.node, c.seen);
        // The row takes the same node and seen value as the card, plus the total that turns its
        // size into a share and a bar fraction.
        const R::RowFace row = R::rowFace(*c.node, c.seen, folder->size);
        EXPECT_EQ(row.items, c.items);
        EXPECT_EQ(row.share, c.share);
        EXPECT_EQ(row.size, c.size);
        EXPECT_EQ(row.note, c.note);
        EXPECT_DOUBLE_EQ(row.fraction, c.fraction);
        // The row's size is the card's wherever the card shows one; where it shows none, the row
        // says the card's words beside the name.
        if (card.size.isEmpty()) EXPECT_EQ(row.note, card.meta);
        else EXPECT_EQ(row.size, card.size);
        // No row falls back to a zero size: the mounted folder and the link show the dash instead.
        EXPECT_NE(row.size, "Zero KB");
    }
}

// The gap between cells is 14. Width 404 fits two cells of 195 (2×195+14), while 403 keeps one
// cell capped at 300. Width 500 gives (500−14)/2 = 243, 700 gives (700−28)/3 = 224, and 1200 gives
// (1200−56)/5 = 228.8, cut to 228.
TEST(DiskLensRules, GridColumnsFitBetween195And300Points) {
    struct Case {
        int width, count, cell;
    } cases[] = {{100, 1, 195}, {195, 1, 195}, {403, 1, 300}, {404, 2, 195}, {500, 2, 243}, {700, 3, 224}, {1200, 5, 228}};
    for (const auto& c : cases) {
        const auto g = R::gridColumns(c.width);
        EXPECT_EQ(g.count, c.count) << c.width;
        EXPECT_EQ(g.cellWidth, c.cell) << c.width;
        // Below 195 the single cell keeps its 195 and overflows, so the fit check is skipped.
        if (c.width >= 195) {
            EXPECT_LE(g.count * g.cellWidth + (g.count - 1) * 14, c.width);
        }
    }
}

// A directory takes the folder set whatever its kind, while a file takes the accent of its kind.
TEST(ItemVisualTheme, DirectoriesTakeTheFolderSetAndFilesTheirKindsAccent) {
    for (DiskFileType kind : {DiskFileType::app, DiskFileType::pdf}) {
        const auto t = ItemVisualTheme::theme(kind, true);
        EXPECT_EQ(t.name, "Folder");
        EXPECT_EQ(t.accentColor, Color::hex(u"0A84FF"));
    }
    const auto other = ItemVisualTheme::theme(DiskFileType::other, false);
    EXPECT_EQ(other.accentColor, Color::hex(u"8E8E93"));
    // Other and all share the grey accent.
    EXPECT_EQ(other.accentColor, ItemVisualTheme::theme(DiskFileType::all, false).accentColor);
    EXPECT_EQ(other.name, "FILE");
    const auto pdf = ItemVisualTheme::theme(DiskFileType::pdf, false);
    EXPECT_EQ(pdf.accentColor, Color::hex(u"FF3B30"));
    // Fills and borders are the same for every kind, so only the accent differs, and the icon is
    // drawn in that accent.
    for (DiskFileType kind : DiskFileTypes::allCases()) {
        const auto t = ItemVisualTheme::theme(kind, false);
        EXPECT_EQ(t.fillDark, pdf.fillDark);
        EXPECT_EQ(t.fillLight, pdf.fillLight);
        EXPECT_EQ(t.borderDark, pdf.borderDark);
        EXPECT_EQ(t.borderLight, pdf.borderLight);
        EXPECT_EQ(t.iconFg, t.accentColor);
    }
}

TEST(FolderTabShape, TabWidthRadiusAndInsetFollowTheirRules) {
    const FolderTabShape shape{0.5, 14, 10, 0};
    // The cases show the tab at half the frame's width, raised to 55 for a 100-wide frame and
    // capped at 130 for a 300-wide one.
    EXPECT_DOUBLE_EQ(shape.tabWidth(QRectF(0, 0, 100, 100)), 55);
    EXPECT_DOUBLE_EQ(shape.tabWidth(QRectF(0, 0, 200, 100)), 100);
    EXPECT_DOUBLE_EQ(shape.tabWidth(QRectF(0, 0, 300, 100)), 130);
    // Insetting by 1 lowers the radius from 10 to 9. Insets add up, 1 + 0.5 = 1.5, and leave the
    // tab height alone.
    EXPECT_DOUBLE_EQ(shape.inset(1).radius(), 9);
    EXPECT_DOUBLE_EQ((FolderTabShape{0.5, 14, 3, 2}).radius(), 2);
    EXPECT_DOUBLE_EQ(shape.inset(1).inset(0.5).insetAmount, 1.5);
    EXPECT_DOUBLE_EQ(shape.inset(1).inset(0.5).tabHeight, 14);

    // A border of width 2 drawn inside the outline stays inside the frame, corners included.
    const QRectF frame(10, 20, 200, 108);
    // The outline is inset by half the stroke width so a centred stroke of 2 ends on the frame's
    // edge; the 1e-9 absorbs rounding.
    const QPainterPath border = shape.inset(1).path(frame);
    const QRectF bounds = border.boundingRect();
    EXPECT_GE(bounds.left(), frame.left() + 1 - 1e-9);
    EXPECT_GE(bounds.top(), frame.top() + 1 - 1e-9);
    EXPECT_LE(bounds.right(), frame.right() - 1 + 1e-9);
    EXPECT_LE(bounds.bottom(), frame.bottom() - 1 + 1e-9);
    // The notch right of the tab lies outside; the tab and the body inside.
    const QPainterPath fill = shape.path(frame);
    // Points 5 below the top: 20 from the left lies in the tab, and 20 from the right lies in the
    // notch. At 30 below the top the same spot lies in the body.
    EXPECT_TRUE(fill.contains(QPointF(frame.left() + 20, frame.top() + 5)));
    EXPECT_FALSE(fill.contains(QPointF(frame.right() - 20, frame.top() + 5)));
    EXPECT_TRUE(fill.contains(QPointF(frame.right() - 20, frame.top() + 30)));
}
