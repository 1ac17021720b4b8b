// SPDX-License-Identifier: GPL-3.0-or-later
// Staging and the two deletions: what is never offered, what leaves the tree, what is re-totalled,
// and what the user is told.

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QThreadPool>
#include <QTemporaryDir>

#include "DiskLensFixture.h"
#include "support/TestConsent.h"
#include "core/RemovalJournal.h"
#include "core/SafetyGuard.h"
#include "core/WorkerPool.h"
#include "platform/files/TreeWalk.h"
#include "shell/QuitSequence.h"
#include "support/DotHome.h"
#include "core/StatsTrackerService.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "style/Formatters.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskTreeEdits.h"
#include "support/SentenceNames.h"

using namespace disklenstest;
using S = Theme::SoundName;

TEST(DiskLensStaging, AnItemIsStagedOnceAndUnstagingSomethingNotStagedChangesNothing) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.sounds.clear();
    const auto big = fx.child(fx.vm->rootNode(), "big.bin");
    fx.vm->stageItem(big);
    fx.vm->stageItem(DiskNode::create(big->url, false, 1, 1));  // same id, another object
    EXPECT_EQ(fx.vm->stagedForTrash().size(), 1);
    EXPECT_EQ(fx.sounds, (QList<S>{S::pop}));
    fx.vm->unstageItem(fx.child(fx.vm->rootNode(), "Music"));
    EXPECT_EQ(fx.vm->stagedForTrash().size(), 1);
    fx.vm->unstageItem(big);
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());
}

TEST(DiskLensStaging, RootHomeSlashTheirAncestorsAndProtectedPlacesAreNeverOffered) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.vm->analyzeDirectory(fx.at("Documents"), false);
    ASSERT_TRUE(fx.waitIdle());
    fx.protectedPaths << fx.at("Documents/notes.txt");
    const QString parentOfHome = QFileInfo(fx.home).absolutePath();
    for (const QString& path : {fx.home, fx.at("Documents"), parentOfHome, QString("/"), fx.at("Documents/notes.txt")}) {
        const auto node = DiskNode::create(path, true, 1, 1);
        EXPECT_FALSE(fx.vm->canRemove(node)) << path.toStdString();
        // Refused, and said so: never a silent no.
        fx.toasts.clear();
        fx.vm->stageItem(node);
        ASSERT_EQ(fx.toasts.size(), 1) << path.toStdString();
        EXPECT_EQ(fx.toasts[0].title, "System Protected");
        EXPECT_FALSE(fx.toasts[0].success);
    }
    fx.toasts.clear();
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());
    EXPECT_TRUE(fx.vm->canRemove(fx.child(fx.vm->rootNode(), "report.pdf")));

    // The right panel falls back to the current folder when nothing is selected: that fallback
    // never reaches the engine.
    fx.vm->quickCleanItem(fx.vm->currentNode());
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.cleaned.isEmpty());
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "System Protected");
    EXPECT_EQ(fx.toasts[0].message, testenv::named("Documents") + " is a protected location and is never deleted.");
    EXPECT_FALSE(fx.toasts[0].success);
}

TEST(DiskLensStaging, AFolderAndItsStagedChildCountOnce) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto docs = fx.child(fx.vm->rootNode(), "Documents");
    fx.vm->stageItem(fx.child(docs, "report.pdf"));
    fx.vm->stageItem(docs);
    fx.vm->stageItem(fx.child(fx.vm->rootNode(), "big.bin"));
    EXPECT_EQ(fx.vm->stagedForTrash().size(), 3);
    EXPECT_EQ(fx.vm->stagedCount(), 2);
    EXPECT_EQ(fx.vm->stagedTotalBytes(), docs->size + fx.alloc("big.bin"));
}

TEST(DiskLensStaging, SelectAllStagesTheShownEntriesAndTogglesBack) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto docs = fx.child(fx.vm->rootNode(), "Documents");
    fx.vm->stageItem(fx.child(docs, "notes.txt"));  // elsewhere: stays staged throughout
    fx.vm->setSearchQuery("i");                      // big.bin, Pictures, Music
    fx.vm->stageItem(fx.child(fx.vm->rootNode(), "Music"));
    EXPECT_FALSE(fx.vm->allShownStaged());
    fx.vm->toggleStageAllShown();
    EXPECT_TRUE(fx.vm->allShownStaged());
    // Pictures is a user folder: left for a pick by hand, as Music was picked.
    EXPECT_EQ(fx.names(fx.vm->stagedForTrash()), (QStringList{"notes.txt", "Music", "big.bin"}));
    fx.vm->toggleStageAllShown();
    ASSERT_EQ(fx.vm->stagedForTrash().size(), 1);
    EXPECT_EQ(fx.vm->stagedForTrash().front()->name, "notes.txt");
}

