// SPDX-License-Identifier: GPL-3.0-or-later
// The shredder's view model over real temporary files: listing, a run's status lines and
// progress, the summary, the savings record and the toast, and what a partial run reports.

#include <gtest/gtest.h>

#include <linux/fs.h>
#include <unistd.h>

#include <cstdio>
#include <ftw.h>
#include <set>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sys/mount.h>
#include <cerrno>
#include <cstring>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "support/AttributeMark.h"
#include "support/FileChecks.h"
#include "support/NoticeRecorder.h"
#include "support/ScratchMounts.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "toolkit/CleanSentences.h"
#include "tools/shredder/ShredDropCanvas.h"
#include "tools/shredder/ShredItemListModel.h"
#include "tools/shredder/ShredderScreenRules.h"
#include "tools/shredder/ShredderViewModel.h"
#include "style/Formatters.h"
#include "core/RemovalJournal.h"
#include "core/SafetyGuard.h"
#include "core/StatsTrackerService.h"
#include "core/WorkerPool.h"
#include "platform/SettingsStore.h"
#include "platform/files/TreeWalk.h"
#include "shell/QuitSequence.h"
#include "support/FileChecks.h"
#include "support/SentenceNames.h"

namespace {

struct Recorder : testenv::NoticeRecorder {
    QList<std::tuple<qint64, qint64, QString>> records;
};

class ShredderVM : public ::testing::Test {
protected:
    ShredderVM()
        : service([this](const QString& path) { return !path.contains("protected"); }),
          vm(environment(), nullptr) {}

    ShredderViewModel::Environment environment() {
        ShredderViewModel::Environment env;
        env.service = &service;
        env.isProtected = [](const QString& path) { return path.contains("protected"); };
        env.measure = [](const QByteArray& native) {
            const QFileInfo info(QFile::decodeName(native));
            return info.isFile() ? ShredMeasure{info.size(), 1} : ShredMeasure{};
        };
        env.services.playSound = rec.soundSink();
        env.services.showToast = rec.toastSink();
        env.services.recordCleanup = [this](const QString&, qint64 b, int i, const QString& n, const QString&) {
            rec.records << std::make_tuple(b, qint64(i), n);
        };
        return env;
    }

    // Both answer whether the view model got there; the test asserts it.
    [[nodiscard]] bool add(const QStringList& paths) {
        vm.addFiles(paths);
        return QTest::qWaitFor([&] { return !vm.isAdding(); }, 5000);
    }
    [[nodiscard]] bool runToEnd() {
        vm.executeShred(yesTo(platform::IrreversibleAct::shred));
        return QTest::qWaitFor([&] { return !vm.isShredding(); }, 10000);
    }

    testenv::ScratchDir dir;
    Recorder rec;
    ShredderService service;
    ShredderViewModel vm;
};

TEST_F(ShredderVM, AddingListsEachPathOnceSkipsProtectedOnesAndAlwaysTinks) {
    const QString a = dir.writeFile("a.txt", 1000);
    ASSERT_TRUE(add({a, a, dir / "protected.txt", dir / "missing.txt"}));
    ASSERT_EQ(vm.items().size(), 2);
    EXPECT_EQ(vm.items()[0].name, "a.txt");
    EXPECT_EQ(vm.items()[0].size, 1000);
    EXPECT_EQ(vm.items()[1].name, "missing.txt");
    EXPECT_EQ(vm.items()[1].size, 0);
    EXPECT_FALSE(vm.items()[1].isDirectory);
    ASSERT_TRUE(add({a}));
    EXPECT_EQ(vm.items().size(), 2);
    ASSERT_TRUE(add({dir / "protected.txt"}));
    EXPECT_EQ(rec.sounds, QList<Theme::SoundName>(3, Theme::SoundName::pop));
    EXPECT_EQ(vm.totalBytes(), 1000);
}

// A pick the guard refuses is not listed, and the screen says which and why, through the real
// guard over a home that holds git's credentials and settings.
TEST_F(ShredderVM, ARefusedPickIsNamedWithItsReason) {
    const QString home = dir.path() + "/home";
    const QString credentials = dir.writeFile("home/.git-credentials", 50);
    const QString gitConfig = dir.writeFile("home/.config/git/config", 50);
    const QString notes = dir.writeFile("home/notes.txt", 50);
    auto guard = std::make_shared<SafetyGuard>(home);
    ShredderViewModel::Environment env = environment();
    env.isProtected = [guard](const QString& path) { return guard->isProtectedSystemPath(path); };
    ShredderViewModel guarded(env, nullptr);
    const QString kNameEnd(QChar(0x2069));  // where the name ends in the sentence
    const struct {
        QStringList picks;
        QString title;
        QStringList named;
    } cases[] = {
        {{credentials}, "Not Added", {".git-credentials" + kNameEnd + " was not added: it is a protected place"}},
        {{gitConfig, notes, home},
         "Some Items Not Added",
         {".config/git/config" + kNameEnd + " was not added: it is a protected place",
          "home" + kNameEnd + " was not added: it is a protected place"}},
        {{"relative/name"}, "Not Added", {testenv::named("relative/name") + " was not added: it is not a full path"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picks.join(", ").toStdString());
        rec.toasts.clear();
        guarded.clearAll();
        guarded.addFiles(c.picks);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !guarded.isAdding(); }, 5000));
        ASSERT_EQ(rec.toasts.size(), 1);
        EXPECT_EQ(rec.toasts[0].title, c.title);
        EXPECT_FALSE(rec.toasts[0].success);
        for (const QString& named : c.named)
            EXPECT_TRUE(rec.toasts[0].message.contains(named)) << rec.toasts[0].message.toStdString();
        for (const ShredItem& item : guarded.items()) EXPECT_EQ(item.path, notes);
    }
    // What is taken is listed without a word of refusal.
    rec.toasts.clear();
    guarded.clearAll();
    guarded.addFiles({notes});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guarded.isAdding(); }, 5000));
    EXPECT_EQ(guarded.items().size(), 1);
    EXPECT_TRUE(rec.toasts.isEmpty());
}

