// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan's four phases, selection and totals, and the clean's bookkeeping, over stand-in
// sources and a stand-in deletion engine.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <atomic>
#include <memory>
#include <QTest>
#include <QThreadPool>

#include "../../core/EngineHome.h"

#include <QTemporaryDir>

#include "core/RemovalJournal.h"
#include "core/StatsTrackerService.h"
#include "core/WorkerPool.h"
#include "platform/files/TreeWalk.h"
#include "shell/QuitSequence.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "toolkit/CleanSelection.h"
#include "platform/SettingsStore.h"

#include "support/EngineAnswers.h"
#include "support/NoticeRecorder.h"
#include "support/Records.h"
#include "support/TestConsent.h"
#include "tools/smartscan/SmartScanTexts.h"
#include "tools/smartscan/SmartScanViewModel.h"

namespace {

using testenv::scanned;

struct Recorder : testenv::NoticeRecorder {
    QStringList ledger;
    QList<QPair<QStringList, DeletionMode>> cleans;  // paths handed over, with the mode
    QStringList trashCleans;
    QSet<QString> failing;  // paths the stand-in engine fails on
    QSet<QString> refusing; // paths the stand-in guard refuses
    int metricsRefreshes = 0;
    // What reached the shell, in order: "ledger" for each recorded cleanup, "<source> <bytes>" for
    // each report of the caches found.
    QStringList reports;
};

// A stand-in engine: removes what it is given unless told to fail or refuse it, following the real
// rule that a folder takes what lies inside it.
CleanOutcome fakeClean(Recorder* r, const QList<ScannedItem>& items, DeletionMode mode) {
    return cleanSelection(items, mode, [r](const QList<ScannedItem>& batch, DeletionMode) {
        return testenv::engineAnswer(batch, [r](const ScannedItem& i) {
            if (r->failing.contains(i.path)) return CleanItemStatus::failed;
            if (r->refusing.contains(i.path)) return CleanItemStatus::refused;
            return CleanItemStatus::removed;
        });
    });
}

SmartScanViewModel::Dependencies fakes(Recorder* r, QList<ScannedItem> junk, QList<ScannedItem> dev,
                                       QList<ScannedItem> orphans, QList<ScannedItem> trash) {
    SmartScanViewModel::Dependencies d;
    d.scanSystemJunk = [junk](QStringList*) { return junk; };
    d.scanDeveloperCaches = [dev](QString*) {
        DeveloperCacheGroup g;
        g.id = "npm";
        g.items = dev;
        return QList<DeveloperCacheGroup>{g};
    };
    d.scanOrphanedLeftovers = [orphans](QString*) { return orphans; };
    d.scanTrash = [trash](QStringList*) { return trash; };
    d.cleanTrashItems = [r](const QList<ScannedItem>& items, const platform::Consent& yes) {
        EXPECT_TRUE(yes.covers(platform::IrreversibleAct::emptyTrash));
        for (const ScannedItem& i : items) r->trashCleans << i.path;
        return fakeClean(r, items, DeletionMode::permanentDelete);
    };
    d.clean = [r](const QList<ScannedItem>& items, DeletionMode mode) {
        QStringList paths;
        for (const ScannedItem& i : items) paths << i.path;
        r->cleans.append({paths, mode});
        return fakeClean(r, items, mode);
    };
    d.services.deletionMode = [] { return DeletionMode::moveToTrash; };
    d.services.showToast = r->toastSink();
    d.services.recordCleanup = [r](const QString& c, qint64 b, int n, const QString& notes, const QString& icon) {
        r->ledger << QString("%1|%2|%3|%4|%5").arg(c).arg(b).arg(n).arg(notes, icon);
        r->reports << "ledger";
    };
    d.services.reportFoundCaches = [r](const QString& source, qint64 bytes) {
        r->reports << QString("%1 %2").arg(source).arg(bytes);
    };
    d.services.playSound = r->soundSink();
    d.services.refreshMetrics = [r] { ++r->metricsRefreshes; };
    return d;
}

const auto J = ScanCategoryID::systemJunk;
const auto D = ScanCategoryID::developerJunk;
const auto L = ScanCategoryID::appLeftovers;
const auto T = ScanCategoryID::trashBins;

// Both answer whether the view model got there; the test asserts it.
[[nodiscard]] bool scan(SmartScanViewModel& vm) {
    vm.startSmartScan();
    return QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 5000);
}

[[nodiscard]] bool clean(SmartScanViewModel& vm, DeletionMode mode) {
    bool done = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { done = true; });
    vm.performSafeClean(mode, yesTo(vm.confirmationAct()));  // as the screen's question answers
    return QTest::qWaitFor([&] { return done; }, 5000);
}

