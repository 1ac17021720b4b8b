// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "core/WorkerPool.h"
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "style/Formatters.h"
#include "support/AppRecords.h"
#include "support/NoticeRecorder.h"
#include "support/TestEnvironment.h"
#include "support/AppearanceSwitch.h"
#include "support/GateAnswers.h"
#include "support/TestConsent.h"
#include "tools/vitals/VitalsView.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/vitals/DiskBenchmarkPanel.h"
#include "tools/vitals/SnapshotSheet.h"
#include "platform/Locations.h"
#include "tools/vitals/VitalsHeader.h"
#include "tools/vitals/VitalsSamplingPass.h"
#include "tools/vitals/VitalsTabContent.h"
#include "tools/vitals/VitalsScreenChecks.h"
#include "tools/vitals/VitalsCards.h"
#include "support/QuestionButtons.h"
#include "tools/vitals/AnomalyList.h"
#include "toolkit/PaintedWidgets.h"
#include "support/RestingPointer.h"
#include "support/SentenceNames.h"
#include <QMenu>
#include <QWindow>
#include <QThread>
#include <atomic>
#include <QScrollArea>
#include <QScrollBar>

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
    m.kernelRamBytes = 3ull << 30;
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
    AggregatedAppProcessInfo a = testenv::runningApp(pid, name, memory, cpu);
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
    std::unique_ptr<VitalsViewModel> vm;
    std::unique_ptr<VitalsView> view;
    QList<std::pair<qint32, bool>> quits;
    QList<qint32> stops;
    VitalsPassResult pass;
    SystemMetrics machine = fixtureMachine();
    testenv::NoticeRecorder notices;
    testenv::RestingPointer pointer;  // nowhere until a test puts it on the screen
    BenchmarkState::Runner benchmark;  // the disk benchmark's runs, as a test plays them
    MetricsHistoryService* history = nullptr;  // the stored ranges' rows; none: no rows

    explicit ScreenFixture(QList<SystemAnomaly> anomalies = {}, QSize size = {1100, 900}) {
        AppState::Environment env;
        env.settings = &store;
        env.registry = &registry;
        env.fetchMetrics = [this] { return machine; };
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
        pass.memoryAppWholeBytes = qint64(machine.appRamBytes);
        pass.anomalies = anomalies;
        VitalsViewModel::Environment vmEnv;
        vmEnv.samplingPass = [this] { return pass; };
        vmEnv.fetchHistory = [this](HistoryTimeRange range, int points, QObject* context,
                                    MetricsHistoryService::Completion done) {
            if (history) history->fetchHistory(range, points, context, std::move(done));
            else done({});
        };
        vmEnv.holdsPort = [](qint32, qint64) { return true; };
        vmEnv.quitProcess = [this](qint32 pid, bool force, quint64, const platform::Consent&) {
            if (pid == 4242) stops.append(pid);
            else quits.append({pid, force});
            return platform::processes::SignalOutcome::Sent;
        };
        vmEnv.services.showToast = notices.toastSink();
        vmEnv.services.playSound = [](Theme::SoundName) {};
        vmEnv.intervalMs = 3'600'000;
        vmEnv.runBenchmark = [this](DiskBenchmarkService::ProgressHandler handler) { return benchmark(std::move(handler)); };
        vm = std::make_unique<VitalsViewModel>(vmEnv);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vm->isRefreshInFlight(); }, 5000));
        view = std::make_unique<VitalsView>(vm.get(), state.get());
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // One vitals pass and one shell refresh, both published; whether they arrived.
    bool refreshBoth() {
        const int before = publishes;
        QObject::connect(vm.get(), &VitalsViewModel::aggregatedAppsChanged, view.get(), [this] { ++publishes; },
                         Qt::SingleShotConnection);
        QObject::connect(state.get(), &AppState::systemMetricsChanged, view.get(), [this] { ++publishes; },
                         Qt::SingleShotConnection);
        vm->refresh();
        state->refreshMetrics();
        const bool arrived = QTest::qWaitFor([&] { return publishes >= before + 2; }, 5000);
        QApplication::processEvents();
        QApplication::processEvents();
        return arrived;
    }
    int publishes = 0;
};

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

QStringList visibleTexts(QWidget* root) { return screen_checks::visibleTexts(root); }

// Shows every tab in both appearances. Each picture is saved to the screens folder as
// `<prefix>-<tab>-<dark|light>.png`, must show no layout fault (a cut text, an overlap), and goes to
// `check` with its name. Answers whether every picture could be saved, which the test asserts.
[[nodiscard]] bool everyTabPicture(ScreenFixture& fx, const QString& prefix,
                                   const std::function<void(const QImage& shot, const QString& name)>& check) {
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    for (bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        for (SubsystemTab tab : subsystem_tabs::allCases()) {
            fx.vm->setSelectedTab(tab);
            fx.view->rebuildNow();
            QApplication::processEvents();
            const QImage shot = fx.view->grab().toImage();
            const QString name = QString("%1-%2-%3.png")
                                     .arg(prefix, subsystem_tabs::rawValue(tab).toLower().replace(' ', '-'),
                                          dark ? "dark" : "light");
            if (!shot.save(folder + "/" + name)) {
                ADD_FAILURE() << "could not save " << name.toStdString();
                return false;
            }
            // What a reader sees: the tab's own pill selected, its texts whole, nothing drawn over another.
            const QStringList faults = screen_checks::layoutFaults(fx.view.get(), fx.view.get());
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << "\n" << faults.join('\n').toStdString();
            check(shot, name);
        }
    }
    return true;
}

TEST(VitalsScreen, EveryTabPaintsInBothAppearances) {
    ScreenFixture fx({SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU",
                                    "Code has kept the processor busy for a minute.", AnomalySeverity::warning, "31%")});
    ASSERT_TRUE(everyTabPicture(fx, "vitals", [&](const QImage& shot, const QString& name) {
        EXPECT_GT(distinctColours(shot), 20) << name.toStdString();
        const QStringList texts = visibleTexts(fx.view.get());
        EXPECT_TRUE(texts.contains("System Vitals & Monitor")) << name.toStdString();
    }));
}

TEST(VitalsScreen, TabsShowTheirFiguresAndThePillBarSwitches) {
    ScreenFixture fx;
    fx.view->rebuildNow();
    QStringList texts = visibleTexts(fx.view.get());
    EXPECT_TRUE(texts.contains("RESOURCE USAGE"));
    EXPECT_TRUE(texts.contains("Firefox"));
    EXPECT_TRUE(texts.contains("AMD Ryzen 7 7840U \u00B7 16 Cores \u00B7 Temperature: Unknown \u00B7 Uptime: 2d 4h"));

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
    EXPECT_TRUE(texts.contains("96% Used")) << "61 of 64 GB: 95.3 % rounded up, as df prints it";
    EXPECT_TRUE(texts.contains("Run Real Disk Benchmark"));
}

// A machine on mains power stores no power reading: the Power tab's 7d range shows "No stored
// samples yet" over its chart, never a flat 0 W line, with the samples read from the real store.
TEST(VitalsScreen, ThePowerTabOfAMachineWithoutABatteryDrawsNoStoredLine) {
    ScreenFixture fx;
    fx.machine.isMacBook = false;
    fx.machine.batteryPercent.reset();
    fx.machine.batteryWattsDrawing = 0;
    fx.machine.powerSource = "AC Power";
    fx.state->refreshMetrics();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vitals_content::hasBattery(fx.state->systemMetrics()); }, 5000));
    testenv::ScratchDir dir;
    MetricsHistoryService store(dir / "history.sqlite");
    recordSample(store, fx.state->systemMetrics(), topAppFigures(fx.pass.apps));
    store.waitUntilIdle();
    fx.history = &store;
    fx.vm->setSelectedTab(SubsystemTab::battery);
    fx.vm->setHistoryRange(HistoryTimeRange::days7);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            fx.view->rebuildNow();
            return visibleTexts(fx.view.get()).contains("No stored samples yet");
        },
        5000))
        << visibleTexts(fx.view.get()).join(" | ").toStdString();
    EXPECT_TRUE(visibleTexts(fx.view.get()).contains("Power Source: AC Power"));
}