TEST_F(ShredderVM, ARunNumbersItsItemsAndEndsWithTheSummaryRecordAndToast) {
    QStringList paths;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) paths << dir.writeFile(name, 10'000);
    ASSERT_TRUE(add(paths));
    rec.sounds.clear();
    QStringList statuses;
    QList<double> progress;
    QObject::connect(&vm, &ShredderViewModel::stateChanged, [&] {
        const QString s = vm.statusMessage();
        if (s.startsWith("Sanitizing") && (statuses.isEmpty() || statuses.last() != s)) statuses << s;
        progress << vm.shredProgress();
    });
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(statuses, (QStringList{"Sanitizing [1/3]: one.txt...", "Sanitizing [2/3]: two.txt...",
                                     "Sanitizing [3/3]: three.txt..."}));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress went backwards";
    EXPECT_EQ(vm.shredProgress(), 1.0);
    EXPECT_EQ(vm.statusMessage(), "Secure wipe complete. 3 items overwritten and removed.");
    EXPECT_TRUE(vm.items().isEmpty());
    ASSERT_TRUE(vm.lastCompletionSummary().has_value());
    EXPECT_EQ(vm.lastCompletionSummary()->itemsCount, 3);
    EXPECT_EQ(vm.lastCompletionSummary()->method, ShredMethod::dod5220);
    const qint64 erased = vm.lastCompletionSummary()->bytesFreed;
    EXPECT_GE(erased, 30'000);  // allocated sizes
    ASSERT_EQ(rec.records.size(), 1);
    EXPECT_EQ(rec.records[0], std::make_tuple(erased, qint64(3), QString("Destroyed via DoD 5220.22-M (3-Pass Military Grade)")));
    ASSERT_EQ(rec.toasts.size(), 1);
    EXPECT_EQ(rec.toasts[0].line(),
              "Files Shredded | Overwrote " + Formatters::formatBytes(erased) + " 3 times, then removed them. | ok");
    // The run read what the files' volume keeps, as the platform reads it for their folder.
    EXPECT_EQ(vm.lastCompletionSummary()->oldBlocks, platform::machine::oldBlockKeepingOfPath(dir.path()));
    EXPECT_EQ(rec.sounds, (QList<Theme::SoundName>{Theme::SoundName::hero, Theme::SoundName::complete}));
    for (const QString& p : paths) EXPECT_FALSE(QFileInfo::exists(p));
}

TEST_F(ShredderVM, ItemsThatCouldNotBeErasedStayListedAndAreNotCounted) {
    const QString good = dir.writeFile("good.txt", 5000);
    const QString folder = dir.makeDir("mixed");
    dir.writeFile("mixed/fine.txt", 5000);
    const QString kept = dir.writeFile("mixed/protected-key", 100, 'k');
    ASSERT_TRUE(add({good, folder}));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(vm.lastCompletionSummary()->itemsCount, 1);
    ASSERT_EQ(vm.items().size(), 1);
    EXPECT_EQ(vm.items()[0].path, folder);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_EQ(vm.statusMessage(), "Secure wipe complete. 1 item overwritten and removed.");
    ASSERT_EQ(rec.toasts.size(), 1);
    EXPECT_TRUE(rec.toasts[0].line().startsWith("Shredding Incomplete | ")) << rec.toasts[0].line().toStdString();
    // Each entry that stayed is named with why, in the toast and on the card.
    const QString why = testenv::named("protected-key") + " because it is a protected location; " + testenv::named("mixed") +
                        " because the folder could not be removed: " + QString::fromLocal8Bit(std::strerror(ENOTEMPTY)) + ".";
    const QString named = "1 item could not be fully erased and stays listed: " + why;
    EXPECT_TRUE(rec.toasts[0].line().endsWith(named + " | failed")) << rec.toasts[0].line().toStdString();
    EXPECT_TRUE(ShredderScreenRules::completionExplanation(*vm.lastCompletionSummary()).endsWith(named));
    ASSERT_EQ(rec.records.size(), 1);
    EXPECT_EQ(std::get<1>(rec.records[0]), 1);  // only the item that was erased
    EXPECT_EQ(rec.sounds.last(), Theme::SoundName::error);
    ASSERT_EQ(vm.lastResults().size(), 2);
    EXPECT_FALSE(vm.lastResults()[1].erased);
    EXPECT_EQ(vm.lastResults()[1].overwrittenFiles, 1);
    EXPECT_EQ(vm.lastResults()[1].refused, 1);
    // Once the user takes its row off the list, the card no longer says it stays listed.
    vm.removeItem(vm.items()[0].id);
    const QString card = ShredderScreenRules::completionExplanation(*vm.lastCompletionSummary());
    EXPECT_TRUE(card.endsWith("1 item could not be fully erased: " + why)) << card.toStdString();
    EXPECT_FALSE(card.contains("listed")) << card.toStdString();
}

// A file with a second name elsewhere only loses this name: nothing was overwritten, so the summary
// behind the completion card, its title and the toast say so, and the savings record counts nothing.
TEST_F(ShredderVM, ARunThatOnlyUnlinkedIsNotReportedAsShredded) {
    const QString file = dir.writeFile("linked.bin", 8000, 'l');
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir / "twin.bin").constData()), 0);
    ASSERT_TRUE(add({file}));
    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(vm.lastCompletionSummary().has_value());
    const ShredCompletionSummary summary = *vm.lastCompletionSummary();
    EXPECT_EQ(summary.itemsCount, 0);
    EXPECT_EQ(summary.overwrittenFiles, 0);
    EXPECT_EQ(summary.removedWithoutOverwrite, 1);
    EXPECT_EQ(ShredderScreenRules::completionTitle(summary), "Nothing Was Shredded");
    EXPECT_EQ(ShredderScreenRules::securityStandardValue(summary), "Incomplete");
    EXPECT_FALSE(ShredderScreenRules::completionExplanation(summary).contains("All sectors"));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(testenv::contents(dir / "twin.bin"), QByteArray(8000, 'l'));  // the data lives on there
    ASSERT_EQ(rec.toasts.size(), 1);
    // One title for the card and the toast.
    EXPECT_EQ(rec.toasts[0].title, "Nothing Was Shredded");
    EXPECT_FALSE(rec.toasts[0].success);
    // It says what happened: the name went, nothing was overwritten.
    EXPECT_TRUE(rec.toasts[0].message.startsWith(
        "1 file had other names (hard links), so it was only unlinked, not overwritten: the data stays under those "
        "names. 1 item could not be fully erased: " + testenv::named("linked.bin") + " because "))
        << rec.toasts[0].message.toStdString();
    EXPECT_TRUE(rec.records.isEmpty());
}

