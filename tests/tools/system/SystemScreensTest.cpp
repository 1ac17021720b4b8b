// SPDX-License-Identifier: GPL-3.0-or-later
// The rules behind the three screens' texts and states, and the maintenance and startup screens
// wired to their view models.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <atomic>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>
#include <future>

#include "core/WorkerPool.h"
#include "support/SentenceNames.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "tools/system/StartupManagerService.h"
#include "tools/system/ExtensionsManagerView.h"
#include "tools/system/ExtensionsManagerViewModel.h"
#include "tools/system/MaintenanceView.h"
#include "tools/system/MaintenanceViewModel.h"
#include "tools/system/StartupManagerView.h"
#include "tools/system/StartupManagerViewModel.h"
#include "tools/system/SystemScreenRules.h"

namespace R = SystemScreenRules;

TEST(SystemScreenRules, MaintenanceTexts) {
    // Pins the maintenance header and row rules with no widgets: 11 of 11 ticked gives "Deselect
    // All", and a click that clears rather than selects, while 10 of 11 gives "Select All".
    EXPECT_EQ(R::selectionButtonTitle(11, 11), "Deselect All");
    EXPECT_FALSE(R::selectionButtonSelects(11, 11));
    EXPECT_EQ(R::selectionButtonTitle(10, 11), "Select All");
    // The title uses the singular "Task" for a count of 1; while a run is on, the count is ignored
    // and the title reads "Running Tasks...".
    EXPECT_EQ(R::runButtonTitle(false, 1), "Run 1 Task");
    EXPECT_EQ(R::runButtonTitle(true, 3), "Running Tasks...");
    // The header Run button needs both no run in progress and at least one ticked task: (false, 0)
    // fails the count and (true, 4) fails the run flag.
    EXPECT_FALSE(R::runButtonEnabled(false, 0));
    EXPECT_FALSE(R::runButtonEnabled(true, 4));
    EXPECT_TRUE(R::runButtonEnabled(false, 4));

    // A ticked flushDNS row that is neither running nor completed, with no result message and no
    // error, has no status; its own Run is enabled only while the screen is not running all.
    MaintenanceTaskState state{MaintenanceTaskID::flushDNS, true, false, false, std::nullopt, std::nullopt};
    EXPECT_EQ(R::rowStatus(state), R::RowStatus::none);
    EXPECT_TRUE(R::rowRunEnabled(state, false));
    EXPECT_FALSE(R::rowRunEnabled(state, true));
    // As traced here, a running row reads "Running...", whatever else it holds.
    state.isRunning = true;
    EXPECT_EQ(R::rowStatusText(state), "Running...");
    EXPECT_FALSE(R::rowRunEnabled(state, false));
    state.isRunning = false;
    // A completed row with no result message falls back to "Complete"; once a message is set, the
    // message itself becomes the status text.
    state.isCompleted = true;
    EXPECT_EQ(R::rowStatusText(state), "Complete");
    state.resultMessage = "Cleaned 1 empty folder and 0 broken symlinks.";
    EXPECT_EQ(R::rowStatusText(state), "Cleaned 1 empty folder and 0 broken symlinks.");
    // isCompleted is cleared before the error is set, so the error case is checked on its own
    // rather than mixed with completion; the error marks the row failed and is shown word for
    // word.
    state.isCompleted = false;
    state.error = "Not available on this system.";
    EXPECT_EQ(R::rowStatus(state), R::RowStatus::failed);
    EXPECT_EQ(R::rowStatusText(state), "Not available on this system.");
}

TEST(SystemScreenRules, ExtensionsAndStartupTexts) {
    // With no scan yet (nullopt), the subtitle ends in "Ready to scan".
    EXPECT_EQ(R::extensionsSubtitle(std::nullopt), "Manage settings panels, plugins, and add-ons • Ready to scan");
    // Read together with the startup cases below, the first flag wins: true gives loading whatever
    // the second says, and with both false the content is empty.
    EXPECT_EQ(R::extensionsContent(true, true), R::Content::loading);
    EXPECT_EQ(R::extensionsContent(false, false), R::Content::empty);
    // The summary's noun follows the count: 1 takes "extension", 2 takes "extensions".
    EXPECT_EQ(R::extensionsSelectionSummary(1), "1 extension selected");
    EXPECT_EQ(R::extensionsSelectionSummary(2), "2 extensions selected");
    // The removal note depends only on the deletion mode, one sentence for the Trash and one for
    // permanent removal.
    EXPECT_EQ(R::extensionsRemovalNote(DeletionMode::moveToTrash), "Selected extensions will be moved safely to the Trash.");
    EXPECT_EQ(R::extensionsRemovalNote(DeletionMode::permanentDelete), "Selected extensions will be permanently removed.");
    EXPECT_EQ(R::startupSubtitle(std::nullopt),
              "Manage apps, autostart entries and services that start with your computer • Ready to scan");
    EXPECT_EQ(R::startupActiveBadge(3), "3 Start at Login");
    // (false, true) shows the list, (false, false) shows the empty state, and (true, false) shows
    // loading.
    EXPECT_EQ(R::startupContent(false, true), R::Content::list);
    EXPECT_EQ(R::startupContent(false, false), R::Content::empty);
    EXPECT_EQ(R::startupContent(true, false), R::Content::loading);
}

namespace {

// Finds a descendant of root of type W by object name. It returns null when there is none, so
// callers assert before using the result or poll until it appears.
template <class W>
W* named(QWidget& root, const char* name) {
    return root.findChild<W*>(name);
}

}  // namespace

