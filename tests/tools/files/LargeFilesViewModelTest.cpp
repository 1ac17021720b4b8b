// SPDX-License-Identifier: GPL-3.0-or-later
// The large files view model with a scripted scan and deletion engine: ordering, the four filters,
// selection, and what a clean hands over, keeps and reports.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <atomic>

#include "../../core/EngineHome.h"
#include "FilesFakes.h"
#include "core/WorkerPool.h"
#include "style/Formatters.h"
#include "support/SentenceNames.h"
#include "tools/files/LargeFilesViewModel.h"
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

using namespace filestest;

namespace {

constexpr qint64 MB = 1'000'000;

// Builds the view model over a world whose environment and services record what the view model
// asks of them: cleanCalls, toasts, records, sounds and metric refreshes, which the tests read
// back. The scan hands back whatever scanResult holds when it runs, so a test sets scanResult
// first and then scans. vm is declared last, so it is destroyed before the world and the list its
// lambdas reach.
struct Fixture {
    FakeWorld world;
    QList<ScannedItem> scanResult;
    std::unique_ptr<LargeFilesViewModel> vm;

    Fixture() {
        LargeFilesViewModel::Dependencies deps;
        // Captures this, not a copy of the list, so each scan reads the scanResult of that moment;
        // the fixture must outlive vm, which member order ensures.
        deps.scan = [this] { return scanResult; };
        deps.environment = world.environment();
        deps.services = world.services();
        vm = std::make_unique<LargeFilesViewModel>(deps);
    }
    // Both answer whether the view model got there; the test asserts it.
    [[nodiscard]] bool scan(QList<ScannedItem> items) {
        // Replaced before scanLargeFiles so the scan lambda already sees the new list when it
        // runs.
        scanResult = std::move(items);
        vm->scanLargeFiles();
        // qWaitFor keeps processing events while it polls, so the scan's result can arrive; after
        // 5000 ms it gives up and returns false, which the caller's ASSERT_TRUE turns into a
        // failure.
        return QTest::qWaitFor([&] { return !vm->isLoading(); }, 5000);
    }
    // The clean as the user runs it: a permanent one asks, and the user agrees.
    [[nodiscard]] bool clean() {
        // Set only if the view model asks for confirmation during cleanSelected, which happens for
        // a permanent delete and not for a move to the Trash.
        bool asked = false;
        const auto connection =
            QObject::connect(vm.get(), &ToolViewModel::confirmationRequested, [&] { asked = true; });
        vm->cleanSelected();
        // The lambda holds a reference to the local asked, so it is disconnected before this
        // function returns and no later request can write to it.
        QObject::disconnect(connection);
        // Answers the question with a yes to the permanent delete it was asked about; a yes to any
        // other act would not start the clean.
        if (asked) vm->cleanSelectedConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
        // With nothing to clean, isCleaning never turns true and the wait succeeds at once.
        return QTest::qWaitFor([&] { return !vm->isCleaning(); }, 5000);
    }
    // Only what the filters let through, in the order the view model shows it.
    QStringList shownNames() const {
        QStringList names;
        for (const ScannedItem& item : vm->filteredItems()) names << item.name;
        return names;
    }
    // Every row the view model holds, whatever the filters hide.
    QStringList listedNames() const {
        QStringList names;
        for (const ScannedItem& item : vm->allItems()) names << item.name;
        return names;
    }
};

// The screen over a fixture home through the real search, guard and engine.
LargeFilesViewModel::Dependencies searchingHome(testenv::EngineHome& home, FakeWorld& world) {
    // Wires the screen to the real search, guard and engine of an EngineHome; the lambdas keep
    // references to home and its guard, so home must outlive the view model built from these
    // dependencies.
    LargeFilesViewModel::Dependencies deps;
    SafetyGuard& guard = *home.guard;
    // Positionally the same triple Home::search passes: a least size of 64 KiB, at most 100 rows
    // and a budget of 100,000 entries, over the fixture's home alone.
    deps.scan = [&guard, root = home.home] { return searchLargeFiles({root}, {64 * 1024, 100, 100'000}, guard); };
    deps.environment = world.environment();
    // The clean goes through the engine's removeChosen, so the guard decides what may really go.
    deps.environment.clean = [&home](const QList<ScannedItem>& items, const ChosenDeletion& how) {
        return home.engine->removeChosen(items, how, true);
    };
    deps.environment.isUnchanged = isUnchangedSinceScan;
    // Asks the guard at clean time which paths it would no longer list, so a path ignored since
    // the scan is left in place.
    deps.environment.notListableNow = [&guard](const QStringList& paths) { return notListableBy(guard, paths); };
    deps.services = world.services();
    return deps;
}

// The extra 60 seconds put the time clearly past the day boundary: daysAgo(30) is now minus
// 2,592,000 and then 60 more seconds, so a file of that age counts as older than a month even if
// the check runs a little later.
QDateTime daysAgo(int days) { return QDateTime::currentDateTime().addSecs(-qint64(days) * 86400 - 60); }

}  // namespace

// The defaults are the widest filters the screen offers: at least 50 MB, any age, any kind.
TEST(LargeFilesViewModel, StartsEmptyWithTheWidestFilters) {
    Fixture fx;
    EXPECT_TRUE(fx.vm->allItems().isEmpty());
    EXPECT_TRUE(fx.vm->filteredItems().isEmpty());
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 0);
    EXPECT_EQ(fx.vm->selectedSizeFilter(), SizeFilter::fiftyMB);
    EXPECT_EQ(fx.vm->selectedAgeFilter(), AgeFilter::all);
    EXPECT_EQ(fx.vm->selectedCategoryFilter(), LargeFileCategoryFilter::all);
}

TEST(LargeFilesViewModel, ScanListsLargestFirstAndSizeFilterCuts) {
    Fixture fx;
    // Sizes 60, 2000 and 700 MB come out as 2000, 700 and 60 whatever order the scan gave them in;
    // the 1 GB filter then keeps only the 2000 MB file.
    ASSERT_TRUE(fx.scan({file("/h/a.bin", 60 * MB), file("/h/b.bin", 2000 * MB), file("/h/c.bin", 700 * MB)}));
    EXPECT_EQ(fx.shownNames(), (QStringList{"b.bin", "c.bin", "a.bin"}));
    fx.vm->setSelectedSizeFilter(SizeFilter::oneGB);
    EXPECT_EQ(fx.shownNames(), QStringList{"b.bin"});
    // A finished scan plays two sounds; here the world records pop and then complete.
    EXPECT_EQ(fx.world.sounds, (QList<Theme::SoundName>{Theme::SoundName::pop, Theme::SoundName::complete}));
}

TEST(LargeFilesViewModel, FiltersDecideWhatIsShown) {
    struct Case {
        const char* name;
        SizeFilter size;
        AgeFilter age;
        LargeFileCategoryFilter kind;
        QString search;
        QStringList shown;
    };
    Fixture fx;
    // Boundary rows: 104,857,600 bytes is exactly 100 MiB; ages of 29 and 30 days sit on either
    // side of a month; one row has no date and one is dated three days ahead.
    ASSERT_TRUE(fx.scan({file("/h/exact100.bin", 104'857'600, daysAgo(1)), file("/h/old29.bin", 60 * MB, daysAgo(29)),
             file("/h/old30.bin", 60 * MB, daysAgo(30)), file("/h/undated.bin", 60 * MB, std::nullopt),
             file("/h/future.bin", 60 * MB, QDateTime::currentDateTime().addDays(3)),
             file("/h/movie.MP4", 60 * MB), file("/h/backup.tgz", 60 * MB), file("/h/notes", 60 * MB),
             file("/h/song.ogg", 60 * MB), file("/h/holiday-photos.zip", 60 * MB), file("/h/sdcard.IMG", 60 * MB)}));
    using S = SizeFilter;
    using A = AgeFilter;
    using K = LargeFileCategoryFilter;
    // A month counts as 30 days, so old30 passes and old29 does not; the undated file passes and
    // the future one does not. In these cases .ogg and .bin fall under other, an upper-case
    // extension still counts, and .zip and .IMG count as archives.
    const QList<Case> cases = {
        {"exactly 100 MiB passes > 100 MB", S::hundredMB, A::all, K::all, "", {"exact100.bin"}},
        {"a month is 30 days; no date passes", S::fiftyMB, A::olderThanMonth, K::all, "", {"old30.bin", "undated.bin"}},
        {"videos by extension, any case", S::fiftyMB, A::all, K::videos, "", {"movie.MP4"}},
        {"tgz and a disk image are archives", S::fiftyMB, A::all, K::archives, "", {"backup.tgz", "holiday-photos.zip", "sdcard.IMG"}},
        {"other takes unknown and missing extensions", S::fiftyMB, A::all, K::other, "",
         {"exact100.bin", "old29.bin", "old30.bin", "undated.bin", "future.bin", "notes", "song.ogg"}},
        {"search ignores case", S::fiftyMB, A::all, K::all, "PHOTO", {"holiday-photos.zip"}},
    };
    // Every case sets all four filters, so no case inherits a filter from the one before and their
    // order does not matter.
    for (const Case& c : cases) {
        fx.vm->setSelectedSizeFilter(c.size);
        fx.vm->setSelectedAgeFilter(c.age);
        fx.vm->setSelectedCategoryFilter(c.kind);
        fx.vm->setSearchQuery(c.search);
        // Both lists are sorted because a case names which rows are shown, not the order they
        // appear in.
        QStringList shown = fx.shownNames();
        shown.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.name;
    }
}

TEST(LargeFilesViewModel, SelectionFollowsTheFilters) {
    Fixture fx;
    ASSERT_TRUE(fx.scan({file("/h/a.mp4", 300 * MB), file("/h/b.mkv", 200 * MB), file("/h/c.zip", 100 * MB)}));
    // Ticked while all kinds are shown, then hidden by the videos filter.
    fx.vm->toggleItemSelection("/h/c.zip");
    fx.vm->setSelectedCategoryFilter(LargeFileCategoryFilter::videos);
    // Ticks only the two shown videos: 300 + 200 = 500 MB; the hidden 100 MB archive keeps its
    // tick but is not counted while hidden.
    fx.vm->selectAllFiltered(true);
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 500 * MB);  // the hidden archive is not counted
    EXPECT_EQ(fx.vm->selectedFilteredCount(), 2);
    // Unticks the shown rows only; the hidden archive's tick survives and counts again once all
    // kinds are shown.
    fx.vm->selectAllFiltered(false);
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 0);
    fx.vm->setSelectedCategoryFilter(LargeFileCategoryFilter::all);
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 100 * MB);  // it kept its tick
    // A path no row has changes nothing.
    fx.vm->toggleItemSelection("/h/none");
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 100 * MB);
}

