// SPDX-License-Identifier: GPL-3.0-or-later
// The companion panel over a fixture machine: every tab in both appearances (saved under
// build/screens/), the scans it asks for, the purge button's states and the row actions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QSet>
#include <QTest>
#include <QtConcurrent>
#include <atomic>
#include <memory>

#include "core/WorkerPool.h"
#include "style/TextFitting.h"
#include "menubar/CompanionContent.h"
#include "menubar/MenuBarCompanionView.h"
#include "menubar/MenuBarTab.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "support/GateAnswers.h"
#include "shell/AppCommands.h"
#include "shell/MenuBarExtra.h"
#include <QSystemTrayIcon>
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "support/AppRecords.h"
#include "support/FakeOpener.h"
#include "support/NoticeRecorder.h"
#include "support/RestingPointer.h"
#include "support/TestEnvironment.h"
#include "support/AppearanceSwitch.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/vitals/VitalsScreenChecks.h"

namespace {


// The sample every fixture starts from: placeholder values overwritten with figures the tests read
// back, such as 23.7% CPU, 37 Trash items of 2.4 GB, and a dev server on port 5173.
SystemMetrics machine() {
    SystemMetrics m = SystemMetrics::placeholder();
    m.chipModel = "AMD Ryzen 7 7840U";
    m.coreCount = 16;
    m.thermalState = "Nominal";
    m.cpuUsagePercent = 23.7;
    m.loadAverage = "1.84";
    // RAM is in binary units: 32 GiB total, with 14 used and 18 free, adding up exactly. On the
    // disk, 420 + 560 GB leave 20 GB of the 1 TB outside both.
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
    // The first port shares 5173 with the dev project, so the Containers tab lists the server, and
    // the second port is not shown.
    m.listeningPorts = {ListeningPortInfo(5173, "node", 4242, "localhost"), ListeningPortInfo(631, "cupsd", 880, "localhost")};
    m.devProjects = {DevProjectServerInfo("web", "/src/web", 5173, 4242, "node", "vite", true)};
    return m;
}

using testenv::runningApp;

// Builds the real AppState, VitalsViewModel and companion view over fakes that count what the view
// asks for: scans, emptyings, container stops, quits and toasts. A test changes pass, listing or
// emptiedAnswer, and the fakes return the new values on their next call.
struct CompanionFixture {
    testenv::RestingPointer pointer;  // nowhere until a test puts it on the panel
    QTemporaryDir dir;
    // Settings go to a fresh temporary directory, so no test sees state saved by another.
    platform::SettingsStore store{dir.path() + "/Harborstead.conf"};
    ToolRegistry registry;
    std::unique_ptr<AppState> state;
    std::unique_ptr<VitalsViewModel> vm;
    std::unique_ptr<MenuBarCompanionView> view;
    int portsScans = 0, trashScans = 0, mainWindowOpened = 0, emptied = 0;
    // The emptying's answer: 4096 bytes freed, one entry removed, none failed, in the field order
    // that the notice cases use.
    EmptiedTrash emptiedAnswer{4096, 1, 0};
    std::atomic<int> containerLists{0};
    QStringList stoppedContainers;
    QList<qint32> quits;
    int quitToasts = 0;  // the toast after a quit, on the main thread once the signals went
    testenv::NoticeRecorder notices;
    bool canPurge = true;
    container_engine::Listing listing;
    VitalsPassResult pass;

