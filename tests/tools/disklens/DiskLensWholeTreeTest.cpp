// SPDX-License-Identifier: GPL-3.0-or-later
// The lens holds every entry the walk met: a removal anywhere (from the lens, from another screen,
// the shredder or an emptied Trash, from a second tree it holds) lowers every folder above it at once, a move into a Trash inside
// the walked folder adds to that Trash, opening a folder reads nothing from the disk and never
// changes a size, and names keep their exact bytes. After every change each folder's total is
// what `du -sxB1` says of it, the folders' own blocks included.

#include <gtest/gtest.h>

#include <QDir>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "DiskLensFixture.h"
#include "core/RemovalAnnouncer.h"
#include "core/TrashEngine.h"
#include "platform/files/FreedesktopTrash.h"
#include "support/DotHome.h"
#include "support/ScratchMounts.h"
#include "support/TestConsent.h"
#include "tools/disklens/DiskTreeEdits.h"
#include "tools/disklens/LiveItemPreviewView.h"
#include "tools/shredder/ShredderService.h"

using namespace disklenstest;

namespace {

// What `du -sxB1` counts for a folder (its own blocks and everything below), walked by its bytes.
qint64 duOfFolder(const QByteArray& folder) {
    const testenv::ReferenceWalk found = testenv::referenceWalk(folder);
    return found.bytes + found.folderBlocks;
}

// Every folder of the tree (opened or not) and every node made from it holds what du counts there.
void expectTotalsAreDu(const DiskNode::Ptr& root) {
    ASSERT_TRUE(root && root->tree);
    const DiskTree& tree = *root->tree;
    for (DiskTree::Index i = 0; i < tree.entrySlots(); ++i) {
        if (tree.isGone(i) || !tree.isDirectory(i) || tree.isMountPoint(i)) continue;
        bool inside = true;  // an entry below one taken out is gone too
        for (DiskTree::Index at = i; at != DiskTree::kNone; at = tree.parent(at)) inside = inside && !tree.isGone(at);
        if (!inside) continue;
        EXPECT_EQ(tree.size(i), duOfFolder(tree.path(i))) << tree.path(i).toStdString();
    }
    std::function<void(const DiskNode::Ptr&)> nodes = [&](const DiskNode::Ptr& node) {
        if (node->tree) {
            EXPECT_EQ(node->size, node->tree->size(node->index)) << node->url.toStdString();
        }
        for (const auto& c : node->children) nodes(c);
    };
    nodes(root);
    EXPECT_EQ(root->size, testenv::duBytes(root->url, true));  // and du itself agrees at the root
}

// A mount or a link placed on the way to an entry after the walk, and whether it needs mounts.
struct PlacedChange {
    const char* what;
    bool needsMounts;
    std::function<bool(testenv::ScratchMounts&, Fixture&, const QString& outside)> place;
};

// Documents, walked as a folder, is now a link to a folder outside the home.
bool linkInPlaceOfDocuments(testenv::ScratchMounts&, Fixture& fx, const QString& outside) {
    return QDir(fx.at("Documents")).removeRecursively() && QFile::link(outside, fx.at("Documents"));
}

DiskNode::Ptr nodeAt(Fixture& fx, const QString& relative) { return DiskTreeEdits::find(fx.vm->rootNode(), fx.at(relative)); }

}  // namespace

// A delete below a folder the lens never opened lowers every folder above it, and the folders on
// the way show what is left when they are opened later (sizes never move on opening).
TEST(DiskLensWholeTree, ADeleteBelowAnUnopenedFolderLowersEveryAncestor) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const qint64 rootBefore = fx.vm->rootNode()->size;
    const qint64 bBytes = fx.alloc("Documents/Deep/Deeper/b.pdf");
    fx.vm->setFileTypeFilter(DiskFileType::pdf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isFilteringMedia(); }, 10000));
    DiskNode::Ptr b;
    for (const auto& n : fx.vm->filteredChildren())
        if (n->url == fx.at("Documents/Deep/Deeper/b.pdf")) b = n;
    ASSERT_TRUE(b);  // found in the tree, below folders never opened
    fx.vm->quickCleanItem(b);
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_FALSE(QFileInfo::exists(fx.at("Documents/Deep/Deeper/b.pdf")));
    EXPECT_EQ(fx.vm->rootNode()->size, rootBefore - bBytes);
    expectTotalsAreDu(fx.vm->rootNode());
    // Opening the folders on the way changes no size.
    const qint64 docsSize = nodeAt(fx, "Documents")->size;
    fx.vm->zoomInto(nodeAt(fx, "Documents"));
    ASSERT_TRUE(fx.waitIdle());
    fx.vm->zoomInto(nodeAt(fx, "Documents/Deep"));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(nodeAt(fx, "Documents")->size, docsSize);
    // Only its own blocks are left, and they stay counted until it goes.
    EXPECT_EQ(nodeAt(fx, "Documents/Deep/Deeper")->size, fx.alloc("Documents/Deep/Deeper"));
    expectTotalsAreDu(fx.vm->rootNode());
}