TEST(LargeFilesViewModel, CleanRemovesWhatWentAndReports) {
    Fixture fx;
    // Two files of 1,500,000,000 bytes each, 3,000,000,000 in all, which the toast puts as 3 GB.
    ASSERT_TRUE(fx.scan({file("/h/a.iso", 1'500'000'000), file("/h/b.iso", 1'500'000'000), file("/h/c.iso", 60 * MB)}));
    fx.vm->toggleItemSelection("/h/a.iso");
    fx.vm->toggleItemSelection("/h/b.iso");
    ASSERT_TRUE(fx.clean());
    ASSERT_EQ(fx.world.cleanCalls.size(), 1);
    // Only the ticked files reach the clean, in the order the list shows them.
    EXPECT_EQ(fx.world.cleanCalls[0], (QStringList{"/h/a.iso", "/h/b.iso"}));
    EXPECT_EQ(fx.listedNames(), QStringList{"c.iso"});
    ASSERT_EQ(fx.world.toasts.size(), 1);
    EXPECT_EQ(fx.world.toasts[0].title, "Cleaned Large Files");
    EXPECT_EQ(fx.world.toasts[0].message, "Moved 2 files (3 GB) to Trash.");
    EXPECT_TRUE(fx.world.toasts[0].success);
    ASSERT_EQ(fx.world.records.size(), 1);
    EXPECT_EQ(fx.world.records[0].category, "Large Files");
    // The history record carries the category, note and icon name a clean of this screen writes.
    EXPECT_EQ(fx.world.records[0].notes, "Cleaned 2 heavy archives & files");
    EXPECT_EQ(fx.world.records[0].icon, "doc.badge.ellipsis");
    EXPECT_EQ(fx.world.metricRefreshes, 1);
    EXPECT_EQ(fx.world.sounds.last(), Theme::SoundName::hero);
}