    // With withContainers false, listing keeps its default, which the view reads as no containers.
    explicit CompanionFixture(bool withContainers = true) {
        AppState::Environment env;
        env.settings = &store;
        env.registry = &registry;
        env.fetchMetrics = [] { return machine(); };
        env.playSound = [](Theme::SoundName) {};
        env.homeDirectory = [] { return testenv::home(); };
        // An hour between metric passes, so within a test only the first pass and the test's own
        // refreshes publish figures.
        env.metricsIntervalMs = 3'600'000;
        state = std::make_unique<AppState>(env);
        // Waits for the first fetch to publish the fixture's machine, so every test starts from
        // these figures.
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->systemMetrics().chipModel == "AMD Ryzen 7 7840U"; }, 5000));

        VitalsViewModel::Environment vmEnv;
        // Pid 100 at 12.5% CPU with 2.4 GB, and pid 200 at 31% with 1.1 GB: pid 200 leads the CPU
        // tab and pid 100 leads the Memory tab.
        pass.apps = {runningApp(100, "Firefox", 2'400'000'000, 12.5), runningApp(200, "Code", 1'100'000'000, 31.0)};
        // pass is read on each sampling call, so a test edits pass and then calls refresh to
        // publish new figures.
        vmEnv.samplingPass = [this] { return pass; };
        // Records the pid and reports the signal as sent, without signalling anything.
        vmEnv.quitProcess = [this](qint32 pid, bool, quint64, const platform::Consent&) {
            quits.append(pid);
            return platform::processes::SignalOutcome::Sent;
        };
        vmEnv.holdsPort = [](qint32, qint64) { return true; };
        // A purge that takes 50 ms on the worker pool and reports 300 MB, long enough for the
        // panel's "Purging..." to be seen.
        vmEnv.purgeRAM = [] { return QtConcurrent::run(&workerPool(), [] { QThread::msleep(50); return qint64(300'000'000); }); };
        vmEnv.services.showToast = [this](const QString&, const QString&, bool) { ++quitToasts; };
        vmEnv.services.playSound = [](Theme::SoundName) {};
        vmEnv.intervalMs = 3'600'000;
        vm = std::make_unique<VitalsViewModel>(vmEnv);
        // Waits out the first sampling pass so that both applications are published before the
        // view is built.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vm->isRefreshInFlight(); }, 5000));

        if (withContainers)
            listing = {true, true, {ContainerInfo{"3f1c2a9b8d7e", "db", "postgres:16", "running", "Up 2 hours", {5432}}}};
        MenuBarCompanionView::Environment cenv;
        cenv.triggerPortsScan = [this] { ++portsScans; };
        // Every Trash scan the view asks for must be forced; the count shows tests when one was
        // asked for.
        cenv.triggerTrashScan = [this](bool force) {
            EXPECT_TRUE(force);
            ++trashScans;
        };
        // Checks that the consent covers emptying the Trash, counts the call, and answers with
        // emptiedAnswer.
        cenv.emptyTrash = [this](const platform::Consent& yes) {
            EXPECT_TRUE(yes.covers(platform::IrreversibleAct::emptyTrash));
            ++emptied;
            return emptiedAnswer;
        };
        // What the Trash holds when the question is asked (the sample above is older).
        cenv.measureTrash = [] { return TrashScan::TrashTotals{3'500'000, 12, 3'500'000, 0}; };
        // The desktop's own opener, as the program uses it: a test puts the opener it needs on PATH.
        cenv.openUrl = MenuBarCompanionView::Environment::standard().openUrl;
        cenv.openMainWindow = [this] { ++mainWindowOpened; };
        cenv.quitApplication = [] {};
        cenv.playSound = notices.soundSink();
        cenv.containers.list = [this] {
            ++containerLists;
            return listing;
        };
        // Checks that the consent covers signalling processes, then records the stopped id and
        // reports success.
        cenv.containers.stop = [this](const QString& id, const platform::Consent& yes) {
            EXPECT_TRUE(yes.covers(platform::IrreversibleAct::signalProcess));
            stoppedContainers.append(id);
            return true;
        };
        // Once constructed and shown, the view has asked for one ports scan and one Trash scan,
        // which the first view test counts.
        view = std::make_unique<MenuBarCompanionView>(state.get(), vm.get(), cenv);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The companion and the view model go first: their workers read the fixture's listing and
    // pass, which are declared after them and so would otherwise be gone while a worker still runs.
    ~CompanionFixture() {
        view.reset();
        vm.reset();
        state.reset();
    }

    // Events are processed before the rebuild so pending metric and view model updates land, and
    // after it so the rebuilt labels are laid out. Only labels visible in the view are collected.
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

// Counts the distinct colours of every second pixel in both directions, a quarter of the image, as
// a measure that the tab painted more than a flat background.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Each tab in each appearance is saved under the build's screens folder, named like
// companion-storage-dark.png. Each shot must be 324 pixels wide, have more than 20 colours, and
// show no layout faults.
TEST(CompanionView, ComingOnScreenAsksForScansAndEveryTabPaints) {
    CompanionFixture fx;
    EXPECT_EQ(fx.portsScans, 1);
    EXPECT_EQ(fx.trashScans, 1);
    // Waits for the container listing, so the Containers tab is shot with its row.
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
            // Every text whole (the Trash row's "Ready to empty" included), nothing past the edge or overlapping.
            const QStringList faults = screen_checks::layoutFaults(fx.view.get(), fx.view.get());
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << "\n" << faults.join('\n').toStdString();
        }
    }
}

// The tab bar is one row of 32-pixel tabs in a well inset 3 pixels: the same height on every tab,
// as a window and as the tray's popup, in both appearances, and when the window is given more
// height than its content asks (the tray's popup on the storage tab was): the spare height never
// stretches the bar.
// Each tab of the bar is told apart by its symbol: no two draw the same glyph.
TEST(CompanionView, EveryTabDrawsItsOwnSymbol) {
    // Maps each glyph to the tab that first drew it, so a second tab with the same glyph fails and
    // names both tabs.
    QMap<QString, QString> tabOfGlyph;
    for (MenuBarTab tab : menubar_tabs::allCases()) {
        const std::optional<QString> glyph = platform::symbolGlyph(menubar_tabs::icon(tab));
        ASSERT_TRUE(glyph.has_value()) << menubar_tabs::icon(tab).toStdString();
        EXPECT_FALSE(tabOfGlyph.contains(*glyph))
            << menubar_tabs::rawValue(tab).toStdString() << " draws the symbol of " << tabOfGlyph.value(*glyph).toStdString();
        tabOfGlyph.insert(*glyph, menubar_tabs::rawValue(tab));
    }
}

