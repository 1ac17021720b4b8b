// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QScopeGuard>
#include <chrono>
#include <unistd.h>

#include "platform/Locations.h"
#include "platform/files/UserDataMarks.h"
#include "support/HeardNotices.h"
#include "support/HostileFiles.h"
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

TEST(Locations, UserFoldersAsUserDirsNamesThem) {
    using platform::UserFolder;
    const QString home = "/home/ana";
    const QByteArray text = "# written by xdg-user-dirs-update\n"
                            "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                            "XDG_DOWNLOAD_DIR=\"/data/Downloads/\"\n"
                            "XDG_DOCUMENTS_DIR=\"$HOME/\"\n"
                            "XDG_MUSIC_DIR=\"relative/Music\"\n"
                            "XDG_VIDEOS_DIR=\"$HOME/Old\"\n"
                            "XDG_VIDEOS_DIR=$HOME/Filme\n";
    struct Case {
        UserFolder folder;
        QString expected;
    };
    const QList<Case> cases{
        {UserFolder::Desktop, "/home/ana/Schreibtisch"},
        {UserFolder::Downloads, "/data/Downloads"},
        {UserFolder::Documents, "/home/ana"},  // the home itself: the caller says there is none
        {UserFolder::Music, ""},               // neither $HOME/ nor absolute
        {UserFolder::Movies, "/home/ana/Filme"},  // the last line counts, quotes or not
        {UserFolder::Pictures, ""},               // not named
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::userFolderFromUserDirs(text, c.folder, home), c.expected) << c.expected.toStdString();
}

TEST(Locations, AUserDirsFileThatIsNoRegularFileNeverHoldsTheAnswer) {
    const QString home = testenv::home();
    QDir().mkpath(home + "/.config");
    const QString file = home + "/.config/user-dirs.dirs";
    for (const auto& make : {testenv::makeFifo, testenv::makeLinkToZero}) {
        QFile::remove(file);
        ASSERT_TRUE(make(file));
        QString downloads;
        EXPECT_TRUE(testenv::endsWithoutWaitingOn({file}, [&] { downloads = platform::userFolder(platform::UserFolder::Downloads); }));
        EXPECT_EQ(downloads, home + "/Downloads");
        QFile::remove(file);
    }
    ASSERT_TRUE(testenv::writeBytes(file, "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n"));
    EXPECT_EQ(platform::userFolder(platform::UserFolder::Downloads), home + "/Fetched");
    QFile::remove(file);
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
    // The settings and data variables take the same values with their own names ("/data/config/"):
    // two base folders are never one folder.
    const auto named = [](const char* value, const QString& role) {
        return value ? QString::fromLatin1(value).replace("cache", role).toLatin1() : QByteArray();
    };
    for (const Case& c : cases) {
        testenv::VariableOverride cache("XDG_CACHE_HOME", c.value ? QByteArray(c.value) : QByteArray());
        testenv::VariableOverride config("XDG_CONFIG_HOME", named(c.value, "config"));
        testenv::VariableOverride data("XDG_DATA_HOME", named(c.value, "data"));
        const platform::BaseFolders folders = platform::baseFolders(home);
        const QString label = c.value ? c.value : "(unset)";
        EXPECT_EQ(folders.cache, c.expectedCache) << label.toStdString();
        const bool moved = c.expectedCache != home + "/.cache";
        EXPECT_EQ(folders.config, moved ? QString(c.expectedCache).replace("cache", "config") : home + "/.config")
            << label.toStdString();
        EXPECT_EQ(folders.data, moved ? QString(c.expectedCache).replace("cache", "data") : home + "/.local/share")
            << label.toStdString();
    }
}