// The question before a permanent delete names what goes, largest first, each folder with what it
// holds by kind as the lens's tree names its files.
TEST(DiskLensStaging, APermanentQuestionNamesWhatGoesWithWhatItHolds) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.vm->stageItem(fx.child(fx.vm->rootNode(), "Documents"));
    fx.vm->stageItem(fx.child(fx.vm->rootNode(), "big.bin"));
    const IrreversibleGate::Question question =
        DiskLensScreenRules::stagePermanentQuestion(fx.vm->stagedCount(), fx.vm->stagedTotalBytes(), fx.vm->stagedEntries());
    const QString documents = QStringLiteral("\u2022 \u2068Documents\u2069 (") +
                              Formatters::formatBytes(fx.child(fx.vm->rootNode(), "Documents")->size) +
                              QStringLiteral("): Notes and documents: 4 files, largest report.pdf (");
    const QString big = QStringLiteral("\u2022 \u2068big.bin\u2069 (") + Formatters::formatBytes(fx.alloc("big.bin")) + u')';
    EXPECT_TRUE(question.detail.contains(documents)) << question.detail.toStdString();
    EXPECT_TRUE(question.detail.contains(big + u'\n')) << question.detail.toStdString();  // largest first, no kinds for a file
}

TEST(DiskLensCleanup, ASingleDeletionLeavesTheTreeAndReTotalsEveryAncestor) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto docs = fx.child(root, "Documents");
    const auto deep = fx.child(docs, "Deep");
    const auto a = fx.child(deep, "a.pdf");
    fx.vm->zoomInto(docs);
    fx.vm->setSelectedNode(a);
    fx.vm->stageItem(a);
    const qint64 rootBefore = root->size;
    const qint64 aBytes = fx.alloc("Documents/Deep/a.pdf");
    const std::optional<QDateTime> walked = fx.vm->lastScannedDate();
    ASSERT_TRUE(walked.has_value());
    QTest::qWait(20);
    fx.sounds.clear();
    fx.vm->quickCleanItem(a);
    ASSERT_TRUE(fx.waitIdle());
    // The clean read nothing else again: "Last updated" still says when the view was read.
    EXPECT_EQ(fx.vm->lastScannedDate(), walked);
    ASSERT_EQ(fx.cleaned.size(), 1);
    EXPECT_EQ(fx.cleaned[0][0].path, a->url);
    EXPECT_EQ(fx.cleaned[0][0].category, ScanCategoryID::largeFiles);
    EXPECT_FALSE(QFileInfo::exists(a->url));
    EXPECT_EQ(fx.child(deep, "a.pdf"), nullptr);  // not a direct entry of the current folder, still gone
    for (auto at = deep; at; at = at->parent.lock()) EXPECT_EQ(at->size, childSum(at)) << at->url.toStdString();
    EXPECT_EQ(root->size, rootBefore - aBytes);
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());
    EXPECT_EQ(fx.vm->selectedNode(), docs->children.front());
    EXPECT_EQ(fx.metricsRefreshes, 1);
    EXPECT_EQ(fx.sounds, (QList<S>{S::hero}));
    // Said in the window with the bytes that went: the sound alone is off by default.
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].text(), "Moved to Trash | Moved " + Formatters::formatBytes(aBytes) + " to Trash.");
    EXPECT_TRUE(fx.toasts[0].success);

    // Reading the open folder again is a read: the stamp follows it.
    fx.vm->rescanCurrentFolder();
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_TRUE(fx.vm->lastScannedDate().has_value());
    EXPECT_GT(*fx.vm->lastScannedDate(), *walked);
}

