// SPDX-License-Identifier: GPL-3.0-or-later
// The three cleaner screens' view models, wired as the application wires them (the shared engines,
// the real guard, the size scanner, the deletion engine), on a typical Linux developer desktop:
// every junk place is listed, select all + clean removes it in both deletion modes, and every
// credential, setting and source file stays as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Locations.h"
#include "platform/files/FileRemoval.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/NoticeRecorder.h"
#include "support/TestEnvironment.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "shell/ToolServices.h"
#include "toolkit/CleanSelection.h"
#include "tools/cleaners/BrowserCleanerService.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

namespace {

constexpr qint64 junkBytes = 700'000;  // above every catalogue threshold

// The junk of each screen: folders the screen must list (each holding one file of junk).
const QStringList developerJunk{
    ".npm/_cacache",          ".cache/pip",         ".cache/yarn",           ".cargo/registry/cache",
    ".gradle/caches",         ".cache/go-build",    "go/pkg/mod/cache",      ".cache/JetBrains",
    ".config/Code/Cache",     ".config/Code/CachedData", ".config/Code/Code Cache", ".cache/pypoetry",
    // The Flatpak builds of the editors.
    ".var/app/com.visualstudio.code/config/Code/Cache", ".var/app/com.visualstudio.code/config/Code/GPUCache",
    ".var/app/com.vscodium.codium/config/VSCodium/CachedData",
};
const QStringList aiJunk{
    ".cache/huggingface/hub", ".cache/huggingface/datasets", ".ollama/models", ".cache/lm-studio/models",
    // Downloads inside an application's data folder, beside the user's own work.
    ".diffusionbee/downloads",
    // The assistant's logs beside its sign-in.
    ".config/github-copilot/logs",
};
// A model GPT4All keeps as a file beside the saved chats.
const QString gpt4allModel = ".local/share/nomic.ai/GPT4All/Meta-Llama-3-8B-Instruct.Q4_0.gguf";
const QStringList browserJunk{
    ".cache/google-chrome",
    ".config/google-chrome/Default/GPUCache",
    ".config/google-chrome/Default/Code Cache",
    ".config/google-chrome/Default/Service Worker/CacheStorage",
    ".config/google-chrome/Profile 1/GPUCache",
    ".cache/mozilla/firefox/ab12.default-release/cache2",
    ".cache/mozilla/firefox/ab12.default-release/startupCache",
    ".cache/mozilla/firefox/cd34.work/cache2",
    ".cache/qutebrowser",
    // The same browsers installed as a Flatpak and as a snap.
    ".var/app/com.google.Chrome/cache/google-chrome",
    ".var/app/com.google.Chrome/config/google-chrome/Default/GPUCache",
    ".var/app/org.mozilla.firefox/cache/mozilla/firefox/ef56.default-release/cache2",
    "snap/firefox/common/.cache/mozilla/firefox/gh78.default/cache2",
    "snap/chromium/common/.cache/chromium",
};

// What must survive every clean, with its content.
const QStringList keep{
    ".npmrc",
    ".ssh/id_ed25519",
    ".cargo/bin/cargo",
    ".cargo/config.toml",
    ".gradle/gradle.properties",
    "go/src/example.com/app/main.go",
    "Projects/app/src/main.rs",
    "Projects/app/package.json",
    ".cache/huggingface/token",
    ".cache/huggingface/stored_tokens/main",
    ".ollama/id_ed25519",
    ".config/Code/User/settings.json",
    ".var/app/com.visualstudio.code/config/Code/User/globalStorage/state.vscdb",
    ".var/app/com.vscodium.codium/config/VSCodium/User/globalStorage/state.vscdb",
    ".config/JetBrains/IntelliJIdea2024.1/options/editor.xml",
    ".config/github-copilot/hosts.json",
    ".config/github-copilot/apps.json",
    ".local/share/nomic.ai/GPT4All/gpt4all-5f1c2d.chat",
    ".local/share/nomic.ai/GPT4All/localdocs_v2.db",
    ".diffusionbee/images/astronaut.png",
    ".diffusionbee/prompts.json",
    ".config/google-chrome/Local State",
    ".config/google-chrome/Default/Login Data",
    ".config/google-chrome/Default/Cookies",
    ".config/google-chrome/Default/History",
    ".config/google-chrome/Default/Bookmarks",
    ".config/google-chrome/Default/Preferences",
    ".config/google-chrome/Default/Sessions/Session_13370000",
    ".mozilla/firefox/profiles.ini",
    ".mozilla/firefox/ab12.default-release/key4.db",
    ".mozilla/firefox/ab12.default-release/logins.json",
    ".mozilla/firefox/ab12.default-release/cookies.sqlite",
    ".mozilla/firefox/ab12.default-release/places.sqlite",
    ".mozilla/firefox/ab12.default-release/prefs.js",
    ".mozilla/firefox/ab12.default-release/sessionstore.jsonlz4",
    ".var/app/com.google.Chrome/config/google-chrome/Default/Cookies",
    ".var/app/com.google.Chrome/config/google-chrome/Default/History",
    ".var/app/org.mozilla.firefox/.mozilla/firefox/ef56.default-release/logins.json",
    "snap/firefox/common/.mozilla/firefox/gh78.default/key4.db",
    "Documents/History/rome.odt",
};

const char* profilesIni =
    "[Install4F96D1932A9F858E]\nDefault=ab12.default-release\nLocked=1\n\n"
    "[Profile1]\nName=work\nIsRelative=1\nPath=cd34.work\n\n"
    "[Profile0]\nName=default-release\nIsRelative=1\nPath=ab12.default-release\nDefault=1\n\n"
    "[General]\nStartWithLastProfile=1\nVersion=2\n";

class LinuxDesktop {
public:
    LinuxDesktop() : m_home(testenv::home()) {
        for (const QStringList* list : {&developerJunk, &aiJunk, &browserJunk})
            for (const QString& folder : *list) write(folder + "/junk.bin", junkBytes, 'j');
        write(".npm/_logs/debug-0.log", 1000, 'l');
        write(gpt4allModel, junkBytes, 'j');
        for (const QString& file : keep) write(file, 333, 'k');
        m_iniBytes = QByteArray(profilesIni);
        QFile ini(m_home + "/.mozilla/firefox/profiles.ini");
        m_laidOut = m_laidOut && ini.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    ini.write(m_iniBytes) == m_iniBytes.size();
    }
    ~LinuxDesktop() {
        for (const QString& top : QDir(m_home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = m_home + "/" + top;
            if (QFileInfo(path).isDir()) QDir(path).removeRecursively();
            else QFile::remove(path);
        }
        QDir(platform::userTrashDirectory()).removeRecursively();
    }

    QString path(const QString& relative) const { return m_home + "/" + relative; }

    // Whether every file was written; the test asserts it before relying on the desktop.
    bool laidOut() const { return m_laidOut; }

    // Every file that must survive is there with its content; the test asserts it.
    ::testing::AssertionResult keptIntact() const {
        QStringList damaged;
        for (const QString& file : keep) {
            QFile f(path(file));
            if (!f.open(QIODevice::ReadOnly)) {
                damaged << file + " is gone";
                continue;
            }
            const QByteArray expected = file.endsWith("profiles.ini") ? m_iniBytes : QByteArray(333, 'k');
            if (f.readAll() != expected) damaged << file + " changed";
        }
        if (damaged.isEmpty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << damaged.join(", ").toStdString();
    }

private:
    void write(const QString& relative, qint64 bytes, char fill) {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        m_laidOut = m_laidOut && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray(bytes, fill)) == bytes;
    }

    QString m_home;
    QByteArray m_iniBytes;
    bool m_laidOut = true;
};

ToolServices servicesFor(DeletionMode mode, testenv::NoticeRecorder& notices) {
    ToolServices env = ToolServices::standard();
    env.deletionMode = [mode] { return mode; };
    env.showToast = notices.toastSink();
    env.playSound = [](Theme::SoundName) {};
    env.revealInFileManager = [](const QString&, std::function<void(bool)>) {};
    return env;
}

// Each junk folder is a row, or lies inside a row it was folded into; no row lies inside another.
void expectListed(const QStringList& found, const QStringList& junk, const LinuxDesktop& desktop) {
    for (const QString& folder : junk) {
        const QString path = desktop.path(folder);
        const bool listed = std::any_of(found.begin(), found.end(), [&](const QString& row) {
            return path == row || path.startsWith(row + "/");
        });
        EXPECT_TRUE(listed) << folder.toStdString() << " was not listed";
    }
    for (const QString& inner : found)
        for (const QString& outer : found)
            EXPECT_FALSE(inner.startsWith(outer + "/")) << inner.toStdString() << " is also in " << outer.toStdString();
}

void expectRemoved(const QStringList& junk, const LinuxDesktop& desktop) {
    for (const QString& folder : junk)
        EXPECT_FALSE(QFileInfo::exists(desktop.path(folder + "/junk.bin"))) << folder.toStdString() << " survived";
}

int trashEntries() {
    return int(QDir(platform::userTrashFilesDirectory())
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                   .size());
}

class LinuxDesktopEndToEnd : public ::testing::TestWithParam<DeletionMode> {};

TEST_P(LinuxDesktopEndToEnd, DeveloperScreenFindsAndCleansEveryToolCache) {
    LinuxDesktop desktop;
    ASSERT_TRUE(desktop.laidOut());
    testenv::NoticeRecorder notices;
    auto deps = DeveloperCleanerViewModel::Dependencies::standard();
    deps.services = servicesFor(GetParam(), notices);
    DeveloperCleanerViewModel vm(deps);
    vm.loadFullScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 20000));
    QStringList found;
    for (const auto& group : vm.toolchainGroups())
        for (const auto& item : group.items) found << item.path;
    expectListed(found, developerJunk, desktop);
    EXPECT_TRUE(found.contains(desktop.path(".npm")));  // the whole npm folder, logs included
    EXPECT_FALSE(found.contains(desktop.path(".npm/_cacache")));  // folded into it

