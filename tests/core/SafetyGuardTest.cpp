// SPDX-License-Identifier: GPL-3.0-or-later
// The guard's rules as tables over a fixture home: what may be deleted, listed or touched by hand,
// with the attacks a cleaner must never let through.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <unistd.h>

#include "core/SafetyGuard.h"
#include "core/SafetyRules.h"
#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "support/DeepProtectedLinks.h"
#include "support/TestEnvironment.h"

namespace {

class SafetyGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = scratch.makeDir("home/me");
        store = std::make_unique<platform::SettingsStore>(scratch / "settings.conf");
        guard = std::make_unique<SafetyGuard>(home, store.get());
        scratch.makeDir("home/me/.ssh");
        scratch.writeFile("home/me/.ssh/id_ed25519", 10);
        scratch.makeDir("home/me/Library/Caches");
        scratch.makeDir("home/me/Library/Application Support/Existing");
    }

    // "~/x" names a path under the fixture home; anything else is used as written.
    QString at(const QString& path) const { return path.startsWith("~") ? home + path.mid(1) : path; }

    // Whether the link was made; the test asserts it.
    [[nodiscard]] bool link(const QString& from, const QString& to) const {
        QDir().mkpath(QFileInfo(at(from)).absolutePath());
        return QFile::link(at(to), at(from));
    }

    void ignore(const QStringList& entries) { store->setStringList(SafetyGuard::ignorePathsKey, entries); }

    testenv::ScratchDir scratch;
    QString home;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<SafetyGuard> guard;
};

struct DeleteCase {
    const char* path;
    bool cleaner;    // isSafeToDelete(url, false)
    bool uninstall;  // isSafeToDelete(url, true)
};

TEST_F(SafetyGuardTest, DeletionRulesAsATable) {
    const DeleteCase cases[] = {
        // the root, the home folder and the applications folders, in both modes
        {"/", false, false},
        {"~", false, false},
        {"/Applications", false, false},
        {"~/Applications", false, false},
        // forbidden system prefixes are whole-component prefixes
        {"/usr", false, false},
        {"/usr/lib", false, false},
        {"/usrdata/Library/Caches/x", true, true},
        {"/Library/Preferences/com.apple.finder.plist", false, false},
        // this build's own system folders
        {"/boot/vmlinuz", false, false},
        {"/dev/sda", false, false},
        {"/proc/1/Library/Caches/x", false, false},
        {"/sys/kernel", false, false},
        {"/run/user", false, false},
        {"/lib/x", false, false},
        {"/lib64/x", false, false},
        {"/var/lib/dpkg/Library/Caches/x", false, false},
        // credential places are refused by any name that starts as theirs does (a copy, a vault)
        {"~/.zshrc.bak", false, false},
        {"~/.awsvault", false, false},
        {"~/.ssh/id_ed25519", false, false},
        {"~/Library/Application Support/JetBrains/x", false, true},
        {"~/.config/gh/cache", false, true},
        // caches: the container itself never, its contents yes
        {"~/Library/Caches", false, true},
        {"~/Library/Caches/com.example.app", true, true},
        {"~/Library/Logs", false, true},
        {"~/Library/Logs/app.log", true, true},
        {"~/.Trash", false, false},
        {"~/.Trash/old.txt", true, true},
        // a tool's own cache folder may go as a whole
        {"~/.npm", true, true},  // npm's own folder: its cache, logs and npx downloads
        {"~/.npm/_cacache", true, true},
        {"~/.npm/_cacache/index-v5", true, true},
        {"~/.cache/huggingface/hub", true, true},
        {"~/.cache/huggingface", false, false},  // holds the Hub token (written below)
        {"~/.ollama/models", true, true},
        {"~/.cache/mozilla/firefox/abc.default/cache2", true, true},
        {"~/Code/app/target/debug", true, true},
        // credentials this build adds: model-hub tokens, keyrings, browsers' saved logins and cookies
        {"~/.cache/huggingface/token", false, false},
        {"~/.cache/huggingface/stored_tokens", false, false},
        {"~/.local/share/keyrings/login.keyring", false, false},
        {"~/Library/Caches/Google/Chrome/Default/Cookies", false, false},
        {"~/Library/Caches/Google/Chrome/Default/Login Data", false, false},
        {"~/Library/Caches/Google/Chrome/Default/Login Data-journal", false, false},
        {"~/Library/Caches/Firefox/Profiles/x/logins.json", false, false},
        {"~/Library/Caches/Firefox/Profiles/x/cookies.sqlite-wal", false, false},
        {"~/Library/Caches/Firefox/Profiles/x/key4.db", false, false},
        {"~/Library/Caches/Cookbook/Cookies.txt", true, true},
        // the freedesktop Trash: its contents, never the folders themselves or their records
        {"~/.local/share/Trash/files/old.txt", true, true},
        {"~/.local/share/Trash/files", false, false},
        {"~/.local/share/Trash", false, false},
        {"~/.local/share/Trash/info/old.txt.trashinfo", false, false},
        // the Trash folders of other mounts: their contents only, never the folders or records
        {"/.Trash", false, false},
        {"/media/usb/.Trash", false, false},
        {"/media/usb/.Trash/UID", false, false},
        {"/media/usb/.Trash/UID/files", false, false},
        {"/media/usb/.Trash/UID/info/a.trashinfo", false, false},
        {"/media/usb/.Trash/UID/files/a.txt", true, true},
        {"/media/usb/.Trash-UID", false, false},
        {"/media/usb/.Trash-UID/files", false, false},
        {"/media/usb/.Trash-UID/info", false, false},
        {"/media/usb/.Trash-UID/files/a.txt", true, true},
        // project work and secrets
        {"~/Code/app/src/main.rs", false, false},
        {"~/Code/app/target/debug/build/x/main.rs", true, true},
        {"~/Code/app/.env.local", false, false},
        {"~/Code/app/.env", false, false},
        {"~/Code/app/.git/index", false, false},
        {"~/Code/app/.git", false, false},
        {"~/Downloads/cert.PEM", false, false},
        {"~/Library/Caches/x/vault.kdbx", false, false},
        {"~/Library/Caches/x/server.key", false, false},
        {"~/Library/Caches/x/release.JKS", false, false},
        {"~/Library/Caches/x/Cargo.toml", false, false},
        {"~/Downloads/report.pdf", false, true},
        // ".." segments cannot climb out of a cache
        {"~/Library/Caches/../../.ssh/id_ed25519", false, false},
        {"~/Library/Caches/x/../../..", false, false},
        {"~/Library/Caches/x/../../../..", false, false},
        // relative and empty paths are never judged safe
        {"Library/Caches/x", false, false},
        {"", false, false},
    };
    // A folder is kept for the protected place it holds only where that place is there.
    const QString token = at(QStringLiteral("~/.cache/huggingface/token"));
    EXPECT_TRUE(guard->isSafeToDelete(at(QStringLiteral("~/.cache/huggingface")), false)) << "no token there yet";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(token).path()));
    QFile tokenFile(token);
    ASSERT_TRUE(tokenFile.open(QIODevice::WriteOnly));
    tokenFile.write("hf_token");
    tokenFile.close();
    // The current user's id, as the per-user Trash folders of a mount name it.
    const QString uid = platform::trashDirectoriesOnMount("/").first().section('/', -1);
    for (const DeleteCase& c : cases) {
        const QString path = at(QString(c.path).replace("UID", uid));
        EXPECT_EQ(guard->isSafeToDelete(path, false), c.cleaner) << c.path;
        EXPECT_EQ(guard->isSafeToDelete(path, true), c.uninstall) << c.path << " (uninstalling)";
    }
}

