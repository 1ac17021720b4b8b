// SPDX-License-Identifier: GPL-3.0-or-later
// The three cleaners on a fixture home with the real safety guard, size measurement, deletion
// engine and savings ledger: exactly the expected items are listed, the selection is cleaned in
// both deletion modes, the savings are recorded, and every decoy stays untouched.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SafetyGuard.h"
#include "core/WorkerPool.h"
#include "core/StatsTrackerService.h"
#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "platform/files/TreeWalk.h"
#include "style/Formatters.h"
#include "support/FileChecks.h"
#include "support/NoticeRecorder.h"
#include "support/RandomBlobs.h"
#include "support/SecretFiles.h"
#include "support/SignInFiles.h"
#include "support/ScratchMounts.h"
#include "support/Unprivileged.h"
#include "support/TestEnvironment.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/AIHubView.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerService.h"
#include "tools/cleaners/BrowserCleanerView.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/DeveloperCleanerView.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

namespace {

// Points HOME at a fresh fixture home for one test.
class HomeOverride {
public:
    HomeOverride() : m_previous(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(m_dir.path())); }
    ~HomeOverride() { qputenv("HOME", m_previous); }
    const testenv::ScratchDir& dir() const { return m_dir; }
    QString home() const { return m_dir.path(); }

private:
    testenv::ScratchDir m_dir;
    QByteArray m_previous;
};

struct Fixture {
    HomeOverride home;
    QStringList decoys;
    QString outsideTarget;

    QString cache(const QString& rel, qint64 bytes) { return home.dir().writeFile(rel + "/blob.bin", bytes); }
    QString decoy(const QString& rel, qint64 bytes = 100) {
        const QString p = home.dir().writeFile(rel, bytes);
        decoys << p;
        return p;
    }
    QString path(const QString& rel) const { return home.dir() / rel; }