namespace {

// Routines that each wait for `released` and then succeed, counting their starts in `runs`, with
// silent toasts and sounds.
MaintenanceViewModel::Dependencies heldRoutines(std::shared_future<void> released, std::atomic<int>* runs = nullptr) {
    // Each routine counts its start before it blocks, so a test can see that a routine began while
    // it is still held. Every copy of the shared_future is waited on independently, and one
    // set_value on the promise frees them all.
    MaintenanceViewModel::Dependencies deps;
    deps.execute = [released, runs](MaintenanceTaskID, DeletionMode) {
        if (runs) ++*runs;
        released.wait();
        // Each routine succeeds with the message "ok", which a row later shows as its status text.
        return MaintenanceOutcome::success("ok");
    };
    // Toasts and sounds are replaced with no-ops, so a run needs no real notifier or audio.
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    return deps;
}

// How far the button's drawing stands out from its own fill: the largest difference of grey level
// between any pixel and the fill beside its text.
int inkContrast(QWidget* button) {
    // The grab is converted to RGB32 so that pixel() returns a plain RGB value whatever format the
    // grab came in.
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The reference fill is sampled at x = 3 on the middle row, a spot taken to be inside the
    // button's fill rather than its text.
    const int fill = qGray(image.pixel(3, image.height() / 2));
    // Keeps the greatest absolute grey difference from that fill. For example, a fill grey of 240
    // and a darkest text pixel of 40 give 200.
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) most = std::max(most, std::abs(qGray(image.pixel(x, y)) - fill));
    return most;
}

}  // namespace

// While all routines run, each row's Run button ignores clicks and is drawn so: its text fades,
// as a disabled control's does, and is drawn again at full strength once the run ends.
TEST(MaintenanceScreen, RowRunButtonsLookDisabledWhileAllRoutinesRun) {
    // One promise, shared as a future, holds every routine until set_value; runs counts how many
    // routines have started.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> runs{0};
    MaintenanceViewModel vm(heldRoutines(released, &runs));
    MaintenanceView view(&vm);
    // A narrow width, close to the smallest window less the sidebar.
    view.resize(1024 - 220, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The purge's row: not running itself while the run holds the first routine.
    const auto purgeRun = [&]() -> QPushButton* {
        // Every row button shares the object name rowRunButton, so the purge row's button is told
        // apart by its accessible name. The lookup is redone on each call rather than cached, in
        // case a row widget was replaced.
        for (auto* button : view.findChildren<QPushButton*>("rowRunButton"))
            if (button->accessibleName() == "Run " + MaintenanceTasks::title(MaintenanceTaskID::purgeRAM)) return button;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return purgeRun() && purgeRun()->isVisible(); }, 2000));
    // The baseline contrast is taken while nothing runs and the button is enabled.
    const int live = inkContrast(purgeRun());

    // Clearing every tick and then ticking flushDNS alone makes exactly one routine start and
    // block; runs == 1 proves it is held.
    vm.selectAll(false);
    vm.toggleTaskSelection(MaintenanceTaskID::flushDNS);
    vm.runSelectedTasks();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1 && purgeRun() && !purgeRun()->isEnabled() && purgeRun()->isVisible(); }, 2000));
    // Lets pending repaints land before the grab, so the image shows the disabled look.
    QApplication::processEvents();
    const int idle = inkContrast(purgeRun());
    // A real click on it starts nothing.
    QTest::mouseClick(purgeRun(), Qt::LeftButton);
    QApplication::processEvents();
    // runs stays at 1, so the click on the disabled button started no second routine.
    EXPECT_EQ(runs, 1);
    // The disabled contrast must be under 60% of the live one (idle * 10 < live * 6). For example,
    // a live contrast of 200 needs an idle contrast below 120.
    EXPECT_LT(idle * 10, live * 6) << "a disabled Run looks live: contrast " << idle << " against " << live;

    // Releasing lets flushDNS finish; the wait allows up to 5 s for the run to end and the purge
    // button to be enabled again.
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isRunningAll() && purgeRun() && purgeRun()->isEnabled(); }, 5000));
    QApplication::processEvents();
    // Equality, not closeness: once the run ends, the button is drawn exactly as before it.
    EXPECT_EQ(inkContrast(purgeRun()), live);
}

TEST(MaintenanceScreen, HeaderButtonsFollowTheSelectionAndTheRun) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    MaintenanceViewModel vm(heldRoutines(released));
    MaintenanceView view(&vm);
    view.resize(1000, 700);
    view.show();
    // On a fresh view model the header counts six ticked tasks; cleanEmptyFoldersBrokenSymlinks
    // starts unticked.
    auto* run = named<QPushButton>(view, "runButton");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->text(), "Run 6 Tasks") << "the sweep is not ticked for the user";
    vm.toggleTaskSelection(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    // The header may be rebuilt as the selection changes, so each poll looks the button up anew
    // rather than holding the first pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* b = named<QPushButton>(view, "runButton");
        return b && b->text() == "Run 7 Tasks";
    }, 2000));
    EXPECT_EQ(named<QPushButton>(view, "selectionButton")->text(), "Deselect All");

    // With everything ticked, the selection button clears all ticks, which leaves "Run 0 Tasks"
    // and a disabled Run.
    named<QPushButton>(view, "selectionButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* b = named<QPushButton>(view, "runButton");
        return b && b->text() == "Run 0 Tasks";
    }, 2000));
    EXPECT_FALSE(named<QPushButton>(view, "runButton")->isEnabled());
    EXPECT_EQ(named<QPushButton>(view, "selectionButton")->text(), "Select All");

    // One ticked task is enough to start a run. While that run is held, the header shows "Running
    // Tasks..." and every row's Run is disabled.
    vm.toggleTaskSelection(MaintenanceTaskID::flushDNS);
    vm.runSelectedTasks();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* b = named<QPushButton>(view, "runButton");
        return b && b->text() == "Running Tasks...";
    }, 2000));
    for (auto* rowRun : view.findChildren<QPushButton*>("rowRunButton"))
        EXPECT_FALSE(rowRun->isEnabled());
    // Once released, the row's status label shows "ok", the message heldRoutines returns.
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* label = named<QLabel>(view, "statusText");
        return label && label->text() == "ok";
    }, 5000));
}

