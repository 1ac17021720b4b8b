// SPDX-License-Identifier: GPL-3.0-or-later
// The uninstaller screen over a fixture model: the list, the batch bar and its confirmation, each
// inspector tab with live readings, and the single uninstall's confirmation. Saves a picture of
// each state under build/screens/ (uninstaller-*.png).

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QPushButton>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QSemaphore>
#include <QTest>
#include <atomic>

#include "support/QtPrinters.h"
#include "support/Records.h"
#include "support/TestConsent.h"
#include "monitoring/processes/ProcessEngine.h"
#include "tools/uninstaller/AppCardList.h"
#include "tools/uninstaller/AppInspectorPane.h"
#include "tools/uninstaller/AppUninstallerView.h"
#include "tools/uninstaller/UninstallerTexts.h"
#include "tools/uninstaller/UninstallerViewModel.h"
#include "support/SentenceNames.h"

namespace {

ScannedItem leftover(const QString& path, qint64 size) {
    return testenv::scanned(path, size, ScanCategoryID::appLeftovers, /*selected=*/true);
}

QList<InstalledAppInfo> fixtureApps() {
    InstalledAppInfo editor;
    editor.id = "/usr/share/applications/org.example.Editor.desktop";
    editor.name = "Editor";
    editor.bundleIdentifier = "org.example.Editor";
    editor.bundleURL = "/usr/bin/example-editor";
    editor.version = "4.2.1";
    editor.appSize = 182'000'000;
    editor.kind = InstallKind::debianPackage;
    editor.packageName = "example-editor";
    editor.isAppStoreApp = true;
    editor.architecture = "x86_64";
    editor.isRunning = true;
    editor.liveProcessCount = 3;
    editor.lastUsedDate = QDateTime::currentDateTime().addDays(-2);
    editor.leftovers = {leftover("/home/u/.config/org.example.Editor", 2'400'000),
                        // A leftover whose name carries a right-to-left override.
                        leftover(QString::fromUtf8("/home/u/.cache/editor\u202Egpj.exe"), 31'000'000)};
    InstalledAppInfo image;
    image.id = "/home/u/Applications/Painter-2.0.AppImage";
    image.name = "Painter";
    image.bundleURL = image.id;
    image.version = "2.0";
    image.appSize = 96'000'000;
    image.kind = InstallKind::appImage;
    image.architecture = "x86_64";
    image.isUnusedOver6Months = true;
    InstalledAppInfo tool;
    tool.id = "/home/u/.local/share/applications/notes.desktop";
    tool.name = "Notes";
    tool.bundleIdentifier = "notes";
    tool.bundleURL = tool.id;
    tool.appSize = 4096;
    tool.kind = InstallKind::userEntry;
    tool.architecture = "x86_64";
    return {editor, image, tool};
}

AggregatedAppProcessInfo runningEditor(double cpu, qint64 memory) {
    AggregatedAppProcessInfo entry;
    entry.id = 4242;
    entry.name = "Editor";
    entry.bundleId = "org.example.Editor";
    entry.totalCpuPercent = cpu;
    entry.totalMemoryBytes = memory;
    entry.childProcesses = {{4250, "editor-renderer", 120'000'000, 3.5}, {4251, "editor-gpu", 60'000'000, 1.2}};
    return entry;
}

struct Screen {
    std::shared_ptr<QList<InstalledAppInfo>> uninstalled = std::make_shared<QList<InstalledAppInfo>>();
    std::shared_ptr<int> samples = std::make_shared<int>(0);
    std::shared_ptr<bool> editorStaysOpen = std::make_shared<bool>(false);
    std::shared_ptr<QStringList> forced = std::make_shared<QStringList>();
    // Why an application's removal cannot go ahead, by name, as the engine's check would say.
    std::shared_ptr<QHash<QString, QString>> obstacles = std::make_shared<QHash<QString, QString>>();
    std::shared_ptr<QStringList> toasts = std::make_shared<QStringList>();
    // While set, each check before a question waits for one release, as apt-get's simulation takes
    // its seconds.
    std::shared_ptr<std::atomic<bool>> holdChecks = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<QSemaphore> checkReleases = std::make_shared<QSemaphore>(0);
    std::unique_ptr<UninstallerViewModel> vm;
    std::unique_ptr<AppUninstallerView> view;

