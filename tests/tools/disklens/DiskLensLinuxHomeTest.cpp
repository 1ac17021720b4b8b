// SPDX-License-Identifier: GPL-3.0-or-later
// The lens on a Linux-shaped home, through the real scanner, guard and deletion engine: what it
// lists and totals, what a deletion really frees, a partial deletion, Rescan, Select All,
// which folders stay locked and a folder on a removable volume.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <optional>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DiskLensFixture.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "core/WorkerPool.h"
#include "support/TestConsent.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/ScratchMounts.h"
#include "support/Unprivileged.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskTreeEdits.h"
#include "tools/disklens/InspectorRules.h"
#include "tools/disklens/RightPanelServices.h"

using namespace disklenstest;

namespace {

// The fixture's view model over the Linux-shaped home, with the real engine and guard.
struct LinuxHome {
    testenv::DotHome dot;
    Fixture fx;
    std::unique_ptr<SafetyGuard> guard;
    std::unique_ptr<TrashEngine> engine;

    LinuxHome() {
        fx.home = dot.home;
        guard = std::make_unique<SafetyGuard>(dot.home);
        engine = std::make_unique<TrashEngine>(*guard, dot.scratch.makeDir("Trash"));
        auto env = fx.environment();
        env.clean = [this](const QList<ScannedItem>& items, const ChosenDeletion& how) {
            return engine->removeChosen(items, how, /*allowUserOverride=*/true);
        };
        env.isProtectedSystemPath = [this](const QString& path) { return guard->isProtectedSystemPath(path); };
        fx.vm = std::make_unique<DiskLensViewModel>(env);
        fx.mode = DeletionMode::permanentDelete;
    }
    DiskNode::Ptr node(const QString& relative) const { return DiskTreeEdits::find(fx.vm->rootNode(), dot.at(relative)); }
};

}  // namespace

TEST(DiskLensLinuxHome, DotEntriesAreListedAndTheRootTotalIsTheReferenceAllocatedSize) {
    LinuxHome h;
    ASSERT_TRUE(h.fx.loadHome());
    const auto root = h.fx.vm->rootNode();
    EXPECT_EQ(root->size, testenv::referenceAllocatedBytes(h.dot.home));
    const QStringList shown = h.fx.names(h.fx.vm->filteredChildren());
    for (const char* name : {".cache", ".local", ".cargo", ".var", ".empty", "Documents", "projects"})
        EXPECT_TRUE(shown.contains(name)) << name;
    EXPECT_EQ(shown.front(), ".cache");  // the largest: most of a Linux home is in dot-folders
    EXPECT_FALSE(root->isPartial);
}

TEST(DiskLensLinuxHome, AFolderAtTheDeepestLoadedLevelKeepsItsSizeWhenOpened) {
    LinuxHome h;
    ASSERT_TRUE(h.fx.loadHome());
    const auto thumbnails = h.node(".cache/thumbnails");
    ASSERT_TRUE(thumbnails);
    ASSERT_TRUE(thumbnails->children.empty());
    const qint64 before = thumbnails->size;
    const qint64 rootBefore = h.fx.vm->rootNode()->size;
    EXPECT_EQ(before, testenv::referenceAllocatedBytes(h.dot.at(".cache/thumbnails")));
    h.fx.vm->zoomInto(thumbnails);
    ASSERT_TRUE(h.fx.waitIdle());
    ASSERT_EQ(h.fx.vm->currentNode(), thumbnails);
    const auto large = h.node(".cache/thumbnails/large");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->entryCount(), 2000);  // its card counts its entries
    EXPECT_EQ(large->children.size(), DiskNode::kMostEntriesMade);  // the largest are made nodes
    EXPECT_EQ(large->size, testenv::referenceAllocatedBytes(h.dot.at(".cache/thumbnails/large")));
    EXPECT_EQ(thumbnails->size, before);
    EXPECT_EQ(h.fx.vm->rootNode()->size, rootBefore);
}