TEST(VitalsScreen, CloseAsksFirstAndEscapeOrReturnQuitsNothing) {
    ScreenFixture fx;
    const AggregatedAppProcessInfo firefox = fx.vm->aggregatedApps().first();
    fx.view->confirmQuit(firefox);
    QMessageBox* box = openIrreversibleQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE((box->text() + "\n" + box->informativeText()).startsWith("Close " + testenv::named("Firefox") + "?\nAre you sure you want to quit " + testenv::named("Firefox") + "?"));
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openIrreversibleQuestion() == nullptr; }, 2000));
    EXPECT_TRUE(fx.quits.isEmpty());

    fx.view->confirmQuit(firefox);
    QTest::keyClick(openIrreversibleQuestion(), Qt::Key_Return);  // the default keeps it running
    ASSERT_TRUE(QTest::qWaitFor([&] { return openIrreversibleQuestion() == nullptr; }, 2000));
    EXPECT_TRUE(fx.quits.isEmpty());

    fx.view->confirmQuit(firefox);
    ASSERT_TRUE(answerIrreversibleQuestion(1));  // "Force Terminate"
    // Signalled off the main thread; the toast follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.notices.toasts.size() == 1; }, 3000));
    // The application's own process first, then the helper its row counts.
    ASSERT_EQ(fx.quits, (QList<std::pair<qint32, bool>>{{100, true}, {101, true}}));
    fx.view->confirmQuit(firefox);
    ASSERT_TRUE(answerIrreversibleQuestion(0));  // "Quit Gracefully"
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.notices.toasts.size() == 2; }, 3000));
    ASSERT_EQ(fx.quits.size(), 4);
    EXPECT_FALSE(fx.quits[2].second);
}

TEST(VitalsScreen, StopAllAsksBeforeStoppingAnything) {
    ScreenFixture fx;
    const auto servers = fx.state->systemMetrics().devProjects;
    fx.view->confirmStopAll(servers);
    ASSERT_TRUE(declineIrreversibleQuestion());
    QTest::qWait(100);
    EXPECT_TRUE(fx.stops.isEmpty());
    // Return answers with the default button, which is never the destructive one.
    fx.view->confirmStopAll(servers);
    ASSERT_NE(openIrreversibleQuestion(), nullptr);
    QTest::keyClick(openIrreversibleQuestion(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_TRUE(fx.stops.isEmpty());
    fx.view->confirmStopAll(servers);
    ASSERT_NE(openIrreversibleQuestion(), nullptr);
    EXPECT_EQ(openIrreversibleQuestion()->text(), servers.size() == 1 ? "Stop Dev Server?" : "Stop All Dev Servers?");
    ASSERT_TRUE(answerIrreversibleQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.stops.size() == 1; }, 3000));
}

// "Stop All..." with servers running is live; with none it is disabled, drawn so, and a click on
// it asks nothing.
TEST(VitalsScreen, StopAllIsDisabledWithNothingToStop) {
    ScreenFixture fx;
    fx.vm->setSelectedTab(SubsystemTab::projects);
    ASSERT_TRUE(fx.refreshBoth());
    fx.view->rebuildNow();
    QApplication::processEvents();
    const auto stopAll = [&]() -> QPushButton* {
        for (QPushButton* b : fx.view->findChildren<QPushButton*>())
            if (b->accessibleName() == "Stop All..." && b->isVisibleTo(fx.view.get())) return b;
        return nullptr;
    };
    ASSERT_NE(stopAll(), nullptr);
    EXPECT_TRUE(stopAll()->isEnabled());
    const QImage live = stopAll()->grab().toImage();

    fx.machine.devProjects.clear();
    ASSERT_TRUE(fx.refreshBoth());
    fx.view->rebuildNow();
    QApplication::processEvents();
    QPushButton* button = stopAll();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << "nothing to stop";
    EXPECT_NE(button->grab().toImage(), live) << "drawn otherwise than a live button";
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QTest::qWait(100);
    EXPECT_EQ(openIrreversibleQuestion(), nullptr);
    EXPECT_TRUE(fx.stops.isEmpty());
}

TEST(VitalsScreen, AFailedBenchmarkShowsAFailureNotASpeed) {
    std::atomic<bool> release{false};
    BenchmarkState state([&release](DiskBenchmarkService::ProgressHandler) {
        return QtConcurrent::run(&workerPool(), [&release] {
            while (!release) QThread::msleep(2);  // held until the running state was looked at
            return BenchmarkResult{};             // the scratch file could not be made
        });
    });
    std::unique_ptr<QWidget> panel(diskBenchmarkPanel(state));
    panel->show();
    state.start();
    EXPECT_TRUE(state.isBenchmarking());
    EXPECT_TRUE(visibleTexts(panel.get()).contains("Testing Direct I/O\u2026"));
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.isBenchmarking(); }, 3000));
    QApplication::processEvents();
    const QString all = visibleTexts(panel.get()).join('|');
    EXPECT_TRUE(all.contains("Benchmark failed")) << all.toStdString();
    EXPECT_FALSE(all.contains("MB/s")) << all.toStdString();
}

// A run's reports are shown in the order the run made them, the result after the last of them,
// and the result's sound plays through the services the state was given.
TEST(VitalsScreen, ABenchmarkShowsItsReportsThenItsResultAndPlaysTheResultsSound) {
    const struct {
        const char* name;
        bool succeeded;
        Theme::SoundName sound;
    } cases[] = {{"finished", true, Theme::SoundName::complete}, {"failed", false, Theme::SoundName::error}};
    for (const auto& c : cases) {
        testenv::NoticeRecorder notices;
        std::atomic<bool> release{false};
        DiskBenchmarkService::ProgressHandler report;
        BenchmarkState state(
            [&](DiskBenchmarkService::ProgressHandler handler) {
                report = handler;
                return QtConcurrent::run(&workerPool(), [&release, handler, ok = c.succeeded] {
                    handler("Writing", 0.5);
                    while (!release) QThread::msleep(2);
                    handler("Reading", 0.9);  // made just before the result
                    BenchmarkResult result;
                    result.succeeded = ok;
                    return result;
                });
            },
            notices.soundSink());
        QStringList shown;
        QObject::connect(&state, &BenchmarkState::changed, [&] { shown << state.status(); });
        state.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.progress() == 0.5; }, 3000)) << c.name;
        EXPECT_TRUE(notices.sounds.isEmpty()) << c.name;
        release = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state.isBenchmarking(); }, 3000)) << c.name;
        EXPECT_EQ(shown, (QStringList{"Testing Direct I/O\u2026", "Writing", "Reading", ""})) << c.name;
        ASSERT_TRUE(state.result().has_value()) << c.name;
        EXPECT_EQ(state.result()->succeeded, c.succeeded) << c.name;
        EXPECT_EQ(notices.sounds, QList<Theme::SoundName>{c.sound}) << c.name;

        report("Late", 1.0);  // a report after the result changes nothing
        QCoreApplication::processEvents();
        EXPECT_EQ(state.status(), QString()) << c.name;
        EXPECT_EQ(state.progress(), 0.9) << c.name;
    }
}

// The share of a progress bar's middle row that its orange fill covers.
double filledShare(const QImage& bar) {
    const int y = bar.height() / 2;
    int filled = 0;
    for (int x = 0; x < bar.width(); ++x) {
        const QColor c = bar.pixelColor(x, y);
        if (c.red() > 200 && c.green() > 110 && c.green() < 190 && c.blue() < 90) ++filled;
    }
    return bar.width() > 0 ? double(filled) / bar.width() : 0;
}