    Fixture() {
        // Developer caches.
        cache("Library/Developer/Xcode/DerivedData/App-abc", 300'000);
        cache(".npm/_cacache", 1'200'000);
        cache(".cache/pip", 1'100'000);
        cache("Library/Caches/Homebrew", 1'000'000);
        cache(".gradle/caches", 100'000);  // under its threshold
        // AI storage.
        cache(".ollama/models", 400'000);
        cache(".cache/huggingface/hub", 300'000);
        cache("Library/Caches/ollama", 200'000);
        // Browser caches.
        cache("Library/Caches/Firefox", 120'000);
        cache("Library/Application Support/Firefox/Profiles/ab12.default-release/cache2", 90'000);
        cache("Library/Application Support/zen/Profiles/zz99.default/cache2", 80'000);

        // Decoys: credentials, whole browser profiles, project sources, links pointing outside.
        decoy(".ssh/id_ed25519");
        decoy(".npmrc");
        decoy(".cache/huggingface/token");
        decoy(".config/github-copilot/hosts.json", 200'000);
        decoy("Library/Application Support/Firefox/Profiles/ab12.default-release/logins.json", 200'000);
        decoy("Library/Application Support/Firefox/Profiles/ab12.default-release/cookies.sqlite", 200'000);
        decoy("Library/Application Support/zen/Profiles/zz99.default/key4.db", 200'000);
        decoy("Projects/app/package.json");
        decoy("Projects/app/src/main.rs", 800'000);
        outsideTarget = decoy("Documents/precious/report.txt", 900'000);
        QFile::link(home.dir() / "Documents/precious", home.dir() / ".cache/uv");  // a catalogue root
        QFile::link(outsideTarget, home.dir() / "Library/Caches/Homebrew/report-link");
        QDir().mkpath(home.dir() / "Library/Caches");
        QFile::link(home.dir() / "Projects/app", home.dir() / "Library/Caches/WebKitProjectsLink");
    }

    void expectDecoysUntouched() const {
        for (const QString& d : decoys) EXPECT_TRUE(QFileInfo::exists(d)) << d.toStdString();
        EXPECT_EQ(QFileInfo(outsideTarget).size(), 900'000);
    }
};

catalogue::Admission realGuard() {
    return [](const QString& p) { return SafetyGuard::shared().isSafeToDelete(p, false); };
}

QStringList relative(const QStringList& paths, const QString& home) {
    QStringList out;
    for (const QString& p : paths) out << p.mid(home.size() + 1);
    return out;
}

ToolServices services(DeletionMode mode, testenv::NoticeRecorder& notices) {
    ToolServices env = ToolServices::standard();
    env.deletionMode = [mode] { return mode; };
    env.showToast = notices.toastSink();
    env.playSound = [](Theme::SoundName) {};
    env.revealInFileManager = [](const QString&, std::function<void(bool)>) {};
    return env;
}

// The developer cleaner over `home` through the real engine and guard, its full scan loaded; none
// when the scan did not end.
std::unique_ptr<DeveloperCleanerViewModel> loadedDeveloperCleaner(const QString& home, DeletionMode mode,
                                                                  testenv::NoticeRecorder& notices) {
    auto dev = std::make_unique<DeveloperCleanerViewModel>(DeveloperCleanerViewModel::Dependencies{
        [home] { return DeveloperCleanerEngine(home, realGuard()).scanFullDeveloperEnvironment(); }, catalogueClean(),
        services(mode, notices)});
    dev->loadFullScan();
    if (!QTest::qWaitFor([&] { return !dev->isLoading(); }, 10000)) return nullptr;
    return dev;
}

// Every item the developer cleaner lists, group by group.
QStringList listedPaths(const DeveloperCleanerViewModel& dev) {
    QStringList listed;
    for (const auto& g : dev.toolchainGroups())
        for (const auto& i : g.items) listed << i.path;
    return listed;
}

bool inTrash(const QString& name) {
    return QFileInfo::exists(platform::userTrashFilesDirectory() + "/" + name);
}

TEST(CleanersEndToEnd, ScansListExactlyTheExpectedItems) {
    Fixture fx;
    const QString h = fx.home.home();

    DeveloperCleanerEngine dev(h, realGuard());
    QStringList devPaths;
    for (const auto& g : dev.scanAllDeveloperCaches())
        for (const auto& i : g.items) devPaths << i.path;
    EXPECT_EQ(relative(devPaths, h),
              (QStringList{"Library/Developer/Xcode/DerivedData/App-abc", ".npm", ".cache/pip",
                           "Library/Caches/Homebrew"}));

    AIAppsEngine ai(h, realGuard(), [](const QString& p, int n) { return catalogue::allocatedSize(p, n, false); });
    QStringList aiPaths;
    for (const auto& i : ai.scanAllAIStorage()) aiPaths << i.path;
    EXPECT_EQ(relative(aiPaths, h),
              (QStringList{".ollama/models", ".cache/huggingface/hub", "Library/Caches/ollama"}));

    BrowserCleanerService browsers(h, realGuard(),
                                   [](const QString& p, int n) { return catalogue::allocatedSize(p, n, false); });
    QStringList browserPaths;
    for (const auto& i : browsers.scanBrowserCaches()) browserPaths << i.path;
    EXPECT_EQ(relative(browserPaths, h),
              (QStringList{"Library/Caches/Firefox",
                           "Library/Application Support/Firefox/Profiles/ab12.default-release/cache2",
                           "Library/Application Support/zen/Profiles/zz99.default/cache2"}));
    fx.expectDecoysUntouched();
}

TEST(CleanersEndToEnd, EachCleanerCleansInBothModesAndRecordsTheSavings) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        testenv::NoticeRecorder notices;
        const qint64 ledgerBefore = StatsTrackerService::shared().totalStorageFreedBytes();
        QDir(platform::userTrashDirectory()).removeRecursively();

        // Developer cleaner: everything.
        const auto loaded = loadedDeveloperCleaner(h, mode, notices);
        ASSERT_TRUE(loaded);
        DeveloperCleanerViewModel& dev = *loaded;
        ASSERT_EQ(dev.toolchainGroups().size(), 4);
        const qint64 devTotal = dev.totalToolchainsSize();
        dev.cleanAllDeveloperJunk();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dev.isPerformingAction(); }, 10000));
        EXPECT_TRUE(dev.toolchainGroups().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(fx.path(".npm/_cacache")));
        EXPECT_FALSE(QFileInfo::exists(fx.path("Library/Caches/Homebrew")));
        EXPECT_TRUE(QFileInfo::exists(fx.path(".gradle/caches/blob.bin")));  // never listed
        EXPECT_EQ(inTrash(".npm"), mode == DeletionMode::moveToTrash);  // with its _cacache inside
        ASSERT_EQ(notices.toasts.size(), 1);
        EXPECT_TRUE(notices.toasts.last().success) << notices.toasts.last().text().toStdString();

        // AI hub: the model folders only.
        AIHubViewModel aiVM({[h] {
                                 return AIAppsEngine(h, realGuard(),
                                                     [](const QString& p, int n) {
                                                         return catalogue::allocatedSize(p, n, false);
                                                     })
                                     .scanAllAIStorage();
                             },
                             catalogueClean(), services(mode, notices)});
        aiVM.scanAIStorage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aiVM.isLoading(); }, 10000));
        ASSERT_EQ(aiVM.items().size(), 3);
        for (const auto& i : aiVM.items())
            if (i.type == AICategoryType::models) aiVM.toggleSelection(i.id);
        const qint64 aiSelected = aiVM.selectedSize();
        aiVM.cleanSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 2; }, 10000));
        ASSERT_EQ(aiVM.items().size(), 1);
        EXPECT_EQ(aiVM.items()[0].name, "Ollama Temporary Cache");
        EXPECT_FALSE(QFileInfo::exists(fx.path(".ollama/models")));

        // Browser cleaner: everything found (all selected by the scan).
        BrowserCleanerViewModel browserVM(
            {[h] {
                 return BrowserCleanerService(h, realGuard(),
                                              [](const QString& p, int n) {
                                                  return catalogue::allocatedSize(p, n, false);
                                              })
                     .scanBrowserCaches();
             },
             catalogueClean(), services(mode, notices)});
        browserVM.scanBrowserCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browserVM.isLoading(); }, 10000));
        ASSERT_EQ(browserVM.items().size(), 3);
        const qint64 browserSelected = browserVM.totalSelectedSize();
        browserVM.cleanSelectedCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browserVM.isCleaning(); }, 10000));
        EXPECT_TRUE(browserVM.items().isEmpty());
        EXPECT_TRUE(notices.toasts.last().success) << notices.toasts.last().text().toStdString();

        fx.expectDecoysUntouched();
        EXPECT_EQ(StatsTrackerService::shared().totalStorageFreedBytes() - ledgerBefore,
                  devTotal + aiSelected + browserSelected);
        const auto events = StatsTrackerService::shared().recentEvents();
        ASSERT_GE(events.size(), 3);
        EXPECT_EQ(events[0].category, "Browser Privacy");
        EXPECT_EQ(events[1].category, "AI Space Hub");
        EXPECT_EQ(events[2].category, "Developer Cleaner");
    }
}

