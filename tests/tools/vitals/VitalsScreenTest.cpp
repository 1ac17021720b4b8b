// The vitals screen drawn over a fixture machine: every tab in both appearances (saved under
// build/screens/), the tab bar, the quit and Stop All confirmations, the benchmark's failure and
// the snapshot sheet.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPromise>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>

#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "support/TestEnvironment.h"
#include "support/AppearanceSwitch.h"
#include "tools/vitals/DADIvideView.h"
#include "tools/vitals/DADIvideViewModel.h"
#include "tools/vitals/DiskBenchmarkPanel.h"
#include "tools/vitals/SnapshotSheet.h"

namespace {


SystemMetrics fixtureMachine() {
    SystemMetrics m = SystemMetrics::placeholder();
    m.chipModel = "AMD Ryzen 7 7840U";
    m.coreCount = 16;
    m.performanceCores = 16;
    m.thermalState = "Nominal";
    m.uptimeString = "2d 4h";
    m.cpuUsagePercent = 23.7;
    m.cpuUserPercent = 15.2;
    m.cpuSystemPercent = 8.5;
    m.cpuAverageTodayPercent = 19.4;
    m.loadAverage = "1.84";
    m.cpuHistory = {12, 18, 25, 22, 30, 41, 28, 24, 19, 23};
    m.totalRamBytes = 32ull << 30;
    m.usedRamBytes = 14ull << 30;
    m.freeRamBytes = 18ull << 30;
    m.appRamBytes = 9ull << 30;
    m.wiredRamBytes = 3ull << 30;
    m.compressedRamBytes = 1ull << 30;
    m.memoryPressurePercent = 43.7;
    m.ramHistory = {40, 41, 43, 44, 43, 42, 44};
    m.totalDiskBytes = 1'000'000'000'000;
    m.usedDiskBytes = 420'000'000'000;
    m.freeDiskBytes = 560'000'000'000;
    m.diskHistory = {120, 40, 800, 300, 90};
    m.diskReadSpeedBps = 2'400'000;
    m.diskWriteSpeedBps = 800'000;
    MountedDiskVolumeInfo root;
    root.id = "/";
    root.name = "Root";
    root.totalBytes = 1'000'000'000'000;
    root.freeBytes = 560'000'000'000;
    root.used = root.totalBytes - root.freeBytes;
    root.isInternal = true;
    MountedDiskVolumeInfo usb;
    usb.id = "/media/usb";
    usb.name = "Backup";
    usb.totalBytes = 64'000'000'000;
    usb.freeBytes = 3'000'000'000;
    usb.used = usb.totalBytes - usb.freeBytes;
    usb.isRemovable = true;
    m.mountedVolumes = {root, usb};
    m.downloadSpeedBps = 250'000;
    m.uploadSpeedBps = 40'000;
    m.networkBytesToday = 1'200'000'000;
    m.networkHistory = {20, 80, 240, 130, 60};
    m.gpuName = "Radeon 780M";
    m.gpuUsageAvailable = true;
    m.gpuUsagePercent = 12;
    m.gpuHistory = {5, 9, 12, 30, 12};
    m.isMacBook = true;
    m.batteryPercent = 76;
    m.batteryCycleCount = 212;
    m.batteryWattsDrawing = 9.4;
    m.batteryHistory = {80, 79, 78, 77, 76};
    m.bluetoothPeripherals = {BluetoothPeripheralInfo{"MX Master", "MX Master", 64, "mouse"},
                              BluetoothPeripheralInfo{"Headset", "Headset", 15, "headphones"}};
    m.devProjects = {DevProjectServerInfo("web", "/src/web", 5173, 4242, "node", "vite", true)};
    return m;
}

AggregatedAppProcessInfo app(qint32 pid, const QString& name, qint64 memory, double cpu) {
    AggregatedAppProcessInfo a;
    a.id = pid;
    a.name = name;
    a.totalMemoryBytes = memory;
    a.totalCpuPercent = cpu;
    a.startTicks = 1000 + quint64(pid);
    ChildProcessInfo child;
    child.id = pid + 1;
    child.name = name + " Helper";
    child.memoryBytes = memory / 4;
    a.childProcesses = {child, child};
    return a;
}

struct ScreenFixture {
    QTemporaryDir dir;
    platform::SettingsStore store{dir.path() + "/Harborstead.conf"};
    ToolRegistry registry;
    std::unique_ptr<AppState> state;
    std::unique_ptr<DADIvideViewModel> vm;
    std::unique_ptr<DADIvideView> view;
    QList<std::pair<qint32, bool>> quits;
    QList<qint32> stops;
    VitalsPassResult pass;