    Screen() {
        UninstallerViewModel::Dependencies deps;
        deps.scanApps = [] { return fixtureApps(); };
        deps.scanOrphans = [](const QList<InstalledAppInfo>&) { return QList<ScannedItem>{}; };
        auto done = uninstalled;
        deps.uninstall = [done, open = editorStaysOpen](const InstalledAppInfo& app, DeletionMode, const platform::Consent&) {
            if (*open && app.name == "Editor") {
                UninstallResult running{false, 0, "Editor did not quit; nothing was removed."};
                running.stillRunning = true;
                return running;
            }
            done->append(app);
            return UninstallResult{true, app.appSize, {}};
        };
        deps.forceUninstall = [done, f = forced](const InstalledAppInfo& app, DeletionMode, const platform::Consent&,
                                                   const platform::Consent&) {
            f->append(app.name);
            done->append(app);
            return UninstallResult{true, app.appSize, {}};
        };
        deps.removeOrphans = [](const QList<ScannedItem>&, DeletionMode) { return CleanResult{}; };
        deps.services.deletionMode = [] { return DeletionMode::moveToTrash; };
        deps.checkedPlan = [o = obstacles, hold = holdChecks, releases = checkReleases](const InstalledAppInfo& app) {
            if (*hold) releases->tryAcquire(1, 10000);
            UninstallPlan plan = planRemoval(app, QString());
            if (o->contains(app.name)) plan.obstacle = o->value(app.name);
            return plan;
        };
        deps.services.showToast = [t = toasts](const QString& title, const QString& message, bool) {
            t->append(title + " | " + message);
        };
        vm = std::make_unique<UninstallerViewModel>(deps);
        auto count = samples;
        // Each sample reads a little higher, as a busy application would.
        LiveTelemetrySampler::Fetch fetch = [count](const InstalledAppInfo& app) {
            const int n = ++*count;
            return ProcessEngine::applicationIn({runningEditor(10.0 + 2.5 * n, 300'000'000 + 20'000'000 * n)},
                                                app.bundleIdentifier.value_or(QString()));
        };
        view = std::make_unique<AppUninstallerView>(vm.get(), fetch);
        view->resize(1100, 760);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vm->isLoading() && vm->apps().size() == 3; }, 5000));
    }

    void save(const QString& name) {
        const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
        QDir().mkpath(folder);
        EXPECT_TRUE(view->grab().save(folder + "/uninstaller-" + name + ".png"));
    }
    QStringList texts(QWidget* root) const {
        QStringList found;
        for (QLabel* label : root->findChildren<QLabel*>())
            if (label->isVisibleTo(root)) found << label->text();
        for (QPushButton* button : root->findChildren<QPushButton*>())
            if (button->isVisibleTo(root)) found << button->text();
        return found;
    }
    // Whether the tab was there and the click made it the active one; the test asserts it.
    [[nodiscard]] ::testing::AssertionResult clickTab(const QString& title) {
        auto* tab = view->inspector()->findChild<QPushButton*>("tab-" + title);
        if (!tab) return ::testing::AssertionFailure() << "no tab " << title.toStdString();
        tab->click();
        const QString active = AppInspectorTabs::rawValue(vm->activeInspectorTab());
        if (active != title) return ::testing::AssertionFailure() << "the active tab is " << active.toStdString();
        return ::testing::AssertionSuccess();
    }
};

TEST(UninstallerScreen, ListAndBatchBarFollowTheSelection) {
    Screen s;
    EXPECT_EQ(s.view->content()->currentIndex(), 2);
    EXPECT_EQ(s.view->cardList()->model()->rowCount(), 3);
    EXPECT_TRUE(s.texts(s.view.get()).contains("3 Apps Installed"));
    EXPECT_FALSE(s.view->batchBar()->isVisible());
    s.save("list");

    s.vm->toggleAppSelection(fixtureApps()[0].id);
    s.vm->toggleAppSelection(fixtureApps()[1].id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.view->batchBar()->isVisible(); }, 2000));
    EXPECT_TRUE(s.texts(s.view->batchBar()).contains("2 Apps Selected (311.4 MB)"));
    s.save("batch-bar");

    // The filter hides a card but the total still covers it; the chips narrow the list.
    s.vm->setAppFilter(AppFilterCategory::unused);
    EXPECT_EQ(s.view->cardList()->model()->rowCount(), 1);
    EXPECT_TRUE(s.texts(s.view->batchBar()).contains("1 App Selected (311.4 MB)"));
    s.vm->setAppFilter(AppFilterCategory::all);

    // Confirming the batch runs it once; the reload clears the ticks and with them the bar.
    s.view->showBatchConfirm();
    // The removal is checked first; the question follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.view->batchConfirmDialog() != nullptr; }, 5000));
    QMessageBox* dialog = s.view->batchConfirmDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text(), "Batch uninstall 2 applications?");
    ASSERT_TRUE(dialog->defaultButton());
    EXPECT_EQ(dialog->defaultButton()->text(), "Cancel");  // Return never uninstalls
    s.save("batch-confirm");
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* b : dialog->buttons())
        if (b->text() == "Uninstall All (311.4 MB)") confirm = b;
    ASSERT_TRUE(confirm);
    confirm->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.uninstalled->size() == 2 && !s.vm->isUninstalling(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.view->batchBar()->isVisible(); }, 2000));
}

