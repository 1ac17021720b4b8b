// SPDX-License-Identifier: GPL-3.0-or-later
// Loading trees, the tree cache, opening folders on a worker and stepping out.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "DiskLensFixture.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskTreeEdits.h"

using namespace disklenstest;
using S = Theme::SoundName;

TEST(DiskLensNavigation, FirstLoadShowsTheHomeTreeWithItsLargestEntrySelected) {
    Fixture fx;
    fx.vm->analyzeDirectory(fx.home, false);
    EXPECT_TRUE(fx.vm->isAnalyzing());
    EXPECT_FALSE(fx.vm->rootNode());  // the walk runs on a worker
    ASSERT_TRUE(fx.waitIdle());
    const auto root = fx.vm->rootNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->url, fx.home);
    EXPECT_EQ(fx.vm->currentNode(), root);
    EXPECT_EQ(fx.vm->selectedNode(), root->children.front());
    EXPECT_EQ(root->children.front()->name, "big.bin");
    EXPECT_TRUE(fx.vm->lastScannedDate().has_value());
    EXPECT_EQ(fx.sounds, (QList<S>{S::pop, S::complete}));
    EXPECT_FALSE(fx.vm->isDeepInSubfolders());
    // Listed folders total their entries: files by their length.
    EXPECT_EQ(fx.child(root, "Pictures")->size, fx.du("Pictures"));
    for (const auto& folder : {root, fx.child(root, "Documents"), fx.child(root, "Pictures")})
        EXPECT_EQ(folder->size, childSum(folder)) << folder->url.toStdString();
}

TEST(DiskLensNavigation, TheSameFolderNamedAnyWayComesFromTheCacheWithoutSound) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.sounds.clear();
    const auto first = fx.vm->rootNode();
    fx.vm->zoomInto(fx.child(first, "Documents"));
    ASSERT_TRUE(fx.waitIdle());
    fx.sounds.clear();
    for (const QString& alias : {fx.home + "/", fx.home + "/Documents/..", fx.home}) {
        fx.vm->analyzeDirectory(alias, false);
        EXPECT_FALSE(fx.vm->isAnalyzing()) << alias.toStdString();
        EXPECT_EQ(fx.vm->rootNode(), first);
        EXPECT_EQ(fx.vm->currentNode(), first);  // back at the root of that tree
    }
    EXPECT_EQ(fx.treeBuilds, 1);
    EXPECT_TRUE(fx.sounds.isEmpty());
}

TEST(DiskLensNavigation, ASecondFreshLoadWhileOneRunsIsRefused) {
    Fixture fx;
    fx.vm->analyzeDirectory(fx.home, false);
    fx.vm->analyzeDirectory(fx.home, true);
    fx.vm->analyzeDirectory(fx.at("Documents"), false);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.treeBuilds, 1);
    EXPECT_EQ(fx.vm->rootNode()->url, fx.home);
}

// A folder the user picks while another is still read is not opened, and the screen says so; picked
// again once the reading is done, it opens.
TEST(DiskLensNavigation, AFolderPickedWhileAnotherIsReadIsSaidNotDropped) {
    Fixture fx;
    fx.vm->analyzeDirectory(fx.home, false);
    fx.vm->analyzeChosenFolder(fx.at("Pictures"));
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_EQ(fx.toasts[0].title, "Folder Not Opened");
    EXPECT_TRUE(fx.toasts[0].message.contains(QStringLiteral("Pictures") + QChar(0x2069) + " was not opened")) << fx.toasts[0].message.toStdString();
    EXPECT_FALSE(fx.toasts[0].success);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->rootNode()->url, fx.home);
    fx.vm->analyzeChosenFolder(fx.at("Pictures"));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->rootNode()->url, fx.at("Pictures"));
    EXPECT_EQ(fx.toasts.size(), 1);
}