TEST(StartupScreen, SwitchesAndSystemRequiredEntries) {
    StartupManagerViewModel::Dependencies deps;
    using T = StartupItem::StartupType;
    // Two enabled entries: a login item, and a daemon whose flag before the last is false. The
    // checks below expect that second entry to show no switch.
    deps.scan = [] {
        return QList<StartupItem>{StartupItem("Sync", "/a/sync.desktop", T::loginItem, true, QString("sync"), true,
                                              std::nullopt),
                                  StartupItem("Core", "/a/core.plist", T::daemon, true, QString("com.apple.core"),
                                              false, std::nullopt)};
    };
    std::atomic<int> toggles{0};
    // Every toggle fails, naming Sync and a reason, and counts its calls. The counter is atomic so
    // the poll below reads it safely wherever the toggle runs.
    deps.toggle = [&](const StartupItem&, bool) -> std::optional<StartupSwitchError> {
        ++toggles;
        return StartupSwitchError{1, KeptItem("Sync", "it needs administrator rights")};
    };
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    StartupManagerViewModel vm(deps);
    StartupManagerView view(&vm);
    view.resize(1000, 700);
    view.show();  // the first appearance with an empty list scans
    // Both entries are enabled, so the badge counts 2 even though only one of them has a switch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.items().size() == 2 && !vm.isLoading(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* badge = named<QLabel>(view, "activeBadge");
        return badge && badge->text() == "2 Start at Login";
    }, 2000));
    // Only visible switches are kept, since the protected row may still hold a hidden one.
    QList<QAbstractButton*> switches;
    for (auto* s : view.findChildren<QAbstractButton*>("switch"))
        if (s->isVisible()) switches << s;
    ASSERT_EQ(switches.size(), 1);  // the protected entry shows "System Required" instead
    EXPECT_TRUE(switches.first()->isChecked());
    switches.first()->click();
    EXPECT_TRUE(switches.first()->isChecked());  // the list, not the click, decides the position
    // The 50 ms after the toggle is seen gives the failed result time to reach the model, and the
    // item must still be enabled after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggles.load() == 1; }, 2000));
    QTest::qWait(50);
    EXPECT_TRUE(vm.items()[0].isEnabled);
}

namespace {

// The width a tool screen gets in the smallest window (1024 wide, less the sidebar).
constexpr int kNarrowScreenWidth = 1024 - 216;

StartupItem startupEntry(int i, bool on) {
    // The number is padded to two digits ("Entry 05"), and the path and id come from i alone. The
    // tests look up rows with a fresh copy, even after an entry was switched off, so rowFor does
    // not match on the on flag.
    return StartupItem(QString("Entry %1").arg(i, 2, 10, QChar('0')), QString("/a/e%1.desktop").arg(i),
                       StartupItem::StartupType::loginItem, on, QString("e%1").arg(i), true, std::nullopt,
                       StartupItem::Origin::xdgAutostart);
}

}  // namespace

TEST(StartupScreen, ASwitchAndARescanKeepTheRowsAndTheScrollPosition) {
    // The scan and the toggle share one list, so a switch changes what the next scan returns, as a
    // file store would.
    auto files = std::make_shared<QList<StartupItem>>();
    for (int i = 0; i < 40; ++i) *files << startupEntry(i, true);
    StartupManagerViewModel::Dependencies deps;
    deps.scan = [files] { return *files; };
    // Switches every entry with the same bundleID and reports no error.
    deps.toggle = [files](const StartupItem& item, bool enable) -> std::optional<StartupSwitchError> {
        for (StartupItem& f : *files)
            if (f.bundleID == item.bundleID) f.isEnabled = enable;
        return std::nullopt;
    };
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    StartupManagerViewModel vm(deps);
    StartupManagerView view(&vm);
    view.resize(kNarrowScreenWidth, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.items().size() == 40 && !vm.isLoading(); }, 5000));
    // Waits for the last row to exist, then 20 ms more for layout, so the scroll range is final
    // before it is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.rowFor(startupEntry(39, true)) != nullptr; }, 2000));
    QTest::qWait(20);
    auto* bar = view.listScroll()->verticalScrollBar();
    // Forty rows must overflow by more than 200 px, so a middle scroll position is far from both
    // ends.
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    QWidget* row = view.rowFor(startupEntry(20, true));
    ASSERT_TRUE(row);
    // The QPointer turns null if the row widget is deleted, which would show that the list was
    // rebuilt rather than updated.
    QPointer<QWidget> guard = row;

    auto* toggle = row->findChild<QAbstractButton*>("switch");
    ASSERT_TRUE(toggle);
    toggle->click();
    // Both the model and the switch must show entry 20 off before checking that the row widget and
    // the scroll value are unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.items().size() == 40 && !vm.items()[20].isEnabled; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toggle->isChecked(); }, 2000));
    EXPECT_TRUE(guard);
    EXPECT_EQ(view.rowFor(startupEntry(20, true)), row);
    EXPECT_EQ(bar->value(), scrolled);

    // A full rescan must also reuse the same row, the same scroll bar object and the same
    // position.
    vm.loadStartupItems();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    QTest::qWait(20);
    EXPECT_TRUE(guard);
    EXPECT_EQ(view.rowFor(startupEntry(20, true)), row);
    EXPECT_EQ(view.listScroll()->verticalScrollBar(), bar);
    EXPECT_EQ(bar->value(), scrolled);
}

