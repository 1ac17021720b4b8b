// SPDX-License-Identifier: GPL-3.0-or-later
// What the uninstaller offers for packaged applications is what its removal does, through the real
// engine on a fixture machine with recorded package-tool answers: a launcher and the program it
// starts in two packages go together, a removal that would take another package is refused before
// the question, and launchers of one package are ticked, counted, named and removed once.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "UninstallerFixture.h"
#include "support/SentenceNames.h"
#include "support/NoticeRecorder.h"
#include "support/TestConsent.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "tools/uninstaller/UninstallerViewModel.h"

namespace {

using namespace uninstallertest;
using desk::Launchers;

// Vim as Debian ships it: the launcher in vim-common, the editor it starts in vim. BleachBit and
// tint2 each have two launchers in their own package; nano one.
const QList<desk::Place> kPackagedDesktop = {
    desk::program("usr/bin/vim.basic", "vim"),
    desk::launcher(Launchers::system, "vim", "Name=Vim\nExec=vim.basic %F\n", "vim-common"),
    desk::program("usr/bin/bleachbit", "bleachbit"),
    desk::launcher(Launchers::system, "org.bleachbit.BleachBit", "Name=BleachBit\nExec=bleachbit\n", "bleachbit"),
    desk::launcher(Launchers::system, "org.bleachbit.BleachBit-root", "Name=BleachBit (as root)\nExec=pkexec bleachbit\n",
                   "bleachbit"),
    desk::program("usr/bin/tint2", "tint2"),
    desk::program("usr/bin/tint2conf", "tint2"),
    desk::launcher(Launchers::system, "tint2", "Name=Tint2\nExec=tint2\n", "tint2"),
    desk::launcher(Launchers::system, "tint2conf", "Name=Tint2 Settings\nExec=tint2conf\n", "tint2"),
    desk::program("usr/bin/nano", "nano"),
    desk::launcher(Launchers::system, "nano", "Name=Nano\nExec=nano\n", "nano"),
    desk::program("usr/bin/pkexec", "pkexec"),
};

constexpr qint64 kKiB = 1024;

struct PackagedMachine : FixtureMachine {
    testenv::NoticeRecorder notices;
    std::unique_ptr<AppUninstallerEngine> engine;
    std::unique_ptr<UninstallerViewModel> vm;

    PackagedMachine() {
        lay(kPackagedDesktop);
        tools.flatpakList = "";
        tools.dpkgQuery = "vim-common\t9.0\t400\tall\nvim\t9.0\t3600\tamd64\nbleachbit\t4.6\t3200\tall\n"
                          "tint2\t17.0\t1000\tamd64\nnano\t7.2\t800\tamd64\npkexec\t124\t57\tamd64\n";
        // What apt-get would remove for each removal the uninstaller may ask about.
        tools.aptSimulation.insert("vim-common vim", "Remv vim [9.0]\nRemv vim-common [9.0]\n");
        tools.aptSimulation.insert("vim-common", "Remv vim [9.0]\nRemv vim-common [9.0]\n");
        tools.aptSimulation.insert("bleachbit", "Remv bleachbit [4.6]\n");
        tools.aptSimulation.insert("tint2", "Remv tint2 [17.0]\n");
        tools.aptSimulation.insert("nano", "Remv nano [7.2]\n");
        engine = std::make_unique<AppUninstallerEngine>(environment());

        UninstallerViewModel::Dependencies deps;
        deps.scanApps = [this] { return engine->scanInstalledApps(); };
        deps.scanOrphans = [](const QList<InstalledAppInfo>&) { return QList<ScannedItem>{}; };
        deps.uninstall = [this](const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes) {
            return engine->uninstallApp(app, mode, yes);
        };
        deps.removeOrphans = [this](const QList<ScannedItem>& items, DeletionMode mode) {
            return engine->removeLeftovers(items, mode);
        };
        deps.plan = [this](const InstalledAppInfo& app) { return engine->plan(app); };
        deps.checkedPlan = [this](const InstalledAppInfo& app) { return engine->checkedPlan(app); };
        deps.services.deletionMode = [] { return DeletionMode::moveToTrash; };
        deps.services.showToast = notices.toastSink();
        vm = std::make_unique<UninstallerViewModel>(deps);
    }

