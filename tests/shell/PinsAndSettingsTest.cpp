// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ShellFakes.h"

using namespace shelltest;
using S = NavigationSection;

namespace {

// Store key shared by every pins test: the state reads the pinned list from it when it is made and
// writes the whole list back after each edit.
const QString kPins = "vellomar.pinned_sections_v3";

TEST(AppStatePins, StoredPinsAreDeduplicatedAndUnknownNamesDropped) {
    Fixture fx;
    // Duplicates keep their first place and unknown names are dropped, while "ram_turbo" loads as
    // the vitals section, as the expected list below shows.
    fx.store->setStringList(kPins, {"stats", "no_such_tool", "stats", "explore", "ram_turbo", "explore"});
    auto state = fx.makeState();
    EXPECT_EQ(state->pinnedSections(), (QList<S>{S::stats, S::explore, S::vitals}));
    // Loading never writes the store.
    EXPECT_EQ(fx.store->stringListValue(kPins)->size(), 6);
}

TEST(AppStatePins, NothingUsableStoredGivesTheDefaultsWithoutWritingThem) {
    // Three cases come out the same: no entry, an empty list, and a list with no known name.
    // "Smart_Scan" counts as unknown because names match case by case.
    for (const auto& stored : {std::optional<QStringList>{}, std::optional<QStringList>{QStringList{}},
                               std::optional<QStringList>{QStringList{"bogus", "Smart_Scan"}}}) {
        Fixture fx;
        if (stored) fx.store->setStringList(kPins, *stored);
        auto state = fx.makeState();
        EXPECT_EQ(state->pinnedSections(), NavigationSections::defaultPinned());
        // Comparing with the optional itself shows that an absent entry stays absent, not merely
        // unchanged.
        EXPECT_EQ(fx.store->stringListValue(kPins), stored);
    }
    Fixture fx;
    fx.store->setString(kPins, "smart_scan");  // the wrong type reads as nothing stored
    EXPECT_EQ(fx.makeState()->pinnedSections(), NavigationSections::defaultPinned());
}

TEST(AppStatePins, FavouritesAreTheFirstFourOnlyFromFiveOn) {
    Fixture fx;
    fx.store->setStringList(kPins, {"smart_scan", "explore", "uninstaller", "duplicates"});
    auto state = fx.makeState();
    // With exactly four pins, all four are favourites and nothing spills over.
    EXPECT_EQ(state->top4Pinned().size(), 4);
    EXPECT_TRUE(state->otherPinned().isEmpty());
    // Toggling an unpinned section appends it, so the fifth pin lands in otherPinned and the store
    // gets the five names in order.
    state->togglePin(S::stats);
    EXPECT_EQ(state->top4Pinned(), (QList<S>{S::smartScan, S::explore, S::uninstaller, S::duplicates}));
    EXPECT_EQ(state->otherPinned(), QList<S>{S::stats});
    EXPECT_EQ(fx.store->stringListValue(kPins),
              (QStringList{"smart_scan", "explore", "uninstaller", "duplicates", "stats"}));
}

TEST(AppStatePins, TheLastPinCannotBeRemoved) {
    Fixture fx;
    fx.store->setStringList(kPins, {"stats", "explore"});
    auto state = fx.makeState();
    // Removing one of two pins works; the next toggle would empty the list and is refused, with no
    // sound for either step.
    state->togglePin(S::explore);
    EXPECT_EQ(state->pinnedSections(), QList<S>{S::stats});
    state->togglePin(S::stats);
    EXPECT_EQ(state->pinnedSections(), QList<S>{S::stats});
    EXPECT_EQ(fx.store->stringListValue(kPins), QStringList{"stats"});
    EXPECT_TRUE(fx.sounds.isEmpty());
}

TEST(AppStatePins, PinToTopMovesOrAddsTheSectionFirst) {
    Fixture fx;
    fx.store->setStringList(kPins, {"smart_scan", "explore", "stats"});
    auto state = fx.makeState();
    // An already pinned section is moved to the front (stats from index 2 to 0). An unpinned one
    // is inserted at the front, so the list grows from three to four.
    state->pinToTop(S::stats);
    EXPECT_EQ(state->pinnedSections(), (QList<S>{S::stats, S::smartScan, S::explore}));
    state->pinToTop(S::allTools);
    EXPECT_EQ(state->pinnedSections(), (QList<S>{S::allTools, S::stats, S::smartScan, S::explore}));
    EXPECT_EQ(fx.store->stringListValue(kPins), (QStringList{"all_tools", "stats", "smart_scan", "explore"}));
}

TEST(AppStatePins, DragMovesTakeTheTargetsPlace) {
    // Each case gives the moved section, its drop target, the list expected afterwards, and
    // whether one sound should play.
    struct Case {
        S from, to;
        QList<S> expected;
        bool moved;
    };
    const QList<S> start{S::smartScan, S::explore, S::uninstaller, S::duplicates};  // A B C D
    const Case cases[] = {
        {S::smartScan, S::uninstaller, {S::explore, S::uninstaller, S::smartScan, S::duplicates}, true},
        {S::duplicates, S::explore, {S::smartScan, S::duplicates, S::explore, S::uninstaller}, true},
        {S::explore, S::explore, start, false},
        {S::stats, S::explore, start, false},
        {S::explore, S::stats, start, false},
    };
    for (const Case& c : cases) {
        Fixture fx;
        fx.store->setStringList(kPins, {"smart_scan", "explore", "uninstaller", "duplicates"});
        auto state = fx.makeState();
        state->movePinnedSection(c.from, c.to);
        EXPECT_EQ(state->pinnedSections(), c.expected);
        EXPECT_EQ(fx.sounds.size(), c.moved ? 1 : 0);
    }
}

TEST(AppStatePins, OffsetMovesAndWholeListReorder) {
    Fixture fx;
    fx.store->setStringList(kPins, {"smart_scan", "explore", "uninstaller", "duplicates", "stats"});
    auto state = fx.makeState();
    // The offset counts in the list before the move. A and C are taken out and set before E, which
    // was at index 4, giving B D A C E.
    state->movePinnedSection(QList<int>{0, 2}, 4);  // A and C before E
    EXPECT_EQ(state->pinnedSections(), (QList<S>{S::explore, S::duplicates, S::smartScan, S::uninstaller, S::stats}));
    state->movePinnedSection(QList<int>{4}, 0);
    EXPECT_EQ(state->pinnedSections(), (QList<S>{S::stats, S::explore, S::duplicates, S::smartScan, S::uninstaller}));
    // An offset equal to the count, 5, sends the section to the end.
    state->movePinnedSection(QList<int>{0}, 5);
    EXPECT_EQ(state->pinnedSections().last(), S::stats);
    // A whole-list reorder is stored as given, so the repeated name is kept, unlike loading, which
    // deduplicates.
    state->reorderPinnedSections({S::aiHub, S::aiHub});
    EXPECT_EQ(fx.store->stringListValue(kPins), (QStringList{"ai_hub", "ai_hub"}));
}

TEST(AppStatePins, ResetRestoresTheDefaultsAndSaysSo) {
    Fixture fx;
    fx.store->setStringList(kPins, {"stats"});
    auto state = fx.makeState();
    // Unlike loading an unusable list, reset writes the defaults, all 14 names, and raises a
    // success toast.
    state->resetPinnedToDefaults();
    EXPECT_EQ(state->pinnedSections(), NavigationSections::defaultPinned());
    EXPECT_EQ(fx.store->stringListValue(kPins)->size(), 14);
    ASSERT_TRUE(state->currentToast().has_value());
    EXPECT_EQ(state->currentToast()->title, "Sidebar Reset");
    EXPECT_EQ(state->currentToast()->message, "Restored default Favorites and pinned tools.");
    EXPECT_TRUE(state->currentToast()->isSuccess);
}

TEST(AppStateSettings, StoredValuesLoadAndAreWrittenBack) {
    Fixture fx;
    // Sound effects live in a global Theme setting, not in the fixture. Turning it off first lets
    // the load be seen switching it on, and it is turned off again after the check so later tests
    // start from off.
    Theme::setSoundEffectsEnabled(false);
    fx.store->setBool("vellomar.sound_effects", true);
    fx.store->setInteger("harborstead.low_disk_gb", 55);
    fx.store->setInteger("harborstead.trash_reminder_gb", 4);
    fx.store->setStringList("harborstead.ignore_paths", {"/home/u/keep", "/home/u/also"});
    // The deletion mode is stored as its long title. Keys under both prefixes are read by the same
    // state.
    fx.store->setString("harborstead.default_deletion_mode", "Delete Permanently (Free Space Immediately)");
    auto state = fx.makeState();
    EXPECT_TRUE(Theme::soundEffectsEnabled());
    Theme::setSoundEffectsEnabled(false);
    EXPECT_EQ(state->lowDiskWarningThresholdGB(), 55);
    EXPECT_EQ(state->trashReminderGB(), 4);
    EXPECT_EQ(state->customIgnorePaths(), (QStringList{"/home/u/keep", "/home/u/also"}));
    EXPECT_EQ(state->defaultDeletionMode(), DeletionMode::permanentDelete);
}

TEST(AppStateSettings, WrongTypesAndUnknownModesKeepTheDefaults) {
    Fixture fx;
    // Each key holds a value of the wrong type, or a mode title that matches no mode exactly.
    // Every one falls back to its default: 30 GB, 10 GB, an empty list and move to trash.
    fx.store->setString("vellomar.sound_effects", "yes");
    fx.store->setString("harborstead.low_disk_gb", "55");
    fx.store->setBool("harborstead.trash_reminder_gb", true);
    fx.store->setString("harborstead.ignore_paths", "/home/u/keep");
    fx.store->setString("harborstead.default_deletion_mode", "Delete Permanently");
    Theme::setSoundEffectsEnabled(false);
    auto state = fx.makeState();
    EXPECT_FALSE(Theme::soundEffectsEnabled());
    EXPECT_EQ(state->lowDiskWarningThresholdGB(), 30);
    EXPECT_EQ(state->trashReminderGB(), 10);
    EXPECT_TRUE(state->customIgnorePaths().isEmpty());
    EXPECT_EQ(state->defaultDeletionMode(), DeletionMode::moveToTrash);
    // Nothing valid was loaded, so nothing was written over the odd values.
    EXPECT_EQ(fx.store->stringValue("harborstead.default_deletion_mode"), "Delete Permanently");
}

TEST(AppStateSettings, EveryAssignmentIsStoredAtOnceUnderItsKey) {
    Fixture fx;
    {
        // The state is destroyed before the store is read, so the values below were written by the
        // setters themselves. The mode is set twice and only the last value stays.
        auto state = fx.makeState();
        state->setDefaultDeletionMode(DeletionMode::permanentDelete);
        state->setLowDiskWarningThresholdGB(12);
        state->setTrashReminderGB(3);
        state->setCustomIgnorePaths({"/a"});
        state->setDefaultDeletionMode(DeletionMode::moveToTrash);
    }
    EXPECT_EQ(fx.store->stringValue("harborstead.default_deletion_mode"), "Move to Trash (Safe & Reversible)");
    EXPECT_EQ(fx.store->integerValue("harborstead.low_disk_gb"), 12);
    EXPECT_EQ(fx.store->integerValue("harborstead.trash_reminder_gb"), 3);
    EXPECT_EQ(fx.store->stringListValue("harborstead.ignore_paths"), QStringList{"/a"});
    // A fresh state built on the same store reads the written values back.
    auto reloaded = fx.makeState();
    EXPECT_EQ(reloaded->lowDiskWarningThresholdGB(), 12);
    EXPECT_EQ(reloaded->customIgnorePaths(), QStringList{"/a"});
}

TEST(AppStateSettings, IgnoreListEditsToastAndRemoveEveryCopy) {
    Fixture fx;
    // The stored duplicate "/x" is loaded as it is, so the list has three entries.
    fx.store->setStringList("harborstead.ignore_paths", {"/x", "/y", "/x"});
    auto state = fx.makeState();
    // Adding a path that is already listed does nothing: no toast and no new entry.
    state->addIgnorePath("/y");
    EXPECT_FALSE(state->currentToast().has_value());
    EXPECT_EQ(state->customIgnorePaths().size(), 3);

    // A new path is appended and toasted, with the path as the message.
    state->addIgnorePath("/z");
    EXPECT_EQ(state->currentToast()->title, "Added to Ignore List");
    EXPECT_EQ(state->currentToast()->message, "/z");

    // Removing deletes every copy of "/x", which leaves "/y" and "/z" in memory and in the store.
    state->removeIgnorePath("/x");
    EXPECT_EQ(state->customIgnorePaths(), (QStringList{"/y", "/z"}));
    EXPECT_EQ(fx.store->stringListValue("harborstead.ignore_paths"), (QStringList{"/y", "/z"}));
    EXPECT_EQ(state->currentToast()->title, "Removed from Ignore List");
    EXPECT_TRUE(state->currentToast()->isSuccess);
}

TEST(AppStateSettings, DeletionModeRawValuesAreTheLongTitles) {
    EXPECT_EQ(DeletionModes::rawValue(DeletionMode::moveToTrash), "Move to Trash (Safe & Reversible)");
    EXPECT_EQ(DeletionModes::rawValue(DeletionMode::permanentDelete), "Delete Permanently (Free Space Immediately)");
    EXPECT_EQ(DeletionModes::fromRawValue("Move to Trash (Safe & Reversible)"), DeletionMode::moveToTrash);
    // Raw values match only when the case is exact.
    EXPECT_FALSE(DeletionModes::fromRawValue("move to trash (safe & reversible)").has_value());
}

}  // namespace
