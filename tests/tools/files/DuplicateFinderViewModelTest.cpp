// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate finder view model with a scripted scan and deletion engine: filtering, totals,
// smart selection, single ticks, and what a clean hands over, keeps and reports.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "../../core/EngineHome.h"
#include "FilesFakes.h"
#include "platform/files/PathResolution.h"
#include "support/SentenceNames.h"
#include "support/TestEnvironment.h"
#include "tools/files/DuplicateFinderViewModel.h"

using namespace filestest;

namespace {

// Builds a real DuplicateFinderViewModel whose outside reach goes to FakeWorld or to the lambdas
// below, and records what the view model asks of them. The scan lambda reads scanResult when it is
// called, so a test sets scanResult before it starts a scan. The lambdas capture this, so the
// fixture must stay where it was built while vm lives.
struct Fixture {
    FakeWorld world;
    std::function<bool(const QString&)> folderExists;
    std::function<QString(const QString&)> resolve;
    QList<DuplicateGroup> scanResult;
    QStringList scannedFolders;
    std::function<void(const DuplicateFinderService::ProgressHandler&)> duringScan;
    std::unique_ptr<DuplicateFinderViewModel> vm;

    // folderExists and resolve stay empty here, so the view model gets empty functions for both.
    Fixture() { make(); }
    explicit Fixture(std::function<bool(const QString&)> exists, std::function<QString(const QString&)> resolver = {})
        : folderExists(std::move(exists)), resolve(std::move(resolver)) {
        make();
    }
    QStringList searched;  // the folders handed to the scan
    // Called only from the constructors, once the injected folder check and resolver are stored,
    // because deps copies them when make runs.
    void make() {
        DuplicateFinderViewModel::Dependencies deps;
        deps.folderExists = folderExists;
        deps.resolve = resolve;
        // Records each folder the view model really searches and runs the duringScan hook with the
        // view model's own progress handler, so a test can report progress from inside the scan.
        deps.scan = [this](const QString& folder, const DuplicateFinderService::ProgressHandler& progress) {
            searched << folder;
            if (duringScan) duringScan(progress);
            return scanResult;
        };
        // Maps a preset to a folder under /home/u by its raw value, for example downloads gives
        // "Downloads" and so "/home/u/Downloads". scannedFolders logs each preset whose folder was
        // asked for.
        deps.folderOf = [this](DuplicateScanTarget t) {
            scannedFolders << DuplicateScanTargets::rawValue(t);
            return "/home/u/" + DuplicateScanTargets::rawValue(t);
        };
        deps.environment = world.environment();
        deps.services = world.services();
        vm = std::make_unique<DuplicateFinderViewModel>(deps);
    }
    // Both answer whether the view model got there; the test asserts it.
    [[nodiscard]] bool scan(QList<DuplicateGroup> groups) {
        // The result must be in place first: scanDuplicates may call the scan lambda, which
        // returns whatever scanResult holds then. Returns false if loading has not ended within
        // 5000 ms.
        scanResult = std::move(groups);
        vm->scanDuplicates();
        return QTest::qWaitFor([&] { return !vm->isLoading(); }, 5000);
    }
    // The clean as the user runs it: a permanent one asks, and the user agrees (unless `decline`).
    [[nodiscard]] bool clean(bool decline = false) {
        // A request emitted during cleanSelectedDuplicates sets asked. The connection lives only
        // across that call, so the lambda that refers to the local cannot fire after this returns.
        // A request emitted later would not be seen here.
        bool asked = false;
        const auto connection =
            QObject::connect(vm.get(), &ToolViewModel::confirmationRequested, [&] { asked = true; });
        vm->cleanSelectedDuplicates();
        QObject::disconnect(connection);
        // The answer goes through the confirmed entry point with a yes for permanent deletion.
        // Without a request, as in move-to-trash mode, the first call has already started the
        // clean.
        if (asked && !decline) vm->cleanSelectedDuplicatesConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
        return QTest::qWaitFor([&] { return !vm->isCleaning(); }, 5000);
    }
    // Reads groups(), not filteredGroups(), so groups hidden by the type filter are included, in
    // the view model's order.
    QStringList groupIds() const {
        QStringList ids;
        for (const DuplicateGroup& g : vm->groups()) ids << g.id;
        return ids;
    }
    // Collects ticked paths group by group and file by file, so comparisons depend on that order.
    QStringList selectedPaths() const {
        QStringList paths;
        for (const DuplicateGroup& g : vm->groups())
            for (const ScannedItem& f : g.files)
                if (f.isSelected) paths << f.path;
        return paths;
    }
};

}  // namespace