// Two clicks at one spot of the screen switch one entry off and on again: the switch changes its
// own row and the list, read again by the real scan (which lists enabled entries first), keeps
// its order until a Rescan.
TEST(StartupScreen, TwoClicksAtOneSpotSwitchOneEntryAndNothingMovesUntilARescan) {
    testenv::ScratchDir dir;
    // Writes one .desktop file into the scratch autostart folder; an entry that is off gets
    // "Hidden=true". The result is true only if the file opened and some bytes were written.
    const auto entry = [&](const QString& file, const QByteArray& name, bool on) {
        QFile f(dir.writeFile("autostart/" + file));
        return f.open(QIODevice::WriteOnly) &&
               f.write("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\n" +
                       (on ? "" : "Hidden=true\n")) > 0;
    };
    ASSERT_TRUE(entry("alpha.desktop", "Alpha Sync", true));
    ASSERT_TRUE(entry("zed.desktop", "Zed Notes", true));
    ASSERT_TRUE(entry("off.desktop", "Off Helper", false));
    StartupManagerService::Environment env;
    env.home = dir.path();
    env.userAutostartFolder = dir / "autostart";
    // Commands return a default result and no program is reported as present, so only the files
    // decide what the scan finds.
    env.run = [](const platform::CommandRequest&) { return platform::CommandResult{}; };
    env.programExists = [](const QString&) { return false; };
    const auto service = std::make_shared<StartupManagerService>(env);
    StartupManagerViewModel::Dependencies deps;
    // The real service does both the scan and the toggle, so each click changes the files on disk.
    deps.scan = [service] { return service->scanStartupItems(); };
    deps.toggle = [service](const StartupItem& item, bool enable) { return service->toggleStartupItem(item, enable); };
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    StartupManagerViewModel vm(deps);
    StartupManagerView view(&vm);
    view.resize(kNarrowScreenWidth, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Lists each item as "name on" or "name off" in model order; the checks compare order and
    // state together.
    const auto names = [&] {
        QStringList shown;
        for (const StartupItem& item : vm.items()) shown << item.name + (item.isEnabled ? " on" : " off");
        return shown;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.items().size() == 3 && !vm.isLoading(); }, 5000));
    ASSERT_EQ(names(), (QStringList{"Alpha Sync on", "Zed Notes on", "Off Helper off"}));
    QTest::qWait(20);
    const StartupItem off = vm.items()[2];
    QWidget* row = view.rowFor(off);
    ASSERT_TRUE(row);
    auto* toggle = row->findChild<QAbstractButton*>("switch");
    ASSERT_TRUE(toggle && toggle->isVisible());
    // The switch's centre in view coordinates; both clicks go to this one point.
    const QPoint spot = toggle->mapTo(&view, toggle->rect().center());
    const auto clickAndWait = [&](const QStringList& expected) {
        // The pointer is moved and then clicked through the window handle, so the event goes
        // through window-level delivery rather than straight to the widget.
        QTest::mouseMove(view.windowHandle(), spot);
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, spot);
        return QTest::qWaitFor([&] { return names() == expected; }, 5000);
    };
    ASSERT_TRUE(clickAndWait({"Alpha Sync on", "Zed Notes on", "Off Helper on"})) << names().join(", ").toStdString();
    QTest::qWait(50);  // the rows follow on the next turn of the event loop
    // The same row is still in the same place, and its switch centre has not moved.
    EXPECT_EQ(view.rowFor(off), row);
    EXPECT_EQ(toggle->mapTo(&view, toggle->rect().center()), spot);
    EXPECT_TRUE(toggle->isChecked());
    // The second click at the same spot lands on the same entry.
    ASSERT_TRUE(clickAndWait({"Alpha Sync on", "Zed Notes on", "Off Helper off"})) << names().join(", ").toStdString();
    // zed.desktop still exists, and a fresh scan shows Zed Notes enabled.
    EXPECT_TRUE(QFile::exists(dir / "autostart/zed.desktop"));
    const auto zed = service->scanStartupItems();
    EXPECT_TRUE(std::all_of(zed.begin(), zed.end(), [](const StartupItem& i) { return i.name != "Zed Notes" || i.isEnabled; }));

    // A Rescan brings the scan's order back.
    ASSERT_TRUE(clickAndWait({"Alpha Sync on", "Zed Notes on", "Off Helper on"}));
    // With all three on, a rescan adopts the scan's order, which moves Off Helper up to second
    // place.
    vm.loadStartupItems();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    EXPECT_EQ(names(), (QStringList{"Alpha Sync on", "Off Helper on", "Zed Notes on"}));
}

