// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <mutex>

#include "support/NoticeRecorder.h"
#include "support/Records.h"
#include "support/SentenceNames.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"
#include "support/EngineAnswers.h"

namespace {

// Builds a scanned item in the developer-junk category through testenv::scanned, with its size
// given in bytes.
ScannedItem item(const QString& path, qint64 size) { return testenv::scanned(path, size, ScanCategoryID::developerJunk); }

// Builds a group whose title is "Title " plus the id, so toast and ledger text can be checked by
// id, e.g. "Title web_package_caches Partly Cleaned"; the subtitle, icon and explanation are
// fixed.
DeveloperCacheGroup group(const QString& id, DevTabCategory tab, QList<ScannedItem> items) {
    return DeveloperCacheGroup{id, "Title " + id, "sub", "hammer.fill", tab, "why", std::move(items)};
}

// Records everything the view model tells the outside world.
struct Recorder : testenv::NoticeRecorder {
    // One recordCleanup call as the ledger would see it: category, bytes freed, item count and
    // notes; the fifth argument is not kept.
    struct Record {
        QString category;
        qint64 bytes;
        int items;
        QString notes;
    };
    QList<Record> records;
    DeletionMode mode = DeletionMode::moveToTrash;
    QStringList failing;                 // paths the fake engine cannot remove
    QHash<QString, CleanItemReason> refusing;  // paths it refuses, with the reason
    QHash<QString, qint64> partly;       // paths it removes only in part, with the bytes that go
    QList<QList<ScannedItem>> cleaned;   // what each clean was handed
    // Atomic because the scan closure runs on a thread other than the test's, as the racing test
    // shows by blocking inside it while the test goes on.
    std::atomic<int> scans{0};
    QList<DeveloperCacheGroup> nextScan;
    // Guards nextScan and cleaned, which the test thread writes while scan and clean closures read
    // or append to them.
    std::mutex lock;
    // What reached the shell, in order: "ledger" for each recorded cleanup, "<source> <bytes>" for
    // each report of the caches found.
    QStringList reports;

