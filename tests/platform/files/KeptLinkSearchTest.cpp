// SPDX-License-Identifier: GPL-3.0-or-later
// The kept link search: every link below a folder at any depth, told apart by whether its text may
// lead out; a later search reads again only the folders that changed, and says when it was cut.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>

#include "platform/files/KeptLinkSearch.h"
#include "support/TestEnvironment.h"

namespace files = platform::files;

namespace {

std::vector<QByteArray> sorted(std::vector<QByteArray> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

TEST(KeptLinkSearch, FindsEveryLinkAndRereadsOnlyAChangedFolder) {
    testenv::ScratchDir scratch;
    const QString root = scratch.makeDir("place/a/b/c/d");
    const QString top = scratch / "place";
    const QByteArray rootBytes = QFile::encodeName(top);
    ASSERT_TRUE(QFile::link("/elsewhere/key", top + "/a/b/c/d/out"));  // absolute: may lead out
    ASSERT_TRUE(QFile::link("b/c", top + "/a/in"));                    // stays inside by its text
    ASSERT_TRUE(QFile::link("../../x", top + "/a/up"));                // climbs above the place
    ASSERT_TRUE(QFile::link("../d", top + "/a/b/c/sibling"));          // climbs, but stays inside
    ASSERT_TRUE(QFile::link("in/../../y", top + "/a/through"));        // climbs after a name: a link's target
    // A folder is trusted unchanged only once its last change is older than its file system's clock tick.
    QThread::msleep(2100);

    files::KeptLinkSearch search;
    const files::KeptLinks first = search.linksBelow(rootBytes, 1000);
    ASSERT_TRUE(first.readable);
    EXPECT_FALSE(first.cut);
    EXPECT_EQ(first.foldersRead, 5);
    EXPECT_EQ(first.entries, 9);
    EXPECT_EQ(sorted(first.leadingOut),
              (std::vector<QByteArray>{rootBytes + "/a/b/c/d/out", rootBytes + "/a/through", rootBytes + "/a/up"}));
    EXPECT_EQ(sorted(first.staying), (std::vector<QByteArray>{rootBytes + "/a/b/c/sibling", rootBytes + "/a/in"}));

    const files::KeptLinks again = search.linksBelow(rootBytes, 1000);
    EXPECT_EQ(again.foldersRead, 0);
    EXPECT_EQ(sorted(again.leadingOut), sorted(first.leadingOut));
    EXPECT_EQ(sorted(again.staying), sorted(first.staying));

    // A link made deep down: only its folder is read again, and the link is there.
    ASSERT_TRUE(QFile::link("/elsewhere/new", top + "/a/b/c/new"));
    const files::KeptLinks changed = search.linksBelow(rootBytes, 1000);
    EXPECT_EQ(changed.foldersRead, 1);
    EXPECT_EQ(std::count(changed.leadingOut.begin(), changed.leadingOut.end(), rootBytes + "/a/b/c/new"), 1);

    // A folder replaced by another of the same name is read as the new one.
    ASSERT_TRUE(QDir(root).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(root));
    const files::KeptLinks replaced = search.linksBelow(rootBytes, 1000);
    EXPECT_EQ(std::count(replaced.leadingOut.begin(), replaced.leadingOut.end(), rootBytes + "/a/b/c/d/out"), 0);

    // Past the bound the search says it was cut.
    EXPECT_TRUE(search.linksBelow(rootBytes, 3).cut);
    EXPECT_FALSE(search.linksBelow(QFile::encodeName(scratch / "missing"), 1000).readable);
}