// A run through the screen and the real view model: each report changes the card in place (the
// same widgets, its title shown at the very moment of the change, never a card rebuilt and empty
// for a frame), its text is shown and the bar is filled to its fraction; the result is the view
// model's, so the screen made again after another screen was visited still shows it.
TEST(VitalsScreen, ABenchmarkShowsItsProgressInPlaceAndItsResultOutlivesTheScreen) {
    ScreenFixture fx;
    auto promise = std::make_shared<QPromise<BenchmarkResult>>();
    DiskBenchmarkService::ProgressHandler report;
    fx.benchmark = [&](DiskBenchmarkService::ProgressHandler handler) {
        report = std::move(handler);
        promise->start();
        return promise->future();
    };
    fx.vm->setSelectedTab(SubsystemTab::disk);
    fx.view->rebuildNow();
    QApplication::processEvents();
    const auto panelOf = [&] { return fx.view->findChild<QWidget*>(QStringLiteral("diskBenchmarkPanel")); };
    QWidget* panel = panelOf();
    ASSERT_NE(panel, nullptr);
    auto* run = panel->findChild<QPushButton*>(QStringLiteral("benchmarkRun"));
    ASSERT_NE(run, nullptr);
    const QList<QWidget*> pieces = panel->findChildren<QWidget*>();
    QLabel* title = nullptr;
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->text() == DiskBenchmarkService::title()) title = label;
    ASSERT_NE(title, nullptr);
    // Looked at right after the card heard of each change, before the event loop turns again.
    QStringList faults;
    QObject::connect(&fx.vm->benchmark(), &BenchmarkState::changed, panel, [&] {
        if (panel->findChildren<QWidget*>() != pieces) faults << "built anew on " + fx.vm->benchmark().status();
        if (!title->isVisible()) faults << "no title on " + fx.vm->benchmark().status();
    });

    QTest::mouseClick(run, Qt::LeftButton, {}, run->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->benchmark().isBenchmarking(); }, 2000));
    const struct {
        const char* text;
        double fraction;
    } reports[] = {{"Writing to SSD\u2026", 0.1}, {"Write: 812 MB/s", 0.30625}, {"Reading from SSD\u2026", 0.55},
                   {"Read: 1640 MB/s", 0.8}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.text);
        report(QString::fromUtf8(r.text), r.fraction);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->benchmark().progress() == r.fraction; }, 2000));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();
        EXPECT_TRUE(visibleTexts(panel).contains(QString::fromUtf8(r.text)));
        auto* bar = panel->findChild<QWidget*>(QStringLiteral("benchmarkProgress"));
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_NEAR(filledShare(bar->grab().toImage()), r.fraction, 0.03);
    }
    BenchmarkResult result;
    result.succeeded = true;
    result.bypassedCache = true;
    result.writeSpeedMBs = 812;
    result.readSpeedMBs = 1640;
    promise->addResult(result);
    promise->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->benchmark().isBenchmarking(); }, 3000));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();
    const QStringList shown = visibleTexts(panel);
    EXPECT_TRUE(shown.contains("Read: 1640 MB/s")) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains("Write: 812 MB/s")) << shown.join('|').toStdString();
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("benchmarkProgress"))->isVisible())
        << "the bar stays after the run";

    // Another screen, then this one again: the window makes the screen anew over the same view model.
    fx.view.reset();
    fx.view = std::make_unique<VitalsView>(fx.vm.get(), fx.state.get());
    fx.view->resize(1100, 900);
    fx.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fx.view.get()));
    fx.view->rebuildNow();
    QWidget* again = panelOf();
    ASSERT_NE(again, nullptr);
    const QStringList kept = visibleTexts(again);
    EXPECT_TRUE(kept.contains("Read: 1640 MB/s")) << kept.join('|').toStdString();
    EXPECT_TRUE(kept.contains("Write: 812 MB/s")) << kept.join('|').toStdString();
    EXPECT_TRUE(kept.contains("Retest Speed")) << kept.join('|').toStdString();
}

// The snapshot sheet is the screen's own, not a widget of the page: an issue that arrives while it
// is open shows behind it at once, so the hero's count never stands above a list that lacks it.
TEST(VitalsScreen, AnIssueArrivingBehindTheSnapshotSheetIsListedBehindIt) {
    ScreenFixture fx;
    fx.vm->setSelectedTab(SubsystemTab::insights);
    fx.view->rebuildNow();
    QApplication::processEvents();
    ASSERT_EQ(fx.view->findChild<anomaly_list::AnomalyListView*>(), nullptr);
    fx.vm->setShowingSnapshotModal(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->snapshotSheet() && fx.view->snapshotSheet()->isVisible(); }, 2000));
    ASSERT_EQ(QApplication::activeModalWidget(), fx.view->snapshotSheet());

    fx.pass.anomalies = {SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                       AnomalySeverity::warning, "31%")};
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* list = fx.view->findChild<anomaly_list::AnomalyListView*>();
            return list && list->isVisibleTo(fx.view.get()) && list->anomalies()->rowCount() == 1;
        },
        3000))
        << "the hero counts 1 issue while the process list stands below it";
    EXPECT_TRUE(fx.view->snapshotSheet() && fx.view->snapshotSheet()->isVisible());
    fx.vm->setShowingSnapshotModal(false);
}

TEST(VitalsScreen, SnapshotSheetSavesAPngAndClosingClearsTheFlag) {
    ScreenFixture fx;
    fx.vm->setShowingSnapshotModal(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->snapshotSheet() != nullptr; }, 2000));
    SnapshotSheet* sheet = fx.view->snapshotSheet();
    // A save that fails says so, and why: here a file stands where the Downloads folder should be.
    const QString downloads = platform::userFolder(platform::UserFolder::Downloads);
    ASSERT_TRUE(downloads.startsWith(testenv::home()));
    const QString aside = downloads + ".aside";
    const bool hadFolder = QFileInfo::exists(downloads);
    if (hadFolder) {
        ASSERT_TRUE(QDir().rename(downloads, aside));
    }
    {
        QFile blocker(downloads);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(sheet->saveToDownloads().has_value());
    EXPECT_FALSE(sheet->problemLabel()->isHidden());
    EXPECT_EQ(sheet->problemLabel()->text(), "The card could not be saved. " + testenv::named(downloads) + ": it is a file, not a folder.");
    ASSERT_TRUE(QFile::remove(downloads));
    if (hadFolder) {
        ASSERT_TRUE(QDir().rename(aside, downloads));
    }

    const auto path = sheet->saveToDownloads();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(sheet->problemLabel()->isHidden());
    EXPECT_TRUE(path->startsWith(testenv::home()));
    EXPECT_TRUE(QFileInfo(*path).fileName().startsWith("Harborstead-Performance-Snapshot-"));
    QImage saved(*path);
    EXPECT_FALSE(saved.isNull());
    QFile::remove(*path);
    sheet->reject();
    EXPECT_FALSE(fx.vm->showingSnapshotModal());
}

// The vitals screen's share of a 1024 × 700 window: the window less the sidebar and the menu bar.
const QSize kSmallest(1024 - 216, 700 - 26);

QSet<QWidget*> widgetsOf(QWidget* root) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a tab left behind goes first
    const auto all = root->findChildren<QWidget*>();
    return QSet<QWidget*>(all.begin(), all.end());
}

process_list::AppListView* appList(QWidget* root) {
    QApplication::processEvents();
    for (auto* list : root->findChildren<process_list::AppListView*>())
        if (list->isVisibleTo(root)) return list;
    return nullptr;
}

// The Stop button shown on the Projects tab for the server of `project`, if any.
QPushButton* serverStopButton(QWidget* view, const QString& project) {
    for (QPushButton* b : view->findChildren<QPushButton*>())
        if (b->accessibleName() == "Stop " + project && b->isVisibleTo(view)) return b;
    return nullptr;
}

// The applications the list's rows hold, top to bottom.
QStringList rowNames(const process_list::AppListView* list) {
    QStringList names;
    for (int r = 0; r < list->model()->rowCount(); ++r) names << list->model()->index(r, 0).data().toString();
    return names;
}

// The close button of the list's `row`, in the coordinates of `view`.
QPoint closeButtonOf(const process_list::AppListView* list, int row, const QWidget* view) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    const QPoint onClose =
        rect.topLeft() + process_list::rowGeometry(rect.width(), process_list::AppRowDelegate::mainHeight()).close.center();
    return list->viewport()->mapTo(view, onClose);
}

TEST(VitalsScreen, ARefreshChangesValuesInPlaceAndKeepsTheScroll) {
    ScreenFixture fx({}, QSize(kSmallest.width(), 480));
    for (SubsystemTab tab : {SubsystemTab::overview, SubsystemTab::memory, SubsystemTab::disk, SubsystemTab::cpu}) {
        fx.vm->setSelectedTab(tab);
        fx.view->rebuildNow();
        QApplication::processEvents();
        QWidget* page = fx.view->currentPage();
        ASSERT_NE(page, nullptr);
        const QSet<QWidget*> before = widgetsOf(fx.view.get());
        const int builds = fx.view->pageBuilds();
        QScrollBar* scroll = fx.view->scrollArea()->verticalScrollBar();
        ASSERT_GT(scroll->maximum(), 40) << subsystem_tabs::rawValue(tab).toStdString();
        scroll->setValue(scroll->maximum() / 2);
        const int at = scroll->value();

        // New figures everywhere the tab shows them.
        fx.machine.cpuUsagePercent = 77.3;
        fx.machine.usedRamBytes = 20ull << 30;
        fx.machine.mountedVolumes[1].freeBytes = 30'000'000'000;
        fx.machine.mountedVolumes[1].used = 34'000'000'000;
        fx.pass.apps[0].totalMemoryBytes = 2'600'000'000;
        fx.pass.apps[1].totalCpuPercent = 44.0;
        ASSERT_TRUE(fx.refreshBoth());

        EXPECT_EQ(fx.view->currentPage(), page) << subsystem_tabs::rawValue(tab).toStdString();
        EXPECT_EQ(fx.view->pageBuilds(), builds);
        const QSet<QWidget*> after = widgetsOf(fx.view.get());
        EXPECT_EQ(after, before) << "the same widget objects, none added or replaced";
        for (QWidget* w : after - before) ADD_FAILURE() << "new: " << w->metaObject()->className();
        EXPECT_EQ(scroll->value(), at);
        const QStringList texts = visibleTexts(fx.view.get());
        if (tab == SubsystemTab::overview || tab == SubsystemTab::cpu) { EXPECT_TRUE(texts.contains("77")) << texts.join('|').toStdString(); }
        if (tab == SubsystemTab::disk) { EXPECT_TRUE(texts.contains("54% Used")) << texts.join('|').toStdString(); }
        if (tab == SubsystemTab::memory) { EXPECT_TRUE(texts.contains("2.6 GB")) << texts.join('|').toStdString(); }
        fx.machine = fixtureMachine();
        fx.pass.apps[0].totalMemoryBytes = 2'400'000'000;
    }
}