TEST(SmartScanViewModel, PhasesPublishInOrderWithTheirProgressAndStatus) {
    Recorder r;
    SmartScanViewModel vm(fakes(&r, {scanned("/h/.cache/a", 900'000, J, true)}, {scanned("/h/.npm/_cacache", 800'000, D, true)},
                                {scanned("/h/.config/Gone", 5000, L, true)}, {scanned("/h/T/files/x", 2000, T, true)}));
    EXPECT_EQ(vm.currentStatusMessage(), "Ready to inspect your computer's health");
    EXPECT_EQ(vm.scanProgress(), 0.0);

    // What an observer sees each time a category lands: the progress and status of its phase.
    QStringList seen;
    QObject::connect(&vm, &SmartScanViewModel::categoryResultsChanged, &vm, [&] {
        seen << QString("%1 %2 %3").arg(vm.categoryResults().size()).arg(vm.scanProgress()).arg(vm.currentStatusMessage());
    });
    vm.startSmartScan();
    EXPECT_TRUE(vm.isScanning());
    // A second start while the first runs changes nothing.
    const double progress = vm.scanProgress();
    vm.startSmartScan();
    EXPECT_EQ(vm.scanProgress(), progress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 5000));

    EXPECT_EQ(seen, (QStringList{
                        "0 0.05 Ready to inspect your computer's health",
                        "1 0.2 Analyzing system & application caches...",
                        "2 0.45 Analyzing build artifacts & temporary project caches...",
                        "3 0.7 Hunting orphaned application residue across 9 system domains...",
                        "4 0.9 Calculating Trash storage...",
                    }));
    EXPECT_FALSE(vm.isScanning());
    EXPECT_EQ(vm.scanProgress(), 1.0);
    EXPECT_EQ(vm.currentStatusMessage(), "Diagnostic complete. Review items below before cleaning.");
    EXPECT_EQ(vm.categoryResults().keys(), (QList<ScanCategoryID>{J, D, L, T}));
    // Developer caches, leftovers and the Trash (which goes for good) wait for the user's choice;
    // junk comes selected.
    EXPECT_TRUE(vm.categoryResults()[J].items[0].isSelected);
    EXPECT_FALSE(vm.categoryResults()[D].items[0].isSelected);
    EXPECT_EQ(vm.categoryResults()[D].items[0].safetyLevel, SafetyLevel::caution);
    EXPECT_FALSE(vm.categoryResults()[L].items[0].isSelected);
    EXPECT_FALSE(vm.categoryResults()[T].items[0].isSelected);
    EXPECT_EQ(vm.selectedTrashSize(), 0);
    EXPECT_FALSE(vm.cleanNeedsConfirmation(DeletionMode::moveToTrash));
    EXPECT_TRUE(vm.cleanNeedsConfirmation(DeletionMode::permanentDelete));
    vm.toggleCategoryAll(T, true);
    EXPECT_EQ(vm.selectedTrashSize(), 2000);
    EXPECT_TRUE(vm.cleanNeedsConfirmation(DeletionMode::moveToTrash));
    EXPECT_EQ(r.sounds, (QList<Theme::SoundName>{Theme::SoundName::pop, Theme::SoundName::complete}));
}

TEST(SmartScanViewModel, NothingFoundStillCompletesWithFourEmptyCategories) {
    Recorder r;
    SmartScanViewModel vm(fakes(&r, {}, {}, {}, {}));
    ASSERT_TRUE(scan(vm));
    EXPECT_EQ(vm.categoryResults().size(), 4);
    for (const CategoryScanResult& result : vm.categoryResults()) EXPECT_TRUE(result.items.isEmpty());
    EXPECT_EQ(vm.totalScannedSize(), 0);
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 0);
    EXPECT_EQ(vm.totalSelectedCount(), 0);
    vm.performSafeClean(DeletionMode::moveToTrash);  // returns at once: nothing to do
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_TRUE(r.cleans.isEmpty());
}

TEST(SmartScanViewModel, NestedAndTwiceListedItemsCountOnce) {
    Recorder r;
    SmartScanViewModel vm(fakes(&r,
                                {scanned("/h/.cache/pip", 1000, J, true), scanned("/h/.cache/app", 500, J, true),
                                 scanned("/h/.cache/app/log/x.log", 50, J, true)},
                                {scanned("/h/.cache/pip", 1000, D, false), scanned("/h/.npm/_cacache", 300, D, false)}, {}, {}));
    ASSERT_TRUE(scan(vm));
    EXPECT_EQ(vm.categoryResults()[J].totalSize(), 1500);
    EXPECT_EQ(vm.totalScannedSize(), 1800);
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 1500);
    EXPECT_EQ(vm.totalSelectedCount(), 2);

    vm.toggleCategoryAll(D, true);
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 1800);
    EXPECT_EQ(vm.totalSelectedCount(), 3);
    vm.toggleItemSelection(J, "/h/.cache/app");
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 1350);  // the log inside stays selected
    vm.toggleItemSelection(J, "/nowhere");
    vm.toggleItemSelection(L, "/h/.cache/pip");
    vm.toggleCategoryAll(ScanCategoryID::largeFiles, true);  // never present
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 1350);
    vm.selectAllGlobal(false);
    EXPECT_EQ(vm.totalSelectedCount(), 0);
    vm.selectAllGlobal(true);
    EXPECT_EQ(vm.totalSelectedCleanableSize(), vm.totalScannedSize());
}

