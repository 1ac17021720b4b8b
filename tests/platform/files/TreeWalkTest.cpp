// SPDX-License-Identifier: GPL-3.0-or-later
// The one walk behind every size: true allocated totals of a Linux-shaped home (hidden entries,
// hard links once, no link followed), other volumes left out, trees deeper than PATH_MAX, and
// the files it keeps near the root.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileAttributes.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"
#include "support/AttributeMark.h"
#include "support/DotHome.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "support/WalkFixture.h"
#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace files = platform::files;

namespace {

const files::WalkedFolder* sub(const files::WalkedFolder* folder, const std::string& name) {
    if (!folder) return nullptr;
    for (const auto* f : folder->folders)
        if (f->name == name) return f;
    return nullptr;
}

using testenv::allocatedBytes;

// Walks as on a kernel that cannot refuse another volume in the open itself, while it lives.
struct FoldersDescribedBeforeOpening {
    FoldersDescribedBeforeOpening() : previous(files::setOpenRefusesOtherVolumes(false)) {}
    ~FoldersDescribedBeforeOpening() { files::setOpenRefusesOtherVolumes(previous); }
    bool previous;
};

TEST(TreeWalk, TotalsOfALinuxHomeEqualTheReferenceAtEveryFolder) {
    testenv::DotHome fx;
    for (const bool describedFirst : {false, true}) {
    SCOPED_TRACE(describedFirst ? "folders described before opening" : "folders opened on the same volume");
    std::optional<FoldersDescribedBeforeOpening> oldKernel;
    if (describedFirst) oldKernel.emplace();
    const auto tree = files::walkTree(QFile::encodeName(fx.home));
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->partial());
    EXPECT_FALSE(tree->stopped());
    EXPECT_EQ(tree->totalBytes(), testenv::referenceAllocatedBytes(fx.home));
    // Each dot-folder on its own (the file with several names counts in the folder whose name
    // comes first in path order: ".cache/twin.bin").
    for (const char* name : {".cache", ".local", ".cargo", ".var", "projects", "Downloads"}) {
        SCOPED_TRACE(name);
        const auto* folder = sub(tree->root(), name);
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->totalBytes, testenv::referenceAllocatedBytes(fx.at(name)));
    }
    // A folder holds its own blocks besides its files'.
    EXPECT_EQ(sub(tree->root(), "Documents")->totalBytes,
              allocatedBytes(fx.at("Documents")) + allocatedBytes(fx.at("Documents/report.pdf")));
    // The sparse image counts its one page, not its length; the link counts as a link.
    EXPECT_EQ(sub(tree->root(), "Downloads")->totalBytes,
              allocatedBytes(fx.at("Downloads")) + allocatedBytes(fx.at("Downloads/disk.img")));
    EXPECT_LT(allocatedBytes(fx.at("Downloads/disk.img")), 64 << 20);
    // 2,000 + 850 entries are measured whole, with everything else.
    const auto* large = sub(sub(sub(tree->root(), ".cache"), "thumbnails"), "large");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->entries, 2000);
    EXPECT_EQ(large->depth, 3);
    EXPECT_GE(tree->entries(), 2000 + 850 + 20);
    }
}