    vm.cleanAllDeveloperJunk();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isPerformingAction() && !vm.isLoading(); }, 20000));
    expectRemoved(developerJunk, desktop);
    EXPECT_TRUE(vm.toolchainGroups().isEmpty());
    ASSERT_EQ(notices.toasts.size(), 1);
    EXPECT_TRUE(notices.toasts[0].success);
    EXPECT_EQ(trashEntries() > 0, GetParam() == DeletionMode::moveToTrash);
    EXPECT_TRUE(desktop.keptIntact());
}

TEST_P(LinuxDesktopEndToEnd, AIHubFindsAndCleansEveryModelStore) {
    LinuxDesktop desktop;
    ASSERT_TRUE(desktop.laidOut());
    testenv::NoticeRecorder notices;
    auto deps = AIHubViewModel::Dependencies::standard();
    deps.services = servicesFor(GetParam(), notices);
    AIHubViewModel vm(deps);
    vm.scanAIStorage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 20000));
    QStringList found;
    for (const auto& item : vm.items()) found << item.path;
    expectListed(found, aiJunk, desktop);
    EXPECT_TRUE(found.contains(desktop.path(".cache/lm-studio")));  // its models folder folded into it
    EXPECT_TRUE(found.contains(desktop.path(gpt4allModel)));
    EXPECT_FALSE(found.contains(desktop.path(".cache/huggingface")));  // it holds the token
    // Folders holding the user's chats, prompts, images or sign-in are never listed whole.
    for (const char* whole : {".local/share/nomic.ai/GPT4All", ".diffusionbee", ".config/github-copilot"})
        EXPECT_FALSE(found.contains(desktop.path(whole))) << whole;

    vm.selectAll(true);
    EXPECT_TRUE(vm.isAllSelected());
    vm.cleanSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 1 && !vm.isLoading(); }, 20000));
    EXPECT_TRUE(notices.toasts[0].success);
    expectRemoved(aiJunk, desktop);
    EXPECT_FALSE(QFileInfo::exists(desktop.path(gpt4allModel)));
    EXPECT_TRUE(vm.items().isEmpty());
    EXPECT_EQ(trashEntries() > 0, GetParam() == DeletionMode::moveToTrash);
    EXPECT_TRUE(desktop.keptIntact());
}

