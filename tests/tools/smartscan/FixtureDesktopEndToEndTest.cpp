// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan over a Linux desktop's home with the application's own scanner, guard, developer
// catalogue and deletion engine: every kind of junk is found in its category, the decoys are never
// listed, and a clean removes exactly the selection, the Trash for good, in both deletion modes.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <QTest>

#include "support/HeardNotices.h"
#include "support/NoticeRecorder.h"
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "core/SafetyGuard.h"
#include "core/StatsTrackerService.h"
#include "platform/SettingsStore.h"
#include "shell/state/ToolSettings.h"

#include "FixtureDesktop.h"
#include "support/DotHome.h"
#include "support/SecretFiles.h"
#include "support/SignInFiles.h"
#include "toolkit/NestedPaths.h"
#include "support/FileChecks.h"
#include "support/UserDataStores.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "app/SmartScanWiring.h"
#include "style/Formatters.h"
#include "support/TestConsent.h"

namespace {

using smartscantest::FixtureDesktop;

struct Captured : testenv::NoticeRecorder {
    QList<qint64> ledgerBytes;
    QList<int> ledgerItems;
    QStringList reports;  // "ledger" for each recorded cleanup, the bytes of each caches report
};

SmartScanViewModel::Dependencies wiredOver(const FixtureDesktop& desk, Captured* captured) {
    SmartScanViewModel::Dependencies deps = smartscan::standardDependencies();
    smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
    context.systemRoot = desk.root();
    deps.scanSystemJunk = [context](QStringList* leftOut) { return smartscan::scanSystemJunk(context, leftOut); };
    deps.scanTrash = [context, volume = desk.volumeTrash(), top = desk.root() + "/media/usb"](QStringList*) {
        const QString home = FixtureDesktop::home();
        return smartscan::scanTrashFolders({{QFileInfo(FixtureDesktop::trashFiles()).path(), home, "/"}, {volume, top, top}},
                                           context);
    };
    // The leftovers of an application that is gone, as the uninstaller's orphan search reports them.
    deps.scanOrphanedLeftovers = [](QString*) {
        const QString home = FixtureDesktop::home();
        return QList<ScannedItem>{
            ScannedItem(home + "/.cache/GoneApp", testenv::referenceAllocatedBytes(home + "/.cache/GoneApp"), true,
                        std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::caution, false, QString("GoneApp")),
            ScannedItem(home + "/.config/GoneApp", testenv::referenceAllocatedBytes(home + "/.config/GoneApp"), true,
                        std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::caution, false, QString("GoneApp"))};
    };
    deps.services.showToast = captured->toastSink();
    deps.services.recordCleanup = [captured](const QString&, qint64 bytes, int items, const QString&, const QString&) {
        captured->ledgerBytes << bytes;
        captured->ledgerItems << items;
        captured->reports << "ledger";
    };
    deps.services.reportFoundCaches = [captured](const QString&, qint64 bytes) {
        captured->reports << QString::number(bytes);
    };
    deps.services.playSound = [](Theme::SoundName) {};
    deps.services.refreshMetrics = [] {};
    return deps;
}

QStringList relativePaths(const CategoryScanResult& result, const QString& base) {
    QStringList paths;
    for (const ScannedItem& item : result.items)
        paths << (item.path.startsWith(base + "/") ? item.path.mid(base.size() + 1) : item.path);
    paths.sort();
    return paths;
}

// The System Junk's row of the place `relative` below `home`, if listed.
std::optional<ScannedItem> junkRow(const SmartScanViewModel& vm, const QString& home, const QString& relative) {
    const QList<ScannedItem>& junk = vm.categoryResults()[ScanCategoryID::systemJunk].items;
    const auto at = std::find_if(junk.begin(), junk.end(), [&](const ScannedItem& i) { return i.path == home + "/" + relative; });
    return at == junk.end() ? std::nullopt : std::optional(*at);
}

// The bytes of the listed places, each once: a place listed twice or lying inside another counts
// nothing more.
qint64 bytesOfPlaces(const QList<ScannedItem>& items) {
    QMap<QString, qint64> places;
    for (const ScannedItem& item : items) places.insert(item.path, item.size);
    qint64 total = 0;
    for (auto it = places.begin(); it != places.end(); ++it) {
        const bool inside = std::any_of(places.keyBegin(), places.keyEnd(),
                                        [&](const QString& other) { return it.key().startsWith(other + "/"); });
        if (!inside) total += it.value();
    }
    return total;
}

bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Runs a scan and ticks everything but the leftovers and the Trash, as Select All does and the
// user then leaves those two out; answers whether the scan ended, which the test asserts.
[[nodiscard]] bool scannedWithJunkTicked(SmartScanViewModel& vm) {
    vm.startSmartScan();
    if (!QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000)) return false;
    vm.selectAllGlobal(true);
    vm.toggleCategoryAll(ScanCategoryID::appLeftovers, false);
    vm.toggleCategoryAll(ScanCategoryID::trashBins, false);
    return true;
}

class SmartScanEndToEnd : public ::testing::TestWithParam<DeletionMode> {};