// A model store holding a user's document under a second name: the document's data stays with its
// other name, so the row, the selection, the toast and the ledger all count what the clean frees,
// the one measure the application sizes catalogue rows with, in both modes.
TEST(CleanersEndToEnd, AModelStoreHoldingAHardLinkedDocumentCountsOnlyWhatItsCleanFrees) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        const QString document = fx.home.dir().writeFile("Documents/thesis.pdf", 700'000);
        ASSERT_EQ(::link(QFile::encodeName(document).constData(),
                         QFile::encodeName(fx.path(".ollama/models/thesis.pdf")).constData()),
                  0);
        testenv::NoticeRecorder notices;
        const qint64 ledgerBefore = StatsTrackerService::shared().totalStorageFreedBytes();
        QDir(platform::userTrashDirectory()).removeRecursively();
        AIHubViewModel aiVM({[h] { return AIAppsEngine(h, realGuard(), catalogue::removalMeasure()).scanAllAIStorage(); },
                             catalogueClean(), services(mode, notices)});
        aiVM.scanAIStorage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aiVM.isLoading(); }, 10000));
        qint64 ollamaRow = -1;
        for (const auto& i : aiVM.items()) {
            if (i.path == fx.path(".ollama/models")) ollamaRow = i.size;
            if (i.type == AICategoryType::models) aiVM.toggleSelection(i.id);
        }
        const qint64 walked = platform::files::walkedBytesAt(QFile::encodeName(fx.path(".ollama/models")));
        EXPECT_EQ(ollamaRow, walked - testenv::allocatedBytes(document)) << "the document's data stays";
        const qint64 selected = aiVM.selectedSize();
        aiVM.cleanSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 1; }, 10000));
        EXPECT_TRUE(notices.toasts.last().text().contains(Formatters::formatBytes(selected)))
            << notices.toasts.last().text().toStdString();
        EXPECT_EQ(StatsTrackerService::shared().totalStorageFreedBytes() - ledgerBefore, selected);
        EXPECT_EQ(testenv::contents(document).size(), 700'000);
    }
}