TEST(CompanionView, TheTabBarKeepsItsHeightOnEveryTab) {
    CompanionFixture fx;
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->containers().listing().reachable; }, 3000));
    // First as a normal window, then as a frameless popup. Changing the flags hides the widget, so
    // it is shown again and waited for.
    for (const bool popup : {false, true}) {
        if (popup) {
            fx.view->hide();
            fx.view->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
            fx.view->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(fx.view.get()));
        }
        for (const bool dark : {true, false}) {
            AppearanceSwitch appearance(dark);
            for (MenuBarTab tab : menubar_tabs::allCases()) {
                // 0 and 60 pixels of extra height. The bar must stay 38 pixels either way
                // (32-pixel tabs plus 3 above and 3 below), at y 12.
                for (const int spare : {0, 60}) {
                    const std::string where = menubar_tabs::rawValue(tab).toStdString() +
                                              (popup ? " popup" : " window") + (dark ? " dark" : " light") +
                                              " spare " + std::to_string(spare);
                    fx.view->selectTab(tab);
                    fx.view->rebuildNow();
                    QApplication::processEvents();
                    if (spare) {
                        fx.view->resize(324, fx.view->height() + spare);
                        QApplication::processEvents();
                    }
                    const auto* bar = fx.view->findChild<QWidget*>("companionTabBar");
                    ASSERT_NE(bar, nullptr) << where;
                    EXPECT_EQ(bar->height(), 32 + 2 * 3) << where;
                    EXPECT_EQ(bar->y(), 12) << where;
                    for (const QPushButton* b : bar->findChildren<QPushButton*>()) EXPECT_EQ(b->height(), 32) << where;
                }
            }
        }
    }
    fx.view->hide();
}

// Every row of every tab is one height, whatever its texts (long application and container names,
// many helpers, long statuses) and however much spare height the tray's popup is given: the icon
// sits in a holder of one size, and the title and the subtitle keep one line each, elided.
TEST(CompanionView, EveryRowOfEveryTabIsOneHeight) {
    CompanionFixture fx;
    // Long names and up to 23 children, so titles and subtitles would need more than one line if
    // they wrapped.
    fx.pass.apps = {runningApp(7119, "Harborstead", 180'000'000, 3.5, 6),
                    runningApp(100, "Visual Studio Code - Insiders Edition (Wayland session)", 2'400'000'000, 12.5, 23),
                    runningApp(200, "GNU Image Manipulation Program with a long name", 1'100'000'000, 31.0, 2),
                    runningApp(300, "Terminal", 90'000'000, 60.0)};
    // A single-shot connection notes when these applications are published; refresh then runs a
    // pass with them.
    bool published = false;
    QObject::connect(fx.vm.get(), &VitalsViewModel::aggregatedAppsChanged, fx.view.get(), [&] { published = true; },
                     Qt::SingleShotConnection);
    fx.vm->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return published; }, 5000));
    // Two containers, one with a long name, image and status and three ports; the refresh below
    // reads the new listing.
    fx.listing = {true, true,
                  {ContainerInfo{"3f1c2a9b8d7e", "python-data-pipeline-worker-with-a-long-name",
                                 "python:3.12-slim-bookworm-with-scientific-extras", "running",
                                 "Up 2 hours (healthy) since the first build of the day", {5432, 8080, 8443}},
                   ContainerInfo{"9a8b7c6d5e4f", "db", "postgres:16", "running", "Up 5 minutes", {5433}}}};
    fx.view->containers().refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->containers().listing().containers.size() == 2; }, 3000));

    fx.view->hide();
    fx.view->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    fx.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fx.view.get()));
    // The one height every row must have, whatever its text.
    const int height = MenuBarCompanionView::companionRowHeight();
    for (const bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        for (MenuBarTab tab : menubar_tabs::allCases()) {
            SCOPED_TRACE(menubar_tabs::rawValue(tab).toStdString() + (dark ? " dark" : " light"));
            fx.view->selectTab(tab);
            fx.view->rebuildNow();
            QApplication::processEvents();
            fx.view->resize(324, fx.view->height() + 90);  // the popup taller than its content
            QApplication::processEvents();
            QList<QWidget*> rows;
            for (QWidget* row : fx.view->findChildren<QWidget*>("companionRow"))
                if (row->isVisibleTo(fx.view.get())) rows << row;
            // The Overview tab may have no rows; every other tab must have some.
            if (tab != MenuBarTab::overview) { EXPECT_FALSE(rows.isEmpty()); }
            for (QWidget* row : rows) {
                const auto* subtitle = row->findChild<QLabel*>("companionRowSubtitle");
                ASSERT_NE(subtitle, nullptr);
                // The subtitle keeps to one line: no taller than a line of its font, with a pixel
                // of slack.
                EXPECT_LE(subtitle->height(), QFontMetrics(subtitle->font()).height() + 1) << subtitle->text().toStdString();
                // The title is the row's first label and is used only in failure messages.
                const QString title = row->findChildren<QLabel*>().isEmpty() ? QString() : row->findChildren<QLabel*>().first()->text();
                EXPECT_EQ(row->height(), height) << title.toStdString();
                const QWidget* icon = row->findChild<QWidget*>("companionRowIcon");
                ASSERT_NE(icon, nullptr);
                EXPECT_EQ(icon->size(), QSize(19, 19)) << title.toStdString();
                for (const QLabel* label : row->findChildren<QLabel*>()) {
                    // Empty labels and labels showing an image are skipped; only text labels must
                    // fit on one line.
                    if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
                    // One line, whole or elided with the whole text at hand, and all of it in view.
                    EXPECT_FALSE(label->wordWrap()) << label->text().toStdString();
                    EXPECT_GE(label->height(), QFontMetrics(label->font()).height()) << label->text().toStdString();
                    EXPECT_GE(label->y(), 0);
                    EXPECT_LE(label->geometry().bottom(), row->height()) << label->text().toStdString();
                }
            }
            const QImage shot = fx.view->grab().toImage();
            const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
            QDir().mkpath(folder);
            ASSERT_TRUE(shot.save(folder + QString("/companion-long-rows-%1-%2.png")
                                               .arg(menubar_tabs::rawValue(tab).toLower(), dark ? "dark" : "light")));
        }
    }
    fx.view->hide();
}