// The default fixture gives the view model no folder check, and no scan runs on construction.
TEST(DuplicateFinderViewModel, StartsEmptyOnDownloadsWithAllTypes) {
    Fixture fx;
    EXPECT_TRUE(fx.vm->groups().isEmpty());
    EXPECT_TRUE(fx.vm->filteredGroups().isEmpty());
    EXPECT_EQ(fx.vm->totalDuplicatesCount(), 0);
    EXPECT_EQ(fx.vm->totalReclaimableBytes(), 0);
    EXPECT_EQ(fx.vm->selectedTarget(), DuplicateScanTarget::downloads);
    EXPECT_EQ(fx.vm->selectedTypeFilter(), DuplicateFileTypeFilter::all);
    EXPECT_FALSE(fx.vm->lastScannedDate().has_value());
}

TEST(DuplicateFinderViewModel, ScanPublishesGroupsTotalsProgressAndSounds) {
    Fixture fx;
    // Reports one hashing step of 7 files and 12345 bytes from inside the scan.
    fx.duringScan = [](const DuplicateFinderService::ProgressHandler& progress) {
        DuplicateScanProgress p;
        p.stage = DuplicateScanProgress::Stage::hashing;
        p.filesHashed = 7;
        p.bytesHashed = 12345;
        progress(p);
    };
    QSignalSpy progressed(fx.vm.get(), &DuplicateFinderViewModel::scanProgressChanged);
    ASSERT_TRUE(fx.scan({group("a", 2, 1000, "a"), group("b", 3, 2000, "b"), group("c", 4, 300, "c")}));
    EXPECT_EQ(fx.scannedFolders, QStringList{"Downloads"});
    // Each group's copies are all ticked except the first, so 2, 3 and 4 copies give 1 + 2 + 3 =
    // 6. The bytes are 1000×1 + 2000×2 + 300×3 = 5900.
    EXPECT_EQ(fx.vm->totalDuplicatesCount(), 6);
    EXPECT_EQ(fx.vm->totalReclaimableBytes(), 1000 + 2 * 2000 + 3 * 300);
    EXPECT_TRUE(fx.vm->lastScannedDate().has_value());
    // Progress is read through a wait rather than at once, since the scan may deliver it after it
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->scanProgress().filesHashed == 7; }, 2000));
    EXPECT_EQ(fx.vm->scanProgress().bytesHashed, 12345);
    EXPECT_GE(progressed.count(), 1);
    EXPECT_EQ(fx.world.sounds, (QList<Theme::SoundName>{Theme::SoundName::pop, Theme::SoundName::complete}));
}

// Setting the same target a second time starts no second scan, so only one preset folder is ever
// asked for.
TEST(DuplicateFinderViewModel, ChangingTheTargetScansItOnce) {
    Fixture fx;
    fx.vm->setSelectedTarget(DuplicateScanTarget::home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isLoading(); }, 5000));
    fx.vm->setSelectedTarget(DuplicateScanTarget::home);
    EXPECT_EQ(fx.scannedFolders, QStringList{"Home Folder"});
}

// "photo.JPG" leads its group and makes it an image group, despite the upper-case extension.
// "other" is left out because its first file is ".bin", although its second is ".jpg".
TEST(DuplicateFinderViewModel, TypeFilterJudgesTheFirstFileOfAGroup) {
    Fixture fx;
    DuplicateGroup photo = group("photo", 2, 100, "x");
    photo.files[0].name = "photo.JPG";
    photo.files[1].name = "photo copy.bin";
    DuplicateGroup other = group("other", 2, 100, "y");
    other.files[0].name = "photo.bin";
    other.files[1].name = "photo.jpg";
    ASSERT_TRUE(fx.scan({photo, other}));
    fx.vm->setSelectedTypeFilter(DuplicateFileTypeFilter::images);
    ASSERT_EQ(fx.vm->filteredGroups().size(), 1);
    EXPECT_EQ(fx.vm->filteredGroups()[0].id, "photo");
    // Totals count only what is listed.
    EXPECT_EQ(fx.vm->totalDuplicatesCount(), 1);
    EXPECT_EQ(fx.vm->totalReclaimableBytes(), 100);
}

