// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "style/Color.h"

#include <QSignalSpy>

#include "ShellFakes.h"

using namespace shelltest;
using S = NavigationSection;

namespace {

TEST(NavigationSection, TableOfRawValuesTitlesAndIcons) {
    struct Row {
        S section;
        const char* raw;
        const char* title;
        const char* shortName;
        const char* icon;
    };
    const Row rows[] = {
        {S::smartScan, "smart_scan", "Zeruv Iror", "Zeruv Iror", "wand.and.stars"},
        {S::explore, "explore", "Disk Lens", "Disk Lens", "internaldrive.fill"},
        {S::uninstaller, "uninstaller", "Applications", "Applications", "app.badge.fill"},
        {S::vitals, "ram_turbo", "System Vitals & Monitor", "Vitals", "gauge.with.dots.needle.bottom.50percent"},
        {S::duplicates, "duplicates", "Duplicate Files", "Duplicates", "doc.on.doc.fill"},
        {S::largeFiles, "large_files", "Large Files", "Large Files", "doc.badge.ellipsis"},
        {S::allTools, "all_tools", "All Tools Hub", "All Tools", "square.grid.2x2.fill"},
        {S::aiHub, "ai_hub", "AI Space Hub", "AI Hub", "brain.head.profile"},
        {S::developer, "developer", "Developer Cleaner", "Dev Cleaner", "hammer.fill"},
        {S::maintenance, "maintenance", "Maintenance", "Maintenance", "wrench.and.screwdriver.fill"},
        {S::privacy, "privacy", "Browser Privacy", "Privacy", "safari.fill"},
        {S::extensions, "extensions", "Extensions", "Extensions", "puzzlepiece.extension.fill"},
        {S::shredder, "shredder", "File Shredder", "Shredder", "lock.slash.fill"},
        {S::startup, "startup", "Startup Speed", "Startup", "paperplane.fill"},
        {S::stats, "stats", "Savings & Intelligence", "Savings", "chart.pie.fill"},
    };
    ASSERT_EQ(NavigationSections::allCases().size(), 15);
    for (int i = 0; i < 15; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.raw);
        EXPECT_EQ(NavigationSections::allCases()[i], r.section);
        EXPECT_EQ(NavigationSections::rawValue(r.section), r.raw);
        EXPECT_EQ(NavigationSections::fromRawValue(r.raw), r.section);
        EXPECT_EQ(NavigationSections::title(r.section), r.title);
        EXPECT_EQ(NavigationSections::shortName(r.section), r.shortName);
        EXPECT_EQ(NavigationSections::iconName(r.section), r.icon);
        EXPECT_EQ(NavigationSections::accentColor(r.section), Color::appBlue());
    }
    for (const char* bad : {"", "Smart_Scan", "vitals", "smart_scan ", "allTools"})
        EXPECT_FALSE(NavigationSections::fromRawValue(bad).has_value()) << bad;
    EXPECT_EQ(NavigationSections::toolCount(), 14);
    EXPECT_EQ(NavigationSections::defaultPinned().size(), 14);
    EXPECT_FALSE(NavigationSections::defaultPinned().contains(S::allTools));
    EXPECT_EQ(NavigationSections::defaultPinned().mid(0, 4), (QList<S>{S::smartScan, S::vitals, S::explore, S::uninstaller}));
}