// The Memory tab's rows name their helpers, and their figures stand in one column whether or not
// the row offers quit (this program's own row offers none; its figure once sat a button's width
// to the right of the others).
TEST(CompanionView, MemoryRowsKeepTheirFiguresInOneColumn) {
    // This program's row (isCurrentApp) offers no quit, while pid 100's does. The right edges of
    // their figures, mapped to the view's coordinates, must match.
    CompanionFixture fx;
    AggregatedAppProcessInfo self = runningApp(7119, "Harborstead", 3'100'000'000, 3.5);
    self.isCurrentApp = true;
    AggregatedAppProcessInfo firefox = runningApp(100, "Firefox", 2'400'000'000, 12.5);
    // pid 100's three children include pid 100 itself, so the row counts two helpers, as the
    // subtitle check expects.
    firefox.childProcesses = {ChildProcessInfo{100, "firefox", 1'400'000'000, 10},
                              ChildProcessInfo{101, "Web Content", 600'000'000, 2},
                              ChildProcessInfo{102, "Web Content", 400'000'000, 0.5}};
    fx.pass.apps = {self, firefox, runningApp(200, "Code", 1'100'000'000, 31.0)};
    bool published = false;
    QObject::connect(fx.vm.get(), &VitalsViewModel::aggregatedAppsChanged, fx.view.get(), [&] { published = true; },
                     Qt::SingleShotConnection);
    fx.vm->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return published; }, 5000));
    fx.view->selectTab(MenuBarTab::memory);
    fx.view->rebuildNow();
    QApplication::processEvents();

    QList<QWidget*> rows;
    for (QWidget* row : fx.view->findChildren<QWidget*>("companionRow"))
        if (row->isVisibleTo(fx.view.get())) rows << row;
    ASSERT_EQ(rows.size(), 3);
    QStringList subtitles;
    QList<int> rightEdges;
    for (QWidget* row : rows) {
        const QLabel* metric = row->findChild<QLabel*>("companionRowMetric");
        ASSERT_NE(metric, nullptr);
        // The right edge of the metric label, in the view's coordinates.
        rightEdges << metric->mapTo(fx.view.get(), QPoint(metric->width(), 0)).x();
        subtitles << row->findChild<QLabel*>("companionRowSubtitle")->text();
    }
    // Rows are in memory order (3.1, 2.4 and 1.1 GB), so pid 100's row is the second.
    EXPECT_EQ(subtitles[1], "2 helpers \u00B7 12.5% CPU");
    EXPECT_EQ(rightEdges[0], rightEdges[1]) << "the row without quit lines up with the one with it";
    EXPECT_EQ(rightEdges[1], rightEdges[2]);
}

// Each selectTab is checked against the scans it asks for. At the end there is one pop sound per
// tab chosen: three.
TEST(CompanionView, TabsShowLiveFiguresAndAskForTheirScans) {
    CompanionFixture fx;
    EXPECT_TRUE(fx.texts().contains("All Systems Healthy"));
    fx.view->selectTab(MenuBarTab::cpu);
    QStringList t = fx.texts();
    EXPECT_TRUE(t.contains("23.7% CPU Load"));
    EXPECT_TRUE(t.indexOf("Code") < t.indexOf("Firefox")) << "busiest first";
    fx.view->selectTab(MenuBarTab::disk);
    // Choosing Storage forces a second Trash scan beyond the one made on showing; Containers
    // likewise asks for a second ports scan.
    EXPECT_EQ(fx.trashScans, 2);
    t = fx.texts();
    EXPECT_TRUE(t.contains("37 items (2.4 GB) \u00B7 Ready to empty"));
    fx.view->selectTab(MenuBarTab::developer);
    EXPECT_EQ(fx.portsScans, 2);
    // The container row appears only once the listing answers, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.texts().contains("db"); }, 3000));
    t = fx.texts();
    EXPECT_TRUE(t.contains("1 Dev Server Active"));
    EXPECT_TRUE(t.contains("web"));
    EXPECT_FALSE(t.contains("Cupsd")) << "ports are not listed beside servers";
    EXPECT_EQ(fx.notices.sounds.count(Theme::SoundName::pop), 3);
}

// Publishes a busy machine, then a nearly full one, through the state; the hero turns from healthy
// to the issue's text and back.
TEST(CompanionView, TheOverviewIsHealthyOnlyWhileTheHealthRulesFindNothing) {
    CompanionFixture fx;
    ASSERT_TRUE(fx.texts().contains("All Systems Healthy"));
    SystemMetrics busy = machine();
    busy.cpuUsagePercent = 99.9;
    fx.state->publishMetrics(busy);
    QStringList t = fx.texts();
    EXPECT_FALSE(t.contains("All Systems Healthy"));
    EXPECT_TRUE(t.contains("CPU load 99.9%")) << t.join(" | ").toStdString();

    // The user's free-space threshold is one of the rules.
    SystemMetrics full = machine();
    // 9 GB free under a 15 GB threshold raises the low-space issue, and a threshold of 0 then
    // clears it.
    full.freeDiskBytes = 9'000'000'000;
    fx.state->setLowDiskWarningThresholdGB(15);
    fx.state->publishMetrics(full);
    t = fx.texts();
    EXPECT_TRUE(t.contains("Low free space: 9 GB free")) << t.join(" | ").toStdString();
    fx.state->setLowDiskWarningThresholdGB(0);
    fx.state->publishMetrics(machine());
    EXPECT_TRUE(fx.texts().contains("All Systems Healthy"));
}

using testenv::FakeOpener;

// "Visit in browser" with no browser to open the address says so, as a reveal with no file manager
// does; a browser that opens it says nothing.
TEST(CompanionView, VisitInBrowserWithNoBrowserSaysSo) {
    // Each case sets what the opener on PATH does: it is absent, exits 3, exits 3 after 4.5
    // seconds, or succeeds. Only success opens the address without a notice.
    const struct Case {
        const char* name;
        std::optional<int> opener;
        bool opened;
        std::chrono::milliseconds takes{};
    } cases[] = {{"no opener", std::nullopt, false},
                 {"no browser (xdg-open exits 3)", 3, false},
                 {"no browser, said late by a loaded desktop", 3, false, std::chrono::milliseconds(4500)},
                 {"a browser", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so a toast from one case cannot satisfy the next.
        CompanionFixture fx;
        FakeOpener opener(c.opener, c.takes);
        fx.view->selectTab(MenuBarTab::developer);
        fx.view->rebuildNow();
        QPushButton* visit = nullptr;
        // The web server's Visit button appears once the Containers tab is built, so it is
        // searched for until found.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QPushButton* b : fx.view->findChildren<QPushButton*>())
                    if (b->accessibleName() == "Visit web" && b->isVisibleTo(fx.view.get())) visit = b;
                return visit != nullptr;
            },
            3000));
        visit->click();
        if (c.opened) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.asked().isEmpty(); }, 5000));
            EXPECT_EQ(opener.asked(), "http://localhost:5173");
            // A short wait after the opener answers, to catch a notice that would come late.
            QTest::qWait(200);
            EXPECT_FALSE(fx.state->currentToast().has_value());
            continue;
        }
        // Up to 20 seconds, which covers the opener that answers only after 4.5.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.state->currentToast().has_value(); }, 20000));
        EXPECT_EQ(fx.state->currentToast()->title, "No Browser Answered");
        EXPECT_EQ(fx.state->currentToast()->message,
                  "No browser could open http://localhost:5173. Install or start a browser, or open the address yourself.");
        EXPECT_FALSE(fx.state->currentToast()->isSuccess);
    }
}

