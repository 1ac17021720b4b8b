// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping a development server from the Projects tab, against a real server of the test's own (a
// process listening on a loopback port that notes the termination signal in a file): it is asked
// to stop first, its row goes as soon as it has ended, and one that does not stop is forced only
// after a second question and the user's yes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>
#include <unistd.h>

#include "monitoring/sampling/ListeningPortsScan.h"
#include "platform/SettingsStore.h"
#include "platform/machine/ListeningSockets.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "support/GateAnswers.h"
#include "support/NoticeRecorder.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "tools/vitals/TestProcesses.h"
#include "tools/vitals/VitalsView.h"
#include "tools/vitals/VitalsViewModel.h"

namespace {

// The server as the ports scan finds it on this machine.
std::optional<DevProjectServerInfo> scannedServer(qint32 pid) {
    const auto found = ListeningPortsScan::classify(
        ListeningPortsScan::linesFromSockets(platform::machine::readListeningSockets()), testenv::home());
    QList<DevProjectServerInfo> servers = found.servers;
    ListeningPortsScan::noteStartTimes(servers);
    for (const DevProjectServerInfo& s : servers)
        if (s.pid == pid) return s;
    return std::nullopt;
}

// The vitals screen on its Projects tab, with the standard signalling (the real engine and the
// kernel's tables) and a shell whose machine sample lists `server` until the monitor forgets its
// process, as the ports scan's last result does.
struct ProjectsScreen {
    QTemporaryDir dir;
    platform::SettingsStore store{dir.path() + "/Harborstead.conf"};
    ToolRegistry registry;
    std::mutex lock;
    SystemMetrics machine = SystemMetrics::placeholder();
    std::unique_ptr<AppState> state;
    std::unique_ptr<VitalsViewModel> vm;
    std::unique_ptr<VitalsView> view;
    testenv::NoticeRecorder notices;

    ProjectsScreen(const DevProjectServerInfo& server, int graceMs, int serverWatchMs = 200) {
        machine.chipModel = "Fixture machine";
        machine.devProjects = {server};
        AppState::Environment env;
        env.settings = &store;
        env.registry = &registry;
        env.fetchMetrics = [this] {
            std::lock_guard g(lock);
            return machine;
        };
        env.playSound = [](Theme::SoundName) {};
        env.homeDirectory = [] { return testenv::home(); };
        env.metricsIntervalMs = 3'600'000;
        state = std::make_unique<AppState>(env);
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->systemMetrics().chipModel == "Fixture machine"; }, 5000));

        auto vmEnv = VitalsViewModel::Environment::standard(state.get());
        vmEnv.samplingPass = [] { return VitalsPassResult{}; };
        vmEnv.publishSample = {};
        vmEnv.fetchHistory = [](HistoryTimeRange, int, QObject*, MetricsHistoryService::Completion done) { done({}); };
        vmEnv.forgetListeners = [this](qint32 pid) {
            std::lock_guard g(lock);
            machine.devProjects.removeIf([pid](const DevProjectServerInfo& s) { return s.pid == pid; });
        };
        // No shell refresh follows a stop here: the row must go at once, from the stop itself.
        vmEnv.services.refreshMetrics = [] {};
        vmEnv.services.showToast = notices.toastSink();
        vmEnv.services.playSound = [](Theme::SoundName) {};
        vmEnv.intervalMs = 3'600'000;
        vmEnv.firstPassDelayMs = 0;
        vmEnv.stopGraceMs = graceMs;
        vmEnv.serverWatchMs = serverWatchMs;
        vm = std::make_unique<VitalsViewModel>(vmEnv);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vm->isRefreshInFlight(); }, 5000));
        vm->setSelectedTab(SubsystemTab::projects);
        view = std::make_unique<VitalsView>(vm.get(), state.get());
        view->resize(1100, 900);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QPushButton* stopButton(const DevProjectServerInfo& server) const {
        for (QPushButton* b : view->findChildren<QPushButton*>())
            if (b->accessibleName() == "Stop " + server.projectName && b->isVisible()) return b;
        return nullptr;
    }
    // The server's Stop as a user finds it: shown and live.
    QPushButton* liveStop(const DevProjectServerInfo& server) const {
        QPushButton* b = stopButton(server);
        return b && b->isEnabled() ? b : nullptr;
    }
};

TEST(VitalsServerStop, AServerIsAskedToStopFirstAndItsRowGoesOnceItHasEnded) {
    testenv::TestProcess server;
    ASSERT_TRUE(server.start(testenv::home() + "/projects/shop-" + QString::number(::getpid()), "hs-vite", 1, {"--listen"}));
    const auto found = scannedServer(server.pid());
    ASSERT_TRUE(found) << "the ports scan finds the test's server";
    EXPECT_EQ(found->port, server.port());

    ProjectsScreen screen(*found, 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.stopButton(*found) != nullptr; }, 5000));
    screen.stopButton(*found)->click();
    QMessageBox* question = openIrreversibleQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Stop Dev Server?");
    EXPECT_TRUE(question->informativeText().contains("asked to stop")) << question->informativeText().toStdString();
    ASSERT_TRUE(answerIrreversibleQuestion(0));

    ASSERT_TRUE(server.endsWithin(5000));
    EXPECT_EQ(server.noted(), "TERM\n") << "asked with the termination signal first";
    EXPECT_FALSE(server.endedByKill()) << "it shut down by itself";
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.stopButton(*found) == nullptr; }, 3000))
        << "its row goes once it has ended, before any new ports scan";
    EXPECT_TRUE(screen.state->systemMetrics().devProjects.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.notices.toasts.isEmpty(); }, 3000));
    EXPECT_EQ(screen.notices.toasts[0].title, "Dev Server Stopped");
    EXPECT_EQ(screen.notices.toasts[0].message,
              "Freed port :" + QString::number(found->port) + " for project " + found->projectName + ".");
}