// Many small folders of empty files: every byte of the tree is a folder's own block, which goes
// with the folder. Each folder's total holds its own blocks and its sub-folders', as du counts them,
// in the parallel walk (both ways of opening), a walk kept to the top folder and a total a budget cuts.
// The marks that keep an entry from going (chattr +i, +a) come with the statx that describes each
// entry, for files and folders, the root included, however a folder is entered; entryInfo reads
// them the same way.
TEST(TreeWalk, EveryEntrysRemovalMarkComesWithItsDescription) {
    testenv::ScratchDir scratch;
    const QString root = scratch.makeDir("cache");
    scratch.writeFile("cache/plain.bin", 100);
    const QString immutable = scratch.writeFile("cache/deep/locked.bin", 100);
    const QString appendOnly = scratch.writeFile("cache/journal/log.txt", 100);
    const QString markedFolder = scratch.makeDir("cache/journal");
    const testenv::AttributeMark marks[] = {{immutable, FS_IMMUTABLE_FL}, {markedFolder, FS_APPEND_FL}, {root, FS_IMMUTABLE_FL}};
    for (const auto& mark : marks)
        if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags, or no right to set them";
    for (const bool describedFirst : {false, true}) {
        SCOPED_TRACE(describedFirst ? "folders described before opening" : "folders opened on the same volume");
        std::optional<FoldersDescribedBeforeOpening> oldKernel;
        if (describedFirst) oldKernel.emplace();
        std::mutex lock;
        std::map<std::string, files::RemovalMark> seen;
        files::TreeWalkOptions options;
        options.onEntry = [&](const files::WalkedEntry& e) {
            const std::lock_guard held(lock);
            seen[e.name] = e.mark;
        };
        const auto tree = files::walkTree(QFile::encodeName(root), options);
        ASSERT_TRUE(tree);
        EXPECT_EQ(seen["plain.bin"], files::RemovalMark::none);
        EXPECT_EQ(seen["locked.bin"], files::RemovalMark::immutable);
        EXPECT_EQ(seen["log.txt"], files::RemovalMark::none) << "a folder's mark is its own";
        EXPECT_EQ(tree->root()->mark, files::RemovalMark::immutable);
        ASSERT_TRUE(sub(tree->root(), "journal") && sub(tree->root(), "deep"));
        EXPECT_EQ(sub(tree->root(), "journal")->mark, files::RemovalMark::appendOnly);
        EXPECT_EQ(sub(tree->root(), "deep")->mark, files::RemovalMark::none);
    }
    EXPECT_EQ(files::entryInfo(QFile::encodeName(immutable))->mark, files::RemovalMark::immutable);
    EXPECT_EQ(files::entryInfo(QFile::encodeName(markedFolder))->mark, files::RemovalMark::appendOnly);
    EXPECT_EQ(files::entryInfo(QFile::encodeName(appendOnly))->mark, files::RemovalMark::none);
}

// Root may take a mark off (it holds CAP_LINUX_IMMUTABLE); a user without the right may not.
TEST(RemovalMarks, OnlyAUserWithTheRightMayTakeOneOff) {
    if (::geteuid() != 0) GTEST_SKIP() << "the right is root's";
    EXPECT_TRUE(platform::mayTakeOffRemovalMarks());
    EXPECT_TRUE(testenv::runUnprivileged([] { return !platform::mayTakeOffRemovalMarks(); }));
}

TEST(TreeWalk, FoldersOwnBlocksCountInEveryTotalAsDuCountsThem) {
    testenv::ScratchDir dir;
    for (int folder = 0; folder < 150; ++folder)
        for (int file = 0; file < 40; ++file) dir.writeFile(QString("small/%1/inner/e%2").arg(folder).arg(file));
    // One folder whose list of names outgrows its first block.
    for (int file = 0; file < 400; ++file)
        dir.writeFile(QString("small/wide/%1-%2").arg(QString(120, QChar('n'))).arg(file));
    const QString root = dir / "small";
    const testenv::ReferenceWalk reference = testenv::referenceWalk(QFile::encodeName(root));
    if (reference.folderBlocks == 0) GTEST_SKIP() << "this file system gives folders no blocks of their own";
    ASSERT_EQ(reference.bytes, 0);  // only empty files: a sum of files says "Zero KB"
    ASSERT_GT(allocatedBytes(dir / "small/wide"), allocatedBytes(dir / "small/0"));
    EXPECT_EQ(testenv::duBytes(root), reference.folderBlocks);  // the reference counts as du does

    for (const bool describedFirst : {false, true}) {
        SCOPED_TRACE(describedFirst ? "folders described before opening" : "folders opened on the same volume");
        std::optional<FoldersDescribedBeforeOpening> oldKernel;
        if (describedFirst) oldKernel.emplace();
        const auto tree = files::walkTree(QFile::encodeName(root));
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->totalBytes(), reference.folderBlocks);
        for (const char* name : {"0", "149", "wide"}) {
            SCOPED_TRACE(name);
            const auto* folder = sub(tree->root(), name);
            ASSERT_TRUE(folder);
            EXPECT_EQ(folder->totalBytes, testenv::referenceAllocatedBytes(dir / "small/" + name));
        }
        // A folder kept below the depth asked for is shown with its own blocks.
        files::TreeWalkOptions shallow;
        shallow.maxDepth = 0;
        const auto top = files::walkTree(QFile::encodeName(root), shallow);
        ASSERT_TRUE(top);
        EXPECT_EQ(sub(top->root(), "0")->totalBytes, allocatedBytes(dir / "small/0"));
    }
    const auto whole = files::allocatedTotalOf(QFile::encodeName(root));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->bytes, reference.folderBlocks);
    // A budget that cuts the walk still counts the folders it read.
    const auto cut = files::allocatedTotalOf(QFile::encodeName(root), 100);
    ASSERT_TRUE(cut && cut->cut);
    EXPECT_GT(cut->bytes, allocatedBytes(root));
    EXPECT_LT(cut->bytes, whole->bytes);
}