// Where a tray shows it the companion is a popup window: a tap on a tab changes the rows below
// the tab bar, not only the title and the button.
TEST(CompanionView, AsAPopupEachTabShowsItsOwnRows) {
    CompanionFixture fx;
    fx.view->hide();
    fx.view->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    fx.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fx.view.get()));
    // As a popup it must be the active popup widget, which is the case this test covers.
    ASSERT_EQ(QApplication::activePopupWidget(), fx.view.get());
    auto shown = [&] {
        QStringList all;
        for (QLabel* l : fx.view->findChildren<QLabel*>())
            if (l->isVisibleTo(fx.view.get())) all.append(l->text());
        return all;
    };
    // Tab buttons carry a "tab" property holding their tab's value; they are gathered by it and
    // clicked as a user would.
    QMap<MenuBarTab, QPushButton*> tabs;
    for (QPushButton* b : fx.view->findChildren<QPushButton*>())
        if (b->property("tab").isValid()) tabs.insert(MenuBarTab(b->property("tab").toInt()), b);
    ASSERT_EQ(tabs.size(), menubar_tabs::allCases().size());
    const SystemMetrics m = machine();
    // For each tab, a text that its content shows once that tab is chosen.
    const QList<std::pair<MenuBarTab, QString>> rows = {
        {MenuBarTab::cpu, "23.7% CPU Load"},
        {MenuBarTab::memory, companion::memoryHero(m).title},
        {MenuBarTab::disk, "Trash Bin"},
        {MenuBarTab::developer, "web"},
    };
    for (const auto& [tab, row] : rows) {
        SCOPED_TRACE(menubar_tabs::rawValue(tab).toStdString());
        QTest::mouseClick(tabs.value(tab), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown().contains(row); }, 3000)) << shown().join(" | ").toStdString();
        EXPECT_TRUE(shown().contains(menubar_tabs::sectionTitle(tab)));
    }
    // Going back to Overview must rebuild the content (a higher build count) and drop the Storage
    // tab's Trash row.
    const int builds = fx.view->contentBuilds();
    QTest::mouseClick(tabs.value(MenuBarTab::overview), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fx.view->contentBuilds() > builds && !shown().contains("Trash Bin"); }, 3000));
    fx.view->hide();
}

// A second AppState whose fetch returns the machine with no dev projects and no ports, plus a
// listing with no containers, so the Containers tab has nothing to list.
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
    // The chip model is unchanged in the bare machine, so the same check shows its first fetch has
    // landed.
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