// Every file that could not go stays listed; only one that failed for a passing reason stays
// ticked for another try, what was refused or changed leaves the button's figure.
TEST(LargeFilesViewModel, FilesThatCouldNotGoStayListedAndOnlyAFailureStaysSelected) {
    Fixture fx;
    // Permanent mode, so clean() answers the confirmation question.
    fx.world.mode = DeletionMode::permanentDelete;
    ASSERT_TRUE(fx.scan({file("/h/failed.iso", 90 * MB), file("/h/refused.iso", 80 * MB), file("/h/changed.iso", 70 * MB)}));
    // Three ways to stay: the engine fails one, refuses another, and the third has changed since
    // the scan.
    fx.world.failing = {"/h/failed.iso"};
    fx.world.refusing = {"/h/refused.iso"};
    fx.world.changed = {"/h/changed.iso"};
    fx.vm->selectAllFiltered(true);
    ASSERT_TRUE(fx.clean());
    ASSERT_EQ(fx.world.cleanCalls.size(), 1);
    // The changed file is dropped before the engine is called, so only two paths reach it.
    EXPECT_EQ(fx.world.cleanCalls[0], (QStringList{"/h/failed.iso", "/h/refused.iso"}));  // the changed one never goes
    EXPECT_EQ(fx.listedNames(), (QStringList{"failed.iso", "refused.iso", "changed.iso"}));
    // Only the failed file stays ticked, so the total falls from 240 MB to its 90 MB.
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 90 * MB);
    for (const ScannedItem& item : fx.vm->allItems()) EXPECT_EQ(item.isSelected, item.name == "failed.iso") << item.name.toStdString();
    ASSERT_EQ(fx.world.toasts.size(), 1);
    EXPECT_EQ(fx.world.toasts[0].title, "Deletion Failed");
    // The refused and changed files each get a reason, while the failed one is named bare; the
    // order is refused, changed, failed, not the list's order.
    EXPECT_EQ(fx.world.toasts[0].message,
              "Selected large files could not be cleaned. Left in place: " + testenv::named("refused.iso") +
                  " because the safety rules keep it or something it holds; " + testenv::named("changed.iso") +
                  " because it changed since it was listed; " + testenv::named("failed.iso") + ".")
        << fx.world.toasts[0].message.toStdString();
    EXPECT_FALSE(fx.world.toasts[0].success);
    // A clean that moved nothing writes no history record.
    EXPECT_TRUE(fx.world.records.isEmpty());
}