// What du -B1 counts for a tree: the allocated blocks of every entry, folders' own included,
// each file once however many names it has.
qint64 duBytes(const QString& root) {
    static std::set<std::pair<dev_t, ino_t>>* seen = nullptr;
    static qint64 total = 0;
    std::set<std::pair<dev_t, ino_t>> inodes;
    seen = &inodes;
    total = 0;
    const auto count = [](const char*, const struct stat* st, int, struct FTW*) {
        if (seen->insert({st->st_dev, st->st_ino}).second) total += qint64(st->st_blocks) * 512;
        return 0;
    };
    if (::nftw(QFile::encodeName(root).constData(), count, 16, FTW_PHYS) != 0) return -1;
    return total;
}

// A folder holding a sub-folder: the run frees what du counts of it, the folders' own blocks too,
// and the card and the ledger say that figure; the toast still says what was overwritten.
TEST_F(ShredderVM, AShreddedFolderFreesWhatDuCountsOfIt) {
    const QString folder = dir.makeDir("Taxes");
    dir.writeFile("Taxes/2024.pdf", 20'000);
    dir.writeFile("Taxes/scans/page1.png", 30'000);
    dir.writeFile("Taxes/scans/page2.png", 9'000);
    dir.makeDir("Taxes/scans/empty");
    ASSERT_TRUE(QFile::link("2024.pdf", dir / "Taxes/latest.pdf"));
    const qint64 expected = duBytes(folder);
    ASSERT_GT(expected, 0);
    ASSERT_TRUE(add({folder}));
    ASSERT_TRUE(runToEnd());
    ASSERT_FALSE(QFileInfo::exists(folder));
    ASSERT_TRUE(vm.lastCompletionSummary().has_value());
    const ShredCompletionSummary summary = *vm.lastCompletionSummary();
    EXPECT_EQ(summary.itemsCount, 1);
    EXPECT_EQ(summary.overwrittenFiles, 3);
    EXPECT_EQ(summary.bytesFreed, expected);
    EXPECT_EQ(vm.lastResults()[0].freedBytes, expected);
    ASSERT_EQ(rec.records.size(), 1);
    EXPECT_EQ(std::get<0>(rec.records[0]), expected);
    EXPECT_EQ(std::get<1>(rec.records[0]), 1);
    ASSERT_EQ(rec.toasts.size(), 1);
    EXPECT_TRUE(rec.toasts[0].message.startsWith("Overwrote " + Formatters::formatBytes(summary.bytesOverwritten)))
        << rec.toasts[0].message.toStdString();
    // Where the file system gives folders blocks of their own (ext4 does, tmpfs does not), the
    // toast says the whole freed figure too.
    if (expected > summary.bytesOverwritten) {
        EXPECT_TRUE(rec.toasts[0].message.contains(Formatters::formatBytes(expected) + " freed in all"))
            << rec.toasts[0].message.toStdString();
    }
}

// A folder holding a file and its hard link: the name met first goes unwritten, and the last one is
// overwritten, so the data is destroyed and the card says no data may be recoverable; only a file
// with a name outside the shredded folder keeps its data there, and only then is that said.
TEST_F(ShredderVM, AFileWhoseNamesAreAllShreddedIsErasedThroughItsLastName) {
    const struct Case {
        const char* what;
        const char* secondName;  // below the scratch folder
        bool outside;
    } cases[] = {
        {"both names in one folder", "photos/twin.jpg", false},
        {"the second name in a folder below", "photos/sub/twin.jpg", false},
        {"the second name outside the folder", "elsewhere.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::ScratchDir scratch;
        const QString folder = scratch.makeDir("photos");
        scratch.makeDir("photos/sub");
        const QString file = scratch.writeFile("photos/beach.jpg", 12'000, 'p');
        scratch.writeFile("photos/other.jpg", 3000, 'o');
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(scratch / c.secondName).constData()), 0);
        ShredderViewModel shredder(environment(), nullptr);
        shredder.addFiles({folder});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shredder.isAdding(); }, 5000));
        shredder.executeShred(yesTo(platform::IrreversibleAct::shred));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shredder.isShredding(); }, 10000));
        ASSERT_TRUE(shredder.lastCompletionSummary().has_value());
        const ShredCompletionSummary summary = *shredder.lastCompletionSummary();
        const QString explanation = ShredderScreenRules::completionExplanation(summary);
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(summary.removedWithoutOverwrite, c.outside ? 1 : 0);
        EXPECT_EQ(summary.itemsCount, c.outside ? 0 : 1);
        EXPECT_EQ(explanation.contains("may still be recoverable"), c.outside) << explanation.toStdString();
        EXPECT_EQ(ShredderScreenRules::completionTitle(summary),
                  c.outside ? QString("Shredding Incomplete") : QString("Files Overwritten & Removed"));
        if (c.outside) {
            EXPECT_EQ(testenv::contents(scratch / c.secondName), QByteArray(12'000, 'p'));  // the data lives on there
        }
    }
}

