// SPDX-License-Identifier: GPL-3.0-or-later
// Link-safe removal and the freedesktop Trash on scratch trees: links go as links, targets stay,
// failures leave everything in place.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "platform/files/FileRemoval.h"
#include "platform/files/FreedesktopTrash.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace {

// to-outside links to a folder outside the tree and file-link to a file outside it. Removing the
// tree deletes both links, while outside/keep.txt and its folder stay.
TEST(FileRemoval, RemovesTreesWithoutFollowingLinks) {
    testenv::ScratchDir scratch;
    const QString outsideFile = scratch.writeFile("outside/keep.txt", 5);
    scratch.writeFile("tree/a/b/c/deep.bin", 100);
    scratch.writeFile("tree/top.txt", 3);
    ASSERT_TRUE(QFile::link(scratch / "outside", scratch / "tree/a/to-outside"));
    ASSERT_TRUE(QFile::link(outsideFile, scratch / "tree/a/b/file-link"));

    EXPECT_TRUE(platform::removePath(scratch / "tree"));
    EXPECT_FALSE(testenv::existsAt(scratch / "tree"));
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
    EXPECT_EQ(QDir(scratch / "outside").entryList(QDir::Files).size(), 1);
}

// Removing a symlink deletes the link itself, whether it points at a folder or dangles.
// target/data.bin is left alone.
TEST(FileRemoval, ALinkAtTheEndIsRemovedAsTheLink) {
    testenv::ScratchDir scratch;
    const QString target = scratch.writeFile("target/data.bin", 10);
    ASSERT_TRUE(QFile::link(scratch / "target", scratch / "folder-link"));
    ASSERT_TRUE(QFile::link(scratch / "missing", scratch / "dangling"));
    EXPECT_TRUE(platform::removePath(scratch / "folder-link"));
    EXPECT_TRUE(platform::removePath(scratch / "dangling"));
    EXPECT_FALSE(testenv::existsAt(scratch / "folder-link"));
    EXPECT_FALSE(testenv::existsAt(scratch / "dangling"));
    EXPECT_TRUE(QFileInfo::exists(target));
}

// "via" is a link, so via/inner reaches a real folder only through that link. The removal is
// refused, and both the link and the real contents remain.
TEST(FileRemoval, APlaceReachedThroughALinkIsRefused) {
    testenv::ScratchDir scratch;
    scratch.writeFile("real/inner/x.bin", 4);
    ASSERT_TRUE(QFile::link(scratch / "real", scratch / "via"));
    EXPECT_FALSE(platform::removePath(scratch / "via/inner"));
    EXPECT_TRUE(testenv::existsAt(scratch / "real/inner/x.bin"));
    EXPECT_TRUE(testenv::existsAt(scratch / "via"));
}

// Every path here is refused: "/", a relative path, an empty string, paths ending in ".." or ".",
// and a missing path. Since "a/.." names scratch itself, a/b.txt still existing afterwards shows
// nothing was removed.
TEST(FileRemoval, RefusesWhatItCannotNameSafely) {
    testenv::ScratchDir scratch;
    scratch.writeFile("a/b.txt", 1);
    for (const QString& path : {QString("/"), QString("relative/path"), QString(""), scratch / "a/..",
                                scratch / "a/.", scratch / "missing"}) {
        EXPECT_FALSE(platform::removePath(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(scratch / "a/b.txt"));
}

// Each test gets a fresh scratch folder. The Trash lives at data/Trash inside it and is not
// created beforehand.
class FreedesktopTrashTest : public ::testing::Test {
protected:
    testenv::ScratchDir scratch;
    QString trash() const { return scratch / "data/Trash"; }
};

TEST_F(FreedesktopTrashTest, MovesItemsInWithTheirRecords) {
    const QString file = scratch.writeFile("docs/report one.txt", 7);
    scratch.writeFile("docs/folder/inner.txt", 3);
    // A file and a folder each land under files/ with their own name. Each gets a record under
    // info/ named after it with .trashinfo appended.
    ASSERT_TRUE(platform::moveToTrash(file, trash()));
    ASSERT_TRUE(platform::moveToTrash(scratch / "docs/folder", trash()));

    EXPECT_FALSE(testenv::existsAt(file));
    EXPECT_TRUE(QFileInfo::exists(trash() + "/files/report one.txt"));
    EXPECT_TRUE(QFileInfo::exists(trash() + "/files/folder/inner.txt"));
    const QString record = QString::fromUtf8(testenv::contents(trash() + "/info/report one.txt.trashinfo"));
    // The Path line is built from the scratch folder's canonical path, with links resolved. It is
    // percent-encoded except for "/", so the space in "report one" becomes %20.
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(scratch.path()).canonicalFilePath(), "/"));
    EXPECT_TRUE(record.startsWith("[Trash Info]\nPath=" + encoded + "/docs/report%20one.txt\nDeletionDate="))
        << record.toStdString();
    // The record ends with the bytes this program counted as moved, so emptying counts only the rest.
    EXPECT_TRUE(QRegularExpression("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\nX-Harborstead-Counted=[1-9]\\d*\n$")
                    .match(record)
                    .hasMatch())
        << record.toStdString();
    EXPECT_TRUE(QFileInfo::exists(trash() + "/info/folder.trashinfo"));
}