TEST(LargeFilesViewModel, PermanentCleanWordsItsToastAndRefusesASecondClean) {
    Fixture fx;
    fx.world.mode = DeletionMode::permanentDelete;
    ASSERT_TRUE(fx.scan({file("/h/a.iso", 7'300'000'000)}));
    fx.vm->selectAllFiltered(true);
    // Keeps the first clean running, so the second confirmed call arrives while one is under way.
    fx.world.holdClean = true;
    fx.vm->cleanSelectedConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
    fx.vm->cleanSelectedConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
    fx.world.holdClean = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isCleaning(); }, 5000));
    // Gives a second clean, had one been started, time to reach the world before the count is
    // read.
    QTest::qWait(50);
    EXPECT_EQ(fx.world.cleanCallCount(), 1);
    ASSERT_EQ(fx.world.toasts.size(), 1);
    // 7,300,000,000 bytes are put as 7.3 GB, and a permanent clean words its toast as a deletion,
    // not a move to the Trash.
    EXPECT_EQ(fx.world.toasts[0].message, "Permanently deleted 1 file (7.3 GB).");
}

TEST(LargeFilesViewModel, CleanWithNothingShownSelectedDoesNothing) {
    Fixture fx;
    ASSERT_TRUE(fx.scan({file("/h/a.mp4", 300 * MB), file("/h/c.zip", 100 * MB)}));
    // The only ticked row is then hidden by the videos filter, so nothing shown is selected.
    fx.vm->toggleItemSelection("/h/c.zip");
    fx.vm->setSelectedCategoryFilter(LargeFileCategoryFilter::videos);
    ASSERT_TRUE(fx.clean());
    EXPECT_TRUE(fx.world.cleanCalls.isEmpty());
    EXPECT_TRUE(fx.world.toasts.isEmpty());
    EXPECT_EQ(fx.world.metricRefreshes, 0);
}

TEST(LargeFilesViewModel, APermanentCleanOnlyAsksUntilTheUserConfirms) {
    struct Case {
        DeletionMode mode;
        bool asks;
    };
    // Only permanent deletion asks; a move to the Trash starts at once.
    for (const Case& c : {Case{DeletionMode::permanentDelete, true}, Case{DeletionMode::moveToTrash, false}}) {
        SCOPED_TRACE(int(c.mode));
        Fixture fx;
        fx.world.mode = c.mode;
        ASSERT_TRUE(fx.scan({file("/h/a.iso", 300 * MB)}));
        fx.vm->selectAllFiltered(true);
        QSignalSpy asked(fx.vm.get(), &ToolViewModel::confirmationRequested);
        // In permanent mode this only asks; the wait that follows succeeds because no clean
        // started.
        fx.vm->cleanSelected();  // the button and the shell's Ctrl+Return both come here
        QTest::qWait(50);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isCleaning(); }, 5000));
        EXPECT_EQ(asked.count(), c.asks ? 1 : 0);
        EXPECT_EQ(fx.world.cleanCallCount(), c.asks ? 0 : 1);
        if (!c.asks) continue;
        // Without the user's yes (or with a yes to another act) nothing goes.
        fx.vm->cleanSelectedConfirmed();
        fx.vm->cleanSelectedConfirmed(yesTo(platform::IrreversibleAct::shred));
        QTest::qWait(50);
        EXPECT_EQ(fx.world.cleanCallCount(), 0);
        fx.vm->cleanSelectedConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.world.cleanCallCount() == 1 && !fx.vm->isCleaning(); }, 5000));
    }
}