// A file's names chosen as separate items of one run: the run overwrites the file through the last
// of them, so the names removed unwritten before it lost their data too and no warning is given;
// only a file with a name the run never took may keep its data, and only then is that said.
TEST_F(ShredderVM, AFileWhoseNamesAreAllItemsOfTheRunIsErasedThroughItsLastName) {
    const struct Case {
        const char* what;
        QStringList names;   // the file's names, below the scratch folder; the first is written
        QStringList listed;  // the run's items, in order
        int unwritten;       // names the summary counts as removed unwritten
    } cases[] = {
        {"two names, both listed", {"a.bin", "b.bin"}, {"a.bin", "b.bin"}, 0},
        {"two names, both listed, the other way round", {"a.bin", "b.bin"}, {"b.bin", "a.bin"}, 0},
        {"a name in a listed folder and another listed alone", {"photos/a.bin", "b.bin"}, {"b.bin", "photos"}, 0},
        {"one name listed, another outside", {"a.bin", "b.bin"}, {"a.bin"}, 1},
        {"three names, two listed", {"a.bin", "b.bin", "c.bin"}, {"a.bin", "b.bin"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::ScratchDir scratch;
        scratch.makeDir("photos");
        const QString file = scratch.writeFile(c.names[0], 12'000, 'p');
        for (const QString& name : c.names.mid(1))
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(scratch / name).constData()), 0);
        QStringList items;
        for (const QString& name : c.listed) items << scratch / name;
        ShredderViewModel shredder(environment(), nullptr);
        shredder.addFiles(items);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shredder.isAdding(); }, 5000));
        ASSERT_EQ(shredder.items().size(), c.listed.size());
        shredder.executeShred(yesTo(platform::IrreversibleAct::shred));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shredder.isShredding(); }, 10000));
        ASSERT_TRUE(shredder.lastCompletionSummary().has_value());
        const ShredCompletionSummary summary = *shredder.lastCompletionSummary();
        const QString explanation = ShredderScreenRules::completionExplanation(summary);
        for (const QString& item : items) EXPECT_FALSE(QFileInfo::exists(item)) << item.toStdString();
        const bool kept = c.unwritten > 0;
        EXPECT_EQ(summary.removedWithoutOverwrite, c.unwritten);
        EXPECT_EQ(summary.itemsCount, kept ? 0 : int(c.listed.size()));
        EXPECT_EQ(explanation.contains("may still be recoverable"), kept) << explanation.toStdString();
        EXPECT_EQ(ShredderScreenRules::completionTitle(summary),
                  kept ? QString("Nothing Was Shredded") : QString("Files Overwritten & Removed"));
        for (const ShredItemResult& result : shredder.lastResults()) {
            EXPECT_EQ(result.erased, !kept) << result.path.toStdString();
            EXPECT_EQ(result.problems.isEmpty(), !kept) << namedWithCauses(result.problems).toStdString();
        }
        if (kept) {
            EXPECT_EQ(testenv::contents(scratch / c.names.last()), QByteArray(12'000, 'p'));  // the data lives on there
        }
    }
}