// Each rule runs on a fresh fixture. The video filter hides the zip triple, yet both groups are
// read from groups() and both must change. selectAll matches the except-oldest rule: the first
// copy stays unticked.
TEST(DuplicateFinderViewModel, SmartSelectionRulesActOnEveryGroup) {
    struct Case {
        SmartSelectRule rule;
        QList<bool> pair, triple;
    };
    const QList<Case> cases = {
        {SmartSelectRule::selectDuplicatesExceptOldest, {false, true}, {false, true, true}},
        {SmartSelectRule::selectAll, {false, true}, {false, true, true}},
        {SmartSelectRule::selectDuplicatesExceptNewest, {true, false}, {true, true, false}},
        {SmartSelectRule::deselectAll, {false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        Fixture fx;
        // In each group the last file is the newest, a minute after the one before it, so
        // except-newest keeps the last copy.
        ASSERT_TRUE(fx.scan({group("pair", 2, 10, "p", "mov"), group("triple", 3, 10, "t", "zip")}));
        fx.vm->setSelectedTypeFilter(DuplicateFileTypeFilter::videos);  // hides the triple
        fx.vm->applySmartSelectionRule(c.rule);
        QList<bool> pair, triple;
        for (const ScannedItem& f : fx.vm->groups()[0].files) pair << f.isSelected;
        for (const ScannedItem& f : fx.vm->groups()[1].files) triple << f.isSelected;
        EXPECT_EQ(pair, c.pair) << int(c.rule);
        EXPECT_EQ(triple, c.triple) << int(c.rule);
    }
}

// Copies of one date come with the user's filed copy first (the scan's order): keeping the newest
// keeps that one, never the download beside it.
TEST(DuplicateFinderViewModel, KeepingTheNewestOfEqualDatesKeepsTheFiledCopy) {
    // The Pictures and Downloads copies share one date, a day newer than the first file.
    // Except-newest unticks only the first of the two equals, index 1, and gives {true, false,
    // true}.
    Fixture fx;
    const QDateTime when = QDateTime::currentDateTime().addDays(-2);
    DuplicateGroup photos{"photos", 10, {file("/home/u/old/photo.jpg", 10, when.addDays(-1)),
                                         file("/home/u/Pictures/photo.jpg", 10, when),
                                         file("/home/u/Downloads/photo.jpg", 10, when)}};
    ASSERT_TRUE(fx.scan({photos}));
    fx.vm->applySmartSelectionRule(SmartSelectRule::selectDuplicatesExceptNewest);
    QList<bool> ticked;
    for (const ScannedItem& f : fx.vm->groups()[0].files) ticked << f.isSelected;
    EXPECT_EQ(ticked, (QList<bool>{true, false, true}));
}

// An unknown group id, or an unknown path in a known group, changes nothing and emits no
// groupsChanged.
TEST(DuplicateFinderViewModel, TickingUnknownFilesChangesNothing) {
    Fixture fx;
    ASSERT_TRUE(fx.scan({group("a", 2, 10, "a")}));
    QSignalSpy changed(fx.vm.get(), &DuplicateFinderViewModel::groupsChanged);
    fx.vm->toggleItemSelection("nope", "/home/u/a-0.bin");
    fx.vm->toggleItemSelection("a", "/home/u/nope");
    EXPECT_EQ(changed.count(), 0);
    // a-0 starts unticked, as the builder makes it, so this tick leaves both copies of "a" ticked.
    fx.vm->toggleItemSelection("a", "/home/u/a-0.bin");
    EXPECT_EQ(fx.selectedPaths(), (QStringList{"/home/u/a-0.bin", "/home/u/a-1.bin"}));
}

// "a" has both copies ticked, yet only a-1 reaches the engine and a-0 stays behind. In "b" the
// builder ticks b-1 and b-2, and the toggle unticks b-2, so b-1 is handed over alone.
TEST(DuplicateFinderViewModel, CleanNeverHandsOverEveryCopy) {
    Fixture fx;
    ASSERT_TRUE(fx.scan({group("a", 2, 1'200'000, "a"), group("b", 3, 1'200'000, "b")}));
    fx.vm->toggleItemSelection("a", "/home/u/a-0.bin");  // both copies of "a" ticked
    fx.vm->toggleItemSelection("b", "/home/u/b-2.bin");  // one copy of "b" ticked
    ASSERT_TRUE(fx.clean());
    ASSERT_EQ(fx.world.cleanCalls.size(), 1);
    EXPECT_EQ(fx.world.cleanCalls[0], (QStringList{"/home/u/a-1.bin", "/home/u/b-1.bin"}));
    // "a" is down to one copy and leaves; "b" keeps two.
    EXPECT_EQ(fx.groupIds(), QStringList{"b"});
    ASSERT_EQ(fx.world.toasts.size(), 1);
    EXPECT_EQ(fx.world.toasts[0].title, "Duplicates Cleaned");
    // Two copies of 1,200,000 bytes give 2,400,000, shown as 2.4 MB.
    EXPECT_EQ(fx.world.toasts[0].message, "Moved 2 duplicate copies (2.4 MB) to Trash.");
    EXPECT_TRUE(fx.world.toasts[0].success);
    ASSERT_EQ(fx.world.records.size(), 1);
    EXPECT_EQ(fx.world.records[0].category, "Duplicate Finder");
    EXPECT_EQ(fx.world.records[0].bytes, 2'400'000);
    EXPECT_EQ(fx.world.records[0].items, 2);
    EXPECT_EQ(fx.world.records[0].notes, "Removed 2 duplicate files");
    EXPECT_EQ(fx.world.records[0].icon, "doc.on.doc.fill");
    EXPECT_EQ(fx.world.sounds.last(), Theme::SoundName::hero);
}

// In permanent mode, clean() answers the confirmation with a yes. Only the video group "v" is
// listed, so only v-1 goes. The hidden zip group keeps its file list and its tick on z-1.
TEST(DuplicateFinderViewModel, CleanTouchesOnlyListedGroups) {
    Fixture fx;
    fx.world.mode = DeletionMode::permanentDelete;
    ASSERT_TRUE(fx.scan({group("v", 2, 1000, "v", "mp4"), group("z", 2, 1000, "z", "zip")}));
    fx.vm->setSelectedTypeFilter(DuplicateFileTypeFilter::videos);
    ASSERT_TRUE(fx.clean());
    ASSERT_EQ(fx.world.cleanCalls.size(), 1);
    EXPECT_EQ(fx.world.cleanCalls[0], QStringList{"/home/u/v-1.mp4"});
    EXPECT_EQ(fx.groupIds(), QStringList{"z"});
    EXPECT_EQ(fx.selectedPaths(), QStringList{"/home/u/z-1.zip"});
    // 1000 bytes are shown as 1 KB, and the word is "copy" for one copy.
    EXPECT_EQ(fx.world.toasts[0].message, "Permanently deleted 1 duplicate copy (1 KB).");
}

TEST(DuplicateFinderViewModel, CleanWithNothingSelectedDoesNothing) {
    Fixture fx;
    ASSERT_TRUE(fx.scan({group("a", 2, 1000, "a")}));
    fx.vm->applySmartSelectionRule(SmartSelectRule::deselectAll);
    // Sounds from the scan are cleared, so the check below sees only what the clean plays.
    fx.world.sounds.clear();
    ASSERT_TRUE(fx.clean());
    EXPECT_FALSE(fx.vm->isCleaning());
    EXPECT_TRUE(fx.world.cleanCalls.isEmpty());
    EXPECT_TRUE(fx.world.toasts.isEmpty());
    EXPECT_TRUE(fx.world.sounds.isEmpty());
}

// What could not go stays listed; only a copy that failed for a passing reason stays ticked for
// another try, what was refused or changed is unticked.
TEST(DuplicateFinderViewModel, WhatCouldNotGoStaysListedAndTheToastSaysSo) {
    Fixture fx;
    // The groups cover each outcome. f-1 fails in the engine and f-2 is deleted. r-1 is refused.
    // c-1 changed since the scan. In "k" the kept copy k-0 changed, so k-1 is held back too.
    ASSERT_TRUE(fx.scan({group("f", 3, 1000, "f"), group("r", 2, 1000, "r"), group("c", 2, 1000, "c"), group("k", 2, 1000, "k")}));
    fx.world.failing = {"/home/u/f-1.bin"};
    fx.world.refusing = {"/home/u/r-1.bin"};
    fx.world.changed = {"/home/u/c-1.bin",   // a selected copy changed since the scan
                        "/home/u/k-0.bin"};  // the copy to keep changed: nothing of "k" may go
    ASSERT_TRUE(fx.clean());
    ASSERT_EQ(fx.world.cleanCalls.size(), 1);
    // Changed copies, and copies whose kept copy changed, never reach the engine. The failed and
    // refused paths do.
    EXPECT_EQ(fx.world.cleanCalls[0], (QStringList{"/home/u/f-1.bin", "/home/u/f-2.bin", "/home/u/r-1.bin"}));
    EXPECT_EQ(fx.groupIds(), (QStringList{"f", "r", "c", "k"}));  // "f" lost one copy and keeps two
    EXPECT_EQ(fx.vm->groups()[0].files.size(), 2);
    // Only the copy that failed stays ticked. The refused r-1 and the held-back c-1 and k-1 are
    // unticked.
    EXPECT_EQ(fx.selectedPaths(), QStringList{"/home/u/f-1.bin"});
    // The count follows ticked copies. Each of the four groups still has at least two files, yet
    // only f-1 is ticked, so the count is 1.
    EXPECT_EQ(fx.vm->totalDuplicatesCount(), 1);
    // Only f-2's 1000 bytes went. The reasons come in this order: refused, then changed, with "k"
    // named by its held-back k-1, and the failed copy last with no reason.
    EXPECT_EQ(fx.world.toasts[0].message,
              "Moved 1 duplicate copy (1 KB) to Trash. Left in place: " + testenv::named("r-1.bin") +
                  " because the safety rules keep it or something it holds; " + testenv::named("c-1.bin") + " and " +
                  testenv::named("k-1.bin") + ", each because it changed since it was listed; " + testenv::named("f-1.bin") + ".")
        << fx.world.toasts[0].message.toStdString();
    EXPECT_FALSE(fx.world.toasts[0].success);
}

TEST(DuplicateFinderViewModel, SecondCleanWhileOneRunsIsRefused) {
    Fixture fx;
    ASSERT_TRUE(fx.scan({group("a", 3, 1000, "a")}));
    // While holdClean is set, the fake engine keeps waiting, so the first clean is still running
    // when the second call arrives.
    fx.world.holdClean = true;
    fx.vm->cleanSelectedDuplicates();
    EXPECT_TRUE(fx.vm->isCleaning());
    fx.vm->cleanSelectedDuplicates();
    fx.world.holdClean = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isCleaning(); }, 5000));
    // This short wait gives a second clean, had one started, time to be recorded before the counts
    // are checked.
    QTest::qWait(50);
    EXPECT_EQ(fx.world.cleanCallCount(), 1);
    EXPECT_EQ(fx.world.toasts.size(), 1);
}

