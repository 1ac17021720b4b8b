// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file is the program's own by what it holds, not by where a link leads: a link (or a
// second name) to the user's document, a binary or another program's settings leaves that file
// exactly as it was, the store keeps its values in memory and the window is told which link led
// where and why; a file swapped or linked elsewhere while the program runs is not written over.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SettingsFile.h"
#include "platform/SettingsStore.h"
#include "support/FileChecks.h"
#include "support/HeardNotices.h"
#include "support/HostileFiles.h"
#include "support/SentenceNames.h"
#include "support/TestEnvironment.h"

namespace {

using Heard = testenv::HeardNotices;

// Prose containing "=" and ";", so some lines look like key=value pairs, yet the whole must still
// be judged other text.
const QByteArray kThesis = "This thesis studies how harbours silted up between 1700 and 1850.\n"
                           "Chapter one reads the pilots' logs; the ratio of draught = 3 on y.\n"
                           "Chapter two compares the dredging accounts of four towns.\n"
                           "The conclusion weighs cost against trade.\n";

// What the program itself writes, as an earlier version left it.
const QByteArray kOwnSettings = "[General]\nharborstead.has_completed_onboarding_v4=bool:true\n"
                                "harborstead.stats.storage_freed=int:1000\n"
                                "vellomar.pinned_sections_v3=\"list:[\\\"smart_scan\\\"]\"\n";

// Fills size / 4 32-bit words from a generator seeded with 7, so the bytes are the same on every
// run. Any bytes past the last whole word stay zero; the sizes used here are multiples of 4.
QByteArray binaryBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Inode, link count and kind, compared before and after to show the same file is still there with
// the same number of names. The defaulted == compares all three.
struct Identity {
    ino_t inode = 0;
    nlink_t names = 0;
    mode_t kind = 0;
    bool operator==(const Identity&) const = default;
};

// Uses lstat, so a link's own identity is taken. A failed lstat gives a default Identity.
Identity identityOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_ino, st.st_nlink, mode_t(st.st_mode & S_IFMT)};
}

// Sorted by name, with hidden and system entries included, so any added lock, set-aside or
// temporary file changes the list.
QStringList entriesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// QFile::symLinkTarget returns the absolute path a link leads to, and an empty string for a name
// that is not a link.
QString linkTarget(const QString& path) { return QFile::symLinkTarget(path); }