// A folder whose entries take several batches of the kernel's listing is read to its end, by the
// walk and by a listing alike (long names: 3,000 of them fill about 700 KiB of entries).
TEST(TreeWalk, AFolderOfSeveralListingBatchesIsReadToItsEnd) {
    testenv::ScratchDir dir;
    const QString longName(200, QLatin1Char('n'));
    for (int i = 0; i < 3000; ++i) dir.writeFile(QString("big/%1%2").arg(longName).arg(i), i % 7 == 0 ? 5000 : 0);
    dir.writeFile("big/zz-last/inner.bin", 7000);
    const auto tree = files::walkTree(QFile::encodeName(dir.path()));
    ASSERT_TRUE(tree);
    const auto* big = sub(tree->root(), "big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->entries, 3000 + 2);
    EXPECT_EQ(big->totalBytes, testenv::referenceAllocatedBytes(dir / "big"));
    EXPECT_TRUE(sub(big, "zz-last"));
    EXPECT_FALSE(tree->partial());
    const auto listing = files::readFolder(QFile::encodeName(dir / "big"));
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->size(), 3001u);
}

TEST(TreeWalk, AFileWithSeveralNamesCountsOnceAtTheFirstNameInPathOrder) {
    testenv::DotHome fx;
    files::TreeWalkOptions keepAll;
    keepAll.keepFilesAboveDepth = 10;
    const auto tree = files::walkTree(QFile::encodeName(fx.home), keepAll);
    ASSERT_TRUE(tree);
    const qint64 bytes = allocatedBytes(fx.at("Documents/linked.bin"));
    auto counted = [&](const files::WalkedFolder* folder, const std::string& name) {
        for (const auto& f : folder->files)
            if (f.name == name) return f.countedBytes;
        return qint64(-1);
    };
    const auto* cache = sub(tree->root(), ".cache");
    const auto* docs = sub(tree->root(), "Documents");
    EXPECT_EQ(counted(cache, "twin.bin"), bytes);
    EXPECT_EQ(counted(docs, "linked.bin"), 0);
    EXPECT_EQ(counted(docs, "twin.bin"), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fx.at("Documents/twin.bin")).constData(), &st), 0);
    EXPECT_TRUE(tree->countsName(cache, "twin.bin", st.st_dev, st.st_ino, st.st_nlink));
    EXPECT_FALSE(tree->countsName(docs, "twin.bin", st.st_dev, st.st_ino, st.st_nlink));
    // The same answer whichever thread met which name first.
    for (int run = 0; run < 5; ++run) {
        const auto again = files::walkTree(QFile::encodeName(fx.home), keepAll);
        EXPECT_EQ(counted(sub(again->root(), ".cache"), "twin.bin"), bytes);
    }
}

