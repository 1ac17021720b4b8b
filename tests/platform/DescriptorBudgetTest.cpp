// SPDX-License-Identifier: GPL-3.0-or-later
// The one budget of descriptors kept for later: what it hands out under each limit, the process
// table's cache held to its share, and the walks and the removal working on a deep tree without
// keeping what the budget refuses.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/DescriptorBudget.h"
#include "platform/DescriptorLimit.h"
#include "platform/files/FileRemoval.h"
#include "platform/files/FolderTrail.h"
#include "platform/files/HardLinkLedger.h"
#include "platform/files/TreeWalk.h"
#include "platform/processes/ProcessTableReader.h"
#include "support/HostileFiles.h"
#include "support/StarvedChild.h"
#include "support/TestEnvironment.h"

namespace files = platform::files;
using platform::DescriptorBudget;
using platform::KeptDescriptors;

namespace {

int openDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

// A budget whose walks read on one thread and that hands out `size` descriptors.
quint64 limitGiving(qint64 size) {
    const DescriptorBudget probe(64, 1);
    return probe.reserve() + quint64(size);
}

// A chain of `depth` folders named "d", each also holding `siblings` folders with one file in each
// and a file of its own: a walk that keeps every folder whose sub-folders wait holds one per level.
bool makeDeepTree(const QString& root, int depth, int siblings) {
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0 || ::write(file, "x", 1) != 1) return false;
        ::close(file);
        for (int s = 0; s < siblings; ++s) {
            const std::string name = "s" + std::to_string(s);
            if (::mkdirat(fd, name.c_str(), 0700) != 0) return false;
            const int inner = ::openat(fd, (name + "/g").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (inner < 0) return false;
            ::close(inner);
        }
        if (::mkdirat(fd, "d", 0700) != 0) return false;
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

TEST(DescriptorBudget, EveryLimitAStartAcceptsLeavesTheReserveAndSomethingToKeep) {
    for (const quint64 limit : {platform::kDescriptorsToStart, quint64(512), quint64(1024), quint64(1 << 20)}) {
        for (const int cores : {1, 2, 8, 32, 64}) {
            SCOPED_TRACE(testing::Message() << limit << " descriptors, " << cores << " cores");
            const DescriptorBudget budget(limit, cores);
            EXPECT_GE(budget.walkThreads(), 1);
            EXPECT_LE(budget.walkThreads(), cores);
            // Every walk thread reads within the reserve, and the reserve leaves a part to keep.
            EXPECT_GE(budget.reserve(), DescriptorBudget::kToolkitReserve +
                                            DescriptorBudget::kPerWalkThread * quint64(budget.walkThreads()));
            EXPECT_EQ(budget.reserve() + quint64(budget.size()), limit);
            EXPECT_GE(budget.longLivedShare(), 32);
        }
    }
    // Too few to start with: nothing to keep, and the walks read on one thread.
    const DescriptorBudget starved(64, 8);
    EXPECT_EQ(starved.size(), 0);
    EXPECT_EQ(starved.walkThreads(), 2);
}

TEST(DescriptorBudget, HandsOutNoMoreThanItsSizeWhoeverAsksAndTakesBackWhatGoes) {
    DescriptorBudget budget(limitGiving(100), 1);
    ASSERT_EQ(budget.size(), 100);
    {
        KeptDescriptors sixty = KeptDescriptors::take(budget, 60);
        EXPECT_TRUE(sixty.held());
        EXPECT_FALSE(KeptDescriptors::take(budget, 41).held()) << "more than is left takes nothing";
        EXPECT_EQ(budget.kept(), 60);
        KeptDescriptors moved = std::move(sixty);
        EXPECT_FALSE(sixty.held());
        EXPECT_EQ(budget.kept(), 60);
    }
    EXPECT_EQ(budget.kept(), 0) << "given back when the holder goes";

    // Threads that take and give at once never hold more than the size together.
    std::atomic<qint64> most{0}, held{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                KeptDescriptors one = KeptDescriptors::take(budget, 7);
                if (!one.held()) continue;
                const qint64 now = held.fetch_add(7) + 7;
                for (qint64 seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                held.fetch_sub(7);
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_LE(most.load(), 100);
    EXPECT_EQ(budget.kept(), 0);
}

// A process table of the test's own: `count` processes described in plain files.
void writeProcessTable(const testenv::ScratchDir& table, int count) {
    for (int pid = 100; pid < 100 + count; ++pid) {
        const QString dir = table.makeDir(QString::number(pid));
        const QByteArray id = QByteArray::number(pid);
        QByteArray stat = id + " (worker) S 1 " + id + " " + id + " 0 0 0";
        for (int field = 10; field <= 21; ++field) stat += " 0";
        stat += " " + QByteArray::number(1000 + pid) + " 1000 50 0\n";
        testenv::writeBytes(dir + "/stat", stat);
        testenv::writeBytes(dir + "/statm", "9000 50 10 0 0 0 0\n");
        testenv::writeBytes(dir + "/status", "Name:\tworker\nUid:\t1000\t1000\t1000\t1000\n");
    }
}

TEST(DescriptorBudget, TheProcessTableKeepsNoMoreThanItsShareAndStillReadsEveryProcess) {
    testenv::ScratchDir table;
    writeProcessTable(table, 60);
    DescriptorBudget budget(limitGiving(40), 1);
    ASSERT_EQ(budget.longLivedShare(), 20);
    const int before = openDescriptors();
    {
        platform::processes::ProcessTableReader reader(table.path(), budget);
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(reader.read().size(), 60);
            EXPECT_EQ(reader.openFiles(), 20) << "its share, 120 files left to open afresh";
            EXPECT_EQ(budget.kept(), reader.openFiles());
            EXPECT_LE(openDescriptors(), before + 20);
        }
        // What others keep first is not taken from them: the cache works with what is left.
        KeptDescriptors others = KeptDescriptors::take(budget, budget.size() - budget.kept());
        ASSERT_TRUE(others.held());
        platform::processes::ProcessTableReader second(table.path(), budget);
        EXPECT_EQ(second.read().size(), 60);
        EXPECT_EQ(second.openFiles(), 0);
    }
    EXPECT_EQ(budget.kept(), 0);
    EXPECT_LE(openDescriptors(), before);
}

// The walk's totals, counts and verdicts on the deep tree are the same whatever the budget lets it
// keep: folders let go are reached again from the root.
TEST(DescriptorBudget, TheWalksReadADeepTreeWholeWithNothingToKeep) {
    testenv::ScratchDir root;
    ASSERT_TRUE(makeDeepTree(root.path(), 300, 3));
    const QByteArray path = QFile::encodeName(root.path());
    DescriptorBudget plenty(1 << 20, 8), none(limitGiving(0), 8);
    ASSERT_EQ(none.size(), 0);

    files::TreeWalkOptions generous, starved;
    generous.budget = &plenty;
    starved.budget = &none;
    std::atomic<int> peak{0};
    starved.onFolder = [&](files::WalkedFolder&, int) {
        const int now = openDescriptors();
        for (int seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
        }
    };
    const int before = openDescriptors();
    const auto full = files::walkTree(path, generous);
    const auto kept = files::walkTree(path, starved);
    ASSERT_TRUE(full && kept);
    EXPECT_FALSE(kept->partial());
    EXPECT_EQ(kept->totalBytes(), full->totalBytes());
    EXPECT_EQ(kept->entries(), full->entries());
    EXPECT_EQ(kept->entries(), 300 * (1 + 3 * 2 + 1));
    // Each walk thread's own reading, and the folder listing the descriptors.
    EXPECT_LT(peak.load() - before, files::treeWalkThreads() * int(DescriptorBudget::kPerWalkThread) + 8);
    EXPECT_EQ(none.kept(), 0);

    // The ordered walk holds the folders below the one it reads: with nothing to keep it holds two.
    files::OrderedWalkOptions ordered;
    ordered.budget = &none;
    int orderedPeak = 0;
    QList<QByteArray> visitedStarved, visitedFull;
    const auto starvedWalk = files::walkInOrder(path, ordered, [&](const files::DirectoryEntry& e) {
        if (e.name == "f") orderedPeak = std::max(orderedPeak, openDescriptors());
        visitedStarved << e.nativePath;
        return files::WalkStep::Continue;
    });
    ordered.budget = &plenty;
    const auto fullWalk = files::walkInOrder(path, ordered, [&](const files::DirectoryEntry& e) {
        visitedFull << e.nativePath;
        return files::WalkStep::Continue;
    });
    EXPECT_TRUE(starvedWalk.unentered.isEmpty());
    EXPECT_EQ(visitedStarved, visitedFull) << "the same entries in the same order";
    EXPECT_EQ(visitedStarved.size(), 300 * (1 + 3 * 2 + 1));
    EXPECT_LT(orderedPeak - before, 16);
}

// A trail down a deep tree keeps the folders above its last two only with descriptors of the
// budget: with none left it holds two, and still climbs back to its root, each folder it let go
// opened again through "..". Trails on several threads then never take the toolkit's reserve.
TEST(DescriptorBudget, AFolderTrailKeepsNoFolderTheBudgetRefuses) {
    testenv::ScratchDir root;
    ASSERT_TRUE(makeDeepTree(root.path(), 200, 0));
    const QByteArray path = QFile::encodeName(root.path());
    DescriptorBudget& shared = DescriptorBudget::shared();
    for (const bool spent : {false, true}) {
        SCOPED_TRACE(spent ? "budget spent" : "budget free");
        const qint64 taken = spent ? shared.size() - shared.kept() : 0;
        ASSERT_TRUE(shared.take(taken));
        const int before = openDescriptors();
        {
            platform::FolderTrail trail(path, platform::FolderTrail::Access::place);
            for (int level = 0; level < 200; ++level) ASSERT_TRUE(trail.enter("d")) << level;
            const int held = openDescriptors() - before;
            if (spent) EXPECT_LE(held, int(platform::FolderTrail::kOpenAlways));
            else EXPECT_GT(held, 100) << "with descriptors to keep, the trail keeps them";
            for (int level = 0; level < 200; ++level) ASSERT_TRUE(trail.leave()) << level;
            EXPECT_TRUE(trail.isOpen());
            EXPECT_EQ(trail.realPath(), path);
        }
        EXPECT_EQ(openDescriptors(), before);
        shared.give(taken);
    }
}

// The ordered walk takes a folder it let go back as ".." of the sub-folder it read, as an open
// folder would follow its inode; where the sub-folder moved elsewhere meanwhile, ".." is another
// folder: what was left of the folders let go is said not entered, never read in the wrong place.
TEST(DescriptorBudget, AFolderLetGoIsNotTakenBackThroughASubFolderThatMovedAway) {
    testenv::ScratchDir root;
    root.writeFile("a/b/c/file", 1);
    root.writeFile("a/b/z/late", 1);
    root.writeFile("a/y/later", 1);
    root.makeDir("elsewhere");
    DescriptorBudget none(limitGiving(0), 1);
    files::OrderedWalkOptions ordered;
    ordered.budget = &none;
    QStringList visited;
    bool moved = false;
    const auto walked = files::walkInOrder(QFile::encodeName(root.path()), ordered, [&](const files::DirectoryEntry& e) {
        visited << e.path.mid(root.path().size() + 1);
        // While "a/b/c" is read, "a" and "a/b" are let go: "c" moves out from under them.
        if (e.name == "file" && !moved) moved = QDir().rename(root / "a/b/c", root / "elsewhere/c");
        return files::WalkStep::Continue;
    });
    ASSERT_TRUE(moved);
    const QString said = visited.join(", ");
    EXPECT_FALSE(visited.contains("a/b/z") || visited.contains("a/y")) << said.toStdString();
    EXPECT_EQ(walked.unentered, (QList<QByteArray>{QFile::encodeName(root / "a/b"), QFile::encodeName(root / "a")}));
    EXPECT_TRUE(visited.contains("elsewhere/c/file")) << "the walk goes on from the root";
}

// The removal of a tree deeper than the descriptors the process may open, with the budget spent:
// every level goes, each folder taken back as ".." of the one emptied below it.
TEST(DescriptorBudget, ARemovalEmptiesATreeDeeperThanTheDescriptorsLeft) {
    testenv::ScratchDir root;
    const QString top = root.makeDir("deep");
    ASSERT_TRUE(makeDeepTree(top, 400, 1));
    EXPECT_TRUE(testenv::inChildShortOfDescriptors(128, [&] {
        platform::HardLinkLedger ledger;
        const auto report = platform::removeItem(QFile::encodeName(top), QFile::encodeName(root.path()), ledger);
        return report.outcome == platform::RemovalOutcome::removed;
    }));
    EXPECT_FALSE(QFileInfo::exists(top));
}

}  // namespace