TEST(SettingsOwnFile, WhatTheFileHoldsSaysWhetherItIsItsSettings) {
    // What the store itself writes counts, whatever the keys.
    testenv::ScratchDir dir;
    {
        // The store writes this file itself, so its exact output, whatever Qt escapes, is the
        // first case below.
        platform::SettingsStore store(dir / "written.conf");
        store.setInteger("harborstead.stats.storage_freed", 5);
        store.setStringList("vellomar.pinned_sections_v3", {"a \"b\"", "c, d"});
        // The data value holds a NUL, a newline and a quote; Qt's escaped form of them must not
        // read as binary data.
        store.setData("some.other_key", QByteArray("\0\n\"", 3));
        store.setBool("walkthrough", true);
    }
    struct Case {
        const char* name;
        QByteArray text;
        const char* why;  // empty: its own settings
    };
    // Blank or empty files, hand edits and CRLF count as the program's own. Comments alone, a
    // foreign key such as theme in [General], or its keys under another group do not. A lone 0xE9
    // byte or a NUL counts as binary.
    const QList<Case> cases{
        {"what the store wrote", testenv::contents(dir / "written.conf"), ""},
        {"an earlier version's file", kOwnSettings, ""},
        {"a hand edit: a comment, blanks, a value without its tag, CRLF",
         "; mine\r\n[General]\r\n\r\nharborstead.low_disk_gb = 20\r\n# more\r\nvellomar.sound_effects=bool:false\r\n", ""},
        {"an empty file", "", ""},
        {"blank lines only", "\n  \n\t\n", ""},
        {"prose", kThesis, "other text"},
        {"prose with an unbalanced quote", "He said \"no.\nThen = nothing.\n", "other text"},
        {"another program's entry", "[Desktop Entry]\nName=Editor\nExec=editor\n", "other text"},
        {"another program's settings in a General group", "[General]\ntheme=dark\nharborstead.low_disk_gb=int:5\n",
         "other text"},
        {"its keys under another group", "[Window]\nharborstead.low_disk_gb=int:5\n",
         "other text"},
        {"comments only", "; notes\n# more notes\n", "other text"},
        {"a NUL byte", QByteArray("[General]\nharborstead.a=int:1\n") + QByteArray(1, '\0'), "binary data"},
        {"bytes that are not UTF-8", "[General]\nharborstead.a=string:caf\xe9\n", "binary data"},
        {"a binary", binaryBytes(4096), "binary data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // value_or maps a missing reason to an empty string, so the own-settings cases with an
        // empty why compare equal.
        const auto why = platform::settings_file::whyNotItsSettings(c.text);
        EXPECT_EQ(why.value_or(QString()), QString::fromUtf8(c.why));
    }
}

// A home where the settings file is reached another way than by its own name: made by `make`
// in `dir`, with the file under the program's name at `file`.
struct ForeignCase {
    const char* name;
    QByteArray content;  // what the user's file holds
    bool hardLink;       // a second name instead of a symbolic link
    const char* why;     // what the notice says the file holds, empty for the program's own settings
};

// Each case has a symbolic link or a second hard link at the settings name leading to a file in
// Documents.
TEST(SettingsOwnFile, ALinkOrASecondNameToAFileOfTheUsersLeavesItAsItIsAndSaysSo) {
    // The last case holds the program's own settings, yet reaching it by a second name still keeps
    // all saves in memory.
    const QList<ForeignCase> cases{
        {"a link to a thesis", kThesis, false, "other text"},
        {"a link to a thesis with an unbalanced quote", "He said \"no.\nThen = nothing.\n", false,
         "other text"},
        {"a link to a 3 MB binary", binaryBytes(3 << 20), false, "binary data"},
        {"a link to another program's settings", "[General]\ntheme=dark\n", false,
         "other text"},
        {"a second name of a thesis", kThesis, true, "other text"},
        {"a second name of its own settings", kOwnSettings, true, ""},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::ScratchDir dir;
        const QString file = dir / "config/Harborstead/Harborstead.conf";
        const QString document = dir / "Documents/thesis.txt";
        dir.makeDir("config/Harborstead");
        dir.makeDir("Documents");
        ASSERT_TRUE(testenv::writeBytes(document, c.content));
        if (c.hardLink) {
            // link() gives the document a second name, so both names share one inode and its link
            // count becomes 2.
            ASSERT_EQ(::link(QFile::encodeName(document).constData(), QFile::encodeName(file).constData()), 0);
        } else {
            ASSERT_TRUE(QFile::link(document, file));
        }
        // Taken after linking, so a hard link's count of 2 is part of what must not change.
        const Identity before = identityOf(document);
        const QStringList beside = entriesIn(dir / "Documents");
        Heard heard;
        testing::internal::CaptureStdout();
        {
            platform::SettingsStore store(file);
            // Its own settings behind a second name are read; nothing of the user's file is.
            EXPECT_EQ(store.integerValue("harborstead.stats.storage_freed"),
                      *c.why ? std::nullopt : std::optional<qint64>(1000));
            // A plain set, a grouped write, a removal and an explicit sync: none of these kinds of
            // write may reach the file.
            store.setInteger("harborstead.stats.storage_freed", 2500);
            store.writeTogether([&] {
                store.setBool("harborstead.has_completed_onboarding_v4", true);
                store.setString("harborstead.default_deletion_mode", "trash");
            });
            store.remove("vellomar.pinned_sections_v3");
            store.sync();
            // The value stays in memory for the session even though no save lands.
            EXPECT_EQ(store.integerValue("harborstead.stats.storage_freed"), 2500) << "kept for the session";
            EXPECT_FALSE(store.lastSaveSucceeded()) << "no save reaches a file";
        }
        const std::string output = testing::internal::GetCapturedStdout();
        // Same bytes, same inode and same link count: the file was neither rewritten nor replaced
        // by a renamed copy.
        EXPECT_EQ(testenv::contents(document), c.content) << "the user's file is byte for byte as it was";
        EXPECT_EQ(identityOf(document), before) << "the same file, with the same names";
        EXPECT_EQ(identityOf(file).kind, c.hardLink ? S_IFREG : S_IFLNK);
        if (!c.hardLink) {
            EXPECT_EQ(linkTarget(file), document) << "the link still leads where the user made it lead";
        }
        EXPECT_EQ(entriesIn(dir / "Documents"), beside) << "nothing set aside, locked or left beside the user's file";
        EXPECT_EQ(entriesIn(dir / "config/Harborstead"), QStringList{"Harborstead.conf"});
        // Exactly one notice for the whole session, despite the several refused writes.
        ASSERT_EQ(heard.notices.size(), 1) << output;
        const platform::Notice& notice = heard.notices.first();
        EXPECT_EQ(notice.title, "Settings Not Kept");
        EXPECT_TRUE(notice.message.contains(file)) << notice.message.toStdString();
        // A symbolic link is described by where it leads; a hard link by the file having other
        // names.
        if (!c.hardLink) EXPECT_TRUE(notice.message.contains("is a link to " + testenv::named(document))) << notice.message.toStdString();
        else EXPECT_TRUE(notice.message.contains("other names")) << notice.message.toStdString();
        if (*c.why) {
            EXPECT_TRUE(notice.message.contains(c.why)) << notice.message.toStdString();
        }
        // The user's file is left alone on purpose, so the notice must not read as a failed
        // replacement.
        EXPECT_FALSE(notice.message.contains("could not be replaced")) << notice.message.toStdString();
        EXPECT_NE(output.find("left it as it is"), std::string::npos) << output;
    }
}

// A link at the settings file or its lock that leads to what no reader of settings may open (a
// video of 200 MB, a FIFO, a device, a folder) or to nothing is the user's, as is its target: the
// link stays the link the user made, the target is not opened, renamed or written, the values are
// kept for the session, and the window says which link led where.
TEST(SettingsOwnFile, ALinkToALargeFileAFifoOrNothingStaysALinkAndTheWindowSaysWhereItLed) {
    // Something a link can lead to that settings must not be read from, the way to make it, and
    // the phrase the notice adds after the target's name.
    struct Target {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* what;  // as the notice says what stands where the link leads
    };
    // The video is an empty file grown by truncate to 200 << 20 = 209,715,200 bytes. The device
    // has no make, so /dev/zero is used. "nothing" makes no file, leaving the link dangling.
    const QList<Target> targets{
        {"a video of 200 MB",
         [](const QString& p) { return testenv::writeBytes(p, "") && ::truncate(QFile::encodeName(p).constData(), 200 << 20) == 0; },
         ", which is a file larger than 4 MB"},
        {"a FIFO", testenv::makeFifo, ", which is a FIFO"},
        {"a device", {}, ", which is a device"},  // /dev/zero
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }, ", which is a folder"},
        {"nothing", [](const QString&) { return true; }, ", where nothing is"},
    };
    for (const bool lock : {false, true}) {
        for (const Target& t : targets) {
            SCOPED_TRACE(std::string(t.name) + (lock ? " behind the lock" : " behind the settings file"));
            testenv::ScratchDir dir;
            dir.makeDir("config/Harborstead");
            dir.makeDir("Videos");
            const QString file = dir / "config/Harborstead/Harborstead.conf";
            const QString link = lock ? file + ".lock" : file;
            // An empty make means the existing /dev/zero; every other target is made at
            // Videos/holiday.mkv.
            const QString target = t.make ? dir / "Videos/holiday.mkv" : QStringLiteral("/dev/zero");
            if (lock) {
                // When the lock is the link, a real settings file holding the program's own values
                // sits beside it.
                ASSERT_TRUE(testenv::writeBytes(file, kOwnSettings));
            }
            if (t.make) {
                ASSERT_TRUE(t.make(target));
            }
            ASSERT_TRUE(QFile::link(target, link));
            const Identity before = identityOf(target);
            const QStringList videos = entriesIn(dir / "Videos");
            const QStringList beside = entriesIn(dir / "config/Harborstead");
            Heard heard;
            testing::internal::CaptureStdout();
            // Guards against blocking on open when the target is a FIFO.
            ASSERT_TRUE(testenv::endsWithoutWaitingOn({target}, [&] {
                platform::SettingsStore store(file);
                // A linked lock does not stop the real settings from being read, but a linked
                // settings file yields no values.
                EXPECT_EQ(store.integerValue("harborstead.stats.storage_freed"),
                          lock ? std::optional<qint64>(1000) : std::nullopt)
                    << "the settings beside a linked lock are read";
                store.setInteger("harborstead.stats.storage_freed", 2500);
                // Forces a save attempt, which must be refused like the others.
                store.sync();
                EXPECT_EQ(store.integerValue("harborstead.stats.storage_freed"), 2500) << "kept for the session";
                EXPECT_FALSE(store.lastSaveSucceeded()) << "no save reaches a file";
            }));
            const std::string output = testing::internal::GetCapturedStdout();
            EXPECT_EQ(identityOf(link).kind, S_IFLNK) << "the link stays a link";
            EXPECT_EQ(linkTarget(link), target) << "and leads where the user made it lead";
            EXPECT_EQ(identityOf(target), before) << "what it leads to is as it was";
            // Identity does not include size, so the video's length is checked on its own.
            if (QString(t.name) == "a video of 200 MB") {
                EXPECT_EQ(QFileInfo(target).size(), qint64(200 << 20));
            }
            EXPECT_EQ(entriesIn(dir / "Videos"), videos) << "nothing set aside, locked or left beside the target";
            EXPECT_EQ(entriesIn(dir / "config/Harborstead"), beside) << "nothing set aside or written beside the link";
            if (lock) {
                // In the lock case, the settings file is not written either, even though 2500 was
                // set, because saving would need the linked lock.
                EXPECT_EQ(testenv::contents(file), kOwnSettings);
            }
            ASSERT_EQ(heard.notices.size(), 1) << output;
            const platform::Notice& notice = heard.notices.first();
            EXPECT_EQ(notice.title, "Settings Not Kept");
            // The notice names the link, its target, and what stands there, in that order.
            const QString said = testenv::named(link) + " is a link to " + testenv::named(target) + t.what;
            EXPECT_TRUE(notice.message.contains(said)) << notice.message.toStdString();
            EXPECT_TRUE(notice.message.contains("left as it is")) << notice.message.toStdString();
            EXPECT_NE(output.find("left it as it is"), std::string::npos) << output;
        }
    }
}