// Another screen's removal below a folder never opened, and a removal from a second tree the lens
// holds, lower the home tree at once; opening afterwards changes nothing.
TEST(DiskLensWholeTree, RemovalsFromAnotherScreenOrASecondTreeReachEveryTree) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto home = fx.vm->rootNode();
    const qint64 rootBefore = home->size;

    // Another screen removes a file two folders down.
    const qint64 aBytes = fx.alloc("Documents/Deep/a.pdf");
    ASSERT_TRUE(QFile::remove(fx.at("Documents/Deep/a.pdf")));
    RemovalAnnouncer::shared().announce({QFile::encodeName(fx.at("Documents/Deep/a.pdf"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->size == rootBefore - aBytes; }, 5000));
    ASSERT_TRUE(fx.waitIdle());
    expectTotalsAreDu(home);

    // A second tree, of Documents, deletes below a folder it never opened.
    fx.vm->analyzeDirectory(fx.at("Documents"), false);
    ASSERT_TRUE(fx.waitIdle());
    const auto docsTree = fx.vm->rootNode();
    ASSERT_NE(docsTree, home);
    const qint64 bBytes = fx.alloc("Documents/Deep/Deeper/b.pdf");
    const auto b = DiskTreeEdits::find(docsTree, fx.at("Documents/Deep/Deeper/b.pdf"));
    ASSERT_TRUE(b);
    fx.vm->quickCleanItem(b);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(home->size, rootBefore - aBytes - bBytes);
    expectTotalsAreDu(docsTree);
    fx.vm->analyzeDirectory(fx.home, false);  // the home tree, as held
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(fx.vm->rootNode(), home);
    expectTotalsAreDu(home);
    for (const char* folder : {"Documents", "Documents/Deep", "Documents/Deep/Deeper"}) {
        const auto node = nodeAt(fx, folder);
        ASSERT_TRUE(node) << folder;
        const qint64 before = node->size;
        fx.vm->zoomInto(node);
        ASSERT_TRUE(fx.waitIdle());
        EXPECT_EQ(node->size, before) << folder;
    }
    expectTotalsAreDu(home);
}

