// SPDX-License-Identifier: GPL-3.0-or-later
// The question asked before an uninstall says what will go and how, before the yes: a user's
// launcher is only its launcher, a package goes through its tool, the mode says whether it can be
// taken back; and the question is drawn from the same plan the engine removes by.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Locations.h"
#include "support/Records.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/uninstaller/AppUninstallerEngine.h"
#include "tools/uninstaller/UninstallPlan.h"
#include "tools/uninstaller/UninstallerViewModel.h"
#include "support/SentenceNames.h"

namespace {

InstalledAppInfo app(InstallKind kind, int leftovers, int ticked) {
    InstalledAppInfo a;
    a.name = "Mail";
    a.kind = kind;
    a.id = a.bundleURL = a.desktopFilePath = "/home/me/.local/share/applications/mail.desktop";
    a.executablePath = "/usr/bin/browser";
    a.packageName = "mail-client";
    a.bundleIdentifier = "org.example.Mail";
    for (int i = 0; i < leftovers; ++i)
        a.leftovers << testenv::scanned(QString("/home/me/.config/mail%1").arg(i), 10, ScanCategoryID::appLeftovers,
                                        i < ticked);
    return a;
}

TEST(UninstallQuestion, SaysWhatGoesAndHowBeforeTheYes) {
    struct Case {
        InstallKind kind;
        DeletionMode mode;
        int leftovers, ticked;
        QString title;
        const char* message;
    };
    const DeletionMode trash = DeletionMode::moveToTrash, gone = DeletionMode::permanentDelete;
    const Case cases[] = {
        {InstallKind::userEntry, trash, 0, 0, "Remove the launcher '" + testenv::named("Mail") + "'?",
         "Only the launcher will be removed; the program it starts (/usr/bin/browser) stays installed. It is moved "
         "to the Trash. No leftovers are removed."},
        {InstallKind::userEntry, gone, 2, 1, "Remove the launcher '" + testenv::named("Mail") + "'?",
         "Only the launcher will be removed; the program it starts (/usr/bin/browser) stays installed. It is deleted "
         "permanently and cannot be restored. 1 ticked leftover in your settings, cache and data folders will be "
         "deleted permanently too."},
        {InstallKind::debianPackage, trash, 3, 3, "Uninstall '" + testenv::named("Mail") + "'?",
         "The package mail-client will be removed with apt-get, as administrator. A removed package cannot be restored "
         "from the Trash. 3 ticked leftovers in your settings, cache and data folders will be moved to the Trash too."},
        {InstallKind::flatpak, gone, 0, 0, "Uninstall '" + testenv::named("Mail") + "'?",
         "The Flatpak org.example.Mail will be uninstalled with flatpak for every user of this computer. A removed "
         "package cannot be restored from the Trash. No leftovers are removed."},
        {InstallKind::snap, trash, 0, 0, "Uninstall '" + testenv::named("Mail") + "'?",
         "The snap mail-client will be removed with snap, as administrator. A removed package cannot be restored from "
         "the Trash. No leftovers are removed."},
    };
    for (const Case& c : cases) {
        const UninstallerTexts::Question q =
            UninstallerTexts::uninstallQuestion("Mail", planRemoval(app(c.kind, c.leftovers, c.ticked), {}), c.mode, 1000);
        EXPECT_EQ(q.title, c.title) << c.message;
        EXPECT_EQ(q.message, c.message);
        // Nothing it does not keep: no "completely", no "safely".
        EXPECT_FALSE(q.title.contains("completely") || q.message.contains("safely")) << c.message;
    }
    EXPECT_EQ(UninstallerTexts::uninstallQuestion("Mail", planRemoval(app(InstallKind::userEntry, 0, 0), {}), trash, 1000)
                  .action,
              "Remove Launcher (1 KB)");
}

// The button says what the text says: support files only when ticked leftovers go with it.
TEST(UninstallQuestion, TheButtonNamesSupportFilesOnlyWhenLeftoversGo) {
    const struct {
        InstallKind kind;
        int leftovers, ticked;
        const char* action;
    } cases[] = {
        {InstallKind::debianPackage, 0, 0, "Uninstall App (1 KB)"},
        {InstallKind::flatpak, 2, 0, "Uninstall App (1 KB)"},  // listed, none ticked: none go
        {InstallKind::appImage, 2, 1, "Uninstall App & Support Files (1 KB)"},
        {InstallKind::userEntry, 1, 1, "Remove Launcher (1 KB)"},
    };
    for (const auto& c : cases) {
        const UninstallerTexts::Question q = UninstallerTexts::uninstallQuestion(
            "Mail", planRemoval(app(c.kind, c.leftovers, c.ticked), {}), DeletionMode::moveToTrash, 1000);
        EXPECT_EQ(q.action, c.action) << c.action;
        EXPECT_EQ(q.message.contains("No leftovers are removed."), c.ticked == 0) << q.message.toStdString();
    }
}

// A launcher whose program is gone (an AppImage updated or deleted by hand) is all that is left of
// it: the question says so, never that the program stays installed; the batch question too.
TEST(UninstallQuestion, ALauncherWhoseProgramIsGoneSaysOnlyItIsLeft) {
    InstalledAppInfo launcher = app(InstallKind::userEntry, 0, 0);
    launcher.executablePath = "/home/me/Applications/Mail-1.0-x86_64.AppImage";
    launcher.programGone = true;
    const QString gone = "The program it started (/home/me/Applications/Mail-1.0-x86_64.AppImage) is no longer there; ";
    EXPECT_EQ(UninstallerTexts::uninstallQuestion("Mail", planRemoval(launcher, {}), DeletionMode::moveToTrash, 1000).message,
              gone + "only the launcher is left, and it will be removed. It is moved to the Trash. No leftovers are removed.");
    launcher.ownIconFiles = {"/home/me/.local/share/icons/hicolor/64x64/apps/mail.png"};
    EXPECT_EQ(UninstallerTexts::batchMessage({{"Mail", planRemoval(launcher, {})}}, 0, DeletionMode::moveToTrash),
              "\u2022 " + testenv::named("Mail") + ": " + gone +
                  "only the launcher and its own icons are left, and they will be removed.\n\nFiles are moved to the Trash.");
}

// The batch question says the same of each application it takes, and then what happens to each
// kind it holds, and only to those: packages are never moved to the Trash, whatever the mode.
TEST(UninstallQuestion, TheBatchQuestionSaysWhatEachRemovalTakes) {
    const QString packagesGo = "Packages are uninstalled by the tool named for each: the files they installed are "
                               "deleted, not moved to the Trash, and cannot be restored from it.";
    const QList<std::pair<QString, UninstallPlan>> plans = {
        {"Mail", planRemoval(app(InstallKind::userEntry, 0, 0), {})},
        {"Vim", planRemoval(app(InstallKind::debianPackage, 0, 0), {})}};
    EXPECT_EQ(UninstallerTexts::batchMessage(plans, 2, DeletionMode::permanentDelete),
              "\u2022 " + testenv::named("Mail") +
                  ": Only the launcher will be removed; the program it starts (/usr/bin/browser) stays installed.\n"
                  "\u2022 " + testenv::named("Vim") + ": The package mail-client will be removed with apt-get, as administrator.\n"
              "\u2022 2 orphaned leftovers will be removed.\n\n"
              "Files and ticked leftovers are deleted permanently and cannot be restored. " + packagesGo);
    const struct Case {
        const char* name;
        QList<std::pair<QString, UninstallPlan>> plans;
        int orphans;
        QString how;  // the question's last line, in Trash mode
    } cases[] = {
        {"packages alone", {{"Vim", planRemoval(app(InstallKind::debianPackage, 0, 0), {})},
                            {"Mail", planRemoval(app(InstallKind::flatpak, 0, 0), {})}}, 0, packagesGo},
        {"packages with ticked leftovers", {{"Vim", planRemoval(app(InstallKind::debianPackage, 2, 1), {})}}, 0,
         "Ticked leftovers are moved to the Trash. " + packagesGo},
        {"files alone", {{"Tool", planRemoval(app(InstallKind::appImage, 0, 0), {})}}, 0, "Files are moved to the Trash."},
        {"orphans alone", {}, 3, "Ticked leftovers are moved to the Trash."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = UninstallerTexts::batchMessage(c.plans, c.orphans, DeletionMode::moveToTrash);
        EXPECT_EQ(message.section(u'\n', -1), c.how) << message.toStdString();
    }
}

// The screen asks in the user's deletion mode of the moment.
TEST(UninstallQuestion, TheViewModelAsksInTheModeOfTheMoment) {
    DeletionMode mode = DeletionMode::moveToTrash;
    UninstallerViewModel::Dependencies deps;
    deps.services.deletionMode = [&] { return mode; };
    UninstallerViewModel vm(deps);
    const InstalledAppInfo launcher = app(InstallKind::userEntry, 0, 0);
    EXPECT_TRUE(vm.uninstallQuestion(launcher).message.contains("It is moved to the Trash."));
    mode = DeletionMode::permanentDelete;
    EXPECT_TRUE(vm.uninstallQuestion(launcher).message.contains("It is deleted permanently and cannot be restored."));
}

// What the question named is what the engine removed, and nothing else: the launcher and its own
// icon, never the program it starts.
TEST(UninstallQuestion, ThePlanIsWhatTheActRemoves) {
    const QString home = platform::homeDirectory();
    ASSERT_EQ(home, testenv::home());
    const QString applications = home + "/.local/share/applications";
    const QString icons = home + "/.local/share/icons";
    const QString programs = home + "/programs";
    for (const QString& folder : {applications, icons, programs}) ASSERT_TRUE(QDir().mkpath(folder));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const QString launcher = applications + "/mail-web.desktop";
    const QString icon = icons + "/mail-web.png";
    const QString program = programs + "/browser";
    ASSERT_TRUE(write(program, "#!/bin/sh\n"));
    ASSERT_TRUE(write(icon, "png"));
    ASSERT_TRUE(write(launcher, "[Desktop Entry]\nType=Application\nName=Mail\nIcon=" + icon.toUtf8() +
                                    "\nExec=" + program.toUtf8() + "\n"));
    InstalledAppInfo mail = app(InstallKind::userEntry, 0, 0);
    mail.id = mail.bundleURL = mail.desktopFilePath = launcher;
    mail.executablePath = program;
    mail.ownIconFiles = {icon};

    const AppUninstallerEngine engine(UninstallerEnvironment::standard());
    const UninstallPlan plan = engine.plan(mail);
    EXPECT_EQ(plan.files, QStringList({launcher, icon}));
    EXPECT_TRUE(plan.launcherOnly);
    const UninstallResult removed =
        engine.uninstallApp(mail, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(removed.success) << removed.error.toStdString();
    for (const QString& file : plan.files) EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(program));
}

}  // namespace