// The caches the scan found are its system junk and developer caches, each place once (nested and
// twice-listed places count once; leftovers and the Trash are no caches). After a clean it reports
// what is still listed, after the ledger recorded the clean (which makes earlier figures stale).
TEST(SmartScanViewModel, ReportsTheCachesItFoundAndAfterACleanWhatRemains) {
    Recorder r;
    r.failing = {"/h/.cache/app"};
    SmartScanViewModel vm(fakes(&r,
                                {scanned("/h/.cache/pip", 1000, J, true), scanned("/h/.cache/app", 500, J, true),
                                 scanned("/h/.cache/app/x.log", 50, J, true), scanned("/h/.cache/keep", 70, J, false)},
                                {scanned("/h/.cache/pip", 1000, D, true), scanned("/h/.npm/_cacache", 300, D, false)},
                                {scanned("/h/.config/Gone", 5000, L, true)}, {scanned("/h/Trash/files/old", 4000, T, true)}));
    ASSERT_TRUE(scan(vm));
    EXPECT_EQ(r.reports, QStringList{"smartScan 1870"});

    // pip goes; the app cache fails and stays with its log; keep and _cacache were not ticked.
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));
    EXPECT_EQ(r.reports, (QStringList{"smartScan 1870", "ledger", "smartScan 870"}));

    // A clean in which nothing goes records nothing and reports the same figure again.
    r.failing.insert("/h/.cache/keep");
    vm.toggleCategoryAll(J, true);
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));
    EXPECT_EQ(r.reports.mid(3), QStringList{"smartScan 870"});

    // A new scan reports what it finds afresh.
    ASSERT_TRUE(scan(vm));
    EXPECT_EQ(r.reports.last(), "smartScan 1870");
}

// After a clean in Trash mode the found figure drops by what the clean moved, as it drops by what a
// permanent clean deletes: the Trash card lists what arrived in the Trash as the Trash holds it,
// unticked and kept out of every found figure with why, until the next scan offers it.
TEST(SmartScanViewModel, WhatACleanMovedToTheTrashIsListedThereButNotFoundAgain) {
    Recorder r;
    auto trashNow = std::make_shared<QList<ScannedItem>>(QList<ScannedItem>{scanned("/h/T/files/old", 4000, T, false)});
    SmartScanViewModel::Dependencies deps =
        fakes(&r, {scanned("/h/.cache/pip", 1000, J, true), scanned("/h/.cache/keep", 70, J, false)}, {}, {}, {});
    deps.scanTrash = [trashNow](QStringList*) { return *trashNow; };
    SmartScanViewModel vm(deps);
    ASSERT_TRUE(scan(vm));
    ASSERT_EQ(vm.totalScannedSize(), 5070);

    trashNow->append(scanned("/h/T/files/pip", 1000, T, false));  // where the clean moves the pip cache
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.categoryResults()[T].items.size() == 2; }, 5000))
        << "the Trash card shows the Trash as it is";
    EXPECT_EQ(vm.totalScannedSize(), 4070);
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 0);
    const ScannedItem moved = vm.categoryResults()[T].items[1];
    ASSERT_EQ(moved.path, "/h/T/files/pip");
    EXPECT_TRUE(moved.isKept());
    EXPECT_EQ(moved.detailNote, SmartScanTexts::movedSinceScan);
    vm.selectAllGlobal(true);
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 4070) << "what the clean moved is not offered again at once";

    ASSERT_TRUE(scan(vm));
    EXPECT_EQ(vm.totalScannedSize(), 6070) << "a new scan finds the Trash as it is";
}

// A clean that took everything held nothing back: the header says what is there, the Trash listing
// what the clean moved into it, never "the cards below say what was held back".
TEST(SmartScanViewModel, AfterACleanThatTookEverythingTheHeaderSaysNothingWasHeldBack) {
    Recorder r;
    auto trashNow = std::make_shared<QList<ScannedItem>>();
    SmartScanViewModel::Dependencies deps = fakes(&r, {scanned("/h/.cache/pip", 1000, J, true)}, {}, {}, {});
    deps.scanTrash = [trashNow](QStringList*) { return *trashNow; };
    SmartScanViewModel vm(deps);
    ASSERT_TRUE(scan(vm));
    EXPECT_FALSE(vm.heldBack());

    trashNow->append(scanned("/h/T/files/pip", 1000, T, false));
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.categoryResults()[T].items.size() == 1; }, 5000));
    EXPECT_EQ(vm.totalScannedSize(), 0);
    EXPECT_FALSE(vm.heldBack()) << "what the clean moved to the Trash was not held back";
    EXPECT_TRUE(vm.listsMovedToTrash());
    EXPECT_EQ(SmartScanTexts::headerSubtitle(vm.totalSelectedCleanableSize(), vm.totalScannedSize(), vm.heldBack(),
                                             vm.listsMovedToTrash()),
              "Nothing left to clean: what the clean moved to the Trash is listed there; Rescan to offer it for emptying.");
}

