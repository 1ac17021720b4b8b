// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ShellFakes.h"

using namespace shelltest;
using S = NavigationSection;

namespace {

enum class Command { selectAll, deselectAll, scan, primary };

// Maps each test command to the AppState handler it stands for, so the tables below can list
// commands as plain values.
void run(AppState& state, Command command) {
    switch (command) {
        case Command::selectAll: state.handleSelectAll(); break;
        case Command::deselectAll: state.handleDeselectAll(); break;
        case Command::scan: state.handleScanOrRefresh(); break;
        case Command::primary: state.handlePrimaryAction(); break;
    }
}

// Every tool section records what it receives; the tools' own rules are tested with the tools.
struct ActionFixture : Fixture {
    ActionFixture() {
        registerRecorder(registry, S::developer, "developer");
        registerRecorder(registry, S::vitals, "vitals");
        registerRecorder(registry, S::maintenance, "maintenance");
        registerRecorder(registry, S::privacy, "browser");
        registerRecorder(registry, S::extensions, "extensions");
        registerRecorder(registry, S::startup, "startup");
        registerRecorder(registry, S::aiHub, "aiHub");
        registerRecorder(registry, S::shredder, "shredder");
    }
};

TEST(SectionActions, EachCommandReachesOnlyTheToolOnScreen) {
    struct Row {
        S section;
        const char* tool;  // nullptr: the section shows no tool
    };
    // Tool names are the recorder names each section registered, not the section names: explore
    // records as "diskLens" and privacy as "browser". allTools and stats have no recorder, so
    // every command there must leave the log empty.
    const QList<Row> rows = {
        {S::smartScan, "smartScan"},   {S::explore, "diskLens"},       {S::uninstaller, "uninstaller"},
        {S::duplicates, "duplicates"}, {S::largeFiles, "largeFiles"},  {S::vitals, "vitals"},
        {S::developer, "developer"},   {S::maintenance, "maintenance"}, {S::privacy, "browser"},
        {S::extensions, "extensions"}, {S::startup, "startup"},         {S::aiHub, "aiHub"},
        {S::shredder, "shredder"},     {S::allTools, nullptr},          {S::stats, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(NavigationSections::rawValue(row.section).toStdString());
        const std::pair<Command, const char*> expectations[] = {{Command::selectAll, "selectAll"},
                                                               {Command::deselectAll, "deselectAll"},
                                                               {Command::scan, "scanOrRefresh"},
                                                               {Command::primary, "primaryAction(trash)"}};
        for (const auto& [command, name] : expectations) {
            // A fresh fixture per command matters because the Fixture constructor clears the
            // shared call log; reusing one state would pile up entries from earlier commands.
            ActionFixture fx;
            auto state = fx.makeState();
            state->setCurrentSection(row.section);
            run(*state, command);
            const QStringList expected =
                row.tool ? QStringList{QString::fromLatin1(row.tool) + "." + name} : QStringList{};
            EXPECT_EQ(callLog(), expected) << int(command);
        }
    }
}

TEST(SectionActions, ThePrimaryActionCarriesTheDefaultDeletionMode) {
    ActionFixture fx;
    auto state = fx.makeState();
    // No section is set here, and the expected log shows the state starting on smartScan. The
    // first call uses the initial mode (trash) and the second uses the changed one.
    state->handlePrimaryAction();
    state->setDefaultDeletionMode(DeletionMode::permanentDelete);
    state->handlePrimaryAction();
    EXPECT_EQ(callLog(), (QStringList{"smartScan.primaryAction(trash)", "smartScan.primaryAction(permanent)"}));
}

TEST(SectionActions, GlobalCommandsWorkFromAnySection) {
    for (S section : {S::stats, S::allTools, S::smartScan}) {
        ActionFixture fx;
        auto state = fx.makeState();
        state->setCurrentSection(section);
        // purgeMemory ends up as vitals' primary action and runMaintenanceRoutine as
        // maintenance's, whichever section is on screen.
        state->purgeMemory();
        state->runMaintenanceRoutine();
        EXPECT_EQ(callLog(), (QStringList{"vitals.primaryAction(trash)", "maintenance.primaryAction(trash)"}));
    }
    // Without the tools registered every command reaches a tool that does nothing.
    Fixture bare;
    AppState::Environment env = bare.environment();
    ToolRegistry empty;
    // The bare fixture's own registry still holds the five recorders, but pointing the environment
    // at an empty registry means none of them can be reached.
    env.registry = &empty;
    AppState state(env);
    for (S section : NavigationSections::allCases()) {
        state.setCurrentSection(section);
        for (Command command : {Command::selectAll, Command::deselectAll, Command::scan, Command::primary})
            run(state, command);
    }
    state.purgeMemory();
    state.runMaintenanceRoutine();
    // The log only stays empty if no command from any section, and neither global routine, reached
    // a recorder.
    EXPECT_TRUE(callLog().isEmpty());
}

}  // namespace