    // The closures capture this, so the recorder must outlive every view model built from these
    // dependencies.
    DeveloperCleanerViewModel::Dependencies deps() {
        DeveloperCleanerViewModel::Dependencies d;
        // Counts the call before locking, then returns a copy of nextScan as it stands when the
        // scan actually runs, so a test can change the next result between starting scans.
        d.scan = [this] {
            ++scans;
            std::lock_guard g(lock);
            return DeveloperScanOutput{nextScan};
        };
        // Appends what it was handed, then copies failing, partly and refusing under the lock so
        // the per-item answers cannot see a test change made during the clean.
        d.clean = [this](const QList<ScannedItem>& items, DeletionMode m) {
            std::lock_guard g(lock);
            cleaned << items;
            const QStringList failingNow = failing;
            const QHash<QString, qint64> partlyNow = partly;
            const QHash<QString, CleanItemReason> refusingNow = refusing;
            // cleanSelection is given the fake engine as its callback; the answers below decide
            // each item's status, reason and bytes.
            return cleanSelection(items, m, [failingNow, partlyNow, refusingNow](const QList<ScannedItem>& b, DeletionMode) {
                CleanResult result = testenv::engineAnswer(b, [&](const ScannedItem& i) {
                    // Refusal is checked first, so a path listed both as refused and as failing
                    // comes back refused.
                    if (refusingNow.contains(i.path)) return CleanItemStatus::refused;
                    // A partly removed path is first answered as failed; its reason and freed
                    // bytes are set in the loop below, e.g. partly {"/h/.cache/pip": 200} yields a
                    // failed item that still freed 200 bytes.
                    return failingNow.contains(i.path) || partlyNow.contains(i.path) ? CleanItemStatus::failed
                                                                                      : CleanItemStatus::removed;
                });
                for (CleanItemResult& r : result.itemResults) {
                    // Only refused paths get their stored reason; every other item keeps the
                    // reason engineAnswer gave it.
                    r.reason = refusingNow.value(r.path, r.reason);
                    if (!partlyNow.contains(r.path)) continue;
                    r.reason = CleanItemReason::partlyRemoved;
                    r.freedBytes = partlyNow.value(r.path);
                    // The partial bytes are added to the result's total, so the ledger and the
                    // toast count them: 200 bytes and 1 item in the partial-clean test.
                    result.freedBytes += r.freedBytes;
                }
                return result;
            });
        };
        // Read each time it is called, so a test can switch rec.mode mid-operation and see which
        // read the view model relied on.
        d.services.deletionMode = [this] { return mode; };
        d.services.showToast = toastSink();
        d.services.recordCleanup = [this](const QString& c, qint64 b, int n, const QString& notes, const QString&) {
            records << Record{c, b, n, notes};
            reports << "ledger";
        };
        // Appended to the same list as "ledger", so tests can check that a group clean records
        // before it reports.
        d.services.reportFoundCaches = [this](const QString& source, qint64 bytes) {
            reports << QString("%1 %2").arg(source).arg(bytes);
        };
        d.services.playSound = soundSink();
        return d;
    }
};

// Polls until none of the three busy flags is set, for at most 5000 ms; nodiscard makes each
// caller assert that idle was reached.
[[nodiscard]] bool waitIdle(DeveloperCleanerViewModel& vm) {
    return QTest::qWaitFor([&] { return !vm.isLoading() && !vm.isCleaning() && !vm.isPerformingAction(); }, 5000);
}

// Four groups over three tabs; /h/.npm/_cacache lies inside /h/.npm, so the expected total is
// 600+900+100+300+50 = 1950, without the 800.
QList<DeveloperCacheGroup> sampleGroups() {
    return {group("xcode_simulators", DevTabCategory::xcodeAndApple, {item("/h/Library/Developer/a", 600)}),
            group("web_package_caches", DevTabCategory::packageManagers,
                  {item("/h/.npm", 900), item("/h/.npm/_cacache", 800), item("/h/.yarn/cache", 100)}),
            group("python_caches", DevTabCategory::packageManagers, {item("/h/.cache/pip", 300)}),
            group("docker_buildx", DevTabCategory::ideAndContainers, {item("/h/.orbstack/cache", 50)})};
}

TEST(DeveloperCleanerViewModel, ScanPublishesGroupsAndTabsFilterThem) {
    Recorder rec;
    rec.nextScan = sampleGroups();
    DeveloperCleanerViewModel vm(rec.deps());
    // Before any scan has been published there is no scan date.
    EXPECT_FALSE(vm.lastScannedDate().has_value());
    vm.loadFullScan();
    // loadFullScan returns at once with loading set; the scan result arrives later.
    EXPECT_TRUE(vm.isLoading());
    ASSERT_TRUE(waitIdle(vm));
    EXPECT_EQ(vm.toolchainGroups().size(), 4);
    ASSERT_TRUE(vm.lastScannedDate().has_value());
    // Publishing a scan plays pop once.
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    // .npm/_cacache lies inside .npm: its bytes are in .npm's already.
    EXPECT_EQ(vm.totalToolchainsSize(), 600 + 900 + 100 + 300 + 50);

    vm.setSelectedTab(DevTabCategory::packageManagers);
    QStringList shown;
    for (const auto& g : vm.displayToolchainGroups()) shown << g.id;
    EXPECT_EQ(shown, (QStringList{"web_package_caches", "python_caches"}));
    // Still 1950 with the packageManagers tab selected, so the header total counts every group,
    // not only those shown (web 1000 + python 300 would be 1300).
    EXPECT_EQ(vm.totalToolchainsSize(), 1950);
    EXPECT_EQ(vm.groupCount(DevTabCategory::all), 4);
    EXPECT_EQ(vm.groupCount(DevTabCategory::ideAndContainers), 1);

    // A rescan that leaves the selected tab with no groups keeps the tab selected and reports it
    // empty.
    rec.nextScan = {sampleGroups()[0]};
    vm.loadFullScan();
    ASSERT_TRUE(waitIdle(vm));
    EXPECT_TRUE(vm.isCurrentTabEmpty());
    EXPECT_EQ(vm.selectedTab(), DevTabCategory::packageManagers);
}

TEST(DeveloperCleanerViewModel, CleanGroupDropsRemovedItemsAndKeepsFailedOnes) {
    Recorder rec;
    rec.nextScan = sampleGroups();
    DeveloperCleanerViewModel vm(rec.deps());
    vm.loadFullScan();
    ASSERT_TRUE(waitIdle(vm));
    // Drops the scan's pop so only the clean's sound is checked.
    rec.sounds.clear();

    // .npm and its nested _cacache go while .yarn/cache fails; the toast says 900 bytes because
    // the nested 800 is not added again.
    rec.failing = {"/h/.yarn/cache"};
    vm.cleanGroup(vm.toolchainGroups()[1]);
    ASSERT_TRUE(waitIdle(vm));
    // The group stays because its failed item is still listed, and that item is the only one left.
    ASSERT_EQ(vm.toolchainGroups().size(), 4);
    ASSERT_EQ(vm.toolchainGroups()[1].items.size(), 1);
    EXPECT_EQ(vm.toolchainGroups()[1].items[0].path, "/h/.yarn/cache");
    ASSERT_EQ(rec.toasts.size(), 1);
    EXPECT_EQ(rec.toasts[0].title, "Title web_package_caches Partly Cleaned");
    EXPECT_EQ(rec.toasts[0].message,
              "Moved 900 bytes of build artifacts to Trash. Project files remain 100% untouched. 1 item could not be "
              "removed and stays listed: " + testenv::named("cache") + ".");
    EXPECT_FALSE(rec.toasts[0].success);
    // A clean that left something behind plays error; the fully successful clean below plays hero.
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>{Theme::SoundName::error});
    ASSERT_EQ(rec.records.size(), 1);
    EXPECT_EQ(rec.records[0].category, "Developer Cleaner");
    EXPECT_EQ(rec.records[0].notes, "Purged Title web_package_caches build artifacts");