TEST(SmartScanViewModel, CleanRemovesEachPlaceOnceAndTrashItemsForGood) {
    Recorder r;
    SmartScanViewModel vm(fakes(&r,
                                {scanned("/h/.cache/pip", 1000, J, true), scanned("/h/.cache/app", 500, J, true),
                                 scanned("/h/.cache/app/x.log", 50, J, true), scanned("/h/.cache/keep", 70, J, false)},
                                {scanned("/h/.cache/pip", 1000, D, true)}, {}, {scanned("/h/Trash/files/old", 4000, T, true)}));
    ASSERT_TRUE(scan(vm));
    vm.toggleCategoryAll(D, true);
    vm.toggleCategoryAll(T, true);
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));

    // The junk went the mode's way in one batch; what was in the Trash was deleted for good.
    ASSERT_EQ(r.cleans.size(), 1);
    EXPECT_EQ(r.cleans[0].second, DeletionMode::moveToTrash);
    EXPECT_EQ(r.trashCleans, QStringList{"/h/Trash/files/old"});
    // The ledger records what the notice reports: the junk moved and the Trash item erased.
    EXPECT_EQ(r.ledger, QStringList{"Zeruv Iror|5500|3|Move to Trash across system domains|wand.and.stars"});
    ASSERT_EQ(r.toasts.size(), 1);
    EXPECT_EQ(r.toasts[0].text(), "Cleanup Complete | Safely moved 2 KB to the Trash. Permanently deleted 4 KB from the Trash.");
    EXPECT_TRUE(r.toasts[0].success);
    EXPECT_EQ(r.metricsRefreshes, 1);
    ASSERT_TRUE(vm.lastCleanResult());
    EXPECT_EQ(vm.lastCleanResult()->freedBytes, 5500);
    EXPECT_EQ(vm.lastCleanResult()->deletedCount, 3);

    // Only the unselected item is left; every category is still there.
    EXPECT_EQ(vm.categoryResults().size(), 4);
    ASSERT_EQ(vm.categoryResults()[J].items.size(), 1);
    EXPECT_EQ(vm.categoryResults()[J].items[0].path, "/h/.cache/keep");
    EXPECT_TRUE(vm.categoryResults()[D].items.isEmpty());
    EXPECT_TRUE(vm.categoryResults()[T].items.isEmpty());
    EXPECT_TRUE(vm.hasCompletedScan());
    EXPECT_EQ(vm.scanProgress(), 1.0);

    // A new scan drops the last clean's result at once.
    vm.startSmartScan();
    EXPECT_FALSE(vm.lastCleanResult());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 5000));
}

// Through the real ledger: a clean records what its notice reports, the Trash items it erased
// included, whether it also cleans caches or only empties the Trash.
TEST(SmartScanViewModel, TheLedgerRecordsWhatTheNoticeReports) {
    QTemporaryDir dir;
    platform::SettingsStore store(dir.path() + "/Harborstead.conf");
    StatsTrackerService ledger(store);

    Recorder r;
    auto deps = fakes(&r, {scanned("/h/.cache/pip", 1000, J, true), scanned("/h/.cache/npm", 300, J, true)}, {}, {},
                      {scanned("/h/Trash/files/a", 4000, T, true), scanned("/h/Trash/files/b", 6000, T, true)});
    deps.services.recordCleanup = [&ledger](const QString& c, qint64 b, int n, const QString& notes,
                                               const QString& icon) { ledger.recordCleanup(c, b, n, notes, icon); };
    SmartScanViewModel vm(deps);
    ASSERT_TRUE(scan(vm));
    vm.toggleCategoryAll(T, true);
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));

    ASSERT_EQ(r.trashCleans.size(), 2);
    ASSERT_TRUE(vm.lastCleanResult());
    EXPECT_EQ(vm.lastCleanResult()->freedBytes, 11300);  // the result still says what left the disk
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 11300);
    EXPECT_EQ(ledger.totalItemsCleaned(), 4);
    EXPECT_EQ(ledger.totalCleanupSessions(), 1);
    EXPECT_EQ(ledger.categoryBreakdown().value(SmartScanTexts::ledgerCategory), 11300);

    // A second run that only empties the Trash records what it erased, as its notice says.
    Recorder r2;
    auto onlyTrash = fakes(&r2, {}, {}, {}, {scanned("/h/Trash/files/c", 9000, T, true)});
    onlyTrash.services.recordCleanup = deps.services.recordCleanup;
    SmartScanViewModel vm2(onlyTrash);
    ASSERT_TRUE(scan(vm2));
    vm2.toggleCategoryAll(T, true);
    ASSERT_TRUE(clean(vm2, DeletionMode::permanentDelete));
    ASSERT_EQ(r2.trashCleans, QStringList{"/h/Trash/files/c"});
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 20300);
    EXPECT_EQ(ledger.totalItemsCleaned(), 5);
}