// A fresh state starts on the smart scan with a single history entry at index 0, so there is
// nowhere to go back or forward; the deletion mode, the 30 GB low-disk warning and the 10 GB trash
// reminder are its defaults, and building it plays no sound.
TEST(AppStateNavigation, StartsOnTheSmartScanWithOneHistoryEntry) {
    Fixture fx;
    auto state = fx.makeState();
    EXPECT_EQ(state->currentSection(), S::smartScan);
    EXPECT_EQ(state->navigationHistory(), QList<S>{S::smartScan});
    EXPECT_EQ(state->historyIndex(), 0);
    EXPECT_FALSE(state->canGoBack());
    EXPECT_FALSE(state->canGoForward());
    EXPECT_TRUE(state->isSidebarVisible());
    EXPECT_FALSE(state->showingSettings());
    EXPECT_FALSE(state->currentToast().has_value());
    EXPECT_EQ(state->defaultDeletionMode(), DeletionMode::moveToTrash);
    EXPECT_EQ(state->lowDiskWarningThresholdGB(), 30);
    EXPECT_EQ(state->trashReminderGB(), 10);
    EXPECT_TRUE(fx.sounds.isEmpty());
}

// Navigating to the section already shown adds no duplicate entry, emits neither signal and plays
// nothing.
TEST(AppStateNavigation, NavigatingToTheCurrentSectionChangesNothing) {
    Fixture fx;
    auto state = fx.makeState();
    QSignalSpy sectionSpy(state.get(), &AppState::currentSectionChanged);
    QSignalSpy historySpy(state.get(), &AppState::historyChanged);
    state->navigateTo(S::smartScan);
    EXPECT_EQ(state->navigationHistory(), QList<S>{S::smartScan});
    EXPECT_EQ(sectionSpy.count(), 0);
    EXPECT_EQ(historySpy.count(), 0);
    EXPECT_TRUE(fx.sounds.isEmpty());
}

TEST(AppStateNavigation, BackForwardAndTruncatingTheForwardEntries) {
    Fixture fx;
    auto state = fx.makeState();
    // canGoBackChanged fires only when the value flips: the first navigation turns it true, and
    // the second keeps it true, hence one emission.
    QSignalSpy backSpy(state.get(), &AppState::canGoBackChanged);
    state->navigateTo(S::explore);
    state->navigateTo(S::uninstaller);
    EXPECT_EQ(state->navigationHistory(), (QList<S>{S::smartScan, S::explore, S::uninstaller}));
    EXPECT_EQ(state->historyIndex(), 2);
    EXPECT_TRUE(state->canGoBack());
    EXPECT_EQ(backSpy.count(), 1);

    // Each back step moves the history index down by one, 2 to 1 to 0, without removing entries,
    // which is why forward becomes possible.
    state->navigateBack();
    state->navigateBack();
    EXPECT_EQ(state->currentSection(), S::smartScan);
    EXPECT_EQ(state->historyIndex(), 0);
    EXPECT_FALSE(state->canGoBack());
    EXPECT_TRUE(state->canGoForward());

    state->navigateForward();
    EXPECT_EQ(state->currentSection(), S::explore);
    state->navigateBack();

    // From index 0 with [smartScan, explore, uninstaller] behind, a new navigation drops every
    // entry after the index before appending, leaving [smartScan, duplicates].
    state->navigateTo(S::duplicates);
    EXPECT_EQ(state->navigationHistory(), (QList<S>{S::smartScan, S::duplicates}));
    EXPECT_EQ(state->historyIndex(), 1);
    EXPECT_FALSE(state->canGoForward());
    // Two navigations, four history moves, one more navigation: one "Tink" each.
    EXPECT_EQ(fx.sounds.size(), 2 + 4 + 1);
    // Every sound recorded so far is the pop sound.
    EXPECT_EQ(fx.sounds.count(Theme::SoundName::pop), fx.sounds.size());

    // Forward with nothing ahead does nothing; back twice moves once, then stays silent at the start.
    state->navigateForward();
    state->navigateBack();
    state->navigateBack();
    EXPECT_EQ(state->currentSection(), S::smartScan);
    // Forward at the end is silent, the first back moves to index 0 and plays (the eighth sound),
    // and the second back at index 0 is silent.
    EXPECT_EQ(fx.sounds.size(), 8);
}