    rec.failing.clear();
    // Index 3 is the docker group, whose single 50-byte item is removed.
    vm.cleanGroup(vm.toolchainGroups()[3]);
    ASSERT_TRUE(waitIdle(vm));
    EXPECT_EQ(vm.toolchainGroups().size(), 3);  // the emptied group is gone
    EXPECT_TRUE(rec.toasts.last().success);
    EXPECT_EQ(rec.toasts.last().message, "Moved 50 bytes of build artifacts to Trash. Project files remain 100% untouched.");
    EXPECT_EQ(rec.sounds.last(), Theme::SoundName::hero);
}

// A group's clean says what happened in the mode's words, and one that removed an item only in
// part leaves the group, the header and Clean All with what is left; the ledger counts the item.
TEST(DeveloperCleanerViewModel, AGroupCleanSaysItsModeAndItsTotalsFollowWhatWent) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        // Labels any failure with the mode's number so the two passes can be told apart.
        SCOPED_TRACE(int(mode));
        Recorder rec;
        rec.mode = mode;
        rec.nextScan = sampleGroups();
        DeveloperCleanerViewModel vm(rec.deps());
        vm.loadFullScan();
        ASSERT_TRUE(waitIdle(vm));
        // pip holds 300 bytes; the fake engine frees 200 of them and reports the item as partly
        // removed.
        rec.partly = {{"/h/.cache/pip", 200}};
        vm.cleanGroup(vm.toolchainGroups()[2]);
        ASSERT_TRUE(waitIdle(vm));
        ASSERT_EQ(vm.toolchainGroups().size(), 4);
        EXPECT_EQ(vm.toolchainGroups()[2].totalSize(), 100);
        // 1950 - 200 = 1750, the figure the report below carries.
        EXPECT_EQ(vm.totalToolchainsSize(), 1950 - 200);
        ASSERT_EQ(rec.records.size(), 1);
        EXPECT_EQ(rec.records[0].bytes, 200);
        EXPECT_EQ(rec.records[0].items, 1);
        ASSERT_EQ(rec.toasts.size(), 1);
        EXPECT_EQ(rec.toasts[0].message, (mode == DeletionMode::moveToTrash ? QString("Moved 200 bytes of build artifacts to Trash.")
                                                                            : QString("Permanently deleted 200 bytes of build artifacts.")) +
                                             " Project files remain 100% untouched. 1 item could not be removed and stays listed: " +
                                             testenv::named("pip") + " because only part of it could be removed.")
            << rec.toasts[0].message.toStdString();
        EXPECT_EQ(rec.reports.last(), "developerCleaner 1750");
    }
}