    explicit ScreenFixture(QList<SystemAnomaly> anomalies = {}) {
        AppState::Environment env;
        env.settings = &store;
        env.registry = &registry;
        env.fetchMetrics = [] { return fixtureMachine(); };
        env.playSound = [](Theme::SoundName) {};
        env.homeDirectory = [] { return testenv::home(); };
        env.metricsIntervalMs = 3'600'000;
        state = std::make_unique<AppState>(env);
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->systemMetrics().chipModel == "AMD Ryzen 7 7840U"; }, 5000));

        pass.apps = {app(100, "Firefox", 2'400'000'000, 12.5), app(200, "Code", 1'100'000'000, 31.0),
                     app(300, "Terminal", 90'000'000, 0.4)};
        pass.memoryTypeSlices = {DonutSliceItem{"app", "App", "9.66 GB", 0.28, "0A84FF", {}},
                                 DonutSliceItem{"free", "Free", "19.3 GB", 0.56, "3A3A3C", {}}};
        pass.memoryAppSlices = {DonutSliceItem{"mem_app_100", "Firefox", "2.4 GB", 0.17, "AF52DE", {}}};
        pass.anomalies = anomalies;
        DADIvideViewModel::Environment vmEnv;
        vmEnv.samplingPass = [this] { return pass; };
        vmEnv.fetchHistory = [](HistoryTimeRange, int, QObject*, MetricsHistoryService::Completion done) { done({}); };
        vmEnv.holdsPort = [](qint32, qint64) { return true; };
        vmEnv.quitProcess = [this](qint32 pid, bool force, quint64) {
            if (pid == 4242) stops.append(pid);
            else quits.append({pid, force});
            return true;
        };
        vmEnv.showToast = [](const QString&, const QString&, bool) {};
        vmEnv.playSound = [](Theme::SoundName) {};
        vmEnv.intervalMs = 3'600'000;
        vm = std::make_unique<DADIvideViewModel>(vmEnv);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vm->isRefreshInFlight(); }, 5000));
        view = std::make_unique<DADIvideView>(vm.get(), state.get());
        view->resize(1100, 900);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
};

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

QStringList visibleTexts(QWidget* root) {
    QApplication::processEvents();  // pieces added to a shown screen appear on the next turn
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root)) texts.append(label->text());
    return texts;
}

// Clicks the button of the next modal dialog whose text is `buttonText` ("" presses Escape).
void answerNextDialog(const QString& buttonText, QString* seenTitle = nullptr) {
    QTimer::singleShot(50, [buttonText, seenTitle] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (seenTitle) *seenTitle = box->text() + "\n" + box->informativeText();
        if (buttonText.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == buttonText) b->click();
    });
}

TEST(VitalsScreen, EveryTabPaintsInBothAppearances) {
    ScreenFixture fx({SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU",
                                    "Code has kept the processor busy for a minute.", AnomalySeverity::warning, "31%")});
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    for (bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        for (SubsystemTab tab : subsystem_tabs::allCases()) {
            fx.vm->setSelectedTab(tab);
            fx.view->rebuildNow();
            QApplication::processEvents();
            const QImage shot = fx.view->grab().toImage();
            const QString name = QString("vitals-%1-%2.png")
                                     .arg(subsystem_tabs::rawValue(tab).toLower().replace(' ', '-'), dark ? "dark" : "light");
            ASSERT_TRUE(shot.save(folder + "/" + name));
            EXPECT_GT(distinctColours(shot), 20) << name.toStdString();
        }
    }
}

