// SPDX-License-Identifier: GPL-3.0-or-later
// The large files search on a fixture home: dot-folders, deep trees, hard links, links, a linked
// user folder, a mount inside home, and a search that has to stop, each through the real guard.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <optional>
#include <cstring>
#include <algorithm>
#include <QImage>

#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "platform/SettingsStore.h"
#include "platform/files/FileAttributes.h"
#include "support/AttributeMark.h"
#include "support/CrowdedTree.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "toolkit/SelectableList.h"
#include "tools/files/FilesScreenRules.h"
#include "platform/FileIcons.h"
#include "toolkit/ShownNames.h"
#include "tools/files/LargeFileSearch.h"

namespace {

constexpr qint64 kMin = 64 * 1024;

QString put(const QString& path, qint64 bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));  // written, so its blocks are allocated
    return path;
}

// A file below `levels` folders, made relative to each parent so the path may exceed PATH_MAX.
QString deepFile(const QString& top, int levels, const QByteArray& name, qint64 bytes) {
    QDir().mkpath(top);
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
    QString path = top;
    for (int i = 0; i < levels && fd >= 0; ++i) {
        const QByteArray level = "level-with-a-long-name-" + QByteArray::number(i);
        ::mkdirat(fd, level.constData(), 0755);
        const int next = ::openat(fd, level.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        path += "/" + QString::fromLatin1(level);
    }
    EXPECT_GE(fd, 0);
    const int file = ::openat(fd, name.constData(), O_WRONLY | O_CREAT, 0644);
    const QByteArray content(bytes, 'd');
    EXPECT_EQ(::write(file, content.constData(), size_t(bytes)), bytes);
    ::close(file);
    ::close(fd);
    return path;
}

struct Home {
    testenv::ScratchDir dir;
    QString home = dir.path() + "/home";
    platform::SettingsStore settings{dir.path() + "/settings.conf"};
    SafetyGuard guard{home, &settings};
    Home() { QDir().mkpath(home); }
    LargeFilesFound search(const QStringList& userFolders = {}, qint64 maxItems = 100, qint64 budget = 100000) {
        return searchLargeFiles(largeFileSearchRoots(home, userFolders), {kMin, maxItems, budget}, guard);
    }
};

QStringList paths(const LargeFilesFound& found, const QString& home) {
    QStringList list;
    for (const ScannedItem& item : found.items) list << item.path.mid(home.size() + 1);
    list.sort();
    return list;
}

TEST(LargeFileSearch, TheWholeHomeIsSearchedDotFoldersAndDeepTreesIncluded) {
    Home h;
    // A toolchain a version manager installed is a protected place: read, never offered.
    put(h.home + "/.rustup/toolchains/stable/lib/librustc.so", 300'000);
    put(h.home + "/.local/share/Steam/game.pak", 200'000);
    put(h.home + "/.var/app/org.example.Game/data/level.pak", 250'000);
    const QString deep = deepFile(h.home + "/Projects", 180, "model.bin", 150'000);
    put(h.home + "/Videos/small.mp4", 1000);  // below the minimum
    const QString twin = put(h.home + "/Videos/film.mkv", 500'000);
    ASSERT_EQ(::link(QFile::encodeName(twin).constData(), QFile::encodeName(h.home + "/Videos/film-link.mkv").constData()), 0);
    const QString outside = put(h.dir.path() + "/elsewhere/outside.iso", 400'000);
    ASSERT_TRUE(QFile::link(outside, h.home + "/outside-link.iso"));
    const LargeFilesFound found = h.search();
    ASSERT_GE(QFile::encodeName(deep).size(), 4096);  // longer than PATH_MAX
    QStringList listed = paths(found, h.home);
    // A hard-linked file is listed once, under whichever of its names the walk met first.
    EXPECT_EQ(listed.filter("Videos/film").size(), 1) << listed.join(", ").toStdString();
    listed.removeIf([](const QString& p) { return p.startsWith("Videos/film"); });
    // A link is never followed: the file outside home is not listed.
    EXPECT_EQ(listed, (QStringList{".local/share/Steam/game.pak", ".var/app/org.example.Game/data/level.pak",
                                   deep.mid(h.home.size() + 1) + "/model.bin"}))
        << listed.join(", ").toStdString();
    EXPECT_EQ(found.partialNote, "1 large file in protected places (installed toolchains, settings, keys) is not listed.");
    ASSERT_FALSE(found.items.isEmpty());
    EXPECT_GE(found.items.first().size, 500'000);  // allocated bytes, largest first
    EXPECT_FALSE(found.items.first().nativePath.isEmpty());
}

TEST(LargeFileSearch, AUserFolderLinkedToAnotherDiskIsSearchedWhereItLeads) {
    Home h;
    const QString real = h.dir.path() + "/data/Downloads";
    const QString film = put(real + "/big.iso", 300'000);
    ASSERT_TRUE(QFile::link(real, h.home + "/Downloads"));
    const LargeFilesFound found = h.search({h.home + "/Downloads", h.home + "/Missing"});
    ASSERT_EQ(found.items.size(), 1);
    EXPECT_EQ(found.items[0].path, film);  // shown where it really is
    EXPECT_EQ(largeFileSearchRoots(h.home, {h.home + "/Downloads", h.home + "/Documents"}),
              (QStringList{h.home, real}));
}

TEST(LargeFileSearch, FilesOnAMountInsideHomeAreNeverOffered) {
    Home h;
    put(h.home + "/mine.iso", 200'000);
    const QString mount = h.home + "/scratch";
    QDir().mkpath(mount);
    if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    put(mount + "/on-tmpfs.iso", 300'000);
    const LargeFilesFound found = h.search();
    ::umount(QFile::encodeName(mount).constData());
    EXPECT_EQ(paths(found, h.home), QStringList{"mine.iso"});
}

TEST(LargeFileSearch, ASearchThatStopsOrHoldsMoreThanTheListSaysSo) {
    Home h;
    for (int i = 0; i < 4; ++i) put(h.home + QString("/big-%1.bin").arg(i), 100'000 + i * 10'000);
    for (int i = 0; i < 300; ++i) put(h.home + QString("/many/f%1.txt").arg(i, 3, 10, QChar('0')), 10);
    const LargeFilesFound capped = h.search({}, /*maxItems=*/2);
    EXPECT_EQ(paths(capped, h.home), (QStringList{"big-2.bin", "big-3.bin"}));
    EXPECT_EQ(capped.partialNote, "Showing the 2 largest of 4 files found.");
    const LargeFilesFound stopped = h.search({}, 100, /*budget=*/50);
    EXPECT_TRUE(stopped.partialNote.contains("The search stopped after 50 entries")) << stopped.partialNote.toStdString();
    EXPECT_EQ(h.search().partialNote, QString());
}

TEST(LargeFileSearch, IgnoredAndCredentialPlacesAreLeftOut) {
    Home h;
    put(h.home + "/.ssh/big_key_backup", 200'000);
    put(h.home + "/keep/archive.tar", 200'000);
    put(h.home + "/other/archive.tar", 200'000);
    h.settings.setStringList(SafetyGuard::ignorePathsKey, {h.home + "/keep"});
    const LargeFilesFound found = h.search();
    EXPECT_EQ(paths(found, h.home), QStringList{"other/archive.tar"});
    // Each left out for its own reason, in the user's words: the ignore list is theirs, not a
    // protected place.
    EXPECT_EQ(found.partialNote, "1 large file in protected places (installed toolchains, settings, keys) is not listed. "
                                 "1 large file on your ignore list is not listed.");
}

TEST(LargeFileSearch, TheUsersRemovableVolumesCanBeSearchedTheSystemsRunFolderCannot) {
    Home h;
    struct Case {
        QString path;
        bool listable;
    };
    for (const Case& c : {Case{"/run/media/alex/USB STICK/photos/trip.jpg", true},
                          Case{"/run/media/alex/Backup/film.mkv", true}, Case{"/media/alex/Backup/film.mkv", true},
                          Case{"/run/media/alex", false}, Case{"/run/user/1000/bus", false},
                          Case{"/run/mediaX/alex/a/b", false}, Case{"/run/lock/x", false}}) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(h.guard.isUserScannableFile(c.path), c.listable);
    }
    // The volume itself stays out of reach of any deletion: it is a mount point when it exists.
    EXPECT_TRUE(h.guard.isProtectedSystemPath("/run/user/1000/bus"));
}

}  // namespace

TEST(LargeFileSearch, ACrowdedTreeIsSearchedWholeWithItsDotFolderButNotThroughTheLinkOrOnTheMount) {
    testenv::CrowdedTree crowded;
    if (crowded.mountReason) GTEST_SKIP() << qPrintable(*crowded.mountReason);
    platform::SettingsStore settings{crowded.outside / "settings.conf"};
    SafetyGuard guard{crowded.root, &settings};
    // No budget short of the tree and no row cap: the whole answer, nothing said to be cut, and the
    // mount it did not enter named.
    const LargeFilesFound found = searchLargeFiles({crowded.root}, {1024 * 1024, 0, 10'000'000}, guard);
    QStringList listed;
    for (const ScannedItem& item : found.items) listed << item.path;
    listed.sort();
    EXPECT_EQ(listed, (QStringList{crowded.hiddenLarge, crowded.plainLarge}));
    EXPECT_EQ(found.partialNote, "Files in the mounted folder " + PathText::inSentence(QStringLiteral("~/mnt")) +
                                     " are not listed: another volume is mounted there.");
    // A budget the tree outgrows is said.
    const LargeFilesFound cut = searchLargeFiles({crowded.root}, {1024 * 1024, 0, 50'000}, guard);
    EXPECT_TRUE(cut.partialNote.contains("stopped")) << qPrintable(cut.partialNote);
}

// A file whose path is longer than the kernel accepts cannot be looked at by its path: it is drawn
// by its name as the file the walk found, never as the folder a path that reaches nothing gets.
TEST(LargeFileSearch, AFileBeyondTheLongestPathIsShownWithItsFilesIcon) {
    Home h;
    put(h.home + "/Videos/cafe.zip", 200'000);
    const QString deepFolder = deepFile(h.home + "/Downloads", 200, "deep.zip", 200'000);
    const QString deep = deepFolder + "/deep.zip";
    ASSERT_GT(QFile::encodeName(deep).size(), PATH_MAX);
    const LargeFilesFound found = h.search();
    const auto named = [&](const QString& name) {
        const auto it = std::find_if(found.items.begin(), found.items.end(), [&](const ScannedItem& i) { return i.name == name; });
        return it == found.items.end() ? std::optional<ScannedItem>() : std::optional<ScannedItem>(*it);
    };
    const auto far = named("deep.zip");
    const auto twin = named("cafe.zip");
    ASSERT_TRUE(far && twin);
    EXPECT_EQ(far->path, deep);
    const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    EXPECT_NE(picture(platform::genericFolderIcon()), picture(twin->icon())) << "the fixture tells a file from a folder";
    EXPECT_EQ(picture(far->icon()), picture(twin->icon()));
}

// A file whose name is not UTF-8 is listed by its bytes and drawn as the file it is: its icon is
// the one its UTF-8 twin of the same kind has, never the folder icon a name that reaches nothing
// gets.
TEST(LargeFileSearch, AFileNamedInLatin1IsShownWithItsFilesIcon) {
    Home h;
    const QByteArray odd = QFile::encodeName(h.home) + "/Videos/caf\xE9.zip";
    put(h.home + "/Videos/cafe.zip", 200'000);
    QDir().mkpath(h.home + "/Videos");
    {
        const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray content(200'000, 'z');
        EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }
    const LargeFilesFound found = h.search();
    ASSERT_EQ(found.items.size(), 2);
    const auto byBytes = [&](const QByteArray& bytes) {
        return *std::find_if(found.items.begin(), found.items.end(), [&](const ScannedItem& i) { return i.nativePath == bytes; });
    };
    const ScannedItem latin1 = byBytes(odd);
    const ScannedItem twin = byBytes(QFile::encodeName(h.home + "/Videos/cafe.zip"));
    EXPECT_EQ(ShownNames::name(latin1), QStringLiteral("caf\\xE9.zip"));
    const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    EXPECT_NE(picture(platform::genericFolderIcon()), picture(twin.icon())) << "the fixture tells a file from a folder";
    EXPECT_EQ(picture(latin1.icon()), picture(twin.icon()));
}

// A large file marked immutable (chattr +i) that the user may not unmark cannot go: listed from
// the search on, never ticked, its note saying why. Root may take the mark off: offered as any.
TEST(LargeFileSearch, AFileTheUserMayNotUnmarkIsListedKeptWithWhy) {
    Home h;
    const QString locked = put(h.home + "/Videos/locked.mkv", 2 * kMin);
    put(h.home + "/Videos/free.mkv", 3 * kMin);
    // Handed to "nobody" first: a marked file's owner cannot change.
    ASSERT_TRUE(testenv::handOverToNobody(h.dir.path(), h.home));
    const testenv::AttributeMark mark(locked, FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags, or no right to set them";
    const auto rowOf = [](const LargeFilesFound& found, const QString& name) -> std::optional<ScannedItem> {
        for (const ScannedItem& item : found.items)
            if (item.name == name) return item;
        return std::nullopt;
    };
    const LargeFilesFound asRoot = h.search();
    ASSERT_TRUE(rowOf(asRoot, "locked.mkv"));
    EXPECT_EQ(rowOf(asRoot, "locked.mkv")->isKept(), !platform::mayTakeOffRemovalMarks());

    const bool keptAndSaid = testenv::runUnprivileged([&] {
        if (platform::mayTakeOffRemovalMarks()) return false;  // nothing to show as this user
        const LargeFilesFound found = h.search();
        const std::optional<ScannedItem> kept = rowOf(found, "locked.mkv");
        const std::optional<ScannedItem> free = rowOf(found, "free.mkv");
        return kept && kept->heldCredential == QStringLiteral("is a file marked immutable") &&
               !selection::tickable(*kept) &&
               FilesScreenRules::largeFileNote(*kept) == QStringLiteral("Left in place: it is a file marked immutable") &&
               free && selection::tickable(*free) && FilesScreenRules::largeFileNote(*free).isEmpty();
    });
    EXPECT_TRUE(keptAndSaid);
}

namespace {

// Writes `head` at the start of a file of `bytes` (past the search's least size) and the rest after it.
QString putWithHead(const QString& path, const QByteArray& head, qint64 bytes = 2 * kMin) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(head);
    f.write(QByteArray(bytes - head.size(), 'x'));
    return path;
}

}  // namespace

// A large file that is the user's own store is said so on its row and left out of Select All: by
// its name, by the first bytes where its name tells nothing, by its backup repository's own marks
// where neither does. A file of a telling kind (a video, a text) is never read for it.
TEST(LargeFileSearch, AUsersOwnStoreSaysWhatItIsAndIsLeftForAPickByHand) {
    Home h;
    const QString hash(64, u'3');
    const QByteArray vdi = QByteArray("<<< Oracle VM VirtualBox Disk Image >>>\n").leftJustified(0x40, '\0') +
                           QByteArray("\x7f\x10\xda\xbe", 4);
    const struct {
        QString relative;
        QByteArray head;
        QString kind;
    } cases[] = {
        {"Videos/trip.mp4", "SQLite format 3", ""},  // a video by its name: its bytes are not read
        {"Documents/ledger.sqlite", "", "A database"},
        {".local/share/tracker/store", QByteArray("SQLite format 3\0", 16), "A database"},
        {".local/share/chat/data.mdb", "", "A database"},
        {"vms/win11.qcow2", "", "A disk image"},
        {"vms/scratch", "QFI\xfb", "A disk image"},
        {"vms/legacy", vdi, "A disk image"},
        {"Downloads/debian-12.iso", "", "A disk image"},
        {".thunderbird/a1b2.default/Mail/Local Folders/Inbox",
         "From - Tue Mar 12 10:00:00 2024\nX-Mozilla-Status: 0001\n", "A mailbox"},
        {"Documents/letter", "From the desk of the treasurer, with thanks\n", ""},
        {"Backups/restic/data/33/" + hash, "", "A backup repository's pack"},
        {"Elsewhere/data/33/" + hash, "", ""},  // no repository's config and keys beside it
        {"Backups/borg/data/0/17", "BORG_SEG", "A backup repository's pack"},
        {"Backups/kopia/p0a/p0a1b2c3d4e5f60718293a4b5c6d7e8f9-s1f2e3d4c5b6a798.f", "", "A backup repository's pack"},
    };
    h.dir.writeFile("home/Backups/restic/config", 200);
    h.dir.makeDir("home/Backups/restic/keys");
    h.dir.writeFile("home/Backups/kopia/kopia.repository.f", 200);
    for (const auto& c : cases) putWithHead(h.home + "/" + c.relative, c.head);
    const LargeFilesFound found = h.search();
    ASSERT_EQ(found.items.size(), qsizetype(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative.toStdString());
        const auto row = std::find_if(found.items.begin(), found.items.end(),
                                      [&](const ScannedItem& item) { return item.path == h.home + "/" + c.relative; });
        ASSERT_NE(row, found.items.end());
        EXPECT_EQ(row->heldKind, c.kind);
        EXPECT_EQ(FilesScreenRules::largeFileNote(*row), c.kind);
        EXPECT_TRUE(selection::tickable(*row));
        EXPECT_EQ(selection::tickedByAll(*row), c.kind.isEmpty());
    }
}