TEST(LargeFilesViewModel, AFileIgnoredSinceTheScanIsLeftInPlace) {
    Fixture fx;
    ASSERT_TRUE(fx.scan({file("/h/keep/a.iso", 300 * MB), file("/h/b.iso", 200 * MB)}));
    fx.vm->selectAllFiltered(true);
    // The path is put on the ignore list after the scan, as the guard would answer at clean time.
    fx.world.ignoredAtClean = {"/h/keep/a.iso"};
    ASSERT_TRUE(fx.clean());
    ASSERT_EQ(fx.world.cleanCalls.size(), 1);
    // The ignored file never reaches the engine; the other ticked file does.
    EXPECT_EQ(fx.world.cleanCalls[0], QStringList{"/h/b.iso"});
    EXPECT_EQ(fx.listedNames(), QStringList{"a.iso"});
    ASSERT_EQ(fx.world.toasts.size(), 1);
    EXPECT_TRUE(fx.world.toasts[0].message.endsWith(" because it is on your ignore list."))
        << fx.world.toasts[0].message.toStdString();
}

TEST(LargeFilesViewModel, WhatASearchLeftOutIsPassedOnAndReplacedByTheNextSearch) {
    FakeWorld world;
    // Captured by reference in the scan below, so clearing its note changes what the next scan
    // returns.
    LargeFilesFound answer({file("/h/a.iso", 300 * MB)});
    answer.partialNote = "The search stopped after 5,000,000 entries; files beyond them are not listed.";
    LargeFilesViewModel::Dependencies deps;
    deps.scan = [&] { return answer; };
    deps.environment = world.environment();
    deps.services = world.services();
    LargeFilesViewModel vm(deps);
    vm.scanLargeFiles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    EXPECT_EQ(vm.partialNote(), answer.partialNote);
    answer.partialNote.clear();
    vm.scanLargeFiles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    // A later search with no note clears the earlier one rather than keeping it.
    EXPECT_TRUE(vm.partialNote().isEmpty());
}