// Opening a folder reads nothing from the disk: a link or a mount placed over a folder after the
// walk is never listed through the lens.
TEST(DiskLensWholeTree, OpeningAFolderNeverListsALinkOrMountPlacedSinceTheWalk) {
    Fixture fx;
    testenv::ScratchDir outside;
    outside.writeFile("Deep/secret.txt", 7000);
    ASSERT_TRUE(fx.loadHome());
    const auto deep = nodeAt(fx, "Documents/Deep");
    ASSERT_TRUE(deep);
    ASSERT_TRUE(deep->children.empty());  // never opened
    const qint64 before = deep->size;
    // Documents becomes a link to a folder elsewhere that holds a Deep of its own.
    ASSERT_TRUE(QDir(fx.at("Documents")).removeRecursively());
    ASSERT_TRUE(QFile::link(outside.path(), fx.at("Documents")));
    fx.vm->zoomInto(deep);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->currentNode(), deep);
    EXPECT_EQ(deep->size, before);
    EXPECT_FALSE(fx.names(fx.vm->filteredChildren()).contains("secret.txt"));
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"Deeper", "a.pdf"}));

    // A mount over a folder never opened.
    Fixture mounted;
    testenv::ScratchMounts mounts;
    if (auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    ASSERT_TRUE(mounted.loadHome());
    ASSERT_TRUE(mounts.tmpfs(mounted.at("Pictures/Trip")));
    mounted.scratch.writeFile("home/Pictures/Trip/on-tmpfs.bin", 10'000);
    const auto trip = DiskTreeEdits::find(mounted.vm->rootNode(), mounted.at("Pictures/Trip"));
    ASSERT_TRUE(trip);
    mounted.vm->zoomInto(trip);
    ASSERT_TRUE(mounted.waitIdle());
    EXPECT_EQ(mounted.names(mounted.vm->filteredChildren()), QStringList{"c.jpg"});
}

// A delete from the lens after the walk acts only on the entry the walk saw: a mount or a link
// placed since over a folder on the way is a change, in either mode, and nothing behind it goes.
TEST(DiskLensWholeTree, ADeleteAfterAMountOrLinkIsPlacedOnTheWayRemovesNothingBehindIt) {
    const PlacedChange changes[] = {
        {"a bind mount over the folder holding the file", true,
         [](testenv::ScratchMounts& m, Fixture& fx, const QString& outside) {
             return m.bind(outside + "/Deep", fx.at("Documents/Deep"));
         }},
        {"a link in place of a folder on the way", false, linkInPlaceOfDocuments},
    };
    for (const PlacedChange& change : changes) {
        for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
            SCOPED_TRACE(std::string(change.what) + (mode == DeletionMode::permanentDelete ? ", for good" : ", to the Trash"));
            testenv::ScratchMounts mounts;
            if (change.needsMounts && mounts.unavailableReason()) continue;
            Fixture fx;
            testenv::ScratchDir outside;
            outside.writeFile("Deep/a.pdf", 9000);
            auto env = fx.environment();
            env.clean = [](const QList<ScannedItem>& items, const ChosenDeletion& how) {
                return TrashEngine::shared().removeChosen(items, how, true);
            };
            fx.vm = std::make_unique<DiskLensViewModel>(env);
            ASSERT_TRUE(fx.loadHome());
            const auto documents = fx.child(fx.vm->rootNode(), "Documents");
            ASSERT_TRUE(documents);
            fx.vm->zoomInto(documents);
            ASSERT_TRUE(fx.waitIdle());
            const auto deep = fx.child(documents, "Deep");
            ASSERT_TRUE(deep);
            fx.vm->zoomInto(deep);
            ASSERT_TRUE(fx.waitIdle());
            const auto file = fx.child(deep, "a.pdf");
            ASSERT_TRUE(file);

            ASSERT_TRUE(change.place(mounts, fx, outside.path()));
            fx.mode = mode;
            if (mode == DeletionMode::permanentDelete)
                fx.vm->quickCleanItem(file, yesTo(platform::IrreversibleAct::permanentDelete));
            else
                fx.vm->quickCleanItem(file);
            ASSERT_TRUE(fx.waitIdle());
            EXPECT_TRUE(QFile::exists(outside.path() + "/Deep/a.pdf"));
            ASSERT_FALSE(fx.toasts.isEmpty());
            EXPECT_EQ(fx.toasts.back().title, "Could Not Delete");
            EXPECT_TRUE(fx.toasts.back().message.contains("changed since the scan")) << fx.toasts.back().message.toStdString();
        }
    }
}

// The inspector's preview reads only the file the walk saw: a mount or a link placed since over a
// folder on the way, or over the file itself, shows nothing of what lies behind it.
TEST(DiskLensWholeTree, ThePreviewReadsOnlyTheFileTheWalkSaw) {
    const PlacedChange changes[] = {
        {"a bind mount over the folder holding the file", true,
         [](testenv::ScratchMounts& m, Fixture& fx, const QString& outside) { return m.bind(outside, fx.at("Documents")); }},
        {"a bind mount over the file itself", true,
         [](testenv::ScratchMounts& m, Fixture& fx, const QString& outside) {
             return m.bind(outside + "/notes.txt", fx.at("Documents/notes.txt"));
         }},
        {"a link in place of a folder on the way", false, linkInPlaceOfDocuments},
    };
    auto snippetOf = [](const DiskNode::Ptr& node) -> std::optional<QString> {
        LiveItemPreviewView view(node, {}, QString());
        bool finished = false;
        QObject::connect(&view, &LiveItemPreviewView::loadFinished, [&] { finished = true; });
        view.startLoad();
        if (!QTest::qWaitFor([&] { return finished; }, 5000)) return QStringLiteral("(still loading)");
        if (view.face() != LiveItemPreviewView::Face::snippet) return std::nullopt;
        return view.snippet();
    };
    for (const PlacedChange& change : changes) {
        SCOPED_TRACE(change.what);
        testenv::ScratchMounts mounts;
        if (change.needsMounts && mounts.unavailableReason()) continue;
        Fixture fx;
        testenv::ScratchDir outside;
        outside.writeFile("notes.txt", 64, 'o');
        ASSERT_TRUE(fx.loadHome());
        const auto notes = nodeAt(fx, "Documents/notes.txt");
        ASSERT_TRUE(notes);
        const auto before = snippetOf(notes);
        ASSERT_TRUE(before);
        EXPECT_TRUE(before->startsWith("xxxx"));

        ASSERT_TRUE(change.place(mounts, fx, outside.path()));
        const auto after = snippetOf(notes);
        EXPECT_FALSE(after) << after->toStdString();
    }
}