TEST(DuplicateFinderViewModel, ShellSelectionCommandsWriteSingleFiles) {
    Fixture fx;
    ASSERT_TRUE(fx.scan({group("a", 3, 10, "a")}));
    EXPECT_EQ(fx.vm->groupCount(), 1);
    EXPECT_EQ(fx.vm->fileCount(0), 3);
    // Group index 5 is out of range and reads as 0 files.
    EXPECT_EQ(fx.vm->fileCount(5), 0);
    // Unticks a-1 of group 0. a-0 was never ticked, so only a-2 stays.
    fx.vm->setFileSelected(0, 1, false);
    fx.vm->setFileSelected(3, 0, true);  // out of range: ignored
    EXPECT_EQ(fx.selectedPaths(), QStringList{"/home/u/a-2.bin"});
}

TEST(DuplicateFinderViewModel, TheDefaultScopeIsAFolderThisMachineHas) {
    // With every folder present the default stays Downloads. When no folder ending in "/Downloads"
    // exists, the home preset is chosen in its place.
    Fixture withDownloads([](const QString&) { return true; });
    EXPECT_EQ(withDownloads.vm->selectedTarget(), DuplicateScanTarget::downloads);
    Fixture withoutDownloads([](const QString& folder) { return !folder.endsWith("/Downloads"); });
    EXPECT_EQ(withoutDownloads.vm->selectedTarget(), DuplicateScanTarget::home);
    EXPECT_EQ(withoutDownloads.vm->targetName(), "Home Folder");
}