TEST(VitalsServerStop, AServerThatDoesNotStopIsForcedOnlyAfterASecondYes) {
    testenv::TestProcess server;
    ASSERT_TRUE(server.start(testenv::home() + "/projects/db-" + QString::number(::getpid()), "hs-vite", 1,
                             {"--listen", "--ignore-term"}));
    const auto found = scannedServer(server.pid());
    ASSERT_TRUE(found);
    ProjectsScreen screen(*found, 600);
    const auto forceQuestion = [] {
        QMessageBox* box = openIrreversibleQuestion();
        return box && box->text() == "Force Stop Dev Server?" ? box : nullptr;
    };

    for (const bool agree : {false, true}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.stopButton(*found) != nullptr; }, 5000));
        screen.stopButton(*found)->click();
        ASSERT_TRUE(answerIrreversibleQuestion(0));  // "Stop"
        ASSERT_TRUE(QTest::qWaitFor([&] { return forceQuestion() != nullptr; }, 5000)) << "said to be still running";
        EXPECT_EQ(server.noted(), agree ? "TERM\nTERM\n" : "TERM\n") << "asked first, each time";
        EXPECT_EQ(server.process().state(), QProcess::Running);
        EXPECT_NE(screen.stopButton(*found), nullptr) << "its row stays while it runs";
        if (!agree) {
            ASSERT_TRUE(declineIrreversibleQuestion());
            QTest::qWait(300);
            EXPECT_EQ(server.process().state(), QProcess::Running) << "never forced without the user's yes";
            continue;
        }
        ASSERT_TRUE(answerIrreversibleQuestion(0));  // "Force Stop"
        ASSERT_TRUE(server.endsWithin(5000));
        EXPECT_TRUE(server.endedByKill());
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.stopButton(*found) == nullptr; }, 3000));
    }
}

// A server killed from a shell: its row shows it ended within moments, its Stop disabled, though
// no ports scan has run since (the shell's figures still list it until the row's own look).
TEST(VitalsServerStop, AServerThatEndedElsewhereIsShownEndedBeforeAnyPortsScan) {
    testenv::TestProcess server;
    ASSERT_TRUE(server.start(testenv::home() + "/projects/api-" + QString::number(::getpid()), "hs-vite", 1, {"--listen"}));
    const auto found = scannedServer(server.pid());
    ASSERT_TRUE(found);
    EXPECT_NE(found->startTicks, 0u);
    ProjectsScreen screen(*found, 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.liveStop(*found) != nullptr; }, 5000));

    ASSERT_EQ(::kill(server.pid(), SIGKILL), 0);
    ASSERT_TRUE(server.endsWithin(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.liveStop(*found) == nullptr; }, 3000))
        << "its Stop is no longer offered once its process is gone";
    EXPECT_TRUE(screen.state->systemMetrics().devProjects.isEmpty());
    EXPECT_EQ(openIrreversibleQuestion(), nullptr);
}

// The Stop of a server whose process ended since its row last looked: the click finds it gone,
// asks nothing, and the row shows it ended.
TEST(VitalsServerStop, AQuestionLooksAtTheServersProcessWhenItIsAsked) {
    testenv::TestProcess server;
    ASSERT_TRUE(server.start(testenv::home() + "/projects/docs-" + QString::number(::getpid()), "hs-vite", 1, {"--listen"}));
    const auto found = scannedServer(server.pid());
    ASSERT_TRUE(found);
    ProjectsScreen screen(*found, 5000, /*serverWatchMs=*/3'600'000);  // the row never looks by itself
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.liveStop(*found) != nullptr; }, 5000));
    ASSERT_EQ(::kill(server.pid(), SIGKILL), 0);
    ASSERT_TRUE(server.endsWithin(5000));
    QPushButton* stop = screen.liveStop(*found);
    ASSERT_NE(stop, nullptr);
    QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
    QTest::qWait(300);
    EXPECT_EQ(openIrreversibleQuestion(), nullptr) << "nothing is asked about a process that is gone";
    EXPECT_EQ(screen.liveStop(*found), nullptr);
    EXPECT_TRUE(screen.state->systemMetrics().devProjects.isEmpty());
    EXPECT_TRUE(screen.notices.toasts.isEmpty()) << "no \"Server Not Stopped\" for a server that had ended";
}

}  // namespace