TEST(DiskLensCleanup, ADeletedFileLeavesTheKindSearchCache) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.vm->setFileTypeFilter(DiskFileType::pdf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->filteredChildren().size() == 3; }, 5000));
    const auto found = fx.vm->filteredChildren();
    DiskNode::Ptr b;
    for (const auto& n : found)
        if (n->name == "b.pdf") b = n;
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->parent.lock());  // a search result, not the tree's node
    fx.vm->quickCleanItem(b);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"report.pdf", "a.pdf"}));
    fx.vm->setFileTypeFilter(DiskFileType::all);
    fx.vm->setFileTypeFilter(DiskFileType::pdf);
    EXPECT_EQ(fx.vm->filteredChildren().size(), 2);
    // The tree's own node of that file left its folder too.
    const auto deeper = DiskTreeEdits::find(fx.vm->rootNode(), fx.at("Documents/Deep/Deeper"));
    ASSERT_TRUE(deeper);
    EXPECT_TRUE(deeper->children.empty());
}

TEST(DiskLensCleanup, TheStageDeletionKeepsFailedAndRefusedItemsListedAndSaysSo) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto big = fx.child(root, "big.bin");
    const auto pictures = fx.child(root, "Pictures");
    const auto docs = fx.child(root, "Documents");
    fx.failing << big->url;
    fx.refusing << pictures->url;
    for (const auto& n : {big, pictures, docs}) fx.vm->stageItem(n);
    fx.sounds.clear();
    fx.mode = DeletionMode::permanentDelete;
    // For good only with the user's yes: without it (or with a yes to another act) nothing is
    // handed to the engine.
    fx.vm->cleanStagedItems();
    fx.vm->cleanStagedItems(yesTo(platform::IrreversibleAct::emptyTrash));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.cleaned.isEmpty());
    EXPECT_EQ(fx.vm->stagedCount(), 3);
    fx.vm->cleanStagedItems(yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(fx.cleaned.size(), 1);
    EXPECT_EQ(fx.cleaned[0].size(), 3);
    EXPECT_EQ(fx.names(fx.vm->stagedForTrash()), (QStringList{"big.bin", "Pictures"}));
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"big.bin", "Pictures", "Music"}));
    EXPECT_EQ(root->size, fx.du(""));  // what is left, as du counts it
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_FALSE(fx.toasts[0].success);
    // What went, then what stayed.
    EXPECT_TRUE(fx.toasts[0].message.startsWith("Permanently deleted ")) << fx.toasts[0].message.toStdString();
    EXPECT_TRUE(fx.toasts[0].message.endsWith(". 2 of 3 items could not be deleted and stay listed: " +
                                              testenv::named("big.bin") + "; " + testenv::named("Pictures") +
                                              " because the safety rules keep it or something it holds."))
        << fx.toasts[0].message.toStdString();
    EXPECT_EQ(fx.sounds, (QList<S>{S::hero}));
}

TEST(DiskLensCleanup, WhenNothingGoesTheStageAndTreeStayAndTheToastSaysSo) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto big = fx.child(fx.vm->rootNode(), "big.bin");
    fx.failing << big->url;
    fx.vm->stageItem(big);
    fx.vm->cleanStagedItems();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->stagedForTrash().size(), 1);
    EXPECT_TRUE(fx.child(fx.vm->rootNode(), "big.bin"));
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "Deletion Failed");
    EXPECT_EQ(fx.toasts[0].message, "Selected items could not be deleted: " + testenv::named("big.bin") + ".");
    fx.toasts.clear();
    fx.vm->quickCleanItem(big);
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "Could Not Delete");
    EXPECT_EQ(fx.toasts[0].message, "Check permissions for '" + testenv::named("big.bin") + "'.");
    EXPECT_EQ(fx.metricsRefreshes, 0);
}

// The drawer names what it could not delete with the engine's reason, as the inspector's own delete
// does: a folder kept for the user's data, one the system would not let go.
TEST(DiskLensCleanup, TheDrawerSaysWhatItCouldNotDeleteAndWhy) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto docs = fx.child(root, "Documents");
    const auto pictures = fx.child(root, "Pictures");
    CleanItemResult mail{docs->url, CleanItemStatus::refused, CleanItemReason::holdsUserData, 0};
    mail.heldCredential = "holds mail: Mail/Inbox";
    CleanItemResult locked{pictures->url, CleanItemStatus::failed, CleanItemReason::error, 0};
    locked.error = EACCES;
    fx.answering.insert(docs->url, mail);
    fx.answering.insert(pictures->url, locked);
    fx.vm->stageItem(docs);
    fx.vm->stageItem(pictures);
    fx.vm->cleanStagedItems();
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "Deletion Failed");
    EXPECT_EQ(fx.toasts[0].message, "Selected items could not be deleted: " + testenv::named("Documents") +
                                        " because it holds mail: Mail/Inbox; " + testenv::named("Pictures") +
                                        " because you do not have permission to remove it or something it holds.")
        << fx.toasts[0].message.toStdString();
    EXPECT_EQ(fx.vm->stagedForTrash().size(), 2);
}