// Items the user put on the ignore list after the scan are kept by the clean, and the notice says
// so in those words: the rescanned screen, which no longer lists them, agrees with it.
TEST(CleanersEndToEnd, WhatTheIgnoreListKeepsIsSaidAsSuch) {
    Fixture fx;
    const QString h = fx.home.home();
    testenv::NoticeRecorder notices;
    const auto loaded = loadedDeveloperCleaner(h, DeletionMode::permanentDelete, notices);
    ASSERT_TRUE(loaded);
    DeveloperCleanerViewModel& dev = *loaded;
    ASSERT_EQ(dev.toolchainGroups().size(), 4);
    platform::SettingsStore& settings = platform::SettingsStore::shared();
    settings.setStringList(SafetyGuard::ignorePathsKey, {"~/.npm", "~/.cache/pip"});
    dev.cleanAllDeveloperJunk();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dev.isPerformingAction(); }, 10000));
    settings.remove(SafetyGuard::ignorePathsKey);
    EXPECT_TRUE(QFileInfo::exists(fx.path(".npm/_cacache/blob.bin")));
    EXPECT_TRUE(QFileInfo::exists(fx.path(".cache/pip/blob.bin")));
    EXPECT_FALSE(QFileInfo::exists(fx.path("Library/Caches/Homebrew")));
    ASSERT_EQ(notices.toasts.size(), 1);
    EXPECT_EQ(notices.toasts[0].title, "Developer Caches Partly Cleaned");
    EXPECT_TRUE(notices.toasts[0].message.endsWith(" 2 items on your ignore list were kept."))
        << notices.toasts[0].message.toStdString();
    EXPECT_FALSE(notices.toasts[0].message.contains("stay listed")) << notices.toasts[0].message.toStdString();
    EXPECT_FALSE(notices.toasts[0].success);
}

// A developer cache holding a private key and a .env file is never removed whole, in either
// mode: it is not offered, and the scan says why; a listed place inside it is still offered and
// goes; the key stays byte for byte and the ledger records what went. A key put into an offered
// cache after the scan keeps that cache too: the engine asks again just before it goes.
TEST(CleanersEndToEnd, ACacheHoldingACredentialIsNeverRemovedWhole) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";
        const QString keyPath = fx.path(".npm/server.key");
        {
            QFile file(keyPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(key);
        }
        fx.decoy(".npm/.env");
        testenv::NoticeRecorder notices;
        const qint64 ledgerBefore = StatsTrackerService::shared().totalStorageFreedBytes();

        const auto loaded = loadedDeveloperCleaner(h, mode, notices);
        ASSERT_TRUE(loaded);
        DeveloperCleanerViewModel& dev = *loaded;
        QStringList listed;
        qint64 listedBytes = 0;
        for (const auto& g : dev.toolchainGroups())
            for (const auto& i : g.items) {
                listed << i.path;
                listedBytes += i.size;
            }
        EXPECT_EQ(relative(listed, h), (QStringList{"Library/Developer/Xcode/DerivedData/App-abc", ".npm/_cacache",
                                                    ".cache/pip", "Library/Caches/Homebrew"}));
        EXPECT_EQ(dev.keptWhole(), QStringList{"~/.npm holds a private key: server.key"});
        EXPECT_EQ(dev.totalToolchainsSize(), listedBytes);

        // Put there after the scan: the pip cache now holds a .env file.
        const QString lateEnv = fx.decoy(".cache/pip/.env");
        const qint64 pipBytes = [&] {
            for (const auto& g : dev.toolchainGroups())
                for (const auto& i : g.items)
                    if (i.path == fx.path(".cache/pip")) return i.size;
            return qint64(-1);
        }();
        ASSERT_GT(pipBytes, 0);
        dev.cleanAllDeveloperJunk();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dev.isPerformingAction(); }, 10000));

        QFile kept(keyPath);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), key);
        EXPECT_FALSE(QFileInfo::exists(fx.path(".npm/_cacache")));
        EXPECT_FALSE(QFileInfo::exists(fx.path("Library/Caches/Homebrew")));
        EXPECT_TRUE(QFileInfo::exists(fx.path(".cache/pip/blob.bin")));
        EXPECT_TRUE(QFileInfo::exists(lateEnv));
        fx.expectDecoysUntouched();
        ASSERT_EQ(notices.toasts.size(), 1);
        EXPECT_FALSE(notices.toasts[0].success);
        EXPECT_TRUE(notices.toasts[0].message.contains("was kept: it holds a .env file: .env."))
            << notices.toasts[0].message.toStdString();
        // Recorded: what went, which is what was offered less the cache kept at the last moment.
        EXPECT_EQ(StatsTrackerService::shared().totalStorageFreedBytes() - ledgerBefore, listedBytes - pipBytes);
    }
}