// keptInPlace merges a rescan into the rows shown. Entries keep their shown positions with their
// states taken from the rescan, entries that are gone are dropped, and new ones are appended.
TEST(StartupViewModel, ASwitchKeepsEveryRowInItsPlace) {
    using O = StartupItem::Origin;
    // Name and id are the same string; the path defaults to /u/<id>.desktop.
    const auto item = [](const QString& id, bool on, const QString& path = {}) {
        return StartupItem(id, path.isEmpty() ? "/u/" + id + ".desktop" : path, StartupItem::StartupType::loginItem, on,
                           id, true, std::nullopt, O::xdgAutostart);
    };
    const auto ids = [](const QList<StartupItem>& items) {
        QStringList out;
        // Encodes each item as its name, + or - for on or off, and "s" when its path is under /s/,
        // so a path change shows up in the result.
        for (const StartupItem& i : items) out << i.name + (i.isEnabled ? "+" : "-") + (i.path.startsWith("/s/") ? "s" : "");
        return out;
    };
    struct Case {
        const char* what;
        QList<StartupItem> shown, rescanned;
        QStringList expected;
    };
    // Case 1 keeps a, z, m and takes m's new state. Case 2 matches a by id though its path moved
    // out of /s/; "a-" has no "s", so the path comes from the rescan. Case 3 drops b, keeps c's
    // new state, and appends d.
    for (const Case& c : QList<Case>{
             {"the switched entry keeps its row though the scan sorts it first",
              {item("a", true), item("z", true), item("m", false)},
              {item("a", true), item("m", true), item("z", true)},
              {"a+", "z+", "m+"}},
             {"a system entry now a copy in the user's folder is the same entry",
              {item("a", true, "/s/a.desktop"), item("b", true)},
              {item("b", true), item("a", false)},
              {"a-", "b+"}},
             {"an entry gone leaves, one new follows at the end",
              {item("a", true), item("b", true), item("c", true)},
              {item("d", true), item("c", false), item("a", true)},
              {"a+", "c-", "d+"}},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ids(StartupManagerViewModel::keptInPlace(c.shown, c.rescanned)), c.expected);
    }
}

// The startup screen showing one switched-on entry and `special` beside it.
struct TwoEntryStartupScreen {
    // vm is declared before view, so it is built first; the view is given its address, and
    // reordering these members would hand the view an unbuilt model.
    StartupManagerViewModel vm;
    StartupManagerView view;
    explicit TwoEntryStartupScreen(const StartupItem& special) : vm(dependencies(special)), view(&vm) {
        view.resize(kNarrowScreenWidth, 700);
        view.show();
    }
    static StartupManagerViewModel::Dependencies dependencies(const StartupItem& special) {
        StartupManagerViewModel::Dependencies deps;
        // Entry 00, switched on, is always listed first, then the special entry.
        deps.scan = [special] { return QList<StartupItem>{startupEntry(0, true), special}; };
        // Every switch succeeds.
        deps.toggle = [](const StartupItem&, bool) { return std::optional<StartupSwitchError>(); };
        deps.services.showToast = [](const QString&, const QString&, bool) {};
        deps.services.playSound = [](Theme::SoundName) {};
        return deps;
    }
    // The row of `item` once listed; the test asserts it is there.
    QWidget* rowOf(const StartupItem& item) {
        // Waits up to 5 s for the row, then looks it up again after 20 ms rather than reusing the
        // pointer the wait saw.
        if (!QTest::qWaitFor([&] { return view.rowFor(item) != nullptr; }, 5000)) return nullptr;
        QTest::qWait(20);
        return view.rowFor(item);
    }
};

TEST(StartupScreen, EntriesThatDoNotStartHereSayWhyAndHaveNoSwitch) {
    // An entry that is off and not safe to disable, with a reason it does not start here.
    StartupItem other = startupEntry(1, false);
    other.isSafeToDisable = false;
    other.notStartedHere = "Starts only on KDE";
    TwoEntryStartupScreen screen(other);
    QWidget* row = screen.rowOf(other);
    ASSERT_TRUE(row);
    // The switch exists but is hidden, and the reason label is shown in its place, with the reason
    // as the trailing text.
    EXPECT_FALSE(row->findChild<QAbstractButton*>("switch")->isVisible());
    EXPECT_TRUE(row->findChild<QLabel*>("notStartedHere")->isVisible());
    EXPECT_EQ(row->findChild<QLabel*>("trailingText")->text(), "Starts only on KDE");
    // Only Entry 00 is on, so the badge counts 1.
    EXPECT_EQ(named<QLabel>(screen.view, "activeBadge")->text(), "1 Start at Login");
}

TEST(StartupScreen, AnEntryThatIsALinkSaysWhyItHasNoSwitchAndWhereItsFileLives) {
    const QString target = "/home/u/dotfiles/autostart/.config/autostart/notes.desktop";
    StartupItem linked = startupEntry(1, true);
    // Linked and not safe to disable, so the row shows a note instead of a switch.
    linked.isSafeToDisable = false;
    linked.linkedTo = target;
    TwoEntryStartupScreen screen(linked);
    QWidget* row = screen.rowOf(linked);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->findChild<QAbstractButton*>("switch")->isVisible());
    auto* trailing = row->findChild<QLabel*>("trailingText");
    EXPECT_TRUE(trailing->isVisible());
    EXPECT_EQ(trailing->text(), "Linked: switch it in its file");
    // The full link target sits in the tooltip, and a visible label also ends with it after the
    // arrow sign.
    EXPECT_TRUE(trailing->toolTip().contains(target));
    bool pathShown = false;
    for (QLabel* label : row->findChildren<QLabel*>())
        pathShown = pathShown || (label->isVisible() && label->text().endsWith("\u2192 " + target));
    EXPECT_TRUE(pathShown);
}

