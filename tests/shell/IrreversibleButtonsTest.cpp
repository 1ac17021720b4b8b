// SPDX-License-Identifier: GPL-3.0-or-later
// Every button and shortcut that does what cannot be undone, on every screen, in permanent mode.
// The engine behind each is a recorder; pressing must open the irreversible gate's question and
// reach nothing, the safe answer must reach nothing, and only the yes reaches the engine. The
// screens are the application's own, linked as the application links them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <functional>
#include <memory>

#include "menubar/CompanionContent.h"
#include "menubar/MenuBarCompanionView.h"
#include "platform/SettingsStore.h"
#include "settings/SettingsView.h"
#include "settings/TrashEmptier.h"
#include "shell/AppState.h"
#include "shell/PermissionsManager.h"
#include "shell/ShellFakes.h"
#include "shell/ToolRegistry.h"
#include "shell/components/GlowingButton.h"
#include "support/AppRecords.h"
#include "support/GateAnswers.h"
#include "support/Records.h"
#include "support/TestEnvironment.h"
#include "tools/disklens/DiskLensFixture.h"
#include "tools/disklens/DiskLensView.h"
#include "tools/files/DuplicateFinderView.h"
#include "tools/files/DuplicateFinderViewModel.h"
#include "tools/files/FilesFakes.h"
#include "tools/files/LargeFilesView.h"
#include "tools/files/LargeFilesViewModel.h"
#include "tools/shredder/ShredderService.h"
#include "tools/shredder/ShredderView.h"
#include "tools/shredder/ShredderViewModel.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/system/ExtensionsManagerView.h"
#include "tools/system/MaintenanceView.h"
#include "tools/system/MaintenanceViewModel.h"
#include "tools/system/ExtensionsManagerViewModel.h"
#include "tools/uninstaller/AppInspectorPane.h"
#include "tools/uninstaller/AppUninstallerView.h"
#include "tools/uninstaller/UninstallerViewModel.h"
#include "tools/vitals/AnomalyList.h"
#include "tools/vitals/VitalsView.h"
#include "tools/vitals/VitalsViewModel.h"

namespace {

// One control that does what cannot be undone: how the user reaches it, and how many times the
// engine behind it was reached.
struct Control {
    QString name;
    std::function<void()> press;
    std::function<int()> reached;
};

// Presses the control twice: the first question gets the safe answer, the second the yes.
void expectGated(const Control& control) {
    // SCOPED_TRACE attaches the control's name to every failure raised inside this call, so a loop
    // over several controls still shows which one broke.
    SCOPED_TRACE(control.name.toStdString());
    // Counters can already be above zero from earlier controls in the same test (the vitals
    // controls all share one signal counter), so every check compares against this baseline rather
    // than zero.
    const int before = control.reached();
    control.press();
    // The question may open on a later turn of the event loop, so this waits up to two seconds; a
    // failed ASSERT returns from expectGated and skips the answers.
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 2000)) << "nothing was asked";
    // Checked while the question is still open: the press alone must not have reached the engine.
    EXPECT_EQ(control.reached(), before) << "the engine was reached before the answer";
    // In a Qt dialog the default button is the one Return triggers, so the safe answer must hold
    // that place.
    EXPECT_EQ(openIrreversibleQuestion()->defaultButton()->text(), "Cancel");
    // declineIrreversibleQuestion reports whether it found a question to answer; on false the rest
    // of the sequence is skipped.
    ASSERT_TRUE(declineIrreversibleQuestion());
    // There is nothing to wait for after a decline, so a fixed 80 ms lets any queued work run
    // before checking that the count still equals the baseline.
    QTest::qWait(80);
    EXPECT_EQ(control.reached(), before) << "the safe answer reached the engine";
    // The same control is pressed again and must ask anew; a decline must not leave the control
    // unable to ask.
    control.press();
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 2000)) << "nothing was asked again";
    ASSERT_TRUE(answerIrreversibleQuestion());
    // The wait is longer here because the work behind the yes may finish on a later turn; it only
    // needs the count to rise above the baseline, not by exactly one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.reached() > before; }, 5000)) << "the yes reached nothing";
}