TEST(VitalsScreen, TabsShowTheirFiguresAndThePillBarSwitches) {
    ScreenFixture fx;
    fx.view->rebuildNow();
    QStringList texts = visibleTexts(fx.view.get());
    EXPECT_TRUE(texts.contains("RESOURCE USAGE"));
    EXPECT_TRUE(texts.contains("Firefox"));
    EXPECT_TRUE(texts.contains("AMD Ryzen 7 7840U \u00B7 16 Cores (16P / 0E) \u00B7 Temperature: Nominal \u00B7 Uptime: 2d 4h"));

    QPushButton* cpuPill = nullptr;
    for (QPushButton* b : fx.view->findChildren<QPushButton*>())
        if (b->accessibleName() == "CPU") cpuPill = b;
    ASSERT_NE(cpuPill, nullptr);
    cpuPill->click();
    EXPECT_EQ(fx.vm->selectedTab(), SubsystemTab::cpu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleTexts(fx.view.get()).contains("CPU %"); }, 2000));
    texts = visibleTexts(fx.view.get());
    EXPECT_TRUE(texts.contains("Current CPU Usage"));
    EXPECT_TRUE(texts.contains("23"));

    fx.vm->setSelectedTab(SubsystemTab::disk);
    fx.view->rebuildNow();
    texts = visibleTexts(fx.view.get());
    EXPECT_TRUE(texts.contains("2 Detected"));
    EXPECT_TRUE(texts.contains("95% Used"));
    EXPECT_TRUE(texts.contains("Run Real SSD Benchmark"));
}

TEST(VitalsScreen, CloseAsksFirstAndEscapeQuitsNothing) {
    ScreenFixture fx;
    const AggregatedAppProcessInfo firefox = fx.vm->aggregatedApps().first();
    QString seen;
    answerNextDialog("", &seen);
    fx.view->confirmQuit(firefox);
    EXPECT_TRUE(fx.quits.isEmpty());
    EXPECT_TRUE(seen.startsWith("Close Firefox?\nAre you sure you want to quit Firefox?"));

    answerNextDialog("Force Terminate");
    fx.view->confirmQuit(firefox);
    ASSERT_EQ(fx.quits.size(), 1);
    EXPECT_EQ(fx.quits[0], std::make_pair(qint32(100), true));
    answerNextDialog("Quit Gracefully");
    fx.view->confirmQuit(firefox);
    ASSERT_EQ(fx.quits.size(), 2);
    EXPECT_FALSE(fx.quits[1].second);
}

TEST(VitalsScreen, StopAllAsksBeforeStoppingAnything) {
    ScreenFixture fx;
    const auto servers = fx.state->systemMetrics().devProjects;
    answerNextDialog("Cancel");
    fx.view->confirmStopAll(servers);
    QTest::qWait(100);
    EXPECT_TRUE(fx.stops.isEmpty());
    answerNextDialog("Stop All");
    fx.view->confirmStopAll(servers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.stops.size() == 1; }, 3000));
}

TEST(VitalsScreen, AFailedBenchmarkShowsAFailureNotASpeed) {
    BenchmarkState state([](DiskBenchmarkService::ProgressHandler) {
        return QtConcurrent::run([] { return BenchmarkResult{}; });  // the scratch file could not be made
    });
    std::unique_ptr<QWidget> panel(diskBenchmarkPanel(state));
    panel->show();
    state.start();
    EXPECT_TRUE(state.isBenchmarking());
    EXPECT_TRUE(visibleTexts(panel.get()).contains("Testing Direct I/O\u2026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.isBenchmarking(); }, 3000));
    QApplication::processEvents();
    const QString all = visibleTexts(panel.get()).join('|');
    EXPECT_TRUE(all.contains("Benchmark failed")) << all.toStdString();
    EXPECT_FALSE(all.contains("MB/s")) << all.toStdString();
}

TEST(VitalsScreen, SnapshotSheetSavesAPngAndClosingClearsTheFlag) {
    ScreenFixture fx;
    fx.vm->setShowingSnapshotModal(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->snapshotSheet() != nullptr; }, 2000));
    SnapshotSheet* sheet = fx.view->snapshotSheet();
    const auto path = sheet->saveToDownloads();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->startsWith(testenv::home()));
    EXPECT_TRUE(QFileInfo(*path).fileName().startsWith("Harborstead-Performance-Snapshot-"));
    QImage saved(*path);
    EXPECT_FALSE(saved.isNull());
    QFile::remove(*path);
    sheet->reject();
    EXPECT_FALSE(fx.vm->showingSnapshotModal());
}

}  // namespace