    [[nodiscard]] bool load() {
        vm->loadApps();
        return QTest::qWaitFor([&] { return !vm->isLoading(); }, 10000);
    }
    const InstalledAppInfo* app(const QString& name) const {
        for (const InstalledAppInfo& app : vm->apps())
            if (app.name == name) return &app;
        return nullptr;
    }
    QList<QStringList> removalsRun() const {
        QList<QStringList> runs;
        for (const auto& request : tools.requests)
            if (request.program == platform::apps::kPkexec) runs << request.arguments;
        return runs;
    }
    // Runs the check a screen runs before its question; true when the question would be asked.
    [[nodiscard]] bool checkThenAsk(const QList<InstalledAppInfo>& apps, QStringList* refused) {
        bool asked = false, answered = false;
        vm->checkBeforeAsking(apps, [&](const QStringList& why) {
            asked = true;
            *refused = why;
        });
        // Either the question is asked or the refusal is said: both end the check.
        answered = QTest::qWaitFor([&] { return asked || !notices.toasts.isEmpty(); }, 10000);
        EXPECT_TRUE(answered);
        return asked;
    }
};

}  // namespace

// Vim's launcher is in vim-common and its editor in vim: the button's size, the Files tab's program
// and the question all describe both packages, and the removal apt-get is given is both, so an
// uninstall that was offered and confirmed goes ahead.
TEST(PackageRemovalOffer, ALauncherAndTheProgramItStartsInTwoPackagesGoTogether) {
    PackagedMachine m;
    ASSERT_TRUE(m.load());
    const InstalledAppInfo* vim = m.app("Vim");
    ASSERT_TRUE(vim);
    EXPECT_EQ(vim->debianPackages(), (QStringList{"vim-common", "vim"}));
    EXPECT_EQ(vim->appSize, (400 + 3600) * kKiB);
    EXPECT_EQ(vim->bundleURL, m.at("usr/bin/vim.basic"));
    EXPECT_EQ(vim->sourceDescription(), "Debian packages vim-common and vim");

    const UninstallerTexts::Question question = m.vm->uninstallQuestion(*vim);
    EXPECT_TRUE(question.message.startsWith("The packages vim-common and vim will be removed with apt-get, as administrator."))
        << question.message.toStdString();
    EXPECT_EQ(m.engine->checkedPlan(*vim).obstacle, std::nullopt);

    m.tools.requests.clear();
    const UninstallResult result = m.engine->uninstallApp(*vim, DeletionMode::moveToTrash, yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_TRUE(result.success) << result.error.toStdString();
    EXPECT_EQ(result.freedBytes, (400 + 3600) * kKiB);
    EXPECT_EQ(m.removalsRun(),
              (QList<QStringList>{{platform::apps::kAptGet, "remove", "--yes", "--", "vim-common", "vim"}}));
}

// When apt-get says the removal would take a package the application is not (another editor built
// on vim), the refusal is known before anything is asked: alone, it is said in the window and no
// question comes; in a batch, the application is unticked, the question names it with why, and
// the batch's count and bytes are what remains. Nothing is removed.
TEST(PackageRemovalOffer, ARemovalThatWouldTakeAnotherPackageIsRefusedBeforeTheQuestion) {
    PackagedMachine m;
    m.tools.aptSimulation["vim-common vim"] = "Remv vim-gtk3 [9.0]\nRemv vim [9.0]\nRemv vim-common [9.0]\n";
    ASSERT_TRUE(m.load());
    const InstalledAppInfo vim = *m.app("Vim");

    QStringList refused;
    EXPECT_FALSE(m.checkThenAsk({vim}, &refused));
    ASSERT_EQ(m.notices.toasts.size(), 1);
    EXPECT_EQ(m.notices.toasts[0].title, "Cannot Uninstall");
    EXPECT_TRUE(m.notices.toasts[0].message.contains("would also remove: vim-gtk3")) << m.notices.toasts[0].message.toStdString();
    EXPECT_FALSE(m.notices.toasts[0].success);

    m.notices.clear();
    m.vm->toggleAppSelection(m.app("Vim")->id);
    m.vm->toggleAppSelection(m.app("Nano")->id);
    ASSERT_EQ(m.vm->selectedAppsCount(), 2);
    EXPECT_TRUE(m.checkThenAsk(m.vm->selectedRemovals(), &refused));
    EXPECT_TRUE(m.notices.toasts.isEmpty());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(testenv::named("Vim") + ": Removing the packages vim-common and vim would also remove: vim-gtk3"))
        << refused[0].toStdString();
    EXPECT_FALSE(m.app("Vim")->isSelected);
    EXPECT_EQ(m.vm->selectedAppsCount(), 1);
    EXPECT_EQ(m.vm->totalSelectedCleanableBytes(), 800 * kKiB);
    const QString message = m.vm->batchQuestionMessage(refused);
    EXPECT_TRUE(message.contains("\u2022 " + testenv::named("Nano") + ": The package nano will be removed")) << message.toStdString();
    EXPECT_FALSE(message.contains("Vim: The packages")) << message.toStdString();
    EXPECT_TRUE(message.contains("\u2022 " + testenv::named("Vim") + ": Removing the packages vim-common and vim would also remove: vim-gtk3"))
        << message.toStdString();
    EXPECT_TRUE(m.removalsRun().isEmpty());
}