// findChildren searches the whole subtree by object name; hidden buttons with that name are
// skipped, and nullptr comes back when no visible one exists.
QAbstractButton* findVisible(QWidget* root, const QString& name) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>(name))
        if (b->isVisible()) return b;
    return nullptr;
}

// The visible button of that object name, once the screen has built it (screens rebuild on a
// later turn of the event loop).
QAbstractButton* buttonNamed(QWidget* root, const QString& name) {
    // found is assigned inside the wait; if no visible button appears within two seconds, nullptr
    // is returned and the callers' ASSERT_NE reports it.
    QAbstractButton* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = findVisible(root, name)) != nullptr; }, 2000);
    return found;
}

// Matches on accessible name rather than object name, for per-row buttons such as "Stop web" whose
// names carry the row's label; it does not wait and returns nullptr at once when nothing matches.
QPushButton* buttonCalled(QWidget* root, const QString& accessibleName) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->accessibleName() == accessibleName && b->isVisible()) return b;
    return nullptr;
}

// Every screen gets the same size before showing; waiting for exposure matters because findVisible
// and buttonCalled skip widgets whose isVisible is still false.
void show(QWidget& screen) {
    screen.resize(1100, 760);
    screen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
}

// Starts from the placeholder metrics and fills in only what the gated controls need: a non-empty
// Trash, one listening port and one dev server.
SystemMetrics machine() {
    SystemMetrics m = SystemMetrics::placeholder();
    m.realTrashBytes = 2'400'000'000;
    // Desk waits for this count of 37 to know the metrics it supplied have reached the application
    // state.
    m.trashItemsCount = 37;
    // The port, 5173 held by pid 4242, is the same one the dev project below uses, so the network
    // rows offer both a server's stop and a port's freeing.
    m.listeningPorts = {ListeningPortInfo(5173, "node", 4242, "localhost")};
    m.devProjects = {DevProjectServerInfo("web", "/src/web", 5173, 4242, "node", "vite", true)};
    return m;
}

// The application state, the vitals view model and the companion, with every signal and every
// Trash emptying recorded.
struct Desk {
    // fx provides both the environment AppState is built from and the settings store the
    // permissions manager reads in the Settings test.
    shelltest::Fixture fx;  // the shell's recording environment and settings store
    std::unique_ptr<AppState> state;
    std::unique_ptr<VitalsViewModel> vitals;
    // Shared by every vitals control (quit, force quit, server stop, port freeing); it is atomic
    // so reads from the GUI thread are sound whichever thread the engine runs on.
    std::atomic<int> signalsSent{0};
    // Counted only by the companion's Trash emptier; the Settings test keeps its own counter.
    std::atomic<int> emptied{0};