// A quit (Ctrl+Q runs the quit sequence, and so does the session's SIGTERM) during the shred of a
// folder of many files: the walk stops at its next entry, the quit waits for the entry in hand and
// for the ledger to hold what went, to the byte, and nothing is left for the next start to fold.
TEST_F(ShredderVM, AQuitDuringAFolderShredStopsAtItsNextEntryAndTheLedgerHoldsWhatWent) {
    testenv::ScratchDir scratch;
    const QString journal = RemovalJournal::defaultPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
    constexpr int kFiles = 400;
    const QString folder = scratch.makeDir("big2");
    for (int i = 0; i < kFiles; ++i) scratch.writeFile(QString("big2/f%1.bin").arg(i, 3, 10, QChar('0')), 64 << 10);
    const qint64 before = duBytes(folder);
    auto store = std::make_unique<platform::SettingsStore>(scratch / "Harborstead.conf");
    StatsTrackerService ledger(*store);
    ShredderViewModel::Environment env = environment();
    env.services.recordCleanup = [&ledger](const QString& c, qint64 b, int n, const QString& notes, const QString& icon) {
        ledger.recordCleanup(c, b, n, notes, icon);
    };
    ShredderViewModel shredder(env, nullptr);
    shredder.addFiles({folder});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shredder.isAdding(); }, 5000));
    const auto filesLeft = [&] { return int(QDir(folder).entryList(QDir::Files).size()); };

    bool loopEnded = false;
    QuitSequence quit([&] { loopEnded = true; });  // the application's own
    shredder.executeShred(yesTo(platform::IrreversibleAct::shred));
    ASSERT_TRUE(QTest::qWaitFor([&] { return filesLeft() < kFiles; }, 20000));
    quit.request();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loopEnded; }, 30000));
    platform::files::resumeWalks();

    EXPECT_GT(filesLeft(), 0) << "the walk stopped inside the folder";
    const qint64 gone = before - duBytes(folder);
    ASSERT_GT(gone, 0);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), gone) << kFiles - filesLeft() << " files went";
    // Nothing is left for the next start to count again.
    platform::SettingsStore reread(store->filePath());
    StatsTrackerService next(reread);
    EXPECT_TRUE(foldRemovalJournal(journal, next).isEmpty());
    EXPECT_EQ(next.totalStorageFreedBytes(), gone);
}

// A folder of two files and a pipe: both files are overwritten and the pipe, which holds no data,
// is removed without an overwrite; the run erased its one item and says both.
TEST_F(ShredderVM, APipeInAFolderDoesNotUndoTheFilesErased) {
    const QString folder = dir.makeDir("export");
    dir.writeFile("export/a.csv", 6000);
    dir.writeFile("export/b.csv", 6000);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir / "export/feed").constData(), 0600), 0);
    const qint64 expected = duBytes(folder);
    ASSERT_TRUE(add({folder}));
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(QFileInfo::exists(folder));
    ASSERT_TRUE(vm.lastCompletionSummary().has_value());
    const ShredCompletionSummary summary = *vm.lastCompletionSummary();
    EXPECT_EQ(summary.itemsCount, 1);
    EXPECT_EQ(summary.overwrittenFiles, 2);
    EXPECT_EQ(summary.specialFilesRemoved, 1);
    EXPECT_EQ(summary.removedWithoutOverwrite, 0);
    EXPECT_EQ(summary.bytesFreed, expected);
    EXPECT_EQ(ShredderScreenRules::completionTitle(summary), "Files Overwritten & Removed");
    EXPECT_EQ(ShredderScreenRules::filesErasedValue(summary.itemsCount), "1 Item");
    const QString explanation = ShredderScreenRules::completionExplanation(summary);
    EXPECT_TRUE(explanation.contains("Each file's blocks were overwritten 3 times")) << explanation.toStdString();
    EXPECT_TRUE(explanation.contains("1 special file (a pipe, socket or device) removed without overwriting"))
        << explanation.toStdString();
    EXPECT_FALSE(explanation.contains("no item was erased"));
    ASSERT_EQ(rec.records.size(), 1);
    EXPECT_EQ(rec.records[0], std::make_tuple(expected, qint64(1), QString("Destroyed via DoD 5220.22-M (3-Pass Military Grade)")));
    ASSERT_EQ(rec.toasts.size(), 1);
    EXPECT_EQ(rec.toasts[0].title, "Files Shredded");
    EXPECT_TRUE(rec.toasts[0].success);
    EXPECT_TRUE(rec.toasts[0].message.contains("1 special file (a pipe, socket or device) removed"))
        << rec.toasts[0].message.toStdString();
}