// The Memory by App ring's centre is the whole its rows divide: the Open Apps card's figure of the
// same sample while the rows fit in it, also after a refresh, and never less than the rows should
// they ever add up to more.
TEST(VitalsScreen, TheMemoryByAppCentreIsTheWholeItsRowsDivide) {
    ScreenFixture fx;
    fx.vm->setSelectedTab(SubsystemTab::memory);
    fx.view->rebuildNow();
    QApplication::processEvents();
    for (const quint64 apps : {7ull << 30, 5ull << 30}) {
        fx.machine.appRamBytes = apps;
        fx.pass.memoryAppWholeBytes = qint64(apps);
        ASSERT_TRUE(fx.refreshBoth());
        const QStringList texts = visibleTexts(fx.view.get());
        EXPECT_EQ(texts.count(Formatters::formatBytes(qint64(apps))), 2) << texts.join('|').toStdString();
    }
    fx.pass.memoryAppWholeBytes = 12ll << 30;
    ASSERT_TRUE(fx.refreshBoth());
    const QStringList texts = visibleTexts(fx.view.get());
    EXPECT_TRUE(texts.contains(Formatters::formatBytes(fx.pass.memoryAppWholeBytes))) << texts.join('|').toStdString();
    EXPECT_EQ(texts.count(Formatters::formatBytes(qint64(5ull << 30))), 1) << texts.join('|').toStdString();
}

// The top-application card names the first row of the list beside it: the busiest application on
// the CPU tab, the largest on the Memory tab.
TEST(VitalsScreen, TheTopAppCardNamesTheFirstRowOfTheListBesideIt) {
    ScreenFixture fx;
    struct Case {
        SubsystemTab tab;
        QString name, value, other;
    };
    for (const Case& c : {Case{SubsystemTab::cpu, "Code", "31.0%", "Firefox"},
                          Case{SubsystemTab::memory, "Firefox", Formatters::formatBytes(2'400'000'000), "Code"}}) {
        SCOPED_TRACE(subsystem_tabs::rawValue(c.tab).toStdString());
        fx.vm->setSelectedTab(c.tab);
        fx.view->rebuildNow();
        QApplication::processEvents();
        // The card's caption, then its application's name and figure.
        QStringList texts = visibleTexts(fx.view.get());
        texts.removeAll(QString());
        const qsizetype caption = texts.indexOf("Top App");
        ASSERT_GE(caption, 0) << texts.join('|').toStdString();
        EXPECT_EQ(texts.mid(caption + 1, 2), (QStringList{c.name, c.value})) << texts.join('|').toStdString();
        EXPECT_NE(texts.value(caption + 1), c.other);
    }
}

// Dismissing the last card leaves the pointer where the card was: the process list takes its place
// in that same update, and no count of none stands over blank space.
TEST(VitalsScreen, DismissingTheLastAnomalyShowsTheProcessListAtOnce) {
    ScreenFixture fx({SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                    AnomalySeverity::warning, "31%")},
                     kSmallest);
    fx.vm->setSelectedTab(SubsystemTab::insights);
    fx.view->rebuildNow();
    QApplication::processEvents();
    ASSERT_TRUE(visibleTexts(fx.view.get()).contains("DETECTED ANOMALIES (1)"));
    ASSERT_FALSE(visibleTexts(fx.view.get()).contains("MONITORED PROCESSES"));
    const QPointer<QWidget> page = fx.view->currentPage();
    ASSERT_FALSE(page.isNull());
    fx.pointer.restOn(page);  // the pointer rests on the page

    auto* list = fx.view->findChild<anomaly_list::AnomalyListView*>();
    ASSERT_NE(list, nullptr);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    const anomaly_list::RowGeometry g = anomaly_list::rowGeometry(row.width(), list->anomalies()->offersQuit(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.topLeft() + g.dismiss.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->activeAnomalies().isEmpty(); }, 2000));

    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleTexts(fx.view.get()).contains("MONITORED PROCESSES"); }, 1000))
        << visibleTexts(fx.view.get()).join('|').toStdString();
    const QStringList texts = visibleTexts(fx.view.get());
    EXPECT_FALSE(texts.contains("DETECTED ANOMALIES (0)")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("✓ All Systems Healthy")) << texts.join('|').toStdString();
    EXPECT_EQ(fx.view->currentPage(), page.data()) << "changed in place, under the pointer";
}

// The pointer rests on the second anomaly's Force Quit button and the first anomaly's process ends:
// with real pointer events, the first card stays, resolved with nothing to press, and a click at
// the same spot asks about the anomaly pointed at.
TEST(VitalsScreen, AnAnomalyGoneAboveTheRestingPointerMovesNoCardUnderIt) {
    ScreenFixture fx({SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                    AnomalySeverity::warning, "31%"),
                      SystemAnomaly("Terminal", std::nullopt, 300, AnomalyType::highCpu, "Runaway CPU", "Busy too.",
                                    AnomalySeverity::warning, "22%")});
    fx.vm->setSelectedTab(SubsystemTab::insights);
    fx.view->rebuildNow();
    QApplication::processEvents();
    auto* list = fx.view->findChild<anomaly_list::AnomalyListView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->anomalies()->rowCount(), 2);
    ASSERT_EQ(list->anomalies()->anomaly(1).appName, "Terminal");
    fx.view->scrollArea()->ensureWidgetVisible(list, 0, 0);
    QApplication::processEvents();
    const QRect row = list->visualRect(list->model()->index(1, 0));
    const QPoint onForce = row.topLeft() + anomaly_list::rowGeometry(row.width(), true).forceQuit.center();
    const QPoint spot = list->viewport()->mapTo(fx.view.get(), onForce);
    ASSERT_TRUE(fx.view->rect().contains(spot));
    QWindow* window = fx.view->windowHandle();
    QTest::mouseMove(window, QPoint(1, 1));  // from elsewhere: a move to where the pointer already is moves nothing
    QTest::mouseMove(window, spot);
    fx.pointer.restOn(fx.view.get(), spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->viewport()->underMouse(); }, 2000));

    fx.pass.anomalies.removeFirst();  // Code's runaway process has ended
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_EQ(fx.view->findChild<anomaly_list::AnomalyListView*>(), list);
    ASSERT_EQ(list->anomalies()->rowCount(), 2);
    EXPECT_EQ(list->anomalies()->anomaly(0).appName, "Code");
    EXPECT_TRUE(list->anomalies()->isResolved(0));
    EXPECT_FALSE(list->anomalies()->offersQuit(0));
    EXPECT_FALSE(list->anomalies()->offersDismiss(0));
    EXPECT_EQ(list->anomalies()->anomaly(1).appName, "Terminal");
    EXPECT_TRUE(list->anomalies()->offersQuit(1));

    QTest::mouseClick(window, Qt::LeftButton, {}, spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openIrreversibleQuestion() != nullptr; }, 2000));
    EXPECT_TRUE(openIrreversibleQuestion()->text().contains("Terminal")) << openIrreversibleQuestion()->text().toStdString();
    ASSERT_TRUE(answerIrreversibleQuestion(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.quits.isEmpty(); }, 3000));
    EXPECT_EQ(fx.quits[0].first, 300) << "the anomaly pointed at, Terminal's";
}