TEST(TreeWalk, KeepsTheFilesOfTheFoldersAboveTheDepthAskedFor) {
    testenv::DotHome fx;
    files::TreeWalkOptions options;
    options.keepFilesAboveDepth = 2;
    const auto tree = files::walkTree(QFile::encodeName(fx.home), options);
    ASSERT_TRUE(tree);
    EXPECT_FALSE(sub(tree->root(), "Documents")->files.empty());  // depth 1
    EXPECT_TRUE(sub(sub(sub(tree->root(), ".cache"), "thumbnails"), "large")->files.empty());  // depth 3
    const auto none = files::walkTree(QFile::encodeName(fx.home));
    EXPECT_TRUE(none->root()->files.empty());
    EXPECT_EQ(none->totalBytes(), tree->totalBytes());
}

// Each folder is handed to the caller once, open, after its parent and before any entry of it,
// on both ways of opening folders: a verdict noted there is there for every entry.
TEST(TreeWalk, EachFolderIsNotedOnceAfterItsParentAndBeforeItsEntries) {
    testenv::DotHome fx;
    for (const bool refusesInOpen : {true, false}) {
        SCOPED_TRACE(refusesInOpen ? "open refuses other volumes" : "described before opening");
        const bool previous = files::setOpenRefusesOtherVolumes(refusesInOpen);
        std::atomic<int> calls{0}, misplaced{0}, unnoted{0}, entries{0};
        files::TreeWalkOptions options;
        options.onFolder = [&](files::WalkedFolder& folder, int fd) {
            ++calls;
            struct stat st {};
            const bool open = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
            // The depth plus one, built from the parent's note: wrong whenever a parent comes late.
            const int expected = folder.depth + 1;
            folder.note = folder.parent ? folder.parent->note + 1 : 1;
            if (!open || folder.note != expected) ++misplaced;
        };
        options.onEntry = [&](const files::WalkedEntry& e) {
            ++entries;
            if (e.folder->note != e.folder->depth + 1) ++unnoted;
        };
        const auto tree = files::walkTree(QFile::encodeName(fx.home), options);
        files::setOpenRefusesOtherVolumes(previous);
        ASSERT_TRUE(tree);
        int folders = 0;
        std::function<void(const files::WalkedFolder*)> count = [&](const files::WalkedFolder* f) {
            if (f->readable) ++folders;
            for (const auto* child : f->folders) count(child);
        };
        count(tree->root());
        EXPECT_EQ(calls.load(), folders);
        EXPECT_GT(entries.load(), 0);
        EXPECT_EQ(misplaced.load(), 0);
        EXPECT_EQ(unnoted.load(), 0);
    }
}

// A search for a few names describes only those: every folder is still read below, every other
// entry is counted without its bytes, and only the named ones are handed over, with their sizes.
TEST(TreeWalk, ASearchForSomeNamesDescribesOnlyThose) {
    testenv::ScratchDir scratch;
    scratch.writeFile("tree/a.log", 5000);
    scratch.writeFile("tree/a.txt", 5000);
    scratch.writeFile("tree/deep/er/b.log", 9000);
    scratch.writeFile("tree/deep/er/b.dat", 9000);
    files::TreeWalkOptions options;
    std::mutex lock;
    std::map<std::string, qint64> handed;
    options.describes = [](const files::WalkedFolder&, const char* name) { return std::string_view(name).ends_with(".log"); };
    options.onEntry = [&](const files::WalkedEntry& e) {
        const std::lock_guard held(lock);
        handed[e.folder->path() + "/" + e.name] = e.allocatedBytes;
    };
    const QByteArray root = QFile::encodeName(scratch / "tree");
    const auto tree = files::walkTree(root, options);
    ASSERT_TRUE(tree);
    const std::string top = root.toStdString();
    EXPECT_EQ(handed, (std::map<std::string, qint64>{{top + "/a.log", allocatedBytes(scratch / "tree/a.log")},
                                                     {top + "/deep/er/b.log", allocatedBytes(scratch / "tree/deep/er/b.log")}}));
    EXPECT_EQ(tree->entries(), 6);  // four files and two folders
    EXPECT_LT(tree->totalBytes(), files::walkTree(root)->totalBytes());
}