TEST(DuplicateFinderViewModel, APickedFolderIsResolvedOnceShownByItsNameAndScanned) {
    // The resolver turns /home/u/Photos into /data/Photos and returns any other path unchanged.
    Fixture fx([](const QString&) { return true; },
               [](const QString& folder) { return folder == "/home/u/Photos" ? QString("/data/Photos") : folder; });
    fx.scanResult = {group("a", 2, 1000, "a")};
    fx.vm->chooseFolder("/home/u/Photos");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isLoading(); }, 5000));
    // Only the resolved path is searched, and only once. The target name is that path's last part.
    EXPECT_EQ(fx.searched, QStringList{"/data/Photos"});
    EXPECT_EQ(fx.vm->chosenFolder(), "/data/Photos");
    EXPECT_EQ(fx.vm->searchedFolder(), "/data/Photos");
    EXPECT_EQ(fx.vm->targetName(), "Photos");
    // A preset again: its folder, resolved the same way.
    fx.vm->setSelectedTarget(DuplicateScanTarget::documents);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isLoading(); }, 5000));
    EXPECT_EQ(fx.searched.last(), "/home/u/Documents");
    EXPECT_TRUE(fx.vm->chosenFolder().isEmpty());
}

// A picked folder that cannot be searched is said, with why, and nothing is searched instead.
TEST(DuplicateFinderViewModel, APickedFolderThatCannotBeSearchedIsSaid) {
    testenv::ScratchDir dir;
    // Here a folder counts as existing only if it is a directory on disk, and picks are resolved
    // by platform::resolvedPath. The wait lets any scan from construction finish before the number
    // of searches is taken.
    Fixture fx([](const QString& folder) { return QFileInfo(folder).isDir(); }, platform::resolvedPath);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isLoading(); }, 5000));
    const qsizetype searched = fx.searched.size();
    const QString file = dir.writeFile("notes.txt", 10);
    // The three picks are a directory that does not exist, a plain file and a relative path. Each
    // must leave the search count and the chosen folder as they were, and raise one failure toast.
    for (const QString& pick : {dir / "gone", file, QString("relative/Photos")}) {
        SCOPED_TRACE(pick.toStdString());
        fx.world.toasts.clear();
        fx.vm->chooseFolder(pick);
        EXPECT_EQ(fx.searched.size(), searched);
        EXPECT_TRUE(fx.vm->chosenFolder().isEmpty());
        ASSERT_EQ(fx.world.toasts.size(), 1);
        EXPECT_EQ(fx.world.toasts[0].title, "Folder Not Searched");
        EXPECT_TRUE(fx.world.toasts[0].message.contains(QChar(0x2069) + QStringLiteral(" was not searched: it is not a folder")))
            << fx.world.toasts[0].message.toStdString();
        EXPECT_FALSE(fx.world.toasts[0].success);
    }
}

