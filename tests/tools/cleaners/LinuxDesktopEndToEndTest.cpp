// The three cleaner screens' view models, wired as the application wires them (the shared engines,
// the real guard, the size scanner, the deletion engine), on a typical Linux developer desktop:
// every junk place is listed, select all + clean removes it in both deletion modes, and every
// credential, setting and source file stays as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "QtPrinters.h"
#include "platform/Locations.h"
#include "support/TestEnvironment.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

namespace {

constexpr qint64 junkBytes = 700'000;  // above every catalogue threshold

// The junk of each screen: folders the screen must list (each holding one file of junk).
const QStringList developerJunk{
    ".npm/_cacache",          ".cache/pip",         ".cache/yarn",           ".cargo/registry/cache",
    ".gradle/caches",         ".cache/go-build",    "go/pkg/mod/cache",      ".cache/JetBrains",
    ".config/Code/Cache",     ".config/Code/CachedData", ".config/Code/Code Cache", ".cache/pypoetry",
};
const QStringList aiJunk{
    ".cache/huggingface/hub", ".cache/huggingface/datasets", ".ollama/models", ".cache/lm-studio/models",
};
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
    ".config/JetBrains/IntelliJIdea2024.1/options/editor.xml",
    ".config/github-copilot/hosts.json",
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
        for (const QString& file : keep) write(file, 333, 'k');
        QFile ini(m_home + "/.mozilla/firefox/profiles.ini");
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(profilesIni);
        m_iniBytes = QByteArray(profilesIni);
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

    void expectKeptIntact() const {
        for (const QString& file : keep) {
            QFile f(path(file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << " is gone";
            const QByteArray content = f.readAll();
            if (file.endsWith("profiles.ini")) EXPECT_EQ(content, m_iniBytes);
            else EXPECT_EQ(content, QByteArray(333, 'k')) << file.toStdString();
        }
    }

private:
    void write(const QString& relative, qint64 bytes, char fill) const {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(bytes, fill));
    }

    QString m_home;
    QByteArray m_iniBytes;
};

CleanerEnvironment environmentFor(DeletionMode mode, QList<bool>* outcomes) {
    CleanerEnvironment env = CleanerEnvironment::standard();
    env.deletionMode = [mode] { return mode; };
    env.showToast = [outcomes](const QString&, const QString&, bool ok) { *outcomes << ok; };
    env.playSound = [](Theme::SoundName) {};
    env.revealInFileManager = [](const QString&) {};
    return env;
}

void expectListed(const QStringList& found, const QStringList& junk, const LinuxDesktop& desktop) {
    for (const QString& folder : junk)
        EXPECT_TRUE(found.contains(desktop.path(folder))) << folder.toStdString() << " was not listed";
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
    QList<bool> outcomes;
    auto deps = DeveloperCleanerViewModel::Dependencies::standard();
    deps.environment = environmentFor(GetParam(), &outcomes);
    DeveloperCleanerViewModel vm(deps);
    vm.loadFullScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 20000));
    QStringList found;
    for (const auto& group : vm.toolchainGroups())
        for (const auto& item : group.items) found << item.path;
    expectListed(found, developerJunk, desktop);
    EXPECT_TRUE(found.contains(desktop.path(".npm")));  // the whole npm folder, logs included

    vm.cleanAllDeveloperJunk();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isPerformingAction() && !vm.isLoading(); }, 20000));
    expectRemoved(developerJunk, desktop);
    EXPECT_TRUE(vm.toolchainGroups().isEmpty());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_TRUE(outcomes[0]);
    EXPECT_EQ(trashEntries() > 0, GetParam() == DeletionMode::moveToTrash);
    desktop.expectKeptIntact();
}

TEST_P(LinuxDesktopEndToEnd, AIHubFindsAndCleansEveryModelStore) {
    LinuxDesktop desktop;
    QList<bool> outcomes;
    auto deps = AIHubViewModel::Dependencies::standard();
    deps.environment = environmentFor(GetParam(), &outcomes);
    AIHubViewModel vm(deps);
    vm.scanAIStorage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 20000));
    QStringList found;
    for (const auto& item : vm.items()) found << item.path;
    expectListed(found, aiJunk, desktop);
    EXPECT_FALSE(found.contains(desktop.path(".cache/huggingface")));  // it holds the token

    vm.selectAll(true);
    EXPECT_TRUE(vm.isAllSelected());
    vm.cleanSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 1 && !vm.isLoading(); }, 20000));
    EXPECT_TRUE(outcomes[0]);
    expectRemoved(aiJunk, desktop);
    EXPECT_TRUE(vm.items().isEmpty());
    EXPECT_EQ(trashEntries() > 0, GetParam() == DeletionMode::moveToTrash);
    desktop.expectKeptIntact();
}

TEST_P(LinuxDesktopEndToEnd, BrowserScreenFindsAndCleansEveryProfileCache) {
    LinuxDesktop desktop;
    QList<bool> outcomes;
    auto deps = BrowserCleanerViewModel::Dependencies::standard();
    deps.environment = environmentFor(GetParam(), &outcomes);
    BrowserCleanerViewModel vm(deps);
    vm.scanBrowserCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 20000));
    QStringList found;
    for (const auto& item : vm.items()) found << item.path;
    expectListed(found, browserJunk, desktop);
    for (const QString& path : found)
        EXPECT_FALSE(path.startsWith(desktop.path(".mozilla/"))) << path.toStdString();  // profiles stay

    vm.selectAll(true);
    vm.cleanSelectedCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 20000));
    ASSERT_FALSE(outcomes.isEmpty());
    EXPECT_TRUE(outcomes.last());
    expectRemoved(browserJunk, desktop);
    EXPECT_TRUE(vm.items().isEmpty());
    EXPECT_EQ(trashEntries() > 0, GetParam() == DeletionMode::moveToTrash);
    desktop.expectKeptIntact();
}

INSTANTIATE_TEST_SUITE_P(BothModes, LinuxDesktopEndToEnd,
                         ::testing::Values(DeletionMode::moveToTrash, DeletionMode::permanentDelete),
                         [](const auto& info) {
                             return info.param == DeletionMode::moveToTrash ? std::string("Trash")
                                                                            : std::string("Permanent");
                         });

}  // namespace