// The whole content of the file at the exact bytes `path`; nothing when it cannot be read.
std::optional<QByteArray> bytesAt(const QByteArray& path) {
    // Opens the exact path bytes without decoding a QString, so a Latin-1 name is reached as it
    // is.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QByteArray all;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) all.append(chunk, n);
    ::close(fd);
    // The loop stops at end of file or at a read error, and returns what was read up to then.
    return all;
}

// Collects raw d_name bytes, leaving out "." and "..". It is empty when the folder cannot be
// opened.
QList<QByteArray> namesIn(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* listing = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(listing))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0) names << entry->d_name;
        ::closedir(listing);
    }
    // Sorted so comparisons do not depend on the order readdir returns.
    std::sort(names.begin(), names.end());
    return names;
}

// A dotfiles repository whose folder is named in Latin-1 (not UTF-8): the settings link into it is
// followed by its exact bytes, read and saved through, and nothing is made under a lookalike name.
TEST(SettingsOwnFile, ALinkIntoAFolderNamedInLatin1IsReadAndSavedThrough) {
    testenv::ScratchDir dir;
    const QString file = dir.makeDir("config/Harborstead") + "/Harborstead.conf";
    const QByteArray dotfiles = QFile::encodeName(dir.makeDir("dotfiles"));
    // The final byte 0xE9 on its own is not valid UTF-8, so this name cannot round-trip through a
    // UTF-8 QString.
    const QByteArray folder = dotfiles + "/caf\xE9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray kept = folder + "/Harborstead.conf";
    {
        // O_EXCL makes sure a new file is created under the exact byte name.
        const int fd = ::open(kept.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, kOwnSettings.constData(), size_t(kOwnSettings.size())), kOwnSettings.size());
        ::close(fd);
    }
    // The link text is the absolute raw-byte path, not a decoded one.
    ASSERT_EQ(::symlink(kept.constData(), QFile::encodeName(file).constData()), 0);
    Heard heard;
    testing::internal::CaptureStdout();
    {
        platform::SettingsStore store(file);
        EXPECT_EQ(store.boolValue("harborstead.has_completed_onboarding_v4"), true) << "its settings are read";
        EXPECT_EQ(store.integerValue("harborstead.stats.storage_freed"), 1000);
        store.setInteger("harborstead.stats.storage_freed", 2000);
        // Each of the two saves must succeed, not only the final one.
        EXPECT_TRUE(store.lastSaveSucceeded());
        store.setInteger("harborstead.stats.items_count", 3);
        EXPECT_TRUE(store.lastSaveSucceeded());
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(heard.notices.isEmpty()) << output;
    const std::optional<QByteArray> saved = bytesAt(kept);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->contains("harborstead.stats.storage_freed=int:2000")) << saved->constData();
    EXPECT_TRUE(saved->contains("harborstead.stats.items_count=int:3")) << saved->constData();
    EXPECT_TRUE(saved->contains("harborstead.has_completed_onboarding_v4=bool:true")) << saved->constData();
    // The link stays the user's link, and no folder or file is made under another name.
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(file).constData(), target, sizeof target);
    // The max with 0 turns a failed readlink (-1) into an empty array instead of a negative size.
    EXPECT_EQ(QByteArray(target, int(std::max<ssize_t>(length, 0))), kept);
    // A save through a re-encoded path would have made a second, differently spelled folder here.
    EXPECT_EQ(namesIn(dotfiles), QList<QByteArray>{"caf\xE9"});
    EXPECT_EQ(namesIn(folder), QList<QByteArray>{"Harborstead.conf"});
    EXPECT_EQ(entriesIn(dir / "config/Harborstead"), QStringList{"Harborstead.conf"});
    // The next start reads what was saved.
    platform::SettingsStore again(file);
    EXPECT_EQ(again.integerValue("harborstead.stats.storage_freed"), 2000);
}