// Each quit button of an anomaly's card asks a question that speaks only of the buttons it shows:
// Force Quit offers forcing alone and never sends the user to a 'Quit Gracefully' it dropped.
TEST(VitalsScreen, AnAnomalysQuitQuestionsNameOnlyTheirButtons) {
    for (const anomaly_list::Button pressed : {anomaly_list::Button::quit, anomaly_list::Button::forceQuit}) {
        const bool force = pressed == anomaly_list::Button::forceQuit;
        SCOPED_TRACE(force ? "Force Quit" : "Quit");
        ScreenFixture fx({SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                        AnomalySeverity::warning, "31%")});
        fx.vm->setSelectedTab(SubsystemTab::insights);
        fx.view->rebuildNow();
        QApplication::processEvents();
        auto* list = fx.view->findChild<anomaly_list::AnomalyListView*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->anomalies()->offersQuit(0));
        fx.view->scrollArea()->ensureWidgetVisible(list, 0, 0);
        QApplication::processEvents();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const anomaly_list::RowGeometry g = anomaly_list::rowGeometry(row.width(), true);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.topLeft() + (force ? g.forceQuit : g.quit).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return openIrreversibleQuestion() != nullptr; }, 2000));
        QMessageBox* box = openIrreversibleQuestion();
        QStringList shown;
        for (QAbstractButton* button : box->buttons()) shown << button->text().remove('&');
        const QString words = box->text() + ' ' + box->informativeText();
        EXPECT_TRUE(testenv::buttonsNamedButNotShown(words, shown).isEmpty())
            << words.toStdString() << "\nshown: " << shown.join(", ").toStdString();
        EXPECT_EQ(shown.contains("Quit Gracefully"), !force);
        EXPECT_TRUE(shown.contains("Force Terminate"));
        EXPECT_TRUE(words.contains(testenv::named("Code"))) << words.toStdString();
        QTest::keyClick(box, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return openIrreversibleQuestion() == nullptr; }, 2000));
        EXPECT_TRUE(fx.quits.isEmpty());
    }
}

// The hero counts what the list below it shows: a busy processor is a row of its own beside the
// anomaly's card, and with no anomaly it is still listed rather than counted over the process list.
TEST(VitalsScreen, TheIssueCountIsTheRowsShown) {
    ScreenFixture fx({SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                    AnomalySeverity::warning, "31%")});
    fx.machine.cpuUsagePercent = 99.8;
    ASSERT_TRUE(fx.refreshBoth());
    fx.vm->setSelectedTab(SubsystemTab::insights);
    fx.view->rebuildNow();
    QApplication::processEvents();
    struct Step {
        QList<SystemAnomaly> anomalies;
        int rows;
    };
    for (const Step& step : {Step{fx.pass.anomalies, 2}, Step{{}, 1}}) {
        SCOPED_TRACE(step.rows);
        fx.pass.anomalies = step.anomalies;
        ASSERT_TRUE(fx.refreshBoth());
        const QStringList texts = visibleTexts(fx.view.get());
        auto* list = fx.view->findChild<anomaly_list::AnomalyListView*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisibleTo(fx.view.get()));
        ASSERT_EQ(list->anomalies()->rowCount(), step.rows);
        EXPECT_TRUE(texts.contains("DETECTED ANOMALIES (" + QString::number(step.rows) + ")")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QString::number(step.rows))) << "the hero's count: " << texts.join('|').toStdString();
        EXPECT_FALSE(texts.contains("MONITORED PROCESSES")) << texts.join('|').toStdString();
        // The machine's finding comes first, with nothing to quit or dismiss.
        EXPECT_TRUE(list->anomalies()->isMachineFinding(0));
        EXPECT_EQ(list->anomalies()->anomaly(0).title, "CPU load 99.8%");
        EXPECT_FALSE(list->anomalies()->offersQuit(0));
        EXPECT_FALSE(list->anomalies()->offersDismiss(0));
        if (step.rows == 2) {
            EXPECT_EQ(list->anomalies()->anomaly(1).appName, "Code");
            EXPECT_TRUE(list->anomalies()->offersDismiss(1));
        }
    }
}

// The Worth a Look tab's statuses follow one health rule: a busy machine with no anomaly is not
// "Normal" on the card while its badge names the load, and both turn back together.
TEST(VitalsScreen, TheWatcherCardAndItsStatusSayTheSame) {
    ScreenFixture fx;
    fx.vm->setSelectedTab(SubsystemTab::insights);
    fx.view->rebuildNow();
    QApplication::processEvents();
    QStringList texts = visibleTexts(fx.view.get());
    EXPECT_TRUE(texts.contains("Normal")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("\u2713 All Systems Healthy")) << texts.join('|').toStdString();
    fx.machine.cpuUsagePercent = 99.8;
    ASSERT_TRUE(fx.refreshBoth());
    texts = visibleTexts(fx.view.get());
    EXPECT_TRUE(texts.contains("\u26A0 CPU load 99.8%")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Review")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("Normal")) << texts.join('|').toStdString();
    fx.machine = fixtureMachine();
    ASSERT_TRUE(fx.refreshBoth());
    texts = visibleTexts(fx.view.get());
    EXPECT_TRUE(texts.contains("Normal")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("Review")) << texts.join('|').toStdString();
}

// The fixture machine is shaped like a plain Linux desktop: one kind of core, no temperature sensor,
// no graphics card, no swap. What the header and cards say must be what Linux knows of it.
TEST(VitalsScreen, APlainMachineShowsUnknownAndNoneNeverInventedFigures) {
    ScreenFixture fx({}, {1100, 900});
    QStringList all;
    for (SubsystemTab tab : {SubsystemTab::overview, SubsystemTab::cpu, SubsystemTab::memory, SubsystemTab::gpu,
                             SubsystemTab::disk, SubsystemTab::battery}) {
        fx.vm->setSelectedTab(tab);
        fx.view->rebuildNow();
        QApplication::processEvents();
        all += visibleTexts(fx.view.get());
    }
    const QString joined = all.join('|');
    EXPECT_TRUE(joined.contains("16 Cores \u00B7 Temperature: Unknown")) << joined.toStdString();
    EXPECT_TRUE(all.contains("None")) << "no graphics card, no swap: " << joined.toStdString();
    EXPECT_TRUE(all.contains("Graphics: None")) << joined.toStdString();
    for (const char* invented : {"P /", "Perf", "Active cooling", "Integrated GPU", "APFS", "Macintosh HD",
                                 "External USB", "Uncached SSD", "AMD Ryzen 7 7840U GPU"})
        EXPECT_FALSE(joined.contains(QString::fromUtf8(invented))) << invented << " in " << joined.toStdString();
}

TEST(VitalsScreen, ARowMenuOpenAcrossTwoRefreshesStaysAndStillActs) {
    ScreenFixture fx({}, kSmallest);
    process_list::AppListView* list = appList(fx.view.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->index(0, 0).data().toString(), "Firefox");
    list->openRowMenu(0, list->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());

    // Two refreshes: other order, other figures, and an anomaly that adds the header's badge.
    fx.pass.apps[1].totalMemoryBytes = 5'000'000'000;
    fx.pass.anomalies = {SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                       AnomalySeverity::warning, "31%")};
    ASSERT_TRUE(fx.refreshBoth());
    fx.machine.cpuUsagePercent = 51;
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_FALSE(menu.isNull()) << "the menu outlived both refreshes";
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(appList(fx.view.get()), list);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "Code");

    // The menu still acts on the row it was opened for, through the question.
    QAction* force = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Force Terminate...") force = a;
    ASSERT_NE(force, nullptr);
    force->trigger();
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openIrreversibleQuestion() != nullptr; }, 2000));
    EXPECT_TRUE(fx.quits.isEmpty());
    ASSERT_TRUE(answerIrreversibleQuestion(1));  // "Force Terminate"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.notices.toasts.isEmpty(); }, 3000));
    ASSERT_EQ(fx.quits.size(), 2) << "the row's process and its helper";
    EXPECT_EQ(fx.quits[0], std::make_pair(qint32(100), true));
}

