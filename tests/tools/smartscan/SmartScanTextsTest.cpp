// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan screen's text, symbol and enabling rules, and what a clean tells the user.

#include <gtest/gtest.h>

#include "tools/smartscan/SmartScanTexts.h"

namespace {

using namespace SmartScanTexts;

TEST(SmartScanTexts, HeroFollowsCleaningThenScanning) {
    struct Case { bool cleaning, scanning; QString title, subtitle, icon; };
    const QList<Case> cases{
        {false, false, "Zeruv Iror", "Give your computer a quick tune-up! One click to clean caches, build clutter, and boost speed.", "wand.and.stars"},
        {false, true, "Scanning System Domains...", "status", "arrow.triangle.2.circlepath"},
        {true, true, "Cleaning System Caches...", "Safely clearing unneeded junk, caches, and reclaiming your storage...", "arrow.triangle.2.circlepath"},
        {true, false, "Cleaning System Caches...", "Safely clearing unneeded junk, caches, and reclaiming your storage...", "wand.and.stars"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heroTitle(c.cleaning, c.scanning), c.title);
        EXPECT_EQ(heroSubtitle(c.cleaning, c.scanning, "status"), c.subtitle);
        EXPECT_EQ(heroIconName(c.scanning), c.icon);
    }
}

TEST(SmartScanTexts, PercentCutsTheFraction) {
    const QList<QPair<double, QString>> cases{{0.0, "0%"}, {0.05, "5%"}, {0.2, "20%"}, {0.45, "45%"},
                                             {0.7, "70%"}, {0.9, "90%"}, {0.999, "99%"}, {1.0, "100%"}};
    for (const auto& [progress, text] : cases) EXPECT_EQ(percentText(progress), text) << progress;
}

TEST(SmartScanTexts, HeaderAndCleanButton) {
    EXPECT_EQ(headerTitle(0), "Zero KB Cleanable Space Found");
    EXPECT_EQ(headerTitle(7'300'000'000), "7.3 GB Cleanable Space Found");
    // What was found and what is selected are said apart: found leftovers left unticked are no
    // "Zero KB Cleanable Space Found".
    struct Said { qint64 selected, scanned; QString subtitle; };
    for (const Said& c : QList<Said>{
             {0, 0, "Nothing to clean: your computer is tidy."},
             {0, 8'400'000, "Nothing selected yet: tick what to clean below."},
             {3'100'000, 8'400'000, "3.1 MB of it selected. Tick more below or clean now."},
             {8'400'000, 8'400'000, "All of it selected. Ready to tidy up and optimize your computer?"}})
        EXPECT_EQ(headerSubtitle(c.selected, c.scanned), c.subtitle) << c.selected << " of " << c.scanned;
    // Nothing offered because a rule or a bound held it back is not "tidy": the cards say why.
    EXPECT_EQ(headerSubtitle(0, 0, true), "Nothing offered to clean: the cards below say what was held back and why.");
    EXPECT_EQ(headerSubtitle(0, 8'400'000, true), "Nothing selected yet: tick what to clean below.");
    // What a clean moved to the Trash is not held back; what a card holds back is said first.
    EXPECT_EQ(headerSubtitle(0, 0, false, true),
              "Nothing left to clean: what the clean moved to the Trash is listed there; Rescan to offer it for emptying.");
    EXPECT_EQ(headerSubtitle(0, 0, true, true), "Nothing offered to clean: the cards below say what was held back and why.");
    EXPECT_EQ(headerSubtitle(0, 0, false, false), "Nothing to clean: your computer is tidy.");
    EXPECT_EQ(cleanButtonTitle(false, 0), "Clean Zero KB");
    EXPECT_EQ(cleanButtonTitle(true, 5000), "Cleaning...");
    EXPECT_FALSE(cleanButtonEnabled(false, 0));
    EXPECT_FALSE(cleanButtonEnabled(true, 5000));
    EXPECT_TRUE(cleanButtonEnabled(false, 1));
    EXPECT_EQ(cleanButtonIcon(DeletionMode::permanentDelete), "bolt.fill");
    EXPECT_EQ(cleanButtonIcon(DeletionMode::moveToTrash), "wand.and.stars");
    EXPECT_EQ(permanentAlertMessage(1'500'000),
              "This will permanently erase 1.5 MB from your computer immediately without moving them to Trash. "
              "This cannot be undone.");
    // In the Trash mode only what is already in a Trash goes for good, and the question says so.
    EXPECT_EQ(permanentAlertMessage(1'500'000, DeletionMode::moveToTrash, 1'500'000),
              "Emptying the selected Trash items permanently erases 1.5 MB. This cannot be undone.");
    EXPECT_EQ(permanentAlertMessage(2'000'000, DeletionMode::moveToTrash, 1'500'000),
              "Emptying the selected Trash items permanently erases 1.5 MB. This cannot be undone. "
              "The other 500 KB selected go to the Trash.");
    // A file whose other name stays outside the Trash frees nothing: the question says both figures.
    EXPECT_EQ(permanentAlertMessage(62'900'000, DeletionMode::moveToTrash, 62'900'000, 0),
              "The selected Trash items hold 62.9 MB, of which Zero KB frees space (their files keep other names "
              "outside the Trash). Emptying them cannot be undone.");
    EXPECT_EQ(permanentAlertMessage(1'500'000, DeletionMode::moveToTrash, 1'500'000, 1'500'000),
              "Emptying the selected Trash items permanently erases 1.5 MB. This cannot be undone.");
}

TEST(SmartScanTexts, SelectAllBarComparesBytes) {
    struct Case { qint64 selected, scanned; QString title, icon; bool all; };
    const QList<Case> cases{
        {0, 0, "Select All Items", "square", false},  // nothing scanned never counts as all selected
        {0, 900, "Select All Items", "square", false},
        {300, 900, "Select All Items", "minus.square.fill", false},
        {900, 900, "Deselect All Items", "checkmark.square.fill", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selectAllTitle(c.selected, c.scanned), c.title);
        EXPECT_EQ(selectAllIcon(c.selected, c.scanned), c.icon);
        EXPECT_EQ(allSelected(c.selected, c.scanned), c.all);
    }
    EXPECT_EQ(selectionCountText(3, 1'250'000), "3 items selected (1.3 MB)");
    EXPECT_FALSE(categoryChecked(0));
    EXPECT_TRUE(categoryChecked(1));
    // A category with some of its items ticked shows the partial mark, not a full tick.
    EXPECT_EQ(categoryCheckboxIcon(0, 900), "square");
    EXPECT_EQ(categoryCheckboxIcon(30, 900), "minus.square.fill");
    EXPECT_EQ(categoryCheckboxIcon(900, 900), "checkmark.square.fill");
}

TEST(SmartScanTexts, CleanToastTellsWhatReallyHappened) {
    auto outcome = [](qint64 bytes, int removed, int failed) {
        CleanOutcome o;
        o.freedBytes = bytes;
        for (int i = 0; i < removed; ++i) o.removed << QString("/r%1").arg(i);
        for (int i = 0; i < failed; ++i) o.failed << QString("/f%1").arg(i);
        return o;
    };
    struct Case { DeletionMode mode; CleanOutcome others, trash; CleanToast toast; };
    const QList<Case> cases{
        {DeletionMode::moveToTrash, outcome(2'000'000, 2, 0), {}, {"Cleanup Complete", "Safely moved 2 MB to the Trash.", true}},
        {DeletionMode::moveToTrash, {}, outcome(4000, 1, 0), {"Cleanup Complete", "Permanently deleted 4 KB from the Trash.", true}},
        {DeletionMode::permanentDelete, outcome(2'000'000, 2, 0), outcome(4000, 1, 0), {"Cleanup Complete", "Permanently deleted 2 MB.", true}},
        {DeletionMode::moveToTrash, outcome(0, 0, 1), {}, {"Cleanup Incomplete", "Safely moved Zero KB to the Trash. 1 item could not be removed and stays listed: " + QString(QChar(0x2068)) + "f0" + QChar(0x2069) + ".", false}},
        // Trash entries whose files keep other names go and free nothing: the toast still says they went.
        {DeletionMode::moveToTrash, {}, outcome(0, 1, 0),
         {"Cleanup Complete", "Permanently deleted 1 item from the Trash. It freed no space: another name keeps its data.", true}},
        {DeletionMode::moveToTrash, outcome(2'000'000, 2, 0), outcome(0, 3, 0),
         {"Cleanup Complete",
          "Safely moved 2 MB to the Trash. Permanently deleted 3 items from the Trash. They freed no space: other names keep their data.",
          true}},
    };
    for (const Case& c : cases) EXPECT_EQ(cleanToast(c.mode, c.others, c.trash), c.toast) << c.toast.message.toStdString();
    EXPECT_EQ(ledgerNotes(DeletionMode::moveToTrash), "Move to Trash across system domains");
    EXPECT_EQ(ledgerNotes(DeletionMode::permanentDelete), "Delete Permanently across system domains");
}

}  // namespace