// What the search left out is counted again once a clean moved files: two large files in the Trash
// become three when a third goes there, and the note says so without the list being searched
// again under the user's eyes (it once kept the scan's 2).
TEST(LargeFilesViewModel, TheLeftOutCountFollowsAClean) {
    FakeWorld world;
    // Two files in the Trash before any clean, plus each path the first clean moved: after a.iso
    // goes, 2 + 1 = 3.
    const auto inTrash = [&world] {
        return 2 + int(world.cleanCalls.isEmpty() ? 0 : world.cleanCalls.first().size());
    };
    // Atomic, so reading the count from the test is well defined whichever thread ran the scan.
    std::atomic<int> searches{0};
    LargeFilesViewModel::Dependencies deps;
    QList<ScannedItem> items{file("/h/a.iso", 300 * MB), file("/h/b.iso", 200 * MB)};
    deps.scan = [&] {
        ++searches;
        LargeFilesFound found(items);
        found.partialNote = QString("%1 large files in the Trash are not listed.").arg(inTrash());
        return found;
    };
    deps.environment = world.environment();
    deps.services = world.services();
    LargeFilesViewModel vm(deps);
    vm.scanLargeFiles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    EXPECT_EQ(vm.partialNote(), "2 large files in the Trash are not listed.");
    vm.toggleItemSelection("/h/a.iso");
    vm.cleanSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 5000));
    ASSERT_EQ(world.cleanCalls.size(), 1);
    // After the clean the view model runs the scan again to refresh the note, with no new scan
    // call from the test; the wait allows for that second run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.partialNote() == "3 large files in the Trash are not listed."; }, 5000))
        << vm.partialNote().toStdString();
    EXPECT_FALSE(vm.isLoading());
    // One search from the test and one after the clean; the second gives only the note, since the
    // list keeps b.iso alone rather than the two rows it returned.
    EXPECT_EQ(searches.load(), 2);
    QStringList names;
    for (const ScannedItem& item : vm.allItems()) names << item.name;
    EXPECT_EQ(names, QStringList{"b.iso"}) << "the list stays as the clean left it";
}

// Another screen deletes through the real engine: the rows of what went leave the list and its
// selected total drops by exactly their sizes; a file the guard refused stays listed.
TEST(LargeFilesViewModel, FilesAnotherScreenRemovedLeaveTheListAndItsTotal) {
    testenv::EngineHome home;
    const QString a = home.file("Videos/a.mkv"), b = home.file("Videos/b.mkv"), doc = home.file("Downloads/report.pdf");
    Fixture fx;
    const QDateTime now = QDateTime::currentDateTime();
    // The fourth argument is true for each row, and the total of 60 + 70 + 80 = 210 MB shows all
    // three start ticked.
    ASSERT_TRUE(fx.scan({file(a, 60 * MB, now, true), file(b, 70 * MB, now, true), file(doc, 80 * MB, now, true)}));
    ASSERT_EQ(fx.vm->totalSelectedBytes(), 210 * MB);

    // A clean through the engine whose third argument is false; the guard refuses the file, so the
    // screen keeps its row.
    const CleanResult refused =
        home.engine->cleanItems({testenv::EngineHome::item(doc)}, DeletionMode::moveToTrash, false, false);
    ASSERT_EQ(refused.refusedItems, QStringList{doc});
    // This clean moves a.mkv to the Trash through the same engine; the screen learns of it without
    // a clean of its own.
    home.engine->cleanItems({testenv::EngineHome::item(home.at("Videos/a.mkv"))}, DeletionMode::moveToTrash, true,
                            false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.listedNames().contains("a.mkv"); }, 5000));
    EXPECT_EQ(fx.shownNames(), (QStringList{"report.pdf", "b.mkv"}));
    // 210 MB less the 60 MB of a.mkv; the refused report keeps its 80 MB in the total.
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 150 * MB);
    EXPECT_TRUE(fx.world.cleanCalls.isEmpty());  // this screen deleted nothing itself
}