TEST_F(ShredderVM, NothingHappensForAnEmptyListOrASecondRunOrWithoutTheUsersYes) {
    vm.executeShred(yesTo(platform::IrreversibleAct::shred));
    EXPECT_FALSE(vm.isShredding());
    EXPECT_TRUE(rec.sounds.isEmpty());
    EXPECT_TRUE(rec.toasts.isEmpty());
    ASSERT_TRUE(add({dir.writeFile("big.bin", 8 << 20)}));
    vm.executeShred(yesTo(platform::IrreversibleAct::permanentDelete));  // a yes to another act
    EXPECT_FALSE(vm.isShredding());
    vm.executeShred(yesTo(platform::IrreversibleAct::shred));
    ASSERT_TRUE(vm.isShredding());
    vm.executeShred(yesTo(platform::IrreversibleAct::shred));  // refused while the first one runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isShredding(); }, 10000));
    EXPECT_EQ(rec.toasts.size(), 1);
    EXPECT_EQ(rec.records.size(), 1);
}

TEST_F(ShredderVM, ClearingAfterARunKeepsTheStatusLine) {
    ASSERT_TRUE(add({dir.writeFile("x.txt", 10)}));
    ASSERT_TRUE(runToEnd());
    vm.clearAll();
    EXPECT_FALSE(vm.lastCompletionSummary().has_value());
    EXPECT_EQ(vm.shredProgress(), 0.0);
    EXPECT_TRUE(vm.statusMessage().startsWith("Secure wipe complete. "));
    ASSERT_TRUE(add({dir.writeFile("y.txt", 10)}));
    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(vm.lastCompletionSummary().has_value());
    ASSERT_TRUE(add({}));
    EXPECT_FALSE(vm.lastCompletionSummary().has_value());  // adding dismisses the summary
}

// Writes `content` at the exact bytes `path`.
bool writeNative(const QByteArray& path, const QByteArray& content) {
    FILE* f = std::fopen(path.constData(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(content.constData(), 1, size_t(content.size()), f) == size_t(content.size());
    return std::fclose(f) == 0 && ok;
}

QByteArray readNative(const QByteArray& path) {
    QByteArray content;
    FILE* f = std::fopen(path.constData(), "rb");
    if (!f) return content;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, qsizetype(n));
    std::fclose(f);
    return content;
}

bool existsNative(const QByteArray& path) { return ::access(path.constData(), F_OK) == 0; }

// A name that is not UTF-8 beside a neighbour whose UTF-8 name shows as the same text.
TEST_F(ShredderVM, ANameThatIsNotUtf8IsShreddedByItsOwnBytesNeverItsNeighbour) {
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray odd = folder + "/bad\xff.bin";
    const QByteArray neighbour = folder + "/bad\xEF\xBF\xBD.bin";
    ASSERT_TRUE(writeNative(odd, QByteArray(5000, 'o')));
    ASSERT_TRUE(writeNative(neighbour, QByteArray(5000, 'n')));
    const QString shown = QFile::decodeName(odd);
    ASSERT_EQ(shown, QFile::decodeName(neighbour));  // the text cannot tell them apart

    // From a file panel, which answers in text: listed, never acted on, kept in the list.
    ASSERT_TRUE(add({shown}));
    ASSERT_EQ(vm.items().size(), 1);
    EXPECT_TRUE(vm.items()[0].nativePath.isEmpty());
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(readNative(odd), QByteArray(5000, 'o'));
    EXPECT_EQ(readNative(neighbour), QByteArray(5000, 'n'));
    ASSERT_EQ(vm.items().size(), 1);
    EXPECT_EQ(vm.lastCompletionSummary()->itemsCount, 0);
    EXPECT_EQ(vm.lastCompletionSummary()->leftCount, 1);
    vm.clearAll();

    // From a drop, whose address carries the bytes: that very file goes, the neighbour stays.
    const QUrl dropped(QStringLiteral("file://") + QString::fromLatin1(odd.toPercentEncoding("/")));
    ASSERT_EQ(localFileBytes(dropped), odd);
    vm.addNativePaths({localFileBytes(dropped)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isAdding(); }, 5000));
    ASSERT_EQ(vm.items().size(), 1);
    EXPECT_EQ(vm.items()[0].size, 5000);
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(existsNative(odd));
    EXPECT_EQ(readNative(neighbour), QByteArray(5000, 'n'));
    EXPECT_EQ(vm.lastCompletionSummary()->itemsCount, 1);
    EXPECT_TRUE(vm.items().isEmpty());

    // Alone in its folder, the text names one file only, and that file is the one shredded.
    const QByteArray lone = folder + "/lone\xfe.txt";
    ASSERT_TRUE(writeNative(lone, "secret"));
    ASSERT_TRUE(add({QFile::decodeName(lone)}));
    ASSERT_EQ(vm.items().size(), 1);
    EXPECT_EQ(vm.items()[0].nativePath, lone);
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(existsNative(lone));
    EXPECT_EQ(readNative(neighbour), QByteArray(5000, 'n'));
}