TEST_P(SmartScanEndToEnd, FindsEveryKindOfJunkAndCleansExactlyTheSelection) {
    FixtureDesktop desk;
    desk.fill();
    const QString home = FixtureDesktop::home();
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));

    // Each phase publishes before the next starts.
    QList<double> progressAtPublish;
    QObject::connect(&vm, &SmartScanViewModel::categoryResultsChanged, &vm,
                     [&] { progressAtPublish << vm.scanProgress(); });
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000));
    EXPECT_EQ(progressAtPublish, (QList<double>{0.05, 0.2, 0.45, 0.7, 0.9}));

    const auto& results = vm.categoryResults();
    // The pip cache is the developer catalogue's and the model stores the AI hub's: never junk.
    QStringList expectedJunk{".cache/GoneApp", ".cache/app-cache", ".cache/app-cache/debug.log",
                             ".cache/thumbnails/normal", ".local/state/nvim/lsp.log",
                             desk.root() + "/var/crash/_usr_bin_foo.1000.crash"};
    expectedJunk.sort();
    EXPECT_EQ(relativePaths(results[ScanCategoryID::systemJunk], home), expectedJunk)
        << "the huggingface folder holds the token and is never listed";
    for (const ScannedItem& item : results[ScanCategoryID::systemJunk].items) {
        EXPECT_TRUE(item.isSelected);
        EXPECT_TRUE(item.detailNote.has_value());
    }
    EXPECT_EQ(relativePaths(results[ScanCategoryID::developerJunk], home), (QStringList{".cache/pip", ".npm"}));
    EXPECT_EQ(relativePaths(results[ScanCategoryID::appLeftovers], home),
              (QStringList{".cache/GoneApp", ".config/GoneApp"}));
    // The caches found are the junk and the developer caches, each place once.
    const qint64 cachesFound =
        bytesOfPlaces(results[ScanCategoryID::systemJunk].items + results[ScanCategoryID::developerJunk].items);
    EXPECT_GT(cachesFound, 0);
    EXPECT_EQ(captured.reports, QStringList{QString::number(cachesFound)});
    ASSERT_EQ(results[ScanCategoryID::trashBins].items.size(), 2);
    EXPECT_EQ(results[ScanCategoryID::trashBins].items[0].path, FixtureDesktop::trashFiles() + "/old.iso");
    EXPECT_EQ(results[ScanCategoryID::trashBins].items[1].path, desk.volumeTrash() + "/files/photo.jpg");

    vm.selectAllGlobal(true);
    const qint64 selected = vm.totalSelectedCleanableSize();
    EXPECT_LT(selected, [&] {
        qint64 naive = 0;
        for (const CategoryScanResult& r : results)
            for (const ScannedItem& i : r.items) naive += i.size;
        return naive;
    }()) << "nested and twice-listed places count once";

    const DeletionMode mode = GetParam();
    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(mode, yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));

    EXPECT_FALSE(exists(desk.root() + "/var/crash/_usr_bin_foo.1000.crash"));
    for (const QString junk : {".cache/app-cache", ".cache/pip", ".cache/GoneApp", ".config/GoneApp", ".cache/thumbnails/normal",
                                ".local/state/nvim/lsp.log", ".npm/_cacache"})
        EXPECT_FALSE(exists(home + "/" + junk)) << junk.toStdString();
    EXPECT_TRUE(exists(home + "/.cache/huggingface/hub/model.bin"));
    EXPECT_EQ(desk.damagedDecoys(), QStringList{});
    // The Trash items went for good, with their records, whatever the mode.
    const QString trash = QFileInfo(FixtureDesktop::trashFiles()).absolutePath();
    EXPECT_FALSE(exists(trash + "/files/old.iso"));
    EXPECT_FALSE(exists(trash + "/info/old.iso.trashinfo"));
    EXPECT_FALSE(exists(desk.volumeTrash() + "/files/photo.jpg"));
    EXPECT_FALSE(exists(desk.volumeTrash() + "/info/photo.jpg.trashinfo"));
    // In Trash mode the junk waits in the Trash; permanently it is nowhere.
    EXPECT_EQ(exists(trash + "/files/app-cache"), mode == DeletionMode::moveToTrash);

    for (const CategoryScanResult& r : vm.categoryResults()) EXPECT_TRUE(r.items.isEmpty()) << int(r.id);
    // Once the clean is recorded, no caches are left to report.
    EXPECT_EQ(captured.reports, (QStringList{QString::number(cachesFound), "ledger", "0"}));
    ASSERT_EQ(captured.ledgerBytes.size(), 1);
    EXPECT_EQ(vm.lastCleanResult()->freedBytes, selected);
    // The ledger records what the notice reports: the erased Trash items included.
    EXPECT_EQ(captured.ledgerBytes[0], selected);
    EXPECT_EQ(captured.ledgerItems[0], vm.lastCleanResult()->deletedCount);
    ASSERT_EQ(captured.toasts.size(), 1);
    if (mode == DeletionMode::permanentDelete) {
        EXPECT_TRUE(captured.toasts[0].message.contains("Permanently deleted " + Formatters::formatBytes(captured.ledgerBytes[0]) + "."))
            << captured.toasts[0].message.toStdString();
    }
    EXPECT_TRUE(captured.toasts[0].success);
    EXPECT_TRUE(captured.toasts[0].text().startsWith("Cleanup Complete | ")) << captured.toasts[0].text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothModes, SmartScanEndToEnd,
                         ::testing::Values(DeletionMode::moveToTrash, DeletionMode::permanentDelete));

// Each byte is in the ledger once: a first clean moves junk to the Trash and records it; the next
// clean empties the Trash and records only what others put there, through the real engine, the
// Trash records it writes and the real ledger.
TEST(SmartScanLedger, EmptyingTheTrashCountsOnlyWhatThisProgramDidNotMoveThere) {
    FixtureDesktop desk;
    desk.write(".cache/app-cache/blob.bin", 600'000);
    desk.write(".cache/app-cache/debug.log", 20'000);
    // Put in the Trash by the file manager: never counted by this program.
    const QString foreign = desk.trashed(QFileInfo(FixtureDesktop::trashFiles()).absolutePath(), "old.iso", 50'000);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(foreign).constData(), &st), 0);
    const qint64 foreignBytes = qint64(st.st_blocks) * 512;
    QTemporaryDir settings;
    platform::SettingsStore store(settings.path() + "/Harborstead.conf");
    StatsTrackerService ledger(store);
    Captured captured;
    SmartScanViewModel::Dependencies deps = wiredOver(desk, &captured);
    deps.services.recordCleanup = [&ledger](const QString& c, qint64 b, int n, const QString& notes, const QString& icon) {
        ledger.recordCleanup(c, b, n, notes, icon);
    };
    SmartScanViewModel vm(deps);
    const auto cleanNow = [&vm](DeletionMode mode) {
        bool cleaned = false;
        QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; }, Qt::SingleShotConnection);
        vm.performSafeClean(mode, yesTo(vm.confirmationAct()));
        return QTest::qWaitFor([&] { return cleaned; }, 30000);
    };

    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000));
    vm.toggleCategoryAll(ScanCategoryID::trashBins, false);  // the Trash comes unticked; the junk goes first
    ASSERT_TRUE(cleanNow(DeletionMode::moveToTrash));
    const qint64 moved = vm.lastCleanResult()->freedBytes;
    ASSERT_GT(moved, 600'000);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), moved);
    const qint64 itemsMoved = ledger.totalItemsCleaned();

    // The next clean empties the Trash: the moved junk and the file manager's entry go for good.
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000));
    ASSERT_EQ(vm.categoryResults()[ScanCategoryID::trashBins].items.size(), 2);
    vm.toggleCategoryAll(ScanCategoryID::trashBins, true);
    ASSERT_TRUE(cleanNow(DeletionMode::moveToTrash));
    EXPECT_FALSE(exists(FixtureDesktop::trashFiles() + "/app-cache"));
    EXPECT_FALSE(exists(foreign));
    // The notice says all that left the disk; the ledger adds only the entry it never counted.
    EXPECT_EQ(vm.lastCleanResult()->freedBytes, moved + foreignBytes);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), moved + foreignBytes);
    EXPECT_EQ(ledger.totalItemsCleaned(), itemsMoved + 1);
    EXPECT_EQ(ledger.totalCleanupSessions(), 2);
}