// Ctrl+A over two launchers each of bleachbit and tint2, Vim and Nano: four removals, each
// package's bytes once, each package named once in the question and removed once; unticking one
// launcher of a package unticks the other, which would go with it.
TEST(PackageRemovalOffer, LaunchersOfOnePackageAreTickedCountedNamedAndRemovedOnce) {
    PackagedMachine m;
    ASSERT_TRUE(m.load());
    ASSERT_EQ(m.vm->apps().size(), 6);
    m.vm->selectAll();
    EXPECT_EQ(m.vm->selectedAppsCount(), 4);
    EXPECT_EQ(m.vm->totalSelectedCleanableBytes(), (4000 + 3200 + 1000 + 800) * kKiB);
    const QString message = m.vm->batchQuestionMessage();
    EXPECT_EQ(message.count("The package tint2 will be removed"), 1) << message.toStdString();
    EXPECT_EQ(message.count("The package bleachbit will be removed"), 1) << message.toStdString();
    EXPECT_TRUE(message.contains(testenv::named("Tint2, Tint2 Settings") + ": The package tint2") ||
                message.contains(testenv::named("Tint2 Settings, Tint2") + ": The package tint2"))
        << message.toStdString();

    m.vm->toggleAppSelection(m.app("BleachBit (as root)")->id);
    EXPECT_FALSE(m.app("BleachBit")->isSelected);
    EXPECT_EQ(m.vm->selectedAppsCount(), 3);
    m.vm->toggleAppSelection(m.app("BleachBit")->id);
    EXPECT_TRUE(m.app("BleachBit (as root)")->isSelected);

    m.tools.requests.clear();
    m.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.vm->isUninstalling() && !m.vm->isLoading(); }, 10000));
    QStringList removed;
    for (const QStringList& run : m.removalsRun()) removed << run.mid(run.indexOf("--") + 1).join(' ');
    removed.sort();
    EXPECT_EQ(removed, (QStringList{"bleachbit", "nano", "tint2", "vim-common vim"}));
    ASSERT_EQ(m.notices.toasts.size(), 1);
    EXPECT_EQ(m.notices.toasts[0].title, "Uninstall Complete") << m.notices.toasts[0].line().toStdString();
}

// Removing the package of one launcher takes the programs of the others: a removal asks the
// processes of every launcher of its package to quit, whether it was started from its own row or
// from a batch, and finds each running program once.
TEST(PackageRemovalOffer, ARemovalAsksTheProgramsOfEveryLauncherOfItsPackageToQuit) {
    using platform::processes::ProcessInfo;
    PackagedMachine m;
    ASSERT_TRUE(m.load());
    auto process = [](qint32 pid, const QString& exe) {
        ProcessInfo p;
        p.pid = pid;
        p.parentPid = 1;
        p.executablePath = exe;
        p.uid = 1000;
        p.startTicks = quint64(pid) * 10;
        return p;
    };
    ASSERT_NE(m.app("Tint2"), nullptr);
    ASSERT_NE(m.app("Tint2 Settings"), nullptr);
    const QString panel = m.app("Tint2")->executablePath;
    const QString settings = m.app("Tint2 Settings")->executablePath;
    ASSERT_NE(panel, settings);
    const QList<ProcessInfo> running{process(100, panel), process(200, settings), process(201, settings),
                                     process(300, m.app("Nano")->executablePath)};
    const auto quitPids = [&](const InstalledAppInfo& asked) {
        QList<qint32> pids;
        for (const ProcessInfo& p : processesOfApplication(running, asked, 1000, 1, {})) pids << p.pid;
        std::sort(pids.begin(), pids.end());
        return pids;
    };

    // From its own row: the panel's removal asks the settings program to quit too.
    m.vm->uninstallSingleApp(*m.app("Tint2"), yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.vm->isUninstalling() && !m.vm->isLoading(); }, 10000));
    ASSERT_EQ(m.quitRequests.size(), 1);
    EXPECT_EQ(quitPids(m.quitRequests[0]), (QList<qint32>{100, 200, 201}));

    // From a batch with Nano: each removal asks its own package's programs, Nano's only its own.
    ASSERT_TRUE(m.load());
    m.quitRequests.clear();
    m.vm->toggleAppSelection(m.app("Tint2 Settings")->id);
    m.vm->toggleAppSelection(m.app("Nano")->id);
    m.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.vm->isUninstalling() && !m.vm->isLoading(); }, 10000));
    ASSERT_EQ(m.quitRequests.size(), 2);
    QList<QList<qint32>> asked{quitPids(m.quitRequests[0]), quitPids(m.quitRequests[1])};
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (QList<QList<qint32>>{{100, 200, 201}, {300}}));
}

