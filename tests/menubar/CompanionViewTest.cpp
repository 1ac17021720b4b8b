// The companion panel over a fixture machine: every tab in both appearances (saved under
// build/screens/), the scans it asks for, the purge button's states and the row actions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QtConcurrent>
#include <atomic>

#include "menubar/MenuBarCompanionView.h"
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "support/TestEnvironment.h"
#include "support/AppearanceSwitch.h"
#include "tools/vitals/DADIvideViewModel.h"

namespace {


SystemMetrics machine() {
    SystemMetrics m = SystemMetrics::placeholder();
    m.chipModel = "AMD Ryzen 7 7840U";
    m.coreCount = 16;
    m.thermalState = "Nominal";
    m.cpuUsagePercent = 23.7;
    m.loadAverage = "1.84";
    m.totalRamBytes = 32ull << 30;
    m.usedRamBytes = 14ull << 30;
    m.freeRamBytes = 18ull << 30;
    m.totalDiskBytes = 1'000'000'000'000;
    m.usedDiskBytes = 420'000'000'000;
    m.freeDiskBytes = 560'000'000'000;
    m.installedAppsBytes = 12'000'000'000;
    m.realTrashBytes = 2'400'000'000;
    m.trashItemsCount = 37;
    m.powerSource = "AC Power";
    m.listeningPorts = {ListeningPortInfo(5173, "node", 4242, "localhost"), ListeningPortInfo(631, "cupsd", 880, "localhost")};
    m.devProjects = {DevProjectServerInfo("web", "/src/web", 5173, 4242, "node", "vite", true)};
    return m;
}

AggregatedAppProcessInfo app(qint32 pid, const QString& name, qint64 memory, double cpu) {
    AggregatedAppProcessInfo a;
    a.id = pid;
    a.name = name;
    a.totalMemoryBytes = memory;
    a.totalCpuPercent = cpu;
    return a;
}

struct CompanionFixture {
    QTemporaryDir dir;
    platform::SettingsStore store{dir.path() + "/Harborstead.conf"};
    ToolRegistry registry;
    std::unique_ptr<AppState> state;
    std::unique_ptr<DADIvideViewModel> vm;
    std::unique_ptr<MenuBarCompanionView> view;
    int portsScans = 0, trashScans = 0, mainWindowOpened = 0, emptied = 0;
    std::atomic<int> containerLists{0};
    QStringList stoppedContainers;
    QList<QUrl> opened;
    QList<qint32> quits;
    QList<Theme::SoundName> sounds;
    bool canPurge = true;
    container_engine::Listing listing;

    explicit CompanionFixture(bool withContainers = true) {
        AppState::Environment env;
        env.settings = &store;
        env.registry = &registry;
        env.fetchMetrics = [] { return machine(); };
        env.playSound = [](Theme::SoundName) {};
        env.homeDirectory = [] { return testenv::home(); };
        env.metricsIntervalMs = 3'600'000;
        state = std::make_unique<AppState>(env);
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->systemMetrics().chipModel == "AMD Ryzen 7 7840U"; }, 5000));

        DADIvideViewModel::Environment vmEnv;
        vmEnv.samplingPass = [] {
            VitalsPassResult r;
            r.apps = {app(100, "Firefox", 2'400'000'000, 12.5), app(200, "Code", 1'100'000'000, 31.0)};
            return r;
        };
        vmEnv.quitProcess = [this](qint32 pid, bool, quint64) {
            quits.append(pid);
            return true;
        };
        vmEnv.holdsPort = [](qint32, qint64) { return true; };
        vmEnv.purgeRAM = [] { return QtConcurrent::run([] { QThread::msleep(50); return qint64(300'000'000); }); };
        vmEnv.showToast = [](const QString&, const QString&, bool) {};
        vmEnv.playSound = [](Theme::SoundName) {};
        vmEnv.intervalMs = 3'600'000;
        vm = std::make_unique<DADIvideViewModel>(vmEnv);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vm->isRefreshInFlight(); }, 5000));

        if (withContainers)
            listing = {true, true, {ContainerInfo{"3f1c2a9b8d7e", "db", "postgres:16", "running", "Up 2 hours", {5432}}}};
        MenuBarCompanionView::Environment cenv;
        cenv.triggerPortsScan = [this] { ++portsScans; };
        cenv.triggerTrashScan = [this](bool force) {
            EXPECT_TRUE(force);
            ++trashScans;
        };
        cenv.emptyTrash = [this] { ++emptied; };
        cenv.openUrl = [this](const QUrl& url) { opened.append(url); };
        cenv.openMainWindow = [this] { ++mainWindowOpened; };
        cenv.quitApplication = [] {};
        cenv.playSound = [this](Theme::SoundName s) { sounds.append(s); };
        cenv.containers.list = [this] {
            ++containerLists;
            return listing;
        };
        cenv.containers.stop = [this](const QString& id) {
            stoppedContainers.append(id);
            return true;
        };
        view = std::make_unique<MenuBarCompanionView>(state.get(), vm.get(), cenv);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QStringList texts() {
        QApplication::processEvents();
        view->rebuildNow();
        QApplication::processEvents();
        QStringList all;
        for (QLabel* l : view->findChildren<QLabel*>())
            if (l->isVisibleTo(view.get())) all.append(l->text());
        return all;
    }
};

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