TEST_F(SafetyGuardTest, AncestorsOfHomeAreNeverDeletable) {
    for (QString ancestor = QFileInfo(home).path(); ancestor != "/"; ancestor = QFileInfo(ancestor).path()) {
        EXPECT_FALSE(guard->isSafeToDelete(ancestor, true)) << ancestor.toStdString();
        EXPECT_TRUE(guard->isProtectedSystemPath(ancestor)) << ancestor.toStdString();
    }
}

TEST_F(SafetyGuardTest, ALinkIsJudgedAtItsOwnPlaceAndWhatLiesThroughItWhereItIs) {
    ASSERT_TRUE(link("~/Library/Caches/evil", "~/.ssh"));
    ASSERT_TRUE(link("~/Library/Caches/key", "~/.ssh/id_ed25519"));
    // Removing a link removes the link: in a cache it may go, whatever it points at.
    for (const char* path : {"~/Library/Caches/evil", "~/Library/Caches/key"}) {
        EXPECT_TRUE(guard->isSafeToDelete(at(path), false)) << path;
        EXPECT_FALSE(guard->isUserScannableFile(at(path))) << path;
    }
    EXPECT_FALSE(guard->isSafeToDelete(at("~/Library/Caches/evil/id_ed25519"), false));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/Library/Caches/evil/id_ed25519"), true));
    // A link among the credentials is judged there, even when it points into a cache.
    scratch.makeDir("home/me/.cache/pip");
    ASSERT_TRUE(link("~/.ssh/config", "~/.cache/pip"));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.ssh/config"), false));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.ssh/config"), true));
    // The link itself is not protected (removing it leaves the target), what lies through it is.
    EXPECT_FALSE(guard->isProtectedSystemPath(at("~/Library/Caches/evil")));
    EXPECT_FALSE(guard->isProtectedSystemPath(at("~/Library/Caches/key")));
    EXPECT_TRUE(guard->isProtectedSystemPath(at("~/Library/Caches/evil/id_ed25519")));
    // ".." after a link climbs from the target's parent, as the kernel would.
    EXPECT_FALSE(guard->isSafeToDelete(at("~/Library/Caches/evil/../.ssh/id_ed25519")));
}

TEST_F(SafetyGuardTest, AHomeReachedThroughALinkStillProtectsItsInside) {
    const QString viaLink = scratch / "home-link";
    ASSERT_TRUE(QFile::link(home, viaLink));
    SafetyGuard linked(viaLink, store.get());
    EXPECT_FALSE(linked.isSafeToDelete(home + "/.ssh/id_ed25519", true));
    EXPECT_FALSE(linked.isSafeToDelete(viaLink + "/.ssh/id_ed25519", true));
    EXPECT_FALSE(linked.isSafeToDelete(home, true));
    EXPECT_TRUE(linked.isProtectedSystemPath(home + "/.ssh"));
    EXPECT_TRUE(linked.isSafeToDelete(viaLink + "/Library/Caches/com.example.app"));
}

// A protected place is its name, or its name and a version ("AndroidStudio2024.1", "blender/4.2"),
// or a copy of it: a folder of the user's whose name only starts the same way is theirs to list
// and remove, and so is a folder holding only such look-alikes. Credentials alone are refused by
// any name starting as theirs does (".zshrc.bak", aws-vault's ".awsvault").
TEST_F(SafetyGuardTest, APlaceIsItsNameAndAVersionNeverANameThatStartsTheSameWay) {
    struct Case {
        const char* path;
        bool place;  // refused by the protected-place test, listed by no finder
    };
    const Case cases[] = {
        {"~/.config/JetBrains/IdeaIC2024.2/options/ide.general.xml", true},
        {"~/.config/JetBrainsMono-font-src/build.sh", false},
        {"~/.config/blender/4.2/config/userpref.blend", true},
        {"~/.config/blender-addons-dev/addon.txt", false},
        {"~/.config/unity3d/Editor/prefs.txt", true},
        {"~/.config/unity3d-notes/todo.txt", false},
        {"~/.config/Google/AndroidStudio2024.1/options/other.xml", true},
        {"~/.config/Google/AndroidStudioPreview2024.2/options/other.xml", true},
        {"~/.config/Google/AndroidStudioNotes/todo.txt", false},
        {"~/.config/Google/AndroidStudio-themes/dark.txt", false},
        {"~/.config/gh/hosts.yml", true},
        {"~/.config/ghostty/config.txt", false},
        {"~/.config/gcloud-notes/todo.txt", false},
        {"~/.zshrc.bak", true},
        {"~/.awsvault/keys.txt", true},
        {"~/.local/share/JetBrains/IdeaIC2024.2/plugin.jar", true},
        {"~/.local/share/JetBrainsToolboxNotes/list.txt", false},
    };
    for (const Case& c : cases) scratch.writeFile(at(c.path).mid(scratch.path().size() + 1), 10);
    // A folder holding only a look-alike holds no place.
    scratch.writeFile("home/me/.local/share/Google/AndroidStudioNotes/todo.txt", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(guard->isProtectedSystemPath(at(c.path)), c.place);
        EXPECT_EQ(guard->isUserScannableFile(at(c.path)), !c.place);
        const QString folder = QFileInfo(at(c.path)).path();
        if (!folder.endsWith("/me")) {
            EXPECT_EQ(guard->isProtectedSystemPath(folder), c.place) << folder.toStdString();
        }
    }
    // The folder holding a versioned place is locked for it; one holding only a look-alike is not.
    EXPECT_TRUE(guard->isProtectedSystemPath(at("~/.config/Google")));
    EXPECT_FALSE(guard->isProtectedSystemPath(at("~/.local/share/Google")));
    const SafetyEvaluation lookAlike = guard->evaluate(at("~/.config/blender-addons-dev/addon.txt"));
    EXPECT_NE(lookAlike.status, SafetyStatusCategory::systemProtected) << lookAlike.headline.toStdString();
}