// A developer cache holding a secret under a name no list knows (a deploy key in the pip cache, a
// kubeconfig in Gradle's caches) is not offered, and the screen says what it holds; a clean of all
// that is offered leaves it byte for byte, in either mode.
TEST(CleanersEndToEnd, ADeveloperCacheHoldingASecretUnderAnyNameIsNotOffered) {
    using testenv::secretNamed;
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        fx.cache(".gradle/caches", 1'000'000);
        struct Held {
            QString folder;
            testenv::SecretFile secret;
        };
        const QList<Held> held{{".cache/pip", secretNamed("deploy_key")}, {".gradle/caches", secretNamed("kubeconfig")}};
        for (const Held& h : held) {
            QFile file(fx.path(h.folder + "/" + h.secret.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(h.secret.content);
        }
        testenv::NoticeRecorder notices;
        const auto loaded = loadedDeveloperCleaner(h, mode, notices);
        ASSERT_TRUE(loaded);
        DeveloperCleanerViewModel& dev = *loaded;
        const QStringList listed = listedPaths(dev);
        EXPECT_EQ(relative(listed, h),
                  (QStringList{"Library/Developer/Xcode/DerivedData/App-abc", ".npm", "Library/Caches/Homebrew"}));
        EXPECT_EQ(dev.keptWhole(), (QStringList{"~/.cache/pip holds a private key: deploy_key",
                                                "~/.gradle/caches holds a private key: kubeconfig"}));

        dev.cleanAllDeveloperJunk();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dev.isPerformingAction(); }, 10000));
        for (const Held& h : held) {
            QFile kept(fx.path(h.folder + "/" + h.secret.name));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << h.folder.toStdString();
            EXPECT_EQ(kept.readAll(), h.secret.content);
            EXPECT_TRUE(QFileInfo::exists(fx.path(h.folder + "/blob.bin")));
        }
        EXPECT_FALSE(QFileInfo::exists(fx.path(".npm/_cacache")));
        fx.expectDecoysUntouched();
    }
}

// Keys saved in binary forms (a DER key, gpg's export) in developer caches are kept with their
// folders, and a key deep in npm's folder is said once, at the folder the list folds the cache
// inside it into, in either mode; every key stays byte for byte.
TEST(CleanersEndToEnd, KeysInEveryFormAreKeptAndEachIsSaidOnce) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        const QList<QPair<QString, QByteArray>> keys{
            {".npm/_cacache/notes.asc", testenv::secretNamed("signing-key.asc").content},
            {".cache/pip/keys/secret.gpg", testenv::recordedSecret("secret.gpg")},
            {"Library/Caches/Homebrew/server.der", testenv::recordedSecret("pkcs1-rsa.der")}};
        for (const auto& [relativePath, content] : keys) {
            ASSERT_FALSE(content.isEmpty());
            QDir().mkpath(QFileInfo(fx.path(relativePath)).path());
            QFile file(fx.path(relativePath));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        testenv::NoticeRecorder notices;
        const auto loaded = loadedDeveloperCleaner(h, mode, notices);
        ASSERT_TRUE(loaded);
        DeveloperCleanerViewModel& dev = *loaded;
        EXPECT_EQ(relative(listedPaths(dev), h), QStringList{"Library/Developer/Xcode/DerivedData/App-abc"});
        const QStringList kept{"~/.npm holds a private key: _cacache/notes.asc",
                               "~/.cache/pip holds a private key: keys/secret.gpg",
                               "~/Library/Caches/Homebrew holds a private key: server.der"};
        EXPECT_EQ(dev.keptWhole(), kept);
        {
            DeveloperCleanerView view(&dev);
            ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QLabel*>("keptWholeNote") != nullptr; }, 5000));
            EXPECT_EQ(view.findChild<QLabel*>("keptWholeNote")->text(),
                      "Not offered, never removed whole: " + kept.join("; ") + ".");
        }
        dev.cleanAllDeveloperJunk();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dev.isPerformingAction(); }, 10000));
        for (const auto& [relativePath, content] : keys) {
            QFile file(fx.path(relativePath));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath.toStdString();
            EXPECT_EQ(file.readAll(), content);
        }
        EXPECT_FALSE(QFileInfo::exists(fx.path("Library/Developer/Xcode/DerivedData/App-abc")));
        fx.expectDecoysUntouched();
    }
}

// A pip cache of random 4 KiB blobs (as its compressed responses and content-addressed wheels
// are), among them blobs whose first bytes only start like an OpenPGP key or session key, holds no
// secret: it is offered, nothing is said kept, and a clean takes it, in both modes.
TEST(CleanersEndToEnd, ACacheOfRandomBlobsIsOfferedAndCleaned) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        testenv::RandomBytes random(96);
        QList<QByteArray> blobs = testenv::chanceHeads();
        for (int i = 0; i < 3000; ++i) blobs << random.blob(4096);
        for (qsizetype i = 0; i < blobs.size(); ++i) {
            const QByteArray name = QByteArray::number(quint64(random.next()), 16);
            const QString path = fx.path(QStringLiteral(".cache/pip/http/%1/%2/").arg(i % 16, 2, 16, QChar('0')).arg(i % 7) +
                                         QString::fromLatin1(name));
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(blobs[i]), blobs[i].size());
        }
        testenv::NoticeRecorder notices;
        const auto loaded = loadedDeveloperCleaner(h, mode, notices);
        ASSERT_TRUE(loaded);
        DeveloperCleanerViewModel& dev = *loaded;
        EXPECT_EQ(relative(listedPaths(dev), h),
                  (QStringList{"Library/Developer/Xcode/DerivedData/App-abc", ".npm", ".cache/pip",
                               "Library/Caches/Homebrew"}));
        EXPECT_EQ(dev.keptWhole(), QStringList{});
        dev.cleanAllDeveloperJunk();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dev.isPerformingAction(); }, 20000));
        EXPECT_FALSE(QFileInfo::exists(fx.path(".cache/pip/http")));
        EXPECT_TRUE(dev.toolchainGroups().isEmpty());
        fx.expectDecoysUntouched();
    }
}

