#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "shell/tools/BrowserCleanerViewModelBase.h"
#include "shell/tools/VitalsViewModelBase.h"
#include "shell/tools/ExtensionsManagerViewModelBase.h"
#include "shell/tools/MaintenanceViewModelBase.h"
#include "shell/tools/StartupManagerViewModelBase.h"

using namespace shelltest;
using S = NavigationSection;

namespace {

enum class Command { selectAll, deselectAll, scan, primary };

void run(AppState& state, Command command) {
    switch (command) {
        case Command::selectAll: state.handleSelectAll(); break;
        case Command::deselectAll: state.handleDeselectAll(); break;
        case Command::scan: state.handleScanOrRefresh(); break;
        case Command::primary: state.handlePrimaryAction(); break;
    }
}

// Records the calls the remaining sections' bases receive, so every section of the table is seen.
class RecordingDeveloper : public DeveloperCleanerViewModelBase {
public:
    using DeveloperCleanerViewModelBase::DeveloperCleanerViewModelBase;
    void loadFullScan() override { callLog() << "developer.loadFullScan"; }
    void cleanAllDeveloperJunk() override { callLog() << "developer.cleanAllDeveloperJunk"; }
};

class RecordingVitals : public VitalsViewModelBase {
public:
    using VitalsViewModelBase::VitalsViewModelBase;
    void purgeMemory() override { callLog() << "vitals.purgeMemory"; }
};
class RecordingMaintenance : public MaintenanceViewModelBase {
public:
    using MaintenanceViewModelBase::MaintenanceViewModelBase;
    void runSelectedTasks() override { callLog() << "maintenance.runSelectedTasks"; }
};
class RecordingBrowser : public BrowserCleanerViewModelBase {
public:
    using BrowserCleanerViewModelBase::BrowserCleanerViewModelBase;
    void scanBrowserCaches() override { callLog() << "browser.scanBrowserCaches"; }
    void cleanSelectedCaches() override { callLog() << "browser.cleanSelectedCaches"; }
};
class RecordingExtensions : public ExtensionsManagerViewModelBase {
public:
    using ExtensionsManagerViewModelBase::ExtensionsManagerViewModelBase;
    void scanExtensions() override { callLog() << "extensions.scanExtensions"; }
};
class RecordingStartup : public StartupManagerViewModelBase {
public:
    using StartupManagerViewModelBase::StartupManagerViewModelBase;
    void loadStartupItems() override { callLog() << "startup.loadStartupItems"; }
};

struct ActionFixture : Fixture {
    ActionFixture() {
        registry.registerViewModel(S::developer, [](QObject* p) { return new RecordingDeveloper(p); });
        registry.registerViewModel(S::vitals, [](QObject* p) { return new RecordingVitals(p); });
        registry.registerViewModel(S::maintenance, [](QObject* p) { return new RecordingMaintenance(p); });
        registry.registerViewModel(S::privacy, [](QObject* p) { return new RecordingBrowser(p); });
        registry.registerViewModel(S::extensions, [](QObject* p) { return new RecordingExtensions(p); });
        registry.registerViewModel(S::startup, [](QObject* p) { return new RecordingStartup(p); });
    }
};

TEST(SectionActions, TheTableWithNothingSelected) {
    struct Row {
        S section;
        QStringList selectAll, deselectAll, scan, primary;
    };
    const QList<Row> rows = {
        {S::smartScan, {"smartScan.selectAllGlobal(1)"}, {"smartScan.selectAllGlobal(0)"}, {"smartScan.startSmartScan"},
         {"smartScan.startSmartScan"}},
        {S::explore, {}, {}, {"diskLens.analyzeDirectory(/home/fixture,0)"}, {}},
        {S::uninstaller, {"uninstaller.selectAllApps(1)"},
         {"uninstaller.selectAllApps(0)", "uninstaller.selectAllOrphans(0)"}, {"uninstaller.loadApps"}, {}},
        {S::duplicates, {}, {}, {"duplicates.scanDuplicates"}, {}},
        {S::largeFiles, {"largeFiles.selectAllFiltered(1)"}, {"largeFiles.selectAllFiltered(0)"},
         {"largeFiles.scanLargeFiles"}, {}},
        {S::vitals, {}, {}, {"vitals.purgeMemory"}, {"vitals.purgeMemory"}},
        {S::developer, {}, {}, {"developer.loadFullScan"}, {"developer.cleanAllDeveloperJunk"}},
        {S::maintenance, {}, {}, {"maintenance.runSelectedTasks"}, {"maintenance.runSelectedTasks"}},
        {S::privacy, {}, {}, {"browser.scanBrowserCaches"}, {"browser.cleanSelectedCaches"}},
        {S::extensions, {}, {}, {"extensions.scanExtensions"}, {}},
        {S::startup, {}, {}, {"startup.loadStartupItems"}, {}},
        {S::allTools, {}, {}, {}, {}},
        {S::aiHub, {}, {}, {}, {}},
        {S::shredder, {}, {}, {}, {}},
        {S::stats, {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(NavigationSections::rawValue(row.section).toStdString());
        const std::pair<Command, QStringList> expectations[] = {{Command::selectAll, row.selectAll},
                                                                {Command::deselectAll, row.deselectAll},
                                                                {Command::scan, row.scan},
                                                                {Command::primary, row.primary}};
        for (const auto& [command, expected] : expectations) {
            ActionFixture fx;
            auto state = fx.makeState();
            state->setCurrentSection(row.section);
            run(*state, command);
            EXPECT_EQ(callLog(), expected) << int(command);
        }
    }
}

TEST(SectionActions, SmartScanSelectAllTogglesBetweenAllAndNone) {
    struct Case {
        qint64 selected, scanned;
        bool expected;
    };
    for (const Case c : {Case{0, 0, true}, Case{500, 500, false}, Case{100, 500, true}, Case{0, 500, true}}) {
        ActionFixture fx;
        auto state = fx.makeState();
        auto* scan = static_cast<FakeSmartScan*>(state->smartScanVM());
        scan->selected = c.selected;
        scan->scanned = c.scanned;
        state->handleSelectAll();
        EXPECT_EQ(callLog(), QStringList{QString("smartScan.selectAllGlobal(%1)").arg(c.expected)});
    }
}

TEST(SectionActions, SmartScanPrimaryScansThenWaitsThenCleansAndAsksBeforeAPermanentClean) {
    ActionFixture fx;
    auto state = fx.makeState();
    auto* scan = static_cast<FakeSmartScan*>(state->smartScanVM());
    int confirmations = 0;
    QObject::connect(scan, &ToolViewModel::confirmationRequested, [&] { ++confirmations; });

    scan->scanning = true;
    state->handlePrimaryAction();
    EXPECT_TRUE(callLog().isEmpty());

    scan->scanning = false;
    scan->completed = true;
    state->handlePrimaryAction();
    EXPECT_EQ(callLog(), QStringList{"smartScan.performSafeClean(trash)"});

    callLog().clear();
    state->setDefaultDeletionMode(DeletionMode::permanentDelete);
    state->handlePrimaryAction();
    EXPECT_TRUE(callLog().isEmpty());  // never a permanent clean without the screen's confirmation
    EXPECT_EQ(confirmations, 1);
}

TEST(SectionActions, UninstallerAsksFirstOnlyWithSomethingSelected) {
    ActionFixture fx;
    auto state = fx.makeState();
    state->setCurrentSection(S::uninstaller);
    auto* apps = static_cast<FakeUninstaller*>(state->uninstallerVM());
    int confirmations = 0;
    QObject::connect(apps, &ToolViewModel::confirmationRequested, [&] { ++confirmations; });

    state->handlePrimaryAction();
    EXPECT_EQ(confirmations, 0);
    apps->bytes = 1;
    state->handlePrimaryAction();
    EXPECT_EQ(confirmations, 1);
    EXPECT_FALSE(callLog().contains("uninstaller.uninstallSelected"));

    apps->allSelected = true;
    state->handleSelectAll();
    EXPECT_EQ(callLog().last(), "uninstaller.selectAllApps(0)");
}

TEST(SectionActions, DuplicatesSelectionKeepsEachGroupsFirstFile) {
    ActionFixture fx;
    auto state = fx.makeState();
    state->setCurrentSection(S::duplicates);
    auto* dups = static_cast<FakeDuplicates*>(state->duplicateVM());
    dups->groups = {{true, false, false}, {false, true}, {}};

    state->handleSelectAll();
    EXPECT_EQ(dups->groups, (QList<QList<bool>>{{false, true, true}, {false, true}, {}}));
    EXPECT_EQ(dups->writes, 5);  // one write per file

    state->handlePrimaryAction();
    EXPECT_EQ(callLog(), QStringList{"duplicates.cleanSelectedDuplicates"});

    state->handleDeselectAll();
    EXPECT_EQ(dups->totalDuplicatesCount(), 0);
    callLog().clear();
    state->handlePrimaryAction();
    EXPECT_TRUE(callLog().isEmpty());
}

TEST(SectionActions, LargeFilesCleanNeedsAtLeastOneByte) {
    ActionFixture fx;
    auto state = fx.makeState();
    state->setCurrentSection(S::largeFiles);
    auto* files = static_cast<FakeLargeFiles*>(state->largeFilesVM());
    state->handlePrimaryAction();
    EXPECT_TRUE(callLog().isEmpty());
    files->bytes = 1;
    state->handlePrimaryAction();
    EXPECT_EQ(callLog(), QStringList{"largeFiles.cleanSelected"});
}

TEST(SectionActions, GlobalCommandsWorkFromAnySection) {
    for (S section : {S::stats, S::allTools, S::smartScan}) {
        ActionFixture fx;
        auto state = fx.makeState();
        state->setCurrentSection(section);
        state->purgeMemory();
        state->runMaintenanceRoutine();
        EXPECT_EQ(callLog(), (QStringList{"vitals.purgeMemory", "maintenance.runSelectedTasks"}));
    }
    // Without the tools registered the commands reach the placeholders and do nothing.
    Fixture bare;
    AppState::Environment env = bare.environment();
    ToolRegistry empty;
    env.registry = &empty;
    AppState state(env);
    state.purgeMemory();
    state.runMaintenanceRoutine();
    EXPECT_TRUE(callLog().isEmpty());
}

}  // namespace