// Two presses while a purge runs: each brings the main window forward, but only one purge runs, as
// the single completion sound shows.
TEST(CompanionView, PurgedShowsOnlyAfterAPurgeThatRanAndTwoTapsStartOne) {
    CompanionFixture fx;
    fx.view->selectTab(MenuBarTab::memory);
    fx.view->pressPrimary();
    fx.view->pressPrimary();
    EXPECT_EQ(fx.mainWindowOpened, 2) << "every tap brings the main window forward";
    EXPECT_TRUE(fx.vm->isPurging());
    EXPECT_TRUE(fx.texts().contains("Purging..."));
    // "Purged!" appears only once the purge's result is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->panelState().purgeToast().has_value(); }, 3000));
    EXPECT_TRUE(fx.texts().contains("Purged!"));
    EXPECT_EQ(fx.notices.sounds.count(Theme::SoundName::complete), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.view->panelState().isPurging(); }, 3000));
    // Once the purge state ends, the button returns to its idle title.
    EXPECT_TRUE(fx.texts().contains("Turbo Purge RAM"));

    // A view model that cannot purge: nothing ran, so no "Purged!".
    VitalsViewModel::Environment none;
    none.samplingPass = [] { return VitalsPassResult{}; };
    none.intervalMs = 3'600'000;
    VitalsViewModel idle(none);
    // With no purgeRAM in its environment, startPurge leaves the panel idle.
    CompanionState panel([](Theme::SoundName) {});
    panel.startPurge(idle);
    EXPECT_FALSE(panel.isPurging());
    EXPECT_FALSE(panel.purgeToast().has_value());
}

TEST(CompanionView, PrimarySettingsAndRowActions) {
    CompanionFixture fx;
    // The CPU tab's primary button leads to vitals, so the state is moved elsewhere first, where
    // the change can be seen.
    fx.state->navigateTo(NavigationSection::uninstaller);
    fx.view->selectTab(MenuBarTab::cpu);
    fx.view->pressPrimary();
    EXPECT_EQ(fx.state->currentSection(), NavigationSection::vitals);
    QPushButton* settings = nullptr;
    for (QPushButton* b : fx.view->findChildren<QPushButton*>())
        if (b->accessibleName() == "Settings" && b->isVisibleTo(fx.view.get())) settings = b;
    ASSERT_NE(settings, nullptr);
    settings->click();
    EXPECT_TRUE(fx.state->showingSettings());

    // Quitting an application asks first; the safe answer signals nothing.
    const QList<companion::ItemRow> cpu = companion::cpuRows(fx.vm->aggregatedApps());
    fx.view->runRowAction(cpu[0]);
    // The question is open and nothing has been signalled; declining keeps it so, and only the
    // second ask, answered yes, quits.
    ASSERT_NE(openIrreversibleQuestion(), nullptr);
    EXPECT_TRUE(fx.quits.isEmpty());
    ASSERT_TRUE(declineIrreversibleQuestion());
    EXPECT_TRUE(fx.quits.isEmpty());
    fx.view->runRowAction(cpu[0]);
    ASSERT_TRUE(answerIrreversibleQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.quitToasts == 1; }, 3000)) << "signalled off the main thread";
    ASSERT_EQ(fx.quits.size(), 1);
    EXPECT_EQ(fx.quits[0], 200);

    // The Trash row's bin asks first, says how much and that it cannot be undone, and empties
    // nothing on the safe answer.
    const auto storage = companion::storageRows(fx.state->systemMetrics());
    ASSERT_EQ(storage[3].action, companion::RowAction::emptyTrash);
    fx.view->runRowAction(storage[3]);
    // The Trash is measured when the question is asked: it states what is there then.
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000));
    QMessageBox* question = openIrreversibleQuestion();
    EXPECT_EQ(fx.emptied, 0);
    // The safe choice, Cancel, is the default button.
    EXPECT_EQ(question->defaultButton()->text(), "Cancel");
    // The size is matched in the form TextFitting keeps together within the text.
    EXPECT_TRUE(question->text().contains(TextFitting::keptTogether(Formatters::formatBytes(3'500'000))))
        << question->text().toStdString();
    EXPECT_TRUE(question->text().contains("12 items")) << question->text().toStdString();
    EXPECT_TRUE(question->text().contains("cannot be undone")) << question->text().toStdString();
    ASSERT_TRUE(declineIrreversibleQuestion());
    // A short wait, so that an emptying started on the declined answer would have been counted.
    QTest::qWait(100);
    EXPECT_EQ(fx.emptied, 0);
    fx.view->runRowAction(storage[3]);
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000));
    ASSERT_TRUE(answerIrreversibleQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.emptied == 1; }, 3000));

    // Stopping a container signals its processes: asked first, and only the yes stops it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.view->containers().listing().containers.isEmpty(); }, 3000));
    // The fixture's one container; stopping it needs the same yes as quitting does.
    fx.view->runRowAction(companion::containerRows(fx.listing.containers)[0]);
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 2000));
    EXPECT_EQ(openIrreversibleQuestion()->defaultButton()->text(), "Cancel");
    ASSERT_TRUE(declineIrreversibleQuestion());
    QTest::qWait(100);
    EXPECT_TRUE(fx.stoppedContainers.isEmpty());
    fx.view->runRowAction(companion::containerRows(fx.listing.containers)[0]);
    ASSERT_TRUE(answerIrreversibleQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.stoppedContainers.size() == 1; }, 3000));
    EXPECT_EQ(fx.stoppedContainers[0], "3f1c2a9b8d7e");
}