TEST(UninstallerScreen, InspectorTabsShowLiveReadingsEveryThreeSeconds) {
    Screen s;
    AppInspectorPane* pane = s.view->inspector();
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->app().name, "Editor");
    // The first sample comes at once: memory at once, the CPU share not yet (one sample measures
    // no share), and no process row says 0 %.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->sampler().samplesTaken() >= 1; }, 3000));
    EXPECT_TRUE(pane->sampler().state().hasLiveTelemetry);
    EXPECT_FALSE(pane->sampler().state().hasCpuReading);
    QStringList activity = s.texts(pane);
    EXPECT_TRUE(activity.contains("320 MB")) << activity.join(" | ").toStdString();
    EXPECT_FALSE(activity.join(' ').contains("% current")) << activity.join(" | ").toStdString();
    // The second three seconds later, with the first share; then every three seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->sampler().samplesTaken() >= 2; }, 6000));
    EXPECT_EQ(pane->sampler().state().liveCpuHistory.size(), 1);
    activity = s.texts(pane);
    EXPECT_TRUE(activity.contains("Activity, live telemetry readings"));
    EXPECT_TRUE(activity.contains(UninstallerTexts::cpuCurrent(true, pane->sampler().state().liveCPU)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->sampler().samplesTaken() >= 3; }, 8000));
    EXPECT_EQ(pane->sampler().state().liveCpuHistory.size(), 2);
    s.save("tab-activity");

    ASSERT_TRUE(s.clickTab("Overview"));
    const QStringList overview = s.texts(pane);
    EXPECT_TRUE(overview.contains("Debian package example-editor"));
    EXPECT_TRUE(overview.contains("org.example.Editor"));
    EXPECT_FALSE(overview.contains("Gatekeeper Verified"));  // nothing was checked here
    EXPECT_TRUE(overview.contains("From the Debian package example-editor"));
    s.save("tab-overview");

    ASSERT_TRUE(s.clickTab("Processes"));
    const QStringList processes = s.texts(pane);
    EXPECT_TRUE(processes.contains("3 processes"));
    EXPECT_TRUE(processes.contains("PID 4242"));
    EXPECT_TRUE(processes.contains("editor-gpu"));
    s.save("tab-processes");

    ASSERT_TRUE(s.clickTab("Files"));
    EXPECT_TRUE(s.texts(pane).contains("3 files"));
    // A leftover's name and path are drawn as they are: the override is made visible.
    const QString files = s.texts(pane).join('\n');
    EXPECT_TRUE(files.contains("editor\\u202Egpj.exe")) << files.toStdString();
    EXPECT_FALSE(files.contains(QChar(0x202E)));
    // Unticking a leftover keeps it on disk: the uninstall button's size drops by its size.
    EXPECT_TRUE(s.texts(pane).contains("Uninstall Editor (215.4 MB)"));
    auto ticks = pane->findChildren<QPushButton*>("leftover-tick");
    ASSERT_EQ(ticks.size(), 2);
    ticks[1]->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.texts(pane).contains("Uninstall Editor (184.4 MB)"); }, 2000));
    s.save("tab-files");

    // Cancel calls nothing; confirming hands the record, with its kept leftover, over once.
    pane->showConfirmDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->confirmDialog() != nullptr; }, 5000));
    ASSERT_TRUE(pane->confirmDialog());
    EXPECT_EQ(pane->confirmDialog()->text(), "Uninstall '" + testenv::named("Editor") + "'?");
    // What goes and how is said before the yes.
    EXPECT_TRUE(pane->confirmDialog()->informativeText().contains("will be removed"))
        << pane->confirmDialog()->informativeText().toStdString();
    EXPECT_EQ(pane->confirmDialog()->windowTitle(), "Uninstall Application");
    // The destructive button is never the default, and its label shows an ampersand, not a
    // mnemonic underline ("Uninstall App _Support Files").
    ASSERT_TRUE(pane->confirmDialog()->defaultButton());
    EXPECT_EQ(pane->confirmDialog()->defaultButton()->text(), "Cancel");
    for (QAbstractButton* b : pane->confirmDialog()->buttons()) {
        EXPECT_TRUE(QKeySequence::mnemonic(b->text()).isEmpty()) << b->text().toStdString();
        if (b->text() != "Cancel") {
            EXPECT_FALSE(static_cast<QPushButton*>(b)->isDefault());
            EXPECT_FALSE(b->hasFocus());
        }
    }
    s.save("confirm-uninstall");
    // Each button is found before it is clicked: a click closes the question and its buttons.
    const auto buttonNamed = [&](const QString& text) -> QAbstractButton* {
        for (QAbstractButton* b : pane->confirmDialog()->buttons())
            if (b->text() == text) return b;
        return nullptr;
    };
    ASSERT_NE(buttonNamed("Cancel"), nullptr);
    buttonNamed("Cancel")->click();
    QApplication::processEvents();
    EXPECT_TRUE(s.uninstalled->isEmpty());
    pane->showConfirmDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->confirmDialog() != nullptr; }, 5000));
    QAbstractButton* uninstall = buttonNamed("Uninstall App && Support Files (184.4 MB)");
    ASSERT_NE(uninstall, nullptr);
    uninstall->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.uninstalled->size() == 1 && !s.vm->isUninstalling(); }, 5000));
    EXPECT_FALSE(s.uninstalled->first().leftovers[1].isSelected);
}