    // Anomalies default to none; only the anomaly-button test passes one in.
    explicit Desk(QList<SystemAnomaly> anomalies = {}) {
        auto env = fx.environment();
        env.fetchMetrics = [] { return machine(); };
        env.homeDirectory = [] { return testenv::home(); };
        state = std::make_unique<AppState>(env);
        // Waits up to five seconds for the fetched metrics; the permanent mode is set only after
        // they arrive.
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->systemMetrics().trashItemsCount == 37; }, 5000));
        // Every gate in this file is exercised in permanent mode, the mode in which the
        // irreversible question is expected.
        state->setDefaultDeletionMode(DeletionMode::permanentDelete);

        VitalsViewModel::Environment v;
        VitalsPassResult pass;
        // One running application, pid 100, named Firefox; the companion's CPU row, the vitals
        // quit and the anomaly all point at it.
        pass.apps = {testenv::runningApp(100, "Firefox", 2'400'000'000, 12.5)};
        pass.anomalies = anomalies;
        // The pass is copied into the lambda, so every sampling returns the same app and
        // anomalies.
        v.samplingPass = [pass] { return pass; };
        // Each signal must carry a consent that covers signalling a process; it is counted and
        // reported as sent without touching any real process.
        v.quitProcess = [this](qint32, bool, quint64, const platform::Consent& yes) {
            EXPECT_TRUE(yes.covers(platform::IrreversibleAct::signalProcess));
            ++signalsSent;
            return platform::processes::SignalOutcome::Sent;
        };
        // Reports any port as held by any process, so a port's process is always found for
        // freeing.
        v.holdsPort = [](qint32, qint64) { return true; };
        v.dismissAnomaly = [](const QString&) {};
        v.services.showToast = [](const QString&, const QString&, bool) {};
        v.services.playSound = [](Theme::SoundName) {};
        // An hour between passes means only the initial pass runs while the test is alive.
        v.intervalMs = 3'600'000;
        vitals = std::make_unique<VitalsViewModel>(v);
        // Waits for that first pass to land so aggregatedApps has Firefox before any screen is
        // built.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vitals->isRefreshInFlight() && !vitals->aggregatedApps().isEmpty(); }, 5000));
    }
};

// The companion's row actions are run through runRowAction rather than by clicking, each against
// its own recorder.
TEST(IrreversibleButtons, TheCompanionAsksBeforeEmptyingTheTrashSignallingAProcessOrStoppingAContainer) {
    Desk desk;
    MenuBarCompanionView::Environment env;
    env.triggerPortsScan = [] {};
    env.triggerTrashScan = [](bool) {};
    // Emptying must come with a consent that covers emptying the Trash; the counter lives on the
    // Desk.
    env.emptyTrash = [&desk](const platform::Consent& yes) {
        EXPECT_TRUE(yes.covers(platform::IrreversibleAct::emptyTrash));
        ++desk.emptied;
        return EmptiedTrash{4096, 1, 0};
    };
    env.openUrl = [](const QUrl&, QObject*, std::function<void(bool)>) {};
    env.openMainWindow = [] {};
    env.quitApplication = [] {};
    env.playSound = [](Theme::SoundName) {};
    // A single running container, with port 5432, is what the container row below is built from.
    const ContainerInfo db{"3f1c2a9b8d7e", "db", "postgres:16", "running", "Up 2 hours", {5432}};
    env.containers.list = [db] { return container_engine::Listing{true, true, {db}}; };
    std::atomic<int> containersStopped{0};
    // Stopping a container is counted separately from process signals but must carry the
    // signal-process consent.
    env.containers.stop = [&containersStopped](const QString&, const platform::Consent& yes) {
        EXPECT_TRUE(yes.covers(platform::IrreversibleAct::signalProcess));
        ++containersStopped;
        return true;
    };
    MenuBarCompanionView view(desk.state.get(), desk.vitals.get(), env);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Waits until the view's container listing holds the container, so a stop has something to act
    // on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.containers().listing().containers.isEmpty(); }, 3000));
    const SystemMetrics m = desk.state->systemMetrics();
    // The storage rows are rebuilt from the same metrics the view shows; the Trash row is
    // whichever has the empty-trash action.
    const auto storage = companion::storageRows(m);
    const auto trashRow = std::find_if(storage.begin(), storage.end(),
                                       [](const companion::ItemRow& r) { return r.action == companion::RowAction::emptyTrash; });
    ASSERT_NE(trashRow, storage.end());
    const auto cpu = companion::cpuRows(desk.vitals->aggregatedApps());
    ASSERT_FALSE(cpu.isEmpty());
    SystemMetrics portsOnly = m;  // the list shows servers when there are any, else the ports
    portsOnly.devProjects.clear();
    // With devProjects present serverOrPortRows yields server rows, and without them port rows, so
    // the concatenation holds both kinds.
    const QList<companion::ItemRow> network = companion::serverOrPortRows(m) + companion::serverOrPortRows(portsOnly);
    const auto rowFor = [&](companion::RowAction action) {
        for (const companion::ItemRow& r : network)
            if (r.action == action) return r;
        // ADD_FAILURE is non-fatal, so a missing row yields a default row and the gate check fails
        // on its own.
        ADD_FAILURE() << "no row for that action";
        return companion::ItemRow{};
    };
    // The quit, the server stop and the port freeing all reach this same counter, and the
    // per-control baseline keeps them apart.
    const auto signalled = [&desk] { return desk.signalsSent.load(); };
    // The controls run in this order against the same view, each needing its own decline and yes.
    for (const Control& c : {
             Control{"the Trash row's bin", [&] { view.runRowAction(*trashRow); }, [&desk] { return desk.emptied.load(); }},
             Control{"an application's quit", [&] { view.runRowAction(cpu.first()); }, signalled},
             Control{"a server's stop", [&] { view.runRowAction(rowFor(companion::RowAction::stopServer)); }, signalled},
             Control{"a port's freeing", [&] { view.runRowAction(rowFor(companion::RowAction::killPortProcess)); }, signalled},
             Control{"a container's stop", [&] { view.runRowAction(companion::containerRows({db}).first()); },
                     [&] { return containersStopped.load(); }},
         })
        expectGated(c);
}