TEST(SmartScanJunkTargets, CrashReportsAreTheUsersOwnOnly) {
    FixtureDesktop desk;
    desk.fill();
    smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
    context.systemRoot = desk.root();
    auto crashItems = [&] {
        QStringList found;
        for (const ScannedItem& item : smartscan::scanSystemJunk(context))
            if (item.path.contains("/var/crash/")) found << item.detailNote.value_or("");
        return found;
    };
    EXPECT_EQ(crashItems(), QStringList{"Crash Reports & Diagnostic Dumps"});
    context.owner = context.owner + 1;  // another user's reports are not ours to remove
    EXPECT_EQ(crashItems(), QStringList{});
}

// System junk is what nobody else lists and nobody needs: models and developer caches are their
// catalogues' rows, a keyring's folder holds a running keyring's sockets, a project's logs are the
// developer's own; and every entry of the cache home is looked at, whatever its name.
TEST(SmartScanJunkTargets, JunkLeavesOtherCataloguesPlacesKeyringsAndProjectLogsAlone) {
    FixtureDesktop desk;
    desk.fill();
    for (const QString elsewhere : {".cache/lm-studio/models/llama.gguf", ".cache/torch/hub/checkpoints/resnet.pth",
                                     ".cache/whisper/large-v3.pt", ".cache/go-build/00/a", ".cache/JetBrains/idea/x"})
        desk.write(elsewhere, 700'000);
    desk.write(".cache/keyring-AB12CD/control", 700'000);
    desk.write(".cache/nvim/proj/.git/HEAD", 0, "ref: refs/heads/main\n");
    desk.write(".cache/nvim/proj/build.log", 50'000);
    desk.write(".cache/nvim/other/run.log", 50'000);
    // Many small entries ahead of a large one in name order.
    for (int i = 0; i < 40; ++i) desk.write(QString(".cache/a%1/blob").arg(i, 2, 10, QChar('0')), 600'000);
    desk.write(".cache/zz-largest/blob", 9'000'000);

    smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
    context.systemRoot = desk.root();
    QStringList junk;
    for (const ScannedItem& item : smartscan::scanSystemJunk(context)) junk << item.path;
    const QString home = FixtureDesktop::home();
    for (const QString kept : {".cache/lm-studio", ".cache/torch", ".cache/whisper", ".cache/go-build",
                                ".cache/JetBrains", ".cache/pip", ".cache/huggingface", ".cache/keyring-AB12CD",
                                ".cache/nvim/proj/build.log"})
        EXPECT_FALSE(junk.contains(home + "/" + kept)) << kept.toStdString();
    EXPECT_TRUE(junk.contains(home + "/.cache/nvim/other/run.log"));
    EXPECT_TRUE(junk.contains(home + "/.cache/zz-largest"));
    EXPECT_TRUE(junk.contains(home + "/.cache/a39"));
    // The same bytes are never in two categories: nothing listed as junk is in another catalogue.
    for (const QString& path : junk)
        EXPECT_FALSE(smartscan::overlapsAny(path, smartscan::placesOfOtherCatalogues(platform::BaseFolders::under(home)))) << path.toStdString();
}

TEST(SmartScanJunkTargets, EveryLinuxPlaceIsAdmittedByTheRealGuard) {
    // One disposable entry at every Linux place of the table, judged by the guard the clean uses.
    FixtureDesktop desk;
    smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
    context.systemRoot = desk.root();
    int places = 0;
    for (const smartscan::SystemJunkTarget& target : smartscan::systemJunkTargets()) {
        for (const smartscan::JunkPlace& place : target.linuxPlaces) {
            ++places;
            const QString folder = smartscan::resolvePlace(context, place.path);
            const QString entry = folder + (place.kind == smartscan::PlaceKind::logFiles ? "/tool/run.log" : "/entry");
            desk.write(entry, 10);
            EXPECT_TRUE(context.admits(entry)) << entry.toStdString();
        }
    }
    // The places themselves are containers: only what is inside them may go.
    for (const QString& container : {FixtureDesktop::home() + "/.cache", FixtureDesktop::home() + "/.local/state",
                                     desk.root() + "/var/crash"})
        EXPECT_FALSE(context.admits(container)) << container.toStdString();
    EXPECT_EQ(places, 5);
    // Beside the logs, the rest of the state folder stays protected.
    EXPECT_FALSE(context.admits(desk.decoy(".local/state/bash/history")));
    EXPECT_FALSE(context.admits(desk.decoy(".local/state/app/state.json")));
    EXPECT_FALSE(context.admits(FixtureDesktop::home() + "/.local/state/nvim"));
}

// A cache home the XDG variable moved outside home: its entries are the user's cache junk (and its
// thumbnails the thumbnail target's), admitted by the real guard; the AI and developer caches in it
// are left to their catalogues, and the folder holding the Hugging Face sign-in is never junk.
TEST(SmartScanJunkTargets, AMovedCacheHomeIsScannedWhereItIs) {
    FixtureDesktop desk;
    testenv::ScratchDir elsewhere;
    const QString cacheHome = elsewhere.makeDir("xdgcache");
    testenv::VariableOverride variable("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    desk.write(cacheHome + "/app-cache/blob.bin", 600'000);
    desk.write(cacheHome + "/thumbnails/large/a.png", 200'000);
    desk.write(cacheHome + "/pip/http/blob.bin", 700'000);
    desk.write(cacheHome + "/huggingface/hub/blob.bin", 700'000);
    desk.write(cacheHome + "/huggingface/token", 0, "hf_secret");

    smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
    context.systemRoot = desk.root();
    QStringList junk;
    for (const ScannedItem& item : smartscan::scanSystemJunk(context)) junk << item.path;
    EXPECT_TRUE(junk.contains(cacheHome + "/app-cache"));
    EXPECT_TRUE(junk.contains(cacheHome + "/thumbnails/large"));
    for (const char* kept : {"/pip", "/huggingface", "/huggingface/token", "/thumbnails"})
        EXPECT_FALSE(junk.contains(cacheHome + kept)) << kept;
    EXPECT_TRUE(context.admits(cacheHome + "/app-cache"));
    EXPECT_FALSE(context.admits(cacheHome + "/huggingface/token"));
    EXPECT_FALSE(context.admits(cacheHome));
}

// An XDG_CACHE_HOME that is the user's (their Documents, a folder in Pictures, the home folder) or
// another base folder (the settings folder) is not the cache home: the smart scan lists nothing of
// the user's or of another program's settings, ticked or not, and the guard admits none of it; the
// real cache home is scanned instead.
TEST(SmartScanJunkTargets, AnXdgCacheValueThatIsTheUsersNeverMakesTheirFilesJunk) {
    const QString home = FixtureDesktop::home();
    for (const QString& value : {home + "/Documents", home + "/.config", home, home + "/Pictures/cache"}) {
        SCOPED_TRACE(value.toStdString());
        FixtureDesktop desk;
        const QStringList theirs{desk.decoy("Documents/report.pdf"), desk.decoy("Documents/Thesis/chapter1.txt"),
                                 desk.decoy(".config/app/settings.conf"), desk.decoy("Pictures/cache/photo.jpg"),
                                 desk.decoy("Pictures/cache/Trip/beach.jpg")};
        desk.write(".cache/app-cache/blob.bin", 600'000);
        testenv::VariableOverride variable("XDG_CACHE_HOME", QFile::encodeName(value));

        smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
        context.systemRoot = desk.root();
        QStringList junk;
        for (const ScannedItem& item : smartscan::scanSystemJunk(context)) junk << item.path;
        for (const QString& path : junk)
            for (const char* userFolder : {"/Documents", "/Pictures", "/.config"})
                EXPECT_FALSE(path == home + userFolder || path.startsWith(home + userFolder + "/")) << path.toStdString();
        EXPECT_TRUE(junk.contains(home + "/.cache/app-cache")) << junk.join(", ").toStdString();
        for (const QString& path : theirs) {
            EXPECT_FALSE(context.admits(path)) << path.toStdString();
            EXPECT_FALSE(context.admits(QFileInfo(path).path())) << path.toStdString();
        }
    }
}

// An XDG_CACHE_HOME naming a place that holds the user's own data, judged by what it holds at any
// depth (a mail profile, a virtual machine's disks, a game's saves, photos on a data disk, a
// camera's dated folders), is no cache home:
// nothing there is listed, ticked or not, the guard admits none of it, the real cache home is
// scanned instead, and the window is told once. A cache folder of its own elsewhere in home stays
// the cache home and is scanned where it is.
TEST(SmartScanJunkTargets, AnXdgCacheValueHoldingTheUsersDataIsNoCache) {
    const QString home = FixtureDesktop::home();
    struct Case {
        QString value;       // relative to home, or to the fixture's root with "/"
        QStringList theirs;  // files below it
        bool taken;
    };
    const QList<Case> cases{
        {".thunderbird", {"profiles.ini", "k3x.default/prefs.js", "k3x.default/Mail/Local Folders/Inbox"}, false},
        {"VirtualBox VMs", {"Win10/Win10.vbox", "Win10/Win10.vdi"}, false},
        {".minecraft", {"saves/World1/level.dat", "options.txt"}, false},
        {"/mnt/data/photos", {"2024/IMG_0001.JPG", "2024/IMG_0002.JPG"}, false},
        // A camera's year / month / day folders lie deeper than any fixed number of levels.
        {"Media", {"Pictures/2024/06/IMG_0001.jpg", "Pictures/Camera/2024/06/15/IMG_0002.jpg"}, false},
        {".cache-of-its-own", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        FixtureDesktop desk;
        const QString value = c.value.startsWith('/') ? desk.root() + c.value : home + "/" + c.value;
        const auto removed = qScopeGuard([&value] { QDir(value).removeRecursively(); });
        QStringList theirs;
        for (const QString& file : c.theirs) theirs << desk.decoy(value + "/" + file);
        if (c.taken) desk.write(value + "/app-cache/blob.bin", 600'000);
        desk.write(".cache/app-cache/blob.bin", 600'000);
        testenv::HeardNotices heard;
        testenv::VariableOverride variable("XDG_CACHE_HOME", QFile::encodeName(value));

        smartscan::JunkScanContext context = smartscan::standardJunkScanContext();
        context.systemRoot = desk.root();
        QStringList junk;
        for (const ScannedItem& item : smartscan::scanSystemJunk(context)) junk << item.path;
        QStringList said;
        for (const platform::Notice& notice : heard.notices)
            if (notice.title == "Folder Setting Not Followed") said << notice.message;
        if (c.taken) {
            EXPECT_TRUE(junk.contains(value + "/app-cache")) << junk.join(", ").toStdString();
            EXPECT_TRUE(context.admits(value + "/app-cache"));
            EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
            continue;
        }
        for (const QString& path : junk)
            EXPECT_FALSE(path == value || path.startsWith(value + "/")) << path.toStdString();
        EXPECT_TRUE(junk.contains(home + "/.cache/app-cache")) << junk.join(", ").toStdString();
        for (const QString& path : theirs) {
            EXPECT_FALSE(context.admits(path)) << path.toStdString();
            EXPECT_FALSE(context.admits(QFileInfo(path).path())) << path.toStdString();
        }
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.first().contains(value)) << said.first().toStdString();
        EXPECT_TRUE(desk.damagedDecoys().isEmpty());
    }
}

// The smart scan's results over the fixture desktop, scanned with `ignored` on the user's ignore
// list (taken off again after); none when the scan does not end.
std::optional<QMap<ScanCategoryID, CategoryScanResult>> scannedIgnoring(const FixtureDesktop& desk,
                                                                        const QStringList& ignored) {
    platform::SettingsStore& settings = platform::SettingsStore::shared();
    settings.setStringList(SafetyGuard::ignorePathsKey, ignored);
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    vm.startSmartScan();
    const bool done = QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000);
    settings.remove(SafetyGuard::ignorePathsKey);
    if (!done) return std::nullopt;
    return vm.categoryResults();
}

// What the clean's own admission would refuse is never offered, and the card says why where the
// home's own setup is the reason: a cache on the ignore list stays the user's choice. A thumbnails
// folder the user linked to another place is never listed through the link.
TEST(SmartScanJunkTargets, WhatTheCleanWouldRefuseIsNotListedAndTheCardSaysWhy) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    desk.write("thumbs-elsewhere/large/a.png", 300'000);
    desk.write("thumbs-elsewhere/normal/b.png", 300'000);
    QDir(home + "/.cache/thumbnails").removeRecursively();
    ASSERT_TRUE(QDir().mkpath(home + "/.cache"));
    ASSERT_TRUE(QFile::link(home + "/thumbs-elsewhere", home + "/.cache/thumbnails"));
    desk.write(".cache/kept-by-me/blob.bin", 600'000);
    desk.write(".cache/app-cache/blob.bin", 600'000);
    const auto results = scannedIgnoring(desk, {"~/.cache/kept-by-me"});
    ASSERT_TRUE(results);
    const CategoryScanResult junk = results->value(ScanCategoryID::systemJunk);
    QStringList listed;
    for (const ScannedItem& item : junk.items) listed << item.path;
    EXPECT_TRUE(listed.contains(home + "/.cache/app-cache")) << listed.join(", ").toStdString();
    for (const char* refused : {"/.cache/thumbnails/large", "/.cache/thumbnails/normal", "/.cache/kept-by-me"})
        EXPECT_FALSE(listed.contains(home + refused)) << refused;
    EXPECT_EQ(junk.note, "Not offered: ~/.cache/kept-by-me (it is on your ignore list).");
    EXPECT_TRUE(QFile::remove(home + "/.cache/thumbnails"));
}

// The developer card says what the developer catalogue left out and why, as the developer cleaner
// does: a package cache holding a key is never removed whole, an ignored cache stays the user's.
TEST(SmartScanJunkTargets, TheDeveloperCardSaysWhatItsCatalogueLeftOut) {
    FixtureDesktop desk;
    desk.write(".npm/_logs/debug.log", 300'000);
    desk.write(".npm/server.key", 0, "-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n");
    desk.write(".cache/pip/http/blob.bin", 700'000);
    const auto results = scannedIgnoring(desk, {"~/.cache/pip"});
    ASSERT_TRUE(results);
    const CategoryScanResult developer = results->value(ScanCategoryID::developerJunk);
    EXPECT_EQ(developer.note, "Not offered, never removed whole: ~/.npm holds a private key: server.key. "
                              "Not offered: ~/.cache/pip (it is on your ignore list).");
    for (const ScannedItem& item : developer.items) {
        EXPECT_NE(item.path, FixtureDesktop::home() + "/.npm");
        EXPECT_NE(item.path, FixtureDesktop::home() + "/.cache/pip");
    }
}

}  // namespace

namespace {

// A cache folder holding a private key and a .env file is shown with what it holds, never ticked
// (not even by Select All) and never removed, in either mode; the other junk goes, and the figures
// shown and recorded are what went. A key put into a listed folder after the scan keeps that
// folder too: the engine asks again just before it goes.
TEST_P(SmartScanEndToEnd, ACacheFolderHoldingAKeyIsKeptWholeAndSaidSo) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    desk.write(".cache/notesync/Cache.db", 2'000'000);
    const QString key = desk.write(".cache/notesync/server.pem", 0,
                                   "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n"
                                   "-----END PRIVATE KEY-----\n");
    desk.write(".cache/notesync/.env", 0, "API_TOKEN=abc\n");
    desk.write(".cache/app-cache/blob.bin", 600'000);
    desk.write(".cache/late/blob.bin", 700'000);
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000));

    const QList<ScannedItem>& junk = vm.categoryResults()[ScanCategoryID::systemJunk].items;
    const auto find = [&](const QString& relative) {
        return std::find_if(junk.begin(), junk.end(), [&](const ScannedItem& i) { return i.path == home + "/" + relative; });
    };
    const auto held = find(".cache/notesync");
    ASSERT_NE(held, junk.end());
    EXPECT_EQ(held->safetyLevel, SafetyLevel::danger);
    EXPECT_FALSE(held->isSelected);
    EXPECT_EQ(held->detailNote.value_or(QString()),
              "Left in place: it holds a private key: server.pem, which is never removed with it");
    ASSERT_NE(find(".cache/app-cache"), junk.end());
    ASSERT_NE(find(".cache/late"), junk.end());
    const qint64 appCacheBytes = find(".cache/app-cache")->size;
    const qint64 lateBytes = find(".cache/late")->size;
    // The kept folder is counted in no figure: neither what was found nor the caches reported.
    EXPECT_EQ(vm.categoryResults()[ScanCategoryID::systemJunk].totalSize(), appCacheBytes + lateBytes);
    EXPECT_EQ(captured.reports, QStringList{QString::number(appCacheBytes + lateBytes)});

    vm.selectAllGlobal(true);
    vm.toggleCategoryAll(ScanCategoryID::appLeftovers, false);
    vm.toggleItemSelection(ScanCategoryID::systemJunk, held->id);
    for (const ScannedItem& item : vm.categoryResults()[ScanCategoryID::systemJunk].items)
        EXPECT_EQ(item.isSelected, item.path != home + "/.cache/notesync") << item.path.toStdString();
    EXPECT_EQ(vm.totalSelectedCleanableSize(), appCacheBytes + lateBytes);

    // A token file appears in a listed folder after the scan.
    const QString lateToken = desk.write(".cache/late/token", 0, "hf_abc\n");
    const DeletionMode mode = GetParam();
    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(mode, yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));

    EXPECT_EQ(desk.damagedDecoys(), QStringList{}) << "the key, the .env file and the late token stay byte for byte";
    EXPECT_TRUE(exists(home + "/.cache/notesync/Cache.db"));
    EXPECT_TRUE(exists(home + "/.cache/late/blob.bin"));
    EXPECT_FALSE(exists(home + "/.cache/app-cache"));
    const QString trash = QFileInfo(FixtureDesktop::trashFiles()).absolutePath();
    EXPECT_FALSE(exists(trash + "/files/notesync"));
    EXPECT_FALSE(exists(trash + "/files/late"));
    ASSERT_EQ(captured.ledgerBytes.size(), 1);
    EXPECT_EQ(vm.lastCleanResult()->freedBytes, appCacheBytes);
    EXPECT_EQ(captured.ledgerBytes[0], appCacheBytes);
    EXPECT_EQ(captured.ledgerItems[0], 1);
    ASSERT_EQ(captured.toasts.size(), 1);
    EXPECT_FALSE(captured.toasts[0].success);
    (void)key;
    (void)lateToken;
}

// A document saved through an rclone mount and not yet uploaded waits in ~/.cache/rclone, its record
// saying "Dirty": the System Junk lists the folder with what it holds, never ticked, even by Select
// All, and it stays byte for byte in either mode while the junk beside it goes.
TEST_P(SmartScanEndToEnd, ACacheHoldingFilesNotYetUploadedIsKeptWholeAndSaidSo) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    testenv::userdata::rcloneCached(home + "/.cache/rclone", "Documents/report.odt", true);
    testenv::userdata::rcloneCached(home + "/.cache/rclone", "Documents/sent.odt", false);
    const QString document = home + "/.cache/rclone/vfs/gdrive/Documents/report.odt";
    desk.write(".cache/app-cache/blob.bin", 600'000);
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    ASSERT_TRUE(scannedWithJunkTicked(vm));

    const QList<ScannedItem>& junk = vm.categoryResults()[ScanCategoryID::systemJunk].items;
    const auto held = std::find_if(junk.begin(), junk.end(), [&](const ScannedItem& i) { return i.path == home + "/.cache/rclone"; });
    ASSERT_NE(held, junk.end()) << relativePaths(vm.categoryResults()[ScanCategoryID::systemJunk], home).join(", ").toStdString();
    EXPECT_FALSE(held->isSelected);
    EXPECT_TRUE(held->isKept());
    EXPECT_EQ(held->detailNote.value_or(QString()),
              "Left in place: it holds files not yet uploaded: vfsMeta/gdrive/Documents/report.odt, which is never "
              "removed with it");
    const QByteArray waiting = [&] {
        QFile file(document);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(waiting.isEmpty());

    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(GetParam(), yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), waiting);
    EXPECT_TRUE(exists(home + "/.cache/rclone/vfsMeta/gdrive/Documents/report.odt"));
    EXPECT_FALSE(exists(home + "/.cache/app-cache"));
}

// A secret is known by what it holds, under any name: a cache folder holding a private key, a
// kubeconfig, a service account, an .npmrc token or a .pgpass is listed with what it holds, never
// ticked, even by Select All, and never removed, in either mode; the junk beside it goes.
TEST_P(SmartScanEndToEnd, ACacheFolderHoldingASecretUnderAnyNameIsKeptWhole) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    desk.write(".cache/app-cache/blob.bin", 600'000);
    QStringList heldFolders;
    for (const testenv::SecretFile& secret : testenv::secretsUnderAnyName()) {
        const QString folder = ".cache/tool-" + QString(secret.name).remove('.');
        desk.write(folder + "/Cache.db", 600'000);
        desk.write(folder + "/" + secret.name, 0, secret.content);
        heldFolders << folder;
    }
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    ASSERT_TRUE(scannedWithJunkTicked(vm));

    const auto listed = [&](const QString& relative) { return junkRow(vm, home, relative); };
    for (qsizetype i = 0; i < heldFolders.size(); ++i) {
        const testenv::SecretFile& secret = testenv::secretsUnderAnyName()[i];
        SCOPED_TRACE(secret.name.toStdString());
        const std::optional<ScannedItem> held = listed(heldFolders[i]);
        ASSERT_TRUE(held) << relativePaths(vm.categoryResults()[ScanCategoryID::systemJunk], home).join(", ").toStdString();
        EXPECT_FALSE(held->isSelected);
        EXPECT_EQ(held->safetyLevel, SafetyLevel::danger);
        EXPECT_EQ(held->detailNote.value_or(QString()),
                  "Left in place: it " + secret.heldReason() + ", which is never removed with it");
    }
    ASSERT_TRUE(listed(".cache/app-cache"));
    EXPECT_TRUE(listed(".cache/app-cache")->isSelected);

    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(GetParam(), yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));
    EXPECT_EQ(desk.damagedDecoys(), QStringList{}) << "every secret stays byte for byte";
    for (const QString& folder : heldFolders) EXPECT_TRUE(exists(home + "/" + folder + "/Cache.db")) << folder.toStdString();
    EXPECT_FALSE(exists(home + "/.cache/app-cache"));
}

// Stores in a cache whose structure says they keep sign-ins: a Matrix client's end-to-end keys in
// an LMDB environment (written by LMDB itself) and a downloader's logins in a key/value table are
// listed with what they hold, unticked even by Select All, and whole in either mode; an LMDB of
// thumbnails and a key/value cache of thumbnails go with the junk.
TEST_P(SmartScanEndToEnd, ACacheKeepingSignInsInItsStoresStructureIsKeptWhole) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    const QString lmdb = QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/lmdb/");
    // The recorded environments, in a Matrix client's cache and a picture viewer's.
    for (const auto& [environment, program] : {std::pair{"nheko", "nheko"}, std::pair{"thumbnails", "picture-viewer"}})
        for (const char* name : {"data.mdb", "lock.mdb"})
            desk.write(QStringLiteral(".cache/%1/%1/8a7b6c5d4e3f2a1b/%2").arg(program, name), 0,
                       testenv::contents(lmdb + environment + "/" + name));
    testenv::userdata::database(home + "/.cache/gallery-dl/cache.sqlite3",
                                "CREATE TABLE data (key TEXT PRIMARY KEY, value TEXT, expires INTEGER);"
                                "INSERT INTO data VALUES ('_login_impl_ana', '[[\"sessionid\", \"5f1a9c7e2b\"]]', 1767225600);");
    testenv::userdata::database(home + "/.cache/thumbnailer/cache.sqlite3",
                                "CREATE TABLE data (key TEXT PRIMARY KEY, value BLOB, expires INTEGER);"
                                "INSERT INTO data VALUES ('thumb_256_9f86d081884c7d65', x'89504e47', 0);");
    for (const char* folder : {"nheko", "picture-viewer", "gallery-dl", "thumbnailer"})
        desk.write(QStringLiteral(".cache/%1/log.txt").arg(folder), 600'000);
    const QByteArray keys = testenv::contents(home + "/.cache/nheko/nheko/8a7b6c5d4e3f2a1b/data.mdb");
    const QByteArray logins = testenv::contents(home + "/.cache/gallery-dl/cache.sqlite3");
    ASSERT_FALSE(keys.isEmpty());
    ASSERT_FALSE(logins.isEmpty());
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    ASSERT_TRUE(scannedWithJunkTicked(vm));

    const auto listed = [&](const QString& relative) { return junkRow(vm, home, relative); };
    const struct {
        const char* folder;
        const char* holds;
    } kept[] = {{".cache/nheko", "sign-ins: nheko/8a7b6c5d4e3f2a1b/data.mdb"}, {".cache/gallery-dl", "sign-ins: cache.sqlite3"}};
    for (const auto& k : kept) {
        SCOPED_TRACE(k.folder);
        const std::optional<ScannedItem> held = listed(k.folder);
        ASSERT_TRUE(held) << relativePaths(vm.categoryResults()[ScanCategoryID::systemJunk], home).join(", ").toStdString();
        EXPECT_FALSE(held->isSelected);
        EXPECT_EQ(held->detailNote.value_or(QString()),
                  QStringLiteral("Left in place: it holds %1, which is never removed with it").arg(k.holds));
    }
    for (const char* folder : {".cache/picture-viewer", ".cache/thumbnailer"}) {
        ASSERT_TRUE(listed(folder)) << folder;
        EXPECT_TRUE(listed(folder)->isSelected) << folder;
    }

    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(GetParam(), yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));
    EXPECT_EQ(testenv::contents(home + "/.cache/nheko/nheko/8a7b6c5d4e3f2a1b/data.mdb"), keys);
    EXPECT_EQ(testenv::contents(home + "/.cache/gallery-dl/cache.sqlite3"), logins);
    EXPECT_FALSE(exists(home + "/.cache/picture-viewer"));
    EXPECT_FALSE(exists(home + "/.cache/thumbnailer"));
}

// A secret as real tools save it: every tool's sign-in file of the table known in a cache, in a
// cache folder of its own or where the tool keeps it by default inside a cache (Codeium's key in Neovim's cache,
// Snowflake's token cache, a VPN key and a registry login in browsers' caches, an age key in an
// application's cache), keeps its folder listed, unticked even by Select All, said, and whole in either mode.
TEST_P(SmartScanEndToEnd, EveryToolsSignInFileKeepsItsCacheFolder) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    desk.write(".cache/app-cache/blob.bin", 600'000);
    QList<QPair<QString, QString>> held;  // folder, what it is said to hold
    for (const testenv::SignInFile& signIn : testenv::signInFiles()) {
        // One known only where its program keeps its settings is no secret in a cache.
        if (signIn.knownBy == testenv::SignInFile::KnownBy::place || signIn.knownBy == testenv::SignInFile::KnownBy::nameInPlace) continue;
        const QString folder = ".cache/signin-" + signIn.slug();
        desk.write(folder + "/Cache.db", 600'000);
        desk.write(folder + "/" + signIn.name(), 0, signIn.content());
        held.append({folder, "holds " + signIn.kind + ": " + signIn.name()});
    }
    const auto signIn = [](const QString& slug) {
        for (const testenv::SignInFile& file : testenv::signInFiles())
            if (file.slug() == slug) return file;
        return testenv::SignInFile{};
    };
    const QList<QPair<QString, QString>> inPlace{
        {".cache/nvim", "codeium/config.json:codeium-nvim"},
        {".cache/snowflake", "credential_cache_v1.json:snowflake"},
        {".cache/google-chrome", "Default/wg0.conf:wireguard"},
        {".cache/mozilla", "firefox/ab12.default-release/config.json:docker"},
        {".cache/kdenlive", "keys.txt:sops-age"},
    };
    for (const auto& [folder, entry] : inPlace) {
        const testenv::SignInFile file = signIn(entry.section(':', 1));
        ASSERT_FALSE(file.content().isEmpty()) << entry.toStdString();
        desk.write(folder + "/cache-blob", 600'000);
        desk.write(folder + "/" + entry.section(':', 0, 0), 0, file.content());
        held.append({folder, "holds " + file.kind + ": " + entry.section(':', 0, 0)});
    }
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    ASSERT_TRUE(scannedWithJunkTicked(vm));
    const auto listed = [&](const QString& relative) -> std::optional<ScannedItem> {
        for (const CategoryScanResult& category : vm.categoryResults())
            for (const ScannedItem& item : category.items)
                if (item.path == home + "/" + relative) return item;
        return std::nullopt;
    };
    for (const auto& [folder, reason] : held) {
        SCOPED_TRACE(folder.toStdString());
        const std::optional<ScannedItem> row = listed(folder);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->isSelected);
        EXPECT_EQ(row->detailNote.value_or(QString()), "Left in place: it " + reason + ", which is never removed with it");
    }
    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(GetParam(), yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));
    EXPECT_EQ(desk.damagedDecoys(), QStringList{}) << "every sign-in file stays byte for byte";
    for (const auto& [folder, reason] : held)
        EXPECT_TRUE(exists(home + "/" + folder + (folder.contains("signin-") ? "/Cache.db" : "/cache-blob")))
            << folder.toStdString();
    EXPECT_FALSE(exists(home + "/.cache/app-cache"));
}

// Cache content users clean, which speaks of tokens and passwords as code, documents, schemas and
// labels (package sources, build caches, a browser's and editors' caches, a model's tokenizer), is
// offered as any cache is and goes with Select All in either mode: none of it is kept as a secret.
TEST_P(SmartScanEndToEnd, CacheContentUsersCleanIsOfferedAndCleaned) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    const QStringList folders = QDir(testenv::cacheCorpus()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(folders.size(), 10);
    for (const QString& folder : folders) {
        QDirIterator it(testenv::cacheCorpus() + "/" + folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            desk.write(".cache/" + source.mid(testenv::cacheCorpus().size() + 1), 0, file.readAll());
        }
        desk.write(".cache/" + folder + "/blob.bin", 600'000);
    }
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    ASSERT_TRUE(scannedWithJunkTicked(vm));
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString path = home + "/.cache/" + folder;
        bool offered = false;
        for (const CategoryScanResult& category : vm.categoryResults())
            for (const ScannedItem& item : category.items)
                if ((path == item.path || path.startsWith(item.path + "/")) && item.isSelected && !item.isKept()) offered = true;
        EXPECT_TRUE(offered);
    }
    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(GetParam(), yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));
    for (const QString& folder : folders) EXPECT_FALSE(exists(home + "/.cache/" + folder + "/blob.bin")) << folder.toStdString();
}

// Cloud Code's sign-in as gcloud writes it (made-up values), which keeps its cache folder.
const QByteArray kApplicationDefaultCredentials =
    "{\n  \"client_id\": \"764086051850-0a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p.apps.googleusercontent.com\",\n"
    "  \"client_secret\": \"d-FL95Q19q7MQmFpd7hHD0Ty\",\n"
    "  \"quota_project_id\": \"build-farm\",\n"
    "  \"refresh_token\": \"1//0gLqZ4m8Xv2YtCgYIARAAGBASNwF-L9IrQk3s7dW2pVnE5uH1aJ0oT6yR\",\n"
    "  \"type\": \"authorized_user\"\n}\n";

// Whether any category offers `path` on its own or inside a row, ticked or not.
bool offeredAnywhere(const SmartScanViewModel& vm, const QString& path) {
    for (const CategoryScanResult& category : vm.categoryResults())
        for (const ScannedItem& item : category.items)
            if (!item.isKept() && NestedPaths::isSameOrInside(path, item.path)) return true;
    return false;
}

// What a target offers on its own inside a folder kept whole for what it holds stays with it: a log
// in the cache folder of an editor's cloud plug-in with its sign-in, in one too small to be listed
// and in a state folder with a token; the thumbnails' entries in a thumbnail folder holding a token.
// Only the log of a folder that holds nothing goes, in both modes with everything ticked.
TEST_P(SmartScanEndToEnd, WhatIsOfferedInsideAFolderKeptWholeStaysWithIt) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    const QByteArray token = "{\"access_token\": \"ya29.a0AfB_byC8kP2qW7zN4xT1mR6vL3sJ9dF0gH5\"}\n";
    desk.write(".cache/google-vscode-extension/auth/application_default_credentials.json", 0,
               kApplicationDefaultCredentials);
    desk.write(".cache/google-vscode-extension/cloud-code/install/cloudcode_cli.zip", 900'000);
    desk.write(".cache/small-tool/server.pem", 0,
               "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n-----END PRIVATE KEY-----\n");
    desk.write(".local/state/syncer/session.json", 0, token);
    desk.write(".cache/thumbnails/session.json", 0, token);
    desk.write(".cache/app-cache/blob.bin", 600'000);
    struct Entry {
        const char* path;
        bool offered;
    };
    const QList<Entry> entries{
        {".cache/google-vscode-extension/cloud-code/logs/cloudcode.log", false},
        {".cache/small-tool/logs/run.log", false},
        {".local/state/syncer/logs/sync.log", false},
        {".cache/thumbnails/large/0a1b2c.png", false},
        {".cache/app-cache/debug.log", true},
    };
    for (const Entry& entry : entries) desk.write(entry.path, 200'000);
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    ASSERT_TRUE(scannedWithJunkTicked(vm));

    const QList<ScannedItem>& junk = vm.categoryResults()[ScanCategoryID::systemJunk].items;
    const auto kept = std::find_if(junk.begin(), junk.end(), [&](const ScannedItem& i) {
        return i.path == home + "/.cache/google-vscode-extension";
    });
    ASSERT_NE(kept, junk.end());
    EXPECT_TRUE(kept->isKept());
    EXPECT_EQ(kept->detailNote.value_or(QString()),
              "Left in place: it holds a token file: auth/application_default_credentials.json, which is never "
              "removed with it");
    for (const Entry& entry : entries)
        EXPECT_EQ(offeredAnywhere(vm, home + "/" + entry.path), entry.offered) << entry.path;

    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(GetParam(), yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));
    EXPECT_EQ(desk.damagedDecoys(), QStringList{});
    for (const Entry& entry : entries) EXPECT_EQ(exists(home + "/" + entry.path), !entry.offered) << entry.path;
}

// A kept folder something listed inside it left is measured again once the clean is over: its row
// shows what it holds now, not the figure from before (here an orphan list that names a log
// inside the kept folder, cleaned by the leftovers' rule).
TEST_P(SmartScanEndToEnd, AKeptRowIsMeasuredAgainAfterACleanTookPartOfIt) {
    FixtureDesktop desk;
    const QString home = FixtureDesktop::home();
    desk.write(".cache/google-vscode-extension/auth/application_default_credentials.json", 0,
               kApplicationDefaultCredentials);
    desk.write(".cache/google-vscode-extension/cloud-code/install/cloudcode_cli.zip", 900'000);
    const QString log = desk.write(".cache/google-vscode-extension/cloud-code/logs/cloudcode.log", 400'000);
    Captured captured;
    SmartScanViewModel::Dependencies deps = wiredOver(desk, &captured);
    deps.scanOrphanedLeftovers = [log](QString*) {
        return QList<ScannedItem>{ScannedItem(log, 400'000, false, std::nullopt,
                                              ScanCategoryID::appLeftovers, SafetyLevel::caution, false,
                                              QString("Cloud Code"))};
    };
    SmartScanViewModel vm(deps);
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000));
    vm.deselectAll();
    vm.toggleCategoryAll(ScanCategoryID::appLeftovers, true);
    const auto keptRow = [&]() -> std::optional<ScannedItem> {
        for (const ScannedItem& item : vm.categoryResults()[ScanCategoryID::systemJunk].items)
            if (item.path == home + "/.cache/google-vscode-extension") return item;
        return std::nullopt;
    };
    ASSERT_TRUE(keptRow());
    ASSERT_TRUE(keptRow()->isKept());
    const qint64 before = keptRow()->size;

    bool cleaned = false;
    QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
    vm.performSafeClean(GetParam(), yesTo(vm.confirmationAct()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 30000));
    ASSERT_FALSE(exists(log));
    ASSERT_TRUE(keptRow());
    EXPECT_TRUE(keptRow()->isKept());
    EXPECT_EQ(keptRow()->size, testenv::referenceAllocatedBytes(home + "/.cache/google-vscode-extension"));
    EXPECT_LT(keptRow()->size, before);
    EXPECT_EQ(desk.damagedDecoys(), QStringList{});
}

}  // namespace

namespace {

// A folder put on the ignore list while the scan's list is open: its row (and the row inside it)
// stays listed, unticked, saying why, and leaves every total; taken off the list again, it is
// offered again for the user to tick. Through the settings the sheet writes, the real guard and
// the clean's own admission.
TEST(SmartScanIgnoreList, AnEntryAddedWhileTheListIsOpenReachesItsRowsAndTheTotals) {
    FixtureDesktop desk;
    desk.fill();
    const QString home = FixtureDesktop::home();
    Captured captured;
    SmartScanViewModel vm(wiredOver(desk, &captured));
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000));
    const auto row = [&](const QString& relative) -> std::optional<ScannedItem> {
        for (const ScannedItem& item : vm.categoryResults()[ScanCategoryID::systemJunk].items)
            if (item.path == home + "/" + relative) return item;
        return std::nullopt;
    };
    ASSERT_TRUE(row(".cache/app-cache") && row(".cache/app-cache")->isSelected);
    const std::optional<QString> note = row(".cache/app-cache")->detailNote;
    const qint64 ticked = vm.totalSelectedCleanableSize();
    const qint64 offered = vm.totalScannedSize();
    const qint64 folder = row(".cache/app-cache")->size;
    ASSERT_GT(folder, 0);

    ToolSettings settings({&platform::SettingsStore::shared(), [home] { return home; }, {}});
    settings.addIgnorePath("~/.cache/app-cache");
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(".cache/app-cache") && row(".cache/app-cache")->isKept(); }, 5000))
        << "the ignore list reaches the open list";
    for (const char* relative : {".cache/app-cache", ".cache/app-cache/debug.log"}) {
        ASSERT_TRUE(row(relative)) << relative << " stays listed";
        EXPECT_FALSE(row(relative)->isSelected) << relative;
        EXPECT_EQ(row(relative)->detailNote, "Left in place: it is on your ignore list") << relative;
    }
    EXPECT_EQ(vm.totalSelectedCleanableSize(), ticked - folder);
    EXPECT_EQ(vm.totalScannedSize(), offered - folder);
    vm.selectAllGlobal(true);
    EXPECT_FALSE(row(".cache/app-cache")->isSelected) << "never ticked again while it is ignored";
    EXPECT_TRUE(row(".local/state/nvim/lsp.log")->isSelected);

    settings.removeIgnorePath(home + "/.cache/app-cache");
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(".cache/app-cache") && !row(".cache/app-cache")->isKept(); }, 5000));
    EXPECT_EQ(row(".cache/app-cache")->detailNote, note);
    EXPECT_EQ(vm.totalScannedSize(), offered);
    platform::SettingsStore::shared().remove(SafetyGuard::ignorePathsKey);
}

}  // namespace
