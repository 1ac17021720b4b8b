#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/Locations.h"
#include "support/TestEnvironment.h"

namespace {

TEST(Locations, FollowHomeAndXdgFolders) {
    const QString home = testenv::home();
    EXPECT_EQ(platform::homeDirectory(), home);
    EXPECT_EQ(platform::applicationSupportDirectory(), home + "/.local/share");
    EXPECT_EQ(platform::userTrashDirectory(), home + "/.local/share/Trash");
    EXPECT_EQ(platform::userTrashFilesDirectory(), home + "/.local/share/Trash/files");
    EXPECT_EQ(platform::userTrashInfoDirectory(), home + "/.local/share/Trash/info");
    // User folders are never the home folder itself, even without a user-dirs file.
    for (auto folder : {platform::UserFolder::Downloads, platform::UserFolder::Documents, platform::UserFolder::Desktop,
                        platform::UserFolder::Pictures, platform::UserFolder::Movies, platform::UserFolder::Music}) {
        const QString path = platform::userFolder(folder);
        EXPECT_TRUE(path.startsWith(home + "/")) << path.toStdString();
    }
}

TEST(Locations, TrashFoldersOnOtherMounts) {
    const QString uid = QString::number(getuid());
    EXPECT_EQ(platform::trashDirectoriesOnMount("/media/usb/"),
              (QStringList{"/media/usb/.Trash/" + uid, "/media/usb/.Trash-" + uid}));
    EXPECT_EQ(platform::trashDirectoriesOnMount("/"), (QStringList{"/.Trash/" + uid, "/.Trash-" + uid}));
}

TEST(Locations, ExpandsTildeOnlyAtTheStart) {
    const QString home = testenv::home();
    EXPECT_EQ(platform::expandTilde("~"), home);
    EXPECT_EQ(platform::expandTilde("~/Library/Caches"), home + "/Library/Caches");
    EXPECT_EQ(platform::expandTilde("/tmp/~/x"), "/tmp/~/x");
    EXPECT_EQ(platform::expandTilde("~other/x"), "~other/x");
}

}  // namespace