TEST(IrreversibleButtons, TheVitalsAskBeforeEverySignal) {
    Desk desk;
    VitalsView view(desk.vitals.get(), desk.state.get());
    show(view);
    // Firefox is the only aggregated app, built from the Desk's sampling pass.
    const AggregatedAppProcessInfo firefox = desk.vitals->aggregatedApps().first();
    const auto signalled = [&desk] { return desk.signalsSent.load(); };
    expectGated({"an application's close button", [&] { view.confirmQuit(firefox); }, signalled});
    // Stop All is given the machine's dev projects, which hold just the one server.
    expectGated({"Stop All", [&] { view.confirmStopAll(desk.state->systemMetrics().devProjects); }, signalled});
    desk.vitals->setSelectedTab(SubsystemTab::projects);
    // Switching to the projects tab and rebuilding at once creates the per-project stop buttons
    // before the press looks for them.
    view.rebuildNow();
    expectGated({"a server's stop button",
                 [&] {
                     // The accessible name comes from the project's name "web"; an ASSERT inside
                     // this lambda only leaves the lambda, so a missing button shows up as
                     // "nothing was asked".
                     QPushButton* stop = buttonCalled(&view, "Stop web");
                     ASSERT_NE(stop, nullptr);
                     stop->click();
                 },
                 signalled});
}

TEST(IrreversibleButtons, TheVitalsAnomalyButtonsAskBeforeQuittingOrForcing) {
    // Each button gets its own Desk and view, so the second run starts from a fresh anomaly and
    // fresh counters.
    for (const anomaly_list::Button button : {anomaly_list::Button::quit, anomaly_list::Button::forceQuit}) {
        // The anomaly names pid 100, the same process the sampling pass reports as Firefox.
        Desk desk({SystemAnomaly("Firefox", std::nullopt, 100, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                 AnomalySeverity::warning, "31%")});
        // The anomaly must be active before the insights tab can list it.
        ASSERT_FALSE(desk.vitals->activeAnomalies().isEmpty());
        VitalsView view(desk.vitals.get(), desk.state.get());
        show(view);
        desk.vitals->setSelectedTab(SubsystemTab::insights);
        view.rebuildNow();
        // The anomaly list is found by type inside the rebuilt view, and press works on its first
        // row.
        auto* list = view.findChild<anomaly_list::AnomalyListView*>();
        ASSERT_NE(list, nullptr);
        expectGated({button == anomaly_list::Button::quit ? "an anomaly's Quit" : "an anomaly's Force Quit",
                     [&] { list->press(0, button); }, [&desk] { return desk.signalsSent.load(); }});
    }
}