// Totals drop by what the engine says each removal freed: a sparse image its one page, a file
// whose other names stay nothing. The lens then agrees with a fresh reference walk.
TEST(DiskLensLinuxHome, DeletionsLowerTheTotalsByTheBytesReallyFreed) {
    LinuxHome h;
    ASSERT_TRUE(h.fx.loadHome());
    const auto root = h.fx.vm->rootNode();
    for (const char* path : {"Downloads/disk.img", ".cache/twin.bin", "Documents/linked.bin"}) {
        SCOPED_TRACE(path);
        const auto node = h.node(path);
        ASSERT_TRUE(node);
        h.fx.vm->quickCleanItem(node, yesTo(platform::IrreversibleAct::permanentDelete));
        ASSERT_TRUE(h.fx.waitIdle());
        EXPECT_FALSE(QFileInfo::exists(h.dot.at(path)));
        EXPECT_EQ(root->size, testenv::referenceAllocatedBytes(h.dot.home));
        EXPECT_FALSE(h.node(path));
    }
    // Each deletion is said, with what it really freed.
    ASSERT_EQ(h.fx.toasts.size(), 3);
    for (const auto& toast : h.fx.toasts) {
        EXPECT_EQ(toast.title, "Permanently Deleted");
        EXPECT_TRUE(toast.success);
    }
}