// The Actions menu's commands, as the shell sends them to the tool on screen: they act on what the
// filters show, and the key cleans only with something picked.
TEST(LargeFilesViewModel, ShellCommandsSelectWhatIsShownAndCleanOnlyWhatIsPicked) {
    Fixture fx;
    ToolViewModel& tool = *fx.vm;
    fx.scanResult = {file("/h/a.mp4", 300 * MB), file("/h/c.zip", 100 * MB)};
    // Through the ToolViewModel interface the shell uses, not the view model's own methods.
    tool.scanOrRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isLoading() && fx.listedNames().size() == 2; }, 5000));

    fx.vm->setSelectedCategoryFilter(LargeFileCategoryFilter::videos);
    // Selects only what the videos filter shows: a.mp4 at 300 MB, not the hidden zip.
    tool.selectAll();
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 300 * MB);
    tool.deselectAll();
    EXPECT_EQ(fx.vm->totalSelectedBytes(), 0);
    // With nothing picked the command starts no clean and calls the engine not at all.
    tool.primaryAction(DeletionMode::moveToTrash);
    EXPECT_FALSE(fx.vm->isCleaning());
    EXPECT_TRUE(fx.world.cleanCalls.isEmpty());

    tool.selectAll();
    tool.primaryAction(DeletionMode::moveToTrash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isCleaning() && !fx.world.cleanCalls.isEmpty(); }, 5000));
    // The zip, hidden by the filter and never ticked, is left out of the clean.
    EXPECT_EQ(fx.world.cleanCalls, QList<QStringList>{QStringList{"/h/a.mp4"}});
}

// A file with two names is listed under one; once that name goes (by this screen's clean or
// another's, through the real engine), the other name, now where the file stands, is listed in
// its place: unticked, with the file's size. Once it goes too, nothing is left to list.
TEST(LargeFilesViewModel, TheSurvivingNameOfAHardLinkedFileIsListedWhereItStands) {
    // Runs once removing the listed name with this screen's clean and once with a clean from
    // elsewhere through the engine.
    for (const bool ownClean : {true, false}) {
        SCOPED_TRACE(ownClean ? "this screen's clean" : "another screen's");
        testenv::EngineHome home;
        // Above the screen's least size filter (50 MiB), its blocks allocated without writing them.
        const QString first = home.file("Downloads/film.mkv", 1);
        {
            // Made with 1 byte, then given 53,000,000 allocated bytes, above 50 MiB (52,428,800)
            // and so shown by the screen's least size filter.
            const int fd = ::open(QFile::encodeName(first).constData(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::posix_fallocate(fd, 0, 53'000'000), 0);
            ::close(fd);
        }
        const QString second = home.at("Videos/film-kept.mkv");
        home.dir("Videos");
        // The second name is made after the space is allocated, so both names share those blocks.
        ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
        // 200,000 bytes, above the search's 64 KiB least size; allItems lists it whatever the size
        // filter hides.
        home.file("Music/album.flac", 200'000);

        FakeWorld world;
        LargeFilesViewModel::Dependencies deps = searchingHome(home, world);
        SafetyGuard& guard = *home.guard;
        // Finds, among the file's other names, the one the guard would still list, to stand in the
        // place of the name that went.
        deps.survivor = [&guard](const ScannedItem& gone, const QList<QByteArray>& others) {
            return survivingName(gone, others, guard);
        };
        auto vm = std::make_unique<LargeFilesViewModel>(deps);
        const auto paths = [&] {
            QStringList listed;
            for (const ScannedItem& item : vm->allItems()) listed << item.path;
            return listed;
        };
        vm->scanLargeFiles();
        // Waiting also for a scan date makes sure a scan has finished, not merely that loading had
        // not yet begun.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->isLoading() && vm->lastScannedDate(); }, 5000));
        // The search lists the hard-linked file once, under the name it met first.
        ASSERT_EQ(paths(), (QStringList{first, home.at("Music/album.flac")})) << "one row for the file, under its first name";
        const qint64 size = vm->allItems()[0].size;

        if (ownClean) {
            vm->toggleItemSelection(first);
            vm->cleanSelected();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->isCleaning(); }, 5000));
            ASSERT_FALSE(world.toasts.isEmpty());
            EXPECT_TRUE(world.toasts.last().success) << world.toasts.last().message.toStdString();
        } else {
            home.engine->cleanItems({testenv::EngineHome::item(first)}, DeletionMode::moveToTrash, true, false);
        }
        // The surviving name takes the row that the removed name had, in the same place.
        ASSERT_TRUE(QTest::qWaitFor([&] { return paths().contains(second); }, 5000)) << paths().join(", ").toStdString();
        EXPECT_EQ(paths(), (QStringList{second, home.at("Music/album.flac")})) << "in the place the name that went had";
        EXPECT_EQ(vm->allItems()[0].size, size);
        // The survivor comes unticked even when the name it replaces was ticked for the clean.
        EXPECT_FALSE(vm->allItems()[0].isSelected);
        EXPECT_EQ(vm->allItems()[0].nativePath, QFile::encodeName(second));

        // Its last name goes: nothing of it is listed again.
        home.engine->cleanItems({testenv::EngineHome::item(second)}, DeletionMode::moveToTrash, true, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !paths().contains(second); }, 5000));
        // Gives the view model time to add back a row, had it done so, before the list is checked.
        QTest::qWait(100);
        EXPECT_EQ(paths(), QStringList{home.at("Music/album.flac")});
        // The view model goes first and the worker pool is drained, so no pending work still
        // reaches home, which the lambdas capture by reference, when it is destroyed at the end of
        // the iteration.
        vm.reset();
        workerPool().waitForDone(5000);
    }
}