TEST(DiskLensCleanup, DeletingTheFolderOnViewMovesTheViewToItsParent) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto docs = fx.child(root, "Documents");
    const auto deep = fx.child(docs, "Deep");
    fx.vm->zoomInto(docs);
    ASSERT_TRUE(fx.waitIdle());
    fx.vm->zoomInto(deep);
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(fx.vm->currentNode(), deep);
    fx.vm->quickCleanItem(deep);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->currentNode(), docs);
    EXPECT_EQ(fx.vm->selectedNode(), docs);
    EXPECT_EQ(docs->size, fx.du("Documents"));
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"report.pdf", "notes.txt"}));
}

// A folder on view that another screen removes leaves the view for the nearest folder left.
TEST(DiskLensCleanup, AFolderOnViewRemovedElsewhereLeavesTheView) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto docs = fx.child(root, "Documents");
    const auto deep = fx.child(docs, "Deep");
    fx.vm->zoomInto(deep);  // listed from the tree at once
    ASSERT_EQ(fx.vm->currentNode(), deep);
    fx.vm->dropRemovedPaths({QFile::encodeName(deep->url)});
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->currentNode(), docs);
    EXPECT_FALSE(fx.child(docs, "Deep"));
}

TEST(DiskLensCleanup, CleaningAnEmptyStageDoesNothing) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.sounds.clear();
    fx.vm->cleanStagedItems();
    EXPECT_FALSE(fx.vm->isCleaning());
    EXPECT_TRUE(fx.cleaned.isEmpty());
    EXPECT_TRUE(fx.sounds.isEmpty());
    EXPECT_TRUE(fx.toasts.isEmpty());
}

namespace {

// The lens of the fixture over the real guard and engine, its cleans recorded in a real ledger.
struct RealLens {
    SafetyGuard guard;
    TrashEngine engine;
    QTemporaryDir settings;
    platform::SettingsStore store{settings.path() + "/Harborstead.conf"};
    StatsTrackerService ledger{store};

    RealLens(Fixture& fx, const QString& trash) : guard(fx.home), engine(guard, trash) {
        auto env = fx.environment();
        env.clean = [this](const QList<ScannedItem>& items, const ChosenDeletion& how) {
            return engine.removeChosen(items, how, /*allowUserOverride=*/true);
        };
        env.isProtectedSystemPath = [this](const QString& path) { return guard.isProtectedSystemPath(path); };
        env.trashFolders = [trash] { return QStringList{trash}; };
        env.services.recordCleanup = [this](const QString& c, qint64 b, int n, const QString& notes, const QString& icon) {
            ledger.recordCleanup(c, b, n, notes, icon);
        };
        fx.vm = std::make_unique<DiskLensViewModel>(env);
    }
};

}  // namespace

// The real deletion engine and guard over the fixture: both modes remove what was staged, and the
// Trash mode puts it in the (private) Trash. Each clean is in the real ledger with the bytes the
// engine moved or freed, and said in the window: the success sound alone is off by default.
TEST(DiskLensCleanup, TheRealEngineCleansInBothModesAndTheLedgerRecordsEach) {
    Fixture fx;
    const QString trash = fx.scratch.makeDir("Trash");
    RealLens lens(fx, trash);
    const StatsTrackerService& ledger = lens.ledger;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const qint64 bigBytes = fx.alloc("big.bin");
    const qint64 picturesBytes = fx.du("Pictures");
    fx.vm->stageItem(fx.child(root, "big.bin"));
    fx.mode = DeletionMode::moveToTrash;
    fx.vm->cleanStagedItems();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_FALSE(QFileInfo::exists(fx.at("big.bin")));
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/big.bin"));
    EXPECT_EQ(ledger.totalStorageFreedBytes(), bigBytes);
    EXPECT_EQ(ledger.totalItemsCleaned(), 1);
    EXPECT_EQ(ledger.categoryBreakdown().value("Disk Lens"), bigBytes);
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].text(), "Moved to Trash | Moved " + Formatters::formatBytes(bigBytes) + " to Trash.");
    EXPECT_TRUE(fx.toasts[0].success);

    fx.toasts.clear();
    fx.mode = DeletionMode::permanentDelete;
    fx.vm->quickCleanItem(fx.child(root, "Pictures"), yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_FALSE(QFileInfo::exists(fx.at("Pictures")));
    EXPECT_FALSE(QFileInfo::exists(trash + "/files/Pictures"));
    EXPECT_EQ(root->size, childSum(root));  // the home's own blocks and what is left
    EXPECT_EQ(ledger.totalStorageFreedBytes(), bigBytes + picturesBytes);
    EXPECT_EQ(ledger.totalItemsCleaned(), 2);
    EXPECT_EQ(ledger.totalCleanupSessions(), 2);
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].text(),
              "Permanently Deleted | Permanently deleted " + Formatters::formatBytes(picturesBytes) + ".");
}