TEST(SmartScanViewModel, FailedAndRefusedItemsStayListedTheRefusedUntickedAndTheToastSaysSo) {
    Recorder r;
    r.failing = {"/h/.cache/locked"};
    r.refusing = {"/h/.cache/ignored"};
    SmartScanViewModel vm(fakes(&r,
                                {scanned("/h/.cache/locked", 800, J, true), scanned("/h/.cache/ignored", 600, J, true),
                                 scanned("/h/.cache/gone", 100, J, true)},
                                {}, {}, {}));
    ASSERT_TRUE(scan(vm));
    ASSERT_TRUE(clean(vm, DeletionMode::permanentDelete));

    // What failed stays ticked for another try; what was refused stays listed, unticked.
    QStringList left;
    for (const ScannedItem& i : vm.categoryResults()[J].items) {
        left << i.path;
        EXPECT_EQ(i.isSelected, i.path == "/h/.cache/locked") << i.path.toStdString();
    }
    EXPECT_EQ(left, (QStringList{"/h/.cache/locked", "/h/.cache/ignored"}));
    EXPECT_EQ(r.ledger, QStringList{"Zeruv Iror|100|1|Delete Permanently across system domains|wand.and.stars"});
    ASSERT_EQ(r.toasts.size(), 1);
    EXPECT_EQ(r.toasts[0].text(), "Cleanup Incomplete | Permanently deleted 100 bytes. 2 items could not be removed and stay listed: " +
                                      QString(QChar(0x2068)) + "ignored" + QChar(0x2069) +
                                      " because the safety rules keep it or something it holds; " + QChar(0x2068) + "locked" +
                                      QChar(0x2069) + ".");
    EXPECT_FALSE(r.toasts[0].success);
    EXPECT_EQ(r.sounds.last(), Theme::SoundName::error);
    EXPECT_EQ(vm.lastCleanResult()->failedItems, QStringList{"/h/.cache/locked"});
    EXPECT_EQ(vm.lastCleanResult()->refusedItems, QStringList{"/h/.cache/ignored"});

    // When nothing at all goes, nothing is recorded.
    r.failing.insert("/h/.cache/ignored");
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));
    EXPECT_EQ(r.ledger.size(), 1);
    EXPECT_EQ(vm.categoryResults()[J].items.size(), 2);
    EXPECT_EQ(r.toasts.last().success, false);
}

TEST(SmartScanViewModel, CleanWithNothingOrOnlyEmptyItemsSelectedDoesNothing) {
    Recorder r;
    SmartScanViewModel vm(fakes(&r, {scanned("/h/.cache/empty", 0, J, true), scanned("/h/.cache/big", 900, J, false)}, {}, {}, {}));
    ASSERT_TRUE(scan(vm));
    r.sounds.clear();
    vm.performSafeClean(DeletionMode::moveToTrash);
    EXPECT_FALSE(vm.isCleaning());
    QTest::qWait(50);
    EXPECT_TRUE(r.cleans.isEmpty());
    EXPECT_TRUE(r.toasts.isEmpty());
    EXPECT_TRUE(r.sounds.isEmpty());
    EXPECT_FALSE(vm.lastCleanResult());
    EXPECT_EQ(vm.totalSelectedCount(), 1);  // counts items, not bytes
}

// Ticked Trash items go for good, so the clean runs only with the user's yes to emptying the
// Trash (in either mode); a permanent clean of the rest only with a yes to a permanent delete.
TEST(SmartScanViewModel, ACleanThatCannotBeUndoneRunsOnlyWithTheUsersYes) {
    Recorder r;
    SmartScanViewModel vm(fakes(&r, {scanned("/h/.cache/a", 900, J, true)}, {}, {}, {scanned("/h/Trash/files/x", 2000, T, true)}));
    ASSERT_TRUE(scan(vm));
    vm.toggleCategoryAll(T, true);
    EXPECT_EQ(vm.confirmationAct(), platform::IrreversibleAct::emptyTrash);
    vm.performSafeClean(DeletionMode::moveToTrash);
    vm.performSafeClean(DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::permanentDelete));
    QTest::qWait(50);
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_TRUE(r.cleans.isEmpty());
    EXPECT_TRUE(r.trashCleans.isEmpty());
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));
    EXPECT_EQ(r.trashCleans, QStringList{"/h/Trash/files/x"});

    // A ticked entry that takes no space goes for good all the same: the question is asked.
    Recorder r3;
    SmartScanViewModel empty(fakes(&r3, {scanned("/h/.cache/a", 900, J, true)}, {}, {}, {scanned("/h/Trash/files/e", 0, T, true)}));
    ASSERT_TRUE(scan(empty));
    empty.toggleCategoryAll(T, true);
    EXPECT_TRUE(empty.cleanNeedsConfirmation(DeletionMode::moveToTrash));
    EXPECT_EQ(empty.confirmationAct(), platform::IrreversibleAct::emptyTrash);
    empty.performSafeClean(DeletionMode::moveToTrash);
    QTest::qWait(50);
    EXPECT_TRUE(r3.cleans.isEmpty());
    EXPECT_TRUE(r3.trashCleans.isEmpty());
    ASSERT_TRUE(clean(empty, DeletionMode::moveToTrash));
    EXPECT_EQ(r3.trashCleans, QStringList{"/h/Trash/files/e"});

    Recorder r2;
    SmartScanViewModel junkOnly(fakes(&r2, {scanned("/h/.cache/a", 900, J, true)}, {}, {}, {}));
    ASSERT_TRUE(scan(junkOnly));
    EXPECT_EQ(junkOnly.confirmationAct(), platform::IrreversibleAct::permanentDelete);
    junkOnly.performSafeClean(DeletionMode::permanentDelete);
    QTest::qWait(50);
    EXPECT_TRUE(r2.cleans.isEmpty());
    junkOnly.performSafeClean(DeletionMode::moveToTrash);  // reversible: no question needed
    ASSERT_TRUE(QTest::qWaitFor([&] { return !junkOnly.isCleaning() && !r2.cleans.isEmpty(); }, 5000));
}