// A base folder is never a folder of the user's: a value that is, holds or lies inside the home
// folder, one of its user folders (as user-dirs.dirs names them, or through a link) or another base
// folder is not taken for its role. The default is used, and the reason is said once in the window.
TEST(Locations, ABaseFolderIsNeverAUsersFolderOrAnotherBaseFolder) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home");
    scratch.makeDir("home/Documents");
    scratch.makeDir("home/Pictures/cache");
    scratch.makeDir("home/Schreibtisch/cache");
    scratch.makeDir("home/.config");
    scratch.makeDir("elsewhere/cache");
    ASSERT_TRUE(QFile::link(home + "/Documents", home + "/docs-link"));
    ASSERT_TRUE(testenv::writeBytes(home + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"));
    struct Case {
        QString cache;          // XDG_CACHE_HOME
        QString config;         // XDG_CONFIG_HOME (empty: unset)
        bool cacheTaken;
        bool configTaken;
        const char* reason;     // in the notice when the cache value is not taken
    };
    const QString elsewhere = scratch / "elsewhere/cache";
    const QList<Case> cases{
        {home + "/Documents", {}, false, true, "your Documents folder"},
        {home + "/Documents/cache", {}, false, true, "your Documents folder"},
        {home + "/Pictures/cache", {}, false, true, "your Pictures folder"},
        {home + "/docs-link", {}, false, true, "your Documents folder"},
        {home + "/Schreibtisch/cache", {}, false, true, "your Desktop folder"},
        {home, {}, false, true, "your home folder"},
        {home + "/.config", {}, false, true, "the settings folder"},
        {home + "/.config/cache", {}, false, true, "the settings folder"},
        {home + "/.local", {}, false, true, "the data folder"},
        {elsewhere, elsewhere, false, false, "the settings folder"},
        {elsewhere + "2", scratch / "elsewhere", false, false, "the settings folder"},
        // A folder of its own stays the cache, wherever it is.
        {elsewhere, {}, true, true, nullptr},
        {home + "/.cache-alt", {}, true, true, nullptr},
        {home + "/Documents-cache", {}, true, true, nullptr},
    };
    testenv::VariableOverride data("XDG_DATA_HOME", QByteArray());
    testenv::VariableOverride state("XDG_STATE_HOME", QByteArray());
    for (const Case& c : cases) {
        SCOPED_TRACE((c.cache + " / " + c.config).toStdString());
        testenv::HeardNotices heard;
        testenv::VariableOverride cache("XDG_CACHE_HOME", QFile::encodeName(c.cache));
        testenv::VariableOverride config("XDG_CONFIG_HOME", c.config.isEmpty() ? QByteArray() : QFile::encodeName(c.config));
        const platform::BaseFolders folders = platform::baseFolders(home);
        EXPECT_EQ(folders.cache, c.cacheTaken ? c.cache : home + "/.cache");
        EXPECT_EQ(folders.config, c.configTaken && !c.config.isEmpty() ? c.config : home + "/.config");
        platform::baseFolders(home);
        QStringList said;
        for (const platform::Notice& notice : heard.notices) said << notice.message;
        if (c.cacheTaken) {
            EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
            continue;
        }
        // Said once, however often the folders are asked for, with the value and the reason.
        ASSERT_EQ(said.filter("XDG_CACHE_HOME").size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said.filter("XDG_CACHE_HOME").first().contains(c.reason)) << said.join('\n').toStdString();
    }
}

// A cache value is judged by what the folder holds, at any depth: one holding a mail profile, a
// virtual machine's disks, a game's saves or photos on a data disk or in a camera's dated folders is
// no cache folder, wherever it lies (it overlaps no user folder); the default is used and the notice
// says what it holds, once. A cache folder of its own elsewhere in home, however large, or reached
// through a link, stays the cache.
TEST(Locations, ACacheValueHoldingTheUsersDataIsNoCache) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home");
    struct Case {
        QString value;
        QStringList holds;  // files below the value
        const char* said;   // in the notice; nullptr: taken
        qint64 maxEntries = 0;  // the judgement's bound of entries; 0: the standard one
    };
    QList<Case> cases{
        {home + "/.thunderbird", {"profiles.ini", "k3x.default/prefs.js"}, "holds a mail or browser profile"},
        {home + "/VirtualBox VMs", {"Win10/Win10.vdi"}, "holds a virtual machine's disks"},
        {home + "/.minecraft", {"saves/World1/level.dat", "options.txt"}, "holds game saves"},
        {scratch / "data-disk/photos", {"2024/IMG_0001.JPG"}, "holds documents or photos"},
        // A camera's year / month / day folders, however deep: the media folder is no cache.
        {home + "/Media", {"Pictures/Camera/2024/06/15/IMG_0001.jpg", "thumbnails/normal/a.png"},
         "holds documents or photos"},
        {home + "/.cache-elsewhere", {"pip/http/blob.bin", "thumbnails/normal/a.png", "app/icon.png"}, nullptr},
        {home + "/cache-link", {}, nullptr},
    };
    // A real cache: thousands of entries, deep, none of them the user's data; read through, it is taken.
    QStringList cacheEntries;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 40; ++j)
            cacheEntries << QStringLiteral("go-build/%1/%2/%3-d").arg(i % 16, 2, 16, QChar('0')).arg(i).arg(j);
    for (int i = 0; i < 300; ++i) cacheEntries << QStringLiteral("mozilla/firefox/k3x.default/cache2/entries/%1").arg(i);
    cases.append({home + "/big-cache", cacheEntries, nullptr});
    // A tree the judgement's bound stops in before any mark is met may hold the user's data in what
    // was left: it is not taken, and the notice says which bound it reached. Within the bound, the
    // same tree is the cache.
    QStringList packages;
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 10; ++j) packages << QStringLiteral("pkg%1/src/f%2.bin").arg(i).arg(j);
    cases.append({home + "/past-the-bound", packages,
                  "could not be read through within 100 entries to be sure it holds none of your own data", 100});
    cases.append({home + "/within-the-bound", packages, nullptr, 1000});
    scratch.writeFile("home/real-cache/app/blob.bin", 10);
    ASSERT_TRUE(QFile::link(home + "/real-cache", home + "/cache-link"));
    testenv::VariableOverride config("XDG_CONFIG_HOME", QByteArray());
    testenv::VariableOverride data("XDG_DATA_HOME", QByteArray());
    testenv::VariableOverride state("XDG_STATE_HOME", QByteArray());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        for (const QString& file : c.holds) {
            QDir().mkpath(QFileInfo(c.value + "/" + file).path());
            QFile made(c.value + "/" + file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        using platform::files::UserDataReading;
        const UserDataReading before = platform::files::setUserDataReading(
            c.maxEntries ? UserDataReading{c.maxEntries, std::chrono::minutes(1)} : UserDataReading{});
        const auto restore = qScopeGuard([&] { platform::files::setUserDataReading(before); });
        testenv::HeardNotices heard;
        testenv::VariableOverride cache("XDG_CACHE_HOME", QFile::encodeName(c.value));
        EXPECT_EQ(platform::baseFolders(home).cache, c.said ? home + "/.cache" : c.value);
        EXPECT_EQ(platform::baseFolders(home).cache, c.said ? home + "/.cache" : c.value);
        QStringList said;
        for (const platform::Notice& notice : heard.notices) said << notice.message;
        if (!c.said) {
            EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_EQ(heard.notices.first().title, "Folder Setting Not Followed");
        EXPECT_TRUE(said.first().contains(c.said)) << said.first().toStdString();
        EXPECT_TRUE(said.first().contains(c.value)) << said.first().toStdString();
    }
}

// Every folder user-dirs.dirs names is the user's, Templates and Public as much as Documents and
// keys the program has no name for; so is every folder of the desktop's usual names. Folders are
// compared by where they really are: with ~/.config a link into a dotfiles repository, the
// repository's folder is the settings folder under any name.
TEST(Locations, EveryUserFolderAndTheRealPlaceOfABaseFolderAreKeptApart) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home");
    for (const char* folder : {"Templates", "Public/thumbnails", "Vorlagen", "Projekte", "dotfiles/config", "own-cache"})
        scratch.makeDir(QStringLiteral("home/") + folder);
    ASSERT_TRUE(QFile::link(home + "/dotfiles/config", home + "/.config"));
    struct Case {
        const char* variable;
        QString value;
        const char* reason;  // nullptr: taken
        const char* userDirs;
    };
    const QByteArray none;
    const QList<Case> cases{
        {"XDG_CACHE_HOME", home + "/Templates", "your Templates folder", ""},
        {"XDG_CACHE_HOME", home + "/Public", "your Public folder", ""},
        {"XDG_CACHE_HOME", home + "/Public/thumbnails", "your Public folder", ""},
        {"XDG_DATA_HOME", home + "/Templates", "your Templates folder", ""},
        {"XDG_CACHE_HOME", home + "/Vorlagen", "your Templates folder", "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"},
        {"XDG_CACHE_HOME", home + "/Projekte", "your Projekte folder", "XDG_PROJECTS_DIR=\"$HOME/Projekte\"\n"},
        {"XDG_CACHE_HOME", home + "/dotfiles/config", "the settings folder", ""},
        {"XDG_DATA_HOME", home + "/dotfiles/config/data", "the settings folder", ""},
        {"XDG_CACHE_HOME", home + "/own-cache", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.variable) + " = " + c.value).toStdString());
        ASSERT_TRUE(testenv::writeBytes(home + "/dotfiles/config/user-dirs.dirs", c.userDirs));
        testenv::HeardNotices heard;
        testenv::VariableOverride cache("XDG_CACHE_HOME", QByteArray());
        testenv::VariableOverride config("XDG_CONFIG_HOME", QByteArray());
        testenv::VariableOverride data("XDG_DATA_HOME", QByteArray());
        testenv::VariableOverride state("XDG_STATE_HOME", QByteArray());
        testenv::VariableOverride set(c.variable, QFile::encodeName(c.value));
        const platform::BaseFolders folders = platform::baseFolders(home);
        const QString chosen = QByteArray(c.variable) == "XDG_CACHE_HOME" ? folders.cache : folders.data;
        const QString standard = QByteArray(c.variable) == "XDG_CACHE_HOME" ? home + "/.cache" : home + "/.local/share";
        EXPECT_EQ(chosen, c.reason ? standard : c.value);
        QStringList said;
        for (const platform::Notice& notice : heard.notices) said << notice.message;
        if (!c.reason) {
            EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(said.filter(c.variable).size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said.filter(c.variable).value(0).contains(c.reason)) << said.join('\n').toStdString();
    }
}

TEST(Locations, HomeRelativePlacesLandInTheirBaseFolder) {
    const platform::BaseFolders folders{"/home/ana", "/x/cache", "/x/config", "/x/data", "/x/state"};
    const QList<QPair<QString, QString>> cases{
        {".cache/google-chrome", "/x/cache/google-chrome"},
        {".cache", "/x/cache"},
        {".config/Code/Cache", "/x/config/Code/Cache"},
        {".local/share/nomic.ai/GPT4All", "/x/data/nomic.ai/GPT4All"},
        // Names that only begin like a base folder stay below home.
        {".cachex/a", "/home/ana/.cachex/a"},
        {".configure", "/home/ana/.configure"},
        {".local/state/app.log", "/x/state/app.log"},
        {".local/stateful", "/home/ana/.local/stateful"},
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