// An entry of the Trash this program filled, deleted for good from the lens, was counted when it
// went in: the ledger does not count it again.
TEST(DiskLensCleanup, DeletingFromTheTrashForGoodCountsOnlyWhatWasNotCountedBefore) {
    Fixture fx;
    const QString trash = fx.scratch.makeDir("home/.local/share/Trash");
    RealLens lens(fx, trash);
    ASSERT_TRUE(fx.loadHome());
    const qint64 bigBytes = fx.alloc("big.bin");
    fx.vm->quickCleanItem(fx.child(fx.vm->rootNode(), "big.bin"));
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(lens.ledger.totalStorageFreedBytes(), bigBytes);

    fx.vm->analyzeDirectory(trash + "/files", false);
    ASSERT_TRUE(fx.waitIdle());
    const auto entry = fx.child(fx.vm->currentNode(), "big.bin");
    ASSERT_TRUE(entry);
    fx.mode = DeletionMode::permanentDelete;
    fx.vm->quickCleanItem(entry, yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_FALSE(QFileInfo::exists(trash + "/files/big.bin"));
    EXPECT_EQ(lens.ledger.totalStorageFreedBytes(), bigBytes);
    EXPECT_EQ(lens.ledger.totalCleanupSessions(), 1);
}

// Another screen deletes through the real engine: the lens drops what went from its tree and lowers
// every ancestor by exactly its size; what the guard refused stays listed.
TEST(DiskLensCleanup, WhatAnotherScreenRemovedLeavesTheTreeAndItsAncestorsTotals) {
    Fixture fx;
    SafetyGuard guard(fx.home);
    TrashEngine engine(guard, fx.scratch.makeDir("Trash"));
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto docs = fx.child(root, "Documents");
    const auto deep = fx.child(docs, "Deep");
    fx.vm->zoomInto(docs);
    ASSERT_TRUE(fx.waitIdle());
    const qint64 rootBefore = root->size;
    const qint64 docsBefore = docs->size;
    const qint64 deepBytes = deep->size;
    auto record = [](const QString& path) {
        return ScannedItem(path, 1, false, std::nullopt, ScanCategoryID::largeFiles, SafetyLevel::caution, true);
    };

    // The guard refuses a document without the user's say; that clean removes nothing.
    const CleanResult refused = engine.cleanItems({record(fx.at("Documents/report.pdf"))}, DeletionMode::moveToTrash,
                                                  false, false);
    ASSERT_EQ(refused.refusedItems.size(), 1);
    engine.cleanItems({record(deep->url)}, DeletionMode::permanentDelete, true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.child(docs, "Deep") == nullptr; }, 5000));

    EXPECT_FALSE(QFileInfo::exists(fx.at("Documents/Deep")));
    EXPECT_EQ(docs->size, docsBefore - deepBytes);
    EXPECT_EQ(root->size, rootBefore - deepBytes);
    EXPECT_NE(fx.child(docs, "report.pdf"), nullptr);
    EXPECT_FALSE(fx.names(fx.vm->filteredChildren()).contains("Deep"));
    EXPECT_TRUE(fx.cleaned.isEmpty());  // the lens itself deleted nothing
}