// The notice after emptying says what the engine reports: a folder that stayed is not "emptied".
TEST(CompanionView, EmptyingTheTrashTellsWhatStayedInTheFailureLook) {
    // Each answer gives bytes freed, entries removed, entries that stayed and, in some cases,
    // Trash folders that could not be opened. Any stayed or unopened count turns the notice into
    // the failure look.
    struct Case {
        EmptiedTrash answer;
        const char* title;
        const char* message;
        bool success;
    };
    const Case cases[] = {
        {{1'500'000, 3, 0}, "Trash Emptied", "Freed 1.5 MB from Trash.", true},
        {{2'400'000, 2, 1}, "Trash Not Fully Emptied",
         "Freed 2.4 MB from Trash. 1 item could not be removed and is still in the Trash.", false},
        {{0, 0, 3}, "Trash Not Fully Emptied",
         "Freed Zero KB from Trash. 3 items could not be removed and are still in the Trash.", false},
        // A Trash that could not be opened: nothing went, and that is never the success look.
        {{0, 0, 0, 1}, "Trash Not Emptied",
         "The Trash could not be opened (it is reached through a link or cannot be read); nothing in it was removed.",
         false},
        {{1'500'000, 3, 0, 1}, "Trash Not Fully Emptied",
         "Freed 1.5 MB from Trash. 1 Trash folder could not be opened; nothing in it was removed.", false},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so each toast comes from that case's answer.
        CompanionFixture fx;
        fx.emptiedAnswer = c.answer;
        fx.view->runRowAction(companion::storageRows(fx.state->systemMetrics())[3]);
        ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000));
        ASSERT_TRUE(answerIrreversibleQuestion());
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.state->currentToast().has_value(); }, 3000));
        EXPECT_EQ(fx.state->currentToast()->title, c.title);
        EXPECT_EQ(fx.state->currentToast()->message, c.message);
        EXPECT_EQ(fx.state->currentToast()->isSuccess, c.success);
    }
}

// On each of four tabs, a refresh with changed figures must update the labels in place: the same
// content widget, the same build count and the same set of child widgets.
TEST(CompanionView, ARefreshChangesValuesInPlaceAndKeepsTheRowsUnderThePointer) {
    CompanionFixture fx;
    for (MenuBarTab tab : {MenuBarTab::overview, MenuBarTab::cpu, MenuBarTab::memory, MenuBarTab::disk}) {
        fx.view->selectTab(tab);
        fx.view->rebuildNow();
        QApplication::processEvents();
        QWidget* content = fx.view->contentWidget();
        ASSERT_NE(content, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the tab left behind goes first
        const auto all = fx.view->findChildren<QWidget*>();
        const QSet<QWidget*> before(all.begin(), all.end());
        const int builds = fx.view->contentBuilds();

        // pid 100's memory goes to 2.9 GB and pid 200's CPU to 47.5%, read on the next pass. Both
        // are put back at the end of the loop, so each tab starts from the same figures.
        fx.pass.apps[0].totalMemoryBytes = 2'900'000'000;
        fx.pass.apps[1].totalCpuPercent = 47.5;
        bool published = false;
        QObject::connect(fx.vm.get(), &VitalsViewModel::aggregatedAppsChanged, fx.view.get(), [&] { published = true; },
                         Qt::SingleShotConnection);
        fx.vm->refresh();
        // Both sources refresh, the view model's applications and the state's metrics, and both
        // are waited for.
        fx.state->refreshMetrics();
        ASSERT_TRUE(QTest::qWaitFor([&] { return published && !fx.state->isMetricsRefreshInFlight(); }, 5000));
        QApplication::processEvents();
        QApplication::processEvents();

        EXPECT_EQ(fx.view->contentWidget(), content) << menubar_tabs::rawValue(tab).toStdString();
        EXPECT_EQ(fx.view->contentBuilds(), builds);
        const auto after = fx.view->findChildren<QWidget*>();
        EXPECT_EQ(QSet<QWidget*>(after.begin(), after.end()), before) << "the same widgets, none replaced";
        const QStringList t = screen_checks::visibleTexts(fx.view.get());
        if (tab == MenuBarTab::cpu) { EXPECT_TRUE(t.contains("47.5%")) << t.join('|').toStdString(); }
        if (tab == MenuBarTab::memory) { EXPECT_TRUE(t.contains("2.9 GB")) << t.join('|').toStdString(); }
        fx.pass.apps[0].totalMemoryBytes = 2'400'000'000;
        fx.pass.apps[1].totalCpuPercent = 31.0;
    }

    // Other applications are other rows: then, and only then, the list is built anew.
    fx.view->selectTab(MenuBarTab::cpu);
    fx.view->rebuildNow();
    // Adding a third application changes the set of rows, so exactly one rebuild follows.
    const int builds = fx.view->contentBuilds();
    fx.pass.apps.append(runningApp(300, "Terminal", 90'000'000, 60.0));
    fx.vm->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen_checks::visibleTexts(fx.view.get()).contains("Terminal"); }, 5000));
    EXPECT_EQ(fx.view->contentBuilds(), builds + 1);
}