TEST(UninstallerScreen, NotRunningShowsTheLaunchHintAndNoFigures) {
    Screen s;
    s.vm->setSelectedApp(s.vm->apps()[1]);  // the AppImage has no identifier: never sampled
    AppInspectorPane* pane = s.view->inspector();
    ASSERT_TRUE(s.clickTab("Processes"));
    EXPECT_TRUE(s.texts(pane).contains("Launch the application to inspect its live process tree."));
    s.vm->setSelectedApp(s.vm->apps()[2]);  // sampled, but not among the running applications
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->sampler().state().hasLiveTelemetry; }, 3000));
    EXPECT_TRUE(s.texts(pane).contains("0 processes"));
}

TEST(UninstallerScreen, AnAppThatDidNotQuitIsForcedOnlyFromTheQuestionsDestructiveButton) {
    Screen s;
    *s.editorStaysOpen = true;
    const InstalledAppInfo editor = s.vm->apps()[0];
    ASSERT_EQ(editor.name, "Editor");
    for (const bool clickForce : {false, true}) {
        SCOPED_TRACE(clickForce ? "force" : "cancel");
        s.vm->uninstallSingleApp(editor, yesTo(platform::IrreversibleAct::uninstall));
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.view->forceQuitDialog() != nullptr; }, 5000));
        QMessageBox* dialog = s.view->forceQuitDialog();
        EXPECT_EQ(dialog->text(), QString::fromUtf8("\u201C") + testenv::named("Editor") + QString::fromUtf8("\u201D did not quit"));
        EXPECT_TRUE(dialog->informativeText().contains("unsaved work"));
        ASSERT_TRUE(dialog->defaultButton());
        EXPECT_EQ(dialog->defaultButton()->text(), "Cancel");
        QAbstractButton* force = nullptr;
        QAbstractButton* cancel = nullptr;
        for (QAbstractButton* b : dialog->buttons()) {
            EXPECT_TRUE(QKeySequence::mnemonic(b->text()).isEmpty());
            (b->text() == "Cancel" ? cancel : force) = b;
        }
        ASSERT_TRUE(force && cancel);
        EXPECT_EQ(force->text(), "Force Quit and Uninstall");
        EXPECT_TRUE(s.uninstalled->isEmpty() || clickForce);
        (clickForce ? force : cancel)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.vm->isUninstalling() && !s.vm->isLoading(); }, 5000));
        EXPECT_EQ(s.forced->size(), clickForce ? 1 : 0);
        EXPECT_EQ(s.uninstalled->size(), clickForce ? 1 : 0);
    }
}

}  // namespace