// A large file with a second name elsewhere is listed at its size, says that its removal frees
// nothing, and counts nothing in the selection's total: the footer, the question and the toast say
// what the removal really frees, through the real search, guard and engine.
TEST(LargeFilesViewModel, AFileWhoseDataKeepsAnotherNameCountsNothingAndSaysWhy) {
    testenv::EngineHome home;
    // Above the screen's least size filter (50 MiB), their blocks allocated without writing them.
    const auto large = [&home](const QString& relative, off_t bytes) {
        const QString path = home.file(relative, 1);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        const bool made = fd >= 0 && ::posix_fallocate(fd, 0, bytes) == 0;
        if (fd >= 0) ::close(fd);
        return made ? path : QString();
    };
    const QString film = large("Downloads/film.mkv", 60 * 1024 * 1024);
    const QString album = large("Music/album.flac", 55 * 1024 * 1024);
    ASSERT_FALSE(film.isEmpty());
    ASSERT_FALSE(album.isEmpty());
    // The second name lies outside the home: the search never meets it.
    home.scratch.makeDir("backup");
    // The second name sits in the scratch folder outside home, so the search never lists it and
    // the home's copy shares its data.
    ASSERT_EQ(::link(QFile::encodeName(film).constData(), QFile::encodeName(home.scratch / "backup/film.mkv").constData()), 0);

    FakeWorld world;
    auto vm = std::make_unique<LargeFilesViewModel>(searchingHome(home, world));
    vm->scanLargeFiles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->isLoading() && vm->lastScannedDate(); }, 5000));
    ASSERT_EQ(vm->allItems().size(), 2);
    // The 60 MiB film sorts before the 55 MiB album, so it is the first row.
    const ScannedItem shared = vm->allItems()[0];
    ASSERT_EQ(shared.path, film);
    EXPECT_EQ(shared.size, testenv::allocatedBytes(film)) << "listed at the size it takes";
    EXPECT_EQ(shared.freedBytes(), 0);
    EXPECT_EQ(shared.freedNote(), "Frees nothing: another name keeps its data");
    EXPECT_EQ(vm->allItems()[1].freedBytes(), testenv::allocatedBytes(album));
    EXPECT_TRUE(vm->allItems()[1].freedNote().isEmpty());

    // Ticked alone, it frees nothing, and can still be removed.
    vm->toggleItemSelection(film);
    // Ticked, yet its removal frees nothing, so the total stays at zero.
    EXPECT_EQ(vm->totalSelectedBytes(), 0);
    // Something is still ticked, so the primary action has work even though it frees nothing.
    EXPECT_TRUE(vm->hasWorkFor(ToolViewModel::Command::primaryAction));
    vm->toggleItemSelection(album);
    const qint64 promised = vm->totalSelectedBytes();
    // With both ticked, the total is the album's allocated bytes alone.
    EXPECT_EQ(promised, testenv::allocatedBytes(album));
    vm->cleanSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->isCleaning(); }, 5000));
    ASSERT_FALSE(world.toasts.isEmpty());
    // The toast states what the clean freed, the same figure the total promised.
    EXPECT_TRUE(world.toasts.last().message.contains(Formatters::formatBytes(promised)))
        << world.toasts.last().message.toStdString();
    vm.reset();
    workerPool().waitForDone(5000);
}
