// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QList>
#include <QPair>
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

// The XDG rules: an absolute value moves the folder; unset, empty or relative ones are ignored, and
// so is one that would make the whole home (or what holds it) a cache or settings folder.
TEST(Locations, BaseFoldersFollowTheXdgVariables) {
    const QString home = "/home/ana";
    struct Case {
        const char* value;  // nullptr: unset
        QString expectedCache;
    };
    const QList<Case> cases{
        {nullptr, home + "/.cache"},
        {"", home + "/.cache"},
        {"relative/cache", home + "/.cache"},
        {"/", home + "/.cache"},
        {"/home/ana", home + "/.cache"},
        {"/home/ana/", home + "/.cache"},
        {"/home", home + "/.cache"},
        {"/data/cache/", "/data/cache"},
        {"/home/ana/.local/../tmp-cache", home + "/tmp-cache"},
    };
    for (const Case& c : cases) {
        testenv::VariableOverride cache("XDG_CACHE_HOME", c.value ? QByteArray(c.value) : QByteArray());
        testenv::VariableOverride config("XDG_CONFIG_HOME", c.value ? QByteArray(c.value) : QByteArray());
        testenv::VariableOverride data("XDG_DATA_HOME", c.value ? QByteArray(c.value) : QByteArray());
        const platform::BaseFolders folders = platform::baseFolders(home);
        const QString label = c.value ? c.value : "(unset)";
        EXPECT_EQ(folders.cache, c.expectedCache) << label.toStdString();
        const bool moved = c.expectedCache != home + "/.cache";
        EXPECT_EQ(folders.config, moved ? c.expectedCache : home + "/.config") << label.toStdString();
        EXPECT_EQ(folders.data, moved ? c.expectedCache : home + "/.local/share") << label.toStdString();
    }
}

TEST(Locations, HomeRelativePlacesLandInTheirBaseFolder) {
    const platform::BaseFolders folders{"/home/ana", "/x/cache", "/x/config", "/x/data"};
    const QList<QPair<QString, QString>> cases{
        {".cache/google-chrome", "/x/cache/google-chrome"},
        {".cache", "/x/cache"},
        {".config/Code/Cache", "/x/config/Code/Cache"},
        {".local/share/nomic.ai/GPT4All", "/x/data/nomic.ai/GPT4All"},
        // Names that only begin like a base folder stay below home.
        {".cachex/a", "/home/ana/.cachex/a"},
        {".configure", "/home/ana/.configure"},
        {".local/state/app.log", "/home/ana/.local/state/app.log"},
        {".var/app/com.vscodium.codium/config/VSCodium", "/home/ana/.var/app/com.vscodium.codium/config/VSCodium"},
        {"Library/Caches/x", "/home/ana/Library/Caches/x"},
    };
    for (const auto& [relative, expected] : cases) EXPECT_EQ(folders.place(relative), expected) << relative.toStdString();
    EXPECT_EQ(platform::BaseFolders::under("/home/ana").place(".cache/x"), "/home/ana/.cache/x");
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