TEST(DuplicateFinderViewModel, APermanentCleanAsksFirstAndIgnoredCopiesStay) {
    Fixture fx;
    // The first clean is declined. The ask is seen once and the engine is not called.
    fx.world.mode = DeletionMode::permanentDelete;
    ASSERT_TRUE(fx.scan({group("a", 3, 1000, "a")}));
    QSignalSpy asked(fx.vm.get(), &ToolViewModel::confirmationRequested);
    ASSERT_TRUE(fx.clean(/*decline=*/true));
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(fx.world.cleanCallCount(), 0);
    // a-2 is reported as not listable at clean time and is held back, with the ignore list given
    // as its reason.
    fx.world.ignoredAtClean = {"/home/u/a-2.bin"};
    // Without the yes argument the confirmed clean does nothing. The short wait shows no engine
    // call started late.
    fx.vm->cleanSelectedDuplicatesConfirmed();  // no yes: nothing goes
    QTest::qWait(50);
    EXPECT_EQ(fx.world.cleanCallCount(), 0);
    fx.vm->cleanSelectedDuplicatesConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.world.cleanCallCount() == 1 && !fx.vm->isCleaning(); }, 5000));
    EXPECT_EQ(fx.world.cleanCalls[0], QStringList{"/home/u/a-1.bin"});
    ASSERT_EQ(fx.world.toasts.size(), 1);
    EXPECT_TRUE(fx.world.toasts[0].message.endsWith(" because it is on your ignore list."))
        << fx.world.toasts[0].message.toStdString();
}