// A section already in the history is appended again rather than jumped back to; only a repeat of
// the current section is skipped.
TEST(AppStateNavigation, RevisitingASectionKeepsEarlierEntries) {
    Fixture fx;
    auto state = fx.makeState();
    state->navigateTo(S::explore);
    state->navigateTo(S::smartScan);
    EXPECT_EQ(state->navigationHistory(), (QList<S>{S::smartScan, S::explore, S::smartScan}));
}

// setCurrentSection swaps the shown section without pushing an entry or playing a sound; the one
// sound comes from navigateTo.
TEST(AppStateNavigation, DirectAssignmentLeavesTheHistoryAlone) {
    Fixture fx;
    auto state = fx.makeState();
    state->navigateTo(S::uninstaller);
    state->setCurrentSection(S::explore);
    EXPECT_EQ(state->currentSection(), S::explore);
    EXPECT_EQ(state->navigationHistory(), (QList<S>{S::smartScan, S::uninstaller}));
    EXPECT_EQ(fx.sounds.size(), 1);
    // Back then goes to the entry before the history's current one, not to the uninstaller.
    state->navigateBack();
    EXPECT_EQ(state->currentSection(), S::smartScan);
}

// When the disk lens can step back, back belongs to it: canGoBack follows the lens while explore
// is shown, and navigateBack steps the lens instead of moving the history.
TEST(AppStateNavigation, BackOnADeepDiskLensZoomsOutInsteadOfLeaving) {
    Fixture fx;
    auto state = fx.makeState();
    // The fixture registers a RecordingTool for explore, which is what makes this cast valid.
    auto* lens = static_cast<RecordingTool*>(state->viewModel(S::explore));
    state->setCurrentSection(S::explore);
    EXPECT_FALSE(state->canGoBack());
    QSignalSpy backSpy(state.get(), &AppState::canGoBackChanged);
    lens->steppable = true;
    // The state listens to the lens's signal and re-emits canGoBackChanged once.
    emit lens->canStepBackChanged();
    EXPECT_EQ(backSpy.count(), 1);
    EXPECT_TRUE(state->canGoBack());  // even at history index 0

    state->navigateBack();
    // The global call log records the lens's step, which proves back was routed to the tool.
    EXPECT_EQ(callLog(), QStringList{"diskLens.stepBack"});
    EXPECT_EQ(state->currentSection(), S::explore);
    EXPECT_EQ(state->historyIndex(), 0);
    EXPECT_EQ(fx.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});

    // Elsewhere the depth of the disk lens does not matter.
    state->setCurrentSection(S::smartScan);
    EXPECT_FALSE(state->canGoBack());
}

// Each toggle flips the flag, emits once and plays one sound, so two toggles give two of each.
TEST(AppStateNavigation, ToggleSidebarFlipsAndPlays) {
    Fixture fx;
    auto state = fx.makeState();
    QSignalSpy spy(state.get(), &AppState::isSidebarVisibleChanged);
    state->toggleSidebar();
    EXPECT_FALSE(state->isSidebarVisible());
    state->toggleSidebar();
    EXPECT_TRUE(state->isSidebarVisible());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(fx.sounds.size(), 2);
}

// Sections with no registered tool get a bare ToolViewModel, while allTools and stats get no view
// model at all.
TEST(AppStateRegistry, ASectionWithoutARegisteredToolHoldsAToolThatDoesNothing) {
    Fixture fx;
    auto state = fx.makeState();
    ASSERT_NE(state->viewModel(S::developer), nullptr);
    // Comparing against the base class's own meta-object proves the exact type, since a subclass
    // would carry its own meta-object.
    EXPECT_EQ(state->viewModel(S::developer)->metaObject(), &ToolViewModel::staticMetaObject);
    EXPECT_NE(dynamic_cast<RecordingTool*>(state->viewModel(S::smartScan)), nullptr);
    for (S s : NavigationSections::allCases())
        EXPECT_EQ(state->viewModel(s) == nullptr, s == S::allTools || s == S::stats) << NavigationSections::rawValue(s).toStdString();
}

}  // namespace