// The second item named same.txt gets ".2" appended, both in files/ and in info/. Sizes 1 and 2
// show which item is which.
TEST_F(FreedesktopTrashTest, NameClashesGetANumberAndLinksGoAsLinks) {
    const QString first = scratch.writeFile("a/same.txt", 1);
    ASSERT_TRUE(platform::moveToTrash(first, trash()));
    const QString second = scratch.writeFile("a/same.txt", 2);
    ASSERT_TRUE(platform::moveToTrash(second, trash()));
    EXPECT_EQ(QFileInfo(trash() + "/files/same.txt").size(), 1);
    EXPECT_EQ(QFileInfo(trash() + "/files/same.txt.2").size(), 2);
    EXPECT_TRUE(QFileInfo::exists(trash() + "/info/same.txt.2.trashinfo"));

    // A link is moved as the link itself, and its target folder stays where it was.
    const QString target = scratch.writeFile("target/keep.bin", 9);
    ASSERT_TRUE(QFile::link(scratch / "target", scratch / "a/link"));
    ASSERT_TRUE(platform::moveToTrash(scratch / "a/link", trash()));
    EXPECT_TRUE(QFileInfo(trash() + "/files/link").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(FreedesktopTrashTest, AFailedMoveLeavesTheItemAndNoRecord) {
    const QString item = scratch.writeFile("a/item.txt", 4);
    // A regular file at files/ stands where the Trash needs a folder. The move fails, the item
    // stays, and info/ holds no record.
    scratch.writeFile("data/Trash/files", 1);  // a file where the Trash needs a folder
    EXPECT_FALSE(platform::moveToTrash(item, trash()));
    EXPECT_TRUE(QFileInfo::exists(item));
    EXPECT_TRUE(QDir(trash() + "/info").isEmpty());

    // A Trash that is a link is not used either.
    testenv::ScratchDir other;
    other.makeDir("Trash");
    ASSERT_TRUE(QFile::link(other / "Trash", scratch / "linked-trash"));
    // linked-trash is a symlink to a real Trash folder, and moving into it is refused.
    EXPECT_FALSE(platform::moveToTrash(item, scratch / "linked-trash"));
    EXPECT_TRUE(QFileInfo::exists(item));
}

// Three moves are refused: the Trash itself, data (the folder holding the Trash), and a missing
// file. files/x must survive all three.
TEST_F(FreedesktopTrashTest, NeverMovesTheTrashIntoItselfOrAMissingItem) {
    scratch.writeFile("data/Trash/files/x", 1);
    EXPECT_FALSE(platform::moveToTrash(trash(), trash()));
    EXPECT_FALSE(platform::moveToTrash(scratch / "data", trash()));
    EXPECT_FALSE(platform::moveToTrash(scratch / "missing.txt", trash()));
    EXPECT_TRUE(QFileInfo::exists(trash() + "/files/x"));
}

// a.txt, dir and link each have an entry in files/ and a record in info/. orphan has only a
// record.
TEST_F(FreedesktopTrashTest, EmptyingRemovesEntriesAndTheirRecordsOnly) {
    const QString outside = scratch.writeFile("outside/keep.bin", 5);
    scratch.writeFile("data/Trash/files/a.txt", 1);
    scratch.writeFile("data/Trash/files/dir/deep/b.txt", 1);
    ASSERT_TRUE(QFile::link(scratch / "outside", trash() + "/files/link"));
    for (const char* name : {"a.txt", "dir", "link", "orphan"})
        scratch.writeFile(QString("data/Trash/info/%1.trashinfo").arg(name), 1);

    // Emptying deletes each entry and its record but keeps orphan.trashinfo. The link is removed
    // as a link, so outside/keep.bin stays.
    EXPECT_EQ(platform::emptyTrashReporting(trash(), "/").failures, 0);
    EXPECT_TRUE(QDir(trash() + "/files").isEmpty());
    EXPECT_EQ(QDir(trash() + "/info").entryList(QDir::Files), QStringList{"orphan.trashinfo"});
    EXPECT_TRUE(QFileInfo::exists(outside));
    // Emptying a Trash that does not exist reports zero failures.
    EXPECT_EQ(platform::emptyTrashReporting(scratch / "no-such-trash", "/").failures, 0);
}

// In the expected bytes, the space becomes %20, ü becomes its UTF-8 bytes %C3%BC, and "%" becomes
// %25, while slashes stay. The date is copied as given, and each line ends with a newline.
TEST(TrashInfoRecord, PercentEncodesThePath) {
    EXPECT_EQ(platform::trashInfoRecord(QString::fromUtf8("/home/me/a b/\u00fc%.txt"), "2024-01-02T03:04:05"),
              QByteArray("[Trash Info]\nPath=/home/me/a%20b/%C3%BC%25.txt\nDeletionDate=2024-01-02T03:04:05\n"));
}

}  // namespace