// The layout of a dotfiles manager, with the file behind the link holding the program's own
// settings; a first save goes through, then `swap` changes what is there while the store lives.
struct Swap {
    const char* name;
    bool linked;  // the settings file is a link into the dotfiles repository
    // Receives the settings name, the real file and the thesis path, and returns false if the
    // change could not be made.
    std::function<bool(const QString& file, const QString& kept, const QString& document)> swap;
    // When set, the save after the swap must write nothing and give one "Settings Not Saved"
    // notice.
    bool refused;  // the next save must leave what is there alone
};

TEST(SettingsOwnFile, EverySaveChecksTheFileIsStillTheOneItReadOrStillItsOwn) {
    // Removes the name, then makes a symbolic link under it to the other path. It fails if either
    // step fails.
    const auto replaceByLink = [](const QString& at, const QString& to) {
        return QFile::remove(at) && QFile::link(to, at);
    };
    const QList<Swap> swaps{
        {"the file behind the link swapped for a link to a thesis", true,
         [&](const QString&, const QString& kept, const QString& document) { return replaceByLink(kept, document); },
         true},
        {"the link turned to a thesis", true,
         [&](const QString& file, const QString&, const QString& document) { return replaceByLink(file, document); },
         true},
        {"the file itself swapped for a link to a thesis", false,
         [&](const QString& file, const QString&, const QString& document) { return replaceByLink(file, document); },
         true},
        {"the file itself swapped for a second name of a thesis", false,
         [](const QString& file, const QString&, const QString& document) {
             // The settings name becomes a second hard link to the thesis.
             return QFile::remove(file) &&
                    ::link(QFile::encodeName(document).constData(), QFile::encodeName(file).constData()) == 0;
         },
         true},
        {"a thesis moved over the file itself", false,
         [](const QString& file, const QString&, const QString& document) {
             // The thesis is copied to a new inode, which then replaces the settings name by
             // rename; no link is involved.
             const QString copy = document + ".copy";
             return QFile::copy(document, copy) &&
                    ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()) == 0;
         },
         true},
        {"its own settings edited by hand", false,
         [](const QString& file, const QString&, const QString&) {
             // The file gains one line of the program's own kind, so it still counts as its own
             // settings.
             return testenv::writeBytes(file, testenv::contents(file) + "harborstead.low_disk_gb=int:42\n");
         },
         false},
    };
    for (const Swap& s : swaps) {
        SCOPED_TRACE(s.name);
        testenv::ScratchDir dir;
        const QString file = dir / "config/Harborstead/Harborstead.conf";
        // The file the settings live in: the repository copy when linked, otherwise the settings
        // name itself.
        const QString kept = s.linked ? dir / "dotfiles/Harborstead.conf" : file;
        const QString document = dir / "Documents/thesis.txt";
        dir.makeDir("config/Harborstead");
        dir.makeDir("dotfiles");
        dir.makeDir("Documents");
        ASSERT_TRUE(testenv::writeBytes(document, kThesis));
        ASSERT_TRUE(testenv::writeBytes(kept, kOwnSettings));
        if (s.linked) {
            ASSERT_TRUE(QFile::link(kept, file));
        }
        Heard heard;
        testing::internal::CaptureStdout();
        // The store is not in a block, so it outlives every check below.
        platform::SettingsStore store(file);
        store.setInteger("harborstead.stats.storage_freed", 2000);
        // This first save succeeds before anything is changed.
        ASSERT_TRUE(store.lastSaveSucceeded());
        ASSERT_TRUE(heard.notices.isEmpty());
        ASSERT_TRUE(s.swap(file, kept, document));
        // Taken after the swap, because a swap can add a hard link to the document.
        const Identity before = identityOf(document);
        // Two saves after the swap; the notice count of 1 below shows that only one is reported.
        store.setInteger("harborstead.stats.storage_freed", 3000);
        store.setInteger("harborstead.stats.items_count", 4);
        EXPECT_EQ(store.integerValue("harborstead.stats.storage_freed"), 3000) << "kept for the session";
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testenv::contents(document), kThesis) << "the thesis is not written over";
        EXPECT_EQ(identityOf(document), before);
        if (s.refused) {
            // In each refused case, the settings name now leads to the thesis text, and that text
            // was not written over.
            EXPECT_EQ(testenv::contents(file), kThesis) << "what its name leads to now is left as it is";
            EXPECT_FALSE(store.lastSaveSucceeded());
            ASSERT_EQ(heard.notices.size(), 1) << output;
            EXPECT_EQ(heard.notices.first().title, "Settings Not Saved");
            // Says that the file changed during the run, not that it could not be replaced.
            EXPECT_TRUE(heard.notices.first().message.contains("changed while Harborstead ran"))
                << heard.notices.first().message.toStdString();
            EXPECT_FALSE(heard.notices.first().message.contains("could not be replaced"));
        } else {
            EXPECT_TRUE(store.lastSaveSucceeded()) << output;
            EXPECT_TRUE(heard.notices.isEmpty()) << output;
            // Reading both 3000 and 42 shows the save kept the hand-added key it never set.
            const platform::SettingsStore again(file);
            EXPECT_EQ(again.integerValue("harborstead.stats.storage_freed"), 3000);
            EXPECT_EQ(again.integerValue("harborstead.low_disk_gb"), 42) << "the hand edit is kept";
        }
    }
}

}  // namespace