// An uninstall its removal would refuse is never asked: from the inspector nothing is asked and the
// window says why; from the batch bar it leaves the batch, named with why in the question.
TEST(UninstallerScreen, AnUninstallItsRemovalWouldRefuseIsNeverAsked) {
    Screen s;
    s.obstacles->insert("Editor", "Removing the package editor would also remove: editor-plugins.");
    AppInspectorPane* pane = s.view->inspector();
    ASSERT_EQ(pane->app().name, "Editor");
    QAbstractButton* uninstall = pane->findChild<QPushButton*>("uninstall");
    ASSERT_TRUE(uninstall);
    uninstall->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.toasts->isEmpty(); }, 5000));
    EXPECT_FALSE(pane->confirmDialog());
    EXPECT_EQ(s.toasts->value(0),
              "Cannot Uninstall | " + testenv::named("Editor") +
                  ": Removing the package editor would also remove: editor-plugins. Nothing was removed.");

    s.vm->toggleAppSelection(fixtureApps()[0].id);
    s.vm->toggleAppSelection(fixtureApps()[1].id);
    s.view->showBatchConfirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.view->batchConfirmDialog() != nullptr; }, 5000));
    QMessageBox* dialog = s.view->batchConfirmDialog();
    EXPECT_EQ(dialog->text(), "Batch uninstall 1 application?");
    EXPECT_TRUE(dialog->informativeText().contains(
        "\u2022 " + testenv::named("Editor") + ": Removing the package editor would also remove: editor-plugins."))
        << dialog->informativeText().toStdString();
    for (const InstalledAppInfo& app : s.vm->apps()) EXPECT_EQ(app.isSelected, app.name == "Painter") << app.name.toStdString();
    dialog->reject();
    EXPECT_TRUE(s.uninstalled->isEmpty());
}

// The check before a question asks the package tools and takes its seconds: the click on Uninstall
// (in the inspector or the batch bar) shows at once, as the click is handled, that the removal is
// being checked, and holds the button until the question comes.
TEST(UninstallerScreen, TheUninstallClickShowsAtOnceThatTheRemovalIsChecked) {
    Screen s;
    *s.holdChecks = true;
    AppInspectorPane* pane = s.view->inspector();
    ASSERT_EQ(pane->app().name, "Editor");
    auto* uninstall = pane->findChild<QPushButton*>("uninstall");
    ASSERT_TRUE(uninstall);
    ASSERT_TRUE(uninstall->isVisible() && uninstall->isEnabled());
    auto* line = pane->findChild<QLabel*>("checkingLine");
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isVisible());

    QTest::mouseClick(uninstall, Qt::LeftButton);
    EXPECT_FALSE(uninstall->isEnabled());
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "Checking what removing " + testenv::named("Editor") + " takes...");
    s.save("checking-single");
    QTest::mouseClick(uninstall, Qt::LeftButton);  // a second click while it checks asks nothing more
    s.checkReleases->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->confirmDialog() != nullptr; }, 5000));
    EXPECT_TRUE(uninstall->isEnabled());
    EXPECT_FALSE(line->isVisible());
    pane->confirmDialog()->reject();

    s.vm->toggleAppSelection(fixtureApps()[0].id);
    s.vm->toggleAppSelection(fixtureApps()[1].id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.view->batchBar()->isVisible(); }, 2000));
    auto* batch = s.view->batchBar()->findChild<QPushButton*>("batchUninstall");
    auto* batchLine = s.view->batchBar()->findChild<QLabel*>("batchLine");
    ASSERT_TRUE(batch && batchLine);
    QTest::mouseClick(batch, Qt::LeftButton);
    EXPECT_FALSE(batch->isEnabled());
    EXPECT_EQ(batchLine->text(), "Checking what removing 2 applications takes...");
    s.save("checking-batch");
    s.checkReleases->release(2);  // one check per application
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.view->batchConfirmDialog() != nullptr; }, 5000));
    EXPECT_TRUE(batch->isEnabled());
    EXPECT_EQ(batchLine->text(), "2 Apps Selected (311.4 MB)");
    s.view->batchConfirmDialog()->reject();
    EXPECT_TRUE(s.uninstalled->isEmpty());
}
