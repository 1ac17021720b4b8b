// SPDX-License-Identifier: GPL-3.0-or-later
// The one set of Trash folders on real volumes: what is moved into a tmpfs volume's Trash is the
// Trash that is listed, sized and emptied; records give the original names; emptying gets past the
// user's own read-only folders and reports what stayed.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FreedesktopTrash.h"
#include "platform/files/TrashContents.h"
#include "platform/files/TrashFolders.h"
#include "support/FileChecks.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"

namespace {

// The user id as text, which the tests join onto ".Trash-" to name a volume's per-user Trash.
const QString uid = QString::number(::getuid());

// Keeps only the paths, so a listing can be searched and printed when an expectation fails.
QStringList pathsOf(const QList<platform::TrashFolder>& trashes) {
    QStringList paths;
    for (const platform::TrashFolder& t : trashes) paths << t.path;
    return paths;
}

// Sorted, so the comparison does not depend on the order in which readTrash lists entries.
std::vector<QString> displayNamesOf(const platform::TrashContents& contents) {
    std::vector<QString> names;
    for (const platform::TrashEntry& e : contents.entries) names.push_back(e.displayName());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Both moves below name the home Trash. The expectations then require each entry to land in the
// tmpfs volume's own .Trash-<uid>, and every later step to read that Trash.
TEST(TrashFolders, WhatGoesIntoATmpfsVolumesTrashIsListedSizedAndEmptied) {
    testenv::ScratchDir scratch;
    testenv::ScratchMounts mounts;
    // Mounting needs rights that the run may lack; in that case the test is skipped with the
    // reason given.
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    const QString home = scratch.makeDir("home");
    const QString homeTrash = home + "/.local/share/Trash";
    const QString volume = scratch.makeDir("ram");
    ASSERT_TRUE(mounts.tmpfs(volume));
    const QString notes = scratch.writeFile("ram/notes/a.bin", 8192);
    const QString npm = scratch.writeFile("ram/.npm/_cacache/b.bin", 4096);
    // This two-file sum is what both the listing and the emptying are each held to.
    const qint64 bytes = testenv::allocatedBytes(notes) + testenv::allocatedBytes(npm);

    // The home Trash is given, but the entry lies on another file system; the check below expects
    // it in the volume's Trash instead.
    ASSERT_TRUE(platform::moveToTrash(volume + "/notes", homeTrash));
    ASSERT_TRUE(platform::moveToTrash(volume + "/.npm", homeTrash));
    const QString volumeTrash = volume + "/.Trash-" + uid;
    ASSERT_TRUE(QFileInfo(volumeTrash + "/files/notes").isDir()) << "moved into the volume's own Trash";

    // The home Trash is expected first. The volume's Trash is compared whole against a TrashFolder
    // built from its path and the volume twice.
    const QList<platform::TrashFolder> trashes = platform::trashFolders(homeTrash, home);
    ASSERT_FALSE(trashes.isEmpty());
    EXPECT_EQ(trashes.first().path, homeTrash);
    ASSERT_TRUE(trashes.contains(platform::TrashFolder{volumeTrash, volume, volume})) << pathsOf(trashes).join(", ").toStdString();

    const platform::TrashContents listed = platform::readTrash(volumeTrash, volume, true);
    EXPECT_TRUE(listed.readable);
    EXPECT_EQ(listed.count, 2);
    EXPECT_EQ(listed.bytes, bytes);
    EXPECT_EQ(displayNamesOf(listed), (std::vector<QString>{".npm", "notes"}));
    // Each recorded path must equal the volume joined with the display name, for example
    // <volume>/notes, so the display name is the last part of the record.
    for (const platform::TrashEntry& e : listed.entries)
        EXPECT_EQ(QFile::decodeName(e.originalPath), volume + "/" + e.displayName()) << "recorded relative to the top";

    // After emptying, no failures are allowed, the freed bytes must equal the listed bytes, and
    // both the files side and the info side must be empty.
    const platform::TrashEmptyReport emptied = platform::emptyTrashReporting(volumeTrash, volume);
    EXPECT_EQ(emptied.removedEntries, 2);
    EXPECT_EQ(emptied.failures, 0);
    EXPECT_EQ(emptied.freedBytes, bytes);
    EXPECT_EQ(platform::readTrash(volumeTrash, volume, false).count, 0);
    EXPECT_TRUE(QDir(volumeTrash + "/info").isEmpty());
}

// One tmpfs is bind-mounted a second time at "again", so its single Trash is reachable by two
// paths. A second tmpfs holds a .Trash-<uid> that is only a link to an ordinary folder.
TEST(TrashFolders, AVolumeMountedTwiceHasOneTrashAndALinkedTrashIsNoTrash) {
    testenv::ScratchDir scratch;
    testenv::ScratchMounts mounts;
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    const QString home = scratch.makeDir("home");
    const QString first = scratch.makeDir("first");
    const QString again = scratch.makeDir("again");
    const QString linked = scratch.makeDir("linked");
    ASSERT_TRUE(mounts.tmpfs(first));
    ASSERT_TRUE(mounts.bind(first, again));
    ASSERT_TRUE(mounts.tmpfs(linked));
    scratch.makeDir("first/.Trash-" + uid + "/files");
    const QString elsewhere = scratch.makeDir("elsewhere");
    ASSERT_TRUE(QFile::link(elsewhere, linked + "/.Trash-" + uid));

    const QStringList paths = pathsOf(platform::trashFolders(home + "/.local/share/Trash", home));
    // Adding the counts under both mount points lets either path be the one listed, but never
    // both.
    const qsizetype ofFirst = paths.count(first + "/.Trash-" + uid) + paths.count(again + "/.Trash-" + uid);
    EXPECT_EQ(ofFirst, 1) << paths.join(", ").toStdString();
    EXPECT_FALSE(paths.contains(linked + "/.Trash-" + uid));
}

// A file whose other name stays outside the Trash keeps its blocks when the Trash is emptied: the
// listing says what each entry frees beside what it holds, and counts every entry.
TEST(TrashContents, WhatEmptyingFreesLeavesOutFilesWithANameOutsideTheTrash) {
    testenv::ScratchDir scratch;
    // 60 * 1024 * 1024 = 62,914,560 bytes, large enough to stand out against every other entry in
    // the sums.
    const QString downloads = scratch.writeFile("home/Downloads/disk.iso", 60 * 1024 * 1024);
    const QString trash = scratch.makeDir("home/.local/share/Trash");
    scratch.makeDir("home/.local/share/Trash/info");
    scratch.makeDir("home/.local/share/Trash/files");
    // A hard link makes the Trash's disk.iso a second name of the Downloads file, so the file's
    // blocks outlive the Trash's name for it.
    ASSERT_EQ(::link(QFile::encodeName(downloads).constData(), QFile::encodeName(trash + "/files/disk.iso").constData()), 0);
    const QString note = scratch.writeFile("home/.local/share/Trash/files/note.txt", 2000);
    // Both names of one file inside the Trash: emptying frees it.
    const QString pair = scratch.writeFile("home/.local/share/Trash/files/pair/a.bin", 50'000);
    ASSERT_EQ(::link(QFile::encodeName(pair).constData(), QFile::encodeName(trash + "/files/pair/b.bin").constData()), 0);
    // Each entry gets a record file, so all three count as the Trash's own entries.
    for (const char* name : {"disk.iso", "note.txt", "pair"})
        scratch.writeFile(QString("home/.local/share/Trash/info/") + name + ".trashinfo", 5);

    // "/" is the top against which relative record paths would be resolved.
    const platform::TrashContents listed = platform::readTrash(trash, "/", true);
    ASSERT_TRUE(listed.readable);
    EXPECT_EQ(listed.count, 3);
    ASSERT_EQ(listed.entries.size(), 3u);
    const qint64 iso = testenv::allocatedBytes(downloads);
    const qint64 small = testenv::allocatedBytes(note);
    // The folder entry holds its own blocks besides the file's.
    const qint64 pairBytes = testenv::allocatedBytes(trash + "/files/pair") + testenv::allocatedBytes(pair);
    // bytes counts disk.iso in full, while freeableBytes leaves it out. The pair folder counts its
    // file once, even though that file has two names, because both names lie inside the Trash.
    EXPECT_EQ(listed.bytes, iso + small + pairBytes);
    EXPECT_EQ(listed.freeableBytes, small + pairBytes);
    for (const platform::TrashEntry& entry : listed.entries) {
        SCOPED_TRACE(entry.internalName.toStdString());
        // Each entry frees what it holds, except disk.iso, which frees 0.
        EXPECT_EQ(entry.freeableBytes, entry.internalName == "disk.iso" ? 0 : entry.allocatedBytes);
    }
}

TEST(TrashRecords, TheOriginalPathIsReadFromTheRecord) {
    struct Case {
        const char* record;
        const char* expected;  // nullptr: broken, the internal name is shown
    };
    // Accepted records decode percent escapes to raw bytes (%FF stays byte 0xff, with no UTF-8
    // required), allow CRLF and comments, take the first Path, drop a trailing slash, and join a
    // relative Path onto the top. Rejected records lack the [Trash Info] group, lack a Path or
    // have an empty one, have a bad or cut escape, encode a NUL, contain "..", name the root
    // itself, or are empty.
    const Case cases[] = {
        {"[Trash Info]\nPath=/home/me/Downloads/report.pdf\nDeletionDate=2024-05-01T10:00:00\n",
         "/home/me/Downloads/report.pdf"},
        {"[Trash Info]\nPath=/home/me/My%20Files/caf%C3%A9.txt\n", "/home/me/My Files/caf\xc3\xa9.txt"},
        {"[Trash Info]\nPath=/home/me/raw%FF.bin\n", "/home/me/raw\xff.bin"},
        {"[Trash Info]\r\nPath=/x/crlf\r\n", "/x/crlf"},
        {"[Trash Info]\nPath=photos/cat.jpg\n", "/media/usb/photos/cat.jpg"},
        {"# a comment\n[Trash Info]\nDeletionDate=2024-05-01T10:00:00\nPath=/x/later-key\n", "/x/later-key"},
        {"[Trash Info]\nPath=/x/first\nPath=/x/second\n", "/x/first"},
        {"[Trash Info]\nPath=/x/folder/\n", "/x/folder"},
        {"Path=/x/no-group\n", nullptr},
        {"[Other]\nPath=/x/other-group\n", nullptr},
        {"[Trash Info]\nDeletionDate=2024-05-01T10:00:00\n", nullptr},
        {"[Trash Info]\nPath=\n", nullptr},
        {"[Trash Info]\nPath=/x/bad%zzescape\n", nullptr},
        {"[Trash Info]\nPath=/x/cut%4\n", nullptr},
        {"[Trash Info]\nPath=/x/nul%00byte\n", nullptr},
        {"[Trash Info]\nPath=/x/../etc/passwd\n", nullptr},
        {"[Trash Info]\nPath=/\n", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // "/media/usb" is the volume top that a relative Path is joined onto.
        const auto path = platform::originalPathOfRecord(c.record, "/media/usb");
        if (c.expected) {
            ASSERT_TRUE(path.has_value()) << c.record;
            EXPECT_EQ(*path, QByteArray(c.expected)) << c.record;
        } else {
            EXPECT_FALSE(path.has_value()) << c.record;
        }
    }
}

TEST(TrashRecords, EntriesShowTheirOriginalNamesAndABrokenRecordShowsTheInternalName) {
    testenv::ScratchDir scratch;
    const QString trash = scratch.makeDir("Trash");
    // The internal name is cache.2, while its record says .../cache, so the listing must show
    // "cache", taken from the record.
    scratch.writeFile("Trash/files/cache.2/x.bin", 4096);
    scratch.writeFile("Trash/files/notes.txt", 10);
    scratch.writeFile("Trash/files/orphan", 10);
    // Creates info/ before writing <name>.trashinfo, because the scratch folder holds no info
    // folder until the first record.
    const auto record = [&](const QString& name, const QByteArray& text) {
        QFile f(trash + "/info/" + name + ".trashinfo");
        QDir().mkpath(trash + "/info");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    record("cache.2", "[Trash Info]\nPath=/home/me/.cache/cache\nDeletionDate=2024-05-01T10:00:00\n");
    // A record with a bad escape is broken, so notes.txt is listed under its internal name.
    record("notes.txt", "[Trash Info]\nPath=/home/me/bad%zz\n");
    const platform::TrashContents contents = platform::readTrash(trash, "/", true);
    EXPECT_EQ(displayNamesOf(contents), (std::vector<QString>{"cache", "notes.txt"}));
    // An entry without a record is not the Trash's: named, never listed or counted.
    EXPECT_EQ(contents.unrecorded, (std::vector<QByteArray>{"orphan"}));
    // The count covers only the two recorded entries.
    EXPECT_EQ(contents.count, 2);
}

// Emptying the Trash as its owner would with rm -rf: the user's own read-only folders inside an
// entry are opened up and go; a folder of another owner stays (and is reported), and the user's
// folders around it get their modes back; nothing outside the Trash is touched through a link.
TEST(TrashEmptying, OwnReadOnlyFoldersGoAndWhatStaysIsReported) {
    testenv::ScratchDir scratch;
    const QString trash = scratch.makeDir("Trash");
    const QString outside = scratch.writeFile("outside/keep.txt", 10);
    scratch.writeFile("Trash/files/source/src/main.c", 100);
    scratch.writeFile("Trash/files/source/locked/secret.txt", 100);
    scratch.writeFile("Trash/files/foreign/theirs/file.txt", 100);
    scratch.writeFile("Trash/files/plain.txt", 100);
    for (const char* name : {"source", "foreign", "plain.txt"}) scratch.writeFile(QString("Trash/info/") + name + ".trashinfo", 5);
    // The link leads to the read-only folder "outside"; emptying must remove the link and never
    // change or enter what it leads to.
    ASSERT_TRUE(QFile::link(scratch / "outside", trash + "/files/source/src/link-out"));

    // The test may run as root, who passes every mode: the emptying runs as "nobody", who owns the
    // Trash but not the folder "theirs".
    const uid_t nobody = 65534;
    // Only root can give a folder to another owner, so the test needs root in order to set up the
    // two owners.
    if (::geteuid() != 0) GTEST_SKIP() << "a folder of another owner can only be made as root";
    // lchown changes a link's own owner, never its target's.
    const auto own = [&](const QString& path) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), nobody, nobody), 0) << path.toStdString();
    };
    // Everything except Trash/files/foreign/theirs goes to nobody, so "theirs" stays root's and
    // nobody cannot empty it.
    for (const char* p : {"Trash", "Trash/files", "Trash/info", "Trash/files/source", "Trash/files/source/src",
                          "Trash/files/source/src/main.c", "Trash/files/source/src/link-out", "Trash/files/source/locked",
                          "Trash/files/source/locked/secret.txt", "Trash/files/foreign", "Trash/files/plain.txt",
                          "Trash/info/source.trashinfo", "Trash/info/foreign.trashinfo", "Trash/info/plain.txt.trashinfo",
                          "outside", "outside/keep.txt"})
        own(scratch / p);
    // Opens the Trash and each parent up to the scratch folder to 0755, so that nobody can reach
    // the Trash; QFileInfo::path steps to the parent folder each turn.
    for (QString folder = trash; folder.startsWith(scratch.path()); folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    const auto setMode = [&](const char* relative, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(scratch / relative).constData(), mode), 0);
    };
    // "outside" is 0555, so any change made through the link would show in its mode afterwards.
    setMode("outside", 0555);
    // src and source are 0555 and locked is 0: nobody owns them, so emptying must open their modes
    // before it can list or unlink their entries. "theirs" is 0555 but root's, so it stays.
    setMode("Trash/files/source/src", 0555);
    setMode("Trash/files/source/locked", 0);
    setMode("Trash/files/source", 0555);
    setMode("Trash/files/foreign/theirs", 0555);
    setMode("Trash/files/foreign", 0555);

