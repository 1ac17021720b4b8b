// SPDX-License-Identifier: GPL-3.0-or-later
// What the file system lets this user remove, asked before a removal is offered: an entry marked
// immutable or append-only, or held in a folder so marked, stays for everyone (root included),
// so it is refused before the question, not after the yes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <linux/fs.h>
#include <optional>

#include "platform/files/FileAttributes.h"
#include "platform/files/RemovalPermission.h"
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

}  // namespace