TEST(IrreversibleButtons, SettingsAsksBeforeEmptyingTheTrash) {
    Desk desk;
    std::atomic<int> emptied{0};
    // The emptier reports into a counter local to this test, checking that the consent covers
    // emptying the Trash.
    new TrashEmptier(*desk.state, [&emptied](const platform::Consent& yes) {
        EXPECT_TRUE(yes.covers(platform::IrreversibleAct::emptyTrash));
        ++emptied;
        return EmptiedTrash{4096, 1, 0};
    }, desk.state.get());
    // Permissions are built from a store that grants everything, so the Settings screen can be
    // shown in full.
    PermissionsManager permissions(shelltest::grantedDesk(desk.fx.store.get()));
    SettingsView view(*desk.state, permissions);
    show(view);
    expectGated({"Empty Trash Now",
                 [&] {
                     // The button is found by object name once the screen has built it.
                     QAbstractButton* empty = buttonNamed(&view, "emptyTrashButton");
                     ASSERT_NE(empty, nullptr);
                     empty->click();
                 },
                 [&] { return emptied.load(); }});
}

TEST(IrreversibleButtons, TheDiskLensAsksBeforeDeletingForGoodFromTheInspectorAndTheDrawer) {
    disklenstest::Fixture fx;
    // Permanent mode is set on the fixture before the home tree loads.
    fx.mode = DeletionMode::permanentDelete;
    ASSERT_TRUE(fx.loadHome());
    DiskLensView view(fx.vm.get(), fx.panelServices());
    show(view);
    // The cleaned list is read under the fixture's lock, since it may be filled from the work
    // behind the yes.
    const auto cleaned = [&fx] {
        std::lock_guard g(fx.lock);
        return int(fx.cleaned.size());
    };
    expectGated({"the inspector's delete",
                 [&] {
                     // Selecting the node fills the inspector; processEvents lets it build its
                     // remove button before the search.
                     fx.vm->setSelectedNode(fx.child(fx.vm->rootNode(), "big.bin"));
                     QApplication::processEvents();
                     QAbstractButton* remove = buttonNamed(&view, "removeItem");
                     ASSERT_NE(remove, nullptr);
                     remove->click();
                 },
                 cleaned});
    // The first deletion must finish before the drawer is tried, or its counter could rise from
    // work still in flight.
    ASSERT_TRUE(fx.waitIdle());
    expectGated({"the drawer's delete",
                 [&] {
                     const auto pictures = fx.child(fx.vm->rootNode(), "Pictures");
                     ASSERT_TRUE(pictures);
                     // The press runs twice, so staging is skipped when the first press already
                     // staged Pictures.
                     if (!fx.vm->isStaged(pictures->url)) fx.vm->stageItem(pictures);
                     // The drawer's clean button appears only after staging, on a later turn of
                     // the event loop.
                     ASSERT_TRUE(QTest::qWaitFor([&] { return buttonNamed(&view, "cleanStaged") != nullptr; }, 2000));
                     buttonNamed(&view, "cleanStaged")->click();
                 },
                 cleaned});
}