// Deleting (to the Trash) a folder holding files with other names elsewhere and a sparse image: the
// folders above fall by what the folder held as the lens counted it, the bytes that stay under
// other names are counted where they now lie, and every total agrees with du; the engine reports
// what was really freed.
TEST(DiskLensLinuxHome, DeletingAFolderMovesTheTotalsByWhatTheLensCountedInIt) {
    LinuxHome h;
    h.fx.mode = DeletionMode::moveToTrash;
    auto native = [&](const QString& relative) { return QFile::encodeName(h.dot.at(relative)); };
    h.dot.scratch.writeFile("home/work/build/out/linked.bin", 64'000);
    h.dot.scratch.writeFile("home/work/build/out/kept.bin", 8'000);
    h.dot.scratch.writeFile("home/work/build/keep.bin", 8'000);
    h.dot.scratch.writeFile("home/work/build/out/second.bin", 120'000);
    // The other names lie outside the deleted folder: one beside its parent, one outside its parent's
    // parent too. The lens counts each file at the name first in path order: inside "build/out".
    h.dot.scratch.makeDir("home/work/other");
    ASSERT_EQ(::link(native("work/build/out/linked.bin"), native("work/other/linked.bin")), 0);
    h.dot.scratch.makeDir("home/zz");
    ASSERT_EQ(::link(native("work/build/out/second.bin"), native("zz/second.bin")), 0);
    {
        const int fd = ::open(native("work/build/out/disk.img").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray page(4096, 'd');
        ASSERT_EQ(::pwrite(fd, page.constData(), size_t(page.size()), 1 << 20), 4096);
        ASSERT_EQ(::ftruncate(fd, 64 << 20), 0);
        ::close(fd);
    }
    ASSERT_TRUE(h.fx.loadHome());
    h.fx.vm->zoomInto(h.node("work"));  // reads "build", so "build/out" is on view
    ASSERT_TRUE(h.fx.waitIdle());
    const auto out = h.node("work/build/out");
    const auto build = h.node("work/build");
    const auto work = h.node("work");
    const auto other = h.node("work/other");
    ASSERT_TRUE(out && build && work && other);
    const qint64 counted = out->size;
    const qint64 buildBefore = build->size;
    EXPECT_EQ(counted, testenv::referenceAllocatedBytes(h.dot.at("work/build/out")));
    EXPECT_EQ(other->size, testenv::allocatedBytes(h.dot.at("work/other")));  // its file is counted in "build/out"

    h.fx.vm->quickCleanItem(out);
    ASSERT_TRUE(h.fx.waitIdle());
    ASSERT_FALSE(QFileInfo::exists(h.dot.at("work/build/out")));
    EXPECT_FALSE(h.node("work/build/out"));
    // The parent falls by all the lens counted in the folder, not by the few bytes freed.
    EXPECT_EQ(build->size, buildBefore - counted);
    EXPECT_EQ(build, h.node("work/build"));  // the same nodes stay on view
    for (const char* folder : {"work/build", "work/other", "work", "zz"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(h.node(folder));
        EXPECT_EQ(h.node(folder)->size, testenv::referenceAllocatedBytes(h.dot.at(folder)));
    }
    EXPECT_GT(other->size, testenv::allocatedBytes(h.dot.at("work/other")));  // the file is now counted at its other name
    EXPECT_EQ(h.fx.vm->rootNode()->size, testenv::referenceAllocatedBytes(h.dot.home));
}

// A folder with another volume inside goes in no mode, whole or in part: the lens shows it kept,
// with the volume it holds, takes nothing of it when asked, and its totals agree with the disk.
TEST(DiskLensLinuxHome, AFolderWithAVolumeInsideIsKeptWhole) {
    LinuxHome h;
    h.dot.scratch.writeFile("home/projects/work/a.bin", 40'000);
    h.dot.scratch.writeFile("home/projects/work/b.bin", 60'000);
    h.dot.scratch.makeDir("home/projects/work/volume");
    testenv::ScratchMounts mounts;
    if (auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    ASSERT_TRUE(mounts.tmpfs(h.dot.at("projects/work/volume")));
    h.dot.scratch.writeFile("home/projects/work/volume/on-tmpfs.bin", 10'000);
    ASSERT_TRUE(h.fx.loadHome());
    const auto work = h.node("projects/work");
    ASSERT_TRUE(work);
    h.fx.vm->quickCleanItem(work, yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(h.fx.waitIdle());
    EXPECT_TRUE(QFileInfo::exists(h.dot.at("projects/work/a.bin")));
    EXPECT_TRUE(QFileInfo::exists(h.dot.at("projects/work/b.bin")));
    EXPECT_TRUE(QFileInfo::exists(h.dot.at("projects/work/volume/on-tmpfs.bin")));
    ASSERT_EQ(h.fx.toasts.size(), 1);
    EXPECT_FALSE(h.fx.toasts[0].success);
    EXPECT_TRUE(h.fx.toasts[0].message.contains("holds a mounted folder: volume")) << h.fx.toasts[0].message.toStdString();
    const auto left = h.node("projects/work");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->size, testenv::referenceAllocatedBytes(h.dot.at("projects/work")));  // the volume is not counted
    EXPECT_TRUE(h.node("projects/work/a.bin"));
    ASSERT_TRUE(h.node("projects/work/volume"));
    EXPECT_TRUE(h.node("projects/work/volume")->isMountPoint);
    EXPECT_EQ(h.fx.vm->rootNode()->size, testenv::referenceAllocatedBytes(h.dot.home));
}

// Opening a folder shows each entry's count from the tree of every entry: an empty folder has
// none, and another volume is shown, never entered.
TEST(DiskLensLinuxHome, OpeningAFolderCountsEachEntryOnThisVolumeOnly) {
    LinuxHome h;
    h.dot.scratch.writeFile("home/projects/lab/full/x.bin", 20'000);
    h.dot.scratch.makeDir("home/projects/lab/empty");
    h.dot.scratch.makeDir("home/projects/lab/volume");
    testenv::ScratchMounts mounts;
    if (auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    ASSERT_TRUE(mounts.tmpfs(h.dot.at("projects/lab/volume")));
    h.dot.scratch.writeFile("home/projects/lab/volume/on-tmpfs.bin", 10'000);
    ASSERT_TRUE(h.fx.loadHome());
    h.fx.vm->zoomInto(h.node("projects"));
    ASSERT_TRUE(h.fx.waitIdle());
    const auto lab = h.node("projects/lab");
    ASSERT_TRUE(lab);
    h.fx.vm->zoomInto(lab);
    ASSERT_TRUE(h.fx.waitIdle());
    EXPECT_EQ(h.fx.vm->currentNode(), lab);
    ASSERT_EQ(lab->children.size(), 3u);
    EXPECT_EQ(h.node("projects/lab/full")->entryCount(), 1);
    EXPECT_EQ(h.node("projects/lab/empty")->entryCount(), 0);
    const auto volume = h.node("projects/lab/volume");
    EXPECT_TRUE(volume->isMountPoint);
    EXPECT_EQ(volume->entryCount(), 0);  // another volume: shown, never read from here
    EXPECT_EQ(lab->size, testenv::referenceAllocatedBytes(h.dot.at("projects/lab")));  // this volume only
}

TEST(DiskLensLinuxHome, RescanWalksTheFolderOnViewAndStaysThere) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto docs = fx.child(root, "Documents");
    fx.vm->zoomInto(docs);
    ASSERT_TRUE(fx.waitIdle());
    fx.vm->stageItem(fx.child(docs, "report.pdf"));
    const int builds = fx.treeBuilds;
    fx.scratch.writeFile("home/Documents/new.bin", 200'000);
    fx.vm->rescanCurrentFolder();
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_EQ(fx.treeBuilds, builds + 1);
    EXPECT_EQ(fx.vm->currentNode(), docs);
    EXPECT_EQ(fx.vm->rootNode(), root);
    ASSERT_TRUE(fx.child(docs, "new.bin"));
    EXPECT_EQ(docs->size, testenv::referenceAllocatedBytes(fx.at("Documents")));
    EXPECT_EQ(root->size, testenv::referenceAllocatedBytes(fx.home));
    ASSERT_EQ(fx.vm->stagedForTrash().size(), 1);
    EXPECT_EQ(fx.vm->stagedForTrash().front(), fx.child(docs, "report.pdf"));  // the new node
    EXPECT_EQ(fx.child(docs, "Deep")->depth, 2);
}

// Select All stages what it may of the entries shown, and never a user folder: the usual ones
// (Documents, Pictures, Music) and one `user-dirs.dirs` names by another name are left for a pick
// by hand, said so, and keep nothing from counting as all staged; a protected entry neither.
TEST(DiskLensLinuxHome, SelectAllWorksWhenSomeShownEntriesCannotBeStaged) {
    Fixture fx;
    fx.scratch.writeFile("home/Notebooks/plan.md", 4000);
    fx.scratch.writeFile("home/Projects/build.log", 4000);
    fx.scratch.writeFile("home/Attic/old.bin", 4000);
    QFile userDirs(fx.scratch.writeFile("home/.config/user-dirs.dirs", 0));
    ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Notebooks\"\n");
    userDirs.close();
    ASSERT_TRUE(fx.loadHome());
    fx.protectedPaths << fx.at("Attic");
    EXPECT_FALSE(fx.vm->allShownStaged());
    fx.toasts.clear();
    fx.vm->toggleStageAllShown();
    const QStringList staged = fx.names(fx.vm->stagedForTrash());
    for (const char* offered : {"Projects", "big.bin"}) EXPECT_TRUE(staged.contains(offered)) << offered;
    for (const char* left : {"Documents", "Pictures", "Music", "Notebooks", "Attic"})
        EXPECT_FALSE(staged.contains(left)) << left;
    ASSERT_EQ(fx.toasts.size(), 1);
    EXPECT_TRUE(fx.toasts[0].message.startsWith("1 item shown is protected and never deleted. ")) << fx.toasts[0].message.toStdString();
    EXPECT_TRUE(fx.toasts[0].message.contains(" shown hold your data or a sign-in: stage each by itself to remove them."))
        << fx.toasts[0].message.toStdString();
    EXPECT_TRUE(fx.vm->allShownStaged());
    // A user folder still goes when the user picks it by hand.
    fx.vm->stageItem(DiskTreeEdits::find(fx.vm->rootNode(), fx.at("Notebooks")));
    EXPECT_TRUE(fx.names(fx.vm->stagedForTrash()).contains("Notebooks"));
    EXPECT_TRUE(fx.vm->allShownStaged());
    fx.vm->toggleStageAllShown();
    EXPECT_TRUE(fx.vm->stagedForTrash().isEmpty());
}

TEST(DiskLensLinuxHome, OnlyTheRootOnViewHomeSlashAndTheirAncestorsAreLocked) {
    Fixture fx;
    fx.vm->analyzeDirectory(fx.at("Documents"), false);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_FALSE(fx.vm->canRemove(fx.vm->rootNode()));
    ASSERT_TRUE(fx.loadHome());
    // Analysed earlier in the session, an ordinary folder now.
    const auto docs = fx.child(fx.vm->rootNode(), "Documents");
    EXPECT_TRUE(fx.vm->canRemove(docs));
    fx.vm->quickCleanItem(docs);
    ASSERT_TRUE(fx.waitIdle());
    EXPECT_FALSE(QFileInfo::exists(fx.at("Documents")));
    EXPECT_FALSE(fx.child(fx.vm->rootNode(), "Documents"));
    for (const QString& locked : {fx.home, QFileInfo(fx.home).absolutePath(), QString("/")})
        EXPECT_FALSE(fx.vm->canRemove(DiskNode::create(locked, true, 1, 1))) << locked.toStdString();
}

// A folder picked on the user's removable volume (/media/<user>/<volume>, /run/media/<user>/...)
// is analysed where it is, and the real guard lets its entries be staged; the volume on view and
// the folders the desktop mounts volumes in stay locked. The walk is recorded, since no such
// volume exists here.
TEST(DiskLensLinuxHome, AFolderOnTheUsersRemovableVolumeIsAnalysedAndItsEntriesMayGo) {
    Fixture fx;
    SafetyGuard guard(fx.home);
    std::mutex walkedLock;
    QStringList walked;
    auto env = fx.environment();
    env.buildTree = [&](const QString& folder, int) {
        {
            std::lock_guard g(walkedLock);
            walked << folder;
        }
        auto root = DiskNode::create(folder, true, 3'000'000, 0);
        auto photos = DiskNode::create(folder + "/photos", true, 2'000'000, 1);
        auto film = DiskNode::create(folder + "/film.mkv", false, 1'000'000, 1);
        for (const auto& child : {photos, film}) {
            child->parent = root;
            root->children.push_back(child);
        }
        return root;
    };
    env.isProtectedSystemPath = [&guard](const QString& path) { return guard.isProtectedSystemPath(path); };
    DiskLensViewModel vm(env);
    for (const QString volume : {"/media/alex/USB STICK", "/run/media/alex/Backup", "/media/alex/USB STICK/photos"}) {
        SCOPED_TRACE(volume.toStdString());
        vm.analyzeDirectory(volume, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
        ASSERT_TRUE(vm.rootNode());
        EXPECT_EQ(vm.rootNode()->url, volume);
        {
            std::lock_guard g(walkedLock);
            EXPECT_EQ(walked.last(), volume);
        }
        EXPECT_FALSE(vm.canRemove(vm.rootNode()));  // the folder on view
        for (const auto& entry : vm.rootNode()->children) {
            EXPECT_TRUE(vm.canRemove(entry)) << entry->url.toStdString();
            vm.stageItem(entry);
        }
        EXPECT_EQ(vm.stagedCount(), 2);
        vm.clearStage();
    }
    for (const QString holder : {"/media", "/media/alex", "/run/media", "/run/media/alex"})
        EXPECT_FALSE(vm.canRemove(DiskNode::create(holder, true, 1, 1))) << holder.toStdString();
}

// The inspector's badge uses the cleaners' Linux cache rules, through the real guard.
TEST(DiskLensLinuxHome, TheSafetyBadgeKnowsLinuxCaches) {
    const QString home = testenv::home();
    QDir().mkpath(home + "/.cache/pip/http");
    QDir().mkpath(home + "/Documents");
    const auto services = DiskLensEnvironment::standard();
    const SafetyEvaluation pip = services.evaluate(home + "/.cache/pip");
    EXPECT_EQ(pip.status, SafetyStatusCategory::disposableCache);
    EXPECT_EQ(pip.tier, SafetyTier::verifiedCache);
    EXPECT_NE(InspectorRules::safetyBadge(pip).title, "Personal User File (Protected)");
    const SafetyEvaluation doc = services.evaluate(home + "/Documents/letter.odt");
    EXPECT_EQ(doc.status, SafetyStatusCategory::personalFile);
    EXPECT_EQ(services.evaluate(home + "/.ssh/id_ed25519").tier, SafetyTier::systemLocked);
}

// The question the inspector asks before a removal looks like every other question: the act as its
// window's title, a plain Cancel (no icon) as the default, so Return answers Cancel.
TEST(DiskLensLinuxHome, TheRemovalQuestionIsTitledByItsActAndAnswersReturnWithCancel) {
    const auto services = RightPanelServices::standard();
    const InspectorRules::Confirmation question{"Move \"disk.img\" to the Trash?", "Move to Trash",
                                                "It can be put back from the Trash."};
    std::optional<QMessageBox::ButtonRole> defaultRole;
    QString title, defaultText;
    bool cancelHasIcon = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        title = box->windowTitle();
        if (QAbstractButton* cancel = box->defaultButton()) {
            defaultRole = box->buttonRole(cancel);
            defaultText = cancel->text();
            cancelHasIcon = !cancel->icon().isNull();
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(30);
    EXPECT_FALSE(services.confirm(nullptr, question));
    ASSERT_TRUE(defaultRole.has_value());
    EXPECT_EQ(*defaultRole, QMessageBox::RejectRole);
    EXPECT_EQ(title, question.title);
    EXPECT_EQ(defaultText, "Cancel");
    EXPECT_FALSE(cancelHasIcon);
}

// A folder the walk could not read makes every figure above it a lower bound, and the screen says
// so; a tree read whole shows plain sizes. Root reads any folder, so the walk runs in a child
// process without privileges.
TEST(DiskLensLinuxHome, AFigureWithUnreadableFoldersBelowSaysItIsPartial) {
    Fixture fx;
    fx.scratch.writeFile("home/Locked/secret.bin", 40000);
    ASSERT_EQ(::chmod(QFile::encodeName(fx.scratch.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(fx.at("Locked")).constData(), 0), 0);

    // Threads do not survive a fork: the shared pool is emptied first, so the child starts its own.
    workerPool().waitForDone();
    const bool partialShown = testenv::runUnprivileged([&] {
        ::alarm(60);  // a child that hangs fails instead of stalling the run
        fx.vm->analyzeDirectory(fx.home, true);
        if (!fx.waitIdle() || !fx.vm->rootNode()) return false;
        const auto locked = fx.child(fx.vm->rootNode(), "Locked");
        const auto documents = fx.child(fx.vm->rootNode(), "Documents");
        return fx.vm->currentSizeText() == "at least " + fx.vm->rootNode()->formattedSize() &&
               fx.vm->currentSizeTooltip().contains("could not be read") && locked &&
               DiskLensScreenRules::sizeText(*locked).startsWith("at least ") && documents &&
               DiskLensScreenRules::sizeText(*documents) == documents->formattedSize() &&
               DiskLensScreenRules::partialSizeTooltip(*documents).isEmpty();
    });
    ASSERT_EQ(::chmod(QFile::encodeName(fx.at("Locked")).constData(), 0755), 0);
    EXPECT_TRUE(partialShown);

    ASSERT_TRUE(fx.loadHome());
    EXPECT_FALSE(fx.vm->rootNode()->isPartial);
    EXPECT_EQ(fx.vm->currentSizeText(), fx.vm->rootNode()->formattedSize());
    EXPECT_FALSE(fx.vm->currentSizeText().contains("at least"));
    EXPECT_TRUE(fx.vm->currentSizeTooltip().isEmpty());
}
