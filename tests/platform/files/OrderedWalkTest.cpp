// SPDX-License-Identifier: GPL-3.0-or-later
// The ordered walk, one folder's listing, totals asked by path and the bundle test: the readers
// built on the tree walk for callers that need an order, a skipped branch or one figure.

#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/TreeWalk.h"
#include "support/CrowdedTree.h"
#include "support/DotHome.h"
#include "support/TestEnvironment.h"
#include "support/WalkFixture.h"

namespace files = platform::files;

namespace {

// The walk takes the root as encoded bytes, but the paths it delivers are text, so they are cut
// relative to the text root. The walk's result is copied out only when the caller asks for it.
QStringList walkedPaths(const QString& root, const files::OrderedWalkOptions& options = {},
                        files::OrderedWalkResult* result = nullptr) {
    QStringList out;
    const auto r = files::walkInOrder(QFile::encodeName(root), options, [&](const files::DirectoryEntry& e) {
        out << e.path.mid(root.size() + 1);
        return files::WalkStep::Continue;
    });
    if (result) *result = r;
    return out;
}

}  // namespace

TEST(OrderedWalk, IsDepthFirstInNameOrderWithHiddenEntriesAndNeverFollowsLinks) {
    testenv::ScratchDir dir;
    dir.writeFile("c");
    dir.writeFile("a/2");
    dir.writeFile("a/1/x");
    dir.writeFile("b");
    dir.writeFile(".h/secret");
    testenv::ScratchDir other;
    other.writeFile("target/file");
    ASSERT_TRUE(testenv::makeSymlink(other / "target", dir / "a/link"));

    // Hidden entries are included by default, and ".h" sorts first because '.' comes before
    // letters. The link is delivered but not followed.
    EXPECT_EQ(walkedPaths(dir.path()), (QStringList{".h", ".h/secret", "a", "a/1", "a/1/x", "a/2", "a/link", "b", "c"}));
    files::OrderedWalkOptions noHidden;
    noHidden.withHidden = false;
    EXPECT_EQ(walkedPaths(dir.path(), noHidden), (QStringList{"a", "a/1", "a/1/x", "a/2", "a/link", "b", "c"}));
    files::OrderedWalkOptions shallow;
    shallow.maxDepth = 1;
    // A maximum depth of 1 delivers only the root's direct children, so ".h/secret" and everything
    // under "a" are left out.
    EXPECT_EQ(walkedPaths(dir.path(), shallow), (QStringList{".h", "a", "b", "c"}));
    // A root that is itself a link is not walked at all, and rootReadable reports that.
    EXPECT_FALSE(files::walkInOrder(QFile::encodeName(dir / "a/link"), {}, [](const files::DirectoryEntry&) {
                     return files::WalkStep::Continue;
                 }).rootReadable);
}

TEST(OrderedWalk, HonoursSkipAndStopAndSaysWhenItsBudgetCutIt) {
    testenv::ScratchDir dir;
    dir.writeFile("a/inner");
    dir.writeFile("b/inner");
    dir.writeFile("c");
    QStringList seen;
    const auto whole = files::walkInOrder(QFile::encodeName(dir.path()), {}, [&](const files::DirectoryEntry& e) {
        seen << e.name;
        if (e.name == "a") return files::WalkStep::SkipChildren;
        if (e.name == "c") return files::WalkStep::Stop;
        return files::WalkStep::Continue;
    });
    EXPECT_EQ(seen, (QStringList{"a", "b", "inner", "c"}));
    EXPECT_FALSE(whole.cut);

    files::OrderedWalkOptions budget;
    budget.maxEntries = 3;
    files::OrderedWalkResult result;
    // With three entries allowed, the walk stops after "b" and reports the cut.
    EXPECT_EQ(walkedPaths(dir.path(), budget, &result), (QStringList{"a", "a/inner", "b"}));
    EXPECT_TRUE(result.cut);
    budget.maxEntries = 5;
    walkedPaths(dir.path(), budget, &result);
    // Five entries (a, a/inner, b, b/inner, c) are the whole tree, so a budget of exactly five is
    // not reported as cut.
    EXPECT_FALSE(result.cut);  // exactly the whole tree
}