// A developer cache folder the scan's user cannot list is said as not offered, with why, never
// taken for an empty one. Root lists every folder, so the scan runs as "nobody" when the test is root.
TEST(CleanersEndToEnd, ADeveloperFolderItCouldNotListIsSaid) {
    Fixture fx;
    const QString h = fx.home.home();
    for (QString folder = fx.path("Library/Developer/Xcode/DerivedData/App-abc"); folder.startsWith(QDir::tempPath() + "/");
         folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QByteArray derivedData = QFile::encodeName(fx.path("Library/Developer/Xcode/DerivedData"));
    ASSERT_EQ(::chmod(derivedData.constData(), 0), 0);
    const bool said = testenv::runUnprivileged([&] {
        QStringList keptWhole;
        const QList<DeveloperCacheGroup> groups = DeveloperCleanerEngine(h, realGuard()).scanAllDeveloperCaches(&keptWhole);
        std::printf("kept: %s\n", qPrintable(keptWhole.join("; ")));
        std::fflush(stdout);
        return keptWhole.contains("~/Library/Developer/Xcode/DerivedData is a folder that could not be read (no permission)");
    });
    ::chmod(derivedData.constData(), 0755);
    EXPECT_TRUE(said);
}

// A developer cache with a folder of the user's mounted inside it is kept whole in both modes: it
// is not offered, the screen names it with the mount, and a clean of all that is offered takes
// nothing of it, around the mount or through it.
TEST(CleanersEndToEnd, ADeveloperCacheHoldingAMountIsKeptWholeInBothModes) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        testenv::ScratchMounts mounts;  // after the fixture's home: detached before it is removed
        if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
        const QString h = fx.home.home();
        const QString bound = fx.path(".cache/pip/bound");
        ASSERT_TRUE(QDir().mkpath(bound));
        ASSERT_TRUE(mounts.bind(fx.path("Documents/precious"), bound));
        testenv::NoticeRecorder notices;
        const auto loaded = loadedDeveloperCleaner(h, mode, notices);
        ASSERT_TRUE(loaded);
        DeveloperCleanerViewModel& dev = *loaded;
        EXPECT_EQ(relative(listedPaths(dev), h),
                  (QStringList{"Library/Developer/Xcode/DerivedData/App-abc", ".npm", "Library/Caches/Homebrew"}));
        EXPECT_EQ(dev.keptWhole(), QStringList{"~/.cache/pip holds a mounted folder: bound"});

        dev.cleanAllDeveloperJunk();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dev.isPerformingAction(); }, 10000));
        EXPECT_TRUE(QFileInfo::exists(fx.path(".cache/pip/blob.bin")));
        EXPECT_TRUE(QFileInfo::exists(bound + "/report.txt"));
        EXPECT_FALSE(QFileInfo::exists(fx.path(".npm/_cacache")));
        fx.expectDecoysUntouched();
        // After the clean the screen still names what it would not take.
        EXPECT_EQ(dev.keptWhole(), QStringList{"~/.cache/pip holds a mounted folder: bound"});
    }
}