TEST_P(LinuxDesktopEndToEnd, BrowserScreenFindsAndCleansEveryProfileCache) {
    LinuxDesktop desktop;
    ASSERT_TRUE(desktop.laidOut());
    testenv::NoticeRecorder notices;
    auto deps = BrowserCleanerViewModel::Dependencies::standard();
    deps.services = servicesFor(GetParam(), notices);
    BrowserCleanerViewModel vm(deps);
    vm.scanBrowserCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 20000));
    QStringList found;
    for (const auto& item : vm.items()) found << item.path;
    expectListed(found, browserJunk, desktop);
    for (const QString& path : found)
        EXPECT_FALSE(path.startsWith(desktop.path(".mozilla/"))) << path.toStdString();  // profiles stay
    // A Firefox row carries the profile's own name from profiles.ini, not its folder's.
    QStringList firefoxRows;
    for (const auto& item : vm.items())
        if (item.browserName == "Firefox" && item.category.startsWith("Profile Cache2")) firefoxRows << item.category;
    firefoxRows.sort();
    EXPECT_EQ(firefoxRows, (QStringList{"Profile Cache2 (default-release)", "Profile Cache2 (work)"}));
    // So does the profile's start-up cache.
    QStringList startupRows;
    for (const auto& item : vm.items())
        if (item.path == desktop.path(".cache/mozilla/firefox/ab12.default-release/startupCache")) startupRows << item.category;
    EXPECT_EQ(startupRows, QStringList{"Mozilla Profile Cache (default-release)"});

    vm.selectAll(true);
    vm.cleanSelectedCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 20000));
    ASSERT_FALSE(notices.toasts.isEmpty());
    EXPECT_TRUE(notices.toasts.last().success);
    expectRemoved(browserJunk, desktop);
    EXPECT_TRUE(vm.items().isEmpty());
    EXPECT_EQ(trashEntries() > 0, GetParam() == DeletionMode::moveToTrash);
    EXPECT_TRUE(desktop.keptIntact());
}