TEST(OrderedWalk, ListingHasHiddenEntriesInNameOrderAndRefusesLinksAndVirtualFolders) {
    testenv::ScratchDir dir;
    for (const char* name : {"b", "A", "a", ".hidden"}) dir.writeFile(name);
    const QString folder = dir.makeDir("folder");
    ASSERT_TRUE(testenv::makeSymlink(folder, dir / "link"));
    const auto listing = files::listFolder(dir.path() + "/");
    ASSERT_TRUE(listing);
    QStringList names;
    for (const auto& e : *listing) {
        names << e.name;
        EXPECT_EQ(e.path, dir / e.name);
        EXPECT_TRUE(e.info);
    }
    // Unlike the unordered listing, this one keeps ".hidden" and lists the link as an entry.
    // Listing through the link itself is still refused.
    EXPECT_EQ(names, (QStringList{".hidden", "A", "a", "b", "folder", "link"}));
    EXPECT_FALSE(files::listFolder(dir / "missing"));
    EXPECT_FALSE(files::listFolder(dir / "link"));
    for (const char* p : {"/proc", "/sys", "/dev", "/proc/"}) EXPECT_FALSE(files::listFolder(p)) << p;
}

// The ".app" name, in any letter case, is not enough on its own. The folder must hold
// Contents/Info.plist, reached without a link. Half.app lacks the file, Linked.app reaches it only
// through a link, and org.example.App and web.app have no Contents folder.
TEST(OrderedWalk, OnlyAFolderWithABundlesLayoutIsAnApplicationBundle) {
    testenv::ScratchDir dir;
    dir.writeFile("Real.app/Contents/Info.plist");
    dir.writeFile("Shout.APP/Contents/Info.plist");
    dir.writeFile("org.example.App/files/data");  // a Flatpak's data folder
    dir.writeFile("web.app/index.html");          // a project's folder
    dir.writeFile("Half.app/Contents/MacOS/tool");
    dir.writeFile("elsewhere/Contents/Info.plist");
    dir.makeDir("Linked.app");
    ASSERT_TRUE(testenv::makeSymlink(dir / "elsewhere/Contents", dir / "Linked.app/Contents"));
    const struct {
        const char* name;
        bool bundle;
    } cases[] = {{"Real.app", true},  {"Shout.APP", true}, {"org.example.App", false}, {"web.app", false},
                 {"Half.app", false}, {"missing.app", false}, {"Linked.app", false}};
    for (const auto& c : cases)
        EXPECT_EQ(files::isApplicationBundle(QFile::encodeName(dir / c.name)), c.bundle) << c.name;
}

TEST(OrderedWalk, TotalsByPathCountHiddenEntriesAndStopAtTheLinkTheMountAndTheBudget) {
    testenv::CrowdedTree crowded;
    // The fixture needs a mount inside the tree. When it cannot make one it gives a reason, and
    // the test is skipped.
    if (crowded.mountReason) GTEST_SKIP() << qPrintable(*crowded.mountReason);
    const auto whole = files::allocatedTotalOf(QFile::encodeName(crowded.root));
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->cut);
    EXPECT_GT(whole->entries, testenv::CrowdedTree::kSmallFiles);
    // Every file is counted, the dot-folder's too, the link as a link, and every folder's own
    // blocks on this volume; what lies through the link and on the mount is not, nor the mounted
    // folder itself.
    using testenv::allocatedBytes;
    // Every small file is taken to occupy as many blocks as bulk/0/f0, so their share is that size
    // times their count. The folders' own blocks come from the reference walk.
    const qint64 expected = testenv::CrowdedTree::kSmallFiles * allocatedBytes(crowded.dir / "bulk/0/f0") +
                            allocatedBytes(crowded.hiddenLarge) + allocatedBytes(crowded.plainLarge) +
                            allocatedBytes(crowded.hiddenCopy) + allocatedBytes(crowded.plainCopy) +
                            allocatedBytes(crowded.link) +
                            testenv::referenceWalk(QFile::encodeName(crowded.root)).folderBlocks;
    EXPECT_EQ(whole->bytes, expected);
    EXPECT_EQ(whole->bytes, testenv::referenceAllocatedBytes(crowded.root));
    const auto noHidden = files::allocatedTotalOf(QFile::encodeName(crowded.root), std::numeric_limits<qint64>::max(), false);
    ASSERT_TRUE(noHidden);
    // Leaving hidden entries out removes exactly the ".dot" folder's own blocks and the two hidden
    // files.
    EXPECT_EQ(whole->bytes - noHidden->bytes, allocatedBytes(crowded.dir / ".dot") +
                                                  allocatedBytes(crowded.hiddenLarge) + allocatedBytes(crowded.hiddenCopy));
    const auto cut = files::allocatedTotalOf(QFile::encodeName(crowded.root), 1000);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->cut);
    EXPECT_LT(cut->bytes, whole->bytes);
    // Measured by path, a link gives its own allocated size, not its target's.
    EXPECT_EQ(files::allocatedSizeOf(QFile::encodeName(crowded.link)), testenv::allocatedBytes(crowded.link));
}