// Vim's launcher is in vim-common and GVim's in vim-gui-common, both starting the editor of
// vim-gtk3: ticked together they are one removal of the three packages, vim-gtk3 counted, named and
// given to apt-get once, in one run, and the ledger holds the bytes of the three once.
TEST(PackageRemovalOffer, LaunchersWhosePackagesShareOneAreOneRemovalOfAllTheirPackages) {
    PackagedMachine m;
    m.lay({desk::program("usr/bin/vim.gtk3", "vim-gtk3"),
           desk::launcher(Launchers::system, "vim", "Name=Vim\nExec=vim.gtk3 %F\n", "vim-common"),
           desk::launcher(Launchers::system, "gvim", "Name=GVim\nExec=vim.gtk3 -g %F\n", "vim-gui-common")});
    m.tools.dpkgQuery += "vim-gtk3\t9.0\t4300\tamd64\nvim-gui-common\t9.0\t100\tall\n";
    QList<std::tuple<qint64, int>> records;
    m.vm.reset();
    UninstallerViewModel::Dependencies deps;
    deps.scanApps = [&m] { return m.engine->scanInstalledApps(); };
    deps.scanOrphans = [](const QList<InstalledAppInfo>&) { return QList<ScannedItem>{}; };
    deps.uninstall = [&m](const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes) {
        return m.engine->uninstallApp(app, mode, yes);
    };
    deps.plan = [&m](const InstalledAppInfo& app) { return m.engine->plan(app); };
    deps.checkedPlan = [&m](const InstalledAppInfo& app) { return m.engine->checkedPlan(app); };
    deps.services.deletionMode = [] { return DeletionMode::moveToTrash; };
    deps.services.showToast = m.notices.toastSink();
    deps.services.recordCleanup = [&](const QString&, qint64 bytes, int items, const QString&, const QString&) {
        records << std::make_tuple(bytes, items);
    };
    m.vm = std::make_unique<UninstallerViewModel>(deps);
    ASSERT_TRUE(m.load());
    ASSERT_NE(m.app("Vim"), nullptr);
    ASSERT_NE(m.app("GVim"), nullptr);
    ASSERT_EQ(m.app("Vim")->debianPackages(), (QStringList{"vim-common", "vim-gtk3"}));
    ASSERT_EQ(m.app("GVim")->debianPackages(), (QStringList{"vim-gui-common", "vim-gtk3"}));
    // apt-get is asked about the three in whichever order the batch names them.
    QStringList three{"vim-common", "vim-gtk3", "vim-gui-common"};
    std::sort(three.begin(), three.end());
    do {
        m.tools.aptSimulation.insert(three.join(' '),
                                     "Remv vim-gui-common [9.0]\nRemv vim-gtk3 [9.0]\nRemv vim-common [9.0]\n");
    } while (std::next_permutation(three.begin(), three.end()));

    m.vm->toggleAppSelection(m.app("Vim")->id);
    m.vm->toggleAppSelection(m.app("GVim")->id);
    const qint64 once = (400 + 4300 + 100) * kKiB;
    EXPECT_EQ(m.vm->selectedAppsCount(), 1);
    EXPECT_EQ(m.vm->totalSelectedCleanableBytes(), once);
    const QList<InstalledAppInfo> removals = m.vm->selectedRemovals();
    ASSERT_EQ(removals.size(), 1);
    QStringList packages = removals[0].debianPackages();
    packages.sort();
    EXPECT_EQ(packages, (QStringList{"vim-common", "vim-gtk3", "vim-gui-common"}));
    QStringList refused;
    ASSERT_TRUE(m.checkThenAsk(removals, &refused));
    EXPECT_TRUE(refused.isEmpty()) << refused.join('\n').toStdString();
    const QString message = m.vm->batchQuestionMessage();
    EXPECT_EQ(message.count("vim-gtk3"), 1) << message.toStdString();

    m.tools.requests.clear();
    m.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.vm->isUninstalling() && !m.vm->isLoading(); }, 10000));
    ASSERT_EQ(m.removalsRun().size(), 1);
    QStringList removed = m.removalsRun()[0].mid(m.removalsRun()[0].indexOf("--") + 1);
    removed.sort();
    EXPECT_EQ(removed, (QStringList{"vim-common", "vim-gtk3", "vim-gui-common"}));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(std::get<0>(records[0]), once);
    ASSERT_EQ(m.notices.toasts.size(), 1);
    EXPECT_EQ(m.notices.toasts[0].title, "Uninstall Complete") << m.notices.toasts[0].line().toStdString();
}