// The CPU tab's list is in its column's order; while the pointer rests on it a new sample changes
// the figures in the rows, not which application a row holds, and the page does not move when the
// header's "Worth a Look" badge comes; once the pointer leaves the order follows the figures.
TEST(VitalsScreen, TheProcessListKeepsItsColumnsOrderAndStaysStillUnderThePointer) {
    ScreenFixture fx({}, kSmallest);
    fx.vm->setSelectedTab(SubsystemTab::cpu);
    fx.view->rebuildNow();
    process_list::AppListView* list = appList(fx.view.get());
    ASSERT_NE(list, nullptr);
    auto rows = [&] {
        QStringList names;
        for (int r = 0; r < list->model()->rowCount(); ++r) names << list->model()->index(r, 0).data().toString();
        return names;
    };
    EXPECT_EQ(rows(), (QStringList{"Code", "Firefox", "Terminal"}));  // 31 %, 12.5 %, 0.4 %
    const QPoint listAt = list->mapTo(fx.view.get(), QPoint(0, 0));

    fx.pointer.restOn(list);  // the pointer rests on the list
    fx.pass.apps[2].totalCpuPercent = 60;           // Terminal now leads
    fx.pass.anomalies = {SystemAnomaly("Terminal", std::nullopt, 300, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                       AnomalySeverity::warning, "60%")};
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_EQ(appList(fx.view.get()), list);
    EXPECT_EQ(rows(), (QStringList{"Code", "Firefox", "Terminal"}));
    EXPECT_EQ(list->mapTo(fx.view.get(), QPoint(0, 0)), listAt) << "the page moved under the pointer";
    bool badge = false;
    for (QPushButton* button : fx.view->header()->findChildren<QPushButton*>())
        badge |= button->isVisibleTo(fx.view.get()) && button->accessibleName() == "1 Worth a Look";
    EXPECT_TRUE(badge) << "the badge came";

    fx.pointer.leave();  // the pointer leaves
    ASSERT_TRUE(fx.refreshBoth());
    EXPECT_EQ(rows(), (QStringList{"Terminal", "Code", "Firefox"}));
}

// The pointer rests on one application's close button and an application two rows above it ends:
// with real pointer events on the window, the pointed row keeps its application, the ended one
// stays in its row shown ended and offers nothing, and a right click at the same spot opens the
// menu of the application pointed at. Once the pointer leaves, the next sample closes the gap.
TEST(VitalsScreen, AnApplicationEndingAboveTheRestingPointerMovesNoRowUnderIt) {
    ScreenFixture fx;
    fx.pass.apps.append(app(400, "Python3.11", 40'000'000, 0.1));
    fx.vm->setSelectedTab(SubsystemTab::memory);
    ASSERT_TRUE(fx.refreshBoth());
    fx.view->rebuildNow();
    process_list::AppListView* list = appList(fx.view.get());
    ASSERT_NE(list, nullptr);
    fx.view->scrollArea()->ensureWidgetVisible(list, 0, 0);
    QApplication::processEvents();
    const auto rows = [&] { return rowNames(list); };
    ASSERT_EQ(rows(), (QStringList{"Firefox", "Code", "Terminal", "Python3.11"}));
    const QPoint spot = closeButtonOf(list, 2, fx.view.get());
    ASSERT_TRUE(fx.view->rect().contains(spot));
    QWindow* window = fx.view->windowHandle();
    QTest::mouseMove(window, QPoint(1, 1));  // from elsewhere: a move to where the pointer already is moves nothing
    QTest::mouseMove(window, spot);
    fx.pointer.restOn(fx.view.get(), spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->viewport()->underMouse(); }, 2000));

    fx.pass.apps.removeFirst();  // Firefox ends
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_EQ(appList(fx.view.get()), list);
    EXPECT_EQ(rows(), (QStringList{"Firefox", "Code", "Terminal", "Python3.11"}));
    auto* model = qobject_cast<process_list::AppListModel*>(list->model());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isEnded(0));
    EXPECT_FALSE(model->isEnded(2));
    const QRect firefox = list->visualRect(list->model()->index(0, 0));
    const auto endedHit = list->hit(firefox.topLeft() +
                                    process_list::rowGeometry(firefox.width(), process_list::AppRowDelegate::mainHeight()).close.center());
    ASSERT_TRUE(endedHit.has_value());
    EXPECT_FALSE(endedHit->second) << "an ended row has no close button";

    QTest::mouseClick(window, Qt::RightButton, {}, spot);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* force = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Force Terminate...") force = a;
    ASSERT_NE(force, nullptr);
    force->trigger();
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openIrreversibleQuestion() != nullptr; }, 2000));
    ASSERT_TRUE(answerIrreversibleQuestion(1));  // "Force Terminate"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.quits.isEmpty(); }, 3000));
    EXPECT_EQ(fx.quits[0], std::make_pair(qint32(300), true)) << "the application pointed at, Terminal";

    QTest::mouseMove(window, QPoint(4, 4));  // the pointer leaves the list
    fx.pointer.restOn(fx.view.get(), QPoint(4, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->viewport()->underMouse(); }, 2000));
    ASSERT_TRUE(fx.refreshBoth());
    EXPECT_EQ(rows(), (QStringList{"Code", "Terminal", "Python3.11"}));
    EXPECT_FALSE(model->isEnded(0));
}

// "Quit Gracefully..." from a row's menu, answered yes, and the pointer goes to the sidebar: the
// menu and the question took the list's pointer events, so no leave reaches the list (its hover
// flag stays set). The next sample drops the ended application from the list as from the figures.
// (A left click's question goes the same way; a pointer really on the list keeps the rows.)
TEST(VitalsScreen, AQuitFromARowsMenuLeavesNoEndedRowOnceThePointerIsElsewhere) {
    ScreenFixture fx;
    fx.vm->setSelectedTab(SubsystemTab::memory);
    ASSERT_TRUE(fx.refreshBoth());
    fx.view->rebuildNow();
    process_list::AppListView* list = appList(fx.view.get());
    ASSERT_NE(list, nullptr);
    fx.view->scrollArea()->ensureWidgetVisible(list, 0, 0);
    QApplication::processEvents();
    const auto rows = [&] { return rowNames(list); };
    ASSERT_EQ(rows(), (QStringList{"Firefox", "Code", "Terminal"}));
    const QPoint spot = closeButtonOf(list, 0, fx.view.get());
    QWindow* window = fx.view->windowHandle();
    QTest::mouseMove(window, QPoint(1, 1));
    QTest::mouseMove(window, spot);
    fx.pointer.restOn(fx.view.get(), spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->viewport()->underMouse(); }, 2000));

    QTest::mouseClick(window, Qt::RightButton, {}, spot);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* graceful = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Quit Gracefully...") graceful = a;
    ASSERT_NE(graceful, nullptr);
    graceful->trigger();
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openIrreversibleQuestion() != nullptr; }, 2000));
    ASSERT_TRUE(answerIrreversibleQuestion(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.quits.isEmpty(); }, 3000));
    EXPECT_EQ(fx.quits[0], std::make_pair(qint32(100), false));

    // The pointer goes to the sidebar. On an X desktop the list then still holds the hover flag the
    // menu and the question left it, with no leave event to come; the offscreen platform sends the
    // leave itself, so the flag is put back as the desktop leaves it.
    list->setAttribute(Qt::WA_UnderMouse, true);
    list->viewport()->setAttribute(Qt::WA_UnderMouse, true);
    fx.pointer.restOn(fx.view.get(), QPoint(4, 4));
    fx.pass.apps.removeFirst();  // Firefox has ended
    ASSERT_TRUE(fx.refreshBoth());
    EXPECT_EQ(rows(), (QStringList{"Code", "Terminal"})) << "no ended row leads the list";
}