// The files a caller reads are described by the open that reads them: handed over open, each the
// very file the walk counted, with the figures a walk by name gives; a FIFO and a link under a name
// the caller would read are neither opened nor followed, and no descriptor outlives the walk but
// the one the caller took.
TEST(TreeWalk, FilesOpenedToBeReadAreDescribedByTheirOpenAndHandedOver) {
    testenv::ScratchDir scratch;
    scratch.writeFile("tree/a.dat", 5000, 'a');
    scratch.writeFile("tree/deep/b.dat", 9000, 'b');
    ASSERT_EQ(::link(QFile::encodeName(scratch / "tree/deep/b.dat").constData(),
                     QFile::encodeName(scratch / "tree/b-again.dat").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(scratch / "tree/fifo.dat").constData(), 0600), 0);
    ASSERT_EQ(::symlink("a.dat", QFile::encodeName(scratch / "tree/link.dat").constData()), 0);
    const QByteArray root = QFile::encodeName(scratch / "tree");
    const auto openDescriptors = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };

    struct Handed {
        qint64 bytes = 0, logical = 0;
        bool open = false;
        bool sameFile = false;
        char first = 0;
    };
    std::mutex lock;
    std::map<std::string, Handed> handed;
    int taken = -1;
    files::TreeWalkOptions options;
    options.opensToRead = [](const files::WalkedFolder&, const char*) { return true; };
    options.onEntry = [&](const files::WalkedEntry& e) {
        Handed h{e.allocatedBytes, e.logicalBytes, e.openFd >= 0};
        if (h.open) {
            struct stat st {};
            h.sameFile = ::fstat(e.openFd, &st) == 0 && st.st_ino == e.inode && st.st_dev == e.device;
            if (::pread(e.openFd, &h.first, 1, 0) != 1) h.first = 0;
        }
        const std::lock_guard held(lock);
        if (std::string_view(e.name) == "a.dat") taken = e.takeOpenFd();
        handed[e.name] = h;
    };
    // A walk by name first: what the walks themselves keep open (their threads' own) is open
    // before the count starts.
    const auto byName = files::walkTree(root);
    ASSERT_TRUE(byName);
    const qsizetype before = openDescriptors();
    const auto tree = files::walkTree(root, options);
    ASSERT_TRUE(tree);
    EXPECT_EQ(openDescriptors(), before + 1);  // the one taken
    ASSERT_GE(taken, 0);
    ::close(taken);
    EXPECT_EQ(tree->totalBytes(), byName->totalBytes());
    for (const char* name : {"a.dat", "b.dat", "b-again.dat"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(handed.count(name));
        EXPECT_TRUE(handed[name].open);
        EXPECT_TRUE(handed[name].sameFile);
        EXPECT_EQ(handed[name].first, name[0]);
        EXPECT_EQ(handed[name].logical, std::string_view(name) == "a.dat" ? 5000 : 9000);
        EXPECT_EQ(handed[name].bytes, allocatedBytes(scratch / (std::string_view(name) == "b.dat" ? "tree/deep/b.dat" : QString("tree/") + name)));
    }
    for (const char* name : {"fifo.dat", "link.dat"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(handed.count(name));
        EXPECT_FALSE(handed[name].open);
    }
}

TEST(TreeWalk, LinksAreNeverFollowedAndRootsThatAreNotFoldersGiveNothing) {
    testenv::DotHome fx;
    files::TreeWalkOptions options;
    options.keepFilesAboveDepth = 1;
    const auto tree = files::walkTree(QFile::encodeName(fx.home), options);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->totalBytes(), testenv::referenceAllocatedBytes(fx.home));
    bool linkSeen = false;
    for (const auto& f : tree->root()->files) {
        if (f.name != "link-to-outside") continue;
        linkSeen = true;
        EXPECT_EQ(f.kind, files::EntryKind::SymbolicLink);
        EXPECT_LT(f.countedBytes, 5'000'000);  // the 5 MB behind the link stays outside
    }
    EXPECT_TRUE(linkSeen);
    EXPECT_FALSE(files::walkTree(QFile::encodeName(fx.at("link-to-outside"))));
    EXPECT_FALSE(files::walkTree(QFile::encodeName(fx.at("Documents/report.pdf"))));
    EXPECT_FALSE(files::walkTree(QFile::encodeName(fx.at("missing"))));
    for (const char* virtualFolder : {"/proc", "/sys", "/dev", "/proc/"}) EXPECT_FALSE(files::walkTree(virtualFolder));

    // Links to a file and to a folder outside add their own blocks only; a linked root gives none.
    testenv::LinksOutTree out;
    ASSERT_TRUE(out.ready);
    const auto own = files::walkTree(QFile::encodeName(out.tree));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->totalBytes(), allocatedBytes(out.tree) + allocatedBytes(out.ownFile) +
                                     allocatedBytes(out.tree + "/to-file") + allocatedBytes(out.tree + "/to-folder"));
    EXPECT_EQ(own->entries(), 3);
    EXPECT_FALSE(files::walkTree(QFile::encodeName(out.rootLink)));
}

