// SPDX-License-Identifier: GPL-3.0-or-later
// The startup view model: the filter, switching with its toasts and sounds, and overlapping scans.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <future>

#include "support/NoticeRecorder.h"
#include "support/TestEnvironment.h"
#include "tools/system/StartupManagerViewModel.h"
#include "support/SentenceNames.h"

using T = StartupItem::StartupType;

namespace {

// Builds a user-agent entry from a name, a path and its on/off state. The fifth argument is the
// name in lower case, and the sixth is true for every entry built here.
StartupItem entry(const QString& name, const QString& path, bool on) {
    return StartupItem(name, path, T::userAgent, on, name.toLower(), true, std::nullopt);
}

// Supplies the view model's dependencies from plain fields. Scans return `found`, and each switch
// is recorded in `switches`. Unless `error` is set, a switch also flips the matching entry in
// `found`, so the next scan reads the new state.
struct Recorder : testenv::NoticeRecorder {
    // Two of the three entries start on. Bar's name holds no "foo" but its path "x foo" does,
    // which the filter test relies on.
    QList<StartupItem> found = {entry("Foo", "/agents/foo.plist", true), entry("Bar", "/agents/x foo/bar.plist", false),
                                entry("Baz", "/agents/baz.plist", true)};
    // When set, every switch returns it and `found` is left as it was.
    std::optional<StartupSwitchError> error;
    QList<QPair<QString, bool>> switches;
    // Runs inside every scan just before the list is returned. By default it does nothing.
    std::function<void()> beforeScanEnds = [] {};

    StartupManagerViewModel::Dependencies deps() {
        StartupManagerViewModel::Dependencies d;
        // Captures `this`: each test declares the Recorder before the view model, so the Recorder
        // outlives it.
        d.scan = [this] {
            beforeScanEnds();
            return found;
        };
        d.toggle = [this](const StartupItem& item, bool enable) {
            // Recorded before `error` is looked at, so a failed switch is still listed here.
            switches << qMakePair(item.name, enable);
            // What the files now hold, as the next scan reads them.
            if (!error)
                for (StartupItem& listed : found)
                    if (listed.id == item.id) listed.isEnabled = enable;
            // An empty optional is a successful switch.
            return error;
        };
        // Toasts and sounds go to the NoticeRecorder, and the tests read them back as `toasts`,
        // `sounds` and `lines()`.
        d.services.showToast = toastSink();
        d.services.playSound = soundSink();
        return d;
    }
};

// Starts a load and spins the event loop for up to 5 s until loading ends. It returns false on a
// timeout. The scan runs off this thread, as the overlapping-scan test shows, so the result
// arrives only through the waited-for events.
bool loaded(StartupManagerViewModel& vm) {
    vm.loadStartupItems();
    return QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000);
}

QStringList names(const QList<StartupItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.name;
    return out;
}

}  // namespace

TEST(StartupViewModel, FilterByNameOrPath) {
    Recorder rec;
    StartupManagerViewModel vm(rec.deps());
    ASSERT_TRUE(loaded(vm));
    // A successful load plays the pop sound once.
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    // Foo and Baz are on, Bar is off.
    EXPECT_EQ(vm.enabledCount(), 2);
    struct Case {
        QString query;
        QStringList shown;
    };
    // A blank query shows everything, and matching ignores case and looks at the path too. The
    // query is not trimmed: " foo" matches only Bar's path "x foo".
    for (const Case& c : QList<Case>{{" \t ", {"Foo", "Bar", "Baz"}},
                                     {"FOO", {"Foo", "Bar"}},   // Bar's path holds "foo"
                                     {" foo", {"Bar"}},        // the leading blank counts
                                     {"baz.plist", {"Baz"}},
                                     {"nothing", {}}}) {
        // Each query replaces the last one, so the cases do not narrow each other.
        vm.setSearchQuery(c.query);
        EXPECT_EQ(names(vm.filteredItems()), c.shown) << c.query.toStdString();
    }
}