// The user's links among the protected places (a ~/.config linked into a dotfiles repository, an
// application's folder in it linked elsewhere, a credential folder itself a link): each place is
// refused by its real path as by the path through the link, for removal and for listing alike,
// and so is every folder holding it; the user's own files beside them stay theirs.
TEST_F(SafetyGuardTest, AProtectedPlaceReachedThroughTheUsersLinksIsRefusedWhereItReallyIs) {
    scratch.writeFile("home/me/dotfiles-config/JetBrains/IdeaIC2024.2/options/ide.general.xml", 10);
    scratch.writeFile("home/me/dotfiles-config/JetBrainsMono-font-src/build.sh", 10);
    scratch.writeFile("home/me/dotfiles/Google/AndroidStudio2024.1/options/other.xml", 10);
    scratch.writeFile("home/me/dotfiles/Google/AndroidStudioNotes/todo.txt", 10);
    scratch.writeFile("home/me/dotfiles/gnupg/private-keys-v1.d/key.txt", 10);
    scratch.writeFile("home/me/dotfiles/notes.txt", 10);
    // A versioned place that is itself a link, to a folder named as nothing the tables know.
    scratch.writeFile("home/me/studio-settings/options/other.xml", 10);
    scratch.writeFile("home/me/studio-notes/todo.txt", 10);
    ASSERT_TRUE(link("~/.config", "~/dotfiles-config"));
    ASSERT_TRUE(link("~/dotfiles-config/Google", "~/dotfiles/Google"));
    ASSERT_TRUE(link("~/.gnupg", "~/dotfiles/gnupg"));
    ASSERT_TRUE(link("~/dotfiles/Google/AndroidStudio2023.3", "~/studio-settings"));
    ASSERT_TRUE(link("~/dotfiles/Google/AndroidStudioNotesLink", "~/studio-notes"));
    struct Case {
        const char* path;
        bool place;
    };
    const Case cases[] = {
        {"~/.config/JetBrains/IdeaIC2024.2/options/ide.general.xml", true},
        {"~/dotfiles-config/JetBrains/IdeaIC2024.2/options/ide.general.xml", true},
        {"~/dotfiles-config/JetBrains/IdeaIC2024.2", true},
        {"~/dotfiles-config/JetBrains", true},
        {"~/dotfiles-config", true},
        {"~/dotfiles/Google/AndroidStudio2024.1/options/other.xml", true},
        {"~/dotfiles/Google/AndroidStudio2024.1", true},
        {"~/dotfiles/Google", true},
        {"~/dotfiles", true},
        {"~/dotfiles/gnupg/private-keys-v1.d/key.txt", true},
        {"~/dotfiles/gnupg", true},
        {"~/dotfiles-config/JetBrainsMono-font-src/build.sh", false},
        {"~/dotfiles/Google/AndroidStudioNotes/todo.txt", false},
        {"~/dotfiles/notes.txt", false},
        {"~/studio-settings/options/other.xml", true},
        {"~/studio-settings", true},
        {"~/studio-notes/todo.txt", false},
    };
    const SafetyContext context = guard->snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(guard->isProtectedSystemPath(at(c.path), context), c.place);
        if (!QFileInfo(at(c.path)).isFile()) continue;
        EXPECT_EQ(guard->isUserScannableFile(at(c.path), context), !c.place);
        // The listing of the file's folder answers as the file test does.
        const QFileInfo file(at(c.path));
        EXPECT_EQ(guard->listingOf(file.path(), context).admits(file.fileName()), !c.place);
    }
    // Credentials stay refused by their real path even to an application's uninstaller.
    EXPECT_FALSE(guard->isSafeToDelete(at("~/dotfiles/gnupg/private-keys-v1.d/key.txt"), context, true));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/dotfiles-config/JetBrains/IdeaIC2024.2"), context, false));
}

TEST_F(SafetyGuardTest, TheIgnoreListIsReadAtEveryCallAndMatchedAfterNormalising) {
    const QString keep = at("~/Library/Caches/keep");
    EXPECT_TRUE(guard->isSafeToDelete(keep));
    scratch.makeDir("home/me/Library/Caches/linked-target");
    ASSERT_TRUE(link("~/cachelink", "~/Library/Caches/linked-target"));
    ignore({"~/Library/Caches/keep", home + "/Library/Caches/slash/", home + "/cachelink", "",
            home + "/Library/Caches/holder/inner", "relative/path"});

    struct Case {
        const char* path;
        bool deletable;
        bool listable;
    } const cases[] = {
        {"~/Library/Caches/keep", false, false},
        {"~/Library/Caches/keep/child/file", false, false},
        {"~/Library/Caches/keeper", true, true},
        {"~/Library/Caches/slash", false, false},
        {"~/Library/Caches/slash/x", false, false},
        {"~/Library/Caches/linked-target/x", false, false},
        {"~/Library/Caches/holder", false, true},  // deleting it would take the ignored folder along
        {"~/Library/Caches/holder/inner/x", false, false},
        {"~/Library/Caches/other", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guard->isSafeToDelete(at(c.path)), c.deletable) << c.path;
        EXPECT_EQ(guard->isUserScannableFile(at(c.path)), c.listable) << c.path;
    }
    ignore({});
    EXPECT_TRUE(guard->isSafeToDelete(keep));
}