// A browser cache and an AI model store that hold a private key are never offered, in either mode:
// the lists the real guard and the application's own measure make leave them out, no figure counts
// them, the screen says why, and a clean of all that is offered leaves the key byte for byte.
// A browser's profiles folder or the caches folder that the scan's user cannot list is named as not
// offered, with why, on Browser Privacy's list, never taken for a folder holding no browser cache.
// Root lists every folder, so the scan runs as "nobody" when the test is root.
TEST(CleanersEndToEnd, ABrowserFolderItCouldNotListIsSaid) {
    for (const QString& relative : {QStringLiteral("Library/Application Support/Firefox/Profiles"),
                                   QStringLiteral("Library/Caches"), QStringLiteral(".cache")}) {
        SCOPED_TRACE(relative.toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        for (QString folder = h; folder.startsWith(QDir::tempPath() + "/"); folder = QFileInfo(folder).path())
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        QDirIterator all(h, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (all.hasNext()) ::chmod(QFile::encodeName(all.next()).constData(), 0755);
        const QByteArray closed = QFile::encodeName(fx.path(relative));
        ASSERT_EQ(::chmod(closed.constData(), 0), 0);
        testenv::NoticeRecorder notices;
        // Threads do not survive a fork: the shared pool is emptied first, so the child starts its own.
        workerPool().waitForDone();
        const bool said = testenv::runUnprivileged([&] {
            ::alarm(60);  // a child that hangs fails instead of stalling the run
            BrowserCleanerViewModel browserVM(
                {[h] { return BrowserCleanerService(h, realGuard(), catalogue::removalMeasure()).scan(); },
                 catalogueClean(), services(DeletionMode::moveToTrash, notices)});
            browserVM.scanBrowserCaches();
            if (!QTest::qWaitFor([&] { return !browserVM.isLoading(); }, 30000)) return false;
            std::printf("kept: %s\n", qPrintable(browserVM.keptWhole().join("; ")));
            std::fflush(stdout);
            return browserVM.keptWhole().contains("~/" + relative + " is a folder that could not be read (no permission)");
        });
        ::chmod(closed.constData(), 0755);
        EXPECT_TRUE(said);
    }
}

TEST(CleanersEndToEnd, ABrowserCacheOrModelStoreHoldingAKeyIsNotOffered) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        const QByteArray key = "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n-----END PRIVATE KEY-----\n";
        fx.cache(".config/google-chrome/Default/GPUCache", 200'000);
        const QStringList keys{fx.path(".config/google-chrome/Default/GPUCache/server.pem"),
                               fx.path(".ollama/models/server.pem")};
        for (const QString& keyPath : keys) {
            QFile file(keyPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(key);
        }
        testenv::NoticeRecorder notices;

        BrowserCleanerViewModel browserVM(
            {[h] { return BrowserCleanerService(h, realGuard(), catalogue::removalMeasure()).scan(); },
             catalogueClean(), services(mode, notices)});
        browserVM.scanBrowserCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browserVM.isLoading(); }, 10000));
        QStringList listed;
        qint64 listedBytes = 0;
        for (const BrowserItem& item : browserVM.items()) {
            listed << item.path;
            listedBytes += item.size;
        }
        EXPECT_EQ(relative(listed, h),
                  (QStringList{"Library/Caches/Firefox",
                               "Library/Application Support/Firefox/Profiles/ab12.default-release/cache2",
                               "Library/Application Support/zen/Profiles/zz99.default/cache2"}));
        const QStringList browserKept{"~/.config/google-chrome/Default/GPUCache holds a private key: server.pem"};
        EXPECT_EQ(browserVM.keptWhole(), browserKept);
        browserVM.selectAll(true);
        EXPECT_EQ(browserVM.totalSelectedSize(), listedBytes);
        {
            BrowserCleanerView view(&browserVM, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QLabel*>("keptWholeNote") != nullptr; }, 5000));
            EXPECT_EQ(view.findChild<QLabel*>("keptWholeNote")->text(),
                      "Not offered, never removed whole: " + browserKept[0] + ".");
        }

        AIHubViewModel aiVM({[h] { return AIAppsEngine(h, realGuard(), catalogue::removalMeasure()).scan(); },
                             catalogueClean(), services(mode, notices)});
        aiVM.scanAIStorage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aiVM.isLoading(); }, 10000));
        QStringList aiListed;
        for (const AIItem& item : aiVM.items()) aiListed << item.path;
        EXPECT_EQ(relative(aiListed, h), (QStringList{".cache/huggingface/hub", "Library/Caches/ollama"}));
        // The fixture's Hugging Face sign-in keeps that store too, and a place the rules keep is named.
        const QStringList aiKept{"~/.ollama/models holds a private key: server.pem",
                                 "~/.cache/huggingface holds a token file: token"};
        EXPECT_EQ(aiVM.keptWhole(), aiKept);
        aiVM.selectAll(true);
        qint64 aiBytes = 0;
        for (const AIItem& item : aiVM.items()) aiBytes += item.size;
        EXPECT_EQ(aiVM.selectedSize(), aiBytes);
        {
            AIHubView view(&aiVM);
            auto* note = view.findChild<QLabel*>("keptWholeNote");
            ASSERT_NE(note, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !note->isHidden(); }, 5000));
            EXPECT_EQ(note->text(), "Not offered, never removed whole: " + aiKept.join("; ") +
                                        ". Not offered: ~/.config/github-copilot (the safety rules keep it or "
                                        "something it holds).");
        }

        browserVM.cleanSelectedCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browserVM.isCleaning(); }, 10000));
        aiVM.cleanSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 2; }, 10000));
        for (const QString& keyPath : keys) {
            QFile kept(keyPath);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << keyPath.toStdString();
            EXPECT_EQ(kept.readAll(), key);
        }
        EXPECT_TRUE(QFileInfo::exists(fx.path(".config/google-chrome/Default/GPUCache/blob.bin")));
        EXPECT_TRUE(QFileInfo::exists(fx.path(".ollama/models/blob.bin")));
        EXPECT_FALSE(QFileInfo::exists(fx.path("Library/Caches/Firefox")));
        EXPECT_FALSE(QFileInfo::exists(fx.path(".cache/huggingface/hub")));
        fx.expectDecoysUntouched();
    }
}