TEST(MaintenanceScreen, EveryRunButtonFitsTheSmallestWindow) {
    MaintenanceViewModel::Dependencies deps;
    // Every routine fails with a long message, so each row must fit a wide status text beside its
    // button.
    deps.execute = [](MaintenanceTaskID, DeletionMode) {
        return MaintenanceOutcome::failure("update-desktop-database failed (exit status 1): Error parsing a rather "
                                           "long file name in the applications folder");
    };
    deps.services.showToast = [](const QString&, const QString&, bool) {};
    deps.services.playSound = [](Theme::SoundName) {};
    // One routine is reported unavailable here and gets no Run button.
    deps.isAvailable = [](MaintenanceTaskID task) { return task != MaintenanceTaskID::purgeFontCaches; };
    MaintenanceViewModel vm(deps);
    // The sweep is ticked by hand, since it starts unticked.
    vm.toggleTaskSelection(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);  // not ticked for the user
    MaintenanceView view(&vm);
    view.resize(kNarrowScreenWidth, 700);
    view.show();
    // Every routine ends with a long report beside its button.
    vm.runSelectedTasks();
    // The run may take up to 10 s; then at least six status labels must exist before the layout is
    // measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isRunningAll(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChildren<QLabel*>("statusText").size() >= 6; }, 5000));
    QTest::qWait(50);
    const auto buttons = view.findChildren<QPushButton*>("rowRunButton");
    EXPECT_EQ(buttons.size(), 6);  // the routine that cannot run here has none
    for (QPushButton* button : buttons) {
        ASSERT_TRUE(button->isVisible());
        // Each button's rectangle in view coordinates must lie within 0 and width - 1.
        const QRect inView(button->mapTo(&view, QPoint(0, 0)), button->size());
        EXPECT_LE(inView.right(), view.width() - 1) << inView.right();
        EXPECT_GE(inView.left(), 0);
    }
    for (const char* name : {"runButton", "selectionButton"}) {
        auto* button = named<QPushButton>(view, name);
        const QRect inView(button->mapTo(&view, QPoint(0, 0)), button->size());
        EXPECT_LE(inView.right(), view.width() - 1) << name;
    }
    // After the failed run, with the sweep ticked and one routine unavailable, the title still
    // reads "Run 6 Tasks".
    EXPECT_EQ(named<QPushButton>(view, "runButton")->text(), "Run 6 Tasks");
}

namespace {

ExtensionItem extension(int i, ExtensionKind kind = ExtensionKind::desktopShell) {
    ExtensionItem item;
    // The two-digit number keeps names in order; path and id are the same "/x/addonN" string,
    // which rowFor and toggleSelection use.
    item.name = QString("Add-on %1").arg(i, 2, 10, QChar('0'));
    item.path = item.id = QString("/x/addon%1").arg(i);
    item.kind = kind;
    // A size of 1000 makes each item count as 1 KB in the question texts below.
    item.size = 1000;
    item.canRemove = true;
    return item;
}

struct ExtensionsScreen {
    QList<ExtensionItem> found;
    QList<QList<ScannedItem>> removals;
    ExtensionsManagerViewModel::Dependencies deps() {
        ExtensionsManagerViewModel::Dependencies d;
        // The lambdas capture this, so the struct must outlive every view model built from deps().
        d.scan = [this] { return found; };
        // Each remove call is recorded with its records and returns an empty CleanResult, so the
        // tests can see exactly what a click removed.
        d.remove = [this](const QList<ScannedItem>& records, const ChosenDeletion&) {
            removals << records;
            return CleanResult{};
        };
        // Deletion always goes to the Trash in these tests.
        d.services.deletionMode = [] { return DeletionMode::moveToTrash; };
        d.services.showToast = [](const QString&, const QString&, bool) {};
        d.services.playSound = [](Theme::SoundName) {};
        return d;
    }
};

}  // namespace

TEST(ExtensionsScreen, SelectingAndRescanningKeepTheRowsAndTheScrollPosition) {
    ExtensionsScreen screen;
    for (int i = 0; i < 40; ++i) screen.found << extension(i);
    ExtensionsManagerViewModel vm(screen.deps());
    ExtensionsManagerView view(&vm);
    view.resize(kNarrowScreenWidth, 700);
    view.show();
    // Waits for the last row and for loading to end before the scroll range is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.rowFor("/x/addon39") != nullptr && !vm.isLoading(); }, 5000));
    QTest::qWait(20);
    auto* bar = view.listScroll()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    QWidget* row = view.rowFor("/x/addon20");
    QPointer<QWidget> guard = row;
    // The row's tick is a QPushButton named checkBox; ticking it makes the remove button appear.
    row->findChild<QPushButton*>("checkBox")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<QPushButton>(view, "removeButton") != nullptr; }, 2000));
    EXPECT_EQ(vm.selectedCount(), 1);
    EXPECT_TRUE(guard);
    EXPECT_EQ(view.rowFor("/x/addon20"), row);
    EXPECT_EQ(bar->value(), scrolled);

    // A rescan must keep the same row widget and the same scroll position, as on the startup
    // screen.
    vm.scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    QTest::qWait(20);
    EXPECT_TRUE(guard);
    EXPECT_EQ(view.rowFor("/x/addon20"), row);
    EXPECT_EQ(bar->value(), scrolled);
}

