// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of the user's own data, read from a folder's top and its sub-folders: a profile, a
// machine's disks, a game's saves, documents and photos as their programs leave them; and what a
// cache holds beside them (thumbnails, a browser's cache folders, packages) is none, nor is a mark
// reached through a link; a tree the reading's bound stops in before a mark is undecided.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <functional>

#include "platform/files/UserDataMarks.h"
#include "support/TestEnvironment.h"
#include "support/FileChecks.h"

namespace {

}  // namespace

TEST(UserDataMarks, AFolderIsJudgedByTheMarksOfWhatItHolds) {
    testenv::ScratchDir scratch;
    struct Case {
        const char* folder;
        std::function<void(const QString& folder)> make;
        const char* what;   // nullptr: none
        const char* entry;  // the entry named
    };
    const Case cases[] = {
        {".thunderbird", [](const QString& f) {
             testenv::put(f + "/profiles.ini", "[Profile0]\nPath=k3x.default\n");
             testenv::put(f + "/k3x.default/prefs.js");
         }, "a mail or browser profile", "profiles.ini"},
        {"one-profile", [](const QString& f) { testenv::put(f + "/k3x.default/places.sqlite"); }, "a mail or browser profile",
         "k3x.default/places.sqlite"},
        {"chromium", [](const QString& f) { testenv::put(f + "/Local State", "{}"); }, "a mail or browser profile", "Local State"},
        {"VirtualBox VMs", [](const QString& f) {
             testenv::put(f + "/Win10/Win10.vdi");
             testenv::put(f + "/Win10/Win10.vbox");
         }, "a virtual machine's disks", "Win10/Win10.vbox"},
        {".minecraft", [](const QString& f) { testenv::put(f + "/saves/World1/level.dat"); }, "game saves", "saves"},
        {"photos", [](const QString& f) { testenv::put(f + "/2024/IMG_0001.JPG"); }, "documents or photos", "2024/IMG_0001.JPG"},
        // A profile and photos: the table's order names the profile, whatever the walk met first.
        {"both", [](const QString& f) {
             testenv::put(f + "/a/IMG_0001.jpg");
             testenv::put(f + "/z/prefs.js");
         }, "a mail or browser profile", "z/prefs.js"},
        // What caches hold: thumbnails, a browser's cache folders, packages, fonts' caches.
        {"a-real-cache", [](const QString& f) {
             testenv::put(f + "/thumbnails/normal/a.png");
             testenv::put(f + "/mozilla/firefox/k3x.default/cache2/entries/0A1B");
             testenv::put(f + "/pip/http/blob.bin");
             testenv::put(f + "/fontconfig/abc-le64.cache-9");
             testenv::put(f + "/app/icon.png");
         }, nullptr, nullptr},
        // A mark reached through a link is the link's target's, not the folder's.
        {"linked-profile", [&scratch](const QString& f) {
             testenv::put(scratch / "elsewhere/prefs.js");
             QDir().mkpath(f + "/p");
             ASSERT_TRUE(QFile::link(scratch / "elsewhere/prefs.js", f + "/p/prefs.js"));
             ASSERT_TRUE(QFile::link(scratch / "elsewhere", f + "/linked"));
         }, nullptr, nullptr},
        // Marks are read at any depth: a data disk's photos by year, a machine's snapshots, a
        // camera's year / month / day folders below a media folder.
        {"data-disk", [](const QString& f) { testenv::put(f + "/photos/2024/IMG_0001.jpg"); }, "documents or photos",
         "photos/2024/IMG_0001.jpg"},
        {"hypervisor", [](const QString& f) { testenv::put(f + "/Win10/Snapshots/{5e1c}.vdi"); }, "a virtual machine's disks",
         "Win10/Snapshots/{5e1c}.vdi"},
        {"games", [](const QString& f) { QDir().mkpath(f + "/minecraft/saves/World1"); }, "game saves", "minecraft/saves"},
        {"deep", [](const QString& f) { testenv::put(f + "/a/b/c/IMG_0001.jpg"); }, "documents or photos", "a/b/c/IMG_0001.jpg"},
        {"media", [](const QString& f) {
             testenv::put(f + "/Pictures/Camera/2024/06/15/IMG_0001.jpg");
             testenv::put(f + "/thumbnails/normal/a.png");
         }, "documents or photos", "Pictures/Camera/2024/06/15/IMG_0001.jpg"},
        // A file named like a folder's mark, and a folder named like a file's, are neither.
        {"shapes", [](const QString& f) {
             testenv::put(f + "/saves");
             QDir().mkpath(f + "/x/prefs.js/z");
             QDir().mkpath(f + "/y/photo.jpg/z");
         }, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = scratch.makeDir(QStringLiteral("cases/") + c.folder);
        c.make(folder);
        const platform::files::UserDataJudgement judged = platform::files::userDataIn(folder);
        EXPECT_FALSE(judged.undecided());
        const std::optional<platform::files::UserDataFound>& found = judged.found;
        if (!c.what) {
            EXPECT_FALSE(found) << found->entry.toStdString();
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->what, QString::fromLatin1(c.what));
        EXPECT_EQ(found->entry, QByteArray(c.entry));
    }
    // The folder a variable names through a link is judged where it leads; nothing is no folder.
    ASSERT_TRUE(QFile::link(scratch / "cases/.thunderbird", scratch / "tb-link"));
    EXPECT_TRUE(platform::files::userDataIn(scratch / "tb-link").found);
    const platform::files::UserDataJudgement missing = platform::files::userDataIn(scratch / "missing");
    EXPECT_FALSE(missing.found);
    EXPECT_FALSE(missing.undecided());
}

// The reading is bounded by entries and time, not by levels: a tree it stops in before any mark
// is met is undecided (its unread part may hold a profile or photos), and says which bound it
// reached; a mark met before the bound is a verdict all the same.
TEST(UserDataMarks, AReadingStoppedBeforeAnyMarkIsUndecided) {
    using platform::files::UserDataReading;
    testenv::ScratchDir scratch;
    const QString big = scratch.makeDir("big");
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 5; ++j) testenv::put(big + QStringLiteral("/pkg%1/src/file%2.bin").arg(i).arg(j));
    const QString marked = scratch.makeDir("marked");
    testenv::put(marked + "/prefs.js");
    for (int i = 0; i < 200; ++i) testenv::put(marked + QStringLiteral("/blob%1.bin").arg(i));
    testenv::put(marked + "/sub/more.bin");
    const QString small = scratch.makeDir("small");
    testenv::put(small + "/a/b/c/d/e/blob.bin");

    struct Case {
        const char* name;
        QString folder;
        UserDataReading bound;
        const char* unreadPast;  // nullptr: read through (or decided)
        bool found;
    };
    const Case cases[] = {
        {"past the entries", big, {100, std::chrono::minutes(1)}, "100 entries", false},
        {"past the time", big, {1'000'000, std::chrono::milliseconds(0)}, "0 milliseconds", false},
        {"a mark met first", marked, {100, std::chrono::minutes(1)}, nullptr, true},
        {"within the bound", small, {100, std::chrono::minutes(1)}, nullptr, false},
        {"whole under the standard bound", big, UserDataReading{}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserDataReading before = platform::files::setUserDataReading(c.bound);
        const platform::files::UserDataJudgement judged = platform::files::userDataIn(c.folder);
        platform::files::setUserDataReading(before);
        EXPECT_EQ(bool(judged.found), c.found);
        EXPECT_EQ(judged.undecided(), c.unreadPast != nullptr);
        EXPECT_EQ(judged.unreadPast, c.unreadPast ? QString::fromLatin1(c.unreadPast) : QString());
    }
}