// pip fails outright, so nothing is freed: no ledger record, yet the toast still reports "Zero KB"
// and the group stays.
TEST(DeveloperCleanerViewModel, CleanGroupThatFreesNothingRecordsNothing) {
    Recorder rec;
    rec.nextScan = sampleGroups();
    DeveloperCleanerViewModel vm(rec.deps());
    vm.loadFullScan();
    ASSERT_TRUE(waitIdle(vm));
    rec.failing = {"/h/.cache/pip"};
    vm.cleanGroup(vm.toolchainGroups()[2]);
    ASSERT_TRUE(waitIdle(vm));
    EXPECT_TRUE(rec.records.isEmpty());
    ASSERT_EQ(rec.toasts.size(), 1);
    EXPECT_TRUE(rec.toasts[0].message.startsWith("Moved Zero KB of build artifacts to Trash."));
    EXPECT_EQ(vm.toolchainGroups().size(), 4);
}

TEST(DeveloperCleanerViewModel, CleanAllUsesTheModeReadAtItsStartAndRescans) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        Recorder rec;
        rec.mode = mode;
        rec.nextScan = sampleGroups();
        DeveloperCleanerViewModel vm(rec.deps());
        vm.loadFullScan();
        ASSERT_TRUE(waitIdle(vm));
        rec.sounds.clear();
        // What the rescan after cleaning all will return: one group of 7 bytes.
        rec.nextScan = {group("python_caches", DevTabCategory::packageManagers, {item("/h/.cache/pip", 7)})};
        // Counts the flag turning on at the start and off at the end: two changes.
        QSignalSpy performing(&vm, &DeveloperCleanerViewModel::isPerformingActionChanged);
        vm.cleanAllDeveloperJunk();
        EXPECT_TRUE(vm.isPerformingAction());
        EXPECT_EQ(vm.actionMessage(), "Cleaning developer build caches and SDK temporary files...");
        // Flips the mode after the clean started; the toast still uses the first mode, which shows
        // the mode is read once at the start.
        rec.mode = mode == DeletionMode::moveToTrash ? DeletionMode::permanentDelete : DeletionMode::moveToTrash;
        ASSERT_TRUE(waitIdle(vm));
        EXPECT_EQ(performing.count(), 2);
        EXPECT_EQ(vm.actionMessage(), "");
        ASSERT_EQ(rec.cleaned.size(), 1);
        // Six items: every item of every group, the nested _cacache included (1 + 3 + 1 + 1).
        EXPECT_EQ(rec.cleaned[0].size(), 6);
        ASSERT_EQ(rec.records.size(), 1);
        // 1950 bytes, which the toast rounds to "2 KB".
        EXPECT_EQ(rec.records[0].bytes, 1950);  // the nested item adds nothing
        EXPECT_EQ(rec.records[0].notes, "Cleaned all developer toolchains & build caches");
        ASSERT_EQ(rec.toasts.size(), 1);
        EXPECT_EQ(rec.toasts[0].title, "Developer Caches Cleaned");
        EXPECT_EQ(rec.toasts[0].message, mode == DeletionMode::permanentDelete
                                             ? "Permanently deleted 2 KB of temporary caches. All project code is untouched."
                                             : "Moved 2 KB of temporary caches to Trash. All project code is untouched.");
        // The rescan's pop comes before the clean's hero.
        EXPECT_EQ(rec.sounds, (QList<Theme::SoundName>{Theme::SoundName::pop, Theme::SoundName::hero}));
        ASSERT_EQ(vm.toolchainGroups().size(), 1);  // the new scan, not the old list minus cleaned items
        EXPECT_EQ(vm.toolchainGroups()[0].items[0].size, 7);
    }
}