TEST_F(SafetyGuardTest, ScannableFilesAsATable) {
    const std::pair<const char*, bool> cases[] = {
        {"~/Downloads/report.pdf", true},
        {"~/Downloads/cert.PEM", true},  // no extension rule when listing
        {"~/Downloads/cert.pem", true},
        {"~/Downloads/server.key", false},
        {"~/Downloads/vault.kdbx", false},
        {"~/Code/app/.env", false},
        {"~/Code/app/.env.production", false},
        {"~/Code/app/.git/objects/pack/x.pack", false},
        {"~/Code/app/src/main.rs", true},
        {"~/.ssh/config", false},
        {"~/.gitconfig", false},
        // What a removal of the user's pick refuses is not listed: one verdict from the list to the act.
        {"~/.config/gh/hosts.yml", false},
        {"~/.rustup/toolchains/stable/lib/librustc.so", false},
        {"~/.pyenv/versions/3.12.1/lib/libpython3.12.a", false},
        {"~/.local/share/Steam/game.pak", true},
        {"~/.cache/huggingface/token", false},
        {"~/.config/google-chrome/Default/Login Data", false},
        {"/usr/share/big.iso", false},
        {"/var/lib/docker/overlay2/x", false},
        {"/", false},
        {"~", false},
        {"/Applications", false},
        {"~/Applications", false},
        {"~/Applications/Tool.app", true},
        {"relative.txt", false},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(guard->isUserScannableFile(at(path)), expected) << path;
}

TEST_F(SafetyGuardTest, ProtectedSystemPathsAsATable) {
    const std::pair<const char*, bool> cases[] = {
        {"/usr", true},
        {"/usr/lib/libc.so", true},
        {"/usrdata", false},
        {"/etc/passwd", true},
        {"/Library/Preferences/com.apple.", true},
        {"/Library/Preferences/com.apple.finder.plist", false},
        {"/boot", true},
        {"/var/lib/apt", true},
        {"/", true},
        {"~", true},
        {"~/", true},
        {"~/.zshrc.bak", true},
        {"~/.ssh", true},
        {"~/Downloads/../.ssh/id_ed25519", true},
        {"~/Downloads/./report.pdf", false},
        {"~/Downloads/x/../../", true},
        {"~/.cache/huggingface/token", true},
        {"~/.mozilla/firefox/x.default/cookies.sqlite", true},
        {"~/Downloads/report.pdf", false},
        {"~/Library/Caches", false},
        {"/Applications", false},
        {"~/Applications", false},
        {"relative/path", true},
        {"", true},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(guard->isProtectedSystemPath(at(path)), expected) << path;
}

// The user's removable volumes (/media/<user>/<volume>, /run/media/<user>/<volume>) hold the
// user's files: the disk lens may remove them, Large Files and the duplicate finder may list and
// remove them. The folders the desktop mounts them in are the system's, like the rest of /run.
TEST_F(SafetyGuardTest, TheUsersRemovableVolumesAreTheirsTheFoldersHoldingThemAreNot) {
    struct Case {
        const char* path;
        bool listable;    // Large Files and the duplicate finder list it (and may remove it)
        bool protectedPlace;  // the disk lens and the deletion engine never remove it
    };
    const Case cases[] = {
        {"/media/alex/USB STICK/photos/trip.jpg", true, false},
        {"/media/alex/USB STICK/photos", true, false},
        {"/run/media/alex/Backup/film.mkv", true, false},
        {"/run/media/alex/Backup/films", true, false},
        {"/media/usb0/film.mkv", true, false},  // a volume mounted straight in /media
        {"/media/bob/Stick/notes.txt", true, false},  // another user's: the system's permissions decide
        {"/media", false, true},
        {"/media/alex", false, true},
        {"/run/media", false, true},
        {"/run/media/alex", false, true},
        {"/run/user/1000/bus", false, true},
        {"/mediathek/alex/film.mkv", true, false},  // only whole components count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(guard->isUserScannableFile(c.path), c.listable);
        EXPECT_EQ(guard->isProtectedSystemPath(c.path), c.protectedPlace);
    }
}

TEST_F(SafetyGuardTest, BrowserNamesProtectOnlyInsideApplicationData) {
    // A browser's "History" or "Cookies" is a credential store; the user's own folder of that name
    // is ordinary, to list, pick and remove by hand.
    struct Case {
        const char* path;
        bool isCredential;
    };
    const Case cases[] = {
        {"~/Documents/History", false},
        {"~/Documents/History/rome.odt", false},
        {"~/Pictures/Sessions/shoot-1.jpg", false},
        {"~/Music/Bookmarks", false},
        {"~/Documents/Cookies/recipe.txt", false},
        {"~/.config/google-chrome/Default/History", true},
        {"~/.config/google-chrome/Default/Sessions/Session_1", true},
        {"~/.var/app/com.google.Chrome/config/google-chrome/Default/Cookies", true},
        {"~/snap/chromium/common/chromium/Default/Web Data", true},
        {"~/Library/Application Support/Google/Chrome/Default/Bookmarks", true},
        {"~/.mozilla/firefox/ab12.default/cookies.sqlite", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(guard->isProtectedSystemPath(at(c.path)), c.isCredential);
        EXPECT_EQ(guard->isUserScannableFile(at(c.path)), !c.isCredential);
        EXPECT_EQ(guard->evaluate(at(c.path)).status == SafetyStatusCategory::systemProtected, c.isCredential);
    }
}

TEST_F(SafetyGuardTest, MountPointsAreProtected) {
    QFile mounts("/proc/self/mounts");
    ASSERT_TRUE(mounts.open(QIODevice::ReadOnly));
    int checked = 0;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2) continue;
        const QString point = QString::fromUtf8(fields[1]).replace("\\040", " ");
        if (!QFileInfo(point).isDir() || QFileInfo(point).isSymLink()) continue;
        EXPECT_TRUE(guard->isProtectedSystemPath(point)) << point.toStdString();
        EXPECT_FALSE(guard->isSafeToDelete(point, true)) << point.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(SafetyGuardTest, ClassifyFollowsTheDeletionRuleThenTheCategory) {
    const QString cache = at("~/Library/Caches/com.example.app");
    const QString document = at("~/Downloads/report.pdf");
    EXPECT_EQ(guard->classify(cache, ScanCategoryID::systemJunk), SafetyLevel::safe);
    EXPECT_EQ(guard->classify(cache, ScanCategoryID::trashBins), SafetyLevel::safe);
    EXPECT_EQ(guard->classify(cache, ScanCategoryID::developerJunk), SafetyLevel::caution);
    EXPECT_EQ(guard->classify(cache, ScanCategoryID::appLeftovers), SafetyLevel::caution);
    EXPECT_EQ(guard->classify(cache, ScanCategoryID::largeFiles), SafetyLevel::caution);
    for (ScanCategoryID category : ScanCategories::allCases())
        EXPECT_EQ(guard->classify(document, category), SafetyLevel::danger);
}

TEST_F(SafetyGuardTest, ProjectAndCompilerOutputTests) {
    EXPECT_TRUE(guard->isProjectSourceOrManifest("/p/Makefile"));
    EXPECT_TRUE(guard->isProjectSourceOrManifest("/p/release.P12"));
    EXPECT_TRUE(guard->isProjectSourceOrManifest("/p/view.TSX"));
    EXPECT_TRUE(guard->isProjectSourceOrManifest("/p/.gitignore"));
    EXPECT_FALSE(guard->isProjectSourceOrManifest("/p/photo.jpg"));
    EXPECT_FALSE(guard->isProjectSourceOrManifest("/p/.profile"));
    EXPECT_TRUE(guard->isInsideCompilerOutputDirectory("/p/.turbo/cache/x"));
    EXPECT_TRUE(guard->isInsideCompilerOutputDirectory("/u/Library/Developer/Xcode/DerivedData/x"));
    EXPECT_FALSE(guard->isInsideCompilerOutputDirectory("/p/.cargo/registry/x"));
}

}  // namespace

namespace {

TEST_F(SafetyGuardTest, ARelativePathIsInvalidNotProtected) {
    const SafetyContext context = guard->snapshot();
    for (const char* path : {"relative/path", ".cache/pip", "", "./x"}) {
        EXPECT_EQ(guard->protectedSystemPathRefusal(path, context), PathRefusal::invalidPath) << path;
        EXPECT_TRUE(guard->isProtectedSystemPath(path)) << path;  // still refused by the yes/no question
        EXPECT_FALSE(guard->isSafeToDelete(path)) << path;
    }
    EXPECT_EQ(guard->protectedSystemPathRefusal(at("~/.ssh/id_ed25519"), context), PathRefusal::protectedLocation);
    EXPECT_EQ(guard->protectedSystemPathRefusal(home, context), PathRefusal::protectedLocation);
    EXPECT_EQ(guard->protectedSystemPathRefusal(at("~/Downloads/x.zip"), context), PathRefusal::none);
}

TEST_F(SafetyGuardTest, ASnapshotJudgesLikeAFreshReadUntilTheSettingsChange) {
    scratch.writeFile("home/me/.cache/pip/a/x.bin", 1);
    scratch.writeFile("home/me/.cache/pip/b/y.bin", 1);
    ignore({"~/.cache/pip/b"});
    const SafetyContext before = guard->snapshot();
    for (const char* path : {"~/.cache/pip/a", "~/.cache/pip/b", "~/.ssh", "~/Documents/x", "/usr/lib"}) {
        EXPECT_EQ(guard->isSafeToDelete(at(path), before), guard->isSafeToDelete(at(path))) << path;
        EXPECT_EQ(guard->isProtectedSystemPath(at(path), before), guard->isProtectedSystemPath(at(path))) << path;
    }
    // The snapshot holds the rules of its moment; a clean takes a fresh one.
    ignore({"~/.cache/pip/a"});
    EXPECT_TRUE(guard->isSafeToDelete(at("~/.cache/pip/a"), before));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.cache/pip/a"), guard->snapshot()));
    EXPECT_TRUE(guard->isSafeToDelete(at("~/.cache/pip/b"), guard->snapshot()));
}

TEST_F(SafetyGuardTest, DotDotIsJudgedLexicallyAndAsTheKernelWouldFollowIt) {
    scratch.writeFile("home/me/.cache/pip/sub/keep.bin", 1);
    ASSERT_TRUE(link("~/.cache/jump", "~/.cache/pip/sub"));
    ASSERT_TRUE(link("~/.cache/pip/out", "~/.ssh"));
    scratch.writeFile("home/me/.ssh/id_ed25519", 1);
    // Lexically "~/.cache" (a container), though the kernel would reach "~/.cache/pip".
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.cache/jump/..")));
    // Lexically inside the pip cache, but the kernel would reach the credentials.
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.cache/pip/out/../.ssh/id_ed25519")));
    // Plain forms are unaffected.
    EXPECT_TRUE(guard->isSafeToDelete(at("~/.cache/pip/sub/x/..")));
    EXPECT_TRUE(guard->isSafeToDelete(at("~/.cache/pip/sub")));
}

// GPT4All and DiffusionBee keep their downloaded models in their own data folder, beside the
// user's saved chats, local documents, prompts and generated images: the model and cache entries
// may go, the folder whole and everything else in it may not, whichever way the path reaches it.
TEST_F(SafetyGuardTest, AnApplicationsDataFolderGivesUpItsModelsNeverTheUsersWorkBesideThem) {
    struct Case {
        const char* path;
        bool admitted;
    };
    const Case cases[] = {
        {"~/.local/share/nomic.ai/GPT4All/Meta-Llama-3-8B-Instruct.Q4_0.gguf", true},
        {"~/.local/share/nomic.ai/GPT4All/ggml-model.BIN", true},
        {"~/.local/share/nomic.ai/GPT4All/models", true},
        {"~/.local/share/nomic.ai/GPT4All/models/nomic-embed.gguf", true},
        {"~/.local/share/nomic.ai/GPT4All/cache", true},
        {"~/.diffusionbee/downloads", true},
        {"~/.diffusionbee/models/sd-v1-5.ckpt", true},
        {"~/.diffusionbee/cache", true},
        // the folders whole, and the user's work beside the models
        {"~/.local/share/nomic.ai/GPT4All", false},
        {"~/.local/share/nomic.ai/GPT4All/gpt4all-5f1c2d.chat", false},
        {"~/.local/share/nomic.ai/GPT4All/localdocs_v2.db", false},
        {"~/.local/share/nomic.ai/GPT4All/.gguf", false},  // a hidden file, not a model
        {"~/.local/share/nomic.ai/GPT4All/chats/gguf-notes.txt", false},
        {"~/.diffusionbee", false},
        {"~/.diffusionbee/images/astronaut.png", false},
        {"~/.diffusionbee/prompts.json", false},
        {"~/.diffusionbee/models/../images", false},
    };
    for (const Case& c : cases) EXPECT_EQ(guard->isSafeToDelete(at(c.path), false), c.admitted) << c.path;
    // A models folder that is a link to the images: what lies through it is judged where it is.
    scratch.writeFile("home/me/.diffusionbee/images/astronaut.png", 10);
    ASSERT_TRUE(link("~/.diffusionbee/models", "~/.diffusionbee/images"));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.diffusionbee/models/astronaut.png"), false));
    EXPECT_TRUE(guard->isSafeToDelete(at("~/.diffusionbee/models"), false));  // only the link goes
}

}  // namespace

namespace {

TEST_F(SafetyGuardTest, AContextNotTakenByTheGuardIsNeverTrusted) {
    scratch.writeFile("home/me/.ssh/id_ed25519", 1);
    const SafetyContext blank;
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.ssh/id_ed25519"), blank, true));
    EXPECT_TRUE(guard->isProtectedSystemPath(at("~/.ssh/id_ed25519"), blank));
    EXPECT_TRUE(guard->isProtectedSystemPath(home, blank));
}

}  // namespace

namespace {

// The cache, config and data folders moved by the XDG variables (outside the home, as a second
// disk would have them): caches there are admitted as under ~/.cache, and the credentials and
// settings the rules name under ~/.cache, ~/.config and ~/.local/share are refused there exactly
// as they are at home.
class MovedBaseFoldersTest : public SafetyGuardTest {
protected:
    void SetUp() override {
        SafetyGuardTest::SetUp();
        cacheHome = scratch.makeDir("xdgcache");
        configHome = scratch.makeDir("xdgconfig");
        dataHome = scratch.makeDir("xdgdata");
        for (const char* file : {"xdgcache/huggingface/token", "xdgcache/huggingface/hub/models--gpt2/blob",
                                 "xdgcache/google-chrome/Default/Cache/data_0", "xdgconfig/github-copilot/hosts.json",
                                 "xdgconfig/github-copilot/logs/copilot.log", "xdgconfig/Code/User/settings.json",
                                 "xdgconfig/Code/Cache/data_1", "xdgconfig/google-chrome/Default/Cookies",
                                 "xdgconfig/google-chrome/Default/GPUCache/data_2", "xdgdata/keyrings/login.keyring"})
        {
            scratch.writeFile(file, 10);
            // The same tree in the home layout, to judge against.
            scratch.writeFile(homeLayout(file).mid(scratch.path().size() + 1), 10);
        }
    }

    // The home-layout form of a fixture path written as "xdgcache/…", "$C/…" and the like.
    QString homeLayout(QString path) const {
        path.replace(QRegularExpression("^(xdgcache|\\$C)"), home + "/.cache");
        path.replace(QRegularExpression("^(xdgconfig|\\$F)"), home + "/.config");
        path.replace(QRegularExpression("^(xdgdata|\\$D)"), home + "/.local/share");
        return path;
    }

    // "$C/x", "$F/x" and "$D/x" name paths in the moved cache, config and data folders.
    QString moved(const QString& path) const {
        if (path.startsWith("$C")) return cacheHome + path.mid(2);
        if (path.startsWith("$F")) return configHome + path.mid(2);
        if (path.startsWith("$D")) return dataHome + path.mid(2);
        return at(path);
    }

    QString cacheHome, configHome, dataHome;
    std::unique_ptr<testenv::VariableOverride> cacheVariable, configVariable, dataVariable;

    void moveBaseFolders() {
        cacheVariable = std::make_unique<testenv::VariableOverride>("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
        configVariable = std::make_unique<testenv::VariableOverride>("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        dataVariable = std::make_unique<testenv::VariableOverride>("XDG_DATA_HOME", QFile::encodeName(dataHome));
    }
};

TEST_F(MovedBaseFoldersTest, CachesThereAreAdmittedAndCredentialsAndSettingsRefused) {
    moveBaseFolders();
    const DeleteCase cases[] = {
        // the cache home: its entries are caches, the folder itself a container
        {"$C/google-chrome", true, true},
        {"$C/google-chrome/Default/Cache/data_0", true, true},
        {"$C/huggingface/hub", true, true},
        {"$C", false, false},
        // the Hugging Face sign-in, and every folder holding it
        {"$C/huggingface/token", false, false},
        {"$C/huggingface", false, false},
        // the config home: caches beside settings and sign-ins
        {"$F/Code/Cache", true, true},
        {"$F/Code/User/settings.json", false, false},  // a settings file, and a source file by its name
        {"$F/Code/User", false, true},
        {"$F/Code", false, true},
        {"$F/github-copilot/logs", true, true},
        {"$F/github-copilot/hosts.json", false, false},
        {"$F/github-copilot", false, false},
        {"$F/google-chrome/Default/GPUCache", true, true},
        {"$F/google-chrome/Default/Cookies", false, false},
        {"$F/google-chrome/Default", false, true},
        // the data home: the keyrings
        {"$D/keyrings/login.keyring", false, false},
        {"$D/keyrings", false, false},
    };
    const SafetyContext context = guard->snapshot();
    for (const DeleteCase& c : cases) {
        EXPECT_EQ(guard->isSafeToDelete(moved(c.path), context, false), c.cleaner) << c.path;
        EXPECT_EQ(guard->isSafeToDelete(moved(c.path), context, true), c.uninstall) << c.path << " (uninstall)";
        // ... exactly as the same place in the home layout is judged.
        for (bool uninstall : {false, true})
            EXPECT_EQ(guard->isSafeToDelete(moved(c.path), context, uninstall),
                      guard->isSafeToDelete(homeLayout(c.path), context, uninstall))
                << c.path << (uninstall ? " (uninstall)" : "");
    }
    for (const char* credential : {"$C/huggingface/token", "$F/github-copilot/hosts.json", "$F/google-chrome/Default/Cookies",
                                   "$D/keyrings/login.keyring"}) {
        EXPECT_EQ(guard->protectedSystemPathRefusal(moved(credential), context), PathRefusal::protectedLocation)
            << credential;
        EXPECT_FALSE(guard->isUserScannableFile(moved(credential), context)) << credential;
    }
}

// Without the variables the same folders are ordinary folders outside home: nothing there is a
// cache, and the home layout keeps its own rules.
TEST_F(MovedBaseFoldersTest, WithoutTheVariablesTheFoldersAreNoCaches) {
    testenv::VariableOverride cache("XDG_CACHE_HOME", QByteArray());
    testenv::VariableOverride config("XDG_CONFIG_HOME", QByteArray());
    const SafetyContext context = guard->snapshot();
    for (const char* path : {"$C/google-chrome", "$F/Code/Cache", "$F/github-copilot/logs"})
        EXPECT_FALSE(guard->isSafeToDelete(moved(path), context, false)) << path;
    EXPECT_TRUE(guard->isSafeToDelete(at("~/.cache/google-chrome"), context, false));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.cache/huggingface/token"), context, false));
}

}  // namespace

namespace {

// Every regular file below `root`, as full paths.
QStringList filesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

}  // namespace

// A finder judges each folder once and each file of it by its name: for every regular file of a
// home holding credentials, settings, secrets by name, browser stores, ignored entries, a folder
// linked into a protected place and moved base folders, the folder's listing answers exactly as
// the file test does, and the table's expectations hold through both.
TEST_F(MovedBaseFoldersTest, AFolderListingAnswersAsTheFileTestForEveryFile) {
    moveBaseFolders();
    for (const char* file :
         {"Documents/report.pdf", "Documents/server.key", "Documents/vault.kdbx", "Documents/History",
          "Code/app/.env", "Code/app/.env.production", "Code/app/main.rs", "Code/app/.git/config",
          "Code/app/.git/objects/pack/x.pack", ".ssh/config", ".gitconfig", ".git-credentials", ".config/git/config",
          ".config/git/ignore", ".config/gh/hosts.yml", ".config/google-chrome/Default/Cookies",
          ".config/google-chrome/Default/Cookies-journal", ".config/google-chrome/Default/Preferences",
          ".pyenv/versions/3.12.1/lib/libpython3.12.a", ".local/share/Steam/game.pak", "Ignored/a.bin",
          "Ignored/deeper/b.bin", "Mixed/ignored.bin", "Mixed/kept.bin", "Downloads/.env", "Downloads/film.mkv", "Applications"})
        scratch.writeFile("home/me/" + QString(file), 10);
    // Files whose names complete a Trash's place, and a Trash's own parts.
    const QString uid = QString::number(::getuid());
    for (const QString& file : {"usb/.Trash-" + uid, "usb/.Trash-" + uid + "x", "Backup/.Trash/" + uid,
                                QString(".local/share/Trash"), QString("Backup/Trash")})
        scratch.writeFile("home/me/" + file, 10);
    for (const char* file : {"xdgdata/Trash/files/old.bin", "xdgdata/Trash/info/old.bin.trashinfo"})
        scratch.writeFile(file, 10);
    ASSERT_TRUE(link("~/Downloads/keys", "~/.ssh"));
    ignore({"~/Ignored", "~/Mixed/ignored.bin"});

    const SafetyContext context = guard->snapshot();
    QStringList files = filesBelow(home) + filesBelow(cacheHome) + filesBelow(configHome) + filesBelow(dataHome);
    files << home + "/Downloads/keys/config";  // through the link: the place it leads to is judged
    int admitted = 0;
    for (const QString& file : files) {
        const qsizetype slash = file.lastIndexOf('/');
        const SafetyGuard::FolderListing listing = guard->listingOf(file.left(slash), context);
        const bool expected = guard->isUserScannableFile(file, context);
        EXPECT_EQ(listing.admits(file.mid(slash + 1)), expected) << file.toStdString();
        admitted += expected ? 1 : 0;
    }
    const std::pair<const char*, bool> expectations[] = {
        {"~/Documents/report.pdf", true},    {"~/Documents/server.key", false}, {"~/Documents/History", true},
        {"~/Code/app/.env.production", false}, {"~/Code/app/main.rs", true},    {"~/.git-credentials", false},
        {"~/.config/git/ignore", true},      {"~/.config/google-chrome/Default/Cookies-journal", false},
        {"~/Ignored/deeper/b.bin", false},   {"~/Mixed/ignored.bin", false},    {"~/Mixed/kept.bin", true},
        {"~/Downloads/keys/config", false},  {"~/Downloads/film.mkv", true},    {"$F/google-chrome/Default/Cookies", false},
        {"$C/huggingface/hub/models--gpt2/blob", true},  {"$D/Trash/info/old.bin.trashinfo", false},
        {"~/.local/share/Trash", false},     {"~/Backup/Trash", true},
    };
    for (const auto& [path, expected] : expectations) {
        const QString file = moved(path);
        const qsizetype slash = file.lastIndexOf('/');
        EXPECT_EQ(guard->listingOf(file.left(slash), context).admits(file.mid(slash + 1)), expected) << path;
    }
    EXPECT_GT(admitted, 5);
    EXPECT_LT(admitted, files.size());
}

// A walk below a folder the guard refused asks again only where a name the shape rules read
// leads: for every place those rules admit (each marker of their tables below the home and below
// a user's folder, the Flatpak, model-store, state-log and Trash layouts, the moved base folders),
// no folder above it that the guard says refuses what unread names reach is reached from by
// unread names alone; and the folders a sweep meets say so where nothing below them can go.
TEST_F(MovedBaseFoldersTest, WhatUnreadNamesReachBelowARefusedFolderIsRefusedAsTheGuardSays) {
    const QString uid = QString::number(::getuid());
    for (const bool movedFolders : {false, true}) {
        SCOPED_TRACE(movedFolders ? "moved base folders" : "home layout");
        if (movedFolders) moveBaseFolders();
        QStringList places;
        QStringList fragments = SafetyRules::safeToCleanMarkers() + SafetyRules::freedesktopTrashMarkers();
        for (const QString& fragment : std::as_const(fragments))
            places << home + fragment + "entry/deeper" << home + "/Downloads/plain" + fragment + "entry";
        for (const SafetyRules::AppDataModelStore& store : SafetyRules::appDataModelStores())
            for (const QString& entry : store.admittedEntries)
                places << home + "/.local/share" + store.folder + "/" + QString(entry).replace("*", "weights") + "/x";
        places << home + "/.var/app/org.example.App/cache/entry/deeper" << home + "/.local/state/app/deeper/run.log"
               << home + "/.local/share/Trash/files/old/deeper" << dataHome + "/Trash/files/old"
               << cacheHome + "/tool/entry" << configHome + "/Code/Cache/data_1" << home + "/usb/.Trash-" + uid + "/files/x";
        const SafetyContext context = guard->snapshot();
        int admitted = 0;
        for (const QString& place : std::as_const(places)) {
            if (!guard->isSafeToDelete(place, context)) continue;
            ++admitted;
            for (qsizetype slash = place.indexOf('/', 1); slash > 0; slash = place.indexOf('/', slash + 1)) {
                const QString folder = place.left(slash);
                if (!guard->refusesUnreadNamesBelow(folder, context)) continue;
                const QStringList below = place.mid(slash + 1).split('/');
                EXPECT_TRUE(std::any_of(below.cbegin(), below.cend(),
                                        [](const QString& name) { return SafetyRules::shapeRulesRead(name); }))
                    << place.toStdString() << " below " << folder.toStdString();
            }
        }
        EXPECT_GT(admitted, fragments.size()) << "the places must be ones the rules admit";
        // Where nothing below can go but through a name the rules read, and where it can.
        const std::pair<QString, bool> folders[] = {
            {home + "/Downloads", true},        {home + "/Downloads/plain/deeper", true},
            {home + "/Documents/app/build", true}, {home + "/.local/state", true},
            {home, false},                      {home + "/.cache", false},
            {home + "/.cache/tool", false},      {cacheHome, !movedFolders},
            {home + "/Documents/app/build/intermediates", false}, {home + "/.var/app/org.example.App/cache", false},
            {home + "/.local/share/nomic.ai/GPT4All", false}, {dataHome + "/Trash/files", !movedFolders},
            {scratch.path(), false},
        };
        for (const auto& [folder, refuses] : folders)
            EXPECT_EQ(guard->refusesUnreadNamesBelow(folder, context), refuses) << folder.toStdString();
        for (const QString& below : {QString("Downloads/plain/a/b/c"), QString("Documents/app/build/x/y.o")})
            EXPECT_FALSE(guard->isSafeToDelete(home + "/" + below, context)) << below.toStdString();
    }
}

// Links inside a protected place lead out of it: a key in ~/.ssh, a link at the bottom of an IDE's
// options folder, and one of a versioned place's own entries beside a tree far larger than the
// snapshot reads. Each target is refused for removal (the key even to an uninstaller) and for listing;
// what is read of a place first is its own entries, so the budget never hides the links a user
// makes at its top. A link to the home folder protects nothing more.
TEST_F(SafetyGuardTest, WhereALinkInsideAProtectedPlaceLeadsIsRefused) {
    scratch.writeFile("home/me/keys/id_work", 10);
    scratch.writeFile("home/me/dotfiles/idea-keymap.xml", 10);
    scratch.writeFile("home/me/dotfiles/studio/options/other.xml", 10);
    scratch.writeFile("home/me/dotfiles/notes.txt", 10);
    scratch.writeFile("home/me/.config/JetBrains/IdeaIC2024.2/options/editor.xml", 10);
    for (int i = 0; i < 3000; ++i)
        scratch.writeFile(QString("home/me/.config/Google/AndroidStudio2023.3/plugins/p%1").arg(i, 4, 10, QChar('0')), 1);
    ASSERT_TRUE(link("~/.ssh/id_work", "~/keys/id_work"));
    ASSERT_TRUE(link("~/.ssh/home", "~"));
    ASSERT_TRUE(link("~/.config/JetBrains/IdeaIC2024.2/options/keymap.xml", "~/dotfiles/idea-keymap.xml"));
    ASSERT_TRUE(link("~/.config/Google/AndroidStudio2023.3/zz-options", "~/dotfiles/studio/options"));
    const struct {
        const char* path;
        bool place;
    } cases[] = {
        {"~/keys/id_work", true},
        {"~/keys", true},
        {"~/dotfiles/idea-keymap.xml", true},
        {"~/dotfiles/studio/options/other.xml", true},
        {"~/dotfiles/studio", true},
        {"~/dotfiles/notes.txt", false},
    };
    const SafetyContext context = guard->snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(guard->isProtectedSystemPath(at(c.path), context), c.place);
        if (QFileInfo(at(c.path)).isFile()) {
            EXPECT_EQ(guard->isUserScannableFile(at(c.path), context), !c.place);
        }
    }
    // The key is a credential wherever it lives: no uninstaller takes it either.
    EXPECT_FALSE(guard->isSafeToDelete(at("~/keys/id_work"), context, true));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/keys"), context, true));
}

// Every link of a protected place is followed, at any depth and past any count a real home
// reaches: a key four levels below ~/.ssh, a host's settings five, a keyring's trust database
// after 2,500 files, an editor's snippet after 2,100 history entries. What was read is kept
// between snapshots, and a folder that changed is read again: a link made or removed since the
// last snapshot is known at the next one.
TEST_F(SafetyGuardTest, EveryLinkOfAProtectedPlaceIsFollowedAndAChangeSeenAtTheNextSnapshot) {
    for (const testenv::LinkLeadingOut& link : testenv::deepProtectedLinks())
        scratch.writeFile(QString("home/me/") + link.target, 10);
    scratch.writeFile("home/me/keys-old/notes.txt", 10);
    scratch.writeFile("home/me/keys2/newkey", 10);
    ASSERT_TRUE(testenv::layDeepProtectedLinks(home));
    const auto refused = [&](const QString& path, const SafetyContext& context) {
        const QFileInfo file(at(path));
        return guard->isProtectedSystemPath(at(path), context) && !guard->isUserScannableFile(at(path), context) &&
               !guard->listingOf(file.path(), context).admits(file.fileName());
    };
    const SafetyContext first = guard->snapshot();
    EXPECT_TRUE(first.linksUnread.isEmpty());
    for (const testenv::LinkLeadingOut& link : testenv::deepProtectedLinks()) {
        SCOPED_TRACE(link.link);
        const QString target = QString("~/") + link.target;
        EXPECT_TRUE(refused(target, first));
        EXPECT_TRUE(guard->isProtectedSystemPath(at(target).left(at(target).lastIndexOf('/')), first));
    }
    EXPECT_FALSE(refused("~/keys-old/notes.txt", first));
    EXPECT_FALSE(refused("~/keys2/newkey", first));

    // A link made deep in a place and one removed: the next snapshot knows both.
    ASSERT_TRUE(link("~/.ssh/config.d/work/keys/id_new", "~/keys2/newkey"));
    ASSERT_TRUE(QFile::remove(at("~/.gnupg/zzz/trustdb.gpg")));
    const SafetyContext next = guard->snapshot();
    EXPECT_TRUE(refused("~/keys2/newkey", next));
    EXPECT_TRUE(refused("~/keys/deepkey", next));
    EXPECT_FALSE(refused("~/vault/trust.bin", next));
}

// A hostile home whose protected places hold more than the guard reads for their links: any path
// might be where an unread link leads, so every verdict keeps (removal, listing, the cleaners'
// test), and the explanation names the place and says why. Within the bound again, the home is
// judged as before.
TEST_F(SafetyGuardTest, APlacePastTheLinkSearchBoundKeepsEveryPathAndSaysWhy) {
    for (int i = 0; i < 300; ++i) scratch.writeFile(QString("home/me/.gnupg/aaa/entry-%1").arg(i), 0);
    scratch.writeFile("home/me/Documents/report.bin", 10);
    scratch.writeFile("home/me/.cache/pip/http/blob", 10);
    guard->setLinkSearchEntries(200);
    const SafetyContext context = guard->snapshot();
    EXPECT_FALSE(context.linksUnread.isEmpty());
    EXPECT_TRUE(guard->isProtectedSystemPath(at("~/Documents/report.bin"), context));
    EXPECT_EQ(guard->protectedSystemPathRefusal(at("~/Documents/report.bin"), context), PathRefusal::linksUnread);
    EXPECT_FALSE(guard->isUserScannableFile(at("~/Documents/report.bin"), context));
    EXPECT_FALSE(guard->listingOf(at("~/Documents"), context).admits("report.bin"));
    EXPECT_FALSE(guard->isSafeToDelete(at("~/.cache/pip/http/blob"), context));
    const SafetyEvaluation why = guard->evaluate(at("~/Documents/report.bin"));
    EXPECT_EQ(why.headline, "Links Not All Read");
    EXPECT_FALSE(why.isSafeToDelete);
    EXPECT_TRUE(why.whyItIsSafe.contains("~/.gnupg")) << why.whyItIsSafe.toStdString();

    guard->setLinkSearchEntries(SafetyGuard::kLinkSearchEntries);
    const SafetyContext within = guard->snapshot();
    EXPECT_TRUE(within.linksUnread.isEmpty());
    EXPECT_FALSE(guard->isProtectedSystemPath(at("~/Documents/report.bin"), within));
    EXPECT_TRUE(guard->isUserScannableFile(at("~/Documents/report.bin"), within));
    EXPECT_TRUE(guard->isSafeToDelete(at("~/.cache/pip/http/blob"), within));
}

// The explanation names the bound the home passed: a chain of folders deeper than the search
// follows is no count of entries (the place holds a few hundred), and a place holding more
// entries than the search reads is no depth. Every path is kept either way.
TEST_F(SafetyGuardTest, TheExplanationNamesTheBoundThePlacePassed) {
    struct Case {
        const char* what;
        qint64 entries;            // the guard's entry bound
        const char* says;          // in the sentence
        const char* neverSays;
        SafetyContext::LinksBound bound;
    };
    const Case cases[] = {
        {"a 300-level chain in ~/.ssh", SafetyGuard::kLinkSearchEntries, "at most 256 levels deep", "holds fewer",
         SafetyContext::LinksBound::depth},
        {"300 entries in ~/.gnupg past a bound of 200", 200, "until the place holds fewer", "levels deep",
         SafetyContext::LinksBound::entries},
    };
    QString chain = QStringLiteral("home/me/.ssh");
    for (int level = 0; level < 300; ++level) chain += QStringLiteral("/d");
    scratch.makeDir(chain);
    for (int i = 0; i < 300; ++i) scratch.writeFile(QString("home/me/.gnupg/aaa/entry-%1").arg(i), 0);
    scratch.writeFile("home/me/Documents/report.bin", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.entries != SafetyGuard::kLinkSearchEntries) {
            ASSERT_TRUE(QDir(at("~/.ssh/d")).removeRecursively());
        }
        guard->setLinkSearchEntries(c.entries);
        const SafetyContext context = guard->snapshot();
        ASSERT_FALSE(context.linksUnread.isEmpty());
        for (const SafetyContext::UnreadLinks& unread : context.linksUnread)
            EXPECT_EQ(unread.bound, c.bound) << unread.place.toStdString();
        EXPECT_EQ(guard->protectedSystemPathRefusal(at("~/Documents/report.bin"), context), PathRefusal::linksUnread);
        const SafetyEvaluation why = guard->evaluate(at("~/Documents/report.bin"));
        EXPECT_FALSE(why.isSafeToDelete);
        EXPECT_TRUE(why.whyItIsSafe.contains(c.says)) << why.whyItIsSafe.toStdString();
        EXPECT_FALSE(why.whyItIsSafe.contains(c.neverSays)) << why.whyItIsSafe.toStdString();
        EXPECT_EQ(why.whyItIsSafe, SafetyGuard::whyLinksUnread(context));
    }
}