// A name cannot disguise itself in the list: a right-to-left override, a line break and bytes that
// are not UTF-8 are drawn escaped, in the row's name and its path line alike.
TEST_F(ShredderVM, ARowShowsTheNameAsItIs) {
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray disguised = folder + "/big\xE2\x80\xAEosi.exe";
    const QByteArray twoLines = folder + "/two\nlines\xff.txt";
    ASSERT_TRUE(writeNative(disguised, "x"));
    ASSERT_TRUE(writeNative(twoLines, "y"));
    vm.addNativePaths({disguised, twoLines});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isAdding(); }, 5000));
    ShredItemListModel model;
    model.setItems(vm.items());
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0).data(Qt::DisplayRole).toString(), "big\\u202Eosi.exe");
    EXPECT_EQ(model.index(0).data(ShredItemListModel::PathRole).toString(), dir.path() + "/big\\u202Eosi.exe");
    EXPECT_EQ(model.index(1).data(Qt::DisplayRole).toString(), "two\\u000Alines\\xFF.txt");
    EXPECT_EQ(model.index(1).data(Qt::ToolTipRole).toString(), dir.path() + "/two\\u000Alines\\xFF.txt");
}

TEST_F(ShredderVM, AnItemPickedThroughALinkedFolderIsShownResolvedAndShredded) {
    const QString real = dir.makeDir("data/Downloads");
    const QString file = dir.writeFile("data/Downloads/statement.pdf", 3000);
    ASSERT_TRUE(QFile::link(real, dir / "Downloads"));
    ASSERT_TRUE(add({dir / "Downloads/statement.pdf"}));
    ASSERT_EQ(vm.items().size(), 1);
    EXPECT_EQ(vm.items()[0].path, file);  // shown where it really is
    EXPECT_EQ(vm.items()[0].size, 3000);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(vm.lastCompletionSummary()->itemsCount, 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo(dir / "Downloads").isSymLink());  // the link itself is not what was chosen
}

TEST(ShredderService, AnItemOnASecondDiskMountedInsideHomeIsShreddedButTheMountStays) {
    const QString where = QDir::homePath() + "/Data-" + QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(where));
    testenv::ScratchMounts mounts;  // detached however the test ends
    if (!mounts.tmpfs(where)) {
        QDir(where).removeRecursively();
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    const QString file = where + "/report.odt";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8000, 'r'));
    }
    QDir().mkpath(where + "/folder");
    ShredderService service([](const QString&) { return true; });
    const ShredItemResult result = service.shredURL(file, ShredMethod::quick, yesTo(platform::IrreversibleAct::shred));
    EXPECT_TRUE(result.erased) << namedWithCauses(result.problems).toStdString();
    EXPECT_EQ(result.overwrittenFiles, 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    // The mount point itself is never shredded.
    const ShredItemResult mountItself = service.shredURL(where, ShredMethod::quick, yesTo(platform::IrreversibleAct::shred));
    EXPECT_FALSE(mountItself.erased);
    EXPECT_TRUE(QFileInfo(where + "/folder").isDir());
    ::umount(QFile::encodeName(where).constData());
    QDir(where).removeRecursively();
}

}  // namespace

// The session's SIGTERM (which ends the program as Ctrl+Q does) during a shred of many files:
// the shred stops at its next item, and the next start's ledger holds what was erased, whether the
// quit waited for the result or the program ended first.
TEST_F(ShredderVM, AQuitDuringAShredLeavesWhatWentInTheNextStartsLedger) {
    for (const bool programEndsFirst : {false, true}) {
        SCOPED_TRACE(programEndsFirst ? "the program ends before the result is back" : "the quit waits for the result");
        testenv::ScratchDir scratch;
        const QString journal = RemovalJournal::defaultPath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
        constexpr int kFiles = 60;
        QStringList files;
        for (int i = 0; i < kFiles; ++i) files << scratch.writeFile(QString("f%1.bin").arg(i), 1 << 20);
        const qint64 perFile = testenv::allocatedBytes(files[0]);
        auto store = std::make_unique<platform::SettingsStore>(scratch / "Harborstead.conf");
        auto ledger = std::make_unique<StatsTrackerService>(*store);
        ShredderViewModel::Environment env = environment();
        env.services.recordCleanup = [&ledger](const QString& c, qint64 b, int n, const QString& notes, const QString& icon) {
            ledger->recordCleanup(c, b, n, notes, icon);
        };
        auto shredder = std::make_unique<ShredderViewModel>(env, nullptr);
        shredder->addFiles(files);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shredder->isAdding(); }, 5000));
        ASSERT_EQ(shredder->items().size(), kFiles);

        bool loopEnded = false;
        QuitSequence quit([&] { loopEnded = true; }, std::chrono::milliseconds(programEndsFirst ? 0 : 20000));
        const auto left = [&] { return int(std::count_if(files.begin(), files.end(), [](const QString& f) { return QFileInfo::exists(f); })); };
        shredder->executeShred(yesTo(platform::IrreversibleAct::shred));
        ASSERT_TRUE(QTest::qWaitFor([&] { return left() < kFiles; }, 20000));
        quit.request();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loopEnded; }, 20000));
        // The process ends: the work still running finishes, nothing more reaches the screen.
        workerPool().waitForDone();
        shredder.reset();
        QCoreApplication::processEvents();
        platform::files::resumeWalks();

        const qint64 gone = qint64(kFiles - left()) * perFile;
        ASSERT_GT(gone, 0);
        ledger.reset();
        platform::SettingsStore reread(store->filePath());
        StatsTrackerService next(reread);
        foldRemovalJournal(journal, next);
        EXPECT_EQ(next.totalStorageFreedBytes(), gone);
        EXPECT_EQ(next.totalItemsCleaned(), kFiles - left());
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