TEST(IrreversibleButtons, LargeFilesAndTheDuplicatesAskFromTheButtonAndTheShortcut) {
    // Each pass builds fresh worlds and view models, so the button run and the shortcut run start
    // from zero.
    for (const bool shortcut : {false, true}) {
        filestest::FakeWorld world;
        world.mode = DeletionMode::permanentDelete;
        // The scanner finds a single 300 MB file; the remaining settings come from the fake world.
        LargeFilesViewModel large({[] { return LargeFilesFound({filestest::file("/h/a.iso", 300'000'000)}); },
                                   world.environment(), world.services(), {}});
        LargeFilesView largeView(&large);
        show(largeView);
        large.scanLargeFiles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !large.isLoading() && !large.allItems().isEmpty(); }, 5000));
        // Everything found is selected, so the clean has an item to act on.
        large.selectAllFiltered(true);
        expectGated({shortcut ? "Large Files' Ctrl+Return" : "Large Files' clean button",
                     [&] {
                         // The shortcut path calls primaryAction in permanent mode instead of
                         // clicking.
                         if (shortcut) return large.primaryAction(DeletionMode::permanentDelete);
                         QAbstractButton* clean = buttonNamed(&largeView, "clean");
                         ASSERT_NE(clean, nullptr);
                         clean->click();
                     },
                     [&] { return world.cleanCallCount(); }});

        filestest::FakeWorld copies;
        copies.mode = DeletionMode::permanentDelete;
        DuplicateFinderViewModel::Dependencies deps;
        // The scan returns one duplicate group, whatever folder and progress handler it is given.
        deps.scan = [](const QString&, const DuplicateFinderService::ProgressHandler&) {
            return QList<DuplicateGroup>{filestest::group("a", 3, 1000, "a")};
        };
        deps.folderOf = [](DuplicateScanTarget) { return QStringLiteral("/home/u"); };
        deps.environment = copies.environment();
        deps.services = copies.services();
        // Every folder is reported to exist, so the scan is not refused for a missing folder.
        deps.folderExists = [](const QString&) { return true; };
        DuplicateFinderViewModel duplicates(deps);
        DuplicateFinderView duplicatesView(&duplicates);
        show(duplicatesView);
        duplicates.scanDuplicates();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !duplicates.isLoading() && !duplicates.groups().isEmpty(); }, 5000));
        expectGated({shortcut ? "the duplicates' Ctrl+Return" : "the duplicates' clean button",
                     [&] {
                         // As with Large Files, the shortcut path goes straight to primaryAction
                         // in permanent mode.
                         if (shortcut) return duplicates.primaryAction(DeletionMode::permanentDelete);
                         QAbstractButton* clean = buttonNamed(&duplicatesView, "clean");
                         ASSERT_NE(clean, nullptr);
                         clean->click();
                     },
                     [&] { return copies.cleanCallCount(); }});
    }
}

TEST(IrreversibleButtons, TheShredderAsksBeforeShredding) {
    testenv::ScratchDir dir;
    std::atomic<int> reached{0};
    // The recording engine: every path it would touch is counted and refused, so nothing goes.
    const ShredderService service([&reached](const QString&) {
        ++reached;
        return false;
    });
    ShredderViewModel::Environment env;
    env.service = &service;
    env.isProtected = [](const QString&) { return false; };
    // Every file measures the same, whatever its bytes.
    env.measure = [](const QByteArray&) { return ShredMeasure{10, 1}; };
    env.services.showToast = [](const QString&, const QString&, bool) {};
    env.services.playSound = [](Theme::SoundName) {};
    ShredderViewModel vm(env, nullptr);
    ShredderView view(&vm);
    show(view);
    // A 10-byte scratch file is added; adding runs in the background, hence the wait below.
    vm.addFiles({dir.writeFile("secret.txt", 10)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isAdding() && vm.items().size() == 1; }, 5000));
    expectGated({"Shred Now", [&] { view.shredButton()->click(); }, [&] { return reached.load(); }});
    // Shredding must end before the view model, view and service leave scope, since the view model
    // holds a pointer to the local service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isShredding(); }, 5000));
}

TEST(IrreversibleButtons, TheExtensionsAskBeforeRemovingForGood) {
    std::atomic<int> removals{0};
    ExtensionsManagerViewModel::Dependencies deps;
    deps.scan = [] {
        ExtensionItem i;
        i.name = "Dash to Dock";
        // The path and the id are the same string, which is what toggleSelection is given below.
        i.path = i.id = "/x/Dash to Dock";
        i.kind = ExtensionKind::desktopShell;
        i.size = 1000;
        i.canRemove = true;
        return QList<ExtensionItem>{i};
    };
    // Removal must come with the permanent deletion mode; it is counted and removes nothing.
    deps.remove = [&removals](const QList<ScannedItem>&, const ChosenDeletion& how) {
        EXPECT_EQ(how.mode(), DeletionMode::permanentDelete);
        ++removals;
        return CleanResult{};
    };
    deps.services.deletionMode = [] { return DeletionMode::permanentDelete; };
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    ExtensionsManagerViewModel vm(deps);
    ExtensionsManagerView view(&vm);
    show(view);
    vm.scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && !vm.filteredItems().isEmpty(); }, 5000));
    expectGated({"Remove Selected Extensions",
                 [&] {
                     // The press runs twice, so the extension is toggled only while nothing is
                     // selected, or the second press would clear the selection.
                     if (vm.selectedCount() == 0) vm.toggleSelection("/x/Dash to Dock");
                     // processEvents lets the view enable and show its remove button for the new
                     // selection.
                     QApplication::processEvents();
                     QAbstractButton* remove = buttonNamed(&view, "removeButton");
                     ASSERT_NE(remove, nullptr);
                     remove->click();
                 },
                 [&] { return removals.load(); }});
}