// The question before a clean that cannot be undone names the largest of what goes for good, each
// with what its row says it holds: every ticked row in a permanent clean (a place two cards list
// once, a row the verdict keeps never), only the Trash entries when the rest goes to the Trash.
TEST(SmartScanViewModel, TheQuestionNamesTheLargestOfWhatGoesForGoodWithWhatEachHolds) {
    Recorder r;
    ScannedItem notes = scanned("/h/.config/Gone", 700'000, L, true);
    notes.contents = QStringLiteral("Settings: 3 files, largest prefs.ini (4 KB)");
    ScannedItem kept = scanned("/h/.config/Chat", 9'000'000, L, true);
    kept.contents = QStringLiteral("A database: chat.db (9 MB)");
    kept.keptBecause = QStringLiteral("it holds the user's data: chat.db");
    ScannedItem trashed = scanned("/h/Trash/files/album", 2'000'000, T, true);
    trashed.contents = QStringLiteral("Pictures: 40 files, largest beach.jpg (300 KB)");
    SmartScanViewModel vm(fakes(&r, {scanned("/h/.cache/a", 900'000, J, true), scanned("/h/.cache/b", 100, J, true)},
                                {scanned("/h/.cache/a", 900'000, D, true)}, {notes, kept}, {trashed}));
    ASSERT_TRUE(scan(vm));
    vm.selectAllGlobal(true);
    const QString start(QChar(0x2068)), end(QChar(0x2069));
    struct Case {
        DeletionMode mode;
        QString lines;
    };
    const Case cases[] = {
        {DeletionMode::permanentDelete,
         "\u2022 " + start + "/h/Trash/files/album" + end + " (2 MB): Pictures: 40 files, largest beach.jpg (300 KB)\n"
         "\u2022 " + start + "/h/.cache/a" + end + " (900 KB)\n"
         "\u2022 " + start + "/h/.config/Gone" + end + " (700 KB): Settings: 3 files, largest prefs.ini (4 KB)\n"
         "\u2022 " + start + "/h/.cache/b" + end + " (100 bytes)"},
        {DeletionMode::moveToTrash,
         "\u2022 " + start + "/h/Trash/files/album" + end + " (2 MB): Pictures: 40 files, largest beach.jpg (300 KB)"},
    };
    for (const Case& c : cases) {
        const QString question = vm.confirmationMessage(c.mode);
        EXPECT_TRUE(question.endsWith(". This cannot be undone.\n\n" + c.lines) ||
                    question.endsWith(" selected go to the Trash.\n\n" + c.lines))
            << question.toStdString();
    }
}

TEST(SmartScanViewModel, ASecondCleanWhileOneRunsIsRefused) {
    Recorder r;
    SmartScanViewModel vm(fakes(&r, {scanned("/h/.cache/a", 900, J, true)}, {}, {}, {}));
    ASSERT_TRUE(scan(vm));
    vm.performSafeClean(DeletionMode::moveToTrash);
    EXPECT_TRUE(vm.isCleaning());
    vm.performSafeClean(DeletionMode::moveToTrash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 5000));
    EXPECT_EQ(r.cleans.size(), 1);
}

// The Actions menu's commands, as the shell sends them to the tool on screen.
TEST(SmartScanViewModel, ShellSelectAllTogglesBetweenAllAndNone) {
    Recorder r;
    SmartScanViewModel vm(fakes(&r, {scanned("/h/.cache/a", 500, J, true), scanned("/h/.cache/b", 300, J, false)},
                                {scanned("/h/.npm/c", 200, D, false)}, {}, {}));
    ToolViewModel& tool = vm;
    ASSERT_TRUE(scan(vm));
    ASSERT_EQ(vm.totalScannedSize(), 1000);
    ASSERT_EQ(vm.totalSelectedCleanableSize(), 500);

    const qint64 afterEachPress[] = {1000, 0, 1000};  // partly selected -> all -> none -> all
    for (qint64 expected : afterEachPress) {
        tool.selectAll();
        EXPECT_EQ(vm.totalSelectedCleanableSize(), expected);
    }
    tool.deselectAll();
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 0);
    tool.deselectAll();  // deselecting is no toggle
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 0);
}

TEST(SmartScanViewModel, ShellPrimaryScansThenCleansAndAsksBeforeAPermanentClean) {
    Recorder r;
    auto deps = fakes(&r, {scanned("/h/.cache/a", 900, J, true)}, {}, {}, {});
    auto scans = std::make_shared<std::atomic<int>>(0);
    deps.scanSystemJunk = [scans, inner = deps.scanSystemJunk](QStringList* leftOut) {
        ++*scans;
        return inner(leftOut);
    };
    SmartScanViewModel vm(deps);
    ToolViewModel& tool = vm;
    int confirmations = 0;
    QObject::connect(&vm, &ToolViewModel::confirmationRequested, [&] { ++confirmations; });

    tool.primaryAction(DeletionMode::moveToTrash);  // nothing scanned yet: the key scans
    EXPECT_TRUE(vm.isScanning());
    tool.primaryAction(DeletionMode::moveToTrash);  // while scanning: nothing more
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 5000));
    EXPECT_EQ(scans->load(), 1);
    EXPECT_TRUE(r.cleans.isEmpty());

    tool.primaryAction(DeletionMode::permanentDelete);
    EXPECT_EQ(confirmations, 1);  // never a permanent clean without the screen's confirmation
    EXPECT_FALSE(vm.isCleaning());

    bool done = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { done = true; });
    tool.primaryAction(DeletionMode::moveToTrash);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_EQ(r.cleans.size(), 1);
    EXPECT_EQ(r.cleans[0].first, QStringList{"/h/.cache/a"});
    EXPECT_EQ(r.cleans[0].second, DeletionMode::moveToTrash);
    EXPECT_EQ(confirmations, 1);
}

}  // namespace