TEST(CompanionView, ComingOnScreenAsksForScansAndEveryTabPaints) {
    CompanionFixture fx;
    EXPECT_EQ(fx.portsScans, 1);
    EXPECT_EQ(fx.trashScans, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->containers().listing().reachable; }, 3000));
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    for (bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        for (MenuBarTab tab : menubar_tabs::allCases()) {
            fx.view->panelState().setSelectedTab(tab);
            fx.view->rebuildNow();
            QApplication::processEvents();
            const QImage shot = fx.view->grab().toImage();
            const QString name = QString("companion-%1-%2.png").arg(menubar_tabs::rawValue(tab).toLower(), dark ? "dark" : "light");
            ASSERT_TRUE(shot.save(folder + "/" + name));
            EXPECT_GT(distinctColours(shot), 20) << name.toStdString();
            EXPECT_EQ(shot.width(), 324);
        }
    }
}

TEST(CompanionView, TabsShowLiveFiguresAndAskForTheirScans) {
    CompanionFixture fx;
    EXPECT_TRUE(fx.texts().contains("All Systems Healthy"));
    fx.view->selectTab(MenuBarTab::cpu);
    QStringList t = fx.texts();
    EXPECT_TRUE(t.contains("23.7% CPU Load"));
    EXPECT_TRUE(t.indexOf("Code") < t.indexOf("Firefox")) << "busiest first";
    fx.view->selectTab(MenuBarTab::disk);
    EXPECT_EQ(fx.trashScans, 2);
    t = fx.texts();
    EXPECT_TRUE(t.contains("37 items (2.4 GB) \u00B7 Ready to empty"));
    fx.view->selectTab(MenuBarTab::developer);
    EXPECT_EQ(fx.portsScans, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.texts().contains("db"); }, 3000));
    t = fx.texts();
    EXPECT_TRUE(t.contains("1 Dev Server Active"));
    EXPECT_TRUE(t.contains("web"));
    EXPECT_FALSE(t.contains("Cupsd")) << "ports are not listed beside servers";
    EXPECT_EQ(fx.sounds.count(Theme::SoundName::pop), 3);
}

TEST(CompanionView, NoServersNoPortsNoContainersShowsTheEmptyState) {
    CompanionFixture fx(false);
    SystemMetrics bare = machine();
    bare.devProjects.clear();
    bare.listeningPorts.clear();
    // The shell's metrics come from its environment; the fixture's state is refreshed with a bare
    // machine through a fresh state.
    AppState::Environment env;
    env.settings = &fx.store;
    env.registry = &fx.registry;
    env.fetchMetrics = [bare] { return bare; };
    env.metricsIntervalMs = 3'600'000;
    AppState bareState(env);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bareState.systemMetrics().chipModel == "AMD Ryzen 7 7840U"; }, 5000));
    MenuBarCompanionView::Environment cenv;
    cenv.containers.list = [] { return container_engine::Listing{}; };
    MenuBarCompanionView view(&bareState, fx.vm.get(), cenv);
    view.panelState().setSelectedTab(MenuBarTab::developer);
    view.rebuildNow();
    view.show();
    QApplication::processEvents();
    QStringList t;
    for (QLabel* l : view.findChildren<QLabel*>())
        if (l->isVisibleTo(&view)) t.append(l->text());
    EXPECT_TRUE(t.contains("No Localhost Servers Running"));
    EXPECT_TRUE(t.contains("Ports Clear \u00B7 Zero Hanging Daemons"));
}

TEST(CompanionView, PurgedShowsOnlyAfterAPurgeThatRanAndTwoTapsStartOne) {
    CompanionFixture fx;
    fx.view->selectTab(MenuBarTab::memory);
    fx.view->pressPrimary();
    fx.view->pressPrimary();
    EXPECT_EQ(fx.mainWindowOpened, 2) << "every tap brings the main window forward";
    EXPECT_TRUE(fx.vm->isPurging());
    EXPECT_TRUE(fx.texts().contains("Purging..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->panelState().purgeToast().has_value(); }, 3000));
    EXPECT_TRUE(fx.texts().contains("Purged!"));
    EXPECT_EQ(fx.sounds.count(Theme::SoundName::complete), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.view->panelState().isPurging(); }, 3000));
    EXPECT_TRUE(fx.texts().contains("Turbo Purge RAM"));

    // A view model that cannot purge: nothing ran, so no "Purged!".
    DADIvideViewModel::Environment none;
    none.samplingPass = [] { return VitalsPassResult{}; };
    none.intervalMs = 3'600'000;
    DADIvideViewModel idle(none);
    CompanionState panel([](Theme::SoundName) {});
    panel.startPurge(idle);
    EXPECT_FALSE(panel.isPurging());
    EXPECT_FALSE(panel.purgeToast().has_value());
}

TEST(CompanionView, PrimarySettingsAndRowActions) {
    CompanionFixture fx;
    fx.state->navigateTo(NavigationSection::uninstaller);
    fx.view->selectTab(MenuBarTab::cpu);
    fx.view->pressPrimary();
    EXPECT_EQ(fx.state->currentSection(), NavigationSection::dadIvide);
    QPushButton* settings = nullptr;
    for (QPushButton* b : fx.view->findChildren<QPushButton*>())
        if (b->accessibleName() == "Settings" && b->isVisibleTo(fx.view.get())) settings = b;
    ASSERT_NE(settings, nullptr);
    settings->click();
    EXPECT_TRUE(fx.state->showingSettings());

    const QList<companion::ItemRow> cpu = companion::cpuRows(fx.vm->aggregatedApps());
    fx.view->runRowAction(cpu[0]);
    ASSERT_EQ(fx.quits.size(), 1);
    EXPECT_EQ(fx.quits[0], 200);

    const auto storage = companion::storageRows(fx.state->systemMetrics());
    fx.view->runRowAction(storage[3]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.emptied == 1; }, 3000));

    fx.view->runRowAction(companion::containerRows(fx.listing.containers)[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.stoppedContainers.size() == 1; }, 3000));
    EXPECT_EQ(fx.stoppedContainers[0], "3f1c2a9b8d7e");
}

}  // namespace