// The pointer rests on an application's button on the CPU tab and the busier application above it
// ends: with real pointer events, the pointed row and its button stay where they are, and the ended
// row says so and offers nothing. Once the pointer leaves, the rows follow the sample.
TEST(CompanionView, ARowThatEndsUnderARestingPointerIsShownEndedAndNothingMoves) {
    CompanionFixture fx;
    fx.view->selectTab(MenuBarTab::cpu);
    fx.view->rebuildNow();
    QApplication::processEvents();
    const auto actOn = [&](const QString& title) -> QPushButton* {
        for (QPushButton* b : fx.view->findChildren<QPushButton*>())
            if (b->accessibleName() == "Act on " + title && b->isVisibleTo(fx.view.get())) return b;
        return nullptr;
    };
    QPointer<QPushButton> code = actOn("Code");  // 31 %, the first row
    QPointer<QPushButton> firefox = actOn("Firefox");
    ASSERT_TRUE(code && firefox);
    // The spot is the centre of the lower row's button, below the 31% row's button.
    const QPoint spot = firefox->mapTo(fx.view.get(), firefox->rect().center());
    ASSERT_GT(spot.y(), code->mapTo(fx.view.get(), code->rect().center()).y());
    QWindow* window = fx.view->windowHandle();
    QTest::mouseMove(window, QPoint(1, 1));  // from elsewhere: a move to where the pointer already is moves nothing
    QTest::mouseMove(window, spot);
    fx.pointer.restOn(fx.view.get(), spot);
    // Waits until the content sees the pointer over it, the state in which rows must not move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.view->contentWidget()->underMouse(); }, 2000));

    fx.pass.apps.removeLast();  // Code ends
    bool published = false;
    QObject::connect(fx.vm.get(), &VitalsViewModel::aggregatedAppsChanged, fx.view.get(), [&] { published = true; },
                     Qt::SingleShotConnection);
    fx.vm->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return published; }, 5000));
    // The ended row's button stays but is disabled, while the other row's button stays exactly
    // under the pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return code && !code->isEnabled(); }, 1000)) << "the ended row offers nothing";
    ASSERT_TRUE(firefox);
    EXPECT_TRUE(firefox->isEnabled());
    EXPECT_EQ(firefox->mapTo(fx.view.get(), firefox->rect().center()), spot) << "nothing moved under the pointer";
    EXPECT_TRUE(screen_checks::visibleTexts(fx.view.get()).contains("Ended"));

    QTest::mouseMove(window, QPoint(2, 2));  // the pointer leaves the rows
    fx.pointer.restOn(fx.view.get(), QPoint(2, 2));
    // Once the pointer is away, the rows follow the sample: the ended row's button is destroyed,
    // which nulls its QPointer, and the remaining row's button is found again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return code.isNull() && actOn("Firefox") != nullptr; }, 3000));
}

// A second view model whose first pass waits an hour. Showing the view must ask for figures at
// once, and hiding or destroying the view must leave sampling running.
TEST(CompanionView, ShownBeforeTheFirstPassItGetsFiguresAndHiddenItStopsNoSampling) {
    CompanionFixture fx;
    VitalsViewModel::Environment env;
    std::atomic<int> passes{0};
    env.samplingPass = [&passes] {
        ++passes;
        return VitalsPassResult{};
    };
    env.intervalMs = 3'600'000;
    env.firstPassDelayMs = 3'600'000;  // the first pass waits on the first picture
    VitalsViewModel vm(env);
    EXPECT_TRUE(vm.isSampling()) << "sampling from the start";
    {
        // The view lives only within this block, so the last check runs after it is destroyed.
        MenuBarCompanionView view(fx.state.get(), &vm, MenuBarCompanionView::Environment{});
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return passes.load() == 1; }, 3000)) << "figures at once when shown";
        view.hide();
        EXPECT_TRUE(vm.isSampling()) << "the history and the watcher go on";
    }
    EXPECT_TRUE(vm.isSampling());
}

TEST(MenuBarExtra, WithoutATrayTheCompanionOpensFromTheMenuAsASmallWindow) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the test platform has no tray";
    // Registers a companion factory that makes a plain 324 by 420 widget named companionUnderTest,
    // so the test can find what MenuBarExtra shows.
    ToolRegistry::shared().registerMenuBarCompanion([](QWidget* parent) -> QWidget* {
        auto* panel = new QWidget(parent);
        panel->setObjectName("companionUnderTest");
        panel->resize(324, 420);
        return panel;
    });
    MenuBarExtra extra;
    EXPECT_FALSE(extra.isShown());
    ASSERT_EQ(MenuBarExtra::instance(), &extra);
    // The main window's View menu is where it opens from.
    QMainWindow window;
    // Installs the program's commands on a window, where the "Show Companion" action is then
    // looked for in its menus.
    AppCommands::install(window, AppState::shared());
    QAction* show = nullptr;
    for (const QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->text() == "Show Companion") show = action;
    ASSERT_NE(show, nullptr);
    show->trigger();
    QWidget* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "companionUnderTest") panel = w;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isWindow());
    EXPECT_EQ(panel->windowType(), Qt::Window) << "a window of its own, not a popup that closes at once";
    EXPECT_EQ(panel->windowTitle(), "Harborstead Companion");
    extra.showCompanion();  // a second time shows the same one
    // Counts top-level widgets carrying the factory's name; a count of one means the second show
    // reused the first panel.
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) count += w->objectName() == "companionUnderTest";
    EXPECT_EQ(count, 1);
    panel->hide();
}

TEST(MenuBarExtra, TheTrayMenuOffersOpenAndQuitAndOpenBringsTheWindowBack) {
    // The tray menu, separators aside, holds exactly Open and Quit. Triggering Open on a minimised
    // window that was never shown brings it up, no longer minimised.
    std::unique_ptr<QMenu> menu(MenuBarExtra::makeTrayMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Open Harborstead", "Quit Harborstead"}));
    QMainWindow window;
    window.setWindowState(Qt::WindowMinimized);  // minimised and not shown
    menu->actions().first()->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

}  // namespace
