// SPDX-License-Identifier: GPL-3.0-or-later
// What the file system lets this user remove, asked before a removal is offered: an entry marked
// immutable or append-only, or held in a folder so marked, stays for everyone (root included),
// so it is refused before the question, not after the yes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <linux/fs.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "platform/files/FileAttributes.h"
#include "platform/files/RemovalPermission.h"
#include "platform/files/TreeRemovalPermission.h"
#include "support/AttributeMark.h"
#include "support/TestEnvironment.h"

namespace {

using platform::RemovalPermission;

// The flags as lsattr shows them on ext4, as FS_IOC_GETFLAGS reported them: "--------------e-------"
// (extents), "----i---------e-------", "-----a--------e-------", and both.
constexpr unsigned kExtents = 0x80000;
constexpr unsigned kImmutable = 0x80010;
constexpr unsigned kAppendOnly = 0x80020;
constexpr unsigned kBoth = 0x80030;

TEST(RemovalPermission, AttributesOfTheEntryAndItsFolderDecide) {
    const struct {
        std::optional<unsigned> entry;
        std::optional<unsigned> folder;
        RemovalPermission expected;
    } cases[] = {
        {kExtents, kExtents, RemovalPermission::allowed},
        {std::nullopt, std::nullopt, RemovalPermission::allowed},  // a file system that keeps none
        {kImmutable, kExtents, RemovalPermission::entryImmutable},
        {kAppendOnly, kExtents, RemovalPermission::entryAppendOnly},
        {kBoth, std::nullopt, RemovalPermission::entryImmutable},
        {kExtents, kImmutable, RemovalPermission::folderImmutable},
        {std::nullopt, kAppendOnly, RemovalPermission::folderAppendOnly},
        {kAppendOnly, kImmutable, RemovalPermission::folderImmutable},  // the folder is met first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry.value_or(0) << " in " << c.folder.value_or(0));
        EXPECT_EQ(platform::removalPermissionByAttributes(c.entry, c.folder), c.expected);
    }
}

TEST(RemovalPermission, AMarkedFileOrFolderIsReadAsTheRemovalMeetsIt) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("apps/Tool.AppImage", 16);
    const QString other = dir.writeFile("logs/tool.log", 16);
    ASSERT_EQ(platform::removalPermission(file), RemovalPermission::allowed);
    {
        const testenv::AttributeMark immutable(file, FS_IMMUTABLE_FL);
        if (!immutable.isSet()) GTEST_SKIP() << "this file system or user cannot mark files immutable";
        ASSERT_TRUE(platform::fileAttributeFlags(file));
        EXPECT_TRUE(platform::isImmutable(*platform::fileAttributeFlags(file)));
        EXPECT_EQ(platform::removalPermission(file), RemovalPermission::entryImmutable);
        EXPECT_EQ(platform::removalPermission(other), RemovalPermission::allowed);
    }
    EXPECT_EQ(platform::removalPermission(file), RemovalPermission::allowed);
    {
        const testenv::AttributeMark appendOnly(dir / "logs", FS_APPEND_FL);
        ASSERT_TRUE(appendOnly.isSet());
        EXPECT_EQ(platform::removalPermission(other), RemovalPermission::folderAppendOnly);
        EXPECT_EQ(platform::removalPermission(file), RemovalPermission::allowed);
    }
    // A link is judged as a link: its target's marks are not its own.
    ASSERT_TRUE(QFile::link(file, dir / "apps/link"));
    const testenv::AttributeMark target(file, FS_IMMUTABLE_FL);
    ASSERT_TRUE(target.isSet());
    EXPECT_FALSE(platform::fileAttributeFlags(dir / "apps/link"));
    EXPECT_EQ(platform::removalPermission(dir / "apps/link"), RemovalPermission::allowed);
}

// A folder that goes whole is judged by everything it holds: the first entry below it that no one
// may remove is named by its exact bytes (a name that is not UTF-8 too), a link is judged as a link
// (its target's marks are not its own), and a folder with more entries than the bound is not
// guessed at but said to be too full to check.
TEST(TreeRemovalObstacle, EveryEntryARemovalReachesIsReadBeforeTheQuestion) {
    using Kind = platform::TreeRemovalObstacle::Kind;
    testenv::ScratchDir dir;
    const QByteArray latin("caf\xe9", 4);
    const QByteArray root = QFile::encodeName(dir / "Frozen.app");
    {
        dir.writeFile("Frozen.app/Contents/MacOS/frozen", 16);
        dir.writeFile("Frozen.app/Contents/Resources/a.dat", 16);
        dir.writeFile("Frozen.app/Contents/Resources/lock.dat", 16);
        dir.writeFile("elsewhere/target.dat", 16);
        QFile::link(dir / "elsewhere/target.dat", dir / "Frozen.app/Contents/link");
    }
    // A folder and a file whose names are not UTF-8, made by their bytes.
    const QByteArray nonText = root + "/Contents/" + latin + "/x";
    ASSERT_EQ(::mkdir((root + "/Contents/" + latin).constData(), 0755), 0);
    const int made = ::open(nonText.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(made, 0);
    ::close(made);
    // Taken out by their bytes again: the scratch folder's own removal reads names as text.
    struct NonTextNames {
        QByteArray file, folder;
        ~NonTextNames() {
            ::unlink(file.constData());
            ::rmdir(folder.constData());
        }
    } made_{nonText, root + "/Contents/" + latin};
    const struct {
        const char* name;
        QByteArray marked;  // empty: nothing marked
        int flag;
        qint64 bound;
        Kind kind;
        QByteArray entry;
        RemovalPermission permission;
    } cases[] = {
        {"nothing kept", {}, 0, 1000, Kind::none, {}, RemovalPermission::allowed},
        {"an immutable file inside", root + "/Contents/Resources/lock.dat", FS_IMMUTABLE_FL, 1000, Kind::kept,
         root + "/Contents/Resources/lock.dat", RemovalPermission::entryImmutable},
        {"an append-only folder inside", root + "/Contents/Resources", FS_APPEND_FL, 1000, Kind::kept,
         root + "/Contents/Resources", RemovalPermission::entryAppendOnly},
        {"an immutable file named in Latin-1", nonText, FS_IMMUTABLE_FL, 1000, Kind::kept, nonText,
         RemovalPermission::entryImmutable},
        {"a link to an immutable file", QFile::encodeName(dir / "elsewhere/target.dat"), FS_IMMUTABLE_FL, 1000, Kind::none,
         {}, RemovalPermission::allowed},
        {"the bundle itself immutable", root, FS_IMMUTABLE_FL, 1000, Kind::kept, root, RemovalPermission::entryImmutable},
        {"more entries than the bound", {}, 0, 3, Kind::tooManyEntries, root, RemovalPermission::allowed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<testenv::AttributeMark> mark;
        if (!c.marked.isEmpty()) {
            mark.emplace(c.marked, c.flag);
            if (!mark->isSet()) GTEST_SKIP() << "this file system or user cannot mark files";
        }
        const platform::TreeRemovalObstacle found = platform::treeRemovalObstacle(root, c.bound);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.entry, c.entry);
        EXPECT_EQ(found.permission, c.permission);
    }
}

}  // namespace