// Another screen deletes through the real engine: the smart scan drops what went (a listed folder
// and what was listed inside it), its totals fall by exactly that row's size, and a refused item
// stays listed. The header's "nothing found" and the rows can no longer disagree.
TEST(SmartScanViewModel, WhatAnotherScreenRemovedLeavesTheListsAndTheTotals) {
    testenv::EngineHome home;
    const QString kept = home.file("Library/Caches/app/a.bin");
    const QString folder = home.dir("Library/Caches/tool");
    const QString inside = home.file("Library/Caches/tool/inner.bin");
    const QString document = home.file("Downloads/report.pdf");
    Recorder r;
    SmartScanViewModel vm(fakes(&r, {scanned(kept, 900'000, J, true), scanned(folder, 47'300'000, J, true)},
                                {scanned(inside, 5'000, D, true)}, {scanned(document, 2'000, L, true)}, {}));
    ASSERT_TRUE(scan(vm));
    const qint64 scannedBefore = vm.totalScannedSize();
    const qint64 selectedBefore = vm.totalSelectedCleanableSize();
    auto listed = [&] {
        QStringList paths;
        for (const CategoryScanResult& result : vm.categoryResults())
            for (const ScannedItem& i : result.items) paths << i.path;
        return paths;
    };

    const CleanResult refused =
        home.engine->cleanItems({testenv::EngineHome::item(document)}, DeletionMode::moveToTrash, false, false);
    ASSERT_EQ(refused.refusedItems, QStringList{document});
    home.engine->cleanItems({testenv::EngineHome::item(folder)}, DeletionMode::moveToTrash, false, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listed().contains(folder); }, 5000));

    EXPECT_EQ(listed(), (QStringList{kept, document}));
    EXPECT_EQ(vm.totalScannedSize(), scannedBefore - 47'300'000);
    EXPECT_EQ(vm.totalSelectedCleanableSize(), selectedBefore - 47'300'000);
    EXPECT_TRUE(r.cleans.isEmpty());  // the smart scan deleted nothing itself
}