// An extension whose folder name is not UTF-8 shows its path as the lists show names: the byte
// escaped, never the replacement character a decoding puts in its place.
TEST(ExtensionsScreen, APathThatIsNotUtf8IsDrawnAsItsBytes) {
    const QByteArray native("/home/u/.local/share/gnome-shell/extensions/caf\xe9-ext@x.org");
    ExtensionItem item = extension(1);
    item.nativePath = native;
    // The path is the decoded text form, and the id percent-encodes every byte except "/", which
    // leaves an ASCII key that can be looked up.
    item.path = QFile::decodeName(native);  // as the walk's text form decodes it
    item.id = QString::fromLatin1(native.toPercentEncoding("/"));
    ExtensionsScreen screen;
    screen.found = {item};
    ExtensionsManagerViewModel vm(screen.deps());
    ExtensionsManagerView view(&vm);
    view.resize(kNarrowScreenWidth, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.rowFor(item.id) != nullptr && !vm.isLoading(); }, 5000));
    auto* path = view.rowFor(item.id)->findChild<QLabel*>("extensionPath");
    ASSERT_NE(path, nullptr);
    // The label shows the raw byte as a backslash-x escape in upper-case hex, and no replacement
    // character.
    EXPECT_EQ(path->text(), QStringLiteral("/home/u/.local/share/gnome-shell/extensions/caf\\xE9-ext@x.org"));
    EXPECT_FALSE(path->text().contains(QChar(0xFFFD)));
}

TEST(ExtensionsScreen, RemovingTheUsersOwnScriptsAsksAndTheSafeAnswerIsTheDefault) {
    ExtensionsScreen screen;
    screen.found = {extension(1), extension(2, ExtensionKind::userScripts)};
    ExtensionsManagerViewModel vm(screen.deps());
    ExtensionsManagerView view(&vm);
    view.resize(kNarrowScreenWidth, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.rowFor("/x/addon2") != nullptr && !vm.isLoading(); }, 5000));
    // Only the user's script is ticked.
    vm.toggleSelection("/x/addon2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<QPushButton>(view, "removeButton") != nullptr; }, 2000));
    named<QPushButton>(view, "removeButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmDialog() != nullptr; }, 2000));
    QMessageBox* dialog = view.confirmDialog();
    // The default button must not be the destructive one, and Escape maps to that same button.
    ASSERT_TRUE(dialog->defaultButton());
    EXPECT_NE(dialog->buttonRole(dialog->defaultButton()), QMessageBox::DestructiveRole);
    EXPECT_EQ(dialog->escapeButton(), dialog->defaultButton());
    // Return closes the question, and after 50 ms no removal has been recorded.
    QTest::keyClick(dialog, Qt::Key_Return);  // Return takes the safe answer
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmDialog() == nullptr; }, 2000));
    QTest::qWait(50);
    EXPECT_TRUE(screen.removals.isEmpty());

    named<QPushButton>(view, "removeButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmDialog() != nullptr; }, 2000));
    // Find the button first: clicking it closes the question, and the loop must not ask it again.
    QMessageBox* question = view.confirmDialog();
    QAbstractButton* remove = nullptr;
    for (QAbstractButton* b : question->buttons())
        if (question->buttonRole(b) == QMessageBox::DestructiveRole) remove = b;
    ASSERT_NE(remove, nullptr);
    // The destructive answer sends exactly one removal, holding the ticked script's url.
    remove->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.removals.size() == 1; }, 5000));
    EXPECT_EQ(screen.removals.first().first().url, "/x/addon2");
    // The removal's worker and the rescan it starts finish before the screen they report to goes.
    ASSERT_TRUE(workerPool().waitForDone(10000));
    // The second waitForDone catches any job the rescan queued after the first wait returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    ASSERT_TRUE(workerPool().waitForDone(10000));
}

