// SPDX-License-Identifier: GPL-3.0-or-later
// One verdict from the list to the act, as a table over a real home: each row is a place, and the
// columns say what the disk lens offers (its badge, dock and stage follow one verdict), what the
// uninstaller lists and ticks for an application, and what the maintenance sweep lists; each screen
// then acts through the application's own wiring (the real guard, the deletion engine, the Trash),
// and what it did must be what it listed: everything offered went, everything else stayed and was
// named with its reason.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "support/NoticeRecorder.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/disklens/DiskLensEnvironment.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskTreeEdits.h"
#include "tools/system/MaintenanceService.h"
#include "tools/uninstaller/AppUninstallerEngine.h"

namespace {

enum class App { none, code, harborstead };

struct Row {
    const char* place;     // below the home folder
    bool lensOffers;       // the disk lens offers to remove it (badge unlocked, dock button, stage)
    App app;               // the application whose leftovers the uninstaller lists it for, if any
    bool uninstallerLists; // ... listed and ticked, and so removed with the application
    bool sweepLists;       // the maintenance sweep lists it (and so removes it)
};

// A Linux home with an editor's settings beside its caches, a model hub's token in the cache home,
// Git's credentials, this program's own data, a document, the user's own empty folder and link, and
// what the sweep is for: an empty folder and a broken link a build left.
const Row kRows[] = {
    {".cache", false, App::none, false, false},                  // holds the hub's token
    {".config", false, App::none, false, false},                 // holds settings and Git's config
    {".local", false, App::none, false, false},                  // holds the keyrings
    {".git-credentials", false, App::none, false, false},        // Git's stored passwords
    {".config/git/config", false, App::none, false, false},      // Git's settings, as ~/.gitconfig
    {".config/Code", false, App::code, false, false},            // holds the editor's User settings
    {".cache/Code", true, App::code, true, false},               // the editor's cache
    {".local/share/Harborstead", true, App::harborstead, false, false},  // this program's own data
    {"Documents/report.pdf", true, App::none, false, false},
    {"Downloads/empty", true, App::none, false, false},          // the user's own empty folder
    {"Downloads/dangling", true, App::none, false, false},       // the user's own link, to nothing
    {"Downloads/app/build/intermediates/empty", true, App::none, false, true},     // a build's leftover
    {"Downloads/app/build/intermediates/dangling", true, App::none, false, true},  // ... and its link
};

QString home() { return testenv::home(); }
QString at(const char* place) { return home() + "/" + QString::fromUtf8(place); }

bool present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void write(const QString& relative, qint64 bytes = 4096) {
    const QString path = home() + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

// The home of every column, laid afresh: what one screen did is not another's starting point.
void layHome() {
    for (const char* top : {".cache", ".config", ".local", "Documents", "Downloads", ".git-credentials"}) {
        QDir(at(top)).removeRecursively();
        QFile::remove(at(top));
    }
    write(".cache/huggingface/token", 40);
    write(".cache/Code/CachedData/blob.bin");
    write(".config/Code/User/settings.json", 300);
    write(".config/Code/Cache/data.bin");
    write(".config/git/config", 120);
    write(".git-credentials", 80);
    write(".local/share/keyrings/login.keyring", 512);
    write(".local/share/Harborstead/metrics_history.sqlite", 300000);
    write(".local/share/applications/code.desktop", 90);
    write("Documents/report.pdf");
    QDir().mkpath(at("Downloads/empty"));
    ASSERT_TRUE(QFile::link(at("Downloads/gone-target"), at("Downloads/dangling")));
    write("Downloads/app/build/intermediates/keep.o", 100);
    QDir().mkpath(at("Downloads/app/build/intermediates/empty"));
    ASSERT_TRUE(QFile::link(at("Downloads/gone.o"), at("Downloads/app/build/intermediates/dangling")));
}

QString appName(App app) { return app == App::code ? QStringLiteral("Code") : QStringLiteral("Harborstead"); }

TEST(ListVerdictAct, TheLensOffersWhatItsActRemovesAndSaysWhyItKeepsTheRest) {
    layHome();
    testenv::NoticeRecorder notices;
    DiskLensEnvironment env = DiskLensEnvironment::standard();
    env.homeDirectory = [] { return home(); };
    env.services.deletionMode = [] { return DeletionMode::moveToTrash; };
    env.services.showToast = notices.toastSink();
    env.services.playSound = [](Theme::SoundName) {};
    env.services.refreshMetrics = [] {};
    DiskLensViewModel vm(env);
    vm.analyzeDirectory(home(), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.rootNode() && !vm.isLoading() && !vm.isCheckingContents(); }, 20000));