// A move to the Trash of an item inside the walked folder, where the Trash lies too, keeps the
// bytes in the walked folder: they are in the Trash now.
TEST(DiskLensWholeTree, AMoveToATrashInsideTheWalkedFolderAddsToThatTrash) {
    Fixture fx;
    const QString home = testenv::home();
    const QString work = home + "/work";
    QDir().mkpath(work + "/build/objects");
    for (int i = 0; i < 5; ++i) {
        QFile f(work + QString("/build/objects/o%1.bin").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20'000 + i * 5000, 'b'));
    }
    QFile keep(work + "/keep.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write(QByteArray(3000, 'k'));
    keep.close();
    auto env = fx.environment();
    env.homeDirectory = [home] { return home; };
    env.clean = [](const QList<ScannedItem>& items, const ChosenDeletion& how) {
        return TrashEngine::shared().removeChosen(items, how, true);
    };
    env.trashFolders = [home] { return QStringList{home + "/.local/share/Trash"}; };
    fx.vm = std::make_unique<DiskLensViewModel>(env);
    fx.vm->analyzeDirectory(home, false);
    ASSERT_TRUE(fx.waitIdle());
    const auto root = fx.vm->rootNode();
    ASSERT_TRUE(root);
    const qint64 before = root->size;
    const auto build = DiskTreeEdits::find(root, work + "/build");
    ASSERT_TRUE(build);
    fx.vm->quickCleanItem(build);
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_FALSE(QFileInfo::exists(work + "/build"));
    ASSERT_TRUE(QFileInfo::exists(home + "/.local/share/Trash/files/build"));
    EXPECT_GE(root->size, before);  // the bytes moved; a .trashinfo came
    EXPECT_EQ(DiskTreeEdits::find(root, work)->size, duOfFolder(QFile::encodeName(work)));
    expectTotalsAreDu(root);
    QDir(work).removeRecursively();
}

// Names are bytes: two names that differ only in bytes that are not UTF-8 are two entries, a
// folder of such a name opens with its entries, and such a file is staged, moved to the Trash and
// deleted for good by its own bytes, beside a name with a real U+FFFD that stays.
TEST(DiskLensWholeTree, NamesThatAreNotUtf8AreListedOpenedAndRemovedByTheirBytes) {
    Fixture fx;
    const QByteArray home = QFile::encodeName(fx.home);
    auto write = [&](const QByteArray& relative, int bytes) {
        const QByteArray path = home + "/" + relative;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        const QByteArray data(bytes, 'n');
        ASSERT_EQ(::write(fd, data.constData(), size_t(data.size())), bytes);
        ::close(fd);
    };
    ASSERT_EQ(::mkdir((home + "/Caf\xe9").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((home + "/Caf\xe9/sub").constData(), 0755), 0);
    write("Caf\xe9/sub/inside.bin", 50'000);
    write("a\xe9", 9000);
    write("a\xe8", 11'000);
    write("a\xef\xbf\xbd", 13'000);  // a real U+FFFD: the decoy that stays
    auto env = fx.environment();
    env.clean = [](const QList<ScannedItem>& items, const ChosenDeletion& how) {
        return TrashEngine::shared().removeChosen(items, how, true);
    };
    fx.vm = std::make_unique<DiskLensViewModel>(env);
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    DiskNode::Ptr e9, e8, decoy, cafe;
    for (const auto& c : root->children) {
        const QByteArray bytes = c->nativePath();
        if (bytes == home + "/a\xe9") e9 = c;
        if (bytes == home + "/a\xe8") e8 = c;
        if (bytes == home + "/a\xef\xbf\xbd") decoy = c;
        if (bytes == home + "/Caf\xe9") cafe = c;
    }
    ASSERT_TRUE(e9 && e8 && decoy && cafe);
    EXPECT_NE(e9->id, e8->id);
    EXPECT_NE(e9->id, decoy->id);
    EXPECT_EQ(e9->displayName(), "a\\xE9");
    EXPECT_EQ(decoy->displayName(), QString("a") + QChar(0xFFFD));

    // The folder opens with its entries and the sizes the walk gave.
    fx.vm->zoomInto(cafe);
    ASSERT_TRUE(fx.waitIdle());
    const auto sub = fx.child(cafe, "sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->size, duOfFolder(home + "/Caf\xe9/sub"));
    fx.vm->zoomInto(sub);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.vm->currentNode(), sub);
    EXPECT_EQ(fx.vm->filteredChildren().size(), 1);
    fx.vm->zoomToHome();
    ASSERT_TRUE(fx.waitIdle());

    // Two ids, two stagings.
    fx.vm->stageItem(e9);
    fx.vm->stageItem(e8);
    EXPECT_EQ(fx.vm->stagedCount(), 2);
    fx.vm->clearStage();

    // Into the Trash by its bytes.
    fx.vm->quickCleanItem(e9);
    ASSERT_TRUE(fx.waitIdle());
    struct stat st {};
    EXPECT_NE(::lstat((home + "/a\xe9").constData(), &st), 0);
    EXPECT_EQ(::lstat((home + "/a\xe8").constData(), &st), 0);
    EXPECT_EQ(::lstat((home + "/a\xef\xbf\xbd").constData(), &st), 0);
    EXPECT_FALSE(fx.child(root, e9->name));
    expectTotalsAreDu(root);

    // For good, with the user's yes.
    fx.mode = DeletionMode::permanentDelete;
    fx.vm->quickCleanItem(e8, yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_NE(::lstat((home + "/a\xe8").constData(), &st), 0);
    EXPECT_EQ(::lstat((home + "/a\xef\xbf\xbd").constData(), &st), 0);
    for (const auto& t : fx.toasts) EXPECT_FALSE(t.title.contains("Could Not")) << t.message.toStdString();
    expectTotalsAreDu(root);

    // A folder of such a name goes too.
    fx.vm->quickCleanItem(cafe, yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_NE(::lstat((home + "/Caf\xe9").constData(), &st), 0);
    expectTotalsAreDu(root);
}

// Every route that removes reaches the lens, and every folder's total is du's (less the folders'
// own blocks) after it: the shredder, emptying a Trash whose entries' names are not UTF-8, and
// another screen removing the name of a file whose data has another name in the walked folder.

// Shredding a file the lens holds.
TEST(DiskLensRemovalRoutes, AShreddedFileLeavesEveryTotal) {
    Fixture fx;
    fx.scratch.writeFile("home/Downloads/big.iso", 400'000);
    fx.scratch.writeFile("home/Downloads/kept.txt", 20'000);
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto downloads = nodeAt(fx, "Downloads");
    ASSERT_TRUE(downloads);
    ASSERT_EQ(downloads->size, fx.du("Downloads"));

    const ShredderService shredder;
    const ShredItemResult shred = shredder.shredNative(QFile::encodeName(fx.at("Downloads/big.iso")),
                                                       ShredMethod::quick, yesTo(platform::IrreversibleAct::shred));
    ASSERT_TRUE(shred.erased);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nodeAt(fx, "Downloads/big.iso"); }, 5000));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(downloads->size, fx.du("Downloads"));
    EXPECT_EQ(downloads->size, fx.alloc("Downloads") + fx.alloc("Downloads/kept.txt"));
    expectTotalsAreDu(root);
}

// Emptying a Trash inside the walked folder whose entries' names differ only in bytes that are
// not UTF-8: each is found by its bytes and leaves the totals.
TEST(DiskLensRemovalRoutes, EmptyingATrashOfNamesThatAreNotUtf8LeavesEveryTotal) {
    Fixture fx;
    const QByteArray trash = QFile::encodeName(fx.home) + "/.local/share/Trash";
    fx.scratch.makeDir("home/.local/share/Trash/files");
    fx.scratch.makeDir("home/.local/share/Trash/info");
    auto write = [](const QByteArray& path, const QByteArray& data) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        const bool whole = ::write(fd, data.constData(), size_t(data.size())) == data.size();
        ::close(fd);
        return whole;
    };
    for (const QByteArray& name : {QByteArray("caf\xe9.bin"), QByteArray("caf\xe8.bin")}) {
        ASSERT_TRUE(write(trash + "/files/" + name, QByteArray(24'000, 't')));
        ASSERT_TRUE(write(trash + "/info/" + name + ".trashinfo",
                          platform::trashInfoRecord(fx.home.toUtf8() + "/" + name, QStringLiteral("2026-01-01T10:00:00"))));
    }
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto local = nodeAt(fx, ".local");
    ASSERT_TRUE(local);
    ASSERT_GT(local->size, 48'000);
    const qint64 before = root->size;

    SafetyGuard guard(fx.home);
    TrashEngine engine(guard, QFile::decodeName(trash));
    const EmptiedTrash emptied = engine.emptyTrashBin(yesToEmptyTrash());
    ASSERT_EQ(emptied.removedCount, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->size < before; }, 5000));
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(local->size, duOfFolder(QFile::encodeName(fx.at(".local"))));
    expectTotalsAreDu(root);
}

// Another screen removes the name the lens counts a file of two names at, five folders down;
// the other name is elsewhere in the walked folder. In both modes (the Trash outside the walked
// folder) the file's bytes are counted again at the name that stays.
TEST(DiskLensRemovalRoutes, AHardLinkRemovedElsewhereIsCountedAgainAtItsOtherName) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(mode == DeletionMode::permanentDelete ? "for good" : "to the Trash");
        Fixture fx;
        fx.scratch.writeFile("home/Work/a/b/c/d/e/big.bin", 520'000);
        fx.scratch.writeFile("home/Work/notes.txt", 6'000);
        fx.scratch.makeDir("home/Work/twin");
        ASSERT_EQ(::link(QFile::encodeName(fx.at("Work/a/b/c/d/e/big.bin")).constData(),
                         QFile::encodeName(fx.at("Work/twin/big.bin")).constData()),
                  0);
        ASSERT_TRUE(fx.loadHome());
        const auto root = fx.vm->rootNode();
        const auto deep = nodeAt(fx, "Work/a/b/c/d/e/big.bin");
        const auto twin = nodeAt(fx, "Work/twin/big.bin");
        ASSERT_TRUE(deep && twin);
        // The name the lens counts the file at goes; which one that is, the walk decides.
        const bool deepCounted = deep->size > 0;
        ASSERT_NE(deepCounted, twin->size > 0);
        const QString gone = deepCounted ? fx.at("Work/a/b/c/d/e/big.bin") : fx.at("Work/twin/big.bin");

        SafetyGuard guard(fx.home);
        TrashEngine engine(guard, fx.scratch.makeDir("Trash"));
        const ScannedItem item(gone, fx.alloc("Work/twin/big.bin"), false, std::nullopt, ScanCategoryID::largeFiles,
                               SafetyLevel::caution, true);
        const auto how = ChosenDeletion::forMode(mode, yesTo(platform::IrreversibleAct::permanentDelete));
        ASSERT_TRUE(how);
        ASSERT_EQ(engine.removeChosen({item}, *how, true).deletedCount, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !DiskTreeEdits::find(root, gone); }, 5000));
        ASSERT_TRUE(fx.waitIdle());
        const QString stays = deepCounted ? fx.at("Work/twin") : fx.at("Work/a/b/c/d/e");
        EXPECT_EQ(DiskTreeEdits::find(root, stays)->size, duOfFolder(QFile::encodeName(stays)));
        EXPECT_GE(DiskTreeEdits::find(root, stays)->size, fx.alloc(deepCounted ? "Work/twin/big.bin" : "Work/a/b/c/d/e/big.bin"));
        EXPECT_EQ(nodeAt(fx, "Work")->size, duOfFolder(QFile::encodeName(fx.at("Work"))));
        expectTotalsAreDu(root);
    }
}