// Cleaning all lists what the scan after it finds, which leaves out what the clean refused (a bind
// mount of the same disk): the toast names it with its reason, in words true of a mounted folder,
// and promises no row the list does not hold.
TEST(DeveloperCleanerViewModel, CleanAllNamesWhatItLeftWithoutPromisingARowTheRescanLeavesOut) {
    Recorder rec;
    rec.nextScan = {group("web_package_caches", DevTabCategory::packageManagers, {item("/h/.npm", 900)}),
                    group("python_caches", DevTabCategory::packageManagers, {item("/h/.cache/pip", 300)})};
    DeveloperCleanerViewModel vm(rec.deps());
    vm.loadFullScan();
    ASSERT_TRUE(waitIdle(vm));
    // .npm is refused as a mount point, so only pip's 300 bytes go; the empty rescan then lists
    // nothing.
    rec.refusing = {{"/h/.npm", CleanItemReason::mountPoint}};
    rec.nextScan = {};  // the rescan lists nothing: the mount is refused before it is listed
    vm.cleanAllDeveloperJunk();
    ASSERT_TRUE(waitIdle(vm));
    EXPECT_TRUE(vm.toolchainGroups().isEmpty());
    ASSERT_EQ(rec.toasts.size(), 1);
    // The refused item is named with its reason but without "stays listed", because the rescan
    // does not list it.
    EXPECT_EQ(rec.toasts[0].message, "Moved 300 bytes of temporary caches to Trash. All project code is untouched. "
                                     "1 item could not be removed: " +
                                         testenv::named(".npm") + " because it is a mounted folder or lies beyond one.");
}

// Every scan it publishes reports the caches listed, each place once; a group's clean reports what
// is still listed once the ledger recorded it; cleaning all reports what the rescan found.
TEST(DeveloperCleanerViewModel, ReportsTheCachesOfEachPublishedScanAndWhatRemainsAfterAClean) {
    Recorder rec;
    rec.nextScan = sampleGroups();
    DeveloperCleanerViewModel vm(rec.deps());
    vm.loadFullScan();
    ASSERT_TRUE(waitIdle(vm));
    // One report per published scan, counting .npm once, without its nested folder.
    EXPECT_EQ(rec.reports, QStringList{"developerCleaner 1950"});  // .npm/_cacache lies inside .npm

    rec.failing = {"/h/.yarn/cache"};
    vm.cleanGroup(vm.toolchainGroups()[1]);  // .npm goes with what lies inside, .yarn/cache stays
    ASSERT_TRUE(waitIdle(vm));
    // After the first report: the ledger entry, then what is still listed, 1950 - 900 = 1050.
    EXPECT_EQ(rec.reports.mid(1), (QStringList{"ledger", "developerCleaner 1050"}));

    rec.failing.clear();
    rec.nextScan = {group("python_caches", DevTabCategory::packageManagers, {item("/h/.cache/pip", 7)})};
    vm.cleanAllDeveloperJunk();
    ASSERT_TRUE(waitIdle(vm));
    // Cleaning all records first, then reports the rescan's 7 bytes instead of the old list minus
    // what went.
    EXPECT_EQ(rec.reports.mid(3), (QStringList{"ledger", "developerCleaner 7"}));
}