// The Trash-mode question before the user's own scripts go names them and every other item the
// same click moves, the first few of each and then how many more, and its button says the act.
TEST(SystemScreenRules, TheOwnScriptsQuestionNamesEverythingTheClickMoves) {
    using K = ExtensionKind;
    // Marks every given item selected.
    const auto selected = [](QList<ExtensionItem> items) {
        for (ExtensionItem& item : items) item.isSelected = true;
        return items;
    };
    // Names are passed through testenv::named, the form in which the question text shows them.
    const QString n1 = testenv::named("Add-on 01"), n2 = testenv::named("Add-on 02"), n3 = testenv::named("Add-on 03");
    // The last case shows the limit: with five scripts, four are named and "1 more" follows; with
    // six others, four are named and "2 more" follows. Counts and KB cover the selected items
    // only.
    const struct Case {
        const char* what;
        QList<ExtensionItem> items;
        QString title, text;
    } cases[] = {
        {"one script", selected({extension(1, K::userScripts)}), "Move Your Own Script to the Trash?",
         "This moves your script " + n1 + " (1 KB) to the Trash. The script is your own work, written or copied into "
         "the file manager's scripts folder, not an add-on that can be installed again."},
        {"a script and plug-ins", selected({extension(1, K::userScripts), extension(2), extension(3, K::internetPlugIns)}),
         "Move Your Own Script to the Trash?",
         "These 3 items (3 KB) go to the Trash: your script " + n1 + "; and 2 other extensions: " + n2 + ", " + n3 +
             ". The script is your own work, written or copied into the file manager's scripts folder, not an add-on "
             "that can be installed again."},
        {"many of each",
         selected({extension(1, K::userScripts), extension(2, K::userScripts), extension(3, K::userScripts),
                   extension(4, K::userScripts), extension(5, K::userScripts), extension(6), extension(7), extension(8),
                   extension(9), extension(10), extension(11)}),
         "Move Your Own Scripts to the Trash?",
         "These 11 items (11 KB) go to the Trash: your scripts " + n1 + ", " + n2 + ", " + n3 + ", " +
             testenv::named("Add-on 04") + " and 1 more; and 6 other extensions: " + testenv::named("Add-on 06") + ", " +
             testenv::named("Add-on 07") + ", " + testenv::named("Add-on 08") + ", " + testenv::named("Add-on 09") +
             " and 2 more. The scripts are your own work, written or copied into the file manager's scripts folder, not "
             "add-ons that can be installed again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<ExtensionItem> items = c.items;
        // The unselected item appended here is neither named nor counted, so the totals stay at 1,
        // 3 and 11.
        items << extension(40);  // not selected: not named
        const R::OwnWorkQuestion q = R::extensionsOwnWorkTrashQuestion(items);
        EXPECT_EQ(q.title, c.title);
        EXPECT_EQ(q.text, c.text);
        EXPECT_EQ(q.actLabel, "Move to Trash");
    }
}

// On screen, through the view model: the question names a plug-in ticked beside the script, even
// one the filter hides now, since the same click moves it.
TEST(ExtensionsScreen, TheOwnScriptsQuestionNamesThePlugInsThatGoWithThem) {
    ExtensionsScreen screen;
    screen.found = {extension(1, ExtensionKind::userScripts), extension(2, ExtensionKind::internetPlugIns), extension(3)};
    ExtensionsManagerViewModel vm(screen.deps());
    ExtensionsManagerView view(&vm);
    view.resize(kNarrowScreenWidth, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.rowFor("/x/addon2") != nullptr && !vm.isLoading(); }, 5000));
    // The plug-in and the script are ticked, then the filter shows scripts only, which hides the
    // plug-in.
    vm.toggleSelection("/x/addon2");
    vm.toggleSelection("/x/addon1");
    vm.setSelectedKind(ExtensionKind::userScripts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<QPushButton>(view, "removeButton") != nullptr; }, 2000));
    named<QPushButton>(view, "removeButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmDialog() != nullptr; }, 2000));
    QMessageBox* question = view.confirmDialog();
    const QString text = question->text();
    // Both ticked items are named though one is hidden; the unticked Add-on 03 is not.
    EXPECT_TRUE(text.contains(testenv::named("Add-on 01"))) << text.toStdString();
    EXPECT_TRUE(text.contains(testenv::named("Add-on 02"))) << text.toStdString();
    EXPECT_FALSE(text.contains(testenv::named("Add-on 03"))) << text.toStdString();
    QStringList buttons;
    for (QAbstractButton* b : question->buttons()) buttons << b->text();
    // Sorted, so the check does not depend on button order.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "Move to Trash"}));
    // Escape closes the question, and no removal follows.
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.confirmDialog() == nullptr; }, 2000));
    QTest::qWait(50);
    EXPECT_TRUE(screen.removals.isEmpty());
}

TEST(SystemScreenRules, ExtensionChipsOnlyForKindsThisMachineHas) {
    using K = ExtensionKind;
    const QList<ExtensionItem> items = {extension(1, K::userScripts), extension(2, K::desktopShell),
                                        extension(3, K::desktopShell)};
    // Each kind appears once; the script comes first in the items but last among the chips, so
    // chip order is not item order.
    EXPECT_EQ(R::extensionChipKinds(items, std::nullopt), (QList<K>{K::desktopShell, K::userScripts}));
    // A chosen kind that no item has is still shown, placed first.
    EXPECT_EQ(R::extensionChipKinds(items, K::quickLook), (QList<K>{K::quickLook, K::desktopShell, K::userScripts}));
    // With no items and nothing chosen, there are no chips.
    EXPECT_TRUE(R::extensionChipKinds({}, std::nullopt).isEmpty());
}

TEST(ExtensionsScreen, FitsTheSmallestWindowWithEveryKindALinuxDesktopHas) {
    using K = ExtensionKind;
    ExtensionsScreen screen;
    for (K kind : {K::quickLook, K::internetPlugIns, K::desktopShell, K::fileManager, K::userScripts})
        screen.found << extension(int(kind), kind);
    ExtensionsManagerViewModel vm(screen.deps());
    ExtensionsManagerView view(&vm);
    view.resize(kNarrowScreenWidth, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && !vm.items().isEmpty(); }, 5000));
    QTest::qWait(50);
    // The view's minimum width must fit the narrow screen, and so must every visible button.
    EXPECT_LE(view.minimumSizeHint().width(), kNarrowScreenWidth);
    for (QPushButton* button : view.findChildren<QPushButton*>()) {
        if (!button->isVisible()) continue;
        const QRect inView(button->mapTo(&view, QPoint(0, 0)), button->size());
        EXPECT_LE(inView.right(), view.width() - 1) << button->text().toStdString();
    }
}