// Sign-in files as their tools write them, in a browser cache and in the AI hub's rows (a WireGuard
// key in Chrome's GPU cache, an age key among Whisper's models, a registry login among Ollama's, the
// Copilot plug-in's MCP settings with their token beside the user's instructions): no row holding
// one is offered, the screens say what it holds, and a clean of all that is offered leaves each
// byte for byte, in either mode.
TEST(CleanersEndToEnd, ABrowserCacheOrModelStoreHoldingASignInFileIsNotOffered) {
    const auto signIn = [](const QString& slug) {
        for (const testenv::SignInFile& file : testenv::signInFiles())
            if (file.slug() == slug) return file.content();
        return QByteArray();
    };
    const QList<QPair<QString, QByteArray>> files{
        {".config/google-chrome/Default/GPUCache/wg0.conf", signIn("wireguard")},
        {".cache/whisper/keys.txt", signIn("sops-age")},
        {".ollama/models/config.json", signIn("docker")},
        {".config/github-copilot/intellij/mcp.json", signIn("copilot-intellij")},
        {".config/github-copilot/intellij/global-copilot-instructions.md", "Answer in British English.\n"},
    };
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Fixture fx;
        const QString h = fx.home.home();
        fx.cache(".config/google-chrome/Default/GPUCache", 200'000);
        fx.cache(".cache/whisper", 200'000);
        fx.cache(".config/github-copilot/logs", 200'000);
        for (const auto& [relativePath, content] : files) {
            ASSERT_FALSE(content.isEmpty()) << relativePath.toStdString();
            QDir().mkpath(QFileInfo(fx.path(relativePath)).path());
            QFile file(fx.path(relativePath));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        testenv::NoticeRecorder notices;
        BrowserCleanerViewModel browserVM(
            {[h] { return BrowserCleanerService(h, realGuard(), catalogue::removalMeasure()).scan(); },
             catalogueClean(), services(mode, notices)});
        browserVM.scanBrowserCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browserVM.isLoading(); }, 10000));
        EXPECT_TRUE(browserVM.keptWhole().contains("~/.config/google-chrome/Default/GPUCache holds a private key: wg0.conf"))
            << browserVM.keptWhole().join("; ").toStdString();
        AIHubViewModel aiVM({[h] { return AIAppsEngine(h, realGuard(), catalogue::removalMeasure()).scan(); },
                             catalogueClean(), services(mode, notices)});
        aiVM.scanAIStorage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aiVM.isLoading(); }, 10000));
        QStringList aiListed;
        for (const AIItem& item : aiVM.items()) aiListed << item.path;
        for (const char* whole : {".cache/whisper", ".ollama/models", ".config/github-copilot/intellij"})
            EXPECT_FALSE(aiListed.contains(fx.path(whole))) << whole;
        EXPECT_TRUE(aiListed.contains(fx.path(".config/github-copilot/logs")));
        for (const char* said : {"~/.cache/whisper holds a private key: keys.txt", "~/.ollama/models holds a token file: config.json"})
            EXPECT_TRUE(aiVM.keptWhole().contains(said)) << aiVM.keptWhole().join("; ").toStdString();

        browserVM.selectAll(true);
        browserVM.cleanSelectedCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browserVM.isCleaning(); }, 10000));
        aiVM.selectAll(true);
        aiVM.cleanSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.toasts.size() == 2; }, 10000));
        for (const auto& [relativePath, content] : files) {
            QFile kept(fx.path(relativePath));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << relativePath.toStdString();
            EXPECT_EQ(kept.readAll(), content);
        }
        EXPECT_FALSE(QFileInfo::exists(fx.path(".config/github-copilot/logs")));
        fx.expectDecoysUntouched();
    }
}

}  // namespace