// With no scan published there is nothing to clean, so the call returns without becoming busy.
TEST(DeveloperCleanerViewModel, CleanAllWithNothingToCleanDoesNothing) {
    Recorder rec;
    DeveloperCleanerViewModel vm(rec.deps());
    vm.cleanAllDeveloperJunk();
    EXPECT_FALSE(vm.isPerformingAction());
    // Gives any stray queued work 50 ms to show itself before checking that no scan, toast or
    // sound happened.
    QTest::qWait(50);
    EXPECT_EQ(rec.scans.load(), 0);
    EXPECT_TRUE(rec.toasts.isEmpty());
    EXPECT_TRUE(rec.sounds.isEmpty());
}

TEST(DeveloperCleanerViewModel, NewestScanWinsAndAScanRacingACleanIsReplaced) {
    Recorder rec;
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    DeveloperCleanerViewModel::Dependencies d = rec.deps();
    auto plain = d.scan;
    // The first call blocks for up to 5 seconds (1000 × 5 ms) until release is set; later calls go
    // straight through.
    d.scan = [&, plain] {
        if (started++ == 0) {  // the first scan is slow and returns the old world
            for (int i = 0; i < 1000 && !release; ++i) QThread::msleep(5);
        }
        return plain();
    };
    rec.nextScan = sampleGroups();
    DeveloperCleanerViewModel vm(d);
    vm.loadFullScan();  // slow
    // Waits until the slow scan has surely started, so the second scan is certainly the newer one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load() == 1; }, 5000));  // it is under way
    {
        // Locked because the slow scan's thread reads nextScan once released.
        std::lock_guard g(rec.lock);
        rec.nextScan = {sampleGroups()[2]};
    }
    vm.loadFullScan();  // fast, newer
    // The newer, fast scan is published while the older one is still blocked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.toolchainGroups().size() == 1; }, 5000));
    EXPECT_TRUE(vm.isLoading());  // the older scan still runs
    release = true;
    ASSERT_TRUE(waitIdle(vm));
    // Once released, the older scan's result is dropped instead of overwriting the newer one.
    ASSERT_EQ(vm.toolchainGroups().size(), 1);  // the older result was dropped
    EXPECT_EQ(vm.toolchainGroups()[0].id, "python_caches");
}

}  // namespace

namespace {

TEST(DeveloperCleanerViewModel, OtherNamesReachTheSameStateAndOperations) {
    Recorder r;
    r.nextScan = sampleGroups();
    DeveloperCleanerViewModel vm(r.deps());
    // loadCaches starts one scan, the same as loadFullScan.
    vm.loadCaches();
    ASSERT_TRUE(waitIdle(vm));
    EXPECT_EQ(r.scans.load(), 1);
    EXPECT_EQ(vm.groups().size(), r.nextScan.size());
    EXPECT_GT(vm.totalToolchainsSize(), 0);
    // Both alias totals equal the toolchain total.
    EXPECT_EQ(vm.totalDevCacheSize(), vm.totalToolchainsSize());
    EXPECT_EQ(vm.totalReclaimableSize(), vm.totalToolchainsSize());

    // Writing the alias replaces the groups and tells the screen.
    QSignalSpy changed(&vm, &DeveloperCleanerViewModel::toolchainGroupsChanged);
    // setGroups replaces the list and emits toolchainGroupsChanged exactly once.
    vm.setGroups({r.nextScan.first()});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(vm.toolchainGroups().size(), 1);

    // cleanAllGroups hands the engine the single remaining group's items and then rescans,
    // bringing the scan count to 2.
    vm.cleanAllGroups();
    ASSERT_TRUE(waitIdle(vm));
    ASSERT_EQ(r.cleaned.size(), 1);
    EXPECT_EQ(r.cleaned.first(), r.nextScan.first().items);
    EXPECT_EQ(r.scans.load(), 2);  // clean-all rescans afterwards
}

}  // namespace
