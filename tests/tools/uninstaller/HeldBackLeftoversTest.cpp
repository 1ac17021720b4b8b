// SPDX-License-Identifier: GPL-3.0-or-later
// One claim list serves an application's own leftovers too: a folder another installed
// application claims is never this one's leftover, and the question and the toast of its uninstall
// say which folder stays and what claims it. A launcher whose program is gone says that only the
// launcher is left.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "InstalledClaimsMachine.h"
#include "core/PathText.h"
#include "support/NoticeRecorder.h"
#include "support/TestConsent.h"
#include "tools/uninstaller/UninstallerViewModel.h"

namespace {

using namespace uninstallertest;

// An AppImage updated by hand: 0.10.9 is kept, its old launcher still starts the gone 0.9.0. A
// package's launcher beside a Flatpak of the same id.
struct TwoInstallsMachine : FixtureMachine {
    // Both settings files the machine lays are this size.
    static constexpr qint64 kSettings = 4096;
    TwoInstallsMachine() {
        // The launcher's Exec names the 0.9.0 image, which is never laid, so only the 0.10.9 image
        // exists on disk.
        lay({desk::homeFile("Applications/Logseq-0.10.9-x86_64.AppImage", 8192),
             desk::launcher(desk::Launchers::user, "appimagekit-logseq",
                            "Name=Logseq\nExec={home}/Applications/Logseq-0.9.0-x86_64.AppImage %U\n"),
             desk::homeFile(".config/Logseq/configs.edn", kSettings),
             desk::program("usr/bin/notes", "notes-app"),
             desk::launcher(desk::Launchers::system, "org.example.Notes", "Name=Notes\nExec=notes\n", "notes-app"),
             desk::homeFile(".var/app/org.example.Notes/config/notes.ini", kSettings)});
        // Deploying org.example.Notes in the system installation makes it an installed Flatpak, so
        // its .var/app folder has a claimant other than the Debian package that shares its id.
        deployFlatpak(root / "var/lib/flatpak", QStringLiteral("org.example.Notes"));
        // The empty Flatpak list means only the deployment folder laid above shows that
        // org.example.Notes is installed.
        tools.flatpakList = QString();
        // A single dpkg record (name, version, size, architecture, tab-separated) makes the Notes
        // launcher, laid as part of notes-app, list as a Debian package.
        tools.dpkgQuery = "notes-app\t2.0\t512\tamd64\n";
        tools.dpkgStates = "ii \tnotes-app\n";
        // The simulated apt removal gives the package's uninstall in the second test a plan to
        // check.
        tools.aptSimulation.insert("notes-app", "Remv notes-app [2.0]\n");
    }
    // This is the AppImage that is kept and that claims .config/Logseq.
    QString image() const { return inHome("Applications/Logseq-0.10.9-x86_64.AppImage"); }
    // This is the path the old launcher still starts, which does not exist.
    QString goneImage() const { return inHome("Applications/Logseq-0.9.0-x86_64.AppImage"); }
};

// It gathers leftover paths so they can be compared with a folder and joined into the failure
// message.
QStringList leftoverPaths(const InstalledAppInfo& app) {
    QStringList paths;
    for (const ScannedItem& item : app.leftovers) paths << item.path;
    return paths;
}

// Logseq lists twice, as an AppImage and as a user launcher, so a name alone would not pick one
// entry; the null return lets the caller assert before dereferencing.
const InstalledAppInfo* byKind(const QList<InstalledAppInfo>& apps, const QString& name, InstallKind kind) {
    const auto found = std::find_if(apps.begin(), apps.end(),
                                    [&](const InstalledAppInfo& app) { return app.name == name && app.kind == kind; });
    return found == apps.end() ? nullptr : &*found;
}

TEST(HeldBackLeftovers, AFolderAnotherInstalledApplicationClaimsIsNeverThisOnesLeftover) {
    TwoInstallsMachine m;
    const QList<InstalledAppInfo> apps = AppUninstallerEngine(m.environment()).scanInstalledApps();
    // The same folder is the AppImage's own leftover and is held back from the launcher, while the
    // package holds back the Flatpak's sandbox.
    const struct {
        const char* name;
        InstallKind kind;
        const char* folder;   // below home
        bool own;             // its own leftover, or held back
        QString claimant;     // what claims it when held back
    } cases[] = {
        {"Logseq", InstallKind::appImage, ".config/Logseq", true, {}},
        {"Logseq", InstallKind::userEntry, ".config/Logseq", false, "the AppImage " + PathText::inSentence(m.image())},
        {"Notes", InstallKind::debianPackage, ".var/app/org.example.Notes", false, "the Flatpak org.example.Notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.folder);
        const InstalledAppInfo* app = byKind(apps, c.name, c.kind);
        ASSERT_NE(app, nullptr);
        const QString folder = m.inHome(c.folder);
        EXPECT_EQ(leftoverPaths(*app).contains(folder), c.own) << leftoverPaths(*app).join(", ").toStdString();
        // The whole list is compared, so an own folder must have no held-back entry and a
        // held-back one must have exactly one, naming this folder and claimant.
        const QList<HeldBackLeftover> heldBack = c.own ? QList<HeldBackLeftover>{} : QList<HeldBackLeftover>{{folder, c.claimant}};
        EXPECT_EQ(app->heldBackLeftovers, heldBack);
    }
}

// Through the uninstaller's view model and the real engine: the launcher's question and toast say
// its program is gone and that the AppImage's settings stay; the package's say the Flatpak's
// sandbox stays. Each stays.
TEST(HeldBackLeftovers, TheQuestionAndTheToastSayWhatStaysAndWhy) {
    TwoInstallsMachine m;
    // The engine is shared, and each lambda holds a copy of the pointer, so the engine lives as
    // long as the view model's callbacks.
    const auto engine = std::make_shared<AppUninstallerEngine>(m.environment());
    testenv::NoticeRecorder notices;
    UninstallerViewModel::Dependencies deps;
    deps.scanApps = [engine] { return engine->scanInstalledApps(); };
    deps.scanOrphans = [engine](const QList<InstalledAppInfo>& apps) { return engine->scanOrphanedLeftovers(apps); };
    deps.uninstall = [engine](const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes) {
        return engine->uninstallApp(app, mode, yes);
    };
    deps.plan = [engine](const InstalledAppInfo& app) { return engine->plan(app); };
    deps.checkedPlan = [engine](const InstalledAppInfo& app) { return engine->checkedPlan(app); };
    deps.services.deletionMode = [] { return DeletionMode::moveToTrash; };
    deps.services.showToast = notices.toastSink();
    // Sound and cleanup recording are no-ops; only toasts are recorded.
    deps.services.playSound = [](Theme::SoundName) {};
    deps.services.recordCleanup = [](const QString&, qint64, int, const QString&, const QString&) {};
    UninstallerViewModel vm(deps);
    // Loading finishes asynchronously, so apps are read only once isLoading turns false, within
    // ten seconds.
    vm.loadApps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));