// Another screen deletes copies through the real engine: they leave their groups, and a group left
// with one file is no duplicate any more.
TEST(DuplicateFinderViewModel, CopiesAnotherScreenRemovedLeaveAndALoneFileIsNoGroup) {
    // Files are made under a real engine home. Every copy, the first included, is created ticked.
    testenv::EngineHome home;
    auto copies = [&](const QString& id, const QStringList& names) {
        DuplicateGroup g{id, 4096, {}};
        for (const QString& name : names) g.files << file(home.file("Videos/" + name), 4096, QDateTime::currentDateTime(), true);
        return g;
    };
    Fixture fx;
    ASSERT_TRUE(fx.scan({copies("pair", {"p0.bin", "p1.bin"}), copies("trio", {"t0.bin", "t1.bin", "t2.bin"})}));
    ASSERT_EQ(fx.vm->groups().size(), 2);

    // The engine deletes p1 and t2 directly, and the test makes no call to the view model. The
    // wait polls until "pair", left with one file, has gone.
    home.engine->cleanItems({testenv::EngineHome::item(home.at("Videos/p1.bin")),
                             testenv::EngineHome::item(home.at("Videos/t2.bin"))},
                            DeletionMode::permanentDelete, true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->groups().size() == 1; }, 5000));
    QStringList left;
    for (const ScannedItem& f : fx.vm->groups().front().files) left << f.name;
    EXPECT_EQ(fx.vm->groups().front().id, "trio");
    EXPECT_EQ(left, (QStringList{"t0.bin", "t1.bin"}));
}

// The Actions menu's commands, as the shell sends them to the tool on screen: select-all keeps
// every group's first copy (its oldest), and the key cleans only with a copy selected.
TEST(DuplicateFinderViewModel, ShellSelectAllKeepsEachGroupsFirstCopy) {
    Fixture fx;
    // The commands go through the ToolViewModel base, the way the shell reaches the tool.
    ToolViewModel& tool = *fx.vm;
    fx.scanResult = {group("a", 3, 10, "a"), group("b", 2, 10, "b")};
    tool.scanOrRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isLoading() && fx.vm->groupCount() == 2; }, 5000));

    tool.deselectAll();
    EXPECT_TRUE(fx.selectedPaths().isEmpty());
    // With nothing ticked, the primary action starts no clean and calls no engine.
    tool.primaryAction(DeletionMode::moveToTrash);
    EXPECT_FALSE(fx.vm->isCleaning());
    EXPECT_TRUE(fx.world.cleanCalls.isEmpty());

    // a-0 is ticked by hand. selectAll then unticks it again, leaving each group's other copies
    // ticked.
    fx.vm->setFileSelected(0, 0, true);  // the user ticked a first copy by hand
    tool.selectAll();
    const QStringList copies{"/home/u/a-1.bin", "/home/u/a-2.bin", "/home/u/b-1.bin"};
    EXPECT_EQ(fx.selectedPaths(), copies);

    // The primary action in move-to-trash mode hands over exactly the copies that selectAll
    // ticked, in group order.
    tool.primaryAction(DeletionMode::moveToTrash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isCleaning() && !fx.world.cleanCalls.isEmpty(); }, 5000));
    ASSERT_EQ(fx.world.cleanCalls.size(), 1);
    EXPECT_EQ(fx.world.cleanCalls[0], copies);
}