// Writes `count` files of `bytes` bytes into `folder` (made as needed); answers their allocated bytes.
qint64 writeMany(const QString& folder, int count, qint64 bytes) {
    QDir().mkpath(folder);
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QString("/f_%1").arg(i, 5, 10, QChar('0'));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return -1;
        f.write(QByteArray(bytes, 'c'));
        f.close();
        total += testenv::allocatedBytes(path);
    }
    return total;
}

// Makes a chain of folders below `folder` longer than PATH_MAX (walking down with openat) with one
// file of `bytes` at its bottom; answers what `folder` then holds: the file's allocated bytes and
// the folders' own blocks, `folder`'s included.
qint64 writeDeepFile(const QString& folder, qint64 bytes) {
    QDir().mkpath(folder);
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray name(200, 'd');
    qint64 folders = 0;
    struct stat level {};
    for (int depth = 0; depth < 30 && fd >= 0; ++depth) {  // 30 x 201 bytes: beyond PATH_MAX
        ::mkdirat(fd, name.constData(), 0755);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (::fstat(fd, &level) == 0) folders += qint64(level.st_blocks) * 512;
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return -1;
    const int file = ::openat(fd, "deep.bin", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const QByteArray data(bytes, 'd');
    const bool written = file >= 0 && ::write(file, data.constData(), size_t(data.size())) == data.size();
    struct stat st {};
    const bool measured = written && ::fstat(file, &st) == 0 && ::fstat(fd, &level) == 0;
    if (file >= 0) ::close(file);
    ::close(fd);
    return measured ? qint64(st.st_blocks) * 512 + folders + qint64(level.st_blocks) * 512 : -1;
}

// Rows show the whole size of what they list: no entry budget (a browser cache of thousands of
// files), no path length limit (a cache deeper than PATH_MAX).
TEST(CatalogueSizes, EveryRowIsMeasuredWhole) {
    LinuxDesktop desktop;
    ASSERT_TRUE(desktop.laidOut());
    const qint64 chrome = writeMany(desktop.path(".cache/google-chrome/Default/Cache/Cache_Data"), 2'600, 5'000);
    ASSERT_GT(chrome, 0);
    const qint64 chromeJunk = testenv::allocatedBytes(desktop.path(".cache/google-chrome/junk.bin"));
    const qint64 deep = writeDeepFile(desktop.path(".cache/pip/http"), 3'000'000);
    ASSERT_GT(deep, 0);
    const qint64 pipJunk = testenv::allocatedBytes(desktop.path(".cache/pip/junk.bin"));

    qint64 chromeRow = -1;
    for (const BrowserItem& item : BrowserCleanerService::shared().scanBrowserCaches())
        if (item.path == desktop.path(".cache/google-chrome")) chromeRow = item.size;
    EXPECT_EQ(chromeRow, testenv::referenceAllocatedBytes(desktop.path(".cache/google-chrome")));  // as du counts it
    EXPECT_GE(chromeRow, chrome + chromeJunk);  // the folders' own blocks besides the files

    qint64 pipRow = -1;
    for (const DeveloperCacheGroup& group : DeveloperCleanerEngine::shared().scanAllDeveloperCaches())
        for (const ScannedItem& item : group.items)
            if (item.path == desktop.path(".cache/pip")) pipRow = item.size;
    EXPECT_EQ(pipRow, testenv::allocatedBytes(desktop.path(".cache/pip")) + deep + pipJunk);
    // The deep chain is beyond what path-based removal reaches; the engine's own removal is not.
    EXPECT_TRUE(platform::removePath(desktop.path(".cache/pip/http")));
}

// A desktop whose cache, config and data folders the XDG variables moved off the home layout
// (here outside home, as on a second disk). The shared engines and the real guard find every
// catalogue place there, admit and clean its caches, and leave the credentials and settings the
// rules name under ~/.cache, ~/.config and ~/.local/share in place.
TEST_P(LinuxDesktopEndToEnd, MovedCacheConfigAndDataFoldersAreFollowed) {
    testenv::ScratchDir elsewhere;
    const QString cacheHome = elsewhere.makeDir("xdgcache");
    const QString configHome = elsewhere.makeDir("xdgconfig");
    const QString dataHome = elsewhere.makeDir("xdgdata");
    testenv::VariableOverride cacheVariable("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    testenv::VariableOverride configVariable("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    testenv::VariableOverride dataVariable("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QStringList junk{
        "xdgcache/google-chrome", "xdgconfig/google-chrome/Default/GPUCache",
        "xdgcache/mozilla/firefox/ab12.default-release/cache2",
        "xdgcache/huggingface/hub", "xdgconfig/github-copilot/logs",
        "xdgcache/pip", "xdgconfig/Code/Cache",
    };
    const QStringList kept{
        "xdgcache/huggingface/token", "xdgconfig/github-copilot/hosts.json", "xdgconfig/Code/User/settings.json",
        "xdgconfig/google-chrome/Default/Cookies", "xdgdata/keyrings/login.keyring",
        "xdgdata/nomic.ai/GPT4All/gpt4all-5f1c2d.chat",
    };
    const QString gpt4allModel = "xdgdata/nomic.ai/GPT4All/Meta-Llama-3-8B-Instruct.Q4_0.gguf";
    for (const QString& folder : junk) elsewhere.writeFile(folder + "/junk.bin", junkBytes, 'j');
    elsewhere.writeFile(gpt4allModel, junkBytes, 'j');
    for (const QString& file : kept) elsewhere.writeFile(file, 333, 'k');
    // Firefox's profiles stay in ~/.mozilla; its caches are in the cache home.
    const QString ini = elsewhere.writeFile("profiles.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(profilesIni);
    }
    const QString mozilla = testenv::home() + "/.mozilla/firefox";
    QDir().mkpath(mozilla);
    ASSERT_TRUE(QFile::copy(ini, mozilla + "/profiles.ini"));
    struct RemoveMozilla {
        ~RemoveMozilla() { QDir(testenv::home() + "/.mozilla").removeRecursively(); }
    } removeMozilla;
    struct EmptyTrash {
        QString trash;
        ~EmptyTrash() { QDir(trash).removeRecursively(); }
    } emptyTrash{dataHome + "/Trash"};

    QList<ScannedItem> found;
    QStringList profileRows;
    for (const BrowserItem& item : BrowserCleanerService::shared().scanBrowserCaches()) {
        found << ScannedItem(item.path, item.size, true, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
        if (item.path == elsewhere / "xdgcache/mozilla/firefox/ab12.default-release/cache2") profileRows << item.category;
    }
    EXPECT_EQ(profileRows, QStringList{"Profile Cache2 (default-release)"});
    for (const AIItem& item : AIAppsEngine::shared().scanAllAIStorage())
        found << ScannedItem(item.path, item.size, true, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
    for (const DeveloperCacheGroup& group : DeveloperCleanerEngine::shared().scanAllDeveloperCaches()) found += group.items;
    QStringList paths;
    for (const ScannedItem& item : found) paths << item.path;
    for (const QString& folder : junk)
        EXPECT_TRUE(paths.contains(elsewhere / folder)) << folder.toStdString() << " was not listed";
    EXPECT_TRUE(paths.contains(elsewhere / gpt4allModel));
    for (const char* whole : {"xdgcache", "xdgcache/huggingface", "xdgconfig/github-copilot", "xdgconfig/Code",
                              "xdgdata/nomic.ai/GPT4All"})
        EXPECT_FALSE(paths.contains(elsewhere / whole)) << whole;

    // The credentials and settings, offered to the engine beside the listed rows, are refused.
    for (const QString& file : kept)
        found << ScannedItem(elsewhere / file, 333, false, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
    const CleanOutcome outcome = catalogueClean()(found, GetParam());
    for (const QString& folder : junk)
        EXPECT_FALSE(QFileInfo::exists(elsewhere / (folder + "/junk.bin"))) << folder.toStdString() << " survived";
    EXPECT_FALSE(QFileInfo::exists(elsewhere / gpt4allModel));
    for (const QString& file : kept) {
        EXPECT_TRUE(outcome.refused.contains(elsewhere / file)) << file.toStdString();
        QFile f(elsewhere / file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << " is gone";
        EXPECT_EQ(f.readAll(), QByteArray(333, 'k')) << file.toStdString();
    }
    // Moved to the Trash of the moved data folder, or gone for good.
    EXPECT_EQ(QFileInfo::exists(dataHome + "/Trash/files"), GetParam() == DeletionMode::moveToTrash);
}

// A ~/.config kept in a dotfiles repository (the user's standing link): Browser Privacy names
// Chrome's profile caches where they really are and ticks them, and the clean removes exactly
// them in either mode; the profile's own data stays, and so does a profile that is a link of its
// own (a catalogue place is never followed below the user's base folders), which the screen names
// with why.
TEST_P(LinuxDesktopEndToEnd, ALinkedConfigFolderIsListedAndCleanedAtItsRealPlace) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const testenv::HomeVariables homeVariables(home);
    const QString real = home + "/dotfiles/config";
    const QStringList junk{"google-chrome/Default/GPUCache", "google-chrome/Default/Code Cache"};
    const QStringList profileData{"google-chrome/Default/Cookies", "google-chrome/Default/Preferences",
                                  "chrome-profile/GPUCache/junk.bin"};
    for (const QString& folder : junk) scratch.writeFile("home/me/dotfiles/config/" + folder + "/junk.bin", junkBytes, 'j');
    for (const QString& file : profileData) scratch.writeFile("home/me/dotfiles/config/" + file, 333, 'k');
    ASSERT_TRUE(QFile::link(real, home + "/.config"));
    // The work profile is a link of its own inside the linked folder.
    ASSERT_TRUE(QFile::link(real + "/chrome-profile", real + "/google-chrome/Profile 1"));
    scratch.writeFile("home/me/dotfiles/config/chrome-profile/GPUCache/more.bin", junkBytes, 'j');

    testenv::NoticeRecorder notices;
    auto deps = BrowserCleanerViewModel::Dependencies::standard();
    deps.services = servicesFor(GetParam(), notices);
    BrowserCleanerViewModel vm(deps);
    vm.scanBrowserCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 20000));
    QStringList listed;
    for (const BrowserItem& item : vm.items()) {
        listed << item.path;
        EXPECT_TRUE(item.isSelected) << item.path.toStdString();
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{real + "/google-chrome/Default/Code Cache", real + "/google-chrome/Default/GPUCache"}));
    // (The application's engine names it from the home it was made with: this test's when it runs
    // alone, with a tilde; an earlier test's when the whole program runs, in full.)
    ASSERT_EQ(vm.refusedPlaces().size(), 1);
    EXPECT_TRUE(vm.refusedPlaces()[0] == "~/dotfiles/config/google-chrome/Profile 1/GPUCache (it is reached through a "
                                         "symbolic link)" ||
                vm.refusedPlaces()[0] == real + "/google-chrome/Profile 1/GPUCache (it is reached through a symbolic link)")
        << vm.refusedPlaces()[0].toStdString();

    vm.cleanSelectedCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 20000));
    ASSERT_FALSE(notices.toasts.isEmpty());
    EXPECT_TRUE(notices.toasts.last().success) << notices.toasts.last().text().toStdString();
    EXPECT_TRUE(vm.items().isEmpty());
    for (const QString& folder : junk) EXPECT_FALSE(QFileInfo::exists(real + "/" + folder + "/junk.bin")) << folder.toStdString();
    for (const QString& file : profileData) EXPECT_TRUE(QFileInfo::exists(real + "/" + file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(real + "/chrome-profile/GPUCache/more.bin"));
    EXPECT_TRUE(QFileInfo(home + "/.config").isSymLink());
}

// A ~/.cache kept on another folder by a link: the guard knows its real place as the cache home,
// so the developer cleaner lists pip's cache there, its clean removes it in either mode, and the
// model hub's token beside it is neither listed nor removed.
TEST_P(LinuxDesktopEndToEnd, ALinkedCacheFolderIsListedAndCleanedAtItsRealPlace) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const testenv::HomeVariables homeVariables(home);
    const QString real = scratch.makeDir("home/me/scratch-disk/cache");
    scratch.writeFile("home/me/scratch-disk/cache/pip/http/junk.bin", junkBytes, 'j');
    scratch.writeFile("home/me/scratch-disk/cache/huggingface/token", 333, 'k');
    ASSERT_TRUE(QFile::link(real, home + "/.cache"));

    QList<ScannedItem> found;
    for (const DeveloperCacheGroup& group : DeveloperCleanerEngine::shared().scanAllDeveloperCaches()) found += group.items;
    QStringList paths;
    for (const ScannedItem& item : found) paths << item.path;
    EXPECT_EQ(paths, QStringList{real + "/pip"});
    const CleanOutcome outcome = catalogueClean()(found, GetParam());
    EXPECT_EQ(outcome.removed, QStringList{real + "/pip"});
    EXPECT_EQ(outcome.leftCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(real + "/pip"));
    EXPECT_TRUE(QFileInfo::exists(real + "/huggingface/token"));
}

INSTANTIATE_TEST_SUITE_P(BothModes, LinuxDesktopEndToEnd,
                         ::testing::Values(DeletionMode::moveToTrash, DeletionMode::permanentDelete),
                         [](const auto& info) {
                             return info.param == DeletionMode::moveToTrash ? std::string("Trash")
                                                                            : std::string("Permanent");
                         });

}  // namespace