// Opening a folder lists it from the tree of every entry at once: nothing is read from the disk,
// no size moves, and its sub-folders come with their own entries (each card has its count).
TEST(DiskLensNavigation, OpeningAFolderListsItFromTheTreeAtOnceWithItsSubFoldersEntries) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto docs = fx.child(root, "Documents");
    const auto deep = fx.child(docs, "Deep");
    ASSERT_TRUE(deep);
    ASSERT_TRUE(deep->children.empty());  // no nodes made yet
    const qint64 docsBefore = docs->size, deepBefore = deep->size;
    fx.vm->zoomInto(deep);
    EXPECT_FALSE(fx.vm->isLoadingFolder());
    EXPECT_EQ(fx.vm->currentNode(), deep);
    ASSERT_EQ(deep->children.size(), 2u);
    for (const auto& child : deep->children) EXPECT_EQ(child->parent.lock(), deep);
    EXPECT_EQ(fx.vm->selectedNode(), deep->children.front());
    const auto deeper = deep->children.front()->name == "Deeper" ? deep->children.front() : deep->children.back();
    EXPECT_EQ(deeper->children.size(), 1u);
    EXPECT_EQ(DiskLensScreenRules::cardMeta(*deeper, QDateTime::currentDateTime()), "1 item");
    for (auto at = deeper; at; at = at->parent.lock()) EXPECT_EQ(at->size, childSum(at)) << at->url.toStdString();
    EXPECT_EQ(docs->size, docsBefore);
    EXPECT_EQ(deep->size, deepBefore);
    EXPECT_TRUE(fx.vm->isDeepInSubfolders());
    fx.vm->zoomOut();
    fx.vm->zoomInto(docs);
    EXPECT_EQ(fx.child(docs, "Deep"), deep);  // the nodes made stay themselves
    EXPECT_EQ(fx.vm->currentNode(), docs);
}

TEST(DiskLensNavigation, ALateFolderListingNeverMovesTheViewAfterTheUserMovedOn) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto deep = fx.child(fx.child(root, "Documents"), "Deep");
    fx.vm->zoomInto(deep);
    fx.vm->zoomToHome();  // overtakes the opening
    ASSERT_TRUE(fx.waitIdle());
    QTest::qWait(50);
    EXPECT_EQ(fx.vm->currentNode(), root);
    EXPECT_FALSE(fx.vm->isLoadingFolder());
}

TEST(DiskLensNavigation, ZoomOutSelectsTheFolderItReturnsToAndDoesNothingAtARoot) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto docs = fx.child(root, "Documents");
    fx.vm->zoomInto(docs);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->currentNode(), docs);
    EXPECT_EQ(fx.vm->selectedNode(), docs->children.front());
    fx.vm->zoomOut();
    EXPECT_EQ(fx.vm->currentNode(), root);
    EXPECT_EQ(fx.vm->selectedNode(), root);
    fx.sounds.clear();
    fx.vm->zoomOut();
    EXPECT_EQ(fx.vm->currentNode(), root);
    EXPECT_TRUE(fx.sounds.isEmpty());
    // A file is never opened.
    fx.vm->zoomInto(fx.child(root, "big.bin"));
    EXPECT_EQ(fx.vm->currentNode(), root);
}

TEST(DiskLensNavigation, ATreeOfAnotherFolderIsDeepAndHomeComesBackFromTheCache) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto homeTree = fx.vm->rootNode();
    fx.vm->analyzeDirectory(fx.at("Pictures"), false);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(fx.vm->isDeepInSubfolders());
    fx.vm->zoomOut();  // a root: nothing
    EXPECT_EQ(fx.vm->currentNode()->url, fx.at("Pictures"));
    fx.sounds.clear();
    fx.vm->zoomToHome();
    EXPECT_EQ(fx.vm->rootNode(), homeTree);
    EXPECT_EQ(fx.sounds, (QList<S>{S::pop}));
    EXPECT_EQ(fx.treeBuilds, 2);
}

TEST(DiskLensNavigation, AnEmptyFolderBecomesCurrentAndSelectsItself) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto music = fx.child(fx.vm->rootNode(), "Music");
    fx.vm->zoomInto(music);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->currentNode(), music);
    EXPECT_EQ(fx.vm->selectedNode(), music);
    EXPECT_TRUE(fx.vm->filteredChildren().isEmpty());
}

// What the shell asks of the lens: Ctrl+R shows the home folder (from the cache when it is there),
// and going back steps out of a subfolder first, telling the shell whenever that may change.
TEST(DiskLensNavigation, TheShellRefreshesHomeAndStepsBackOutOfSubfolders) {
    Fixture fx;
    ToolViewModel& tool = *fx.vm;
    QSignalSpy stepChanges(fx.vm.get(), &ToolViewModel::canStepBackChanged);
    tool.scanOrRefresh();
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_TRUE(fx.vm->rootNode());
    EXPECT_EQ(fx.vm->rootNode()->url, fx.home);
    EXPECT_FALSE(tool.canStepBack());

    const int before = int(stepChanges.count());
    fx.vm->zoomInto(fx.child(fx.vm->rootNode(), "Documents"));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_TRUE(tool.canStepBack());
    EXPECT_GT(stepChanges.count(), before);

    tool.stepBack();
    EXPECT_EQ(fx.vm->currentNode(), fx.vm->rootNode());
    EXPECT_FALSE(tool.canStepBack());

    tool.scanOrRefresh();  // the home tree again, from the cache
    EXPECT_FALSE(fx.vm->isAnalyzing());
    EXPECT_EQ(fx.treeBuilds, 1);
}
