// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store's own file: one that is not a regular file of a sensible size (and such a
// lock beside it) is moved aside before Qt would wait on it or read it without end (a link that
// leads to such a thing is the user's, and stays: SettingsOwnFileTest), while a link
// from a dotfiles repository to a regular file of the user's is read and written through; a damaged one
// is moved aside, kept as it was, and said; a save that does not reach the disk is said once, with
// why; and the store follows the same rule for XDG_CONFIG_HOME as the rest of the program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Locations.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsStore.h"
#include "platform/files/SetAside.h"
#include "support/FileChecks.h"
#include "support/HeardNotices.h"
#include "support/HostileFiles.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"

namespace {

namespace sf = platform::settings_file;

using Heard = testenv::HeardNotices;

// Builds the name the store is expected to move a bad file to: the path, then ".damaged-", then
// today's date in ISO form. For example, "Harborstead.conf" becomes "Harborstead.conf.damaged-"
// followed by a YYYY-MM-DD date.
QString asideOf(const QString& path) { return path + ".damaged-" + QDate::currentDate().toString(Qt::ISODate); }

// Uses lstat, so the kind reported is that of the name itself and a symbolic link reads as
// S_IFLNK, not as its target. It returns 0 when nothing is there, and no S_IF kind equals 0.
mode_t kindAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// One thing that must not be read as settings: how to make it at a path, the S_IFMT kind it must
// still have under the set-aside name, and the phrase the notice must contain.
struct HostileShape {
    const char* name;
    std::function<bool(const QString&)> make;
    mode_t kind;
    const char* why;
};

// Built once, on the first call, as a function-local static. Three shapes are not regular files.
// The fourth is regular but 5 << 20 = 5,242,880 bytes long, above the 4 MB the notice names.
const QList<HostileShape>& hostileShapes() {
    static const QList<HostileShape> shapes{
        {"FIFO", testenv::makeFifo, S_IFIFO, "a FIFO"},
        {"socket", testenv::makeSocket, S_IFSOCK, "a socket"},
        {"folder", [](const QString& p) { return QDir().mkpath(p); }, S_IFDIR, "a folder"},
        {"5 MB file", [](const QString& p) { return testenv::writeBytes(p, testenv::longLine(5 << 20)); }, S_IFREG,
         "larger than 4 MB"},
    };
    return shapes;
}

TEST(SettingsFile, AHostileFileOrLockIsSetAsideBeforeQtOpensItAndTheStoreWorks) {
    // Eight runs, two placements times four shapes, each in a fresh scratch folder so that a
    // set-aside name left by an earlier run cannot satisfy a later check.
    for (const bool lock : {false, true}) {
        for (const HostileShape& shape : hostileShapes()) {
            SCOPED_TRACE(std::string(shape.name) + (lock ? " as the lock" : " as the file"));
            testenv::ScratchDir dir;
            const QString file = dir / "Harborstead/Harborstead.conf";
            // With lock set, the hostile thing is "Harborstead.conf.lock", while the settings file
            // beside it is a real file holding kept=7 that must survive.
            const QString hostile = lock ? file + ".lock" : file;
            dir.makeDir("Harborstead");
            if (lock) testenv::writeBytes(file, "[General]\nkept=int:7\n");
            ASSERT_TRUE(shape.make(hostile));
            Heard heard;
            // The set-aside report goes to stdout, so capture spans the store's whole life,
            // including the save in its destructor.
            testing::internal::CaptureStdout();
            // Opening, reading and saving end without anyone writing into a FIFO there.
            ASSERT_TRUE(testenv::endsWithoutWaitingOn({hostile}, [&] {
                // The store is made and destroyed inside the lambda, so opening, the write and the
                // final save all run under the no-waiting check.
                platform::SettingsStore store(file);
                store.setInteger("written", 42);
            }));
            const std::string output = testing::internal::GetCapturedStdout();
            EXPECT_NE(output.find("moved it aside"), std::string::npos) << output;
            // The thing is moved, not copied or rewritten: under the dated name a FIFO is still a
            // FIFO and a folder still a folder.
            EXPECT_EQ(kindAt(asideOf(hostile)), shape.kind) << "kept, as it was, beside the file";
            EXPECT_TRUE(heard.saidContaining("Settings Set Aside", shape.why));
            // Exactly one notice: setting aside must not bring a second one, such as a failed
            // save, after it.
            EXPECT_EQ(heard.notices.size(), 1);
            // A second store proves that the first one's save made a usable regular file where the
            // hostile thing stood.
            platform::SettingsStore again(file);
            EXPECT_EQ(again.integerValue("written"), 42);
            if (lock) {
                EXPECT_EQ(again.integerValue("kept"), 7) << "a bad lock costs the settings nothing";
            }
        }
    }
}

// The layout GNU Stow, yadm or chezmoi's link mode make: the settings file is a relative link into
// the user's dotfiles repository.
struct StowedSettings {
    testenv::ScratchDir dir;
    // The name the program opens, a symbolic link inside the config folder.
    QString file = dir / "config/Harborstead/Harborstead.conf";
    // The regular file in the repository that the link resolves to and that saves must reach.
    QString kept = dir / "dotfiles/harborstead/.config/Harborstead/Harborstead.conf";
    // The link text is relative: from config/Harborstead, the two ".." steps reach the scratch
    // root, and the rest leads into dotfiles.
    const QByteArray linkText = "../../dotfiles/harborstead/.config/Harborstead/Harborstead.conf";
    // Makes both folders, writes the contents to the real file, then creates the link. It returns
    // false if either the write or symlink fails.
    bool make(const QByteArray& contents) {
        dir.makeDir("config/Harborstead");
        dir.makeDir("dotfiles/harborstead/.config/Harborstead");
        return testenv::writeBytes(kept, contents) &&
               ::symlink(linkText.constData(), QFile::encodeName(file).constData()) == 0;
    }
    // Returns the raw link text rather than the resolved path, so the test can compare the exact
    // relative text. readlink does not add a NUL, so only n bytes are taken, and any error gives
    // an empty array.
    QByteArray linkTarget() const {
        char buffer[512] = {};
        const ssize_t n = ::readlink(QFile::encodeName(file).constData(), buffer, sizeof buffer);
        return n > 0 ? QByteArray(buffer, n) : QByteArray();
    }
    // Lists every entry in the folder that holds the path, hidden and system ones included, so a
    // leftover ".lock" or temporary file would show up.
    QStringList entriesBeside(const QString& path) const {
        return QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST(SettingsFile, ASettingsFileLinkedFromADotfilesRepositoryIsReadAndSavedThroughTheLink) {
    StowedSettings stow;
    // The quoted list value holds escaped quotes, which must be read as a normal value and not as
    // damage.
    ASSERT_TRUE(stow.make("[General]\nharborstead.stats.storage_freed=int:1000\nvellomar.pinned_sections_v3=\"list:[\\\"a\\\"]\"\n"));
    Heard heard;
    testing::internal::CaptureStdout();
    {
        platform::SettingsStore store(stow.file);
        EXPECT_EQ(store.integerValue("harborstead.stats.storage_freed"), 1000) << "read through the link";
        EXPECT_EQ(store.stringListValue("vellomar.pinned_sections_v3"), QStringList{"a"});
        store.setInteger("harborstead.stats.storage_freed", 2500);
        // Two setters grouped in one writeTogether; after the store closes, both values must be on
        // disk.
        store.writeTogether([&] {
            store.setBool("onboarded", true);
            store.setString("mode", "trash");
        });
        EXPECT_TRUE(store.lastSaveSucceeded());
    }
    // Empty stdout means the store printed no set-aside report.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing set aside";
    EXPECT_TRUE(heard.notices.isEmpty());
    // A save that replaced the link with a regular file would still leave the name
    // "Harborstead.conf" beside it, so the kind is checked separately.
    EXPECT_EQ(kindAt(stow.file), S_IFLNK) << "the link stays a link";
    EXPECT_EQ(stow.linkTarget(), stow.linkText) << "and leads where the user made it lead";
    EXPECT_EQ(stow.entriesBeside(stow.file), QStringList{"Harborstead.conf"}) << "nothing left beside the link";
    // Checks the repository folder, where a save through the link would put any lock or temporary
    // file.
    EXPECT_EQ(stow.entriesBeside(stow.kept), QStringList{"Harborstead.conf"}) << "no lock or temporary file left";
    const QByteArray saved = testenv::contents(stow.kept);
    EXPECT_TRUE(saved.contains("int:2500")) << saved.constData();
    platform::SettingsStore again(stow.file);
    EXPECT_EQ(again.integerValue("harborstead.stats.storage_freed"), 2500);
    EXPECT_EQ(again.boolValue("onboarded"), true) << "the next start finds the walkthrough done";
    EXPECT_EQ(again.stringListValue("vellomar.pinned_sections_v3"), QStringList{"a"});
}

TEST(SettingsFile, ADamagedFileBehindALinkIsSetAsideBesideItAndTheLinkLeadsToTheFreshOne) {
    StowedSettings stow;
    // Its own settings, one value cut short: damage of its own file, unlike a user's text behind the link.
    const QByteArray damaged =
        "[General]\nharborstead.stats.recent_events=\"data:W3s=\nharborstead.stats.storage_freed=int:1000\n";
    ASSERT_TRUE(stow.make(damaged));
    Heard heard;
    testing::internal::CaptureStdout();
    {
        // Opening alone is enough to set the file aside; nothing is written before the store is
        // destroyed.
        platform::SettingsStore store(stow.file);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("moved it aside"), std::string::npos) << output;
    EXPECT_TRUE(heard.saidContaining("Settings Set Aside", "a line leaves a quote open"));
    // The dated copy sits beside the real file in the repository, not beside the link, and holds
    // the damaged bytes unchanged.
    EXPECT_EQ(testenv::contents(asideOf(stow.kept)), damaged) << "kept, byte for byte, beside the damaged file";
    EXPECT_EQ(kindAt(stow.file), S_IFLNK);
    // Right after setting aside, the link already leads to a regular file again, not to nothing.
    EXPECT_EQ(kindAt(stow.kept), S_IFREG) << "the link leads to a file at once";
    // The next start is a quiet one, and saves go through the same link.
    testing::internal::CaptureStdout();
    {
        platform::SettingsStore store(stow.file);
        store.setInteger("harborstead.stats.storage_freed", 7);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(kindAt(stow.file), S_IFLNK);
    // Reading the repository file by its own path proves the save went through the link to the
    // real file.
    EXPECT_EQ(platform::SettingsStore(stow.kept).integerValue("harborstead.stats.storage_freed"), 7);
}

TEST(SettingsFile, ALineLeavingAQuoteOpenIsDamageAndQtWrittenQuotesAreNot) {
    struct Case {
        const char* name;
        QByteArray text;
        bool open;
    };
    // In the third case, the value is x followed by an escaped backslash, so the quote after it
    // closes. In the sixth, a third quote reopens what the second closed.
    const QList<Case> cases{
        {"plain", "[General]\na=int:1\nb=string:x\n", false},
        {"escaped quotes in a quoted value", "[General]\na=\"list:[\\\"x\\\",\\\"y\\\"]\"\n", false},
        {"an escaped backslash before the closing quote", "a=\"x\\\\\"\nb=1\n", false},
        {"a stray open quote", "note=\"unfinished\n[General]\na=int:1\n", true},
        {"an open quote on the last line", "a=int:1\nnote=\"unfinished", true},
        {"three quotes", "a=\"x\"\"\nb=1\n", true},
    };
    for (const Case& c : cases) EXPECT_EQ(sf::leavesQuoteOpen(c.text), c.open) << c.name;

    // What Qt writes for the values the store keeps never reads as damage.
    testenv::ScratchDir dir;
    const QString file = dir / "Harborstead.conf";
    {
        platform::SettingsStore store(file);
        // These values hold quotes, commas, semicolons, equals signs, backslashes and an empty
        // string, which Qt's INI writer must quote or escape.
        store.setStringList("list", {"a \"quoted\" word", "comma, semicolon; equals=", "back\\slash", ""});
        store.setString("text", " leading space, \"quotes\" and \\ ");
        // The size 3 is given explicitly; the three bytes are a quote, a newline and a backslash.
        store.setData("data", QByteArray("\"\n\\", 3));
    }
    // The checker runs on the bytes Qt actually wrote, not on hand-made text.
    EXPECT_FALSE(sf::leavesQuoteOpen(testenv::contents(file)));
    testing::internal::CaptureStdout();
    platform::SettingsStore store(file);
    // Reopening prints nothing, so the store's own output is not set aside.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(store.stringValue("text"), " leading space, \"quotes\" and \\ ");
}

TEST(SettingsFile, ADamagedFileIsSetAsideKeptAndSaid) {
    testenv::ScratchDir dir;
    const QString file = dir / "Harborstead.conf";
    // The first line opens a quote before [General], so every line after it falls inside that
    // quote.
    const QByteArray damaged = "note=\"unfinished\n[General]\nharborstead.stats.storage_freed=int:1000\n"
                               "harborstead.stats.first_used_date=date:2025-01-01T00:00:00.000Z\n";
    ASSERT_TRUE(testenv::writeBytes(file, damaged));
    Heard heard;
    testing::internal::CaptureStdout();
    {
        platform::SettingsStore store(file);
        // None of the damaged file's values are loaded, not even those after the broken line; the
        // store starts empty.
        EXPECT_FALSE(store.contains("harborstead.stats.storage_freed"));
        store.setInteger("harborstead.stats.storage_freed", 5);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("moved it aside"), std::string::npos) << output;
    // The set-aside copy keeps the damaged bytes, including keys the new file no longer has.
    EXPECT_EQ(testenv::contents(asideOf(file)), damaged) << "the ledger's keys are kept, byte for byte";
    EXPECT_TRUE(heard.saidContaining("Settings Set Aside", "a line leaves a quote open"));
    // The fresh file holds only what was written after setting aside.
    EXPECT_EQ(platform::SettingsStore(file).integerValue("harborstead.stats.storage_freed"), 5);
}

// A folder below the scratch folder made read-only, or holding a file system of 4 MB that is full.
class RefusingFolder {
public:
    // A refusing folder is either read-only or a small file system that can be filled.
    enum class Kind { readOnly, full };
    // Makes "refusing" in the scratch folder. Where mounts are unavailable, it records why and
    // leaves the folder unmounted and not ready.
    RefusingFolder(const testenv::ScratchDir& dir, Kind kind) : m_folder(dir.makeDir("refusing")) {
        if (auto why = m_mounts.unavailableReason()) {
            m_unavailable = *why;
            return;
        }
        if (kind == Kind::full) {
            // A tmpfs mounted over the folder is the file system that fill() fills.
            m_ready = m_mounts.tmpfs(m_folder);
        } else {
            // A read-only bind takes two steps: bind the folder onto itself, then remount that
            // bind with MS_RDONLY. Both must succeed for the folder to count as ready.
            m_ready = m_mounts.bind(m_folder, m_folder) &&
                      ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr,
                              MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        }
    }
    QString folder() const { return m_folder; }
    // Returns nothing only when mounting succeeded; otherwise it returns the recorded reason, or
    // the default in m_unavailable.
    std::optional<QString> unavailable() const { return m_ready ? std::nullopt : std::optional(m_unavailable); }
    // Fills the file system to its last byte, or gives the room back.
    void fill() { testenv::writeBytes(m_folder + "/filler", QByteArray(5 << 20, 'f')); }
    // Removing the 5 << 20 byte filler that fill() wrote frees the space again. The filler is
    // larger than the file system, so writing it ends with the file system full.
    void makeRoom() { QFile::remove(m_folder + "/filler"); }

private:
    QString m_folder;
    testenv::ScratchMounts m_mounts;
    // The default reason, kept when mounting was tried and failed.
    QString m_unavailable = QStringLiteral("the folder could not be mounted");
    bool m_ready = false;
};

TEST(SettingsFile, ASaveToAFullDiskIsSaidOnceWithWhyAndTheValuesReachTheFileOnceThereIsRoom) {
    testenv::ScratchDir dir;
    RefusingFolder disk(dir, RefusingFolder::Kind::full);
    // Skipped, not failed, where this environment cannot mount.
    if (auto why = disk.unavailable()) GTEST_SKIP() << why->toStdString();
    const QString file = disk.folder() + "/Harborstead.conf";
    platform::SettingsStore store(file);
    Heard heard;
    // The window's listener may use the settings while it hears a notice of theirs.
    QList<bool> savedAsHeard;
    // Runs for each notice heard. It records the save state at that moment, then writes a setting,
    // which tries another save on the still-full disk. The count of one notice below shows that
    // this nested failure is not reported again.
    heard.alsoOnEach = [&] {
        savedAsHeard << store.lastSaveSucceeded();
        store.setInteger("heard", savedAsHeard.size());
    };
    store.setInteger("before", 1);
    // The first save succeeds, so the full disk is the only cause of the failures that follow.
    ASSERT_TRUE(store.lastSaveSucceeded());
    disk.fill();
    // Two failing saves in a row still give one notice.
    store.setInteger("ledger", 2);
    store.setInteger("ledger", 3);
    EXPECT_FALSE(store.lastSaveSucceeded());
    ASSERT_EQ(heard.notices.size(), 1) << "said once";
    // The notice comes after lastSaveSucceeded has already turned false.
    EXPECT_EQ(savedAsHeard, QList<bool>{false});
    EXPECT_EQ(heard.notices.first().title, "Settings Not Saved");
    // The message carries the system's own error text for a full device.
    EXPECT_TRUE(heard.notices.first().message.contains("No space left on device")) << heard.notices.first().message.toStdString();
    disk.makeRoom();
    store.setInteger("after", 4);
    EXPECT_TRUE(store.lastSaveSucceeded());
    platform::SettingsStore reread(file);
    EXPECT_EQ(reread.integerValue("before"), 1);
    // The value that failed on the full disk is still in memory and reaches the file with the next
    // successful save.
    EXPECT_EQ(reread.integerValue("ledger"), 3) << "the value that failed to save is saved with the next save";
    EXPECT_EQ(reread.integerValue("after"), 4);
    // A new failure after a success is said again.
    disk.fill();
    // The success at 278 reset the said-once state, so this new failure gives a second notice.
    store.setInteger("later", 5);
    EXPECT_EQ(heard.notices.size(), 2);
}

TEST(SettingsFile, ASaveIntoAReadOnlyFolderIsSaidWithWhy) {
    testenv::ScratchDir dir;
    RefusingFolder folder(dir, RefusingFolder::Kind::readOnly);
    if (auto why = folder.unavailable()) GTEST_SKIP() << why->toStdString();
    // The Harborstead subfolder does not exist and cannot be made on the read-only mount.
    platform::SettingsStore store(folder.folder() + "/Harborstead/Harborstead.conf");
    Heard heard;
    // Both setters run inside one writeTogether, and there is one notice for the group.
    store.writeTogether([&] {
        store.setInteger("a", 1);
        store.setInteger("b", 2);
    });
    EXPECT_FALSE(store.lastSaveSucceeded());
    ASSERT_EQ(heard.notices.size(), 1);
    // The message carries the system's own error text for a read-only file system.
    EXPECT_TRUE(heard.notices.first().message.contains("Read-only file system")) << heard.notices.first().message.toStdString();
}

TEST(SettingsFile, TheStoreAndTheLocationsReadXdgConfigHomeByOneRule) {
    const QString home = platform::homeDirectory();
    // The root, a relative path, the home folder itself and an empty value are all rejected, and
    // each falls back to home/.config.
    for (const QByteArray& value : {QByteArray("/"), QByteArray("relative/config"), home.toUtf8(), QByteArray()}) {
        testenv::VariableOverride config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(platform::SettingsStore::defaultFilePath(), home + "/.config/Harborstead/Harborstead.conf")
            << value.toStdString();
    }
    testenv::ScratchDir dir;
    // The trailing slash does not double: "conf/" yields ".../conf/Harborstead/Harborstead.conf".
    testenv::VariableOverride config("XDG_CONFIG_HOME", QFile::encodeName(dir / "conf/"));
    EXPECT_EQ(platform::SettingsStore::defaultFilePath(), dir / "conf/Harborstead/Harborstead.conf");
    // The store's path and the program's base config folder must agree.
    EXPECT_EQ(platform::SettingsStore::defaultFilePath(), platform::baseFolders().config + "/Harborstead/Harborstead.conf");
}

}  // namespace