TEST(StartupViewModel, SwitchingUpdatesTheEntryAndReports) {
    Recorder rec;
    StartupManagerViewModel vm(rec.deps());
    ASSERT_TRUE(loaded(vm));
    const auto scannedAt = vm.lastScannedDate();
    // Drops the load's pop so that only the switch's sound is checked.
    rec.sounds.clear();
    // Lets the clock move on, so the date stamped after the switch can be strictly later than the
    // load's.
    QTest::qWait(5);
    // Foo is on, so toggling asks to switch it off, as `switches` then shows.
    vm.toggleItem(vm.items()[0]);
    // The switch finishes asynchronously; its toast marks the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(rec.switches, (QList<QPair<QString, bool>>{{"Foo", false}}));
    EXPECT_FALSE(vm.items()[0].isEnabled);
    // A successful switch stamps a new scan date.
    EXPECT_GT(*vm.lastScannedDate(), *scannedAt);
    // Each line reads "title | message | ok or failed".
    EXPECT_EQ(rec.lines(), QStringList{"Startup Disabled | " + testenv::named("Foo") + " will no longer launch automatically on login. | ok"});
    // Switching off plays delete_, and switching on plays pop (checked below).
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::delete_});

    rec.toasts.clear();
    rec.sounds.clear();
    // Bar starts off, so this switches it on.
    vm.toggleItem(vm.items()[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(rec.lines(), QStringList{"Startup Enabled | " + testenv::named("Bar") + " will now launch automatically on login. | ok"});
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    EXPECT_TRUE(vm.items()[1].isEnabled);
}

TEST(StartupViewModel, AFailedSwitchChangesNothing) {
    Recorder rec;
    StartupManagerViewModel vm(rec.deps());
    ASSERT_TRUE(loaded(vm));
    const auto before = vm.items();
    const auto scannedAt = vm.lastScannedDate();
    // Code 1, naming Foo with a cause, makes every switch from here fail.
    rec.error = StartupSwitchError{1, KeptItem(vm.items()[0].name, "it needs administrator rights")};
    rec.sounds.clear();
    vm.toggleItem(vm.items()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    // The entry is named before the cause.
    EXPECT_EQ(rec.lines(), QStringList{"Permission / Action Failed | Authorization failed for " +
                                       testenv::named(vm.items()[0].name) + ": it needs administrator rights. | failed"});
    // A failure plays the error sound.
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::error});
    // Neither the list nor the scan date changes on failure.
    EXPECT_EQ(vm.items(), before);
    EXPECT_EQ(vm.lastScannedDate(), scannedAt);

    // An entry no longer listed still gets its toast and changes nothing.
    rec.error.reset();
    rec.toasts.clear();
    // Gone is not in `found`, so the successful switch matches no entry and the list keeps its old
    // contents.
    vm.toggleItem(entry("Gone", "/agents/gone.plist", true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(vm.items(), before);
}

TEST(StartupViewModel, OverlappingScansTheLastToEndDecides) {
    Recorder rec;
    // The promise holds the first scan back until the test releases it.
    std::promise<void> releaseFirst;
    std::shared_future<void> first = releaseFirst.get_future().share();
    // Atomic because the scans run off the test thread.
    std::atomic<int> calls{0};
    StartupManagerViewModel::Dependencies deps = rec.deps();
    deps.scan = [&] {
        // Only the first call waits. Every later call returns "Second" at once.
        if (calls++ == 0) {
            first.wait();  // the first scan ends after the second
            return QList<StartupItem>{entry("First", "/f", true)};
        }
        return QList<StartupItem>{entry("Second", "/s", true)};
    };
    StartupManagerViewModel vm(deps);
    vm.loadStartupItems();
    // Waits until the first scan has started, so the second begins strictly after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() == 1; }, 5000));
    vm.loadStartupItems();
    // The second scan's list is shown while the first is still blocked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return names(vm.items()) == QStringList{"Second"}; }, 5000));
    // Loading stays on while any scan is still running.
    EXPECT_TRUE(vm.isLoading());  // the first scan still runs
    releaseFirst.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    // The later-ending first scan overwrites "Second": the scan that ends last decides, not the
    // one started last.
    EXPECT_EQ(names(vm.items()), QStringList{"First"});
}

// Runs one entry in the user's autostart folder and one in a system-wide folder through the real
// service, each written as a minimal desktop entry.
TEST(StartupViewModel, OffAndOnAgainThroughTheRealServiceShowsWhatTheFilesSay) {
    testenv::ScratchDir dir;
    const QString user = dir / "home/.config/autostart";
    QDir().mkpath(user);
    QDir().mkpath(dir / "etc/xdg/autostart");
    for (const QString& path : {user + "/mine.desktop", dir / "etc/xdg/autostart/tray.desktop"}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The Name is the file's base name, so the entries read "mine" and "tray".
        f.write("[Desktop Entry]\nType=Application\nName=" + QFileInfo(path).baseName().toUtf8() + "\nExec=/usr/bin/x\n");
    }
    StartupManagerService::Environment env;
    env.home = dir / "home";
    env.userAutostartFolder = user;
    env.systemAutostartFolders = {dir / "etc/xdg/autostart"};
    // No command runs and no program is ever found.
    env.run = [](const platform::CommandRequest&) { return platform::CommandResult{}; };
    env.programExists = [](const QString&) { return false; };
    auto service = std::make_shared<StartupManagerService>(env);
    Recorder rec;
    StartupManagerViewModel::Dependencies deps = rec.deps();
    deps.scan = [service] { return service->scanStartupItems(); };
    deps.toggle = [service](const StartupItem& item, bool enable) { return service->toggleStartupItem(item, enable); };
    StartupManagerViewModel vm(deps);
    ASSERT_TRUE(loaded(vm));
    // On a miss it records a test failure and returns an off login item, so the loop goes on.
    auto find = [&](const QString& name) -> StartupItem {
        for (const StartupItem& i : vm.items())
            if (i.name == name) return i;
        ADD_FAILURE() << "no " << name.toStdString();
        return StartupItem(name, {}, T::loginItem, false, std::nullopt, false, std::nullopt);
    };
    for (const QString name : {"mine", "tray"}) {
        SCOPED_TRACE(name.toStdString());
        // Both entries start on, so four toggles alternate off, on, off, on.
        for (bool expected : {false, true, false, true}) {
            rec.toasts.clear();
            vm.toggleItem(find(name));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
            EXPECT_FALSE(rec.lines().first().contains("failed")) << rec.lines().first().toStdString();
            EXPECT_EQ(find(name).isEnabled, expected);
            // What the list shows is what a fresh read of the files says.
            for (const StartupItem& fresh : service->scanStartupItems())
                if (fresh.name == name) {
                    EXPECT_EQ(fresh.isEnabled, expected);
                }
        }
    }
}

// The shell's Ctrl+R lists the startup items again; the other commands leave them as they are.
TEST(StartupViewModel, TheShellsScanCommandListsTheItemsAndNothingElseActs) {
    Recorder rec;
    StartupManagerViewModel vm(rec.deps());
    // Drives the view model through its base interface, as the shell does.
    ToolViewModel& tool = vm;
    // Selecting and running the primary action with permanent deletion before any scan leaves the
    // list empty and calls no toggle.
    tool.selectAll();
    tool.primaryAction(DeletionMode::permanentDelete);
    EXPECT_TRUE(vm.items().isEmpty());
    // Only the scan command fills the list.
    tool.scanOrRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && !vm.items().isEmpty(); }, 5000));
    EXPECT_EQ(names(vm.items()), (QStringList{"Foo", "Bar", "Baz"}));
    EXPECT_TRUE(rec.switches.isEmpty());
}