namespace {

// A clean that moved items into the Trash shows the Trash as it now is, without a new scan: what
// arrived is listed, kept out of the found figure until the next scan (see below).
TEST(SmartScanViewModel, TheTrashCardIsReadAgainAfterACleanThatFilledTheTrash) {
    Recorder r;
    auto deps = fakes(&r, {scanned("/h/.cache/a", 900'000, J, true)}, {}, {}, {});
    std::atomic<int> trashReads{0};
    deps.scanTrash = [&trashReads](QStringList*) {
        // Before the clean the Trash is empty; afterwards it holds what the clean moved there.
        return ++trashReads == 1 ? QList<ScannedItem>{}
                                 : QList<ScannedItem>{scanned("/h/.local/share/Trash/files/a", 900'000, T, false)};
    };
    SmartScanViewModel vm(deps);
    ASSERT_TRUE(scan(vm));
    EXPECT_TRUE(vm.categoryResults()[T].items.isEmpty());
    ASSERT_TRUE(clean(vm, DeletionMode::moveToTrash));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.categoryResults()[T].items.size() == 1; }, 5000));
    EXPECT_EQ(vm.categoryResults()[T].items[0].size, 900'000);
    EXPECT_TRUE(vm.categoryResults()[T].items[0].isKept());
    EXPECT_FALSE(vm.categoryResults()[T].items[0].isSelected) << "what is in the Trash is ticked by the user";
    EXPECT_EQ(trashReads.load(), 2);
}

}  // namespace

// A quit (Ctrl+Q, or the session's SIGTERM, which ends the program the same way) during a
// permanent clean through the real engine: the next start's ledger holds what went, within one
// batch, whether the quit waited for the clean's result or the program ended first.
TEST(SmartScanViewModel, AQuitDuringACleanLeavesWhatWentInTheNextStartsLedger) {
    for (const bool programEndsFirst : {false, true}) {
        SCOPED_TRACE(programEndsFirst ? "the program ends before the result is back" : "the quit waits for the result");
        testenv::EngineHome home;
        const QString journal = RemovalJournal::defaultPath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
        constexpr int kFiles = 30000;
        const QString big = home.dir(".cache/big");
        for (int i = 0; i < kFiles; ++i) home.file(QString(".cache/big/f%1").arg(i), 1);
        const qint64 before = testenv::referenceAllocatedBytes(big);
        const qint64 perFile = testenv::allocatedBytes(big + "/f0");

        auto ledger = std::make_unique<StatsTrackerService>(*home.store);
        TrashEngine& engine = *home.engine;
        SmartScanViewModel::Dependencies deps;
        deps.scanSystemJunk = [big](QStringList*) { return QList<ScannedItem>{testenv::EngineHome::item(big, 1 << 20)}; };
        deps.clean = [&engine](const QList<ScannedItem>& items, DeletionMode mode) {
            return cleanSelection(items, mode, [&engine](const QList<ScannedItem>& batch, DeletionMode m) {
                return engine.cleanItems(batch, m, false, false);
            });
        };
        deps.services.recordCleanup = [&ledger](const QString& c, qint64 b, int n, const QString& notes, const QString& icon) {
            ledger->recordCleanup(c, b, n, notes, icon);
        };
        auto vm = std::make_unique<SmartScanViewModel>(deps);
        ASSERT_TRUE(scan(*vm));

        bool loopEnded = false;
        QuitSequence quit([&] { loopEnded = true; }, std::chrono::milliseconds(programEndsFirst ? 0 : 20000));
        vm->performSafeClean(DeletionMode::permanentDelete, yesTo(vm->confirmationAct()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(big).count() < kFiles; }, 20000));
        quit.request();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loopEnded; }, 20000));
        // The process ends: the work still running finishes, nothing more reaches the screen.
        workerPool().waitForDone();
        vm.reset();
        QCoreApplication::processEvents();
        platform::files::resumeWalks();

        const qint64 gone = before - (QFileInfo::exists(big) ? testenv::referenceAllocatedBytes(big) : 0);
        ASSERT_GT(gone, 0);
        // The next start: the ledger as saved, and the journal folded into it.
        ledger.reset();
        platform::SettingsStore reread(home.store->filePath());
        StatsTrackerService next(reread);
        foldRemovalJournal(journal, next);
        EXPECT_LE(next.totalStorageFreedBytes(), gone);
        EXPECT_GE(next.totalStorageFreedBytes(), gone - RemovalJournal::kBatchEntries * perFile);
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

// What the clean refused stays listed unticked, out of the Clean button's figure, and the toast
// says why: here an item put on the ignore list after the scan, through the real guard and engine.
TEST(SmartScanViewModel, WhatTheCleanRefusedIsUntickedWithItsReason) {
    testenv::EngineHome home;
    const QString kept = home.dir(".cache/keptapp");
    home.file(".cache/keptapp/cache.bin", 2'000'000);
    const QString goes = home.dir(".cache/goesapp");
    home.file(".cache/goesapp/cache.bin", 4096);
    TrashEngine& engine = *home.engine;
    Recorder r;
    SmartScanViewModel::Dependencies deps = fakes(&r, {}, {}, {}, {});
    deps.scanSystemJunk = [kept, goes](QStringList*) {
        return QList<ScannedItem>{testenv::EngineHome::item(kept, 2'000'000), testenv::EngineHome::item(goes, 4096)};
    };
    deps.clean = [&engine](const QList<ScannedItem>& items, DeletionMode mode) {
        return cleanSelection(items, mode, [&engine](const QList<ScannedItem>& batch, DeletionMode m) {
            return engine.cleanItems(batch, m, false, false);
        });
    };
    SmartScanViewModel vm(deps);
    ASSERT_TRUE(scan(vm));
    ASSERT_EQ(vm.totalSelectedCleanableSize(), 2'004'096);
    // The user puts it on the ignore list after the scan.
    home.store->setStringList(SafetyGuard::ignorePathsKey, {kept});
    ASSERT_TRUE(clean(vm, DeletionMode::permanentDelete));

    ASSERT_TRUE(QFileInfo::exists(kept + "/cache.bin"));
    ASSERT_FALSE(QFileInfo::exists(goes));
    const QList<ScannedItem>& left = vm.categoryResults()[J].items;
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].path, kept);
    EXPECT_FALSE(left[0].isSelected) << "a refused item is not offered again";
    EXPECT_EQ(vm.totalSelectedCleanableSize(), 0);
    ASSERT_EQ(r.toasts.size(), 1);
    EXPECT_TRUE(r.toasts[0].message.contains("on your ignore list")) << r.toasts[0].message.toStdString();
}