// A quit (Ctrl+Q, or the session's SIGTERM, which ends the program the same way) during a
// permanent delete from the lens through the real engine: the next start's ledger holds what went,
// within one batch, whether the quit waited for the result or the program ended first.
TEST(DiskLensCleanup, AQuitDuringADeleteLeavesWhatWentInTheNextStartsLedger) {
    for (const bool programEndsFirst : {false, true}) {
        SCOPED_TRACE(programEndsFirst ? "the program ends before the result is back" : "the quit waits for the result");
        Fixture fx;
        const QString journal = RemovalJournal::defaultPath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
        constexpr int kFiles = 15000;
        for (int i = 0; i < kFiles; ++i) fx.scratch.writeFile(QString("home/bulk/f%1").arg(i), 1);
        const QString bulk = fx.at("bulk");
        const qint64 before = fx.du("bulk");
        const qint64 perFile = fx.alloc("bulk/f0");
        const QString trash = fx.scratch.makeDir("Trash");
        RealLens lens(fx, trash);
        ASSERT_TRUE(fx.loadHome());

        bool loopEnded = false;
        QuitSequence quit([&] { loopEnded = true; }, std::chrono::milliseconds(programEndsFirst ? 0 : 20000));
        fx.mode = DeletionMode::permanentDelete;
        fx.vm->quickCleanItem(fx.child(fx.vm->rootNode(), "bulk"), yesTo(platform::IrreversibleAct::permanentDelete));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(bulk).count() < kFiles; }, 20000));
        quit.request();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loopEnded; }, 20000));
        // The process ends: the work still running finishes, nothing more reaches the screen.
        workerPool().waitForDone();
        fx.vm.reset();
        QCoreApplication::processEvents();
        platform::files::resumeWalks();

        const qint64 gone = before - (QFileInfo::exists(bulk) ? testenv::referenceAllocatedBytes(bulk) : 0);
        ASSERT_GT(gone, 0);
        platform::SettingsStore reread(lens.store.filePath());
        StatsTrackerService next(reread);
        foldRemovalJournal(journal, next);
        EXPECT_LE(next.totalStorageFreedBytes(), gone);
        EXPECT_GE(next.totalStorageFreedBytes(), gone - RemovalJournal::kBatchEntries * perFile);
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

// Staging everything shown is no pick by hand: a file the deletion engine's own judgement calls a
// token file is left unstaged, and one that became a token file after it went in with the rest is
// refused by the engine, which lets such a file go only when the user picked that very file.
TEST(DiskLensCleanup, SelectAllLeavesATokenFileAndTheEngineRefusesOneStagedWithTheRest) {
    const QByteArray credentialUrl = "https://me:glpat-0123456789abcdef@gitlab.example.org\n";
    Fixture fx;
    const QString token = fx.scratch.writeFile("home/Exports/credential-store");
    const QString later = fx.scratch.writeFile("home/Exports/later", 40);
    fx.scratch.writeFile("home/Exports/old.bin", 5000);
    {
        QFile file(token);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(credentialUrl);
    }
    const QString trash = fx.scratch.makeDir("Trash");
    RealLens lens(fx, trash);
    ASSERT_TRUE(fx.loadHome());
    fx.vm->zoomInto(fx.child(fx.vm->rootNode(), "Exports"));
    ASSERT_TRUE(fx.waitIdle());
    fx.toasts.clear();
    fx.vm->toggleStageAllShown();
    EXPECT_EQ(fx.names(fx.vm->stagedForTrash()), (QStringList{"old.bin", "later"}));
    EXPECT_TRUE(fx.vm->allShownStaged());
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].message, "1 item shown holds your data or a sign-in: stage it by itself to remove it.");

    // A file that became a token file after it was staged with the rest stays, said with why.
    {
        QFile file(later);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(credentialUrl);
    }
    fx.mode = DeletionMode::moveToTrash;
    fx.toasts.clear();
    fx.vm->cleanStagedItems();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_FALSE(QFileInfo::exists(fx.at("Exports/old.bin")));
    EXPECT_TRUE(QFileInfo::exists(later));
    EXPECT_TRUE(QFileInfo::exists(token));
    QStringList said;
    for (const auto& toast : fx.toasts) said << toast.text();
    EXPECT_TRUE(said.join('\n').contains("1 of 2 items could not be deleted and stays listed"))
        << said.join('\n').toStdString();

    // Picked by itself, the token file goes as the user chose.
    const auto exports = DiskTreeEdits::find(fx.vm->rootNode(), fx.at("Exports"));
    ASSERT_TRUE(exports);
    fx.vm->clearStage();
    fx.vm->stageItem(fx.child(exports, "credential-store"));
    EXPECT_EQ(fx.names(fx.vm->stagedForTrash()), QStringList{"credential-store"});
    fx.vm->cleanStagedItems();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_FALSE(QFileInfo::exists(token));
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/credential-store"));
}