TEST(TreeWalk, ATreeDeeperThanPathMaxIsMeasuredWhole) {
    testenv::ScratchDir dir;
    const std::string name(100, 'd');
    int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const int levels = 60;  // 6,000 bytes of path
    for (int i = 0; i < levels; ++i) {
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    const int file = ::openat(fd, "bottom.bin", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    const QByteArray data(50'000, 'b');
    ASSERT_EQ(::write(file, data.constData(), size_t(data.size())), data.size());
    ::fsync(file);
    struct stat st {};
    ASSERT_EQ(::fstat(file, &st), 0);
    ::close(file);
    ::close(fd);
    const auto tree = files::walkTree(QFile::encodeName(dir.path()));
    ASSERT_TRUE(tree);
    // The file and every folder's own blocks, the root's included, read level by level.
    qint64 folders = 0;
    for (int at = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY); at >= 0;) {
        struct stat level {};
        if (::fstat(at, &level) == 0) folders += qint64(level.st_blocks) * 512;
        const int next = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(at);
        at = next;
    }
    EXPECT_EQ(tree->totalBytes(), qint64(st.st_blocks) * 512 + folders);
    EXPECT_EQ(tree->entries(), levels + 1);
    EXPECT_FALSE(tree->partial());
    // Removal of the deep tree needs descriptors too.
    std::function<void(int)> clear = [&](int at) {
        const int inner = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY);
        if (inner >= 0) {
            clear(inner);
            ::close(inner);
            ::unlinkat(at, name.c_str(), AT_REMOVEDIR);
        }
        ::unlinkat(at, "bottom.bin", 0);
    };
    const int top = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    clear(top);
    ::close(top);
}

TEST(TreeWalk, AnEntryBudgetStopsTheWalkAndSaysSo) {
    testenv::ScratchDir dir;
    for (int folder = 0; folder < 300; ++folder)
        for (int file = 0; file < 5; ++file) dir.writeFile(QString("t/%1/%2/f%3").arg(folder % 10).arg(folder).arg(file), 5000);
    files::TreeWalkOptions options;
    options.maxEntries = 100;
    const auto tree = files::walkTree(QFile::encodeName(dir / "t"), options);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->stopped());
    EXPECT_TRUE(tree->partial());
    EXPECT_LT(tree->totalBytes(), testenv::referenceAllocatedBytes(dir / "t"));
    const auto whole = files::walkTree(QFile::encodeName(dir / "t"));
    EXPECT_FALSE(whole->stopped());
    EXPECT_EQ(whole->totalBytes(), testenv::referenceAllocatedBytes(dir / "t"));
}