    for (const Row& row : kRows) {
        SCOPED_TRACE(row.place);
        const DiskNode::Ptr node = DiskTreeEdits::find(vm.rootNode(), at(row.place));
        ASSERT_TRUE(node);
        const DiskLensViewModel::Verdict verdict = vm.verdictFor(node);
        EXPECT_EQ(verdict.removable, row.lensOffers);
        // The badge is the same verdict: locked exactly where nothing is offered.
        EXPECT_EQ(verdict.evaluation.tier == SafetyTier::systemLocked, !row.lensOffers);

        // "Add to Cleanup Selection" and the card's ring stage it only when offered, and say why not.
        notices.toasts.clear();
        vm.stageItem(node);
        EXPECT_EQ(vm.isStaged(node->id), row.lensOffers);
        vm.clearStage();
        if (!row.lensOffers) {
            ASSERT_EQ(notices.toasts.size(), 1);
            EXPECT_FALSE(notices.toasts[0].success);
            EXPECT_TRUE(notices.toasts[0].message.contains(node->displayName())) << notices.toasts[0].message.toStdString();
        }

        // The act: what was offered went to the Trash; what was not stayed, and the toast says why.
        notices.toasts.clear();
        vm.quickCleanItem(node);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 10000));
        EXPECT_EQ(present(at(row.place)), !row.lensOffers);
        if (!row.lensOffers) {
            ASSERT_FALSE(notices.toasts.isEmpty());
            EXPECT_FALSE(notices.toasts.back().success);
            EXPECT_TRUE(notices.toasts.back().message.contains(node->displayName()));
        }
    }
}

TEST(ListVerdictAct, TheUninstallerListsAndTicksWhatItsRemovalTakesAndNamesWhatItKeeps) {
    for (const App app : {App::code, App::harborstead}) {
        SCOPED_TRACE(appName(app).toStdString());
        layHome();
        const AppUninstallerEngine engine(UninstallerEnvironment::standard());
        InstalledAppInfo info;
        info.id = info.bundleURL = info.desktopFilePath = at(".local/share/applications/code.desktop");
        info.name = appName(app);
        info.bundleIdentifier = appName(app).toLower();
        info.kind = InstallKind::userEntry;
        info.leftovers = engine.findLeftovers(info.bundleIdentifier, info.name);

        QStringList listed, ticked;
        for (const ScannedItem& item : info.leftovers) {
            listed << item.path;
            if (item.isSelected) ticked << item.path;
        }
        for (const Row& row : kRows) {
            if (row.app != app) continue;
            SCOPED_TRACE(row.place);
            EXPECT_EQ(listed.contains(at(row.place)), row.uninstallerLists);
            EXPECT_EQ(ticked.contains(at(row.place)), row.uninstallerLists);
        }

        const UninstallResult result =
            engine.uninstallApp(info, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(result.success) << result.error.toStdString();
        // Everything ticked went; whatever stayed is named, never passed over as a success.
        for (const QString& path : ticked)
            EXPECT_TRUE(!present(path) || result.note.contains(QStringLiteral("~") + path.mid(home().size())))
                << path.toStdString();
        for (const Row& row : kRows) {
            if (row.app != app) continue;
            SCOPED_TRACE(row.place);
            EXPECT_EQ(present(at(row.place)), !row.uninstallerLists);
            EXPECT_TRUE(result.keptLeftovers.isEmpty()) << result.keptLeftovers.join(", ").toStdString();
        }
    }
}

TEST(ListVerdictAct, TheSweepRemovesWhatItListsAndNothingElse) {
    layHome();
    const MaintenanceService service(MaintenanceService::Environment::standard());
    const SweepPlan plan = service.planSweep();
    QStringList listed;
    for (const platform::SweptEntry& entry : plan.entries) listed << entry.path;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.place);
        EXPECT_EQ(listed.contains(at(row.place)), row.sweepLists);
    }
    const SweepResult result = service.sweepToTrash(plan);
    EXPECT_EQ(result.left, 0);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.place);
        EXPECT_EQ(present(at(row.place)), !row.sweepLists);
    }
}

}  // namespace