    const QString trashPath = trash;
    // The report is judged inside the unprivileged run, and only the outcome comes back.
    const bool asExpected = testenv::runUnprivileged([&] {
        const platform::TrashEmptyReport report = platform::emptyTrashReporting(trashPath, "/");
        // Emptying must remove source and plain.txt, which makes 2, and count foreign as the 1
        // failure.
        return report.opened && report.removedEntries == 2 && report.failures == 1;
    });
    EXPECT_TRUE(asExpected) << "source and plain.txt go, foreign stays and is counted";
    EXPECT_FALSE(testenv::existsAt(trash + "/files/source"));
    EXPECT_FALSE(testenv::existsAt(trash + "/info/source.trashinfo"));
    EXPECT_FALSE(testenv::existsAt(trash + "/files/plain.txt"));
    EXPECT_TRUE(testenv::existsAt(trash + "/files/foreign/theirs/file.txt"));
    EXPECT_TRUE(testenv::existsAt(trash + "/info/foreign.trashinfo")) << "the record stays with what stayed";
    // foreign was opened during emptying but stays, so its mode must be 0555 again afterwards.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(trash + "/files/foreign").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0555u) << "a folder that stays gets its mode back";
    ASSERT_EQ(::lstat(QFile::encodeName(scratch / "outside").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0555u) << "nothing outside the Trash is changed through a link";
    EXPECT_TRUE(testenv::existsAt(outside));
    ::chmod(QFile::encodeName(scratch / "outside").constData(), 0755);
}

// A Trash reached through a link is a Trash only where it leads to one: never the home folder, a
// user folder, a folder holding either, or a folder holding what no Trash holds. A refused Trash
// is left out of the set every listing, sizing and emptying reads.
TEST(TrashFolders, ALinkedTrashCountsOnlyWhereItLeadsToATrash) {
    // Each case gets its own home and its own link, placed at linkAt. If picturesAt is set,
    // ~/Pictures is a link to it, so the target is judged by what the home's user folders resolve
    // to.
    struct Case {
        const char* name;
        const char* linkAt;      // below the home folder
        const char* target;      // below the scratch folder; nullptr: a link to nothing
        const char* entries[3];  // made below the target
        platform::TrashRefusal refusal;
        const char* picturesAt = nullptr;  // below the scratch folder: ~/Pictures is a link to it
    };
    // A Trash is refused when it leads to a user folder, to a disk holding one, to home or to
    // home's parent, to a folder with files no Trash holds (main.c beside files and info), or to
    // nothing. It is accepted when it leads to a Trash with files, info and directorysizes, to an
    // empty folder, or sits below a linked .local/share.
    const Case cases[] = {
        {"Documents", ".local/share/Trash", "home/me/Documents", {"files/contract.pdf", "files/scan.tiff"},
         platform::TrashRefusal::leadsToUserFolder},
        {"a disk holding the Pictures folder", ".local/share/Trash", "disk", {"Pictures/cat.jpg"},
         platform::TrashRefusal::leadsToUserFolder, "disk/Pictures"},
        {"the home folder", ".local/share/Trash", "home/me", {"files/x"}, platform::TrashRefusal::leadsToHome},
        {"a folder holding home", ".local/share/Trash", "home", {}, platform::TrashRefusal::leadsToHome},
        {"a project folder", ".local/share/Trash", "home/me/project", {"files/a.c", "info/a.c.trashinfo", "main.c"},
         platform::TrashRefusal::leadsToNonTrash},
        {"nothing", ".local/share/Trash", nullptr, {}, platform::TrashRefusal::leadsNowhere},
        {"a Trash on another disk", ".local/share/Trash", "disk/Trash", {"files/a", "info/a.trashinfo", "directorysizes"},
         platform::TrashRefusal::none},
        {"an empty folder made for it", ".local/share/Trash", "disk/NewTrash", {}, platform::TrashRefusal::none},
        {"a linked data folder without a Trash yet", ".local/share", "dotfiles/share", {}, platform::TrashRefusal::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scratch folder for each case keeps one case's links and folders from deciding
        // another.
        testenv::ScratchDir scratch;
        const QString home = scratch.makeDir("home/me");
        const QString link = home + "/" + c.linkAt;
        QDir().mkpath(QFileInfo(link).path());
        // With no target, the link leads to "gone", which is never made, so the link dangles.
        const QString target = c.target ? scratch.makeDir(c.target) : scratch / "gone";
        for (const char* entry : c.entries)
            if (entry) scratch.writeFile(QString(c.target) + "/" + entry, 10);
        if (c.picturesAt) {
            ASSERT_TRUE(QFile::link(scratch / c.picturesAt, home + "/Pictures"));
        }
        ASSERT_TRUE(QFile::link(target, link));
        const QString homeTrash = home + "/.local/share/Trash";

        // homeTrash is always the path under .local/share, even when the link itself sits at
        // .local/share, so a linked parent is judged as well.
        const platform::TrashFolder trash = platform::homeTrashFolder(homeTrash, home);
        EXPECT_EQ(trash.refusal, c.refusal);
        const QStringList listed = pathsOf(platform::trashFolders(homeTrash, home));
        const bool used = c.refusal == platform::TrashRefusal::none;
        // An accepted Trash appears in the set under its own path; a refused one appears nowhere.
        EXPECT_EQ(listed.contains(trash.path), used) << listed.join(", ").toStdString();
        if (!used) {
            EXPECT_EQ(trash.path, homeTrash) << "a refused Trash is named as given, never where it leads";
            EXPECT_FALSE(listed.contains(target));
        }
    }
}

// Emptying takes what the Trash records, and names what it holds without a record.
TEST(TrashEmptying, AnEntryWithoutARecordIsNamedAndStays) {
    testenv::ScratchDir scratch;
    const QString trash = scratch.makeDir("Trash");
    scratch.writeFile("Trash/files/thrown.txt", 100);
    scratch.writeFile("Trash/info/thrown.txt.trashinfo", 5);
    const QString stray = scratch.writeFile("Trash/files/stray/keep.txt", 100);
    scratch.makeDir("Trash/info/stray.trashinfo");  // a folder is no record

    // Only thrown.txt has a record file; stray's "record" is a folder, so stray is neither removed
    // nor counted as a failure.
    const platform::TrashEmptyReport report = platform::emptyTrashReporting(trash, "/");
    EXPECT_EQ(report.removedEntries, 1);
    EXPECT_EQ(report.failures, 0);
    // The report names the unrecorded entry by its full byte path under files/.
    EXPECT_EQ(report.unrecordedEntryPaths, (QList<QByteArray>{QFile::encodeName(trash) + "/files/stray"}));
    EXPECT_TRUE(testenv::existsAt(stray));
    EXPECT_FALSE(testenv::existsAt(trash + "/files/thrown.txt"));
    // unrecordedTrashEntries gives bare names under files/, not full paths.
    EXPECT_EQ(platform::unrecordedTrashEntries(trash), (std::vector<QByteArray>{"stray"}));
}