TEST(TreeWalk, UnreadableFoldersMakeTheTotalPartial) {
    testenv::LockedFolderTree fx;
    ASSERT_TRUE(fx.ready);
    const qint64 expected = fx.readableBytes();
    EXPECT_TRUE(testenv::runUnprivileged([&] {
        const auto tree = files::walkTree(QFile::encodeName(fx.root));
        const auto* locked = tree ? sub(tree->root(), "locked") : nullptr;
        // Why it was not read is kept as the walk met it; a folder read whole has no cause.
        return tree && tree->partial() && tree->totalBytes() == expected && locked && !locked->readable &&
               locked->partial && locked->unreadBecause == files::HeadFailure::noPermission &&
               !sub(tree->root(), "open")->partial && !sub(tree->root(), "open")->unreadBecause &&
               !tree->root()->unreadBecause;
    }));
    fx.unlock();
    const auto readable = files::walkTree(QFile::encodeName(fx.root));
    ASSERT_TRUE(readable);
    EXPECT_FALSE(readable->partial());
    EXPECT_FALSE(sub(readable->root(), "locked")->unreadBecause);
}

// Another volume inside the walked folder is shown, never entered or counted; a bind mount of
// the same file system is another volume too (it would count its files twice).
TEST(TreeWalk, MountPointsInsideAreShownAndNeverCounted) {
    testenv::DotHome fx;
    const qint64 before = testenv::referenceAllocatedBytes(fx.home);
    fx.scratch.makeDir("home/data");
    fx.scratch.makeDir("home/again");
    testenv::ScratchMounts mounts;
    if (auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    ASSERT_TRUE(mounts.tmpfs(fx.at("data")));
    QFile big(fx.at("data/big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(1'000'000, 'm'));
    big.close();
    ASSERT_TRUE(mounts.bind(fx.at("projects"), fx.at("again")));

    files::TreeWalkOptions options;
    options.keepFilesAboveDepth = 1;
    for (const bool describedFirst : {false, true}) {
        SCOPED_TRACE(describedFirst ? "folders described before opening" : "folders opened on the same volume");
        std::optional<FoldersDescribedBeforeOpening> oldKernel;
        if (describedFirst) oldKernel.emplace();
        const auto tree = files::walkTree(QFile::encodeName(fx.home), options);
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->totalBytes(), before);
        EXPECT_FALSE(tree->partial());
        for (const char* name : {"data", "again"}) {
            const auto* mount = sub(tree->root(), name);
            ASSERT_TRUE(mount) << name;
            EXPECT_TRUE(mount->mountPoint) << name;
            EXPECT_FALSE(mount->partial) << name;
            EXPECT_EQ(mount->totalBytes, 0) << name;
            EXPECT_TRUE(mount->folders.empty()) << name;
            EXPECT_GT(mount->modifiedMs, 0) << name;
        }
    }
    // The mount's own volume can be walked as a root of its own.
    const auto own = files::walkTree(QFile::encodeName(fx.at("data")));
    ASSERT_TRUE(own);
    EXPECT_GE(own->totalBytes(), 1'000'000);
    // The ordered walk and the budgeted total leave it out too.
    const auto budgeted = files::allocatedTotalOf(QFile::encodeName(fx.home), 10);
    ASSERT_TRUE(budgeted);
    EXPECT_TRUE(budgeted->cut);
    EXPECT_EQ(files::allocatedSizeOf(QFile::encodeName(fx.home), std::numeric_limits<qint64>::max()), before);
    const auto ordered = files::allocatedTotalOf(QFile::encodeName(fx.home), 19'999);
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ordered->bytes, before);
    // A folder listing describes the mount as one.
    const auto listing = files::readFolder(QFile::encodeName(fx.home));
    ASSERT_TRUE(listing);
    int mountsListed = 0;
    for (const auto& e : *listing) mountsListed += e.mountPoint ? 1 : 0;
    EXPECT_EQ(mountsListed, 2);
}

TEST(TreeWalk, ReadFolderListsHiddenEntriesInNameOrderWithAllocatedSizes) {
    testenv::DotHome fx;
    const auto listing = files::readFolder(QFile::encodeName(fx.at("Documents")));
    ASSERT_TRUE(listing);
    QStringList names;
    for (const auto& e : *listing) names << QString::fromStdString(e.name);
    EXPECT_EQ(names, (QStringList{"linked.bin", "report.pdf", "twin.bin"}));
    EXPECT_EQ((*listing)[1].allocatedBytes, allocatedBytes(fx.at("Documents/report.pdf")));
    EXPECT_EQ((*listing)[0].links, nlink_t(4));
    const auto home = files::readFolder(QFile::encodeName(fx.home));
    ASSERT_TRUE(home);
    EXPECT_EQ(QString::fromStdString(home->front().name), ".cache");
    EXPECT_FALSE(files::readFolder(QFile::encodeName(fx.at("link-to-outside"))));
}

}  // namespace

namespace {
// Recorded from a desktop: root on ext4, home on btrfs, a tmpfs and a USB stick with a blank in
// its label, and a bind mount.
const QByteArray kMountinfo =
    "22 1 254:1 / / rw,relatime shared:1 - ext4 /dev/mapper/root rw\n"
    "25 22 0:22 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "40 22 254:2 / /home rw,relatime shared:20 - btrfs /dev/mapper/home rw,ssd,subvol=/\n"
    "41 40 0:35 / /home/ana/.cache rw,nosuid,nodev shared:21 - tmpfs tmpfs rw,size=4096k\n"
    "52 22 8:17 / /run/media/ana/MY\\040STICK rw,nosuid,nodev,relatime shared:30 - vfat /dev/sdb1 rw,fmask=0022\n"
    "60 40 254:2 /data /home/ana/again rw,relatime shared:20 - btrfs /dev/mapper/home rw\n"
    "61 60 0:40 / /home/ana/again rw,relatime - tmpfs tmpfs rw\n";  // mounted over the bind mount
}  // namespace

// Every reader of the mount table takes its rows from one parser: the point with its escapes
// decoded into its bytes, the type after the separator, whatever optional fields stand between.
TEST(MountTable, EachRowIsItsPointAndItsType) {
    const QList<platform::MountTableRow> rows = platform::parseMountTable(
        kMountinfo + "70 22 0:50 / /mnt/tab\011and\134slash rw master:3 propagate_from:1 - fuse.sshfs host: rw\n"
                     "garbage\n"
                     "71 22 0:51 / relative rw - tmpfs tmpfs rw\n");
    QStringList seen;
    for (const auto& row : rows) seen << row.point + "=" + QString::fromLatin1(row.type);
    EXPECT_EQ(seen, (QStringList{"/=ext4", "/proc=proc", "/home=btrfs", "/home/ana/.cache=tmpfs",
                                 "/run/media/ana/MY STICK=vfat", "/home/ana/again=btrfs", "/home/ana/again=tmpfs",
                                 "/mnt/tab\tand\\slash=fuse.sshfs"}));
    EXPECT_EQ(platform::decodeMountPoint("/end\\04"), QByteArray("/end\\04"));  // a cut escape stays as written
    EXPECT_EQ(platform::decodeMountPoint("/bytes\\377"), QByteArray("/bytes\xff"));
}

TEST(TreeWalk, TheFileSystemTypeIsTheLongestMountHoldingThePath) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/", "ext4"},
        {"/usr/lib", "ext4"},
        {"/home", "btrfs"},
        {"/home/ana/Documents", "btrfs"},
        {"/home/ana/.cache/pip", "tmpfs"},
        {"/home/ana/.cachet", "btrfs"},  // a prefix of a name is not a folder holding it
        {"/run/media/ana/MY STICK/photos", "vfat"},
        {"/home/ana/again/x", "tmpfs"},  // the mount on top, listed last
    };
    for (const auto& c : cases) EXPECT_EQ(files::fileSystemTypeIn(kMountinfo, c.path), QString(c.type)) << c.path;
    EXPECT_EQ(files::fileSystemTypeIn("garbage\n\n", "/home"), QString());
    EXPECT_FALSE(files::fileSystemTypeAt("/").isEmpty());
}