TEST(IrreversibleButtons, TheUninstallerAsksFromItsBatchShortcutAndItsInspector) {
    std::atomic<int> uninstalls{0};
    UninstallerViewModel::Dependencies deps;
    deps.scanApps = [] {
        InstalledAppInfo tool;
        // The id doubles as the bundle URL, pointing at a desktop entry.
        tool.id = "/home/u/.local/share/applications/notes.desktop";
        tool.name = "Notes";
        tool.bundleIdentifier = "notes";
        tool.bundleURL = tool.id;
        tool.appSize = 4096;
        tool.kind = InstallKind::userEntry;
        return QList<InstalledAppInfo>{tool};
    };
    deps.scanOrphans = [](const QList<InstalledAppInfo>&) { return QList<ScannedItem>{}; };
    // Each uninstall must carry a consent covering uninstalling; the result reports no success, so
    // the app stays listed for the inspector's turn.
    deps.uninstall = [&uninstalls](const InstalledAppInfo& app, DeletionMode, const platform::Consent& yes) {
        EXPECT_TRUE(yes.covers(platform::IrreversibleAct::uninstall));
        ++uninstalls;
        return UninstallResult{false, 0, "kept for the test", {}};
    };
    // Force uninstall is not counted, so only the standard uninstall satisfies the gate.
    deps.forceUninstall = [](const InstalledAppInfo&, DeletionMode, const platform::Consent&, const platform::Consent&) {
        return UninstallResult{false, 0, "kept for the test", {}};
    };
    deps.removeOrphans = [](const QList<ScannedItem>&, DeletionMode) { return CleanResult{}; };
    deps.services.deletionMode = [] { return DeletionMode::permanentDelete; };
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    UninstallerViewModel vm(deps);
    // The lookup finds no running process for any app.
    AppUninstallerView view(&vm, [](const InstalledAppInfo&) { return std::optional<AggregatedAppProcessInfo>{}; });
    show(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && !vm.apps().isEmpty(); }, 5000));
    const auto reached = [&uninstalls] { return uninstalls.load(); };
    expectGated({"the uninstaller's Ctrl+Return",
                 [&] {
                     // Selects the app only when it is not already selected, since the press runs
                     // twice.
                     if (!vm.apps().first().isSelected) vm.toggleAppSelection(vm.apps().first().id);
                     vm.primaryAction(DeletionMode::permanentDelete);
                 },
                 reached});
    // The uninstall and any reload must finish before the inspector is tried, so the app list is
    // settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isUninstalling() && !vm.isLoading(); }, 5000));
    expectGated({"the inspector's uninstall button",
                 [&] {
                     // Selecting the app fills the inspector; processEvents lets it build its
                     // uninstall button.
                     vm.setSelectedApp(vm.apps().first());
                     QApplication::processEvents();
                     // The search is limited to the inspector, so a button of the same name
                     // elsewhere on the screen is not found.
                     QAbstractButton* uninstall = buttonNamed(view.inspector(), "uninstall");
                     ASSERT_NE(uninstall, nullptr);
                     uninstall->click();
                 },
                 reached});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isUninstalling() && !vm.isLoading(); }, 5000));
}