// A development server stops while the pointer rests on the Projects tab: its row shows it stopped
// within a second, its Stop button disabled, and the other server's row stays where it was; once
// the pointer leaves, the page takes its new shape.
TEST(VitalsScreen, AStoppedServerIsShownStoppedAtOnceUnderTheRestingPointer) {
    ScreenFixture fx;
    fx.machine.devProjects.append(DevProjectServerInfo("api", "/src/api", 8000, 4343, "python3", "uvicorn", true));
    fx.vm->setSelectedTab(SubsystemTab::projects);
    ASSERT_TRUE(fx.refreshBoth());
    fx.view->rebuildNow();
    QApplication::processEvents();
    const auto stopButton = [&](const QString& project) { return serverStopButton(fx.view.get(), project); };
    QPointer<QPushButton> web = stopButton("web");
    QPointer<QPushButton> api = stopButton("api");
    ASSERT_TRUE(web && api);
    ASSERT_TRUE(web->isEnabled());
    QPointer<QWidget> page = fx.view->currentPage();
    const QPoint spot = api->mapTo(fx.view.get(), api->rect().center());
    QWindow* window = fx.view->windowHandle();
    QTest::mouseMove(window, QPoint(1, 1));  // from elsewhere: a move to where the pointer already is moves nothing
    QTest::mouseMove(window, spot);
    fx.pointer.restOn(fx.view.get(), spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->underMouse(); }, 2000));

    fx.machine.devProjects.removeFirst();  // the web server has stopped
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_TRUE(QTest::qWaitFor([&] { return web && !web->isEnabled(); }, 1000)) << "the stopped row offers no Stop";
    QWidget* webRow = web->parentWidget();
    auto* stopped = webRow->findChild<QWidget*>("serverStopped");
    ASSERT_NE(stopped, nullptr);
    EXPECT_TRUE(stopped->isVisibleTo(fx.view.get()));
    ASSERT_TRUE(api);
    EXPECT_TRUE(api->isEnabled());
    EXPECT_EQ(api->mapTo(fx.view.get(), api->rect().center()), spot) << "nothing moved under the pointer";
    EXPECT_EQ(fx.view->currentPage(), page.data());

    QTest::mouseMove(window, QPoint(4, 4));  // the pointer leaves the page
    fx.pointer.restOn(fx.view.get(), QPoint(4, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->currentPage() != page.data(); }, 3000));
    QApplication::processEvents();
    EXPECT_EQ(stopButton("web"), nullptr);
    EXPECT_NE(stopButton("api"), nullptr);
}

// A second server starts while the pointer rests on the first one's Stop button: the header counts
// both and the new row joins the end of the list at once, in place, with nothing above it moved.
// A server gone from above the pointer still leaves its row there, shown stopped, until it leaves.
TEST(VitalsScreen, AServerThatStartsUnderTheRestingPointerJoinsTheListAtOnce) {
    ScreenFixture fx;
    fx.vm->setSelectedTab(SubsystemTab::projects);
    ASSERT_TRUE(fx.refreshBoth());
    fx.view->rebuildNow();
    QApplication::processEvents();
    const auto stopButton = [&](const QString& project) { return serverStopButton(fx.view.get(), project); };
    QPointer<QPushButton> web = stopButton("web");
    ASSERT_TRUE(web);
    QPointer<QWidget> page = fx.view->currentPage();
    const QPoint spot = web->mapTo(fx.view.get(), web->rect().center());
    QWindow* window = fx.view->windowHandle();
    QTest::mouseMove(window, QPoint(1, 1));  // from elsewhere: a move to where the pointer already is moves nothing
    QTest::mouseMove(window, spot);
    fx.pointer.restOn(fx.view.get(), spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->underMouse(); }, 2000));

    fx.machine.devProjects.append(DevProjectServerInfo("api", "/src/api", 8000, 4343, "python3", "uvicorn", true));
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopButton("api") != nullptr; }, 1000)) << "the new row arrives at once";
    EXPECT_TRUE(visibleTexts(fx.view.get()).contains("2 idle dev servers are running"))
        << visibleTexts(fx.view.get()).join('|').toStdString();
    EXPECT_EQ(fx.view->currentPage(), page.data()) << "in place";
    ASSERT_TRUE(web);
    EXPECT_EQ(web->mapTo(fx.view.get(), web->rect().center()), spot) << "nothing moved under the pointer";
    EXPECT_GT(stopButton("api")->mapTo(fx.view.get(), QPoint(0, 0)).y(), spot.y()) << "at the end";

    // The first server ends: its row stays under the pointer, stopped; the order waits.
    fx.machine.devProjects.removeFirst();
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_TRUE(QTest::qWaitFor([&] { return web && !web->isEnabled(); }, 1000));
    QTest::qWait(300);
    EXPECT_EQ(web->mapTo(fx.view.get(), web->rect().center()), spot);
    EXPECT_EQ(fx.view->currentPage(), page.data());

    fx.pointer.leave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->currentPage() != page.data(); }, 3000));
    QApplication::processEvents();
    EXPECT_EQ(stopButton("web"), nullptr);
    EXPECT_NE(stopButton("api"), nullptr);
}

// The Projects tab's empty card never contradicts the header above it: a server that starts while
// the pointer rests on the page replaces the card with its row at once, in place, and the card
// comes back in place once no server is left.
TEST(VitalsScreen, TheProjectsEmptyCardGivesWayToARowAtOnceUnderTheRestingPointer) {
    ScreenFixture fx;
    const QList<DevProjectServerInfo> running = fx.machine.devProjects;
    ASSERT_FALSE(running.isEmpty());
    fx.machine.devProjects.clear();
    fx.vm->setSelectedTab(SubsystemTab::projects);
    ASSERT_TRUE(fx.refreshBoth());
    fx.view->rebuildNow();
    QApplication::processEvents();
    QPointer<QWidget> emptyCard = fx.view->findChild<QWidget*>("noServersCard");
    ASSERT_FALSE(emptyCard.isNull());
    ASSERT_TRUE(emptyCard->isVisibleTo(fx.view.get()));
    const auto stopButton = [&](const QString& project) { return serverStopButton(fx.view.get(), project); };
    EXPECT_EQ(stopButton(running[0].projectName), nullptr);
    QPointer<QWidget> page = fx.view->currentPage();
    QWindow* window = fx.view->windowHandle();
    // On the page's header card, which stays where it is whichever of the two shows below it.
    const QPoint spot = page->mapTo(fx.view.get(), QPoint(page->width() / 2, 10));
    QTest::mouseMove(window, QPoint(1, 1));
    QTest::mouseMove(window, spot);
    fx.pointer.restOn(fx.view.get(), spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->underMouse(); }, 2000));

    fx.machine.devProjects = {running[0]};  // a server starts
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emptyCard->isVisibleTo(fx.view.get()); }, 1000))
        << "the empty card leaves with the first row";
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopButton(running[0].projectName) != nullptr; }, 1000));
    EXPECT_TRUE(stopButton(running[0].projectName)->isEnabled());
    EXPECT_EQ(fx.view->currentPage(), page.data()) << "in place, while the pointer rests";

    fx.machine.devProjects.clear();  // it stops again
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_TRUE(QTest::qWaitFor([&] { return emptyCard && emptyCard->isVisibleTo(fx.view.get()); }, 1000))
        << "the empty card returns once the list is empty";
    EXPECT_EQ(stopButton(running[0].projectName), nullptr);
    EXPECT_EQ(fx.view->currentPage(), page.data());
}

TEST(VitalsScreen, ANewShapeWaitsForTheOpenMenuThenArrives) {
    ScreenFixture fx({}, kSmallest);
    fx.vm->setSelectedTab(SubsystemTab::insights);
    fx.view->rebuildNow();
    QWidget* page = fx.view->currentPage();
    process_list::AppListView* list = appList(fx.view.get());
    ASSERT_NE(list, nullptr);
    list->openRowMenu(1, list->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    QPointer<QWidget> menu = QApplication::activePopupWidget();

    // Anomalies replace the process list on this tab: not while the menu is open.
    fx.pass.anomalies = {SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                       AnomalySeverity::warning, "31%")};
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_TRUE(fx.refreshBoth());
    QTest::qWait(300);
    EXPECT_FALSE(menu.isNull());
    EXPECT_EQ(fx.view->currentPage(), page);
    EXPECT_EQ(appList(fx.view.get()), list);

    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->currentPage() != page; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleTexts(fx.view.get()).contains("DETECTED ANOMALIES (1)"); }, 2000));
}

TEST(VitalsScreen, ANewShapeWaitsWhileThePointerRestsOnThePage) {
    ScreenFixture fx({}, kSmallest);
    fx.vm->setSelectedTab(SubsystemTab::disk);
    fx.view->rebuildNow();
    QApplication::processEvents();
    QPointer<QWidget> page = fx.view->currentPage();
    ASSERT_FALSE(page.isNull());
    fx.pointer.restOn(page);  // the pointer rests on it

    // A third volume is mounted: the page's shape changes, its values change in place meanwhile.
    MountedDiskVolumeInfo stick = fx.machine.mountedVolumes[1];
    stick.id = "/media/stick";
    stick.name = "Stick";
    fx.machine.mountedVolumes.append(stick);
    fx.machine.mountedVolumes[0].freeBytes = 500'000'000'000;
    fx.machine.mountedVolumes[0].used = 500'000'000'000;
    ASSERT_TRUE(fx.refreshBoth());
    QTest::qWait(300);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(fx.view->currentPage(), page.data());
    EXPECT_TRUE(visibleTexts(fx.view.get()).contains("50% Used"));

    EXPECT_FALSE(visibleTexts(fx.view.get()).contains("Stick")) << "the new row waits";

    fx.pointer.leave();  // the pointer leaves
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->currentPage() != page.data(); }, 3000));
    EXPECT_TRUE(visibleTexts(fx.view.get()).contains("Stick"));
    EXPECT_TRUE(visibleTexts(fx.view.get()).contains("3 Detected"));
}

