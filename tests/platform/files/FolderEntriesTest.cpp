// SPDX-License-Identifier: GPL-3.0-or-later
// Renaming, creating and rewriting single folder entries never replace another entry and never
// follow links.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/files/FolderEntries.h"
#include "support/TestEnvironment.h"
#include "support/FileChecks.h"

namespace {

}  // namespace

// A rename that would land on an existing name fails and leaves that file's contents as they were.
// A new name holding "../" is refused, so the entry stays in its own folder.
TEST(FolderEntries, RenameNeverReplaces) {
    testenv::ScratchDir dir;
    const QString a = dir.writeFile("a.desktop", 3, 'a');
    dir.writeFile("b.desktop", 3, 'b');
    QString error;
    EXPECT_FALSE(platform::renameInFolder(a, "b.desktop", &error));
    EXPECT_EQ(error, "\"b.desktop\" already exists in its folder");
    EXPECT_EQ(testenv::contents(dir / "b.desktop"), "bbb");
    EXPECT_FALSE(platform::renameInFolder(a, "../escape", &error));
    EXPECT_TRUE(platform::renameInFolder(a, "a.desktop.disabled", &error));
    EXPECT_EQ(testenv::contents(dir / "a.desktop.disabled"), "aaa");
    EXPECT_FALSE(QFileInfo::exists(a));
}

// The exclusive create fails wherever any entry already exists, even a link, and it does not write
// through to the link's target. Rewriting refuses a link too. A successful rewrite leaves no
// temporary sibling file behind.
TEST(FolderEntries, CreateOnlyWhereNothingIsAndRewriteOnlyRegularFiles) {
    testenv::ScratchDir dir;
    QString error;
    EXPECT_TRUE(platform::createFileExclusively(dir / "copy.desktop", "Hidden=true\n", &error));
    EXPECT_FALSE(platform::createFileExclusively(dir / "copy.desktop", "other", &error));
    EXPECT_EQ(testenv::contents(dir / "copy.desktop"), "Hidden=true\n");

    const QString target = dir.writeFile("target.txt", 3, 't');
    ASSERT_TRUE(QFile::link(target, dir / "link.desktop"));
    EXPECT_FALSE(platform::createFileExclusively(dir / "link.desktop", "x", &error));
    EXPECT_FALSE(platform::replaceFileContents(dir / "link.desktop", "x", &error));
    EXPECT_EQ(testenv::contents(target), "ttt");

    EXPECT_TRUE(platform::replaceFileContents(dir / "copy.desktop", "Hidden=false\n", &error));
    EXPECT_EQ(testenv::contents(dir / "copy.desktop"), "Hidden=false\n");
    EXPECT_FALSE(QFileInfo::exists(dir / ".copy.desktop.harborstead-new"));
}