namespace {

// A shredder over `service` that measures what it lists as the application does, telling `rec`
// what it says and records nothing.
ShredderViewModel::Environment measuredForReal(ShredderService& service, Recorder& rec) {
    ShredderViewModel::Environment env;
    env.service = &service;
    env.isProtected = [](const QString&) { return false; };
    env.measure = ShredderViewModel::Environment::standard().measure;
    env.services.playSound = rec.soundSink();
    env.services.showToast = rec.toastSink();
    env.services.recordCleanup = [](const QString&, qint64, int, const QString&, const QString&) {};
    return env;
}

}  // namespace

// A row shows what the last measure found: the question's measure of a folder that grew since it
// was listed, and the measure after a run that left part of a folder behind, reach the row they
// changed (its view is told), so the rows add up to the totals line.
TEST(ShredderRows, AReMeasureReachesTheRowItChanged) {
    enum class Measure { question, runLeavingItListed };
    for (const Measure when : {Measure::question, Measure::runLeavingItListed}) {
        SCOPED_TRACE(when == Measure::question ? "question" : "run leaving it listed");
        testenv::ScratchDir dir;
        ShredderService service([](const QString& path) { return !path.contains("protected"); });
        Recorder rec;
        ShredderViewModel vm(measuredForReal(service, rec), nullptr);
        ShredItemListModel rows;  // fed as the screen feeds it
        QObject::connect(&vm, &ShredderViewModel::itemsChanged, &rows, [&] { rows.setItems(vm.items()); });

        const QString folder = dir.makeDir("fold1");
        dir.writeFile("fold1/notes.txt", 300'000);
        dir.writeFile("fold1/protected-key", 40'000, 'k');
        vm.addFiles({folder});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isAdding(); }, 5000));
        ASSERT_EQ(rows.rowCount(), 1);
        // The row's words for a size, as it draws them.
        const auto sizeText = [&](qint64 bytes) {
            ShredItem shown = vm.items()[0];
            shown.size = bytes;
            return shown.formattedSize();
        };
        const QString listed = rows.index(0).data(ShredItemListModel::SizeTextRole).toString();
        ASSERT_EQ(listed, sizeText(duBytes(folder)));

        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        if (when == Measure::question) {
            dir.writeFile("fold1/added.bin", 100'000);
            bool asked = false;
            vm.measureForQuestion([&] { asked = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 5000));
        } else {
            vm.executeShred(yesTo(platform::IrreversibleAct::shred));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isShredding(); }, 10000));
            ASSERT_EQ(vm.items().size(), 1);  // the key stays, so the folder does
            ASSERT_TRUE(QTest::qWaitFor([&] { return vm.totalBytes() == duBytes(folder); }, 5000));
        }
        const QString now = sizeText(duBytes(folder));
        ASSERT_NE(now, listed);
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.index(0).data(ShredItemListModel::SizeTextRole).toString(), now);
        EXPECT_EQ(vm.totalBytes(), duBytes(folder));
        EXPECT_FALSE(changed.isEmpty());
    }
}

// The question says, measured when it is asked, which files have a name outside what is shredded:
// those are only unlinked and keep their data there. A file whose names are all chosen (across
// items too) is overwritten through its last name and is not among them.
TEST(ShredderRows, TheQuestionSaysWhichFilesAreOnlyUnlinkedMeasuredWhenAsked) {
    testenv::ScratchDir dir;
    ShredderService service([](const QString&) { return true; });
    Recorder rec;
    ShredderViewModel vm(measuredForReal(service, rec), nullptr);

    const QString folder = dir.makeDir("fold");
    const QString a = dir.writeFile("fold/a.txt", 5000);
    dir.writeFile("fold/b.txt", 5000);
    const QString solo = dir.writeFile("solo.txt", 5000);
    const QString pair = dir.writeFile("pair.txt", 5000);
    dir.makeDir("elsewhere");
    ASSERT_EQ(::link(QFile::encodeName(solo).constData(), QFile::encodeName(dir / "elsewhere/solo").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(pair).constData(), QFile::encodeName(dir / "pair-link.txt").constData()), 0);
    vm.addFiles({folder, solo, pair, dir / "pair-link.txt"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isAdding() && vm.items().size() == 4; }, 5000));
    const auto question = [&] { return ShredderScreenRules::confirmMessage(vm.items(), ShredMethod::quick); };
    EXPECT_TRUE(question().contains("1 file has another name (a hard link) outside what is shredded, so it is only "
                                    "unlinked here and its data stays under that name, not overwritten. Each other "
                                    "file is overwritten using Quick Overwrite"))
        << question().toStdString();

    // A name made after the listing is found when the question is asked.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(dir / "elsewhere/a").constData()), 0);
    bool asked = false;
    vm.measureForQuestion([&] { asked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 5000));
    EXPECT_TRUE(question().contains(": 5 files, ")) << question().toStdString();
    EXPECT_TRUE(question().contains("2 files have another name (a hard link) outside what is shredded, so they are "
                                    "only unlinked here and their data stays under that name, not overwritten."))
        << question().toStdString();
}