TEST(VitalsScreen, TheSessionsOwnProcessesAreNeverOfferedQuit) {
    ScreenFixture fx({}, kSmallest);
    AggregatedAppProcessInfo shell = app(50, "gnome-shell", 3'000'000'000, 20);
    shell.isSessionProcess = true;
    fx.pass.apps.prepend(shell);
    ASSERT_TRUE(fx.refreshBoth());
    process_list::AppListView* list = appList(fx.view.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->index(0, 0).data().toString(), "gnome-shell");
    ASSERT_EQ(list->model()->index(1, 0).data().toString(), "Firefox");

    for (int row : {0, 1}) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const auto g = process_list::rowGeometry(rect.width(), process_list::AppRowDelegate::mainHeight());
        const auto hit = list->hit(rect.topLeft() + g.close.center());
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->second, row == 1) << "a close button only on the ordinary application's row";
    }
    list->openRowMenu(0, list->mapToGlobal(QPoint(20, 20)));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Nor does the view model signal it, whoever asks.
    fx.vm->quitApp(shell, true, yesTo(platform::IrreversibleAct::signalProcess));
    EXPECT_TRUE(fx.quits.isEmpty());
    ASSERT_FALSE(fx.notices.toasts.isEmpty());
    EXPECT_EQ(fx.notices.toasts.last().title, "Not Closed");
}

// The header's texts, whole at every width: in one line where the controls leave the title and
// subtitle room beside them; in two (the range picker below the buttons, beside the subtitle)
// where they do not; in three where a long processor name leaves the subtitle no room beside the
// picker either.
TEST(VitalsScreen, TheHeaderKeepsItsTextsWholeInOneTwoOrThreeLines) {
    using A = vitals_header::HeaderBar::Arrangement;
    struct Case {
        QSize size;
        const char* chip;
        A arrangement;
    };
    const QSize wide(1440 - 216, 900 - 26);
    const char* longChip = "AMD Ryzen 7 PRO 7840U w/ Radeon 780M Graphics";
    for (const Case& c : {Case{kSmallest, "AMD Ryzen 7 7840U", A::twoLines}, Case{kSmallest, longChip, A::threeLines},
                          Case{wide, "AMD Ryzen 7 7840U", A::oneLine}, Case{wide, longChip, A::oneLine}}) {
        SCOPED_TRACE(std::to_string(c.size.width()) + " " + c.chip);
        ScreenFixture fx({SystemAnomaly("Code", std::nullopt, 200, AnomalyType::highCpu, "Runaway CPU", "Busy.",
                                        AnomalySeverity::warning, "31%")},
                         c.size);
        fx.machine.chipModel = c.chip;
        fx.machine.uptimeString = "12d 23h";
        ASSERT_TRUE(fx.refreshBoth());
        vitals_header::HeaderBar* header = fx.view->header();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(int(header->arrangement()), int(c.arrangement));

        QStringList cut;
        QLabel* subtitle = nullptr;
        for (QLabel* label : header->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(header) || label->text().isEmpty()) continue;
            if (label->text().startsWith(c.chip)) subtitle = label;
            const int needs = label->fontMetrics().horizontalAdvance(label->text());
            if (needs > label->contentsRect().width() + 1)
                cut << QString("%1 needs %2 px, has %3").arg(label->text()).arg(needs).arg(label->contentsRect().width());
        }
        for (QPushButton* button : header->findChildren<QPushButton*>())
            if (button->isVisibleTo(header) && button->width() + 1 < button->sizeHint().width())
                cut << button->accessibleName() + " squeezed";
        EXPECT_EQ(cut.join('\n').toStdString(), "");
        ASSERT_NE(subtitle, nullptr);

        QPushButton* refresh = nullptr;
        QPushButton* live = nullptr;
        for (QPushButton* button : header->findChildren<QPushButton*>()) {
            if (button->accessibleName() == "Refresh") refresh = button;
            if (button->accessibleName() == rawValue(HistoryTimeRange::live)) live = button;
        }
        ASSERT_NE(refresh, nullptr);
        ASSERT_NE(live, nullptr);
        const auto at = [header](QWidget* w) { return QRect(w->mapTo(header, QPoint(0, 0)), w->size()); };
        const QRect refreshAt = at(refresh), liveAt = at(live), subtitleAt = at(subtitle);
        EXPECT_LE(refreshAt.right(), header->width() - 24);
        switch (c.arrangement) {
            case A::oneLine:
                EXPECT_LT(liveAt.right(), refreshAt.left());
                EXPECT_LT(liveAt.top(), refreshAt.bottom());
                break;
            case A::twoLines:
                EXPECT_GE(liveAt.top(), refreshAt.bottom());
                EXPECT_LT(subtitleAt.right(), liveAt.left());
                break;
            case A::threeLines:
                EXPECT_GE(liveAt.top(), refreshAt.bottom());
                EXPECT_GE(subtitleAt.top(), liveAt.bottom());
                break;
        }
    }
}

TEST(VitalsScreen, EveryTabFitsTheSmallestWindowWithNothingCutOrOverlapping) {
    ScreenFixture fx({SystemAnomaly("Visual Studio Code - Insiders", std::nullopt, 200, AnomalyType::highCpu,
                                    "Runaway CPU", "Visual Studio Code - Insiders has kept the processor busy for several "
                                                   "minutes without a window in front.",
                                    AnomalySeverity::warning, "31%")},
                     kSmallest);
    // Long names, as a Linux machine has them.
    fx.machine.chipModel = "AMD Ryzen 7 PRO 7840U w/ Radeon 780M Graphics";
    fx.machine.mountedVolumes[1].name = "Backup of the family photo archive (external)";
    fx.machine.devProjects = {DevProjectServerInfo("a-project-with-a-rather-long-folder-name", "/src/web", 5173, 4242, "node",
                                                   "vite", true)};
    fx.pass.apps[0].name = "Firefox Developer Edition with a long window title";
    ASSERT_TRUE(fx.refreshBoth());
    ASSERT_TRUE(everyTabPicture(fx, "vitals-1024x700", [&](const QImage&, const QString& name) {
        // The column fits the visible width: no card lies beyond the right edge of the scroll area.
        QWidget* column = fx.view->scrollArea()->widget();
        EXPECT_LE(column->minimumSizeHint().width(), fx.view->scrollArea()->viewport()->width()) << name.toStdString();
    }));
}

// Every hero card at the smallest window and at 1440 x 900, on a machine whose figures are long
// ("2.1 GB" this session, "Physical interfaces"): its figures read whole. A figure gives way only
// when the card truly has no room, never beside a chart that could be narrower.
TEST(VitalsScreen, EveryHeroShowsItsFiguresWholeAtBothWindowSizes) {
    for (const QSize size : {kSmallest, QSize(1440 - 216, 900 - 26)}) {
        ScreenFixture fx({}, size);
        fx.machine.networkBytesToday = 2'147'000'000;
        fx.machine.downloadSpeedBps = 123'456'789;
        fx.machine.diskBytesWrittenToday = 987'654'321'000;
        ASSERT_TRUE(fx.refreshBoth());
        for (SubsystemTab tab : subsystem_tabs::allCases()) {
            fx.vm->setSelectedTab(tab);
            fx.view->rebuildNow();
            QApplication::processEvents();
            const auto heroes = fx.view->findChildren<vitals_cards::HeroChartCard*>();
            for (vitals_cards::HeroChartCard* hero : heroes) {
                if (!hero->isVisible()) continue;
                for (QLabel* label : hero->findChildren<QLabel*>()) {
                    // A label that elides says so (it has no meta-object of its own to cast by).
                    if (!label->property("elides").toBool()) continue;
                    const auto* figure = static_cast<FittedLabel*>(label);
                    EXPECT_FALSE(figure->isVisible() && figure->isElided())
                        << subsystem_tabs::rawValue(tab).toStdString() << " at " << size.width() << ": \""
                        << figure->text().toStdString() << "\" elided in " << figure->width() << " px";
                }
            }
            if (tab == SubsystemTab::network) {
                ASSERT_FALSE(heroes.isEmpty());
                EXPECT_TRUE(visibleTexts(fx.view.get()).contains("Physical interfaces"));
            }
        }
    }
}

}  // namespace
