/*
 * Tests for the unordered tree walker and the helpers around it: what an entry's info reports, how
 * one folder is listed, how the walk orders, skips and stops, the package-name test, and the
 * allocated-size totals. A walk hands each entry, with its path, name and info, to a callback
 * whose returned step decides whether to go on, skip that entry's children or stop. The fixtures
 * build small scratch trees with links, hard links, hidden entries or unreadable folders. Each
 * test then checks the walker against paths or totals it works out itself.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/DirectoryWalker.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "support/WalkFixture.h"

namespace files = platform::files;

namespace {

using testenv::allocatedBytes;

void makeLink(const QString& target, const QString& link) { ASSERT_TRUE(testenv::makeSymlink(target, link)); }

// Turns each delivered path into one relative to prefix by dropping the prefix and its separator:
// with prefix "/tmp/x" (6 characters), "/tmp/x/a/1" becomes "a/1". The callback always continues,
// so the list holds every entry the walk chooses to deliver.
QStringList walkedPaths(const QString& root, const QString& prefix) {
    QStringList out;
    files::walk(root, [&](const files::DirectoryEntry& e) {
        out << e.path.mid(prefix.size() + 1);
        return files::WalkStep::Continue;
    });
    return out;
}

// The info describes the link itself, not what it points at. Its kind is SymbolicLink and its
// allocated size stays below the 500,000-byte target, so the target's blocks are never counted
// through it.
TEST(DirectoryWalker, EntryInfoDescribesALinkAsALink) {
    testenv::LinksOutTree fx;
    ASSERT_TRUE(fx.ready);
    const auto file = files::entryInfo(fx.bigFile);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isRegularFile());
    EXPECT_EQ(file->logicalSize, 500'000);
    EXPECT_EQ(file->allocatedSize, allocatedBytes(fx.bigFile));

    for (const QString& link : {fx.tree + "/to-file", fx.tree + "/to-folder", fx.rootLink}) {
        const auto info = files::entryInfo(link);
        ASSERT_TRUE(info) << link.toStdString();
        EXPECT_EQ(info->kind, files::EntryKind::SymbolicLink) << link.toStdString();
        EXPECT_LT(info->allocatedSize, 500'000);
    }
    EXPECT_TRUE(files::entryInfo(fx.bigFolder)->isDirectory());
    EXPECT_FALSE(files::entryInfo(fx.dir / "missing"));
}

// The expected order is plain code-point order, not case-folded: "A" and "B.txt" (upper case) come
// before "_x" (0x5F), which comes before lower case. Both ".hidden" and the ".cache" folder are
// left out. The trailing slash on the root must not double the separator in each entry's path.
TEST(DirectoryWalker, ListingIsInNameOrderWithoutHiddenEntries) {
    testenv::ScratchDir dir;
    for (const char* name : {"b", "A", "a", "_x", ".hidden", "B.txt"}) dir.writeFile(name);
    dir.makeDir(".cache/inner");
    const auto listing = files::listDirectory(dir.path() + "/");
    ASSERT_TRUE(listing);
    QStringList names;
    for (const auto& e : *listing) {
        names << e.name;
        EXPECT_EQ(e.path, dir / e.name);
        EXPECT_TRUE(e.info);
    }
    EXPECT_EQ(names, (QStringList{"A", "B.txt", "_x", "a", "b"}));
}

// A link to a folder is refused like a plain file. The virtual-folder test matches whole top-level
// names, with or without a trailing slash, so "/devices" and "/home/proc" do not match.
TEST(DirectoryWalker, ListingFailsForMissingFilesLinksAndVirtualFolders) {
    testenv::ScratchDir dir;
    const QString folder = dir.makeDir("folder");
    makeLink(folder, dir / "link");
    EXPECT_FALSE(files::listDirectory(dir / "missing"));
    EXPECT_FALSE(files::listDirectory(dir.writeFile("file")));
    EXPECT_FALSE(files::listDirectory(dir / "link"));
    for (const char* p : {"/proc", "/sys", "/dev", "/proc/"}) {
        EXPECT_TRUE(files::isVirtualSystemFolder(p)) << p;
        EXPECT_FALSE(files::listDirectory(p)) << p;
    }
    EXPECT_FALSE(files::isVirtualSystemFolder("/devices"));
    EXPECT_FALSE(files::isVirtualSystemFolder("/home/proc"));
}

// Each folder comes before its children, and children come in name order. The link a/link is
// delivered as an entry, but nothing under the other scratch folder it points to appears. ".h" and
// its file are left out.
TEST(DirectoryWalker, WalkIsDepthFirstInNameOrderAndNeverFollowsLinks) {
    testenv::ScratchDir dir;
    dir.writeFile("c");
    dir.writeFile("a/2");
    dir.writeFile("a/1/x");
    dir.writeFile("b");
    dir.writeFile(".h/secret");
    dir.makeDir("elsewhere/deep");
    testenv::ScratchDir other;
    other.writeFile("target/file");
    makeLink(other / "target", dir / "a/link");

    EXPECT_EQ(walkedPaths(dir.path(), dir.path()),
              (QStringList{"a", "a/1", "a/1/x", "a/2", "a/link", "b", "c", "elsewhere", "elsewhere/deep"}));
}

// Returning SkipChildren on "a" drops a/inner, yet "b" and its child still follow. Stop on "c"
// ends the walk, and walk still returns true; it returns false only when the root cannot be
// walked.
TEST(DirectoryWalker, WalkHonoursSkipAndStop) {
    testenv::ScratchDir dir;
    dir.writeFile("a/inner");
    dir.writeFile("b/inner");
    dir.writeFile("c");
    QStringList seen;
    EXPECT_TRUE(files::walk(dir.path(), [&](const files::DirectoryEntry& e) {
        seen << e.name;
        if (e.name == "a") return files::WalkStep::SkipChildren;
        if (e.name == "c") return files::WalkStep::Stop;
        return files::WalkStep::Continue;
    }));
    EXPECT_EQ(seen, (QStringList{"a", "b", "inner", "c"}));
    EXPECT_FALSE(files::walk(dir / "missing", [](const files::DirectoryEntry&) { return files::WalkStep::Continue; }));
}

// A package name needs a non-empty stem before ".app", matched case-insensitively. The "\xff" case
// checks that the text form and the byte form agree even when the name cannot be decoded as UTF-8.
TEST(DirectoryWalker, PackagesAreApplicationBundles) {
    // The text test and the byte test agree, also on a name that is not UTF-8.
    const struct {
        QByteArray name;
        bool package;
    } cases[] = {{"Tool.app", true}, {"Tool.APP", true}, {".app", false}, {"Tool.apps", false},
                 {"Photos", false},  {"\xff.app", true}, {"app", false},     {"x.ap", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(files::isPackageName(QFile::decodeName(c.name)), c.package) << c.name.toStdString();
        EXPECT_EQ(files::isPackageNameBytes(c.name.toStdString()), c.package) << c.name.toStdString();
    }
}

// A tree of a few hundred folders with files of several sizes, hard links and links.
void buildMixedTree(const testenv::ScratchDir& dir) {
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 8; ++j) {
            // Each of the 320 files gets a size that varies with i and j: for i=1, j=1 that is 1 +
            // (997 + 4093) % 20000 = 5091 bytes. The file name f(i*j) repeats across folders.
            dir.writeFile(QString("d%1/e%2/f%3").arg(i).arg(j).arg(i * j), 1 + (i * 997 + j * 4093) % 20000);
        }
    }
    // Two extra names for d1/e1/f1. They add entries to the count but must add no bytes, since the
    // blocks belong to one inode.
    ASSERT_EQ(::link(QFile::encodeName(dir / "d1/e1/f1").constData(), QFile::encodeName(dir / "d2/hard").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(dir / "d1/e1/f1").constData(), QFile::encodeName(dir / "d30/hard").constData()), 0);
    makeLink(dir / "d1", dir / "d3/loop");
    dir.writeFile(".hidden/big", 100'000);
}

TEST(DirectoryWalker, ParallelTotalEqualsTheOrderedTotal) {
    testenv::ScratchDir dir;
    buildMixedTree(dir);
    // Both budgets must give the same figures. The comment's "walks in order" marks the small
    // budget, and the larger one is expected to take a parallel path.
    const auto ordered = files::allocatedSizeBelow(dir.path(), 20000);  // walks in order
    const auto parallel = files::allocatedSizeBelow(dir.path(), 1'000'000'000);
    ASSERT_TRUE(ordered && parallel);
    EXPECT_EQ(parallel->bytes, ordered->bytes);
    EXPECT_EQ(parallel->entries, ordered->entries);

    // The listing walk leaves hidden entries out; the total takes them in.
    qint64 expected = files::entryInfo(dir / ".hidden/big")->allocatedSize;
    files::walk(dir.path(), [&](const files::DirectoryEntry& e) {
        // Only regular files are summed, and the "/hard" names are left out, so the hard-linked
        // inode counts once. The hidden file is added up front because this walk skips hidden
        // entries while the total includes them.
        if (e.info->isRegularFile() && !e.path.endsWith("/hard")) expected += e.info->allocatedSize;
        return files::WalkStep::Continue;
    });
    EXPECT_EQ(ordered->bytes, expected);
    // 40 top folders, 320 inner folders, 320 files, the two hard links and the loop link (3), then
    // ".hidden" and its file (2): 685 entries.
    EXPECT_EQ(ordered->entries, 40 + 40 * 8 * 2 + 3 + 2);
}

TEST(DirectoryWalker, ALargeBudgetTooSmallForTheTreeStillCutsInNameOrder) {
    testenv::ScratchDir dir;
    // 20,100 empty files, then (in name order) one that holds data: a budget of 20,050 entries
    // must leave the last file out even though the tree is measured with the large-budget path.
    const QString folder = dir.makeDir("many");
    for (int i = 0; i < 20100; ++i) {
        // The names are zero-padded to six digits (f000042 for 42), so name order matches number
        // order. The folder "many" sorts before "zz", so the file with data comes last.
        QFile f(folder + QString("/f%1").arg(i, 6, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString last = dir.writeFile("zz/data", 300'000);
    const auto cut = files::allocatedSizeBelow(dir.path(), 20050);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->bytes, 0);
    // The budget counts entries in name order. "many" and its first 20,049 empty files fill 20,050
    // entries before zz/data is reached, so no bytes are counted. The full run counts 20,100 files
    // plus "many", "zz" and "data".
    EXPECT_EQ(cut->entries, 20050);
    const auto whole = files::allocatedSizeBelow(dir.path(), 30000);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->bytes, allocatedBytes(last));
    EXPECT_EQ(whole->entries, 20100 + 3);
}

TEST(DirectoryWalker, UnreadableFoldersAreDeliveredButNotEntered) {
    testenv::LockedFolderTree fx;
    ASSERT_TRUE(fx.ready);
    const qint64 expected = fx.readableBytes();
    // The checks run without privileges because root could still enter the locked folder. Both
    // budgets must deliver the locked folder as an entry without its contents, and the total must
    // still include the readable bytes.
    EXPECT_TRUE(testenv::runUnprivileged([&] {
        QStringList seen;
        files::walk(fx.root, [&](const files::DirectoryEntry& e) {
            seen << e.name;
            return files::WalkStep::Continue;
        });
        const auto small = files::allocatedSizeBelow(fx.root, 100);
        const auto large = files::allocatedSizeBelow(fx.root, 1'000'000);
        return seen == QStringList{"locked", "open", "file"} && small && large && small->bytes == expected &&
               large->bytes == expected && small->entries == 3 && !files::listDirectory(fx.locked);
    }));
}

}  // namespace