    // Paths are expected in the form PathText::inSentence gives them, as the question and toast
    // print them.
    const QString settings = PathText::inSentence(m.inHome(".config/Logseq"));
    const QString sandbox = PathText::inSentence(m.inHome(".var/app/org.example.Notes"));
    const struct {
        const char* name;
        InstallKind kind;
        // The question lists kept folders on bulleted lines, while the toast runs them on after a
        // colon and ends with a period.
        QStringList asked;  // what the question says
        QStringList told;   // what the toast says
        QString stays;
    } cases[] = {
        {"Logseq",
         InstallKind::userEntry,
         {"The program it started (" + m.goneImage() + ") is no longer there; only the launcher is left, and it will be removed.",
          "Kept, since other installed software may keep its data there:\n\u2022 " + settings + " (the AppImage " +
              PathText::inSentence(m.image()) + ")"},
         {"The program it started (" + m.goneImage() + ") was no longer there; only the launcher was left, and it was removed.",
          "Kept, since other installed software may keep its data there: " + settings + " (the AppImage " +
              PathText::inSentence(m.image()) + ")."},
         m.inHome(".config/Logseq/configs.edn")},
        {"Notes",
         InstallKind::debianPackage,
         {"Kept, since other installed software may keep its data there:\n\u2022 " + sandbox + " (the Flatpak org.example.Notes)"},
         {"Kept, since other installed software may keep its data there: " + sandbox + " (the Flatpak org.example.Notes)."},
         m.inHome(".var/app/org.example.Notes/config/notes.ini")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InstalledAppInfo* app = byKind(vm.apps(), c.name, c.kind);
        ASSERT_NE(app, nullptr);
        // The question is read before uninstalling, while the app is still listed.
        const QString question = vm.uninstallQuestion(*app).message;
        for (const QString& words : c.asked) EXPECT_TRUE(question.contains(words)) << question.toStdString();
        // Neither question may say the application stays installed.
        EXPECT_FALSE(question.contains("stays installed")) << question.toStdString();
        // Clearing first makes the last toast this app's own.
        notices.toasts.clear();
        vm.uninstallSingleApp(*app, yesTo(platform::IrreversibleAct::uninstall));
        // The wait lasts until a toast has arrived and the uninstall has finished, so the file
        // checks below see the final state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.toasts.isEmpty() && !vm.isUninstalling(); }, 10000));
        const QString toast = notices.toasts.last().message;
        for (const QString& words : c.told) EXPECT_TRUE(toast.contains(words)) << toast.toStdString();
        // The held-back folder's file survives the uninstall.
        EXPECT_TRUE(QFileInfo::exists(c.stays));
    }
    // Of Logseq's entries, only the launcher goes: its .desktop file is removed, while the 0.10.9
    // AppImage it no longer starts remains.
    EXPECT_FALSE(QFileInfo::exists(m.userApps() + "/appimagekit-logseq.desktop"));
    EXPECT_TRUE(QFileInfo::exists(m.image()));
}

}  // namespace