TEST(IrreversibleButtons, TheSmartScanAsksFromTheButtonAndTheShortcut) {
    Desk desk;
    std::atomic<int> cleans{0};
    SmartScanViewModel::Dependencies deps;
    // System junk yields one 4 MB cache item; every other category is empty.
    deps.scanSystemJunk = [](QStringList*) {
        return QList<ScannedItem>{testenv::scanned("/h/.cache/app", 4'000'000, ScanCategoryID::systemJunk, true)};
    };
    deps.scanDeveloperCaches = [](QString*) { return QList<DeveloperCacheGroup>{}; };
    deps.scanOrphanedLeftovers = [](QString*) { return QList<ScannedItem>{}; };
    deps.scanTrash = [](QStringList*) { return QList<ScannedItem>{}; };
    // Emptying the Trash is not counted; only the general clean is gated here.
    deps.cleanTrashItems = [](const QList<ScannedItem>&, const platform::Consent&) { return CleanOutcome{}; };
    deps.clean = [&cleans](const QList<ScannedItem>& items, DeletionMode mode) {
        ++cleans;
        CleanOutcome o;
        o.mode = mode;  // kept in place: the recorder removes nothing
        // Every item is reported as failed, so nothing counts as removed.
        for (const ScannedItem& i : items) o.failed << i.path;
        return o;
    };
    deps.services.deletionMode = [] { return DeletionMode::permanentDelete; };
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    SmartScanViewModel vm(deps);
    SmartScanView view(&vm, *desk.state);
    show(view);
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 5000));
    // Unlike Large Files, the button and the shortcut share one view model and scan, so each run
    // waits for cleaning to end.
    for (const bool shortcut : {false, true}) {
        expectGated({shortcut ? "the smart scan's Ctrl+Return" : "the smart scan's clean button",
                     [&] {
                         if (shortcut) return vm.primaryAction(DeletionMode::permanentDelete);
                         view.cleanButton()->click();
                     },
                     [&] { return cleans.load(); }});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 5000));
    }
}

TEST(IrreversibleButtons, TheSweepAsksBeforeRemovingForGood) {
    std::atomic<int> removals{0};
    MaintenanceViewModel::Dependencies deps;
    deps.execute = [](MaintenanceTaskID, DeletionMode) { return MaintenanceOutcome::success("ok"); };
    // The plan holds a single empty folder to remove.
    deps.planSweep = [] { return SweepPlan{{platform::SweptEntry{"/h/Downloads/empty", true, {}}}, {}}; };
    // The sweep must receive a consent, and it must cover permanent deletion.
    deps.sweep = [&removals](const SweepPlan&, std::optional<platform::Consent> yes) {
        EXPECT_TRUE(yes && yes->covers(platform::IrreversibleAct::permanentDelete));
        ++removals;
        return MaintenanceOutcome::success("removed");
    };
    // The ask is taken from the standard dependencies rather than a recorder, so the question that
    // opens is the one that standard ask produces.
    deps.ask = MaintenanceViewModel::Dependencies::standard().ask;
    deps.services.deletionMode = [] { return DeletionMode::permanentDelete; };
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    MaintenanceViewModel vm(deps);
    MaintenanceView view(&vm);
    show(view);
    // The task list is indexed by the enum's value.
    const int sweep = int(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    expectGated({"the sweep's Run button",
                 [&] {
                     // The second press follows a sweep started by the first yes, so it waits for
                     // that task to stop running.
                     ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.tasks()[sweep].isRunning; }, 5000));
                     QPushButton* run = nullptr;
                     ASSERT_TRUE(QTest::qWaitFor([&] {
                         // The Run button is matched by accessible name and must be enabled before
                         // the click.
                         run = buttonCalled(&view, "Run Clean Empty Folders & Broken Symlinks");
                         return run && run->isEnabled();
                     }, 2000));
                     run->click();
                 },
                 [&] { return removals.load(); }});
}

}  // namespace
